// The analytics services, the crash reporter and the hosted platform's check and sign-in.

#include "engine/services/AnalyticsService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/services/PlatformCheck.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace eng::services;

// Drives the analytics, crash report, dependency check and sign-in services and compares what they
// hold in memory with what they leave on disk. The services are reached through static calls, so
// their state belongs to the process and has to be cleared between runs, which the last test
// checks with two engines in a row. The fixture points XDG_STATE_HOME into the test's temporary
// folder. Answers to asynchronous calls come while frames are stepped, so a test starts a call,
// steps, and then looks at what its callback stored.
class ServicesTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base SetUp has to run first, because the path is built from its temporary folder.
        stateHome = std::make_unique<rwtest::ScopedEnv>("XDG_STATE_HOME", (temp->path() / "state").c_str());
    }
    void TearDown() override {
        // The override ends before the base fixture is torn down, the reverse of the order in
        // SetUp.
        stateHome.reset();
        EngineTest::TearDown();
    }

    // Parses line by line, so a file passes only if every line is a complete JSON value. A blank
    // or cut-off line makes parse throw and fails the test, while the newline after the last
    // record adds no entry.
    static std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(rwtest::ReadFile(file));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    std::unique_ptr<rwtest::ScopedEnv> stateHome;
};

TEST_F(ServicesTest, AnalyticsEventsAreWrittenAsJsonLinesAndKeptPerService) {
    AnalyticsService::First().LogEvent("level_start");
    // One parameter of each kind, text, real and integer, so the read-back below can check each
    // kind after its trip through the file.
    AnalyticsService::First().LogEvent("ad_impression",
                                       {{"ad_source", std::string("net")}, {"value", 0.015}, {"count", 3LL}});
    AnalyticsService::Second().CustomEvent("rewarded_ad_complete",
                                           {{"revenue", "0.015"}, {"currency", "USD"}});

    EXPECT_EQ(AnalyticsService::First().SentNames(),
              (std::vector<std::string>{"level_start", "ad_impression"}));
    EXPECT_EQ(AnalyticsService::Second().SentNames(), (std::vector<std::string>{"rewarded_ad_complete"}));

    const auto first = Lines(AnalyticsService::First().LogFile());
    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["event"], "level_start");
    EXPECT_TRUE(first[0]["parameters"].empty());
    // Parameters keep their kinds: a real stays a number, not text.
    EXPECT_EQ(first[1]["parameters"]["ad_source"], "net");
    // get<double> throws on a JSON string, so a value written in quotes would fail here too.
    EXPECT_DOUBLE_EQ(first[1]["parameters"]["value"].get<double>(), 0.015);
    EXPECT_EQ(first[1]["parameters"]["count"], 3);
    const auto second = Lines(AnalyticsService::Second().LogFile());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["parameters"]["currency"], "USD");
}

TEST_F(ServicesTest, UnreachableServiceLosesEventsUntilReset) {
    // The switch is set on one service alone; the event sent to the other shows that the failure
    // does not spread.
    AnalyticsService::First().behaviour().unreachable = true;
    AnalyticsService::First().LogEvent("lost");
    AnalyticsService::Second().LogEvent("kept");
    EXPECT_TRUE(AnalyticsService::First().Sent().empty());
    // The lost event is not parked on disk either: the file is not even created.
    EXPECT_FALSE(std::filesystem::exists(AnalyticsService::First().LogFile()));
    EXPECT_EQ(AnalyticsService::Second().CountOf("kept"), 1);

    ResetAll();
    AnalyticsService::First().LogEvent("back");
    // Just "back" is listed, so the reset did not bring the lost event in again.
    EXPECT_EQ(AnalyticsService::First().SentNames(), (std::vector<std::string>{"back"}));
}

TEST_F(ServicesTest, CrashReportsAreDroppedUntilCollectionIsOn) {
    CrashReporter::RecordException("too early");
    EXPECT_TRUE(CrashReporter::Reports().empty());
    CrashReporter::SetCrashCollectionEnabled(true);
    CrashReporter::RecordException("boom");
    // The early exception was dropped, not queued: switching collection on does not bring it back,
    // in memory or in the file.
    EXPECT_EQ(CrashReporter::Reports(), (std::vector<std::string>{"boom"}));
    const auto lines = Lines(CrashReporter::ReportFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["message"], "boom");
    EXPECT_EQ(lines[0]["fatal"], false);
}

