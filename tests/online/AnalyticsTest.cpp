// The analytics facade: the first service's queue and flush, cheat mode, watched-ad milestones,
// login days, the experiment values, start-up that never waits forever, the event-name helpers,
// the account services' set-up and the crash-reporter tester.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "online/AnalyticsHolder.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/PlatformCheck.h"
#include "engine/services/RemoteConfigService.h"
#include "profile/FirebaseManager.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

#if RUNEWICK_DEV_TOOLS
#include "online/CrashlyticsTester.h"
#endif

namespace {

using eng::services::AnalyticsService;
using eng::services::DependencyStatus;
using eng::services::PlatformCheck;
using eng::services::RemoteConfigService;
using rw::core::AnalyticsHolder;
using rw::core::GameManager;
using rw::core::KorvaneAnalyticsWrapper;
using rw::profile::AnalyticsEvent;
using rw::profile::FirebaseManager;
using Names = std::vector<std::string>;

// Step() counts frames, so tests turn seconds into frames with this. The five-second flush lies at
// 5 * 60 = 300 steps, which holds only while the harness plays 60 frames to the second.
constexpr int kFramesPerSecond = 60;

// Gives each test a root object wired for analytics. The facade and both services are reached
// through static calls, so a test sees its effects in three places: the names each service
// received, the names still queued, and the player's profile.
class AnalyticsTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Its first use in an engine resets every stand-in's switches: get that done before a
        // test sets any.
        eng::services::ServiceHost::Get();
        // The base SetUp() has to run first, because temp comes from there. Pointing the state
        // folder into it keeps runs from reading what an earlier run or the user's own account
        // left.
        stateHome = std::make_unique<rwtest::ScopedEnv>("XDG_STATE_HOME", (temp->path() / "state").c_str());
        // Set before the first Instance() call below, so the root object is wired when the tests
        // reach for its hooks.
        GameManager::SetWiring([](GameManager& gm) { rw::core::InstallAnalytics(gm); });
        root = GameManager::Instance();
        // The experiment tests compare this object with a default one, so it has to start with
        // untouched values.
        root->GameData = std::make_shared<rw::profile::GameData>();
    }
    void TearDown() override {
        // This callback and the wiring are static and outlive the engine. Left in place, they
        // would still be called in a later test, after the objects of this one are gone.
        rw::profile::UserData::OnSendAnalyticsEvent = nullptr;
        GameManager::SetWiring(nullptr);
        // Undone in the reverse order of SetUp(): the variable points into the base class's temp
        // folder, so it is restored before the base cleans up.
        stateHome.reset();
        EngineTest::TearDown();
    }

    // What the root object's start-up does: add the account services, whose success starts
    // the facade.
    void StartPlatform() {
        // The completion runs some frames later, so it holds its own copy of the root pointer.
        // When the platform check fails it does not run, and the facade stays unstarted.
        root->hooks.addFirebaseManager(*root, [gm = root] { gm->hooks.startAnalytics(); });
    }
    // Stops as soon as the fetch has ended, well before the queue is flushed five seconds later. A
    // test that wants to see the flush has to step on by itself.
    void StartAndFinishFetch() {
        StartPlatform();
        RunUntil([] { return KorvaneAnalyticsWrapper::FirebaseGotSettings(); }, 120, "the fetch to end");
    }
    // Changes what the next fetch will bring, not the values already active: those change only
    // through Fetch() followed by Activate().
    void WriteExperiments(const nlohmann::json& values) {
        rwtest::WriteFile(RemoteConfigService::Experiments().RemoteFile(), values.dump());
    }
    rw::profile::UserData& Player() { return root->Player(); }
    // Names come in the order of sending and pile up until ClearSent(), so a test that loops over
    // cases has to clear the service before each one.
    static Names FirstNames() { return AnalyticsService::First().SentNames(); }
    static Names SecondNames() { return AnalyticsService::Second().SentNames(); }

    // Not owned here: the engine's object is only borrowed, and the pointer is set anew in each
    // SetUp().
    GameManager* root = nullptr;
    std::unique_ptr<rwtest::ScopedEnv> stateHome;
};

