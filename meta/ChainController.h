#pragma once
// The runner of the main menu's chain of pop-ups. Every visit to the main-menu scene runs the
// start-up chain once (InitStartQueue(false), from the main menu) before the player gets the
// Play button: daily gift, story dialogue, name entry, quests, tutorials, sale offer, pending
// castle switch, and last the main menu, which ends the chain. Two shorter chains follow
// purchases: restoration panel -> castle upgrades -> main menu (BuyUpgradeQueue) and
// sale offer -> main menu (BuySaleItemQueue).
//
// Each slot below holds a weak reference to its link (core/IChainHandler.h). A slot whose
// feature does not take part yet (no such controller in the scene, or a controller that is not
// a link) is empty, and a chain skips empty slots: they are never called, and the slot before
// hands straight to the next filled one. The links are chained anew on every run, so a run
// undoes the rewiring of the purchase and sale chains.
//
// Lifetime: a component of the main-menu scene; it registers as GameManager::ChainController
// when created and adds the name-entry link and the element-set manager to its own object (the
// manager must exist before the menu's elements register). Main thread only; the chain's
// flags are polled once per frame, so at most one link works at a time.

#include <vector>

#include "castles/RestorePanelLinks.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace rw::meta {

class ChainController : public eng::Component, public rw::castles::IPurchaseChain {
public:
    using ChainLinkRef = rw::core::ChainLinkRef;

    bool isWorking = false;

    ChainLinkRef DailyRewardsWindow;
    ChainLinkRef DialoguesHandler;
    ChainLinkRef QuestsHandler;
    ChainLinkRef CastleUpgradesHandler;
    ChainLinkRef TutorialsHandler;
    ChainLinkRef RestorePanelHandler;
    ChainLinkRef MainMenuHandler;
    ChainLinkRef ChangeUserNameHandler;
    ChainLinkRef FlashSaleHandler;

    void InitStartQueue(bool skipDailyRewards) override;
    // The castle controller's restoration panel fills RestorePanelHandler when it is empty.
    void BuyUpgradeQueue() override;
    bool IsChainWorking() const override { return isWorking; }
    void BuySaleItemQueue();
    // Raises OnUISwitchNeededEvent with "showElements" and "animated".
    void ShowUISet(bool showElements, bool animated);

    // The links of the last chain started, in their order (empty slots left out).
    const std::vector<ChainLinkRef>& LastChain() const { return _lastChain; }

protected:
    void Awake() override;

private:
    eng::Routine StartHandle(bool skipDailyRewards);
    // Chains the filled slots in the order given and handles the first.
    void RunChain(const std::vector<ChainLinkRef>& slots);

    std::vector<ChainLinkRef> _lastChain;
};

} // namespace rw::meta
