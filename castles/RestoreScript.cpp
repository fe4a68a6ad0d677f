/*
 * Draws one castle from its saved record and catalogue, and reacts to what the player does with
 * it. Awake picks the catalogue and subscribes to the static events, Start builds the elements,
 * and OnDestroy undoes both the subscriptions and a lowered sound. Preview events swap an
 * element's look through selectedUpgradeElement; a buy event plays the build and leads to
 * GroupComplete or FinalPurchase, whose dialogues end in the scene host's reward pop-ups. Once the
 * record says finished, taps select zones and drive the repair pop-up. The profile record is the
 * source of truth, so InitRestore can rebuild the elements at any time.
 */
#include "castles/RestoreScript.h"

#include <algorithm>
#include <cstdio>

#include "castles/CastleScene.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/EventCastleRewardPopupScript.h"
#include "castles/RestorePanel.h"
#include "castles/RestorePopupScript.h"
#include "castles/UpgradeElement.h"
#include "castles/ZoneClick.h"
#include "castles/effects/WeatherController.h"
#include "castles/ZonesPanelScript.h"
#include "castles/effects/SpriteOutlineManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "profile/Consts.h"
#include "profile/SavingRecords.h"
#include "profile/UserData.h"
#include "ui/RewardWithCallback.h"