// Follows a name through the three stages of start-up: queued before the platform is up, sent
// directly once it is up, and the queue emptied five seconds after the fetch ends.
TEST_F(AnalyticsTest, EventsRaisedBeforeThePlatformIsUpReachTheFirstServiceOnceAtTheFlush) {
    KorvaneAnalyticsWrapper::SimpleProgression("a");
    KorvaneAnalyticsWrapper::SimpleProgression("b");
    // A repeated name is queued once and keeps its first place, so a, b, a is held as a, b.
    KorvaneAnalyticsWrapper::SimpleProgression("a");
    EXPECT_EQ(KorvaneAnalyticsWrapper::EventsBeforeInit(), (Names{"a", "b"}));
    EXPECT_TRUE(FirstNames().empty());
    // The second service gets every call at once, with an empty map.
    EXPECT_EQ(SecondNames(), (Names{"a", "b", "a"}));
    EXPECT_TRUE(AnalyticsService::Second().Sent()[0].parameters.empty());

    StartPlatform();
    // FirebaseInited() turns true before FirebaseGotSettings(). Events raised between the two
    // overtake the queue, which is why "c" ends up ahead of "a" and "b".
    ASSERT_TRUE(RunUntil([] { return KorvaneAnalyticsWrapper::FirebaseInited(); }, 30, "the platform"));
    // Up but not yet flushed: new names go at once, the held ones wait.
    KorvaneAnalyticsWrapper::SimpleProgression("c");
    EXPECT_EQ(FirstNames(), (Names{"c"}));
    ASSERT_TRUE(RunUntil([] { return KorvaneAnalyticsWrapper::FirebaseGotSettings(); }, 60, "the fetch"));
    // 290 frames are just under five seconds and the 20 that follow make 310, just over. The ten
    // frames on each side absorb the frame in which the fetch was seen to end.
    Step(5 * kFramesPerSecond - 10);
    EXPECT_EQ(FirstNames(), (Names{"c"})) << "flushed before 5 seconds";
    Step(20);
    EXPECT_EQ(FirstNames(), (Names{"c", "a", "b"}));
    EXPECT_TRUE(KorvaneAnalyticsWrapper::EventsBeforeInit().empty());
    // Sending a name once is a rule of the queue alone. After the flush the same name goes out
    // again on each call.
    KorvaneAnalyticsWrapper::SimpleProgression("a");
    EXPECT_EQ(FirstNames(), (Names{"c", "a", "b", "a"}));
}

TEST_F(AnalyticsTest, CheatModeKeepsEverythingFromTheFirstServiceAndAdEventsFromBoth) {
    bool cheats = true;
    // The facade asks this source at the time of the event and does not remember the answer, so
    // flipping the local variable further down is enough to leave cheat mode.
    KorvaneAnalyticsWrapper::SetCheatModeSource([&cheats] { return cheats; });
    // Ten is a milestone count: outside cheat mode the next ad would send ads_watched_10 and raise
    // the counter to 11. An unchanged 10 therefore shows that the whole ad path was skipped.
    Player().AdsShowed = 10;

    KorvaneAnalyticsWrapper::SimpleProgression("level_completed");
    KorvaneAnalyticsWrapper::InterstitialShown();
    KorvaneAnalyticsWrapper::RewardedAdComplete("rewarded_ad_solve_mini_game");
    KorvaneAnalyticsWrapper::RewardedAdDeclined();
    EXPECT_TRUE(KorvaneAnalyticsWrapper::EventsBeforeInit().empty());
    // Of the four calls only the plain progression reaches the second service; the three ad calls
    // leave no trace in either.
    EXPECT_EQ(SecondNames(), (Names{"level_completed"}));
    EXPECT_TRUE(FirstNames().empty());
    EXPECT_EQ(Player().AdsShowed, 10) << "an ad in cheat mode is not counted";

    // Nothing was held back for later either.
    StartAndFinishFetch();
    // One second more than the flush delay, so a name wrongly queued in cheat mode would have come
    // out by now.
    Step(6 * kFramesPerSecond);
    EXPECT_TRUE(FirstNames().empty());

    cheats = false;
    KorvaneAnalyticsWrapper::SimpleProgression("level_completed");
    EXPECT_EQ(FirstNames(), (Names{"level_completed"}));
}

// The milestone is judged by the count before the ad is added. The ad that raises 9 to 10 sends
// none; the next one finds 10, sends ads_watched_10 and makes it 11.
TEST_F(AnalyticsTest, WatchedAdsRecordEachMilestoneOncePerPlayer) {
    struct Case {
        int before;
        const char* milestone; // nullptr: none
        int after;
    };
    // At 30 the milestone is sent but the counter no longer rises, so the last row ends where it
    // began.
    const Case cases[] = {
        {9, nullptr, 10},  {10, "ads_watched_10", 11}, {20, "ads_watched_20", 21},
        {29, nullptr, 30}, {30, "ads_watched_30", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        AnalyticsService::Second().ClearSent();
        Player().AdsShowed = c.before;
        KorvaneAnalyticsWrapper::InterstitialShown();
        EXPECT_EQ(Player().AdsShowed, c.after);
        // The order matters in the comparison: the ad itself is reported first, the milestone
        // after it.
        Names expected{"ad_interstitial_watched"};
        if (c.milestone) {
            expected.push_back(c.milestone); // through the profile's once-per-player list
        }
        EXPECT_EQ(SecondNames(), expected);
    }
    // The counter stays at 30 and the milestone is never sent again.
    AnalyticsService::Second().ClearSent();
    // The counter still matches a milestone here, so only the profile's list of recorded events
    // can hold the name back.
    KorvaneAnalyticsWrapper::InterstitialShown();
    EXPECT_EQ(SecondNames(), (Names{"ad_interstitial_watched"}));
    EXPECT_EQ(Player().AdsShowed, 30);
    const auto& recorded = Player().AnalyticEvents;
    // The list takes the event once, although two ads were watched at a count of 30.
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), AnalyticsEvent::ads_watched_30), 1);
}

