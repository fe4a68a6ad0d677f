// The board HUD as the game builds it from the shipped layout: its panels stay apart and their
// texts inside them at the window sizes the game is played at, and the effect templates the
// board and the HUD ask for by path are shipped and build without a warning.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "board/model/BoardCameraScaler.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hud/LevelCompletionBar.h"
#include "hud/Match3MainMenuWindowUIController.h"
#include "hud/MovesCounter.h"
#include "hud/ObstacleUnlockingItemsDock.h"
#include "minigames/MinigameWindow.h"
#include "minigames/MinigamesList.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "core/EventKeys.h"
#include "core/GameManager.h"
#include "core/MatchCheats.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/ScreenRects.h"
#include "ui/UICreator.h"

namespace {

using rwtest::Describe;
using rwtest::Inside;
using rwtest::Overlap;

class HudLayout : public rwtest::ShippedGameTest {
protected:
    // The first level's board with its HUD, once the loader has gone.
    eng::GameObject* StartOnTheBoard() {
        RememberConsent();
        rw::app::StartGame(engine());
        rw::core::EventManager::OnHideLoaderEvent += rw::core::MethodContainer(
            &_loaderHidden, [this](const rw::core::EventDataPtr&) { _loaderHidden = true; });
        if (!RunUntil([this] { return _loaderHidden; }, 240, "the board's loader hidden")) {
            return nullptr;
        }
        Step(2);
        auto* hud = engine().FindObjectOfType<rw::hud::Match3MainMenuWindowUIController>();
        return hud ? &hud->gameObject() : nullptr;
    }

    // The window at another size, the HUD's canvas scaled as the scene's interface builder
    // scales it.
    bool CanResize() {
        auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
        _creator = creator && creator->CurrentCanvas() ? creator : nullptr;
        _scaler = _creator ? _creator->CurrentCanvas()->gameObject().GetComponent<eng::CanvasScaler>() : nullptr;
        return _scaler != nullptr;
    }
    void Resize(eng::Vec2 size) {
        eng::UiSystem::SetScreenSize(size);
        _scaler->matchWidthOrHeight = _creator->CalculateCanvasScale();
        eng::Canvas::ForceUpdateCanvases();
    }

