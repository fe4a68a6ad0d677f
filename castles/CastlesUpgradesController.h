#pragma once
// The castle scene's controller: registers itself with the root object when created, owns the
// castle progress rules over the current profile and is the castle link of the main menu's
// start-up chain. Without a castle switch in progress the link hands over at once, within
// Handle. It names the castle on screen, which the window flow asks about in the main menu.

#include <memory>
#include <vector>

#include "castles/CastleProgress.h"
#include "castles/CastleUpgradesSO.h"
#include "castles/RestorePanel.h"
#include "castles/RestoreScript.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::castles {

class CastlesUpgradesController : public eng::Component, public rw::core::IChainHandler {
public:
    static constexpr const char* HandlingText = "CastlesUpgradesController is handling";

    eng::Handle<RestoreScript> currentCastle;
    // The catalogue of the castle on screen; the castle object sets it when it is created.
    CastleUpgradesSO currentSOData;
    // The scene's restoration panel; it registers itself when it is built.
    eng::Handle<castles::RestorePanel> RestorePanel;

    // IChainHandler
    rw::core::IChainHandler* SetNext(rw::core::IChainHandler* handler) override { return link.SetNext(handler); }
    void Handle() override;
    eng::Component& LinkComponent() override { return *this; }

    // The catalogues of the castle templates; set by whoever builds the castle scene before it
    // asks for Progress. Empty until then.
    void SetCatalogues(CastleCatalogues catalogues);
    const CastleCatalogues& Catalogues() const { return _catalogues; }
    // The rules over the root object's current profile; null when there is none.
    CastleProgress* Progress();

    // Completion rewards of this scene visit. A regular reward is drawn and granted by each
    // CreateCastleCompletionReward; Get draws one only when none was drawn in this visit. The
    // event reward is drawn and granted at most once per visit. Empty without a profile.
    CastleReward CreateCastleCompletionReward(bool tutorial50Shown);
    CastleReward GetCastleCompletionReward(bool tutorial50Shown);
    const std::vector<CastleReward>& GetEventCastleCompletionReward();

    rw::core::ChainLinkState link;
    bool castleCompletionRewardCreated = false;
    CastleReward castleCompletionReward;
    bool eventCastleCompletionRewardCreated = false;
    std::vector<CastleReward> eventCastleCompletionReward;

protected:
    void Awake() override;

private:
    CastleCatalogues _catalogues;
    std::unique_ptr<CastleProgress> _progress;
    rw::profile::UserData* _progressPlayer = nullptr;
};

} // namespace rw::castles