TEST_F(AnalyticsTest, RewardedAdSendsItsOriginStraightAndTheRevenueToTheSecondService) {
    // Starting from 0 keeps the count away from the milestones, so no ads_watched name mixes with
    // those compared below.
    Player().AdsShowed = 0;
    KorvaneAnalyticsWrapper::RewardedAdComplete("rewarded_ad_double_cave_reward");
    // An empty origin sends no origin name, but the ad is still reported and counted like the
    // first one.
    KorvaneAnalyticsWrapper::RewardedAdComplete("");
    KorvaneAnalyticsWrapper::RewardedAdDeclined();
    // The origin is not held back, the facade's own names are (once each).
    EXPECT_EQ(FirstNames(), (Names{"rewarded_ad_double_cave_reward"}));
    EXPECT_EQ(KorvaneAnalyticsWrapper::EventsBeforeInit(),
              (Names{"rewarded_ad_complete", "rewarded_ad_declined"}));
    // Declining an ad does not reach the second service. The assertion also guards the access to
    // the first entry below.
    ASSERT_EQ(SecondNames(), (Names{"rewarded_ad_complete", "rewarded_ad_complete"}));
    const auto& params = AnalyticsService::Second().Sent()[0].parameters;
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "currency");
    EXPECT_EQ(std::get<std::string>(params[0].value), "USD");
    EXPECT_EQ(params[1].name, "revenue");
    // The revenue travels as text, not as a number: std::get throws if the variant holds another
    // type.
    EXPECT_EQ(std::get<std::string>(params[1].value), "0.015");
    // Two completed ads were counted; the declined one was not.
    EXPECT_EQ(Player().AdsShowed, 2);
}