namespace rw::castles {

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
namespace EventKeys = rw::core::EventKeys;
using CastleState = rw::profile::CastleData::CastleUpgradeState;
using ElementState = rw::profile::CastleData::UpgradeState::ElementState;
using rw::profile::AnalyticsEvent;
using rw::profile::Consts;
using rw::profile::ZoneTypes;

// Handed out by reference so that SetHost can assign into it. The function-local static is built
// at its first use, whatever order other statics are set up in.
std::shared_ptr<ICastleSceneHost>& HostSlot() {
    static std::shared_ptr<ICastleSceneHost> host;
    return host;
}

// Null until a GameManager exists; callers test the result because a castle can also be built
// without one.
rw::profile::UserData* Player() {
    auto* gm = rw::core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

// The engine test matters for OnDestroy, which can run while the engine itself is going away and
// there is nothing left to ask for a destruction.
void DestroyObject(eng::GameObject* o) {
    if (o && eng::Engine::HasCurrent()) {
        eng::Engine::Current().Destroy(o);
    }
}

// Name and state must match in the same entry; an empty list gives false. FinalPurchase and
// EndDialogue both pass this answer on when they deal with the completion reward.
bool Tutorial50Shown(const rw::profile::UserData& player) {
    using Saving = rw::profile::UserTutorialsSavingData;
    return std::any_of(player.tutorialsSavingData.begin(), player.tutorialsSavingData.end(), [](const Saving& t) {
        return t.tutorialName == rw::profile::Consts::TutorialNames::TUTORIAL_50 &&
               t.tutorialState == Saving::TutorialShowingState::Shown;
    });
}

// EndDialogue walks the ids from 0 until this returns null, so the cases must stay without a gap:
// dropping case 3 would hide the names of 4, 5 and 6 from it.
const char* CompletionDialogue(int castleId) {
    switch (castleId) {
    case 0: return "QuestDialogue_44";
    case 1: return "QuestDialogue_46";
    case 2: return "QuestDialogue_53";
    case 3: return "QuestDialogue_63";
    case 4: return "QuestDialogue_65";
    case 5: return "QuestDialogue_67";
    case 6: return "QuestDialogue_48";
    default: return nullptr;
    }
}

// A missing container gives an empty list, so a castle template may leave out any of the groups.
// Handles are kept instead of pointers because readers check that the object is still there.
std::vector<eng::Handle<eng::GameObject>> ChildrenOf(eng::GameObject* container) {
    std::vector<eng::Handle<eng::GameObject>> list;
    if (container) {
        for (eng::GameObject* child : container->children()) {
            list.emplace_back(child);
        }
    }
    return list;
}

} // namespace

// The default host plays nothing but still runs the whole ending, so rewards are shown and onEnded
// is called. All of this can happen before StartDialogue returns.
void ICastleSceneHost::StartDialogue(std::string_view name, std::function<void()> onEnded) {
    eng::Log::Info(eng::Cat(RestoreScript::NoDialogueText, name, " is not played yet"));
    EndDialogue(name, std::move(onEnded));
}

eng::GameObject* ICastleSceneHost::UiCanvas() const {
    auto* gm = rw::core::GameManager::Instance();
    return gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
}

// Sorts a finished dialogue by its name: an event castle's outro has its own ending, a part or
// completion dialogue shows a reward, and any other name just passes control to onEnded. The outro
// test comes first and returns.
void ICastleSceneHost::EndDialogue(std::string_view name, std::function<void()> onEnded) {
    if (name.starts_with(EventOutroPrefix)) {
        EndEventCastleOutro(name, std::move(onEnded));
        return;
    }
    const bool part = name.starts_with(PartDialoguePrefix);
    bool completion = false;
    // Compares against each completion name in turn and stops at the first match or at the null
    // past the last id. A part dialogue skips the search.
    for (int id = 0; !part && !completion && CompletionDialogue(id); ++id) {
        completion = name == CompletionDialogue(id);
    }
    if (!part && !completion) {
        if (onEnded) {
            onEnded();
        }
        return;
    }
    auto* gm = rw::core::GameManager::Instance();
    std::string sprite = "icon_gem";
    bool nothingToShow = false;
    // The same tuning value and the same fallback of 12 as in GroupComplete, so the pop-up shows
    // the amount that was added there. Change both together.
    int amount = gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->gems_castle_part : 12;
    if (completion) {
        CastlesUpgradesController* castles = gm ? gm->castlesUpgradesController.Get() : nullptr;
        rw::profile::UserData* player = Player();
        const CastleReward reward =
            castles && player ? castles->GetCastleCompletionReward(Tutorial50Shown(*player)) : CastleReward{};
        // An empty sprite name keeps the gem icon chosen above.
        sprite = reward.sprite.empty() ? sprite : reward.sprite;
        amount = reward.amount;
        // Nothing granted (no profile, no castle controller): nothing to show either.
        nothingToShow = reward.type == rw::profile::CastleCompletionRewardType::None;
    }
    // Everything that must follow the reward, held in one callable that owns onEnded. It runs
    // either from the pop-up or directly below, never both, so the caller's chain continues in
    // either case. A part reward refreshes the gem count only; a completion also refreshes
    // feathers, items and gold.
    auto claimed = [completion, onEnded = std::move(onEnded)] {
        EventManager& events = EventManager::Current();
        events.CallOnGemsCountChangedEvent(nullptr);
        if (completion) {
            events.CallOnPhoenixFeathersCountChanged(nullptr);
            events.CallOnDonkeyItemsInfoUpdateNeeded(nullptr);
            auto gold = std::make_shared<EventData>("OnResourceCollectedGlobalEvent");
            gold->Set(EventKeys::type, "Gold");
            events.CallOnResourceCollectedGlobalEvent(gold);
        }
        if (onEnded) {
            onEnded();
        }
    };
    // With nothing to show the canvas is left null on purpose: the code below then takes the
    // direct path and logs no warning, which is kept for a canvas on which the pop-up could not be
    // made.
    eng::GameObject* canvas = nothingToShow ? nullptr : UiCanvas();
    rw::ui::RewardWithCallback* popup = canvas ? rw::ui::RewardWithCallback::Create(canvas) : nullptr;
    if (!popup) {
        if (canvas) {
            eng::Log::Warning(eng::Cat(NoRewardPopupText, name, " is claimed at once"));
        }
        claimed();
        return;
    }
    popup->ShowPopup(rw::ui::RewardWithCallback::SceneSprite(sprite), amount, {1, 1, 1}, std::move(claimed));
}

// The name serves only the log line here. Both ways out, with or without a pop-up, go through the
// same closing steps.
void ICastleSceneHost::EndEventCastleOutro(std::string_view name, std::function<void()> onEnded) {
    // The same ending as after a played outro: without it a month whose outro the story lacks
    // would finish its castle with no pop-up and leave the scene on the finished event castle.
    auto closed = [onEnded = std::move(onEnded)] {
        EventManager& events = EventManager::Current();
        events.CallOnGemsCountChangedEvent(nullptr);
        events.CallOnPhoenixFeathersCountChanged(nullptr);
        events.CallOnDonkeyItemsInfoUpdateNeeded(nullptr);
        auto gold = std::make_shared<EventData>("OnResourceCollectedGlobalEvent");
        gold->Set(EventKeys::type, "Gold");
        events.CallOnResourceCollectedGlobalEvent(gold);
        // Sent after the counters are refreshed and before onEnded: the scene is asked to go to
        // castle index 0 and to update the event castle on the way.
        auto change = std::make_shared<EventData>("OnChangeCastleNeeded");
        change->Set(EventKeys::index, 0).Set(EventKeys::updateEventCastle, true);
        events.CallOnChangeCastleNeeded(change);
        if (onEnded) {
            onEnded();
        }
    };
    eng::GameObject* canvas = UiCanvas();
    // The callable is passed as a copy, not moved, because the branch below still needs it when
    // the call answers false.
    if (!EventCastleRewardPopupScript::ShowCompletedEventCastleReward(canvas, closed)) {
        if (canvas) {
            eng::Log::Warning(eng::Cat(NoRewardPopupText, name, " is claimed at once"));
        }
        closed();
    }
}

// Replaces the host for all castles at once; setting null brings back the fallback in Host.
void RestoreScript::SetHost(std::shared_ptr<ICastleSceneHost> host) {
    HostSlot() = std::move(host);
}

// Never fails: with no host set, a plain ICastleSceneHost answers, whose StartDialogue skips
// straight to the ending. Ask for it anew at each use, since SetHost may release the previous one.
ICastleSceneHost& RestoreScript::Host() {
    static ICastleSceneHost fallback;
    return HostSlot() ? *HostSlot() : fallback;
}

// ------------------------------------------------------------------ template and life cycle

void RestoreScript::BindTemplateChildren() {
    eng::GameObject& root = gameObject();
    Backs = ChildrenOf(root.FindChild("Backs"));
    TempWeathers = ChildrenOf(root.FindChild("TempWeathers"));
    eng::GameObject* effects = root.FindChild("RestoreUpgradeEffectTemplates");
    RestoreUpgradeEffectTemplates = ChildrenOf(effects);
    // The build effects are patterns copied onto each bought piece; the patterns never play.
    if (effects) {
        effects->SetActive(false);
    }
    TowersZone = root.FindChild("Zones/TowersZone");
    ResidenceZone = root.FindChild("Zones/ResidenceZone");
    OuterWallZone = root.FindChild("Zones/OuterWallZone");
    EntranceZone = root.FindChild("Zones/EntranceZone");
    TowersZoneDerelictEffectPoints = ChildrenOf(root.FindChild("DerelictEffectPoints/TowersZone"));
    ResidenceZoneDerelictEffectPoints = ChildrenOf(root.FindChild("DerelictEffectPoints/ResidenceZone"));
    OuterWallZoneDerelictEffectPoints = ChildrenOf(root.FindChild("DerelictEffectPoints/OuterWallZone"));
    EntranceZoneDerelictEffectPoints = ChildrenOf(root.FindChild("DerelictEffectPoints/EntranceZone"));
    // The lists above are replaced by assignment, but this one is appended to, so it must be
    // emptied or a second binding would double the outlines.
    areasOutline.clear();
    if (eng::GameObject* outlines = root.FindChild("Outlines")) {
        for (eng::GameObject* child : outlines->children()) {
            // Children without the marker are left out, as nothing would tell which zone they
            // belong to. The marker's offset is later used by onZoneClicked to place the pop-up.
            if (auto* marker = child->GetComponent<CastleDerelictOutline>()) {
                areasOutline.push_back({marker->zone, child->GetComponent<eng::SpriteRenderer>(), marker->popUpOffset});
            }
        }
    }
}

// The order counts: the controller is looked up first because its catalogue is preferred, and the
// events come last, when the catalogue that their handlers read is in place.
void RestoreScript::Awake() {
    auto* gm = rw::core::GameManager::Instance();
    // A controller assigned beforehand is kept; the game manager's is only the fallback.
    if (!controller.Get() && gm) {
        controller = gm->castlesUpgradesController.Get();
    }
    // One catalogue for the rules and the drawing: the controller's, read from the same
    // template list; a castle built without a controller reads its own.
    const CastleTemplate* known = controller ? controller->Catalogues().Find(CastleId) : nullptr;
    if (known) {
        upgradesData = known->upgradesData;
    } else if (!upgradesDataPath.empty()) {
        upgradesData = CastleUpgradesSO::Load(upgradesDataPath);
    }
    if (CastlesUpgradesController* c = controller.Get()) {
        // Points the controller at this castle's catalogue, also when it was loaded from the path
        // because the controller did not know the castle.
        c->currentSOData = upgradesData;
    }

    // The login-day check writes the profile's login date. Here rather than at the first frame:
    // the controller saves right after it creates the castle, so the change is stored with it
    // and the stored profile never lags behind the one in memory.
    rw::core::KorvaneAnalyticsWrapper::CheckLoginEvents();

    // Tells OnDestroy that there is something to unsubscribe; a script destroyed before Awake ran
    // has nothing to remove.
    _subscribed = true;
    if (!IsFinal) {
        // Remembered on its own so that OnDestroy removes exactly what was added, even if IsFinal
        // has changed in between.
        _previewSubscribed = true;
        EventManager::OnChangeUpgradeVariantNeededEvent +=
            MethodContainer(this, &RestoreScript::OnChangeUpgradeVariantNeededEvent);
        EventManager::OnRestorePanelDisableOutlineNeeded +=
            MethodContainer(this, &RestoreScript::OnRestorePanelDisableOutlineNeeded);
    }
    EventManager::OnBuyUpgradeVariantEvent += MethodContainer(this, &RestoreScript::OnBuyUpgradeVariantEvent);
    EventManager::OnUpdateMaintenanceMarkEvent += MethodContainer(this, &RestoreScript::OnUpdateMaintenanceMarkEvent);
    EventManager::OnUISwitchNeededEvent += MethodContainer(this, &RestoreScript::OnUISwitchNeededEvent);
    EventManager::OnFireworksControllerDestroyNeeded +=
        MethodContainer(this, &RestoreScript::OnFireworksControllerDestroyNeeded);
    EventManager::OnToggleMarkShowNeededEvent += MethodContainer(this, &RestoreScript::OnToggleMarkShowNeededEvent);
}

// Builds the elements for whichever castle this is, but only the castle the player is currently on
// gets its zones opened for taps.
void RestoreScript::Start() {
    InitRestore();
    NOT_DERELICT_ZONE_LEVELS_COUNT = eng::Random::Rules().Range(3, 6);
    if (!rw::profile::Consts::CASTLE_SUPPORT_MECHANIC) {
        if (eng::GameObject* mark = MaintenanceMark.Get()) {
            mark->SetActive(false);
        }
    }
    rw::profile::UserData* player = Player();
    if (player && CastleId == player->CurrentCastle) {
        // A finished castle still shown by its non-final scene drops the mark and the temporary
        // weather, unless it has no final state to change to.
        if (!IsFinal && IsAllUpgraded() && !IsWithoutFinalState) {
            HideAllLayers();
        }
        CreateZoneColliders();
    }
}

void RestoreScript::OnDestroy() {
    // Stands before the early return below: a castle destroyed in the middle of the wind-down
    // would otherwise leave the sound player turned down.
    if (_soundLowered) {
        RestoreSoundOutput();
    }
    if (!_subscribed) {
        return;
    }
    // The static events outlive this object, so each handler added in Awake has to be removed here
    // or a later event would call into a destroyed script.
    if (_previewSubscribed) {
        EventManager::OnChangeUpgradeVariantNeededEvent -=
            MethodContainer(this, &RestoreScript::OnChangeUpgradeVariantNeededEvent);
        EventManager::OnRestorePanelDisableOutlineNeeded -=
            MethodContainer(this, &RestoreScript::OnRestorePanelDisableOutlineNeeded);
    }
    EventManager::OnBuyUpgradeVariantEvent -= MethodContainer(this, &RestoreScript::OnBuyUpgradeVariantEvent);
    EventManager::OnUpdateMaintenanceMarkEvent -= MethodContainer(this, &RestoreScript::OnUpdateMaintenanceMarkEvent);
    EventManager::OnUISwitchNeededEvent -= MethodContainer(this, &RestoreScript::OnUISwitchNeededEvent);
    EventManager::OnFireworksControllerDestroyNeeded -=
        MethodContainer(this, &RestoreScript::OnFireworksControllerDestroyNeeded);
    EventManager::OnToggleMarkShowNeededEvent -= MethodContainer(this, &RestoreScript::OnToggleMarkShowNeededEvent);
    // The repair pop-up was created under the interface canvas, not under the castle, so it does
    // not go away together with this object.
    DestroyObject(testMeter.Get());
}

// ------------------------------------------------------------------ queries

rw::profile::CastleData* RestoreScript::Record() const {
    // Looked up again at each call instead of being stored, so a changed profile is seen at once.
    // Null without a profile or when the profile has no such castle; callers handle both alike.
    rw::profile::UserData* player = Player();
    return player ? player->FindCastleById(CastleId) : nullptr;
}

// Goes by the castle's own state, not by counting elements, and is false without a record. This
// one answer opens zone taps, the zones panel and the repair pop-up.
bool RestoreScript::IsAllUpgraded() const {
    const rw::profile::CastleData* record = Record();
    return record && record->castleState == CastleState::finished;
}

// An element whose object is already marked for destruction counts as absent, so a caller never
// previews or builds on a piece that is about to vanish.
UpgradeElement* RestoreScript::Element(std::string_view name) const {
    auto it = upgradeElements.find(name);
    UpgradeElement* element = it == upgradeElements.end() ? nullptr : it->second.Get();
    return element && !element->gameObject().IsDestroying() ? element : nullptr;
}

// A zone outside the four known ones logs an error and gives an empty list. Points that no longer
// exist are left out, so the result can be shorter than the stored list.
std::vector<eng::GameObject*> RestoreScript::GetDerelictEffectPointsByZone(ZoneTypes zone) const {
    const std::vector<eng::Handle<eng::GameObject>>* points = nullptr;
    switch (zone) {
    case ZoneTypes::Towers: points = &TowersZoneDerelictEffectPoints; break;
    case ZoneTypes::Residence: points = &ResidenceZoneDerelictEffectPoints; break;
    case ZoneTypes::Outer_wall: points = &OuterWallZoneDerelictEffectPoints; break;
    case ZoneTypes::Entrance: points = &EntranceZoneDerelictEffectPoints; break;
    default:
        eng::Log::Error(std::string(MissedZoneText));
        return {};
    }
    std::vector<eng::GameObject*> list;
    for (const auto& p : *points) {
        if (eng::GameObject* o = p.Get()) {
            list.push_back(o);
        }
    }
    return list;
}

// ------------------------------------------------------------------ elements

UpgradeElement* RestoreScript::MakeElement(const std::string& name) {
    eng::GameObject* object = nullptr;
    // The template is tried first; with no template name, or when it cannot be instantiated, a
    // bare object takes its place below.
    if (!upgradeElementTemplate.empty()) {
        object = eng::Templates::Instantiate(upgradeElementTemplate, &gameObject());
    }
    if (!object) {
        object = eng::Engine::Current().CreateGameObject(name, &gameObject());
    }
    object->SetName(name);
    // The template may already carry the component, and adding a second one would split the
    // element's state between the two.
    auto* element = object->GetComponent<UpgradeElement>();
    if (!element) {
        element = object->AddComponent<UpgradeElement>();
    }
    element->restoreScript = this;
    // The element is not yet in upgradeElements; the caller has to enter it, or Element will not
    // find it and InitRestore will not remove it.
    return element;
}

// Throws away the drawn elements and builds them again from the record, so it can be called
// whenever the states have changed. Without a record the castle is left with no elements.
void RestoreScript::InitRestore() {
    for (auto& [name, handle] : upgradeElements) {
        if (UpgradeElement* element = handle.Get()) {
            DestroyObject(&element->gameObject());
        }
    }
    // Cleared before the record is read, so that no name still leads to an old element, whichever
    // way the method ends.
    upgradeElements.clear();
    rw::profile::CastleData* record = Record();
    if (!record) {
        return;
    }
    const auto& states = record->upgradesStates;
    const auto& items = upgradesData.castleUpgradeItems;
    // The same pairing rule as RestorePurchase::PairedCount: what is drawn and what can be bought
    // must agree on which state belongs to which item.
    const size_t paired = std::min(states.size(), items.size());
    if (states.size() != items.size()) {
        eng::Log::Warning(eng::Cat("Castle ", CastleId, ": ", states.size(), " saved element states for ",
                                   items.size(), " catalogue elements; the first ", paired, " are used"));
    }
    int twoLook = 0;
    for (size_t i = 0; i < paired; ++i) {
        const auto& state = states[i];
        const CastleUpgradeItemSOData& item = items[i];
        // The first finished sprite sets the base sorting order for the unbuilt look too, so a
        // piece keeps its depth when it is built.
        const int base = item.finishStateSprite.empty() ? 0 : item.finishStateSprite.front().sortingOrder;
        UpgradeElement* element = nullptr;
        switch (state.elementState) {
        case ElementState::locked:
        case ElementState::available:
            // The first TwoLookElements unbuilt pieces get both looks at once. The count skips
            // built ones: with two finished pieces in front, it starts at the third. Later unbuilt
            // pieces get the start look only, or no object when the catalogue has no start sprite
            // for them.
            if (twoLook < TwoLookElements) {
                element = MakeElement(item.upgradeName);
                element->CreateElements(item.startStateSprite, item.finishStateSprite, item.zoneType, base);
                ++twoLook;
            } else if (!item.startStateSprite.empty()) {
                element = MakeElement(item.upgradeName);
                element->CreateElements(item.startStateSprite, item.zoneType, true, base, item.derelictData, false);
            }
            break;
        case ElementState::waitingForQueue:
        case ElementState::finished: {
            element = MakeElement(item.upgradeName);
            element->CreateElements(item.finishStateSprite, item.zoneType, true, base, item.derelictData, false);
            // Bounded by both lists, since the element may hold fewer renderers than the catalogue
            // has sprites.
            for (size_t j = 0; j < item.finishStateSprite.size() && j < element->allSprites.size(); ++j) {
                const CatalogueVector2& s = item.finishStateSprite[j].localScale;
                eng::SpriteRenderer* r = element->allSprites[j].Get();
                // A scale of 0 by 0 is taken as not given, and the renderer keeps its own;
                // applying it would make the piece invisible.
                if (r && !(s.x == 0.0f && s.y == 0.0f)) {
                    r->transform().localScale = {s.x, s.y, 0};
                }
            }
            break;
        }
        default: // restores: nothing to draw
            break;
        }
        if (element) {
            // Entered under the name from the saved state, the same name that a PurchaseResult
            // carries.
            upgradeElements[state.upgradeName] = element;
        }
    }
}

// ------------------------------------------------------------------ preview

void RestoreScript::EndPreview() {
    // The outline goes off in any case, even if the previewed element no longer exists.
    if (SpriteOutlineManager* outline = outlineManager.Get()) {
        outline->DisableOutline();
    }
    UpgradeElement* selected = selectedUpgradeElement.Get();
    // Puts the start look back and hides the element. Skipped for one that is gone or going, for
    // example after InitRestore rebuilt the castle in the middle of a preview.
    if (selected && !selected->gameObject().IsDestroying()) {
        selected->ShowStartState(true);
        selected->HideElement();
    }
    // Cleared last, because the steps above still read it.
    selectedUpgradeElement = nullptr;
}

// Shows the built look of the named element before it is paid for. One preview exists at a time,
// held in selectedUpgradeElement, and it lasts until another element is named, the element is
// bought or the castle is rebuilt.
void RestoreScript::OnChangeUpgradeVariantNeededEvent(const EventDataPtr& ob) {
    if (!ob || !ob->Has(EventKeys::upgrade)) {
        return;
    }
    const std::string name = ob->Get<std::string>(EventKeys::upgrade);
    const std::string state = ob->Has(EventKeys::state) ? ob->Get<std::string>(EventKeys::state) : std::string();
    UpgradeElement* target = Element(name);
    UpgradeElement* selected = selectedUpgradeElement.Get();
    // Choosing another element takes back the previous preview; naming the same one again leaves
    // it standing, so it is not hidden and shown anew.
    if (selected && (selected->gameObject().IsDestroying() || selected != target)) {
        EndPreview();
    }
    // This state only removes the outline. The selection stays, so a purchase that follows still
    // finds the previewed element.
    if (state == "b") {
        if (SpriteOutlineManager* outline = outlineManager.Get()) {
            outline->DisableOutline();
        }
        return;
    }
    const CastleUpgradeItemSOData* item = upgradesData.FindItem(name);
    if (!item) {
        return;
    }
    // InitRestore makes no object for a later piece without start sprites, so it is made at its
    // first preview. It is entered in the map and reused by later previews and by the purchase.
    if (!target) {
        target = MakeElement(item->upgradeName);
        target->CreateElements(item->startStateSprite, item->zoneType, true, 100, item->derelictData, true);
        upgradeElements[item->upgradeName] = target;
    }
    target->ShowFinishState(*item);
    selectedUpgradeElement = target;
    if (SpriteOutlineManager* outline = outlineManager.Get()) {
        outline->EnableOutline(target->FinishRenderers());
        CastlesUpgradesController* c = controller.Get();
        if (castles::RestorePanel* panel = c ? c->RestorePanel.Get() : nullptr) {
            eng::UiImage* icon = nullptr;
            for (const auto& itemHandle : panel->_itemsPool) {
                // Finds the panel's tile with the same upgrade name so that its icon is outlined
                // along with the castle piece; without such a tile the icon stays null.
                if (UpgradeScrollViewItem* tile = itemHandle.Get(); tile && tile->UpgradeName == name) {
                    icon = tile->Icon.Get();
                    break;
                }
            }
            outline->EnableUIOutline(icon);
        }
    }
}

void RestoreScript::OnRestorePanelDisableOutlineNeeded(const EventDataPtr&) {
    // Only the outline goes; the previewed look and the selection stay as they are. EndPreview is
    // the method that takes back all of it.
    if (SpriteOutlineManager* outline = outlineManager.Get()) {
        outline->DisableOutline();
    }
}

// ------------------------------------------------------------------ purchase

void RestoreScript::OnBuyUpgradeVariantEvent(const EventDataPtr& ob) {
    rw::profile::UserData* player = Player();
    // The event is static and reaches each living castle script, so only the one for the player's
    // current castle may react; otherwise one purchase would be counted more than once.
    if (!player || CastleId != player->CurrentCastle || !ob || !ob->Has(EventKeys::upgrade)) {
        return;
    }
    const std::string name = ob->Get<std::string>(EventKeys::upgrade);
    Host().CountCastleUpgrade(1);

    // The bought element is the previewed one; a purchase made without a preview shows its
    // built look first, so the build plays on what will stand there.
    UpgradeElement* element = selectedUpgradeElement.Get();
    // The preview may belong to another element than the bought one, or its object may be on the
    // way out; it is then taken back and the bought element is looked up by name.
    if (element && (element->gameObject().IsDestroying() || element != Element(name))) {
        EndPreview();
        element = nullptr;
    }
    if (!element) {
        element = Element(name);
        if (const CastleUpgradeItemSOData* item = upgradesData.FindItem(name); element && item) {
            element->ShowFinishState(*item);
        }
    }
    // Cleared directly instead of through EndPreview, which would put the start look back and hide
    // the piece that has just been bought.
    selectedUpgradeElement = nullptr;
    if (element) {
        std::vector<eng::GameObject*> effects;
        // Only patterns that still exist are handed on.
        for (const auto& e : RestoreUpgradeEffectTemplates) {
            if (eng::GameObject* o = e.Get()) {
                effects.push_back(o);
            }
        }
        element->StartUpgradeElement(effects);
    }
    if (SpriteOutlineManager* outline = outlineManager.Get()) {
        outline->DisableOutline();
    }
    rw::core::MusicManager::playSound(BuildingSound);

    // The counter belongs to the player, not to the castle. The cases match exact values, so the
    // step from 7 to 8 reports once and a ninth purchase reports nothing.
    player->BoughtUpgradesCounter += 1;
    switch (player->BoughtUpgradesCounter) {
    case 8: player->AddAnalyticsEvent(AnalyticsEvent::castle_upgrade_08, true); break;
    case 16: player->AddAnalyticsEvent(AnalyticsEvent::castle_upgrade_16, true); break;
    case 24: player->AddAnalyticsEvent(AnalyticsEvent::castle_upgrade_24, true); break;
    default: break;
    }

    // The presence of the key decides, not its value: a sender must leave it out of any purchase
    // that does not finish the castle.
    if (ob->Has(EventKeys::final)) {
        FinalPurchase();
    } else if (const rw::profile::CastleData* record = Record()) {
        int bought = 0;
        for (const auto& state : record->upgradesStates) {
            // Each comparison adds 0 or 1. Waiting elements count as bought, so the total is right
            // whether or not the record has already moved them on to finished. The record must
            // hold this purchase before the event is raised.
            bought += state.elementState == ElementState::waitingForQueue ||
                      state.elementState == ElementState::finished;
        }
        // Groups are counted in fours: the eighth purchase calls GroupComplete(8), the sixth does
        // nothing. A last group shorter than four ends through the final branch above instead.
        if (bought > 0 && bought % 4 == 0) {
            GroupComplete(bought);
        }
    }
    if (IsAllUpgraded()) {
        // Every element in its built look; the last build's particles go with the rebuild and
        // the fireworks take their place.
        InitRestore();
        // Has to follow the purchase, since it does nothing until the castle is finished; only
        // from here on do taps find zones.
        CreateZoneColliders();
        if (ZonesPanelScript* panel = zonesPanel.Get()) {
            panel->ReInit();
        }
    }
}

// Rewards a full group and arranges for the next one to be released. An event castle gets no gems
// and no dialogue here, so its upgrades are unchained at once.
void RestoreScript::GroupComplete(int count) {
    if (isEventCastle) {
        EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr);
        return;
    }
    auto* gm = rw::core::GameManager::Instance();
    const int gems = gm && gm->RemoteTuningVariables ? gm->RemoteTuningVariables->gems_castle_part : 12;
    if (rw::profile::UserData* player = Player()) {
        // The gems are in the profile before the dialogue starts; the pop-up after it only shows
        // them, so skipping or losing the dialogue costs the player nothing.
        player->AddGems(gems, false);
    }
    // Castle 0 has a beat for each group: 8 bought elements give Rivive_Castle_2. The other
    // castles share one name.
    const std::string dialogue =
        CastleId == 0 ? eng::Cat("Rivive_Castle_", count / 4) : std::string("Rivive_Castle_Other");
    // The group's story beat; its end (the claim of its gem pop-up) unchains the next group. Bound to this castle: a scene change or a castle switch cancels it.
    eng::Tweens::DelayedCall(DialogueDelay, [dialogue] {
        Host().StartDialogue(dialogue, [] { EventManager::Current().CallOnUnchainUpgradesNeeded(nullptr); });
    }).SetTarget(this);
}

