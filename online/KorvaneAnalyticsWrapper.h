#pragma once
// The game's analytics facade (every operation static). Each event goes to two services
// (engine/services/AnalyticsService.h):
//   - the first, the hosted platform's analytics, only once the platform is up
//     (FirebaseInited). Names raised before that collect, each once, in EventsBeforeInit and
//     are sent 5 seconds after the experiment-value fetch has ended. Nothing of this facade
//     reaches it, not even the queue, while the developer cheat mode is on.
//   - the second, the progression analytics, gets every SimpleProgression at once, cheat mode
//     or not, as a custom event with an empty parameter map.
// It also fetches the experiment values into the game data, counts watched ads and sends the
// login-day events of new players.
//
// Start-up order: the root object adds the account-services component (FirebaseManager), whose
// dependency check, when the platform is available, calls InitFirebaseAsync. That brings the
// first service up, checks the platform again and makes one fetch of the experiment values per
// run. The consent window waits for ExperimentFetchEnded(), which also turns true when no fetch
// will come: a dependency check found the platform unavailable, or the platform or the fetch
// did not answer within ExperimentWaitSeconds. A fetch that did not answer in time is ended as
// failed (the queue is flushed and the values are read); an answer after that is ignored.
//
// The state belongs to the running engine: a new engine starts with both flags false, an empty
// queue and cheat mode read as off. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/PlatformCheck.h"

namespace rw::core {

class GameManager;

// The experiment keys, in the order their values are written into the game data; a member's
// name is the key asked of the configuration service.
// clang-format off
#define RW_FIREBASE_REMOTE_VALUES(X) \
    X(levelsTestingEnabled, 0) \
    X(testingLevels, 1) \
    X(resurrectAdsTestingEnabled, 2) \
    X(movesNewStartLevel, 3) \
    X(movesNewLevelFrequency, 4) \
    X(movesNewOriginalAmount, 5) \
    X(movesNewAmountNew, 6)
// clang-format on

#define RW_FIREBASE_REMOTE_VALUE_MEMBER(name, value) name = value,
enum class FireBaseRemoteValues : int { RW_FIREBASE_REMOTE_VALUES(RW_FIREBASE_REMOTE_VALUE_MEMBER) };
#undef RW_FIREBASE_REMOTE_VALUE_MEMBER

std::string_view EnumName(FireBaseRemoteValues value);

class KorvaneAnalyticsWrapper {
public:
    KorvaneAnalyticsWrapper() = delete;

    // Log texts.
    static constexpr std::string_view FetchCanceledText = "Fetch canceled.";                // warning
    static constexpr std::string_view FetchErrorText = "Fetch encountered an error.";       // warning
    static constexpr std::string_view FetchCompletedText = "Fetch completed successfully!"; // info
    static constexpr std::string_view RemoteReadyText =
        "Remote data loaded and ready (last fetch time ";                                    // info
    static constexpr std::string_view FetchThrottledText = "Fetch throttled until ";         // warning
    static constexpr std::string_view FetchFailedText = "Fetch failed for unknown reason";   // warning
    static constexpr std::string_view FetchPendingText = "Latest Fetch call still pending."; // warning
    // "Could not resolve all platform dependencies: <status>"
    static constexpr std::string_view DependencyErrorText =
        "Could not resolve all platform dependencies: "; // error
    // "The hosted platform is not available (<status>): no experiment values in this run"
    static constexpr std::string_view PlatformUnavailableText =
        "The hosted platform is not available ("; // info
    static constexpr std::string_view PlatformTimeoutText =
        "The hosted platform did not answer in time: no experiment values in this run"; // warning
    static constexpr std::string_view FetchTimeoutText =
        "The experiment-value fetch did not answer in time"; // warning

    static constexpr float FlushDelaySeconds = 5.0f;
    static constexpr float ExperimentWaitSeconds = 10.0f;

    // --- state
    static bool FirebaseInited();
    // An experiment-value fetch has ended, whichever way.
    static bool FirebaseGotSettings();
    // Names held back for the first service, in the order first raised.
    static const std::vector<std::string>& EventsBeforeInit();
    // What the consent window waits for: the fetch has ended, or none will come in this run.
    static bool ExperimentFetchEnded();

    // --- events
    // The game's general event call; the flag has no effect.
    static void SimpleProgression(std::string_view id, bool flag = false);
    static void InterstitialShown();
    // name: the event of the rewarded ad's origin, sent straight to the first service.
    static void RewardedAdComplete(std::string_view name);
    static void RewardedAdDeclined();
    // Sends the login-day events of new players; the castle view calls it when it starts.
    static void CheckLoginEvents();

    // --- start-up
    // Brings the first service up and starts the experiment-value fetch; called once the
    // account services found the platform available.
    static void InitFirebaseAsync();
    // The account services are being set up: from now on ExperimentFetchEnded() turns true at
    // the latest ExperimentWaitSeconds after the last step that waits on the platform.
    static void BeginPlatformWait();
    // A dependency check found the platform unavailable: no fetch will come in this run.
    static void PlatformUnavailable(eng::services::DependencyStatus status);

    // The developer cheat mode, read at each event; unset reads the process's cheat switch
    // (MatchCheats). Tests set their own.
    static void SetCheatModeSource(std::function<bool()> isCheatEnabled);
    static bool IsCheatEnabled();
};

// Wires analytics into the root object's start-up: the account-services component and its
// dependency check (hooks.addFirebaseManager), the facade's start (hooks.startAnalytics), the
// second service's start (hooks.startSecondAnalytics), and the profile's once-per-player events
// (UserData::OnSendAnalyticsEvent).
void InstallAnalytics(GameManager& root);

} // namespace rw::core