// Login days are counted by calendar date: the end of a month, the turn of a year and the
// 1st of a month count like any other day.
TEST_F(AnalyticsTest, LoginDaysCompareCalendarDates) {
    using eng::DateTime;
    // Each row sets the stored date, the clock, the level and the day count, then names the count
    // and the event that one check must leave behind.
    struct Case {
        const char* what;
        DateTime stored;
        DateTime now;
        int level;
        int daysBefore;
        int daysAfter;
        const char* event; // nullptr: none
    };
    const DateTime mar5 = DateTime::FromDate(2026, 3, 5, 9, 0, 0);
    // The first row is only 23 hours long, yet the date changes, so it counts. Gaps add one day at
    // most: 28 December to 3 January moves the count from 1 to 2, not to 7. The level limit
    // depends on the day: level 25 sends nothing on day 1, while level 30 still sends on day 2.
    const Case cases[] = {
        {"next day, level 3", mar5, DateTime::FromDate(2026, 3, 6, 8), 3, 0, 1, "xx_d1_start_lvl_003"},
        {"same day", mar5, DateTime::FromDate(2026, 3, 5, 23), 3, 0, 0, nullptr},
        {"new profile: stored date is tomorrow", mar5.AddDays(1), mar5, 3, 0, 0, nullptr},
        {"end of month to the 1st", DateTime::FromDate(2026, 1, 31, 22), DateTime::FromDate(2026, 2, 1, 7), 7,
         0, 1, "xx_d1_start_lvl_007"},
        {"a later day with a smaller day of the month", DateTime::FromDate(2025, 12, 28),
         DateTime::FromDate(2026, 1, 3), 12, 1, 2, "xx_d2_start_lvl_012"},
        {"stored 0 reads as the first day of the calendar", DateTime{0}, mar5, 1, 0, 1,
         "xx_d1_start_lvl_001"},
        {"a damaged negative date counts like that too", DateTime{-5}, mar5, 1, 0, 1, "xx_d1_start_lvl_001"},
        {"day 1 above level 20: counted, not sent", mar5, mar5.AddDays(1), 25, 0, 1, nullptr},
        {"day 2 at level 30", mar5, mar5.AddDays(1), 30, 1, 2, "xx_d2_start_lvl_030"},
        {"third day: counted, not sent", mar5, mar5.AddDays(1), 3, 2, 3, nullptr},
        {"above level 30: never counted", mar5, mar5.AddDays(1), 31, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one service and one profile, so the log is emptied and each profile field
        // the check depends on is set again.
        AnalyticsService::Second().ClearSent();
        clock->Set(c.now);
        Player().LastLoginDateTicksForEvents = c.stored.ticks;
        Player().CurrentLevelNumber = c.level;
        Player().LoginDaysCount = c.daysBefore;
        KorvaneAnalyticsWrapper::CheckLoginEvents();
        EXPECT_EQ(Player().LoginDaysCount, c.daysAfter);
        EXPECT_EQ(SecondNames(), c.event ? Names{c.event} : Names{});
        // The date is stored even when the day is not counted, as on the same day, with a stored
        // date ahead of the clock, or above level 30.
        EXPECT_EQ(Player().LastLoginDateTicksForEvents, c.now.ticks);
    }
    // Past the third day nothing changes at all, not even the stored date.
    Player().LoginDaysCount = 3;
    // The level is still 31 from the last row, where the date was stored. At a day count of 3 it
    // is not, so that limit has to be tested before the date is written.
    Player().LastLoginDateTicksForEvents = mar5.ticks;
    clock->Set(mar5.AddDays(2));
    KorvaneAnalyticsWrapper::CheckLoginEvents();
    EXPECT_EQ(Player().LoginDaysCount, 3);
    EXPECT_EQ(Player().LastLoginDateTicksForEvents, mar5.ticks);
}

// The values written are those the service held when the fetch ended: activated in an earlier
// run. The ones this fetch brings apply only from the next run.
struct ExperimentCase {
    const char* what;
    // The values of the earlier run, in mixed JSON types on purpose: the reader must accept a
    // number or a flag written as text too.
    nlohmann::json earlier;
    bool levelTesting;
    std::string levels;
    bool resurrect;
    // The fields are read in this order and the first bad one ends the reading, so a short list
    // says where it stopped. {12, 4} means that the last two keep their defaults.
    std::vector<int> moves; // start level, frequency, original amount, new amount; empty: defaults
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of its raw bytes.
    friend void PrintTo(const ExperimentCase& c, std::ostream* os) { *os << c.what; }
};

class AnalyticsExperiments : public AnalyticsTest, public ::testing::WithParamInterface<ExperimentCase> {};

// Runs the experiments twice, as two runs of the game would: the first round is fetched and
// activated by hand, the second is fetched by the facade, which must still apply the first.
TEST_P(AnalyticsExperiments, ComeFromTheEarlierActivation) {
    const ExperimentCase& c = GetParam();
    // The expected defaults are taken from a fresh object, not written out, so changing a default
    // does not break these cases.
    const rw::profile::GameData defaults;
    const int defaultMoves[] = {defaults.MovesNewStartLevel, defaults.MovesNewLevelFrequency,
                                defaults.MovesNewOriginalAmount, defaults.MovesNewAmountNew};
    std::vector<int> expectedMoves = c.moves;
    // Fills the list up to four from where it ends: {12, 4} gets the default original and new
    // amounts, an empty list gets all four defaults.
    for (size_t i = expectedMoves.size(); i < 4; ++i) {
        expectedMoves.push_back(defaultMoves[i]);
    }

    // An earlier run fetched and activated these...
    WriteExperiments(c.earlier);
    bool activated = false;
    // Fetching only brings the values; they become readable after Activate(), which is therefore
    // called from the fetch's own callback.
    RemoteConfigService::Experiments().Fetch([&](const RemoteConfigService::FetchResponse&) {
        RemoteConfigService::Experiments().Activate([&](bool) { activated = true; });
    });
    // Waiting here also keeps the order right: the server's file may be rewritten only once the
    // first values have been fetched and activated.
    ASSERT_TRUE(RunUntil([&] { return activated; }, 30, "the earlier activation"));
    // ...and the server now holds others.
    WriteExperiments(
        {{"levelsTestingEnabled", false}, {"testingLevels", "99"}, {"movesNewStartLevel", "77"}});

    // The server now offers 99 and 77. Finding either in the game data would mean that the facade
    // had activated its fetch before copying the values.
    StartAndFinishFetch();
    const rw::profile::GameData& data = *root->GameData;
    EXPECT_EQ(data.LevelTestingEnabled, c.levelTesting);
    EXPECT_EQ(data.ABTestingLevels, c.levels);
    EXPECT_EQ(data.ResurrectAdsTestingEnabled, c.resurrect);
    EXPECT_EQ((std::vector<int>{data.MovesNewStartLevel, data.MovesNewLevelFrequency,
                                data.MovesNewOriginalAmount, data.MovesNewAmountNew}),
              expectedMoves);
    // The fetched values become active a little later, for the next run only.
    RunUntil([] { return RemoteConfigService::Experiments().GetString("testingLevels", "") == "99"; }, 30,
             "the activation of the fetched values");
    EXPECT_EQ(root->GameData->ABTestingLevels, c.levels) << "the game data change once per run";
}

// Flags may be JSON booleans or the text "true", and integers may be numbers or text with spaces
// around them: " 90 " gives 90. After "forty" the valid frequency "3" is not read any more.
// 99999999999 is more than an int can hold (2147483647) and stops the reading like any other bad
// text, with 12 and 4 already applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsExperiments,
    ::testing::Values(ExperimentCase{"every value",
                                     {{"levelsTestingEnabled", true},
                                      {"testingLevels", "4,9,12"},
                                      {"resurrectAdsTestingEnabled", "true"},
                                      {"movesNewStartLevel", "40"},
                                      {"movesNewLevelFrequency", 3},
                                      {"movesNewOriginalAmount", " 90 "},
                                      {"movesNewAmountNew", "-5"}},
                                     true,
                                     "4,9,12",
                                     true,
                                     {40, 3, 90, -5}},
                      ExperimentCase{"a start level that is not an integer ends the update there",
                                     {{"levelsTestingEnabled", true},
                                      {"testingLevels", "7"},
                                      {"resurrectAdsTestingEnabled", true},
                                      {"movesNewStartLevel", "forty"},
                                      {"movesNewLevelFrequency", "3"}},
                                     true,
                                     "7",
                                     true,
                                     {}},
                      ExperimentCase{"nothing held: false, empty text, and the integers stop",
                                     nlohmann::json::object(),
                                     false,
                                     "",
                                     false,
                                     {}},
                      ExperimentCase{"an amount beyond an int stops at that field",
                                     {{"movesNewStartLevel", "12"},
                                      {"movesNewLevelFrequency", "4"},
                                      {"movesNewOriginalAmount", "99999999999"}},
                                     false,
                                     "",
                                     false,
                                     {12, 4}}));

