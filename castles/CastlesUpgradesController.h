#pragma once
// The castle scene's controller: registers itself with the root object when created, owns the
// castle progress rules over the current profile and is the castle link of the main menu's
// start-up chain. Without a castle switch in progress the link hands over at once, within
// Handle. It names the castle on screen, which the window flow asks about in the main menu.
//
// In the main-menu scene it also owns the castle on screen: it is given the castle templates
// (restoreScripts, with their catalogues as the rules' catalogues) and the scene's outline
// manager, and Creation picks the castle, completes the records, creates the castle object
// under the controller's object and saves. ChangeCastle replaces the castle object by the one
// the profile now names. The object is looked up by its RestoreScript's CastleId, never by
// position; an id without a template shows the first template.
//
// Castle switch: the switcher panel (CastlesToggle, registered here when it is created) sets
// its switching flags and calls Handle; the routine then plays the panel's switch effect,
// replaces the castle after SWITCHDELAY, re-initialises the restoration panel, asks for the
// weather, and SWITCH_CASTLES_TIME later clears the panel's lock and the menu's click block
// and hands over to the next link. The routine belongs to this component.
//
// Event castles: ReInitEventCastleVariables builds this and next month's "YYMM" from the
// injected clock's local time and copies the remote event values into the profile (a call by
// name too, for the remote-tuning holder below). Unknown event ids become "no event".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "castles/CastleProgress.h"
#include "castles/CastleUpgradesSO.h"
#include "castles/RestorePanel.h"
#include "castles/CastleScene.h"
#include "castles/CastlesToggle.h"
#include "castles/RestoreScript.h"
#include "castles/effects/SpriteOutlineManager.h"
#include "core/IChainHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rw::castles {

class CastlesUpgradesController : public eng::Component, public rw::core::IChainHandler {
public:
    static constexpr const char* HandlingText = "CastlesUpgradesController is handling";
    static constexpr float SWITCHDELAY = 0.3f;
    static constexpr float SWITCH_CASTLES_TIME = 2.0f;
    static constexpr float REPLAY_OUTRO_TIME = 0.3f;
    // The switch effect's world position.
    static constexpr float SWITCH_EFFECT_Z = -5;

    eng::Handle<RestoreScript> currentCastle;
    // The catalogue of the castle on screen; the castle object sets it when it is created.
    CastleUpgradesSO currentSOData;
    // The scene's restoration panel; it registers itself when it is built.
    eng::Handle<castles::RestorePanel> RestorePanel;
    // The scene's castle switcher; it registers itself when it is built.
    eng::Handle<castles::CastlesToggle> CastlesToggle;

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

    // --- the castle on screen (main-menu scene)
    std::vector<CastleTemplateRef> restoreScripts;
    eng::Handle<SpriteOutlineManager> outlineManager;
    // Takes the template list and makes its catalogues the rules' catalogues.
    void SetCastleTemplates(CastleTemplateList templates);
    // Picks the castle to show at `nowTicks` (local time), then CheckCastlesData.
    void Creation(int64_t nowTicks);
    // Completes the records, creates the profile's current castle, saves the profile.
    void CheckCastlesData();
    // Position in restoreScripts of the template of that castle id, or -1.
    int GetRestoreScriptIndex(int castleId) const;
    // The castle object of that id (the first template when none has it) under this object,
    // with the outline manager handed over; scale 1.7 for castle 2, 1.5 for 1, 1.15 otherwise.
    RestoreScript* CreateCastleByID(int id, bool visible);
    // Destroys the castle on screen and creates the one the profile names now.
    void ChangeCastle();
    static float CastleScale(int castleId);

    // --- event castles
    void ReInitEventCastleVariables();
    void AddEventCastleIfNeeded();
    void SetEventCastlesAppearingDate(int id);
    bool IsNeedNoCastlesDialog();
    // The remote EventCastlesStartLevel (its default without the holder).
    static int EventCastlesStartLevel();
    const std::string& CurrentEventCastleDateStr();
    const std::string& NextEventCastleDateStr();

    rw::core::ChainLinkState link;
    bool castleCompletionRewardCreated = false;
    CastleReward castleCompletionReward;
    bool eventCastleCompletionRewardCreated = false;
    std::vector<CastleReward> eventCastleCompletionReward;

protected:
    void Awake() override;

private:
    eng::Routine SwitchCastle();
    void HandOver();
    std::string _currentMonth;
    std::string _nextMonth;

    CastleCatalogues _catalogues;
    std::unique_ptr<CastleProgress> _progress;
    rw::profile::UserData* _progressPlayer = nullptr;
};

} // namespace rw::castles
