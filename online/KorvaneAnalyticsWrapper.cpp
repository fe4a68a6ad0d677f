/*
 * Sends game events to two analytics services and copies remote experiment values into the game
 * data, with one static State per engine run behind it all. Names that reach SimpleEvent before
 * InitFirebaseAsync has run are queued, and go out a short delay after the fetch ends. The start
 * passes through a dependency check and then a fetch, each bounded by a timer, and the phase
 * decides which late answers are ignored. InstallAnalytics ties these steps to the root's hooks
 * and to the event callbacks of UserData.
 */
#include "online/KorvaneAnalyticsWrapper.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/GameManager.h"
#include "core/MatchCheats.h"
#include "online/AnalyticsHolder.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfigService.h"
#include "profile/FirebaseManager.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::core {

namespace {

using eng::services::AnalyticsService;
using eng::services::RemoteConfigService;
using rw::profile::AnalyticsEvent;

// The usual path is Idle, WaitingPlatform, Fetching, Ended. A failed or overdue check leads to
// NoFetch instead, from which InitFirebaseAsync can still go back to WaitingPlatform.
enum class Phase {
    Idle,            // nothing asked of the platform yet
    WaitingPlatform, // a dependency check runs
    Fetching,        // the fetch is out
    Ended,           // the fetch ended (FirebaseGotSettings)
    NoFetch,         // no fetch will be made in this run
};

struct State {
    uint64_t engineSerial = 0;
    bool FirebaseInited = false;
    bool FirebaseGotSettings = false;
    std::vector<std::string> EventsBeforeInit;
    Phase phase = Phase::Idle;
    // Once the consent window may stop waiting it never has to wait again, even if a late
    // platform answer starts a fetch after all.
    bool fetchSettled = false;
    // Bumped whenever a wait is armed or ends, so an older bound finds itself stale.
    int waitGeneration = 0;
    std::function<bool()> isCheatEnabled;
};

// The static outlives an engine, so a changed serial resets it; otherwise a new engine would
// inherit the old queue, phase and cheat source. The reset assigns in place, so references already
// taken from S() stay valid but see the fresh values.
State& S() {
    static State state;
    if (eng::Engine::HasCurrent() && state.engineSerial != eng::Engine::Current().Serial()) {
        state = State{};
        state.engineSerial = eng::Engine::Current().Serial();
    }
    return state;
}

// The root object without making one: analytics must never be what creates it.
GameManager* Root() {
    if (!eng::Engine::HasCurrent() || GameManager::IsQuitting()) {
        return nullptr;
    }
    return eng::Engine::Current().FindObjectOfType<GameManager>(true);
}

// The simple-event rule of the first service.
void SimpleEvent(std::string_view name) {
    State& s = S();
    // Tested before the queue as well, so in cheat mode a name is neither sent nor kept for later.
    if (KorvaneAnalyticsWrapper::IsCheatEnabled()) {
        return;
    }
    if (s.FirebaseInited) {
        AnalyticsService::First().LogEvent(name);
        return;
    }
    // A name is queued once: two identical events raised before the start go out as a single one.
    if (std::find(s.EventsBeforeInit.begin(), s.EventsBeforeInit.end(), name) == s.EventsBeforeInit.end()) {
        s.EventsBeforeInit.emplace_back(name);
    }
}

void UpdateShowedAds() {
    GameManager* root = Root();
    if (!root) {
        return;
    }
    rw::profile::UserData& player = root->Player();
    if (player.AdsShowed == 30) {
        player.AddAnalyticsEvent(AnalyticsEvent::ads_watched_30);
    } else if (player.AdsShowed == 20) {
        player.AddAnalyticsEvent(AnalyticsEvent::ads_watched_20);
    } else if (player.AdsShowed == 10) {
        player.AddAnalyticsEvent(AnalyticsEvent::ads_watched_10);
    }
    if (player.AdsShowed < 30) {
        ++player.AdsShowed;
    }
}

// An integer as the configuration texts write it: optional blanks and sign around digits.
std::optional<int> ParseInt(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars accepts a minus but no plus, so the plus is removed by hand. "+5" gives 5, while
    // "+-5" is refused here because the rest would otherwise parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops at the letter and is refused, as is a
    // value too large for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Writes the experiment values, in key order, as the service holds them now. The first
// integer that does not parse ends the update: it and the fields after it keep their values.
void UpdateABTestingData() {
    GameManager* root = Root();
    if (!root || !root->GameData) {
        return;
    }
    rw::profile::GameData& data = *root->GameData;
    const RemoteConfigService& config = RemoteConfigService::Experiments();
    const auto key = [](FireBaseRemoteValues v) { return EnumName(v); };
    data.LevelTestingEnabled = config.GetBool(key(FireBaseRemoteValues::levelsTestingEnabled), false);
    data.ABTestingLevels = config.GetString(key(FireBaseRemoteValues::testingLevels), "");
    data.ResurrectAdsTestingEnabled =
        config.GetBool(key(FireBaseRemoteValues::resurrectAdsTestingEnabled), false);
    const std::pair<FireBaseRemoteValues, int*> integers[] = {
        {FireBaseRemoteValues::movesNewStartLevel, &data.MovesNewStartLevel},
        {FireBaseRemoteValues::movesNewLevelFrequency, &data.MovesNewLevelFrequency},
        {FireBaseRemoteValues::movesNewOriginalAmount, &data.MovesNewOriginalAmount},
        {FireBaseRemoteValues::movesNewAmountNew, &data.MovesNewAmountNew},
    };
    for (const auto& [member, field] : integers) {
        // An unset key comes back as "", which does not parse, so it ends the update too. If only
        // movesNewLevelFrequency is bad, MovesNewStartLevel is already written and the last two
        // fields stay as they were.
        const std::optional<int> value = ParseInt(config.GetString(key(member), ""));
        if (!value) {
            return;
        }
        *field = *value;
    }
}

void FlushEventsBeforeInit() {
    // Taken out first: a name sent now is not queued again (the first service is up), and a
    // name raised by a send lands in a fresh queue rather than in the one being walked.
    std::vector<std::string> names = std::move(S().EventsBeforeInit);
    // A moved-from vector is valid but its content is unspecified; clearing it guarantees an empty
    // queue.
    S().EventsBeforeInit.clear();
    for (const std::string& name : names) {
        SimpleEvent(name);
    }
}

// The fetch ended, whichever way (end: how the service reported it; none when it never
// answered in time).
void OnFetchEnded(std::optional<RemoteConfigService::FetchEnd> end) {
    State& s = S();
    if (s.phase != Phase::Fetching) {
        return; // ended already (an answer after the bound, or the reverse)
    }
    // Settled before anything is logged or activated, so a second report of the same fetch stops
    // at the phase check above, and the raised generation turns the pending time limit into a
    // no-op.
    s.phase = Phase::Ended;
    s.fetchSettled = true;
    ++s.waitGeneration;
    RemoteConfigService& config = RemoteConfigService::Experiments();
    if (!end) {
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchTimeoutText);
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchErrorText);
    } else if (*end == RemoteConfigService::FetchEnd::Cancelled) {
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchCanceledText);
    } else if (*end == RemoteConfigService::FetchEnd::Failed) {
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchErrorText);
    } else {
        eng::Log::Info(KorvaneAnalyticsWrapper::FetchCompletedText);
        for (const auto& [key, value] : config.AllValues()) {
            eng::Log::Info(eng::Cat(key, ": ", value));
        }
    }
    // Activation depends on the status the service holds, not on how the end was reported, so a
    // fetch that ran out of time passes through here as well.
    switch (config.LastFetchStatus()) {
    case RemoteConfigService::FetchStatus::Success:
        config.Activate([](bool) {
            eng::Log::Info(eng::Cat(KorvaneAnalyticsWrapper::RemoteReadyText,
                                    RemoteConfigService::Experiments().LastFetchTime().ToString(), ")."));
        });
        break;
    case RemoteConfigService::FetchStatus::Failure:
        if (config.LastFailureReason() == RemoteConfigService::FailureReason::Throttled) {
            eng::Log::Warning(
                eng::Cat(KorvaneAnalyticsWrapper::FetchThrottledText, config.ThrottledEndTime().ToString()));
        } else {
            eng::Log::Warning(KorvaneAnalyticsWrapper::FetchFailedText);
        }
        break;
    case RemoteConfigService::FetchStatus::Pending:
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchPendingText);
        break;
    case RemoteConfigService::FetchStatus::None:
        eng::Log::Warning(KorvaneAnalyticsWrapper::FetchFailedText);
        break;
    }
    // Set after every kind of ending, so it tells that the fetch is over, not that values arrived.
    s.FirebaseGotSettings = true;
    eng::Tweens::DelayedCall(KorvaneAnalyticsWrapper::FlushDelaySeconds, [] { FlushEventsBeforeInit(); });
    UpdateABTestingData();
}