// Runs the ending of the castle: fireworks, counters, analytics, reward and, last, the closing
// dialogue. What needs no profile comes before the player test, so it also happens without one.
void RestoreScript::FinalPurchase() {
    rw::profile::UserData* player = Player();
    auto* gm = rw::core::GameManager::Instance();
    eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
    // Without the canvas or the template there are simply no fireworks; the rest of the ending
    // does not wait for them.
    if (eng::GameObject* fireworks = InstantiateSceneTemplate(FireworksTemplate, canvas)) {
        fireworks->SendMessage("ActivateFireworks", eng::SendMessageOptions::DontRequireReceiver);
    }
    // Bound to this castle, so the notice is dropped if the castle goes away before the delay is
    // over.
    eng::Tweens::DelayedCall(UserChangedDelay, [] {
        EventManager::Current().CallOnUserChangedEvent(std::make_shared<EventData>("OnUserChangedEvent"));
    }).SetTarget(this);
    if (!player) {
        return;
    }
    const int level = player->CurrentLevelNumber;
    if (CastleId == 1) {
        player->WithoutBuiltUpgradesCounter = 0;
    }
    // The last castle is left out, as there is no further one whose dialogue would need a level.
    if (CastleId < rw::profile::Consts::CASTLES_AMOUNT - 1) {
        player->RiviveDialogLevelNumber = level + 1;
    }
    if (CastleId == 3) {
        EventManager::Current().CallOnCastlesToggleButtonNeeded(nullptr);
    }
    // Only purchases inside these level ranges are reported. Castle 0 finished at level 45 gives
    // xx_last_part_castle01_lvl_044: the castle number counts from 1 and the level is one less
    // than the current one. That is 29 characters, well within the buffer.
    if ((CastleId == 0 && level >= 30 && level <= 60) || (CastleId == 1 && level >= 50 && level <= 110)) {
        char id[64];
        std::snprintf(id, sizeof id, "xx_last_part_castle%02d_lvl_%03d", CastleId + 1, level - 1);
        rw::core::KorvaneAnalyticsWrapper::SimpleProgression(id);
    }
    switch (CastleId) {
    case 0: player->AddAnalyticsEvent(AnalyticsEvent::castle01_complete, true); break;
    case 1: player->AddAnalyticsEvent(AnalyticsEvent::castle02_complete, true); break;
    case 2: player->AddAnalyticsEvent(AnalyticsEvent::castle03_complete, true); break;
    default: break;
    }
    // Must come before the dialogue: the default host ends it inside StartDialogue, and
    // EndDialogue then asks the controller for this reward.
    if (CastlesUpgradesController* c = controller.Get()) {
        c->CreateCastleCompletionReward(Tutorial50Shown(*player));
    }
    // An event castle never plays a completion dialogue, even if its id has one; it goes on to its
    // own outro below.
    if (const char* dialogue = CompletionDialogue(CastleId); dialogue && !isEventCastle) {
        Host().StartDialogue(dialogue, {});
    } else if (const rw::profile::CastleData* record = Record(); isEventCastle && record) {
        // The event castle's reward is drawn and granted with the purchase that finishes it, so
        // the profile saved right after holds it even when the player quits during the outro;
        // the controller keeps the draw for the pop-up after the outro.
        if (CastlesUpgradesController* c = controller.Get()) {
            c->GetEventCastleCompletionReward();
        }
        // Played only when the dialogues know the month's outro; the host decides.
        Host().StartDialogue("CastleOutro" + record->AppearingDate, {});
    }
}