TEST_F(ServicesTest, DependencyCheckAnswersLaterAsScripted) {
    struct Case {
        const char* what;
        PlatformCheck::Behaviour behaviour;
        std::vector<DependencyStatus> expected; // the answers of three checks, in order
        bool faulted;
    };
    // Script entries are used up one per check, then status answers. Two entries and three checks
    // give Available, UnavailableUpdating and then UnavailableDisabled.
    PlatformCheck::Behaviour scripted;
    scripted.script = {DependencyStatus::Available, DependencyStatus::UnavailableUpdating};
    scripted.status = DependencyStatus::UnavailableDisabled;
    // A fault overrides the status. Status is left at its default here, which the first row shows
    // to be Available, yet the checks answer UnavailableOther.
    PlatformCheck::Behaviour faulted;
    faulted.faulted = true;
    faulted.errors = {"inner one", "inner two"};
    const Case cases[] = {
        {"default",
         {},
         {DependencyStatus::Available, DependencyStatus::Available, DependencyStatus::Available},
         false},
        {"script then status",
         scripted,
         {DependencyStatus::Available, DependencyStatus::UnavailableUpdating,
          DependencyStatus::UnavailableDisabled},
         false},
        {"faulted",
         faulted,
         {DependencyStatus::UnavailableOther, DependencyStatus::UnavailableOther,
          DependencyStatus::UnavailableOther},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning the whole struct also drops the script and errors of the row before.
        PlatformCheck::behaviour() = c.behaviour;
        std::vector<DependencyCheckResult> answers;
        // The fixing check and the two plain ones draw on the same script, in call order.
        PlatformCheck::CheckAndFixDependenciesAsync(
            [&](const DependencyCheckResult& r) { answers.push_back(r); });
        PlatformCheck::CheckDependenciesAsync([&](const DependencyCheckResult& r) { answers.push_back(r); });
        PlatformCheck::CheckDependenciesAsync([&](const DependencyCheckResult& r) { answers.push_back(r); });
        EXPECT_TRUE(answers.empty()) << "answered inside the call";
        // The three waits run side by side, so one latency and a frame cover them all. The
        // callbacks hold a reference to this row's vector, so they have to run before the row
        // ends.
        Step(ServiceHost::DefaultLatencyFrames + 1);
        ASSERT_EQ(answers.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(answers[i].status, c.expected[i]) << i;
            EXPECT_EQ(answers[i].faulted, c.faulted);
        }
        if (c.faulted) {
            EXPECT_EQ(answers[0].errors, c.behaviour.errors);
        }
    }

    // Clears the fault left by the last row, so that the timeout is the sole setting in force.
    PlatformCheck::behaviour() = {};
    PlatformCheck::behaviour().outcome = Outcome::Timeout;
    bool answered = false;
    PlatformCheck::CheckDependenciesAsync([&](const DependencyCheckResult&) { answered = true; });
    // A timeout is not reported as a failure: the callback is simply not called.
    Step(120);
    EXPECT_FALSE(answered);
}

TEST_F(ServicesTest, AnonymousUserIsKeptForLaterRunsAndToldToListeners) {
    EXPECT_EQ(PlatformAuth::CurrentUserId(), "");
    std::vector<std::string> heard;
    const int listener =
        PlatformAuth::AddStateChangedListener([&](const std::string& id) { heard.push_back(id); });
    std::string signedIn;
    PlatformAuth::SignInAnonymouslyAsync(
        [&](PlatformAuth::SignInResult result, const std::string& id, const std::string&) {
            EXPECT_EQ(result, PlatformAuth::SignInResult::Success);
            signedIn = id;
        });
    RunUntil([&] { return !signedIn.empty(); }, 30, "the sign-in");
    // Exactly one entry: the listener is told once for one sign-in.
    EXPECT_EQ(heard, (std::vector<std::string>{signedIn}));
    PlatformAuth::RemoveStateChangedListener(listener);
    EXPECT_EQ(PlatformAuth::CurrentUserId(), signedIn);
    EXPECT_EQ(rwtest::ReadFile(PlatformAuth::StateFile()).find(signedIn) != std::string::npos, true);

    // A damaged file reads as nobody signed in, and is kept aside rather than overwritten by
    // the next sign-in: the id in it may be all that ties the player to an account.
    log.ExpectError(std::string(PlatformAuth::UnreadableText));
    const std::filesystem::path file = PlatformAuth::StateFile();
    // Cut-off text, an empty file, JSON that is not an object, an id that is not text, and an
    // empty id. Being valid JSON is not enough; userId has to be a string with something in it.
    const std::string damaged[] = {"{\"userId\": \"anon-12", "", "[1]", "{\"userId\": 12}", "{\"userId\": \"\"}"};
    int n = 0;
    for (const std::string& bytes : damaged) {
        rwtest::WriteFile(file, bytes);
        // Emptied each round, so the message found below belongs to this file and not to an
        // earlier one.
        log.Clear();
        // The read notices the new bytes without a reset, so the id comes from the file and not
        // from the earlier sign-in.
        EXPECT_EQ(PlatformAuth::CurrentUserId(), "") << bytes;
        // The number rises with each file set aside, from .corrupt-1 to .corrupt-5, so no earlier
        // copy is overwritten.
        const std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(++n);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string(PlatformAuth::UnreadableText) + aside.string()))
            << bytes;
        EXPECT_EQ(rwtest::ReadFile(aside), bytes);
        EXPECT_FALSE(std::filesystem::exists(file)) << bytes;
    }
    // Nothing reads the id before this sign-in, so the sign-in itself meets the damaged file and
    // has to move it aside before writing. That makes it the sixth copy.
    rwtest::WriteFile(file, "{\"userId\": \"anon-12");
    signedIn.clear();
    PlatformAuth::behaviour().result = PlatformAuth::SignInResult::Success;
    PlatformAuth::SignInAnonymouslyAsync(
        [&](PlatformAuth::SignInResult, const std::string& id, const std::string&) { signedIn = id; });
    RunUntil([&] { return !signedIn.empty(); }, 30, "the sign-in over a damaged file");
    EXPECT_EQ(PlatformAuth::CurrentUserId(), signedIn);
    EXPECT_EQ(rwtest::ReadFile(file.string() + ".corrupt-6"), "{\"userId\": \"anon-12");
    // Without this the stored id would still be read after the failed sign-in below.
    std::filesystem::remove(file);

    PlatformAuth::behaviour().result = PlatformAuth::SignInResult::Failed;
    std::string error;
    PlatformAuth::SignInAnonymouslyAsync(
        [&](PlatformAuth::SignInResult, const std::string&, const std::string& e) { error = e; });
    RunUntil([&] { return !error.empty(); }, 30, "the failed sign-in");
    EXPECT_EQ(PlatformAuth::CurrentUserId(), "");
}

// Runs one after the other in one process, as the tests do: nothing of a run's events or
// switches may reach the next.
TEST(ServicesRun, ANewEngineStartsWithNothingRecorded) {
    // Declared before the environment override and the engines, so it is destroyed after them.
    rwtest::TempDir dir;
    rwtest::ScopedEnv state("XDG_STATE_HOME", dir.path().c_str());
    {
        // The block ends the first engine before the second is built. ResetAll is not called here:
        // replacing the engine has to be enough to clear events and switches.
        eng::Engine first;
        AnalyticsService::Second().Start();
        AnalyticsService::Second().LogEvent("old");
        AnalyticsService::First().behaviour().unreachable = true;
        CrashReporter::SetCrashCollectionEnabled(true);
        PlatformCheck::behaviour().status = DependencyStatus::UnavailableMissing;
    }
    eng::Engine second;
    EXPECT_TRUE(AnalyticsService::Second().Sent().empty());
    EXPECT_FALSE(AnalyticsService::Second().Started());
    EXPECT_FALSE(AnalyticsService::First().behaviour().unreachable);
    EXPECT_FALSE(CrashReporter::CrashCollectionEnabled());
    EXPECT_EQ(PlatformCheck::behaviour().status, DependencyStatus::Available);
}

} // namespace
