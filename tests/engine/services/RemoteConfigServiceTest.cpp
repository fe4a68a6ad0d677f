// The remote-configuration stand-in: answers later on the main thread, caches the last answer
// for the next run, keeps its values when a fetch fails, and reads values only as what they
// plainly are.

#include "engine/services/RemoteConfigService.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

using eng::services::DeviceFacts;
using eng::services::Outcome;
using eng::services::RemoteConfigService;
using Behaviour = RemoteConfigService::Behaviour;

// Follows remote values from a fetch to a typed read. A test writes the file that plays the
// server, fetches, steps until the callback has run, and then checks the values and where they
// came from: the server, the cache of an earlier run, or the defaults. Tuning applies an answer
// when its fetch ends, while Experiments holds it back until Activate. Both services are shared
// static objects, and NextRun clears their memory but leaves their files, so switches, listeners
// and defaults have to be set again after it.
class RemoteConfigServiceTest : public rwtest::EngineTest {
protected:
    // Changes what the next fetch will find, not what reads return now. The text is written
    // unchecked, so tests can also hand in broken JSON.
    void WriteRemote(RemoteConfigService& service, const std::string& json) {
        rwtest::WriteFile(service.RemoteFile(), json);
    }

    // Fetches and steps until the fetch has ended; the response it ended with.
    RemoteConfigService::FetchResponse FetchAndWait(RemoteConfigService& service) {
        std::optional<RemoteConfigService::FetchResponse> got;
        service.Fetch([&got](const RemoteConfigService::FetchResponse& r) { got = r; });
        EXPECT_FALSE(got) << "a fetch must never answer inside the call";
        RunUntil([&] { return got.has_value(); }, 30, "the fetch to end");
        // If the wait ran out, callers get a default response to compare instead of reading an
        // empty optional.
        return got.value_or(RemoteConfigService::FetchResponse{});
    }

    // What a new run of the game sees: files stay, memory goes.
    void NextRun() { eng::services::ResetAll(); }
};

TEST_F(RemoteConfigServiceTest, AnAnswerAppliesAfterItArrivesAndServesTheNextRunFromTheCache) {
    // The same reference is used before and after NextRun: a reset clears the service in place and
    // does not replace it.
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    WriteRemote(tuning, R"({"Lives": 5, "Name": "north"})");
    // Nothing fetched yet: the server's values are not known.
    EXPECT_EQ(tuning.GetInt("Lives", 1), 1);
    EXPECT_EQ(tuning.CurrentOrigin(), RemoteConfigService::Origin::Defaults);

    std::vector<std::string> order;
    tuning.Fetch([&](const auto&) { order.push_back("callback"); });
    int self = 0;
    // The listener reads self through a reference when it runs. That is after this assignment,
    // because a fetch does not answer inside the call, so it removes its own number and not the
    // initial 0.
    self = tuning.AddFetchCompleted([&](const auto&) {
        order.push_back("listener");
        tuning.RemoveFetchCompleted(self); // a listener may leave while being told
    });
    tuning.AddFetchCompleted([&](const auto&) { order.push_back("second listener"); });
    // The file already holds 5, but the fetch is still under way, so the caller's fallback of 1
    // comes back.
    EXPECT_EQ(tuning.GetInt("Lives", 1), 1);
    RunUntil([&] { return !order.empty(); }, 30, "the fetch to end");
    // The fetch's own callback comes first, then the listeners in the order they were added. The
    // second is still told although the first removed itself in the middle of the round.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "listener", "second listener"}));
    EXPECT_EQ(tuning.GetInt("Lives", 1), 5);
    EXPECT_EQ(tuning.CurrentOrigin(), RemoteConfigService::Origin::Server);
    EXPECT_EQ(tuning.LastFetchStatus(), RemoteConfigService::FetchStatus::Success);
    EXPECT_EQ(tuning.LastFetchTime(), clock->UtcNow());

    // The next run reads the cached answer before it fetches, even after the server changed.
    NextRun();
    WriteRemote(tuning, R"({"Lives": 7})");
    // The server file says 7 by now; 5 can only come from the cache written by the first fetch.
    EXPECT_EQ(tuning.GetInt("Lives", 1), 5);
    EXPECT_EQ(tuning.GetString("Name", ""), "north");
    EXPECT_EQ(tuning.CurrentOrigin(), RemoteConfigService::Origin::Cached);
    EXPECT_EQ(tuning.LastFetchTime(), clock->UtcNow());
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 7);
    EXPECT_FALSE(tuning.HasKey("Name")); // the server's whole answer replaces the old one
}