// ------------------------------------------------------------------ zones

void RestoreScript::CreateZoneColliders() {
    // Opens a finished castle for taps: the background gets a click area, and the zone objects are
    // given their owner and switched on. An unfinished castle or an event castle is left closed.
    if (isEventCastle || !IsAllUpgraded()) {
        return;
    }
    if (eng::GameObject* back = Backs.empty() ? nullptr : Backs.front().Get()) {
        // Tested because both Start and a purchase can lead here: the area is added and the depth
        // shifted only once. Update also takes this component on the background as the sign that
        // taps are open.
        if (!back->GetComponent<ZoneClick>()) {
            auto* area = back->AddComponent<ZoneClick>();
            area->zone = ZoneTypes::None;
            area->color = {1, 1, 1, 1};
            // The area is as large as the sprite; without a renderer it keeps its default size.
            if (auto* r = back->GetComponent<eng::SpriteRenderer>()) {
                const eng::Vec2 size = r->sprite.WorldSize();
                area->size = {size.x, size.y};
            }
            area->owner = this;
            // The zones' boxes lie in front of the background's.
            back->transform().localPosition.z += 1e-7f;
        }
    }
    // The zones' areas come with the template and are not added here; a zone without one is still
    // switched on but cannot be tapped.
    for (const auto& zone : {TowersZone, ResidenceZone, OuterWallZone, EntranceZone}) {
        if (eng::GameObject* o = zone.Get()) {
            if (auto* area = o->GetComponent<ZoneClick>()) {
                area->owner = this;
            }
            o->SetActive(true);
        }
    }
}