// Bounds the current wait on the platform; a later step that waits re-arms it.
void ArmPlatformWait() {
    // Each wait gets its own number. If BeginPlatformWait arms 1, InitFirebaseAsync 2 and the
    // fetch 3, the timers of 1 and 2 find a different number when they fire and do nothing.
    const int generation = ++S().waitGeneration;
    eng::Tweens::DelayedCall(KorvaneAnalyticsWrapper::ExperimentWaitSeconds, [generation] {
        State& s = S();
        if (s.waitGeneration != generation) {
            return;
        }
        if (s.phase == Phase::Fetching) {
            OnFetchEnded(std::nullopt);
        } else if (s.phase == Phase::WaitingPlatform) {
            // Leaving WaitingPlatform is what makes the dependency callback in InitFirebaseAsync
            // discard an answer that comes after this.
            s.phase = Phase::NoFetch;
            s.fetchSettled = true;
            eng::Log::Warning(KorvaneAnalyticsWrapper::PlatformTimeoutText);
        }
    });
}

// The daily check compares calendar dates. Ticks outside the calendar (a damaged save) read
// as the first day of the calendar rather than as a date that cannot exist.
eng::DateTime StoredDate(int64_t ticks) {
    constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    // Zero ticks is 1 January of year 1, so a damaged value compares as earlier than today and
    // counts as a new login day.
    return eng::DateTime::FromTicks(ticks < 0 || ticks > kMaxTicks ? 0 : ticks).Date();
}