// Whatever the platform and the fetch do, the consent window's wait ends; the queue is flushed
// whenever a fetch was made.
struct StartupCase {
    const char* what;
    std::function<void()> arrange;
    // The two flags are separate results: the platform can come up without a fetch being made, as
    // when the second dependency check fails.
    bool inited;
    // True when a fetch was made and has ended, whatever its result: an offline, cancelled or
    // unanswered fetch counts as well.
    bool gotSettings;
    std::vector<std::pair<eng::LogLevel, std::string>> logs; // expected warnings and errors
    friend void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.what; }
};

class AnalyticsStartup : public AnalyticsTest, public ::testing::WithParamInterface<StartupCase> {};

// Runs one start-up per case and checks three promises: the wait ends within a bound, the flags
// tell how far start-up came, and the queue goes out exactly when a fetch was made.
TEST_P(AnalyticsStartup, NeverLeavesTheConsentWindowWaiting) {
    const StartupCase& c = GetParam();
    // Announced before start-up can write them; whether they really came is checked after the
    // wait.
    for (const auto& [level, text] : c.logs) {
        log.Expect(level, text);
    }
    c.arrange();
    // Raised before the platform is up, so it goes into the queue and shows later whether the
    // flush took place.
    KorvaneAnalyticsWrapper::SimpleProgression("held");
    StartPlatform();
    // Checked before the first frame runs: a wait that had already ended here would make the test
    // below prove nothing.
    EXPECT_FALSE(KorvaneAnalyticsWrapper::ExperimentFetchEnded());
    // Twice the facade's own limit plus half a second, in frames: a limit of N seconds allows 120
    // * N + 30. The bound moves with the constant if that is changed.
    const int bound =
        static_cast<int>(KorvaneAnalyticsWrapper::ExperimentWaitSeconds) * 2 * kFramesPerSecond + 30;
    ASSERT_TRUE(
        RunUntil([] { return KorvaneAnalyticsWrapper::ExperimentFetchEnded(); }, bound, "the wait to end"));
    EXPECT_EQ(KorvaneAnalyticsWrapper::FirebaseInited(), c.inited);
    EXPECT_EQ(KorvaneAnalyticsWrapper::FirebaseGotSettings(), c.gotSettings);
    for (const auto& [level, text] : c.logs) {
        EXPECT_TRUE(log.Contains(level, text)) << text;
    }

    // Longer than the five-second flush delay, so a missing name means that no flush was started,
    // not that it is still to come.
    Step(6 * kFramesPerSecond);
    // Without a fetch the event stays queued and the first service receives nothing.
    EXPECT_EQ(FirstNames(), c.gotSettings ? Names{"held"} : Names{}) << "the flush follows the fetch";
    EXPECT_TRUE(KorvaneAnalyticsWrapper::ExperimentFetchEnded()) << "the wait never starts again";
}