    bool _loaderHidden = false; // outlives the subscription: the fixture is torn down last

private:
    rw::ui::UICreator* _creator = nullptr;
    eng::CanvasScaler* _scaler = nullptr;
};

void ActiveTexts(const eng::GameObject& object, std::vector<eng::Text*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (auto* text = object.GetComponent<eng::Text>()) {
        out.push_back(text);
    }
    for (const eng::GameObject* child : object.children()) {
        ActiveTexts(*child, out);
    }
}

struct Panel {
    std::string name;
    eng::GameObject* object;
    bool checkTexts;
};

// The index of the innermost panel that holds the object.
size_t OwnerOf(const eng::GameObject& object, const std::vector<Panel>& panels) {
    for (const eng::GameObject* o = &object; o; o = o->parent()) {
        for (size_t i = 0; i < panels.size(); ++i) {
            if (panels[i].object == o) {
                return i;
            }
        }
    }
    return panels.size();
}

TEST_F(HudLayout, PanelsStayApartAndTextsInsideThemAtBothWindowSizes) {
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    // The completion bar is checked where it stands when it is up.
    auto* bar = engine().FindObjectOfType<rw::hud::LevelCompletionBar>();
    ASSERT_NE(bar, nullptr);
    auto* barRect = eng::RectTransform::Of(bar->gameObject());
    barRect->SetAnchoredPosition({barRect->anchoredPosition().x, bar->openedPosition.y});

    // The docks are only checked for their place here; their labels are their own tests' business.
    const struct {
        const char* path;
        bool texts;
    } panels[] = {{"LevelNameFlag", true},
                  {"ScoreDock", true},
                  {"RightUIPanel/Top/MovesCounter", true},
                  {"RightUIPanel/Top/ButtonInventory/ButtonInventory", true},
                  {"ButtonMenu", true},
                  {"CaveBackButton", true},
                  {"ButtonSelectLevel", true},
                  {"ButtonWinLevel", true},
                  {"ButtonTestMinigames", true},
                  {"RightUIPanel/Top/GoldDock", false},
                  {"GemDock", false},
                  {"ResourcesDock", false},
                  {"PowerUpsPanel", false},
                  {"PowerupMetter", false},
                  {"SequenceDock", false}};
    std::vector<Panel> shown;
    for (const auto& panel : panels) {
        eng::GameObject* object = hud->FindChild(panel.path);
        if (object && object->activeInHierarchy()) {
            shown.push_back({panel.path, object, panel.texts});
        }
    }
    shown.push_back({"LevelCompletionBar", &bar->gameObject(), true});
    // The castles' moves pop-up beside the counter, as it shows at a level's start.
    eng::GameObject* popup = hud->FindChild("RightUIPanel/Top/MovesCounter/popup");
    ASSERT_NE(popup, nullptr);
    popup->SetActive(true);
    shown.push_back({"MovesCounter/popup", popup, true});
    ASSERT_GE(shown.size(), 6u) << "the level name, score, moves, bag, menu and the bar";

    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                     std::to_string(static_cast<int>(size.y)));
        eng::UiSystem::SetScreenSize(size);
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect screen{0, 0, size.x, size.y};
        for (size_t i = 0; i < shown.size(); ++i) {
            const eng::Rect a = eng::RectTransform::Of(*shown[i].object)->GetScreenRect();
            EXPECT_TRUE(Inside(a, screen)) << shown[i].name << " at " << Describe(a);
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const eng::Rect b = eng::RectTransform::Of(*shown[j].object)->GetScreenRect();
                EXPECT_FALSE(Overlap(a, b)) << shown[i].name << " at " << Describe(a) << " overlaps "
                                            << shown[j].name << " at " << Describe(b);
            }
            std::vector<eng::Text*> texts;
            if (shown[i].checkTexts) {
                ActiveTexts(*shown[i].object, texts);
            }
            for (eng::Text* text : texts) {
                // A faded-out label (the morning-star counter while unused) is not on screen; a
                // text of a panel nested in this one is that panel's.
                if (text->text.empty() || text->color.a <= 0 || OwnerOf(text->gameObject(), shown) != i) {
                    continue;
                }
                const eng::Rect t = text->rectTransform()->GetScreenRect();
                const std::string what = shown[i].name + " text '" + text->text + "' at " + Describe(t);
                EXPECT_TRUE(Inside(t, a)) << what << " leaves its panel at " << Describe(a);
                EXPECT_EQ(text->VisibleText(), text->text) << what << " is cut";
                EXPECT_LE(text->preferredHeight(), text->rectTransform()->rect().height + 0.5f)
                    << what << " runs out of its rect";
            }
        }
    }
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
}

// The board camera stands the board in the room between the HUD's side columns, whose widths
// it knows by BoardCameraScaler's constants: at every screen shape the board is laid out for
// (the canvas scaled as the scene's interface builder scales it), each column's pieces keep
// out of that room and the widest of them reaches its edge, so the board is neither covered
// nor set off the room's true middle.
// The developer shortcut to the test minigames scene is there only while cheats are on (and
// destroyed in a player's build). A developer build started with --cheats has them switched
// on by the board scene, after the start point has cleared them.
class HudDeveloperButtons : public HudLayout, public testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        rw::core::MatchCheats::RunsInEditor = false;
        rw::core::MatchCheats::IsCheatEnabled = false;
        HudLayout::TearDown();
    }
};

TEST_P(HudDeveloperButtons, TheTestMinigamesButtonShowsOnlyWhileCheatsAreOn) {
    const bool cheats = GetParam();
    rw::core::MatchCheats::IsCheatEnabled = true; // left on by an earlier run: the start clears it
    rw::core::MatchCheats::RunsInEditor = cheats;
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(rw::core::KorvaneAnalyticsWrapper::IsCheatEnabled(), cheats);
    eng::GameObject* button = hud->FindChild("ButtonTestMinigames");
#if RUNEWICK_DEV_TOOLS
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeInHierarchy(), cheats);
    if (!cheats) {
        return;
    }
    // It leads to the test scene, whose list opens a puzzle in the minigame window. (Every
    // scene change of the first level leads back to its board: the player is past it here.)
    Root().Player().CurrentLevelNumber = 2;
    _loaderHidden = false;
    button->GetComponent<eng::Button>()->Press();
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "TestMinigamesScene" && _loaderHidden; }, 600,
                         "the test minigames scene, its loader gone"));
    auto* list = engine().FindObjectOfType<rw::minigames::MinigamesList>();
    ASSERT_NE(list, nullptr);
    Step(2);
    rw::minigames::MinigameSelectionButton* gears = nullptr;
    for (const auto& entry : list->_buttons) {
        if (entry->_minigameType == rw::minigames::EMinigameType::Gears && !gears) {
            gears = entry.Get();
        }
    }
    ASSERT_NE(gears, nullptr);
    gears->Btn->Press();
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* window = engine().FindObjectOfType<rw::minigames::MinigameWindow>();
            auto* board = engine().FindObjectOfType<rw::minigames::MinigameBase>();
            return window && window->IsOpen() && board && board->gameObject().activeInHierarchy();
        },
        600, "the gears puzzle in the minigame window"));
