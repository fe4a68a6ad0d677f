/*
 * Imitates an ad service inside the process: ads load after a set delay, show as a full-screen
 * placeholder and report through handlers. Requests change the state at once or post a callback
 * through ServiceHost, so handlers are not called from inside the request itself. The expected
 * order is key and ad units, InitializeSdk, load, then show; the placeholder reports its end,
 * clicks and closing back to the service. Switches holds the adjustable behaviour apart from
 * State, which holds what has happened so far.
 */
#include "engine/services/AdMediationService.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"

namespace eng::services {

namespace {

// At most one flag is set: Load refuses to start when either is, and a finished load clears
// loading before it sets ready.
struct UnitState {
    bool loading = false;
    bool ready = false;
};

struct State {
    AdMediationService::Handlers handlers;
    std::string sdkKey;
    bool startAsked = false;
    bool initialized = false;
    bool consent = false;
    std::string interstitialUnit;
    std::string rewardedUnit;
    // Keyed by unit id alone; KnownUnit is what ties an id to its kind of ad.
    std::map<std::string, UnitState, std::less<>> units;
    Handle<AdPlaceholder> showing;
    int impressions = 0;
};

State& TheState() { return PerEngine<State>(); }

// One set for the whole process, unlike State, which comes from PerEngine. Callers get a
// reference, so changes take effect from the next read.
AdMediationService::Behaviour& Switches() {
    static AdMediationService::Behaviour behaviour;
    return behaviour;
}

// The constant exists for its initialiser, which registers the reset during static initialisation.
// The reset puts each switch back to its default.
const bool kResetRegistered = [] {
    RegisterReset([] { Switches() = {}; });
    return true;
}();

const AdMediationService::KindBehaviour& KindSwitches(AdKind kind) {
    return kind == AdKind::Interstitial ? Switches().interstitial : Switches().rewarded;
}

std::string_view FormatOf(AdKind kind) {
    return kind == AdKind::Interstitial ? AdMediationService::InterstitialFormat
                                        : AdMediationService::RewardedFormat;
}

bool ValidSdkKey(std::string_view key) {
    if (key.size() != static_cast<size_t>(AdMediationService::SdkKeyLength)) {
        return false;
    }
    for (char c : key) {
        // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool KnownUnit(AdKind kind, std::string_view unit) {
    const State& s = TheState();
    // Both stored ids are empty until SetAdUnits, so without the emptiness test an empty request
    // would match a unit that was not set.
    return !unit.empty() && unit == (kind == AdKind::Interstitial ? s.interstitialUnit : s.rewardedUnit);
}

// Network name and revenue are copied from the switches at the time of the call. Show makes one
// such copy, and the events of that ad carry it to the end even if the switches change meanwhile.
AdInfo InfoFor(AdKind kind, std::string_view unit) {
    return AdInfo{std::string(unit), std::string(FormatOf(kind)), Switches().networkName, Switches().revenue};
}

// Handlers are read when the notification is delivered, so a handler replaced in the meantime
// hears it instead of the old one.
void Deliver(std::function<void()> fn, int frames) {
    ServiceHost::Post(std::move(fn), frames);
}

// For loads refused before they begin: no unit state is touched, yet the caller still waits the
// usual latency for the answer.
void ReportLoadFailure(AdKind kind, const std::string& unit, AdError error) {
    Deliver(
        [kind, unit, error] {
            const auto& h = TheState().handlers;
            const auto& handler = kind == AdKind::Interstitial ? h.OnInterstitialLoadFailedEvent
                                                               : h.OnRewardedAdLoadFailedEvent;
            if (handler) {
                handler(unit, error);
            }
        },
        Switches().latencyFrames);
}

// Starts a load whose result arrives after latencyFrames. A request that comes too early or names
// an unknown unit is answered with a failure event; one for a unit already loading or ready gets
// no event of its own, so two quick calls give one result.
void Load(AdKind kind, std::string_view unitView) {
    State& s = TheState();
    const std::string unit(unitView);
    if (!s.initialized) {
        Log::Warning(Cat("Ad load before the ad service has started: ", unit));
        ReportLoadFailure(kind, unit, {AdMediationService::NotStartedCode, "the service has not started"});
        return;
    }
    if (!KnownUnit(kind, unit)) {
        ReportLoadFailure(kind, unit, {AdMediationService::UnknownUnitCode, "unknown ad unit"});
        return;
    }
    // Creates the entry on the unit's first load.
    UnitState& state = s.units[unit];
    if (state.loading || state.ready) {
        return; // the hosted service keeps one ad per unit
    }
    state.loading = true;
    Deliver(
        [kind, unit] {
            State& st = TheState();
            // Looked up again instead of capturing a reference, since the entry may be gone by
            // delivery; the result is then dropped.
            auto it = st.units.find(unit);
            if (it == st.units.end()) {
                return;
            }
            // Cleared before a handler runs, so a failure handler can call Load again and not be
            // turned away as still loading.
            it->second.loading = false;
            AdMediationService::Behaviour& b = Switches();
            AdMediationService::KindBehaviour& k = kind == AdKind::Interstitial ? b.interstitial : b.rewarded;
            AdError error;
            // The outcome is decided at delivery, so a network lost during the wait counts. Forced
            // failures come first and are used up one per load: with failLoads at 2, two loads
            // fail and the third goes on to the network and fill checks.
            if (k.failLoads > 0) {
                --k.failLoads;
                error = {AdMediationService::LoadFailedCode, "the load failed"};
            } else if (!DeviceFacts::NetworkReachable()) {
                error = {AdMediationService::NoNetworkCode, "no network"};
            } else if (!k.fill) {
                error = {AdMediationService::NoFillCode, "no fill"};
            } else {
                // Set before the handler is called, so the handler may show the ad straight away.
                it->second.ready = true;
                const auto& h = st.handlers;
                const auto& handler =
                    kind == AdKind::Interstitial ? h.OnInterstitialLoadedEvent : h.OnRewardedAdLoadedEvent;
                if (handler) {
                    handler(unit, InfoFor(kind, unit));
                }
                return;
            }
            const auto& h = st.handlers;
            const auto& handler = kind == AdKind::Interstitial ? h.OnInterstitialLoadFailedEvent
                                                               : h.OnRewardedAdLoadFailedEvent;
            if (handler) {
                handler(unit, error);
            }
        },
        Switches().latencyFrames);
}

bool IsReady(AdKind kind, std::string_view unit) {
    State& s = TheState();
    auto it = s.units.find(unit);
    // The unit is checked again here because SetAdUnits may have replaced it since the load; an ad
    // loaded for the former id then no longer counts as ready.
    return s.initialized && it != s.units.end() && it->second.ready && KnownUnit(kind, unit);
}

// Either opens the placeholder or posts a display failure. The checks run in order, so a unit
// without a ready ad reports that even while another ad is on screen.
void Show(AdKind kind, std::string_view unitView) {
    State& s = TheState();
    const std::string unit(unitView);
    const AdInfo info = InfoFor(kind, unit);
    AdError error;
    if (!IsReady(kind, unit)) {
        error = {AdMediationService::NotReadyCode, "no ad is ready"};
    } else if (s.showing) {
        // The ready flag is left alone here, so the loaded ad can still be shown once the current
        // one closes.
        error = {AdMediationService::DisplayFailedCode, "another ad is showing"};
    } else if (KindSwitches(kind).failDisplay) {
        s.units[unit].ready = false; // the failed ad is spent
        error = {AdMediationService::DisplayFailedCode, "the ad failed to display"};
    }
    // A non-zero code means one of the checks above refused the ad. Display results are posted
    // with a delay of 1, not with the load latency.
    if (error.code != 0) {
        Deliver(
            [kind, unit, error, info] {
                const auto& h = TheState().handlers;
                const auto& handler = kind == AdKind::Interstitial ? h.OnInterstitialAdFailedToDisplayEvent
                                                                   : h.OnRewardedAdFailedToDisplayEvent;
                if (handler) {
                    handler(unit, error, info);
                }
            },
            1);
        return;
    }
    // One load pays for one showing; the next Show needs a new load.
    s.units[unit].ready = false;
    s.showing = AdPlaceholder::Create(kind, info, KindSwitches(kind).seconds);
    ++s.impressions;
    // Displayed and revenue paid go out in one callback, which fixes their order.
    Deliver(
        [kind, unit, info] {
            const auto& h = TheState().handlers;
            const auto& displayed =
                kind == AdKind::Interstitial ? h.OnInterstitialDisplayedEvent : h.OnRewardedAdDisplayedEvent;
            if (displayed) {
                displayed(unit, info);
            }
            const auto& paid = kind == AdKind::Interstitial ? h.OnInterstitialRevenuePaidEvent
                                                            : h.OnRewardedAdRevenuePaidEvent;
            if (paid) {
                paid(unit, info);
            }
        },
        1);
}

} // namespace

AdMediationService::Behaviour& AdMediationService::behaviour() {
    return Switches();
}

AdMediationService::Handlers& AdMediationService::Events() {
    return TheState().handlers;
}

void AdMediationService::SetSdkKey(std::string_view key) {
    TheState().sdkKey = std::string(key);
}

// Takes effect once: later calls return early, even after a failed start. The key is read during
// this call, so SetSdkKey has to come first.
void AdMediationService::InitializeSdk() {
    State& s = TheState();
    if (s.startAsked) {
        return;
    }
    s.startAsked = true;
    const Outcome outcome = Switches().start;
    // A timeout posts nothing: the initialised event does not arrive, and loads keep failing with
    // NotStartedCode.
    if (outcome == Outcome::Timeout) {
        return;
    }
    const bool keyValid = ValidSdkKey(s.sdkKey);
    if (!keyValid) {
        Log::Error("Ad service: the SDK key is not valid");
    }
    // A bad key fails the start even when the switch asks for success. The result is fixed now and
    // only its delivery waits.
    const bool success = outcome == Outcome::Success && keyValid;
    const bool rulesApply = Switches().consentRulesApply;
    Deliver(
        [success, rulesApply] {
            State& st = TheState();
            // Set before the event, so a handler that loads an ad at once is not told that the
            // service has not started.
            st.initialized = success;
            if (st.handlers.OnSdkInitializedEvent) {
                st.handlers.OnSdkInitializedEvent(SdkConfiguration{success, rulesApply});
            }
        },
        Switches().latencyFrames);
}

bool AdMediationService::IsInitialized() {
    return TheState().initialized;
}

// Only recorded for HasUserConsent; loading and showing do not depend on it.
void AdMediationService::SetHasUserConsent(bool consent) {
    TheState().consent = consent;
}

bool AdMediationService::HasUserConsent() {
    return TheState().consent;
}

// Entries of former ids stay in the unit map, but KnownUnit hides them until the same id is set
// again for that kind.
void AdMediationService::SetAdUnits(std::string_view interstitialUnit, std::string_view rewardedUnit) {
    State& s = TheState();
    s.interstitialUnit = std::string(interstitialUnit);
    s.rewardedUnit = std::string(rewardedUnit);
}

void AdMediationService::LoadInterstitial(std::string_view unit) {
    Load(AdKind::Interstitial, unit);
}

bool AdMediationService::IsInterstitialReady(std::string_view unit) {
    return IsReady(AdKind::Interstitial, unit);
}

void AdMediationService::ShowInterstitial(std::string_view unit) {
    Show(AdKind::Interstitial, unit);
}

void AdMediationService::LoadRewardedAd(std::string_view unit) {
    Load(AdKind::Rewarded, unit);
}

bool AdMediationService::IsRewardedAdReady(std::string_view unit) {
    return IsReady(AdKind::Rewarded, unit);
}

void AdMediationService::ShowRewardedAd(std::string_view unit) {
    Show(AdKind::Rewarded, unit);
}

AdPlaceholder* AdMediationService::Showing() {
    return TheState().showing.Get();
}

int AdMediationService::Impressions() {
    return TheState().impressions;
}

// Called when the countdown runs out, not when the ad closes, so the reward can be announced while
// the placeholder is still open. An interstitial has nothing to announce.
void AdMediationService::OnPlaceholderFinished(AdKind kind, const AdInfo& info) {
    if (kind != AdKind::Rewarded) {
        return;
    }
    Deliver(
        [info] {
            if (const auto& handler = TheState().handlers.OnRewardedAdReceivedRewardEvent) {
                handler(info.adUnitIdentifier, info);
            }
        },
        1);
}

void AdMediationService::OnPlaceholderClosed(AdKind kind, const AdInfo& info) {
    // Cleared at once, not in the posted callback, so a Show right after closing, or from the
    // hidden handler, is not refused because of this ad.
    TheState().showing = nullptr;
    Deliver(
        [kind, info] {
            const auto& h = TheState().handlers;
            const auto& handler =
                kind == AdKind::Interstitial ? h.OnInterstitialHiddenEvent : h.OnRewardedAdHiddenEvent;
            if (handler) {
                handler(info.adUnitIdentifier, info);
            }
        },
        1);
}

// Clicks on an interstitial's body also arrive here and are dropped.
void AdMediationService::OnPlaceholderClicked(AdKind kind, const AdInfo& info) {
    if (kind != AdKind::Rewarded) {
        return;
    }
    Deliver(
        [info] {
            if (const auto& handler = TheState().handlers.OnRewardedAdClickedEvent) {
                handler(info.adUnitIdentifier, info);
            }
        },
        1);
}

// --- the placeholder

namespace {

// Anchors on opposite corners with no extra size make the object fill its parent, whatever the
// parent's size.
RectTransform* Stretch(GameObject& object) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return rect;
}

// The anchor doubles as the pivot, so the position is the offset between matching points. The
// close button uses {1, 1} with {-40, -40}: its top-right corner sits 40 units in from the
// parent's.
RectTransform* Place(GameObject& object, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Of(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* AddText(GameObject& parent, std::string name, float fontSize, Color color) {
    GameObject* object = Engine::Current().CreateGameObject(std::move(name), &parent);
    Text* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = color;
    // Lets clicks pass through the text to the button it lies on.
    text->raycastTarget = false;
    return text;
}

} // namespace

// Builds the object tree first, then adds the component and fills its fields, and refreshes the
// texts last because that step reads those fields.
AdPlaceholder* AdPlaceholder::Create(AdKind kind, const AdInfo& info, float seconds) {
    Engine& engine = Engine::Current();
    GameObject* root = engine.CreateGameObject("AdPlaceholder");
    // A scene change while the ad shows must not take it away: the hosted ad covers the game
    // until the player closes it.
    engine.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingLayerName = std::string(SortingLayer);
    canvas->sortingOrder = SortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1;
    root->AddComponent<GraphicRaycaster>();
    // The start scene has no event system of its own; without one the ad could not be closed.
    if (!EventSystem::current()) {
        // Placed on the ad's own root, so it is destroyed together with the ad.
        root->AddComponent<EventSystem>();
    }

    GameObject* body = engine.CreateGameObject("Body", root);
    auto* backdrop = body->AddComponent<UiImage>();
    backdrop->color =
        kind == AdKind::Rewarded ? Color{0.10f, 0.16f, 0.30f, 1} : Color{0.22f, 0.12f, 0.26f, 1};
    Stretch(*body);

    Text* title = AddText(*body, "Title", 72, Color{1, 1, 1, 1});
    title->text = kind == AdKind::Rewarded ? "Rewarded ad" : "Advertisement";
    Place(title->gameObject(), {0.5f, 0.5f}, {1400, 120}, {0, 160});

    Text* network = AddText(*body, "Network", 34, Color{0.8f, 0.8f, 0.9f, 1});
    network->text = info.networkName + "  " + info.adUnitIdentifier;
    Place(network->gameObject(), {0.5f, 0.5f}, {1400, 60}, {0, 60});

    Text* countdown = AddText(*body, "Countdown", 96, Color{1, 0.85f, 0.3f, 1});
    Place(countdown->gameObject(), {0.5f, 0.5f}, {1400, 160}, {0, -110});

    GameObject* close = engine.CreateGameObject("Close", root);
    auto* closeImage = close->AddComponent<UiImage>();
    closeImage->color = Color{0.85f, 0.85f, 0.85f, 1};
    auto* closeButton = close->AddComponent<Button>();
    Place(*close, {1, 1}, {260, 100}, {-40, -40});
    Text* closeLabel = AddText(*close, "Label", 40, Color{0.1f, 0.1f, 0.1f, 1});
    Stretch(closeLabel->gameObject());

    auto* placeholder = root->AddComponent<AdPlaceholder>();
    placeholder->_kind = kind;
    placeholder->_info = info;
    // Zero or negative seconds become 0, and the first Update then finishes the countdown.
    placeholder->_secondsLeft = seconds > 0 ? seconds : 0;
    placeholder->_close = close;
    placeholder->_body = body;
    placeholder->_countdownText = countdown;
    placeholder->_closeLabel = closeLabel;

    // The listeners hold a handle, not the raw pointer, and do nothing if the component no longer
    // exists when a click comes in.
    Handle<AdPlaceholder> self(placeholder);
    closeButton->onClick.AddListener([self] {
        if (AdPlaceholder* p = self.Get()) {
            p->Close();
        }
    });
    // The whole backdrop is the click target; the close button is a separate object beside it
    // under the root.
    auto* bodyButton = body->AddComponent<Button>();
    bodyButton->transition = Selectable::Transition::None;
    bodyButton->onClick.AddListener([self] {
        if (AdPlaceholder* p = self.Get()) {
            AdMediationService::OnPlaceholderClicked(p->_kind, p->_info);
        }
    });
    // Countdown and close label have no text until this call, which fills them without waiting for
    // the first Update.
    placeholder->RefreshTexts();
    return placeholder;
}

// Runs the countdown on unscaled time, so a game paused through its time scale does not stop it.
// Reaching zero reports the finish once and leaves the ad open until Close.
void AdPlaceholder::Update() {
    if (_finished || _closed) {
        return;
    }
    _secondsLeft -= Time::unscaledDeltaTime();
    if (_secondsLeft <= 0) {
        _secondsLeft = 0;
        // Set before RefreshTexts, so the texts change in the same frame.
        _finished = true;
        AdMediationService::OnPlaceholderFinished(_kind, _info);
    }
    RefreshTexts();
}

// Works at any point of the countdown. Closing a rewarded ad early stops Update from finishing it,
// so no reward is sent.
void AdPlaceholder::Close() {
    if (_closed) {
        return;
    }
    // Guards against a second click before the object is gone, which would send another hidden
    // event.
    _closed = true;
    AdMediationService::OnPlaceholderClosed(_kind, _info);
    // Comes last because the service is handed this object's own _info, which it copies into its
    // callback.
    Engine::Current().Destroy(&gameObject());
}

// Writes both texts from the current state; a text object that no longer exists is skipped.
void AdPlaceholder::RefreshTexts() {
    if (Text* countdown = _countdownText.Get()) {
        if (_finished) {
            countdown->text = _kind == AdKind::Rewarded ? "Reward earned" : "";
        } else {
            // Rounded up, so 4.2 seconds left reads 5 and 0.3 still reads 1.
            countdown->text = std::to_string(static_cast<int>(std::ceil(_secondsLeft)));
        }
    }
    if (Text* label = _closeLabel.Get()) {
        // A rewarded ad offers Skip until its reward is earned, then Close; an interstitial says
        // Close throughout.
        label->text = _kind == AdKind::Rewarded && !_finished ? "Skip" : "Close";
    }
}

} // namespace eng::services