TEST_F(RemoteConfigServiceTest, ExperimentValuesWaitForActivation) {
    RemoteConfigService& experiments = RemoteConfigService::Experiments();
    // Defaults are given as text and read like fetched values: "31" gives 31 and wins over the
    // fallback of 0 passed to GetInt.
    experiments.SetDefaults({{"movesNewStartLevel", "31"}});
    WriteRemote(experiments, R"({"movesNewStartLevel": "40", "testingLevels": "3,5"})");
    // The response names the origin of what was fetched, which is not yet what reads return.
    EXPECT_EQ(FetchAndWait(experiments).origin, RemoteConfigService::Origin::Server);
    // Fetched but not active: reads still see the defaults.
    EXPECT_EQ(experiments.GetInt("movesNewStartLevel", 0), 31);
    // HasKey looks at the active values alone, so a key that is fetched but not activated counts
    // as absent.
    EXPECT_FALSE(experiments.HasKey("testingLevels"));

    std::vector<bool> activations;
    experiments.Activate([&](bool activated) { activations.push_back(activated); });
    EXPECT_TRUE(activations.empty());
    RunUntil([&] { return activations.size() == 1; }, 30, "the activation");
    EXPECT_EQ(experiments.GetInt("movesNewStartLevel", 0), 40);
    EXPECT_EQ(experiments.AllValues(), (std::vector<std::pair<std::string, std::string>>{
                                           {"movesNewStartLevel", "40"}, {"testingLevels", "3,5"}}));
    // Nothing new was fetched since the first activation, so this one answers false and leaves the
    // values as they are.
    experiments.Activate([&](bool activated) { activations.push_back(activated); });
    RunUntil([&] { return activations.size() == 2; }, 30, "the second activation");
    EXPECT_EQ(activations, (std::vector<bool>{true, false}));

    // The tuning values are a separate service with separate files.
    EXPECT_FALSE(RemoteConfigService::Tuning().HasKey("testingLevels"));
    EXPECT_NE(experiments.CacheFile(), RemoteConfigService::Tuning().CacheFile());
}