void SendLoginEvent() {
    GameManager* root = Root();
    if (!root) {
        return;
    }
    const rw::profile::UserData& player = root->Player();
    // On the first counted day at level 12 the name is "xx_d1_start_lvl_012". The day count is
    // read after CheckLoginEvents has raised it.
    KorvaneAnalyticsWrapper::SimpleProgression(
        eng::Cat("xx_d", player.LoginDaysCount, "_start_lvl_",
                 AnalyticsHolder::GetformattedLvl(player.CurrentLevelNumber)));
}

} // namespace

// The macro list expands to one case per member, returning the member's spelling.
// UpdateABTestingData uses that text as the remote key, so renaming a member changes which key is
// read. A value outside the list gives an empty view.
std::string_view EnumName(FireBaseRemoteValues value) {
    switch (value) {
#define RW_FIREBASE_REMOTE_VALUE_CASE(name, number)                                                          \
    case FireBaseRemoteValues::name:                                                                         \
        return #name;
        RW_FIREBASE_REMOTE_VALUES(RW_FIREBASE_REMOTE_VALUE_CASE)
#undef RW_FIREBASE_REMOTE_VALUE_CASE
    }
    return {};
}

bool KorvaneAnalyticsWrapper::FirebaseInited() {
    return S().FirebaseInited;
}

bool KorvaneAnalyticsWrapper::FirebaseGotSettings() {
    return S().FirebaseGotSettings;
}