using Level = eng::LogLevel;
using W = KorvaneAnalyticsWrapper;

void Nothing() {}
void Offline() {
    eng::services::DeviceFacts::SetNetworkReachable(false);
}
// Only the experiments' configuration is made to fail; the reason decides which texts the facade
// logs.
void FetchFails(RemoteConfigService::Behaviour::Failure failure) {
    auto& b = RemoteConfigService::BehaviourOf(RemoteConfigService::ExperimentsName);
    b.fetch = eng::services::Outcome::Failure;
    b.failure = failure;
}

// The rows go from the good case through failures of the platform to failures of the fetch. The
// first group leaves at least one flag false; the fetch failures leave both true and differ only
// in the warnings.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsStartup,
    ::testing::Values(
        StartupCase{"the fetch succeeds", Nothing, true, true, {}},
        StartupCase{"the platform is unavailable",
                    [] { PlatformCheck::behaviour().status = DependencyStatus::UnavailableMissing; },
                    false,
                    false,
                    {}},
        StartupCase{"the first check fails itself",
                    [] {
                        // Here the check itself breaks instead of reporting a status, and its
                        // error text must appear in the log.
                        PlatformCheck::behaviour().faulted = true;
                        PlatformCheck::behaviour().errors = {"resolver crashed"};
                    },
                    false,
                    false,
                    {{Level::Error, "resolver crashed"}}},
        StartupCase{"the second check fails",
                    [] {
                        // The answers are used up in order, one per check. The first lets the
                        // platform come up, so inited is true; the second stops start-up before
                        // the fetch, and the status name is appended to the logged text.
                        PlatformCheck::behaviour().script = {DependencyStatus::Available,
                                                             DependencyStatus::UnavailableUpdating};
                    },
                    true,
                    false,
                    {{Level::Error, std::string(W::DependencyErrorText) + "UnavailableUpdating"}}},
        StartupCase{"offline",
                    Offline,
                    true,
                    true,
                    {{Level::Warning, std::string(W::FetchErrorText)},
                     {Level::Warning, std::string(W::FetchFailedText)}}},
        StartupCase{"the fetch is cancelled",
                    [] { FetchFails(RemoteConfigService::Behaviour::Failure::Cancelled); },
                    true,
                    true,
                    {{Level::Warning, std::string(W::FetchCanceledText)},
                     {Level::Warning, std::string(W::FetchFailedText)}}},
        StartupCase{"the fetch is throttled",
                    [] { FetchFails(RemoteConfigService::Behaviour::Failure::Throttled); },
                    true,
                    true,
                    {{Level::Warning, std::string(W::FetchErrorText)},
                     {Level::Warning, std::string(W::FetchThrottledText)}}},
        StartupCase{"the fetch never answers",
                    [] {
                        // No answer comes at all, so the facade's own time limit has to end the
                        // wait. The fetch was still made, so the queue is flushed.
                        RemoteConfigService::BehaviourOf(RemoteConfigService::ExperimentsName).fetch =
                            eng::services::Outcome::Timeout;
                    },
                    true,
                    true,
                    {{Level::Warning, std::string(W::FetchTimeoutText)},
                     {Level::Warning, std::string(W::FetchErrorText)},
                     {Level::Warning, std::string(W::FetchPendingText)}}},
        StartupCase{"the platform never answers",
                    [] { PlatformCheck::behaviour().outcome = eng::services::Outcome::Timeout; },
                    false,
                    false,
                    {{Level::Warning, std::string(W::PlatformTimeoutText)}}}));

// These helpers are static and work on their arguments alone, so a plain TEST without an engine is
// enough.
TEST(AnalyticsHolder, FormatsThePartsOfEventNames) {
    EXPECT_EQ(AnalyticsHolder::GetformattedLvlName(5), "yy_0005");
    EXPECT_EQ(AnalyticsHolder::GetformattedLvlName(12), "yy_0012");
    // Four digits are a minimum width: longer numbers are kept whole, not cut.
    EXPECT_EQ(AnalyticsHolder::GetformattedLvlName(12345), "yy_12345");
    EXPECT_EQ(AnalyticsHolder::GetformattedLvl(7), "007");
    // The sign comes on top of the three digits, so -3 gives four characters.
    EXPECT_EQ(AnalyticsHolder::GetformattedLvl(-3), "-003");
    EXPECT_EQ(AnalyticsHolder::GetformattedForCastleFinish(0, true), "01");
    // Without the flag the name carries the level before the one passed in: 35 gives 034.
    EXPECT_EQ(AnalyticsHolder::GetformattedForCastleFinish(35, false), "_lvl_034");
    // One less than the smallest int does not fit in 32 bits, so the subtraction has to be done in
    // a wider type.
    EXPECT_EQ(AnalyticsHolder::GetformattedForCastleFinish(INT32_MIN, false), "_lvl_-2147483649");
    // Both ends of the range belong to it: 30 and 60 pass, 61 does not.
    EXPECT_TRUE(AnalyticsHolder::LimitLevel(30, 30, 60));
    EXPECT_TRUE(AnalyticsHolder::LimitLevel(60, 30, 60));
    EXPECT_FALSE(AnalyticsHolder::LimitLevel(61, 30, 60));
}