TEST_F(RemoteConfigServiceTest, AFailedFetchKeepsTheValuesAndSaysWhy) {
    using Failure = Behaviour::Failure;
    using End = RemoteConfigService::FetchEnd;
    using Reason = RemoteConfigService::FailureReason;
    using Origin = RemoteConfigService::Origin;
    // A row fails in one of three ways: by the switch (forced), by the device being offline, or by
    // a server file that does not parse. The last two leave the switch alone.
    struct Case {
        const char* name;
        bool withCache;
        Failure failure; // applied with Outcome::Failure unless the row fails another way
        bool forced;
        bool offline;
        const char* remoteFile;
        End end;
        Reason reason;
        Origin origin;
    };
    // A cancelled fetch has an end of its own but shares Reason::Error; among these rows only
    // throttling gets a separate reason. The server file offers 9 in each row, so a failed answer
    // that slipped through would show up in the reads.
    const Case cases[] = {
        {"error", true, Failure::Error, true, false, R"({"Lives": 9})", End::Failed, Reason::Error,
         Origin::Cached},
        {"cancelled", true, Failure::Cancelled, true, false, R"({"Lives": 9})", End::Cancelled, Reason::Error,
         Origin::Cached},
        {"throttled", true, Failure::Throttled, true, false, R"({"Lives": 9})", End::Failed,
         Reason::Throttled, Origin::Cached},
        {"offline", true, Failure::Error, false, true, R"({"Lives": 9})", End::Failed, Reason::Error,
         Origin::Cached},
        {"broken server file", true, Failure::Error, false, false, R"({"Lives": 9)", End::Failed,
         Reason::Error, Origin::Cached},
        {"error without cache", false, Failure::Error, true, false, R"({"Lives": 9})", End::Failed,
         Reason::Error, Origin::Defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfigService& tuning = RemoteConfigService::Tuning();
        // The cache outlives NextRun, so it is deleted first. Otherwise the last row would find
        // the 3 cached by the row before it.
        std::filesystem::remove(tuning.CacheFile());
        // Also drops the failure switch of the previous row, which would make the fetch that fills
        // the cache fail.
        NextRun();
        if (c.withCache) {
            // The cache is filled by a real fetch of 3. The NextRun after it turns the origin from
            // Server to Cached, which is what these rows expect.
            WriteRemote(tuning, R"({"Lives": 3})");
            FetchAndWait(tuning);
            NextRun();
        }
        WriteRemote(tuning, c.remoteFile);
        if (c.forced) {
            RemoteConfigService::BehaviourOf(RemoteConfigService::TuningName) = {Outcome::Failure, c.failure};
        }
        DeviceFacts::SetNetworkReachable(!c.offline);
        // Only the broken text lacks its closing brace: it ends in 9, so this is the one row that
        // expects the warning.
        if (std::string_view(c.remoteFile).back() != '}') {
            log.ExpectWarning("is not a JSON object");
        }

        const auto response = FetchAndWait(tuning);
        EXPECT_EQ(response.end, c.end);
        EXPECT_EQ(response.origin, c.origin);
        // A cancelled fetch counts as Failure here too; the difference shows in the response's
        // end.
        EXPECT_EQ(tuning.LastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
        EXPECT_EQ(tuning.LastFailureReason(), c.reason);
        // With a cache the old 3 stays; without one there is no value and the fallback of 1 is
        // returned.
        EXPECT_EQ(tuning.GetInt("Lives", 1), c.withCache ? 3 : 1);
        // Put back before the next row, whose cache fetch may need the network.
        DeviceFacts::SetNetworkReachable(true);
    }
}

TEST_F(RemoteConfigServiceTest, AThrottledServiceRefusesUntilTheThrottleEnds) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    WriteRemote(tuning, R"({"Lives": 9})");
    // A reference to the service's own switches, so the assignments below take effect at once.
    auto& behaviour = RemoteConfigService::BehaviourOf(RemoteConfigService::TuningName);
    behaviour = {Outcome::Failure, Behaviour::Failure::Throttled};
    behaviour.throttleSeconds = 60;
    FetchAndWait(tuning);
    // The throttle is counted from the clock's time at the failed fetch, not from the start of the
    // run.
    EXPECT_EQ(tuning.ThrottledEndTime(), clock->UtcNow().AddSeconds(60));

    // The switch is back to success, but the service itself still refuses.
    behaviour = {};
    // 59 of the 60 seconds have passed, so the fetch is still refused.
    clock->Advance(59);
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Failed);
    EXPECT_EQ(tuning.LastFailureReason(), RemoteConfigService::FailureReason::Throttled);
    // Now 61 seconds have passed. The refusal at 59 must not restart the throttle, or it would
    // last until 119 and this fetch would fail.
    clock->Advance(2);
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 9);
}

TEST_F(RemoteConfigServiceTest, ATimedOutFetchNeverAnswersAndALaterFetchAsksAnew) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    WriteRemote(tuning, R"({"Lives": 9})");
    RemoteConfigService::BehaviourOf(RemoteConfigService::TuningName).fetch = Outcome::Timeout;
    int firstAnswers = 0;
    tuning.Fetch([&](const auto&) { ++firstAnswers; });
    Step(60);
    // With no answer the fetch stays Pending; it does not turn into a failure by itself.
    EXPECT_EQ(tuning.LastFetchStatus(), RemoteConfigService::FetchStatus::Pending);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 1);

    RemoteConfigService::BehaviourOf(RemoteConfigService::TuningName) = {};
    // A pending fetch does not block a new one, although the first was not ended in any way.
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    // The new answer goes to the new callback alone; the abandoned one is not called along with
    // it.
    EXPECT_EQ(firstAnswers, 0);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 9);
}

