#pragma once
// What the restoration panel needs of the main menu above it, declared here because the menu's
// chain runner and its element-set changers live in a higher library (meta/). The main menu's
// ChainController implements IPurchaseChain; the panel's UISetsChangerReplayOutro implements
// IPanelSlide. The panel finds them at the moment it needs them, so a scene without them
// (a test, a reduced scene) just skips that step.

namespace rw::castles {

class IPurchaseChain {
public:
    virtual ~IPurchaseChain() = default;
    // The main menu's chain of pop-ups is running.
    virtual bool IsChainWorking() const = 0;
    // Links restoration panel -> castle controller -> main menu and starts it.
    virtual void BuyUpgradeQueue() = 0;
    virtual void InitStartQueue(bool skipDailyRewards) = 0;
};

class IPanelSlide {
public:
    virtual ~IPanelSlide() = default;
    // Slides the panel to its shown / hidden place over `time` seconds (0: at once); no
    // shown report to the element-set manager.
    virtual void ShowPanel(float time) = 0;
    virtual void HidePanel(float time) = 0;
};

} // namespace rw::castles