const std::vector<std::string>& KorvaneAnalyticsWrapper::EventsBeforeInit() {
    return S().EventsBeforeInit;
}

// Reads the flag rather than the phase, because the phase can return to WaitingPlatform after
// NoFetch while this answer has to remain true.
bool KorvaneAnalyticsWrapper::ExperimentFetchEnded() {
    const State& s = S();
    return s.fetchSettled;
}

// The source is part of the per-engine state, so it is dropped when a new engine starts and has to
// be set again.
void KorvaneAnalyticsWrapper::SetCheatModeSource(std::function<bool()> isCheatEnabled) {
    S().isCheatEnabled = std::move(isCheatEnabled);
}

bool KorvaneAnalyticsWrapper::IsCheatEnabled() {
    const auto& source = S().isCheatEnabled;
    // An empty std::function throws when called, so without a source the global cheat flag
    // answers.
    return source ? source() : MatchCheats::IsCheatEnabled;
}

// Cheat mode and the queue are handled inside SimpleEvent and concern the first service only; the
// second gets the event directly.
void KorvaneAnalyticsWrapper::SimpleProgression(std::string_view id, bool /*flag*/) {
    SimpleEvent(id);
    AnalyticsService::Second().CustomEvent(id, {});
}

void KorvaneAnalyticsWrapper::InterstitialShown() {
    // SimpleEvent makes this check only for itself; repeating it here also keeps cheat sessions
    // out of the second service and the ad count.
    if (IsCheatEnabled()) {
        return;
    }
    SimpleEvent("ad_interstitial_watched");
    AnalyticsService::Second().CustomEvent("ad_interstitial_watched", {});
    UpdateShowedAds();
}

void KorvaneAnalyticsWrapper::RewardedAdComplete(std::string_view name) {
    if (IsCheatEnabled()) {
        return;
    }
    SimpleEvent("rewarded_ad_complete");
    if (!name.empty()) {
        AnalyticsService::First().LogEvent(name);
    }
    AnalyticsService::Second().CustomEvent("rewarded_ad_complete",
                                           {{"revenue", "0.015"}, {"currency", "USD"}});
    UpdateShowedAds();
}

void KorvaneAnalyticsWrapper::RewardedAdDeclined() {
    if (IsCheatEnabled()) {
        return;
    }
    SimpleEvent("rewarded_ad_declined");
}

void KorvaneAnalyticsWrapper::CheckLoginEvents() {
    GameManager* root = Root();
    if (!root) {
        return;
    }
    rw::profile::UserData& player = root->Player();
    // The count can reach 3: a third counted day raises it without sending an event, and from then
    // on this line ends the check.
    if (player.LoginDaysCount > 2) {
        return;
    }
    const eng::DateTime now = eng::Clock::Now();
    const int level = player.CurrentLevelNumber;
    // Whole dates are compared, so 23:50 followed by 00:10 is a new day, while two starts on one
    // date count once.
    if (level <= 30 && StoredDate(player.LastLoginDateTicksForEvents) < now.Date()) {
        ++player.LoginDaysCount;
        if ((player.LoginDaysCount == 1 && level <= 20) || (player.LoginDaysCount == 2 && level <= 30)) {
            SendLoginEvent();
        }
    }
    // Stored even when no day was counted. After the clock has been set back, later days are
    // therefore measured from the new, earlier date.
    player.LastLoginDateTicksForEvents = now.ticks;
}

void KorvaneAnalyticsWrapper::BeginPlatformWait() {
    State& s = S();
    // Only the first wait starts here; a call made after InitFirebaseAsync has moved the phase on
    // must not disturb its progress.
    if (s.phase != Phase::Idle) {
        return;
    }
    s.phase = Phase::WaitingPlatform;
    ArmPlatformWait();
}

