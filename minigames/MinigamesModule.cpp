/*
 * Makes the minigame windows, the test list and the puzzle boards known to the form and component
 * registries, and gives the obstacle rules a way to ask how many levels a kind has.
 * RegisterMinigamesModule does this for the global registry and calls RegisterMinigamesComponents
 * for the part that also works on a separate registry.
 */
#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigameSkipWindowUIController.h"
#include "minigames/MinigameWindow.h"
#include "minigames/MinigamesList.h"
#include "minigames/TestMinigamesMenuUIController.h"
#include "minigames/difference/DifferenceBoard.h"
#include "minigames/gears/GearsBoard.h"
#include "minigames/nonogram/InvisiblePaintingBoard.h"
#include "minigames/pipes/PipesBoard.h"
#include "rules/strategies/ObstaclesStrategy.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"

namespace rw::minigames {

void RegisterMinigamesComponents(eng::ComponentTypeRegistry& registry) {
    // One type stands for the whole group: once MinigameWindow is found, none of the registrations
    // below run again.
    if (registry.Find("MinigameWindow")) {
        return;
    }
    auto window = registry.Register<MinigameWindow>("MinigameWindow");
    ui::WindowProperties(window);
    auto skip = registry.Register<MinigameSkipWindowUIController>("MinigameSkipWindowUIController");
    ui::WindowProperties(skip);
    auto menu = registry.Register<TestMinigamesMenuUIController>("TestMinigamesMenuUIController");
    ui::WindowProperties(menu);
    registry.Register<MinigameSelectionButton>("MinigameSelectionButton")
        .Property("ClickSound", &MinigameSelectionButton::ClickSound)
        .Property("CascadeLevel", &MinigameSelectionButton::CascadeLevel);
    // levelsContainer and templateRegistry have no property here, so a list built from a template
    // uses the shipped levels and the global registry unless code sets them before Start.
    registry.Register<MinigamesList>("MinigamesList")
        .Property("AScrollRect", &MinigamesList::AScrollRect)
        .Property("ContentPanel", &MinigamesList::ContentPanel)
        .Property("ButtonTemplate", [](MinigamesList& list, const eng::PropertyValue& value) {
            // The property's text names the template to load; the setter returns false when the
            // load gives null.
            list.ButtonTemplate = eng::Templates::Load(value.text());
            return list.ButtonTemplate != nullptr;
        });
}

void RegisterMinigamesModule() {
    eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window, and the developer test list
    ui::FormComponents::Register<MinigameWindow>(core::UIConsts::FORM_ID::MINIGAME_WINDOW);
    ui::FormComponents::Register<TestMinigamesMenuUIController>(core::UIConsts::FORM_ID::TEST_MINIGAMES);
    // The skip window has no form id above, so its type is registered only through this call.
    RegisterMinigamesComponents(registry);
    // The board obstacles open a puzzle only while its kind has a level left to play.
    rules::ObstaclesStrategy::MinigameLevelsCount = [](int kind) {
        // A number that is no minigame type counts as 0 levels, the same answer as for a kind
        // whose list is empty.
        const std::optional<EMinigameType> type = MinigameTypeFromInt(kind);
        return type ? MiniGamesLevelsContainer::Shipped().LevelsCount(*type) : 0;
    };

    // the puzzles' boards, one call each
    RegisterGearsBoardComponents(registry);
    RegisterPipesBoardComponents(registry);
    RegisterInvisiblePaintingBoardComponents(registry);
    RegisterDifferenceBoardComponents(registry);
}

} // namespace rw::minigames