#else
    EXPECT_EQ(button, nullptr);
#endif
}

INSTANTIATE_TEST_SUITE_P(Cheats, HudDeveloperButtons, testing::Bool());

TEST_F(HudLayout, TheSideColumnsEndWhereTheBoardsRoomBegins) {
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(CanResize());

    // The battle overlay's pieces stand in the columns too; they are shown for the check.
    const char* left[] = {"LevelNameFlag",      "ScoreDock",     "PowerUpsPanel", "PowerupMetter",
                          "ButtonMenu",         "CaveBackButton", "SequenceDock",  "PlayerAvatar",
                          "PlayerDefenceMeter", "PlayerSequencePlace", "StealObject"};
    const char* right[] = {"RightUIPanel/Top/MovesCounter", "RightUIPanel/Top/GoldDock",
                           "RightUIPanel/Top/ButtonInventory/ButtonInventory", "GemDock", "ResourcesDock",
                           "CaveMeter", "EnemyAvatar", "EnemyDefenceMeter", "EnemySequencePlace",
                           "ExitObject", "BattleHelpButton"};
    auto show = [&](const char* path) {
        eng::GameObject* object = hud->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        if (object) {
            object->SetActive(true);
        }
        return object;
    };
    for (const char* path : left) {
        show(path);
    }
    for (const char* path : right) {
        show(path);
    }
    // The completion bar where it stands when it is up: the bottom row the board keeps above.
    auto* bar = engine().FindObjectOfType<rw::hud::LevelCompletionBar>();
    ASSERT_NE(bar, nullptr);
    auto* barRect = eng::RectTransform::Of(bar->gameObject());
    barRect->SetAnchoredPosition({barRect->anchoredPosition().x, bar->openedPosition.y});

    const eng::Vec2 sizes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {1280, 960},
                               {1280, 1024}, {1500, 1000}, {1440, 900}};
    for (const eng::Vec2 size : sizes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        Resize(size);
        const rw::board::HudRoom room = rw::board::BoardCameraScaler::HudRoomFor(size);
        const float middle = size.x / 2 + room.Shift * size.y / 2;
        const float roomLeft = middle - room.Width * size.y / 4;
        const float roomRight = middle + room.Width * size.y / 4;
        float reachLeft = 0;
        float reachRight = size.x;
        for (const char* path : left) {
            if (eng::GameObject* object = hud->FindChild(path)) {
                const eng::Rect r = eng::RectTransform::Of(*object)->GetScreenRect();
                EXPECT_LE(r.x + r.width, roomLeft + 0.5f) << path << " at " << Describe(r);
                reachLeft = std::max(reachLeft, r.x + r.width);
            }
        }
        for (const char* path : right) {
            if (eng::GameObject* object = hud->FindChild(path)) {
                const eng::Rect r = eng::RectTransform::Of(*object)->GetScreenRect();
                EXPECT_GE(r.x, roomRight - 0.5f) << path << " at " << Describe(r);
                reachRight = std::min(reachRight, r.x);
            }
        }
        const eng::Rect barOnScreen = barRect->GetScreenRect();
        EXPECT_NEAR(barOnScreen.y, size.y - rw::board::BoardCameraScaler::HudBottomRowFor(size), 1.0f)
            << "the completion bar's top at " << Describe(barOnScreen);
        EXPECT_NEAR(reachLeft, roomLeft, 2.0f) << "the left column's widest piece";
        EXPECT_NEAR(reachRight, roomRight, 2.0f) << "the right column's widest piece";
    }
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
}