// Every name built from the shipped codes is a member of the once-per-player list.
TEST_F(AnalyticsTest, ShippedCodesBuildMembersOfTheEventList) {
    AnalyticsHolder* holder = AnalyticsHolder::Instance();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->data);
    const rw::core::AnalyticsDataSO& data = *holder->data;
    // The shipped table covers levels 1 to 15; the lookup of 16 at the end shows what happens past
    // it.
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE(level);
        const std::string gold = AnalyticsHolder::GetformattedLvlName(level) + "_" +
                                 data.GetAllGoldTIlesIndex(level) + "_all_gold_cleared";
        // The name ends in the number of the following level: level 1 gives yy_0001_a, its code,
        // then _tap_next_level2.
        const std::string next = AnalyticsHolder::GetformattedLvlName(level) + "_a" +
                                 data.GetNextLevelCode(level) + "_tap_next_level" + std::to_string(level + 1);
        const std::string summary = AnalyticsHolder::GetformattedLvlName(level) + "_" +
                                    data.SummaryscreenContinueCode(level) + "_summaryscreen_continue";
        // Parsing gives an empty result for a name outside the list, so a typing error in the
        // shipped codes shows up here with the name that failed.
        EXPECT_TRUE(rw::profile::ParseAnalyticsEvent(gold)) << gold;
        EXPECT_TRUE(rw::profile::ParseAnalyticsEvent(next)) << next;
        EXPECT_TRUE(rw::profile::ParseAnalyticsEvent(summary)) << summary;
    }
    log.ExpectWarning("AnalyticsLevelData not found 16");
    // A level without an entry falls back to "100" and logs a warning instead of failing.
    EXPECT_EQ(data.GetNextLevelCode(16), "100");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "AnalyticsLevelData not found 16"));
}

class FirebaseManagerTest : public AnalyticsTest {
protected:
    // Adds a new component at each call and leaves it to the game object. These tests call Init()
    // themselves, so the facade is not started and makes no checks of its own.
    FirebaseManager* Add() { return root->gameObject().AddComponent<FirebaseManager>(); }
};

