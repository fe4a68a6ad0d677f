#include "core/UIConsts.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>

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

// The flow takes a window's name for the form at that name's position in the form-name table.
// Past entry 20 the table holds layouts of the template-cache windows (29, 37 to 40), so such a
// name in the flow data would list another form: "support_window" sits at 23, the tutorial's
// id. Every name of the shipped flow must come back to itself through its id.
TEST(UIConsts, TheShippedFlowNamesOnlyWindowsItsIdsReachByName) {
    pugi::xml_document flow;
    ASSERT_TRUE(
        flow.load_file((std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Data/GameFlow.xml").c_str()));
    int windows = 0;
    for (const pugi::xpath_node& node : flow.select_nodes("//screen")) {
        const pugi::xml_node scene = node.node();
        const std::string sceneName = scene.attribute("name").value();
        EXPECT_NE(UIConsts::SceneIdOf(sceneName), UIConsts::SCENE_ID::NONE) << sceneName;
        for (const pugi::xml_node& entry : scene.children()) {
            const std::string name = entry.attribute("name").value();
            SCOPED_TRACE(sceneName + ": " + name);
            if (std::string_view(entry.name()) == "popup") {
                EXPECT_NE(UIConsts::PopUpIdOf(name), UIConsts::POP_UP_ID::NONE);
                continue;
            }
            ++windows;
            const auto id = UIConsts::FormIdOf(name);
            EXPECT_GE(static_cast<int>(id), 0);
            EXPECT_LE(static_cast<int>(id), static_cast<int>(UIConsts::FORM_ID::SUPER_MAP_WINDOW))
                << "the name of a template-cache window stands for form " << EnumName(id);
            EXPECT_EQ(UIConsts::FormName(id), name);
        }
    }
    EXPECT_GT(windows, 0);
}

} // namespace
