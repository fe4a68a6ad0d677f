#pragma once
// The castle drawn behind the main menu: one object per castle template, created by the castle
// controller for the castle the profile names and destroyed at the next castle switch or scene
// change. It builds one UpgradeElement per catalogue item in the saved state, previews the
// element the restoration panel selects, plays the build of a bought element and applies what
// the purchase brings (gems and a story beat every fourth element, the fireworks and the reward
// for the last), and once the castle is finished takes zone taps.
//
// Lifetime and ownership:
// - Subscriptions last from Awake to OnDestroy (the preview and purchase ones only on a castle
//   that is not a final-look variant).
// - Every delayed call and tween it starts (the 4 s story beat after a group, the 1 s wallet
//   refresh after the final purchase, the final wind-down) is bound to this object and never
//   runs after it is gone. The fireworks belong to the UI canvas they are made under.
// - The final wind-down turns down the sound player's output only, never the profile's
//   SoundVolume, and puts it back when it ends or when this object is destroyed first.
// - It never saves the profile: the restoration panel saves right after a purchase.
//
// Saved states and catalogue items pair by position up to the shorter list; a mismatch is
// logged and the saved states stay as they are.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "castles/CastleUpgradesSO.h"
#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "profile/CastleData.h"
#include "profile/ZoneTypes.h"

namespace eng {
class AudioSource;
class GameObject;
class SpriteRenderer;
class UiImage;
} // namespace eng

namespace rw::castles {

class CastlesUpgradesController;
class RestorePopupScript;
class SpriteOutlineManager;
class UpgradeElement;
class ZoneClick;
class ZonesPanelScript;

// What the castle asks of the subsystems above it: story dialogues, quest progress, and
// whether the main menu's start-up chain is running. app/ installs one that hands dialogues to
// the dialogue director; the default here, and that one for a dialogue the director does not
// hold, logs the dialogue (info) and ends it at once with EndDialogue.
//
// EndDialogue, the ending of a dialogue that is not played: a castle-part dialogue
// ("Rivive_Castle_<n>", "Rivive_Castle_Other") ends with the gem pop-up (scene sprite
// "icon_gem", remote gems_castle_part; the gems were added by the castle) and a castle's
// completion dialogue with its completion reward (already granted) in the same pop-up. Its
// claim raises the counters' refresh events (gems; for a completion also feathers, donkey items
// and gold) and then runs onEnded. An event castle's outro ("CastleOutro<YYMM>") ends as after
// the played outro: the event castle's reward pop-up (the reward drawn and granted with the final
// purchase), whose close raises the four refresh events and OnChangeCastleNeeded {index 0,
// updateEventCastle} and then runs onEnded. Any other dialogue, or a scene with no UI canvas or
// no pop-up template, or a completion with no reward drawn, runs them at once.
class ICastleSceneHost {
public:
    static constexpr std::string_view PartDialoguePrefix = "Rivive_Castle_";
    static constexpr std::string_view EventOutroPrefix = "CastleOutro";
    // "Reward pop-up template missing: the reward of <name> is claimed at once" (warning)
    static constexpr std::string_view NoRewardPopupText = "Reward pop-up template missing: the reward of ";

    virtual ~ICastleSceneHost() = default;
    // Starts the named dialogue; onEnded runs when it has ended (or at once when there is none).
    virtual void StartDialogue(std::string_view name, std::function<void()> onEnded);
    // Counts quest progress of the castle purchases (requirement BuildCastleUpgrades).
    virtual void CountCastleUpgrade(int /*amount*/) {}
    virtual bool ChainIsWorking() const { return false; }

protected:
    // What the named dialogue's end shows and raises; see above.
    void EndDialogue(std::string_view name, std::function<void()> onEnded);
    // EndDialogue's ending of an event castle's outro.
    void EndEventCastleOutro(std::string_view name, std::function<void()> onEnded);
    // Where reward pop-ups go: the flow's UI canvas, or null.
    virtual eng::GameObject* UiCanvas() const;
};

class RestoreScript : public eng::Component {
public:
    using ZoneTypes = rw::profile::ZoneTypes;

    static constexpr float DialogueDelay = 4.0f;
    static constexpr float UserChangedDelay = 1.0f;
    static constexpr float FinalWindDownTime = 5.05f;
    static constexpr int TwoLookElements = 8;
    static constexpr std::string_view FireworksTemplate = "FireworksController";
    static constexpr std::string_view RestorePopUpTemplate = "RestorePopUp";
    static constexpr std::string_view BuildingSound = "building";
    static constexpr std::string_view MissedZoneText = "Missed zone type";
    // Info line of the default host: "Castle dialogue <name> is not played yet".
    static constexpr std::string_view NoDialogueText = "Castle dialogue ";

    // The host the castle talks to; null restores the default. Process-wide, set by app/.
    static void SetHost(std::shared_ptr<ICastleSceneHost> host);
    static ICastleSceneHost& Host();

    struct CastleDerelictOutlineStruct {
        ZoneTypes zone = ZoneTypes::None;
        eng::Handle<eng::SpriteRenderer> outlineSprite;
        eng::Vec2 popUpOffset;
    };