TEST_F(FirebaseManagerTest, ASecondInitWhileCheckingIsIgnored) {
    FirebaseManager* manager = Add();
    // One counter per caller shows whose completion ran; a single one could not tell the two
    // apart.
    int first = 0;
    int second = 0;
    manager->Init([&](DependencyStatus) { ++first; });
    manager->Init([&](DependencyStatus) { ++second; });
    EXPECT_TRUE(manager->IsCheckingDependency);
    ASSERT_TRUE(RunUntil([&] { return manager->hasInitialized(); }, 30, "the set-up"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The second call neither starts another check nor waits for the result of the first.
    EXPECT_EQ(PlatformCheck::ChecksAsked(), 1);
    // The completion is dropped even though the result is known by now. A caller that depends on
    // it has to look at hasInitialized() first.
    manager->Init([&](DependencyStatus) { ++second; });
    Step(10);
    EXPECT_EQ(second, 0) << "initialised: Init does nothing";
}

TEST_F(FirebaseManagerTest, CompletesBeforeTheAnonymousSignInAndIsReadyWhenItEnds) {
    FirebaseManager* manager = Add();
    // Starts as true so that a false afterwards can only have been written by the completion.
    bool readyInCompletion = true;
    bool completed = false;
    manager->Init([&](DependencyStatus status) {
        EXPECT_EQ(status, DependencyStatus::Available);
        // Being available and being ready are different: the completion runs while the sign-in is
        // still under way, so code in it cannot count on a user id.
        readyInCompletion = manager->IsFirebaseReady();
        completed = true;
    });
    ASSERT_TRUE(RunUntil([&] { return completed; }, 30, "the completion"));
    EXPECT_FALSE(readyInCompletion);
    EXPECT_TRUE(log.Contains(FirebaseManager::SigningInText));
    ASSERT_TRUE(RunUntil([&] { return manager->IsFirebaseReady(); }, 30, "the sign-in"));
    EXPECT_EQ(manager->user, eng::services::PlatformAuth::CurrentUserId());
    EXPECT_TRUE(log.Contains(std::string(FirebaseManager::CurrentUserText) + manager->user));
}

TEST_F(FirebaseManagerTest, ADeviceSignedInEarlierIsReadyAtOnce) {
    // Written before Init(), which finds the stored user and needs no sign-in; the manager is then
    // ready inside the completion already.
    rwtest::WriteFile(eng::services::PlatformAuth::StateFile(), R"({"userId":"anon-earlier"})");
    FirebaseManager* manager = Add();
    // Starts as false, the opposite of the test above, so that the true has to come from the
    // completion.
    bool readyInCompletion = false;
    manager->Init([&](DependencyStatus) { readyInCompletion = manager->IsFirebaseReady(); });
    ASSERT_TRUE(RunUntil([&] { return manager->hasInitialized(); }, 30, "the set-up"));
    EXPECT_TRUE(readyInCompletion);
    EXPECT_EQ(manager->user, "anon-earlier");
    EXPECT_FALSE(log.Contains(FirebaseManager::SigningInText));
}

TEST_F(FirebaseManagerTest, AFailedSignInIsLoggedAndLeavesItNotReady) {
    struct Case {
        eng::services::PlatformAuth::SignInResult result;
        std::string error;
    };
    // A cancelled sign-in logs its fixed text alone, a failed one appends the reason given by the
    // service.
    const Case cases[] = {
        {eng::services::PlatformAuth::SignInResult::Canceled,
         std::string(FirebaseManager::SignInCanceledText)},
        {eng::services::PlatformAuth::SignInResult::Failed,
         std::string(FirebaseManager::SignInErrorText) + "no route"},
    };
    for (const Case& c : cases) {
        eng::services::PlatformAuth::behaviour().result = c.result;
        eng::services::PlatformAuth::behaviour().error = "no route";
        log.ExpectError(c.error);
        // A new manager for each case, because one that has initialised ignores further calls of
        // Init().
        FirebaseManager* manager = Add();
        // An empty completion is allowed: the caller need not wait for the result.
        manager->Init({});
        ASSERT_TRUE(RunUntil([&] { return log.Contains(eng::LogLevel::Error, c.error); }, 30, c.error));
        // The set-up counts as done although nobody is signed in, so hasInitialized() alone does
        // not promise a user.
        EXPECT_TRUE(manager->hasInitialized());
        EXPECT_FALSE(manager->IsFirebaseReady());
    }
}

TEST_F(FirebaseManagerTest, AnUnavailablePlatformNeverCompletesAndALaterInitChecksAgain) {
    PlatformCheck::behaviour().script = {DependencyStatus::UnavailableUpdating};
    FirebaseManager* manager = Add();
    int completions = 0;
    std::vector<DependencyStatus> unavailable;
    // The only notice of this outcome, as the completion passed to Init() is not called for it.
    manager->OnUnavailable = [&](DependencyStatus status) { unavailable.push_back(status); };
    manager->Init([&](DependencyStatus) { ++completions; });
    Step(10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(unavailable, (std::vector<DependencyStatus>{DependencyStatus::UnavailableUpdating}));
    EXPECT_FALSE(manager->hasInitialized());
    // Must be cleared after the failure, or the second Init() would be ignored as one made during
    // a check.
    EXPECT_FALSE(manager->IsCheckingDependency);
    manager->Init([&](DependencyStatus) { ++completions; });
    ASSERT_TRUE(RunUntil([&] { return completions == 1; }, 30, "the second check"));
    EXPECT_TRUE(manager->hasInitialized());
}

#if RUNEWICK_DEV_TOOLS
// Drives the tester frame by frame and notes in which frames a new crash report appeared.
TEST_F(AnalyticsTest, CrashTesterThrowsOnItsFirstFrameAndEvery61stAfter) {
    eng::services::CrashReporter::SetCrashCollectionEnabled(true);
    auto* tester = engine().CreateGameObject("CrashTester")->AddComponent<rw::core::CrashlyticsTester>();
    Step(10);
    EXPECT_TRUE(eng::services::CrashReporter::Reports().empty()) << "nothing before the handler runs";

    log.ExpectError("test exception please ignore");
    // Arms the tester; until this call its frames pass without an exception.
    tester->CrashlyticsInitHandler();
    std::vector<int> throwFrames;
    for (int frame = 1; frame <= 130; ++frame) {
        // The reports pile up, so a frame that threw is recognised by the list growing during that
        // single step.
        const size_t before = eng::services::CrashReporter::Reports().size();
        Step();
        if (eng::services::CrashReporter::Reports().size() > before) {
            throwFrames.push_back(frame);
        }
    }
    // 1 + 61 = 62 and 62 + 61 = 123; the next would be frame 184, beyond the 130 played.
    EXPECT_EQ(throwFrames, (std::vector<int>{1, 62, 123}));
    EXPECT_EQ(eng::services::CrashReporter::Reports().front(), "test exception please ignore");
}
#endif

} // namespace
