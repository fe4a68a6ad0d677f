#include "hud/HudModule.h"

#include "core/UIConsts.h"
#include "hud/BattleHudTemplates.h"
#include "hud/BoardUIResponder.h"
#include "hud/CaveHud.h"
#include "hud/DocksTemplates.h"
#include "hud/EndWindowsTemplates.h"
#include "hud/FinishLevelWindowController.h"
#include "hud/LivesPopups.h"
#include "hud/MovesCounter.h"
#include "hud/ResurrectWindowUIController.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "hud/Match3MainMenuWindowUIController.h"
#include "hud/MovesTemplates.h"
#include "hud/NoticesTemplates.h"
#include "hud/ObstaclesHudTemplates.h"
#include "hud/PowerUpsTemplates.h"
#include "hud/PowerupBuyWindowUIController.h"
#include "hud/ReshuffleAnimationController.h"
#include "hud/ScoreTemplates.h"
#include "hud/StartLevelAnim.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"

namespace rw::hud {

namespace {

bool ParseBoardTypes(BoardUIResponder& responder, const eng::PropertyValue& value) {
    // A list of BoardType member names or numbers, separated by commas or spaces.
    std::vector<profile::BoardType> types;
    std::string_view text = value.text();
    while (!text.empty()) {
        const size_t start = text.find_first_not_of(", ");
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        const size_t end = std::min(text.find_first_of(", "), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(end);
        if (auto number = eng::ParsePropertyText<int>(word)) {
            types.push_back(static_cast<profile::BoardType>(*number));
            continue;
        }
        bool found = false;
        for (int i = 0; i < 16 && !found; ++i) {
            const auto type = static_cast<profile::BoardType>(i);
            if (profile::EnumName(type) == word) {
                types.push_back(type);
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    responder.VisibleOnBoard = std::move(types);
    return true;
}

} // namespace

void RegisterHudComponents(eng::ComponentTypeRegistry& registry) {
    if (registry.Find("BoardUIResponder")) {
        return;
    }
    registry.RegisterEnum<BoardUIResponderMovementType>(
        {{"HorizontalMovement", BoardUIResponderMovementType::HorizontalMovement},
         {"VerticalMovement", BoardUIResponderMovementType::VerticalMovement}});
    registry.Register<BoardUIResponder>("BoardUIResponder")
        .Property("Movement", &BoardUIResponder::Movement)
        .Property("VisibleOnBoard", ParseBoardTypes);
    registry.Register<StartLevelAnim>("StartLevelAnim")
        .Property("CanvasGroup", &StartLevelAnim::CanvasGroup)
        .Property("TextsContainer", &StartLevelAnim::TextsContainer)
        .Property("LevelNameText", &StartLevelAnim::LevelNameText)
        .Property("LevelNameOutlineText", &StartLevelAnim::LevelNameOutlineText);
    auto window = registry.Register<Match3MainMenuWindowUIController>("Match3MainMenuWindowUIController");
    ui::WindowProperties(window);
}

void RegisterHudModule() {
    ui::FormComponents::Register<Match3MainMenuWindowUIController>(core::UIConsts::FORM_ID::MATCH3_MAIN_MENU);
    auto& registry = eng::ComponentTypeRegistry::Global();
    RegisterHudComponents(registry);
    // Each area's template types once per registry, checked by one of its type names, since
    // the board scene registers the module every time it is built.
    // moves counter
    if (!registry.Find("MovesCounter")) {
        RegisterMovesComponents(registry);
    }
    // score dock, stars and completion bar
    if (!registry.Find("ScoreDock")) {
        RegisterScoreComponents(registry);
    }
    // currency and resource docks and the bag
    if (!registry.Find("GoldDock")) {
        RegisterDocksComponents(registry);
    }
    // level end windows and level notices
    // level end windows and the star row
    ui::FormComponents::Register<FinishLevelWindowController>(core::UIConsts::FORM_ID::FINISHLEVEL_WINDOW);
    if (!registry.Find("FinishLevelWindowController")) {
        RegisterEndWindowsComponents(registry);
    }
    // the extra-moves window; the moves counter waits while it is open or just used boots
    ui::FormComponents::Register<ResurrectWindowUIController>(core::UIConsts::FORM_ID::RESURRECT_WINDOW);
    if (!registry.Find("ResurrectWindowUIController")) {
        auto resurrect = registry.Register<ResurrectWindowUIController>("ResurrectWindowUIController");
        ui::WindowProperties(resurrect);
        RegisterLivesComponents(registry);
    }
    MovesCounter::ActiveResurrect = [] {
        core::GameManager* gm = core::GameManager::Instance();
        return ResurrectWindowUIController::ActiveResurrect ||
               (gm && gm->GameFlow &&
                gm->GameFlow->ContainsWindowInTheOpenedList(core::UIConsts::FORM_ID::RESURRECT_WINDOW));
    };
    // level notices and animations
    ui::FormComponents::Register<ReshuffleAnimationController>(core::UIConsts::FORM_ID::RESHUFFLE_ANIMATION);
    if (!registry.Find("GoldTilesClearedAnim")) {
        RegisterNoticesComponents(registry);
    }
    // power-ups dock and meter, board cursor, power-up buy window (its form also registered at
    // start-up, with the other windows)
    ui::FormComponents::Register<PowerupBuyWindowUIController>(core::UIConsts::FORM_ID::POWERUP_BUY);
    if (!registry.Find("PowerUpsDock")) {
        RegisterPowerUpsComponents(registry);
    }
    // item dock, obstacle move button, obstacle pop-up and the inventory window (the bag's)
    RegisterObstaclesHudWindows();
    if (!registry.Find("ObstacleUnlockingItemsDock")) {
        RegisterObstaclesHudComponents(registry);
    }
    // the cave's depth meter, black fade and lantern
    if (!registry.Find("CaveMeter")) {
        RegisterCaveHudComponents(registry);
    }
    // the battle overlay, its widgets, the sequence docks and the cave-and-battle window
    RegisterBattleHudWindows();
    if (!registry.Find("SequenceDock")) {
        RegisterBattleHudComponents(registry);
    }
}

} // namespace rw::hud