    // --- template fields
    int NOT_DERELICT_ZONE_LEVELS_COUNT = 3;
    int CastleId = 0;
    bool isEventCastle = false;
    eng::Handle<eng::GameObject> MaintenanceMark;
    std::vector<eng::Handle<eng::GameObject>> Backs;
    std::vector<eng::Handle<eng::GameObject>> TempWeathers;
    std::vector<eng::Handle<eng::GameObject>> RestoreUpgradeEffectTemplates;
    bool IsFinal = false;
    bool IsWithoutFinalState = true;
    // The catalogue: the controller's catalogue of CastleId when it has one (one source for the
    // rules and the drawing), else read from upgradesDataPath.
    CastleUpgradesSO upgradesData;
    std::string upgradesDataPath;
    std::string upgradeElementTemplate;
    eng::Handle<eng::GameObject> TowersZone, ResidenceZone, OuterWallZone, EntranceZone;
    eng::Vec2 RestorePopupOffset;
    std::vector<eng::Handle<eng::GameObject>> TowersZoneDerelictEffectPoints, ResidenceZoneDerelictEffectPoints,
        OuterWallZoneDerelictEffectPoints, EntranceZoneDerelictEffectPoints;
    std::vector<CastleDerelictOutlineStruct> areasOutline;

    // --- run-time state
    std::map<std::string, eng::Handle<UpgradeElement>, std::less<>> upgradeElements;
    eng::Handle<UpgradeElement> selectedUpgradeElement;
    eng::Handle<eng::GameObject> testMeter; // the repair pop-up, made on first use
    ZoneTypes selectedZoneType = ZoneTypes::None;
    eng::Handle<SpriteOutlineManager> outlineManager;
    // The controller that made this castle; it gets the catalogue as the current one.
    eng::Handle<CastlesUpgradesController> controller;
    // The main menu's zones panel; the panel sets it when it binds to this castle.
    eng::Handle<ZonesPanelScript> zonesPanel;
    std::map<ZoneTypes, eng::Handle<eng::UiImage>> _zonePanelFillers;

    // Fills the template lists from the containers of the template ("Backs", "TempWeathers",
    // "RestoreUpgradeEffectTemplates", "Zones/<Field>", "DerelictEffectPoints/<Zone>Zone/*",
    // "Outlines/*"); the template hook runs it once the tree is built.
    void BindTemplateChildren();

    bool IsAllUpgraded() const;
    void InitRestore();
    void onZoneClicked(ZoneTypes zoneType, eng::Color color, bool hideZones, bool spriteFilling);
    void OnZonesPanelClick(ZoneTypes zone);
    std::vector<eng::GameObject*> GetDerelictEffectPointsByZone(ZoneTypes zone) const;
    // Shows the zones panel for a finished regular castle (hides it otherwise) and fills its bars.
    void InitZonesPanel();
    // Redraws the panel's four health bars from the zones' health.
    void UpdateZonesPanelFillers();
    // The repair pop-up, once a zone tap has made it; null before.
    RestorePopupScript* RepairPopUp() const;
    void HideAllLayers();
    // Adds the zone hit areas of a finished regular castle: the background takes taps that
    // deselect, the four zones become active.
    void CreateZoneColliders();
    // A tap at that screen point on the castle's hit areas: the smallest zone box holding it,
    // else the background. False when no area of this castle lies there (or none is active).
    bool TapAt(eng::Vec2 screenPoint);
    // The hit area under that screen point (the smallest zone box, else the background), or
    // null. A tap is a press and a release on the same area.
    ZoneClick* AreaAt(eng::Vec2 screenPoint) const;

    // The zone selected by the last click; None when the selection is clear.
    ZoneTypes SelectedZone() const { return selectedZoneType; }
    // The element registered under that saved name, or null.
    UpgradeElement* Element(std::string_view name) const;

    // Handlers, public for the panel's tests and the game's test hooks.
    void OnChangeUpgradeVariantNeededEvent(const rw::core::EventDataPtr& ob);
    void OnBuyUpgradeVariantEvent(const rw::core::EventDataPtr& ob);
    void OnRestorePanelDisableOutlineNeeded(const rw::core::EventDataPtr& ob);
    void OnFireworksControllerDestroyNeeded(const rw::core::EventDataPtr& ob);
    void OnToggleMarkShowNeededEvent(const rw::core::EventDataPtr& ob);
    void OnUISwitchNeededEvent(const rw::core::EventDataPtr& ob);
    void OnUpdateMaintenanceMarkEvent(const rw::core::EventDataPtr& ob);

    // The final wind-down's volume tween is running.
    bool IsWindingDown() const { return _windDown.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    rw::profile::CastleData* Record() const;
    UpgradeElement* MakeElement(const std::string& name);
    void EndPreview();
    void FinalPurchase();
    void GroupComplete(int count);
    eng::Routine FinalWindDown();
    void RestoreSoundOutput();

    bool _subscribed = false;
    bool _previewSubscribed = false;
    // The area a press began on; the release selects it only on that same area.
    eng::Handle<ZoneClick> _pressedArea;
    bool _soundLowered = false;
    eng::Handle<eng::AudioSource> _loweredSource;
    eng::Tween _windDown;
};

} // namespace rw::castles
