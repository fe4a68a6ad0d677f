/*
 * Registers the quest components with the engine's type registry under the string names given
 * here, and passes the reward offer window's registration on to the shared window-property helper.
 */
#include "meta/quests/DoubleQuestRewardOfferWindow.h"
#include "meta/quests/QuestController.h"
#include "meta/quests/QuestWindowUIController.h"
#include "ui/FrameworkTemplates.h"

namespace rw::meta {

void RegisterQuestComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<QuestController>("QuestController");
    registry.Register<QuestPanelItemTab>("QuestPanelItemTab");
    registry.Register<QuestWindowUIController>("QuestWindowUIController")
        .Property("xCoord", &QuestWindowUIController::_xCoord);
    registry.Register<QuestRequiredItem>("QuestRequiredItem");
    registry.Register<TributeRequiredItemUIController>("TributeRequiredItemUIController");
    // Kept in a variable because WindowProperties takes the registration itself.
    auto offer = registry.Register<DoubleQuestRewardOfferWindow>("DoubleQuestRewardOfferWindow");
    rw::ui::WindowProperties(offer);
}

} // namespace rw::meta