void RestoreScript::Update() {
    // Taps reach the zones of a finished castle only, and never through the menu's interface.
    if (isEventCastle || Backs.empty() || !Backs.front().Get() || !Backs.front().Get()->GetComponent<ZoneClick>()) {
        return;
    }
    const eng::Input& input = eng::Engine::Current().input();
    const bool down = input.GetMouseButtonDown(0);
    const bool up = input.GetMouseButtonUp(0);
    if (!down && !up) {
        return;
    }
    const eng::EventSystem* events = eng::EventSystem::current();
    const bool overInterface = events && events->IsPointerOverGameObject();
    // Press is handled before release, so a tap that starts and ends within one frame still
    // counts. A press on the interface stores no area, and its release then does nothing.
    if (down) {
        _pressedArea = overInterface ? nullptr : AreaAt(input.mousePosition());
    }
    if (up) {
        // Taken out and cleared first, so the press is used up whatever the click leads to.
        ZoneClick* pressed = _pressedArea.Get();
        _pressedArea = nullptr;
        // Press and release must hit the same area. Pressing on one zone and letting go over
        // another, or over the interface, selects nothing.
        if (pressed && !overInterface && AreaAt(input.mousePosition()) == pressed) {
            pressed->OnClick();
        }
    }
}

// Finds the click area under a screen point. Where zones overlap the smallest wins, so a small
// zone inside a large one stays reachable; the background answers only when no zone does. Null
// without a camera or a hit.
ZoneClick* RestoreScript::AreaAt(eng::Vec2 screenPoint) const {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return nullptr;
    }
    const eng::Vec3 world = camera->ScreenToWorldPoint(screenPoint, eng::UiSystem::ScreenSize());
    ZoneClick* best = nullptr;
    float bestArea = 0;
    for (const auto& zone : {TowersZone, ResidenceZone, OuterWallZone, EntranceZone}) {
        eng::GameObject* o = zone.Get();
        // Switched-off zones, or zones under a switched-off parent, cannot be hit.
        ZoneClick* area = o && o->activeInHierarchy() ? o->GetComponent<ZoneClick>() : nullptr;
        if (!area || !area->Contains(world)) {
            continue;
        }
        // Compared at world scale, not by the raw size: a 2 by 2 box at scale 3 covers 36 and
        // loses to a 4 by 4 box at scale 1, which covers 16.
        const eng::Vec3 scale = o->transform().lossyScale();
        const float size = area->size.x * scale.x * area->size.y * scale.y;
        if (!best || size < bestArea) {
            best = area;
            bestArea = size;
        }
    }
    if (!best) {
        // Asked last and without comparing sizes, because it lies behind the zones.
        eng::GameObject* back = Backs.empty() ? nullptr : Backs.front().Get();
        ZoneClick* area = back ? back->GetComponent<ZoneClick>() : nullptr;
        if (area && area->Contains(world)) {
            best = area;
        }
    }
    return best;
}

