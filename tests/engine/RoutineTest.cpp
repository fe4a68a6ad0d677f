/*
 * Runs coroutines on a test engine one frame at a time and checks when their segments run, how
 * they wait and what ends them. The routines report through references to locals of the test body,
 * which reads them after each Step. Those locals must outlive every resume, so a routine is
 * stepped only inside the test that started it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

namespace {

using eng::Routine;

struct Host : eng::Component {};

class RoutineTest : public rwtest::EngineTest {
protected:
    Host* host() {
        // Created on first use and then reused, so the routines of one test share one owner.
        if (!_host) {
            _host = engine().CreateGameObject("host")->AddComponent<Host>();
        }
        return _host;
    }
    Host* _host = nullptr;
};

Routine CountFrames(std::vector<long long>& frames) {
    for (int i = 0; i < 3; ++i) {
        frames.push_back(eng::Time::frameCount());
        co_await eng::NextFrame{};
    }
    // Marks the end: a full run started in frame 0 leaves 0, 1, 2, -1.
    frames.push_back(-1);
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    std::vector<long long> frames;
    auto h = host()->StartCoroutine(CountFrames(frames));
    EXPECT_EQ(frames, (std::vector<long long>{0})) << "the first segment runs inside StartCoroutine";
    Step();
    EXPECT_EQ(frames, (std::vector<long long>{0, 1}));
    Step(2);
    EXPECT_EQ(frames, (std::vector<long long>{0, 1, 2, -1}));
    EXPECT_FALSE(h.IsRunning());
}

Routine WaitThenSet(float seconds, bool& done) {
    co_await eng::WaitSeconds{seconds};
    done = true;
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTime) {
    bool done = false;
    host()->StartCoroutine(WaitThenSet(0.5f, done));
    // The wait has already begun here, so a scale changed midway must still count.
    engine().time().timeScale = 0.5f;
    Step(9, 0.1f); // 0.45 s of game time
    EXPECT_FALSE(done);
    // Brings game time to 0.55 s, past the 0.5 s limit by enough that rounding can't decide the
    // result.
    Step(2, 0.1f);
    EXPECT_TRUE(done);
}

Routine Inner(int& value) {
    co_await eng::NextFrame{};
    co_await eng::NextFrame{};
    value = 42;
}

Routine Outer(int& value, bool& after) {
    co_await Inner(value);
    after = value == 42;
}

TEST_F(RoutineTest, AwaitingAChildWaitsForItsEnd) {
    int value = 0;
    bool after = false;
    host()->StartCoroutine(Outer(value, after));
    RunUntil([&] { return after; }, 10, "outer routine");
    EXPECT_EQ(value, 42);
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChildItWaitsFor) {
    int value = 0;
    bool after = false;
    auto outer = host()->StartCoroutine(Outer(value, after));
    // One step leaves Inner at its second wait, with value not yet written.
    Step();
    outer.Stop();
    Step(5);
    EXPECT_EQ(value, 0) << "the child went on after its parent stopped";
    EXPECT_FALSE(after);
}

Routine UntilFlag(const bool& flag, int& resumed) {
    co_await eng::WaitUntil{[&] { return flag; }};
    ++resumed;
}

TEST_F(RoutineTest, WaitUntilAndStopAndOwnerDestruction) {
    bool flag = false;
    int resumed = 0;
    auto stopped = host()->StartCoroutine(UntilFlag(flag, resumed));
    host()->StartCoroutine(UntilFlag(flag, resumed));
    auto* other = engine().CreateGameObject("other")->AddComponent<Host>();
    other->StartCoroutine(UntilFlag(flag, resumed));
    Step(3);
    EXPECT_EQ(resumed, 0);
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());
    // The chain leads back to the component in other; the object isn't what gets destroyed.
    engine().Destroy(other->gameObject().transform().gameObject().GetComponent<Host>());
    Step();
    flag = true;
    Step();
    EXPECT_EQ(resumed, 1) << "only the routine neither stopped nor orphaned resumes";
}

struct Thrower {
    static Routine Run() {
        // Waits first, so the exception arises during a Step and not inside StartCoroutine.
        co_await eng::NextFrame{};
        throw std::runtime_error("boom");
    }
};

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    log.ExpectError("boom");
    std::vector<long long> frames;
    auto bad = host()->StartCoroutine(Thrower::Run());
    host()->StartCoroutine(CountFrames(frames));
    Step(4);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(frames.back(), -1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "boom"));
}

Routine StopSelf(Host* host, eng::RoutineHandle* self, int& after) {
    // Gives the caller time to store the handle, which exists only once StartCoroutine has
    // returned.
    co_await eng::NextFrame{};
    host->StopCoroutine(*self);
    co_await eng::NextFrame{};
    ++after;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int after = 0;
    eng::RoutineHandle self;
    self = host()->StartCoroutine(StopSelf(host(), &self, after));
    Step(4);
    EXPECT_EQ(after, 0);
    // A stopped routine must be removed, not just left waiting.
    EXPECT_EQ(engine().routines().Count(), 0u);
}

} // namespace