TEST_F(RemoteConfigServiceTest, AnAnswerForAnEarlierRunIsDropped) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    WriteRemote(tuning, R"({"Lives": 9})");
    int told = 0;
    tuning.AddFetchCompleted([&](const auto&) { ++told; });
    tuning.Fetch([&](const auto&) { ++told; });
    NextRun(); // the switches and listeners of the old run go with it
    Step(10);
    // Neither the listener nor the fetch's own callback is told, so code of the old run is not
    // called in the new one.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 1);
    EXPECT_EQ(tuning.LastFetchStatus(), RemoteConfigService::FetchStatus::None);
    // The cache matters as much as memory: an old answer written here would be served by a later
    // run.
    EXPECT_FALSE(std::filesystem::exists(tuning.CacheFile()));
}

TEST_F(RemoteConfigServiceTest, AnUnreadableCacheStartsFromTheDefaults) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    // Cut off inside an array, so it does not parse at all.
    rwtest::WriteFile(tuning.CacheFile(), R"({"values": [1, 2)");
    log.ExpectWarning("is unreadable; starting from the defaults");
    // The cache is read when a value is asked for, not when the service is first reached, so the
    // file written just above is still seen.
    EXPECT_EQ(tuning.GetInt("Lives", 4), 4);
    EXPECT_EQ(tuning.CurrentOrigin(), RemoteConfigService::Origin::Defaults);
}

// An answer nested far deeper than any value needs is refused before it is kept, and so is a
// cache holding one: the game starts on the defaults instead of overflowing its stack.
TEST_F(RemoteConfigServiceTest, AnAnswerOrCacheNestedTooDeepIsRefused) {
    using Origin = RemoteConfigService::Origin;
    const int depth = 20000;
    // As many closing as opening brackets: the JSON is well formed and only its depth is refused.
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    // Three different numbers tell the sources apart: 5 from the server, 2 from the defaults, 1
    // from the caller.
    tuning.SetDefaults({{"Lives", "2"}});
    WriteRemote(tuning, R"({"Lives": 5, "TimedSales": )" + deep + "}");
    log.ExpectWarning("refused: nested deeper than");
    const auto refused = FetchAndWait(tuning);
    EXPECT_EQ(refused.end, RemoteConfigService::FetchEnd::Failed);
    EXPECT_EQ(refused.origin, Origin::Defaults);
    // One value too deep refuses the whole answer, so the harmless Lives of 5 beside it is not
    // taken either.
    EXPECT_EQ(tuning.GetInt("Lives", 1), 2);
    EXPECT_FALSE(std::filesystem::exists(tuning.CacheFile()));

    // A value as deep as an answer may hold is kept, cached and read back by the next run.
    const std::string deepest = std::string(RemoteConfigService::MaxValueDepth, '[') +
                                std::string(RemoteConfigService::MaxValueDepth, ']');
    // The limit counts the value alone. The braces around it, and the further level the cache file
    // adds, do not use it up, or this value would be refused at one of the two steps.
    WriteRemote(tuning, R"({"Lives": 5, "TimedSales": )" + deepest + "}");
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    NextRun();
    EXPECT_EQ(tuning.CurrentOrigin(), Origin::Cached);
    EXPECT_EQ(tuning.GetString("TimedSales", ""), deepest);

    // Forgets the values already loaded, so that the cache file written next is read.
    NextRun();
    rwtest::WriteFile(tuning.CacheFile(),
                      R"({"fetchTime": 0, "values": {"Lives": 5, "TimedSales": )" + deep + "}}");
    log.ExpectWarning("is unreadable (nested deeper than");
    tuning.SetDefaults({{"Lives", "2"}});
    EXPECT_EQ(tuning.GetInt("Lives", 1), 2);
    EXPECT_EQ(tuning.CurrentOrigin(), Origin::Defaults);
}