// A tap in one call, without the press and release pairing and without the interface test that
// Update makes. The answer tells whether an area was hit, not whether the click changed anything.
bool RestoreScript::TapAt(eng::Vec2 screenPoint) {
    ZoneClick* area = AreaAt(screenPoint);
    if (!area) {
        return false;
    }
    area->OnClick();
    return true;
}

// Lets a panel button select a zone as a tap on the castle would, through the same guards and the
// same toggling in onZoneClicked. Values other than the four zones are ignored.
void RestoreScript::OnZonesPanelClick(ZoneTypes zone) {
    eng::Handle<eng::GameObject> object;
    switch (zone) {
    case ZoneTypes::Towers: object = TowersZone; break;
    case ZoneTypes::Residence: object = ResidenceZone; break;
    case ZoneTypes::Outer_wall: object = OuterWallZone; break;
    case ZoneTypes::Entrance: object = EntranceZone; break;
    default: return;
    }
    eng::Color color{1, 1, 1, 1};
    if (eng::GameObject* o = object.Get()) {
        if (auto* area = o->GetComponent<ZoneClick>()) {
            color = area->color;
        }
    }
    onZoneClicked(zone, color, false, false);
}

void RestoreScript::onZoneClicked(ZoneTypes zoneType, eng::Color, bool hideZones, bool) {
    // Clearing the selection passes over the guards below, so an outline and pop-up can be taken
    // away even while a window is open or the castle is not finished. It also never creates the
    // pop-up.
    const bool deselection = zoneType == ZoneTypes::None && hideZones;
    if (!deselection) {
        if (isEventCastle || !IsAllUpgraded()) {
            return;
        }
        auto* gm = rw::core::GameManager::Instance();
        if (gm && gm->GameFlow && (gm->GameFlow->IsSomeWindow() || gm->GameFlow->IsActivePopUp())) {
            return;
        }
        // While the host's chain is running, a zone must not be selected in the middle of it.
        if (Host().ChainIsWorking()) {
            return;
        }
    }
    if (!testMeter.Get() && !deselection) {
        // The repair pop-up; until the scene's cache has it the zone is only outlined.
        auto* gm = rw::core::GameManager::Instance();
        eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvasObject() : nullptr;
        if (eng::GameObject* popUp = canvas ? InstantiateSceneTemplate(RestorePopUpTemplate, canvas) : nullptr) {
            // Switched off while it is being set up, and shown further below only when a zone is
            // really selected. It stays in testMeter and is reused for later taps.
            popUp->SetActive(false);
            testMeter = popUp;
            if (auto* script = popUp->GetComponent<RestorePopupScript>()) {
                script->restoreScript = this;
                if (eng::RectTransform* rect = script->MyRect()) {
                    rect->SetAnchoredPosition(RestorePopupOffset);
                    // The position is set first and then corrected, since the clamp works on the
                    // rectangle as it is placed.
                    const eng::Vec3 clamped = script->ClampByCanvasRect(rect);
                    rect->SetAnchoredPosition({clamped.x, clamped.y});
                }
                if (script->button.Get()) {
                    script->button->SetInteractable(false);
                }
            }
        }
    }
    RestorePopupScript* repair = RepairPopUp();
    if (repair && zoneType != ZoneTypes::None) {
        repair->ChangeZone(zoneType);
        // Without a record the zone is shown at full health.
        int health = Consts::ZONE_100_PERCENT;
        if (const rw::profile::CastleData* record = Record()) {
            record->_zonesState.TryGetValue(zoneType, health);
        }
        repair->ChangeMovesText(health);
    }
    if (zoneType == ZoneTypes::Towers) {
        EventManager::Current().CallOnTowersRestorePopupCreated(nullptr);
    }
    SpriteOutlineManager* outline = outlineManager.Get();
    // The previous zone's outline is taken off before a new one is switched on, as there is only
    // one single-outline renderer.
    if (outline && outline->SingleSpriteRenderer.Get()) {
        outline->DisableSingleOutline();
    }
    eng::Vec2 popUpOffset{0, 0};
    for (const CastleDerelictOutlineStruct& area : areasOutline) {
        if (area.zone == zoneType) {
            // Taken before the sprite test, so a zone whose outline sprite is gone still places
            // the pop-up properly.
            popUpOffset = area.popUpOffset;
        }
        eng::SpriteRenderer* sprite = area.outlineSprite.Get();
        if (!sprite) {
            continue;
        }
        // Compares with the old selection, so this loop must run before selectedZoneType changes
        // below. With Towers selected, a tap on Residence turns Towers off and Residence on; a
        // second tap on Residence turns it off too.
        if (area.zone != zoneType || zoneType == selectedZoneType) {
            sprite->gameObject().SetActive(false);
            continue;
        }
        sprite->gameObject().SetActive(true);
        if (outline) {
            outline->EnableSingleOutline(sprite);
        }
    }
    eng::GameObject* popUp = testMeter.Get();
    // The same zone again, or None, ends the selection; any other zone replaces it.
    if (zoneType == ZoneTypes::None || zoneType == selectedZoneType) {
        selectedZoneType = ZoneTypes::None;
        if (popUp && popUp->activeSelf()) {
            // The script does the switching when there is one; a pop-up without it is toggled as a
            // plain object.
            if (repair) {
                repair->ChangeActive(false);
            } else {
                popUp->SetActive(false);
            }
        }
    } else {
        selectedZoneType = zoneType;
        if (popUp && !popUp->activeSelf()) {
            if (repair) {
                repair->ChangeActive(true);
            } else {
                popUp->SetActive(true);
            }
        }
        // Also done when the pop-up was already open, so that it moves along to the newly chosen
        // zone.
        if (repair) {
            repair->SetUpDerelictPopUpPosition(zoneType, popUpOffset);
        }
    }
    if (eng::GameObject* mark = MaintenanceMark.Get()) {
        eng::Tweens::Kill(mark);
    }
    auto data = std::make_shared<EventData>("OnZoneHighlightNeeded");
    // Reads the selection after it was updated above: the flag is true exactly when no zone is
    // left selected.
    data->Set(EventKeys::zone, zoneType).Set(EventKeys::turnOffAnim, selectedZoneType == ZoneTypes::None);
    EventManager::Current().CallOnZoneHighlightNeeded(data);
}