void KorvaneAnalyticsWrapper::PlatformUnavailable(eng::services::DependencyStatus status) {
    State& s = S();
    // Once a fetch is out or over, its own ending decides the result, so this report is ignored.
    if (s.phase == Phase::Fetching || s.phase == Phase::Ended) {
        return;
    }
    s.phase = Phase::NoFetch;
    s.fetchSettled = true;
    ++s.waitGeneration;
    eng::Log::Info(eng::Cat(PlatformUnavailableText, eng::services::ToString(status),
                            "): no experiment values in this run"));
}

void KorvaneAnalyticsWrapper::InitFirebaseAsync() {
    State& s = S();
    if (s.FirebaseInited) {
        return; // one start, and one fetch, per run
    }
    eng::services::CrashReporter::SetCrashCollectionEnabled(true);
    // From here SimpleEvent sends directly, although the dependency check has not answered yet.
    // Names queued earlier wait for the flush that OnFetchEnded schedules.
    s.FirebaseInited = true;
    RemoteConfigService::Experiments().SetDefaults({});
    // Phase and timer are set before the check is requested, since the callback acts only in
    // WaitingPlatform and would drop an answer delivered during the call itself.
    s.phase = Phase::WaitingPlatform;
    ArmPlatformWait();
    eng::services::PlatformCheck::CheckDependenciesAsync(
        [serial = s.engineSerial](const eng::services::DependencyCheckResult& result) {
            State& state = S();
            // The serial is compared because S() may by now hold the state of a newer engine,
            // which an answer meant for the old one must not change.
            if (state.engineSerial != serial || state.phase != Phase::WaitingPlatform) {
                return; // the wait was given up
            }
            if (result.status != eng::services::DependencyStatus::Available) {
                eng::Log::Error(eng::Cat(DependencyErrorText, eng::services::ToString(result.status)));
                state.phase = Phase::NoFetch;
                state.fetchSettled = true;
                ++state.waitGeneration;
                return;
            }
            // The phase has to be Fetching before Fetch is called, as OnFetchEnded ignores a
            // report in any other phase. Re-arming gives the fetch a full time limit of its own,
            // whatever the check used up.
            state.phase = Phase::Fetching;
            ArmPlatformWait();
            RemoteConfigService::Experiments().Fetch(
                [serial](const RemoteConfigService::FetchResponse& response) {
                    if (S().engineSerial == serial) {
                        OnFetchEnded(response.end);
                    }
                });
        });
}

void InstallAnalytics(GameManager& root) {
    using rw::profile::FirebaseManager;
    root.hooks.addFirebaseManager = [](GameManager& gm, std::function<void()> onReady) {
        auto* manager = gm.gameObject().AddComponent<FirebaseManager>();
        gm.firebaseManager = manager;
        // Attached before Init, so that a failure found during Init already has a listener.
        manager->OnUnavailable = [](FirebaseManager::DependencyStatus status) {
            KorvaneAnalyticsWrapper::PlatformUnavailable(status);
        };
        KorvaneAnalyticsWrapper::BeginPlatformWait();
        // The status is ignored: onReady runs whatever the outcome, so startup goes on without the
        // platform, and PlatformUnavailable deals with the failure.
        manager->Init([onReady = std::move(onReady)](FirebaseManager::DependencyStatus) {
            if (onReady) {
                onReady();
            }
        });
    };
    root.hooks.startAnalytics = [] { KorvaneAnalyticsWrapper::InitFirebaseAsync(); };
    root.hooks.startSecondAnalytics = [] { AnalyticsService::Second().Start(); };
    // These callbacks are static members of UserData, shared by all its objects; installing again
    // replaces them rather than adding a second sender.
    rw::profile::UserData::OnSendAnalyticsEvent = [](const std::string& eventName, bool flag) {
        KorvaneAnalyticsWrapper::SimpleProgression(eventName, flag);
    };
    rw::profile::UserData::OnSendProgressionEvent = [](const std::string& id, bool flag) {
        KorvaneAnalyticsWrapper::SimpleProgression(id, flag);
    };
}

} // namespace rw::core