// A battle's pieces take the places of the score and the moves counter, which stand aside
// while the battle shows; they stay on the screen and clear of each other and of every other
// panel at the window sizes the game is played at.
TEST_F(HudLayout, TheBattlePiecesStandOnTheScreenClearOfEachOtherAndOfThePanelsLeftShowing) {
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(CanResize());
    rw::core::EventManager::Current().CallOnStartBattle(std::make_shared<rw::core::EventData>("OnStartBattle"));
    Step(1);
    // The exit and help buttons show with the first meter update; the steal button on the
    // levels that have it.
    for (const char* path : {"ExitObject", "BattleHelpButton", "StealObject"}) {
        if (eng::GameObject* object = hud->FindChild(path)) {
            object->SetActive(true);
        }
    }
    const char* battle[] = {"PlayerAvatar", "PlayerDefenceMeter", "PlayerSequencePlace/BattleSequenceDock",
                            "StealObject", "EnemyAvatar", "EnemyDefenceMeter",
                            "EnemySequencePlace/BattleSequenceDock", "ExitObject/ButtonExit", "BattleHelpButton/HelpButton"};
    const char* aside[] = {"ScoreDock", "RightUIPanel/Top/MovesCounter"};
    const char* others[] = {"LevelNameFlag", "PowerUpsPanel", "PowerupMetter", "SequenceDock", "ButtonMenu",
                            "RightUIPanel/Top/GoldDock", "RightUIPanel/Top/ButtonInventory/ButtonInventory",
                            "GemDock", "ResourcesDock"};
    for (const char* path : aside) {
        const eng::GameObject* object = hud->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_FALSE(object->activeInHierarchy()) << path << " stands aside in a battle";
    }
    std::vector<std::pair<std::string, eng::GameObject*>> pieces, shown;
    for (const char* path : battle) {
        eng::GameObject* object = hud->FindChild(path);
        ASSERT_NE(object, nullptr) << path;
        EXPECT_TRUE(object->activeInHierarchy()) << path;
        pieces.emplace_back(path, object);
    }
    for (const char* path : others) {
        if (eng::GameObject* object = hud->FindChild(path); object && object->activeInHierarchy()) {
            shown.emplace_back(path, object);
        }
    }
    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{1920, 1080}, eng::Vec2{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        Resize(size);
        const eng::Rect screen{0, 0, size.x, size.y};
        for (size_t i = 0; i < pieces.size(); ++i) {
            const eng::Rect a = eng::RectTransform::Of(*pieces[i].second)->GetScreenRect();
            EXPECT_TRUE(Inside(a, screen)) << pieces[i].first << " at " << Describe(a);
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                const eng::Rect b = eng::RectTransform::Of(*pieces[j].second)->GetScreenRect();
                EXPECT_FALSE(Overlap(a, b)) << pieces[i].first << " at " << Describe(a) << " overlaps "
                                            << pieces[j].first << " at " << Describe(b);
            }
            for (const auto& [name, object] : shown) {
                const eng::Rect b = eng::RectTransform::Of(*object)->GetScreenRect();
                EXPECT_FALSE(Overlap(a, b)) << pieces[i].first << " at " << Describe(a) << " overlaps " << name
                                            << " at " << Describe(b);
            }
        }
    }
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);

    // Leaving the battle brings the score and the moves back with the pieces' going.
    rw::core::EventManager::Current().CallOnBattleBoardLeave(std::make_shared<rw::core::EventData>("OnBattleBoardLeave"));
    EXPECT_TRUE(RunUntil([&] { return hud->FindChild(aside[0])->activeInHierarchy(); }, 120, "the score back"));
    EXPECT_TRUE(hud->FindChild(aside[1])->activeInHierarchy());
    EXPECT_FALSE(hud->FindChild("PlayerAvatar")->activeInHierarchy());

    // A level resumed on its battle board: the board says so, with no intro.
    auto battleBoard = std::make_shared<rw::core::EventData>("OnBoardTypeSet");
    battleBoard->Set(rw::core::EventKeys::type, static_cast<int32_t>(rw::profile::BoardType::Battle));
    rw::core::EventManager::Current().CallOnBoardTypeSet(battleBoard);
    EXPECT_FALSE(hud->FindChild(aside[0])->activeInHierarchy());
    EXPECT_FALSE(hud->FindChild(aside[1])->activeInHierarchy());
}