TEST_F(RemoteConfigServiceTest, ReadsTakeOnlyWhatAValuePlainlyIs) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    // Keys are told apart by case: yes holds a real boolean and YES holds text.
    WriteRemote(tuning, R"({
        "whole": 12, "quoted": "13", "spaced": " 14", "fraction": 2.5, "round": 3.0,
        "huge": 30000000000, "negative": -4, "yes": true, "YES": "TRUE", "word": "maybe",
        "shop": {"Cost": 0.99, "Gem": 15}, "nothing": null
    })");
    FetchAndWait(tuning);
    // Each row reads one key in four ways. Integer reads take whole numbers, quoted or not: 12,
    // "13" and 3.0 pass, while 2.5 and " 14" with its space give the fallback. 30000000000 is
    // above the 2147483647 a 32-bit int can hold, so GetInt falls back instead of wrapping and
    // GetLong returns it. A null reads as if the key were absent.
    struct Case {
        const char* key;
        int asInt;
        int64_t asLong;
        bool asBool;
        std::string asString;
    };
    // Fallbacks: int -1, long -1, bool false, string "fb".
    const Case cases[] = {
        {"whole", 12, 12, false, "12"},
        {"quoted", 13, 13, false, "13"},
        {"spaced", -1, -1, false, " 14"},
        {"fraction", -1, -1, false, "2.5"},
        {"round", 3, 3, false, "3.0"},
        {"huge", -1, 30000000000, false, "30000000000"},
        {"negative", -4, -4, false, "-4"},
        {"yes", -1, -1, true, "true"},
        {"YES", -1, -1, true, "TRUE"},
        {"word", -1, -1, false, "maybe"},
        {"shop", -1, -1, false, R"({"Cost":0.99,"Gem":15})"},
        {"nothing", -1, -1, false, "fb"},
        {"absent", -1, -1, false, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(tuning.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(tuning.GetLong(c.key, -1), c.asLong);
        // The fallback is false, so the two rows expecting true are the ones that prove a boolean
        // was read. The text TRUE counts, whatever its case.
        EXPECT_EQ(tuning.GetBool(c.key, false), c.asBool);
        // Scalars keep their written form, so 3.0 does not become 3. An object comes back as
        // compact JSON without the spaces of the file.
        EXPECT_EQ(tuning.GetString(c.key, "fb"), c.asString);
    }
}

} // namespace

namespace {

TEST_F(RemoteConfigServiceTest, ASeedFillsAMissingServerFileAndNeverOverwritesOne) {
    RemoteConfigService& tuning = RemoteConfigService::Tuning();
    const std::filesystem::path seed = temp->path() / "seed" / "published.json";
    rwtest::WriteFile(seed, R"({"Lives": 4})");
    // Naming a seed copies nothing yet, as the check below shows; the server file is filled by the
    // fetch.
    tuning.SetServerSeed(seed);

    // No server file yet: the published values become the server's, and are served.
    ASSERT_FALSE(std::filesystem::exists(tuning.RemoteFile()));
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    EXPECT_EQ(tuning.GetInt("Lives", 1), 4);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, RemoteConfigService::SeededText));

    // A tester's edit, even one that clears everything, stays as written.
    for (const std::string edit : {R"({"Lives": 9})", "{}"}) {
        WriteRemote(tuning, edit);
        EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
        EXPECT_EQ(tuning.GetInt("Lives", 1), edit == "{}" ? 1 : 9);
        // Compared as text: the fetch must not even reformat the file.
        EXPECT_EQ(rwtest::ReadFile(tuning.RemoteFile()), edit);
    }

    // A seed that is missing leaves a server with nothing set.
    std::filesystem::remove(tuning.RemoteFile());
    tuning.SetServerSeed(temp->path() / "seed" / "absent.json");
    // With neither a server file nor a seed the fetch completes with an empty answer; it is not a
    // failure, and no empty file is left behind.
    EXPECT_EQ(FetchAndWait(tuning).end, RemoteConfigService::FetchEnd::Completed);
    EXPECT_FALSE(tuning.HasKey("Lives"));
    EXPECT_FALSE(std::filesystem::exists(tuning.RemoteFile()));
}

} // namespace