// Null both before the first zone tap and when the pop-up's template carries no such script, so
// callers have to allow for an existing pop-up without it.
RestorePopupScript* RestoreScript::RepairPopUp() const {
    eng::GameObject* popUp = testMeter.Get();
    return popUp ? popUp->GetComponent<RestorePopupScript>() : nullptr;
}

void RestoreScript::InitZonesPanel() {
    ZonesPanelScript* panel = zonesPanel.Get();
    if (!panel) {
        return;
    }
    // The panel belongs to finished ordinary castles; in any other case it is hidden and its
    // fillers are left alone.
    if (isEventCastle || !IsAllUpgraded()) {
        panel->gameObject().SetActive(false);
        return;
    }
    panel->gameObject().SetActive(true);
    // Linked once, at the first time the panel is shown; later calls only refresh the values.
    if (_zonePanelFillers.empty()) {
        _zonePanelFillers[ZoneTypes::Towers] = panel->TowersZoneFiller;
        _zonePanelFillers[ZoneTypes::Residence] = panel->ResidenceZoneFiller;
        _zonePanelFillers[ZoneTypes::Outer_wall] = panel->OuterWallZoneFiller;
        _zonePanelFillers[ZoneTypes::Entrance] = panel->EntranceZoneFiller;
    }
    UpdateZonesPanelFillers();
}

