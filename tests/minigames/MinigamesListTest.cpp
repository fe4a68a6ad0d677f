// The developer test list of the test minigames menu, from the shipped template: one button per
// level in the kinds' order, the panel as tall as its buttons with the first at its top, the
// captions, the drag that keeps the list inside its viewport, and a button's click reaching the
// menu, which asks for the minigame window on that kind and level in the test scene.

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/EventKeys.h"
#include "core/Localer.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigamesList.h"
#include "minigames/MinigamesModule.h"
#include "minigames/TestMinigamesMenuUIController.h"
#include "tests/economy/EconomyFixture.h"

namespace {

namespace Keys = rw::core::EventKeys;
using rw::minigames::EMinigameType;
using rw::minigames::MiniGamesLevelsContainer;
using rw::minigames::MinigameSelectionButton;
using rw::minigames::MinigamesList;

class MinigamesListTest : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        rw::minigames::RegisterMinigamesComponents(registry);
        rw::core::EventManager::OnOpenFormNeededEvent += rw::core::MethodContainer(
            &requests, [this](const rw::core::EventDataPtr& data) { requests.push_back(data); });
    }

    // The menu with its list; `levels` stands in for the shipped lists when set.
    MinigamesList& Build(const MiniGamesLevelsContainer* levels = nullptr) {
        eng::GameObject* menu = engine().CreateGameObject("test_minigames_menu", canvas);
        menu->AddComponent<eng::RectTransform>();
        menu->AddComponent<rw::minigames::TestMinigamesMenuUIController>();
        eng::GameObject* list =
            eng::Templates::Instantiate("Prefabs/UI/test_minigames_menu/TestMinigamesList", menu, registry);
        EXPECT_NE(list, nullptr);
        MinigamesList* component = list ? list->GetComponentInChildren<MinigamesList>() : nullptr;
        EXPECT_NE(component, nullptr);
        component->levelsContainer = levels;
        component->templateRegistry = &registry;
        Step(2);
        return *component;
    }

    static std::vector<std::pair<EMinigameType, int>> Entries(const MinigamesList& list) {
        std::vector<std::pair<EMinigameType, int>> entries;
        for (const auto& button : list._buttons) {
            entries.emplace_back(button->_minigameType, button->_level);
        }
        return entries;
    }
    static float Y(const MinigameSelectionButton& button) { return button.transform().localPosition.y; }

    std::vector<rw::core::EventDataPtr> requests;
};

TEST_F(MinigamesListTest, TenButtonsFillAPanelOfEightHundredFromItsTop) {
    MiniGamesLevelsContainer levels;
    levels.pipesLevelData.resize(3);
    levels.differenceMinigGameLevelsAmount = 2;
    levels.gearsLevelData.resize(4);
    levels.spellcastingLevelData.resize(2); // spell tracing gets no buttons
    MinigamesList& list = Build(&levels);

    const std::vector<std::pair<EMinigameType, int>> expected = {
        {EMinigameType::Pipes, 0}, {EMinigameType::Pipes, 1}, {EMinigameType::Pipes, 2},
        {EMinigameType::Difference, 0}, {EMinigameType::Difference, 1},
        {EMinigameType::Gears, 0}, {EMinigameType::Gears, 1}, {EMinigameType::Gears, 2}, {EMinigameType::Gears, 3},
        {EMinigameType::Ruvureduv, 0}};
    ASSERT_EQ(Entries(list), expected);
    eng::RectTransform* content = list.ContentPanel.Get();
    EXPECT_FLOAT_EQ(content->offsetMin().y, -400);
    EXPECT_FLOAT_EQ(content->offsetMax().y, 400);
    for (size_t i = 0; i < list._buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(Y(*list._buttons[i]), 360.0f - 80.0f * static_cast<float>(i)) << i;
    }
    EXPECT_EQ(list._buttons[8]->Txt->text, rw::core::Localer::GetText("Gears") + " : 3");
    EXPECT_EQ(rw::core::Localer::GetText("Gears"), "Gears");

    // The gears button of level 3 asks for the window on that puzzle in the test scene.
    list._buttons[8]->Btn->Press();
    Step(2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]->Get<int>(Keys::form), static_cast<int>(rw::core::UIConsts::FORM_ID::MINIGAME_WINDOW));
    EXPECT_EQ(requests[0]->Get<std::string>(Keys::scene), "TestMinigamesScene");
    EXPECT_EQ(requests[0]->Get<int>(Keys::type), static_cast<int>(EMinigameType::Gears));
    EXPECT_EQ(requests[0]->Get<int>(Keys::level), 3);
}

TEST_F(MinigamesListTest, TheShippedListsStartAtTheTopAndDragOnlyBetweenTheirEnds) {
    MinigamesList& list = Build();
    const auto& shipped = MiniGamesLevelsContainer::Shipped();
    size_t count = 1; // the merge game
    for (EMinigameType kind : {EMinigameType::Pipes, EMinigameType::Difference, EMinigameType::Gears,
                               EMinigameType::InvisiblePainting}) {
        count += static_cast<size_t>(shipped.LevelsCount(kind));
    }
    ASSERT_EQ(list._buttons.size(), count);
    eng::RectTransform* content = list.ContentPanel.Get();
    const float view = list.AScrollRect->rect().height;
    const float height = content->offsetMax().y - content->offsetMin().y;
    EXPECT_FLOAT_EQ(height, static_cast<float>(count) * 80);
    ASSERT_GT(height, view);
    EXPECT_FLOAT_EQ(content->offsetMax().y, view / 2) << "the first button shows at the top";
    list.ScrollBy(100000);
    EXPECT_FLOAT_EQ(content->offsetMin().y, -view / 2) << "the last button shows at the bottom";
    list.ScrollBy(-100000);
    EXPECT_FLOAT_EQ(content->offsetMax().y, view / 2);
}

} // namespace
