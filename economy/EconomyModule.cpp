/*
 * Registers the economy's component types by name in a component type registry.
 * RegisterEconomyModule is the entry for the global registry: it runs the HUD registration first
 * and then passes that registry to RegisterEconomyComponents, which can also fill a separate one.
 * The window controllers registered here get a further ui::WindowProperties call on their
 * registration, which the plain components do without.
 */
#include "economy/EconomyModule.h"

#include "economy/DailyReward7WindowUIController.h"
#include "economy/DailyRewards7Slot.h"
#include "economy/DonkeyRewardScript.h"
#include "economy/DoubleGoldOfferWindow.h"
#include "economy/FlashSaleWindowUIController.h"
#include "economy/ShopTemplates.h"
#include "economy/SlotsRewardWindowUIController.h"
#include "economy/SlotsRewardedAdUIController.h"
#include "economy/StatisticWindowUIController.h"
#include "hud/HudModule.h"
#include "ui/FrameworkTemplates.h"

namespace rw::economy {

void RegisterEconomyComponents(eng::ComponentTypeRegistry& registry) {
    // This name stands for the whole set: finding it skips everything below, the shop and sale
    // types included. A type added to the list is therefore covered by the same test, but a
    // registry that got this one type elsewhere would receive none of the others.
    if (registry.Find("StatisticWindowUIController")) {
        return;
    }
    auto summary = registry.Register<StatisticWindowUIController>("StatisticWindowUIController");
    ui::WindowProperties(summary);
    auto popup = registry.Register<SlotsRewardWindowUIController>("SlotsRewardWindowUIController");
    ui::WindowProperties(popup);
    auto offer = registry.Register<DoubleGoldOfferWindow>("DoubleGoldOfferWindow");
    ui::WindowProperties(offer);
    auto claim = registry.Register<DoubleGoldClaimWindow>("DoubleGoldClaimWindow");
    ui::WindowProperties(claim);
    auto cave = registry.Register<DoubleRewardWindow>("DoubleRewardWindow");
    ui::WindowProperties(cave);
    registry.Register<DonkeyRewardScript>("DonkeyRewardScript");
    auto gift = registry.Register<DailyReward7WindowUIController>("DailyReward7WindowUIController");
    ui::WindowProperties(gift);
    registry.Register<DailyRewards7Slot>("DailyRewards7Slot");
    auto more = registry.Register<SlotsRewardedAdUIController>("SlotsRewardedAdUIController");
    ui::WindowProperties(more);
    RegisterShopComponents(registry);
    // The main menu registers the sale's types itself (app/GameWiring.cpp), maybe before this.
    if (!registry.Find("FlashSaleButtonScript")) {
        RegisterFlashSaleComponents(registry);
    }
}

void RegisterEconomyModule() {
    // The economy's templates carry HUD pieces (the currency panels' "+N" marker).
    hud::RegisterHudModule();
    RegisterEconomyComponents(eng::ComponentTypeRegistry::Global());
}

} // namespace rw::economy