// Sets each bar's length and colour from the saved zone health. Before InitZonesPanel has linked
// the fillers the map is empty and nothing happens.
void RestoreScript::UpdateZonesPanelFillers() {
    const rw::profile::CastleData* record = Record();
    for (const auto& [zone, filler] : _zonePanelFillers) {
        eng::UiImage* image = filler.Get();
        if (!image) {
            continue;
        }
        int health = Consts::ZONE_100_PERCENT;
        if (record) {
            record->_zonesState.TryGetValue(zone, health);
        }
        eng::Vec3& scale = image->transform().localScale;
        // Health becomes the width: 60 gives 0.6. Only the horizontal scale follows it; the height
        // is kept.
        scale = {static_cast<float>(health) / 100.0f, scale.y, 0};
        // The limits are strict: a health exactly at ZONE_75_PERCENT is already yellow, and one at
        // ZONE_25_PERCENT is red. The tests go from high to low, so the order of the branches
        // matters.
        if (health > Consts::ZONE_75_PERCENT) {
            image->color = {0.09f, 0.45f, 0.039f, 1};
        } else if (health > Consts::ZONE_50_PERCENT) {
            image->color = {1, 0.92f, 0, 1};
        } else if (health > Consts::ZONE_25_PERCENT) {
            image->color = {1, 0.46f, 0, 1};
        } else {
            image->color = {1, 0, 0, 1};
        }
    }
}

// Touches the maintenance mark and the temporary weather only; the castle's elements and
// backgrounds stay visible.
void RestoreScript::HideAllLayers() {
    if (eng::GameObject* mark = MaintenanceMark.Get()) {
        mark->SetActive(false);
    }
    for (const auto& weather : TempWeathers) {
        if (eng::GameObject* o = weather.Get()) {
            o->SetActive(false);
        }
    }
}

// ------------------------------------------------------------------ other events

void RestoreScript::OnToggleMarkShowNeededEvent(const EventDataPtr&) {
    // A full rebuild from the record. Elements under preview are destroyed with the rest, which is
    // why the preview and purchase handlers test for objects being destroyed.
    InitRestore();
}

void RestoreScript::OnUISwitchNeededEvent(const EventDataPtr& ob) {
    // An event without data or without the key counts as a request to hide.
    const bool show = ob && ob->Has(EventKeys::showElements) && ob->Get<bool>(EventKeys::showElements);
    // The castle-support mark is never shown while the mechanic is off; a refresh only hides it.
    if (!show || !rw::profile::Consts::CASTLE_SUPPORT_MECHANIC) {
        if (eng::GameObject* mark = MaintenanceMark.Get()) {
            mark->SetActive(false);
        }
    }
}

void RestoreScript::OnUpdateMaintenanceMarkEvent(const EventDataPtr&) {
    // Hides the mark whatever the event carries; nothing in this handler shows it again.
    if (eng::GameObject* mark = MaintenanceMark.Get()) {
        mark->SetActive(false);
    }
}

// ------------------------------------------------------------------ final wind-down

void RestoreScript::OnFireworksControllerDestroyNeeded(const EventDataPtr&) {
    // Runs as a coroutine because the wind-down stretches over several seconds and the event must
    // return at once.
    StartCoroutine(FinalWindDown());
}

// Lets the finished castle come to rest: the sound fades, then the weather stops, the volume
// returns and the extra layers are hidden. Only a final castle fades the sound; the others wait
// the same time in silence about it.
eng::Routine RestoreScript::FinalWindDown() {
    if (IsWithoutFinalState) {
        co_await eng::NextFrame{};
        co_return;
    }
    // The flag keeps a second event from starting another fade on a source that is already turned
    // down.
    if (IsFinal && !_soundLowered) {
        // The sound player's output only: the profile's SoundVolume stays what the player set,
        // so a save in these seconds stores the real setting.
        eng::AudioSource* source = rw::core::MusicManager::SoundSource();
        _loweredSource = source;
        _soundLowered = true;
        // The fade holds a handle of its own and checks it at each step, since the source may be
        // gone before the time is up.
        const eng::Handle<eng::AudioSource> target = source;
        _windDown = eng::Tweens::Value(source->volume(), 0.0f, FinalWindDownTime,
                                       [target](float v) {
                                           if (eng::AudioSource* s = target.Get()) {
                                               s->SetVolume(v);
                                           }
                                       })
                        .SetTarget(this);
    }
    // As long as the fade, so the weather stops when the sound has reached zero.
    co_await eng::WaitSeconds{FinalWindDownTime};
    if (WeatherController* weather = WeatherController::Find()) {
        weather->StopAll();
    }
    // Tested again after the wait, because another run of this routine may have restored the sound
    // in the meantime.
    if (_soundLowered) {
        RestoreSoundOutput();
    }
    HideAllLayers();
}

// Ends the lowered state; called at the end of the wind-down, or from OnDestroy when the castle
// goes away earlier.
void RestoreScript::RestoreSoundOutput() {
    // The fade is stopped first, or its next step would write a low volume over the one restored
    // below.
    _windDown.Kill();
    _soundLowered = false;
    // Only the source that was turned down, and only while it lives: a sound player made anew
    // (or none, at the engine's end) already plays at the profile's volume.
    if (eng::AudioSource* source = _loweredSource.Get()) {
        const auto& hooks = rw::core::MusicManager::hooks();
        // The volume is asked for now instead of being remembered from before the fade, so a
        // setting changed by the player in those seconds is respected. Without a hook the default
        // volume is used.
        source->SetVolume(hooks.soundVolume ? hooks.soundVolume() : rw::core::MusicManager::DefaultVolume);
    }
    _loweredSource = nullptr;
}

} // namespace rw::castles