TEST_F(HudLayout, TheEffectTemplatesAskedForByPathAreShipped) {
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    // Any warning (a missing template, an unknown component or property) fails the test.
    const std::string paths[] = {
        rw::hud::MovesCounter::BootsTrailTemplate, rw::hud::MovesCounter::TrailTemplate,
        rw::hud::Match3MainMenuWindowUIController::CaptionTemplatePath,
        "Prefabs/Match3/Board/Effects/Unlock_1_particle", "Prefabs/Match3/Board/Effects/Unlock_2_particle"};
    for (const std::string& path : paths) {
        eng::GameObject* effect = eng::Templates::Instantiate(path, hud);
        ASSERT_NE(effect, nullptr) << path;
        engine().Destroy(effect);
    }
    // The HUD writes the item's name into the caption's "Text".
    eng::GameObject* caption =
        eng::Templates::Instantiate(rw::hud::Match3MainMenuWindowUIController::CaptionTemplatePath, hud);
    ASSERT_NE(caption, nullptr);
    eng::GameObject* text = caption->FindChild("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->GetComponent<eng::Text>(), nullptr);
}

TEST_F(HudLayout, TheItemDockFillsBesideTheBagAndAFoundItemFliesIntoItsSlot) {
    eng::GameObject* hud = StartOnTheBoard();
    ASSERT_NE(hud, nullptr);
    auto* dock = engine().FindObjectOfType<rw::hud::ObstacleUnlockingItemsDock>(true);
    ASSERT_NE(dock, nullptr);
    rw::profile::UserData& player = rw::core::GameManager::Instance()->Player();
    // Eight kinds: two full columns of four.
    const char* names[] = {"OB_pickaxe", "OB_lantern", "OB_cogs", "OB_mirror",
                           "OB_file",    "Insta_jump", "treasure_map", "OB_doorkey"};
    for (const char* name : names) {
        player.AddObstacleItem(rw::profile::GameData::GetInventoryItemByString(name), 1);
        auto data = std::make_shared<rw::core::EventData>("OnObstacleItemCollectedEvent");
        data->Set(rw::core::EventKeys::x, 0.0f).Set(rw::core::EventKeys::y, 0.0f).Set(rw::core::EventKeys::itemName,
                                                                                     std::string(name));
        rw::core::EventManager::Current().CallOnObstacleItemCollectedEvent(data);
    }
    // The window's copy of the last item is on its way to that item's slot.
    eng::GameObject* flying = nullptr;
    for (eng::GameObject* child : hud->parent()->children()) {
        if (child->name() == "_iconTreasure") {
            flying = child;
        }
    }
    ASSERT_NE(flying, nullptr);
    Step(70);
    eng::GameObject* slot = &dock->GetSlot("OB_doorkey")->gameObject();
    const eng::Rect target = eng::RectTransform::Of(*slot)->GetScreenRect();
    const eng::Rect icon = eng::RectTransform::Of(*flying)->GetScreenRect();
    EXPECT_NEAR(icon.x + icon.width / 2, target.x + target.width / 2, 1.0f);
    EXPECT_NEAR(icon.y + icon.height / 2, target.y + target.height / 2, 1.0f);

    for (const eng::Vec2 size : {eng::Vec2{1280, 720}, eng::Vec2{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        eng::UiSystem::SetScreenSize(size);
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect screen{0, 0, size.x, size.y};
        for (const char* name : names) {
            const eng::Rect a = eng::RectTransform::Of(dock->GetSlot(name)->gameObject())->GetScreenRect();
            EXPECT_TRUE(Inside(a, screen)) << name << " at " << Describe(a);
            for (const char* panel : {"RightUIPanel/Top/ButtonInventory/ButtonInventory", "GemDock", "ResourcesDock"}) {
                const eng::Rect b = eng::RectTransform::Of(*hud->FindChild(panel))->GetScreenRect();
                EXPECT_FALSE(Overlap(a, b)) << name << " at " << Describe(a) << " overlaps " << panel;
            }
        }
    }
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
}

} // namespace
