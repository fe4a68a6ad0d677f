#include "core/UIConsts.h"

#include <gtest/gtest.h>

namespace {

using rw::core::UIConsts;

TEST(UIConsts, NamesTurnIntoIdsByTheirPositionInTheirTable) {
    struct Case {
        std::string_view name;
        int form, scene, popUp;
    };
    const Case cases[] = {
        {"shop", 0, -1, -1},
        {"finishlevel_window", 12, -1, -1},
        // Layouts of the template-cache windows 29 and 37 to 40 resolve to their position.
        {"language_select_window", 21, -1, -1},
        {"acc_deletion_failed_window", 25, -1, -1},
        {"GameBoardScene", -1, 3, -1},
        {"IntroScene", -1, 10, -1},
        {"treasure_chest_pop-up", -1, -1, 1},
        {"Shop", -1, -1, -1}, // case counts
        {"", -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(UIConsts::FormIdOf(c.name)), c.form);
        EXPECT_EQ(static_cast<int>(UIConsts::SceneIdOf(c.name)), c.scene);
        EXPECT_EQ(static_cast<int>(UIConsts::PopUpIdOf(c.name)), c.popUp);
    }
}

TEST(UIConsts, IdsWithoutAnEntryHaveNoNameButAMemberName) {
    EXPECT_EQ(UIConsts::FormName(UIConsts::FORM_ID::CONNECT_TO_SOCIALS), "");
    EXPECT_EQ(UIConsts::FormName(UIConsts::FORM_ID::NONE), "");
    EXPECT_EQ(UIConsts::PopUpName(UIConsts::POP_UP_ID::DONKEY_POP_UP), "");
    EXPECT_EQ(UIConsts::SceneName(UIConsts::SCENE_ID::MATCH3), "GameBoardScene");
    EXPECT_EQ(EnumName(UIConsts::FORM_ID::NONE), "NONE");
    EXPECT_EQ(EnumName(UIConsts::FORM_ID::ACC_DELETION_FAILED_WINDOW), "ACC_DELETION_FAILED_WINDOW");
    EXPECT_EQ(EnumName(UIConsts::SCENE_ID::INTRO_SCENE), "INTRO_SCENE");
    EXPECT_EQ(EnumName(static_cast<UIConsts::FORM_ID>(77)), "77");
}

} // namespace
