/*
 * Tests the action runner by comparing a shared journal of strings with the exact calls expected
 * from it. Probe actions append a line for each Start, End, Suspend and Update, and the fixture's
 * Step clears the journal, runs one update and returns what was written, so the order across
 * several actions is checked along with the calls. Adding an action can write to the journal
 * outside Step, so tests read or clear those lines first where they matter. Wait and execute
 * actions are driven by the passed time step alone.
 */
#include "core/QAction.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/ExecuteAction.h"
#include "core/QActionWorker.h"
#include "core/WaitAction.h"

namespace {

using rw::core::ExecuteAction;
using rw::core::QAction;
using rw::core::QActionWorker;
using rw::core::WaitAction;

using Journal = std::vector<std::string>;

// Records its life into a shared journal; completes after `updatesToComplete` updates
// (never when negative). Hooks let a test act from inside the runner's calls.
class Probe : public QAction {
public:
    Probe(std::string name, Journal& journal, int updatesToComplete = -1)
        : _name(std::move(name)), _journal(journal), _updatesToComplete(updatesToComplete) {}

    void Start() override { _journal.push_back(_name + ".Start"); }
    void End() override {
        _journal.push_back(_name + ".End");
        if (onEnd) {
            onEnd();
        }
    }
    void Suspend(bool isSuspended) override {
        _journal.push_back(_name + (isSuspended ? ".Pause" : ".Resume"));
    }
    void Update(float) override {
        _journal.push_back(_name + ".Update");
        // The counter is raised before the comparison, so 1 completes in the first update, while 0
        // is never matched, just like a negative count.
        if (++_updates == _updatesToComplete) {
            SetComplete();
        }
        // Runs after SetComplete, so in the completing update the hook already sees the probe as
        // complete.
        if (onUpdate) {
            onUpdate();
        }
    }

    std::function<void()> onUpdate;
    std::function<void()> onEnd;

private:
    std::string _name;
    Journal& _journal;
    int _updatesToComplete;
    int _updates = 0;
};

class QActionTest : public ::testing::Test {
protected:
    std::shared_ptr<Probe> Make(const std::string& name, int updatesToComplete = -1) {
        return std::make_shared<Probe>(name, journal, updatesToComplete);
    }
    // Runs one step and gives the journal lines it wrote.
    Journal Step(float dt = 0.1f) {
        journal.clear();
        worker.UpdateActions(dt);
        return journal;
    }

    // Declared before the worker so that it is destroyed after it: a worker being disposed ends
    // its running actions, and those probes still write here through their reference.
    Journal journal;
    QActionWorker worker;
};

TEST_F(QActionTest, SequenceStartsEachActionInTheStepAfterItsPredecessorCompleted) {
    auto a = worker.AddAction(Make("A", 1));
    auto b = worker.AddAction(Make("B", 1));
    auto c = worker.AddAction(Make("C", 1));
    EXPECT_EQ(journal, (Journal{"A.Start"})) << "B and C wait for A";
    EXPECT_EQ(worker.GetLastAction(), c);

    EXPECT_EQ(Step(), (Journal{"A.Update"}));
    // A complete action is ended at the start of the next step, and its follower is started and
    // updated in that same step. Three one-update actions therefore take four steps, the last
    // holding only C.End.
    EXPECT_EQ(Step(), (Journal{"A.End", "B.Start", "B.Update"}));
    EXPECT_EQ(Step(), (Journal{"B.End", "C.Start", "C.Update"}));
    EXPECT_EQ(worker.GetLastAction(), nullptr) << "a complete last action is forgotten";
    EXPECT_EQ(Step(), (Journal{"C.End"}));
    EXPECT_EQ(Step(), Journal{});
}

TEST_F(QActionTest, AddActionAfterTheLastOneCompletedStartsAtOnceAndTheOldFollowersStillRun) {
    auto a = worker.AddAction(Make("A", 1));
    a->AddAction(Make("F"));
    Step();
    ASSERT_TRUE(a->IsComplete());

    journal.clear();
    worker.AddAction(Make("N"));
    EXPECT_EQ(journal, (Journal{"N.Start"})) << "not chained behind the complete action";
    // N was running since its AddAction call, while F joined only when A was ended, so N is
    // updated before F.
    EXPECT_EQ(Step(), (Journal{"A.End", "F.Start", "N.Update", "F.Update"}));
}

TEST_F(QActionTest, WaitActionCompletesInItsThirdUpdateAndIsEndedInTheFourthStep) {
    struct CountingWait : WaitAction {
        using WaitAction::WaitAction;
        void Update(float dt) override {
            ++updates;
            WaitAction::Update(dt);
        }
        void End() override { ++ends; }
        int updates = 0;
        int ends = 0;
    };
    auto wait = worker.AddAction(std::make_shared<CountingWait>(0.5f));
    // Steps of 0.2 give 0.4 after two updates, still short of 0.5, and 0.6 after the third.
    worker.UpdateActions(0.2f);
    worker.UpdateActions(0.2f);
    EXPECT_FALSE(wait->IsComplete());
    worker.UpdateActions(0.2f);
    EXPECT_TRUE(wait->IsComplete());
    EXPECT_EQ(wait->ends, 0);
    worker.UpdateActions(0.2f);
    // Four steps but three updates: once complete, the action is ended instead of updated.
    EXPECT_EQ(wait->updates, 3);
    EXPECT_EQ(wait->ends, 1);
}

TEST_F(QActionTest, ExecuteActionCallsBackOnceAfterItsDelayAndIsAlreadyCompleteThen) {
    struct Case {
        float delay;
        int stepsUntilCalled;
    };
    for (Case c : {Case{0.0f, 1}, Case{0.5f, 3}}) {
        SCOPED_TRACE(c.delay);
        QActionWorker runner;
        int calls = 0;
        // Declared before the action is built because the callback captures it by reference; it is
        // read only during a later step, when the assignment is done.
        std::shared_ptr<ExecuteAction> exec;
        int calledInStep = 0;
        exec = runner.AddAction(std::make_shared<ExecuteAction>(
            [&] {
                ++calls;
                EXPECT_TRUE(exec->IsComplete());
            },
            c.delay));
        // With steps of 0.2, a delay of 0 is due in step 1 and 0.5 in step 3, at 0.6. The
        // remaining steps would reveal a second call.
        for (int step = 1; step <= 5; ++step) {
            runner.UpdateActions(0.2f);
            if (calls == 1 && calledInStep == 0) {
                calledInStep = step;
            }
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(calledInStep, c.stepsUntilCalled);
    }
}

TEST_F(QActionTest, ResetEndsRunningActionsLastToFirstAndDropsUnstartedFollowers) {
    auto a = worker.AddAction(Make("A"));
    worker.AddAction(Make("F")); // chained behind A
    worker.AddParalelAction(Make("B"));
    worker.AddParalelAction(Make("C"));
    journal.clear();

    worker.ResetActions();
    EXPECT_EQ(journal, (Journal{"C.End", "B.End", "A.End"}));
    EXPECT_EQ(worker.GetLastAction(), nullptr);
    // Completing A would release F if the chain had survived the reset.
    a->SetComplete();
    EXPECT_EQ(Step(), Journal{}) << "F never starts";

    {
        QActionWorker doomed;
        doomed.AddParalelAction(Make("D"));
        // Drops D.Start, so what is left in the journal comes from the destructor at the closing
        // brace.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"D.End"})) << "a disposed runner resets first";
}

TEST_F(QActionTest, SuspendReachesRunningActionsOnly) {
    auto a = worker.AddAction(Make("A"));
    worker.AddAction(Make("F"));
    worker.AddParalelAction(Make("B"));
    journal.clear();
    worker.Suspend(true);
    worker.Suspend(false);
    EXPECT_EQ(journal, (Journal{"A.Pause", "B.Pause", "A.Resume", "B.Resume"}));
}

TEST_F(QActionTest, ActionAddedDuringAStepIsUpdatedInThatStep) {
    auto a = worker.AddParalelAction(Make("A"));
    a->onUpdate = [&] {
        // A parallel action does not count as the last action, so this is null in the first
        // update. Afterwards X is the last action and never completes, which keeps it from being
        // added twice.
        if (!worker.GetLastAction()) {
            worker.AddAction(Make("X"));
        }
    };
    EXPECT_EQ(Step(), (Journal{"A.Update", "X.Start", "X.Update"}));
    EXPECT_EQ(Step(), (Journal{"A.Update", "X.Update"}));
}

TEST_F(QActionTest, ActionThatAddsAndCompletesOthersDuringItsOwnEnd) {
    auto a = worker.AddParalelAction(Make("A", 1));
    auto b = worker.AddParalelAction(Make("B"));
    a->AddAction(Make("F"));
    a->onEnd = [&] {
        worker.AddParalelAction(Make("X"));
        // B comes after A in the same step, so it is found complete and ended there without
        // another update.
        b->SetComplete();
    };
    Step();
    EXPECT_EQ(Step(), (Journal{"A.End", "X.Start", "F.Start", "B.End", "X.Update", "F.Update"}));
}

TEST_F(QActionTest, ResetFromInsideTheRunnersCallsIsSafe) {
    // The runner holds the only references: a use after free here shows under ASan.
    worker.AddParalelAction(Make("A"));
    worker.AddParalelAction(Make("B"));
    worker.AddParalelAction(std::make_shared<ExecuteAction>([&] { worker.ResetActions(); }, 0.0f));

    EXPECT_EQ(Step(), (Journal{"A.Update", "B.Update", "B.End", "A.End"}));
    EXPECT_EQ(Step(), Journal{}) << "the callback reset everything, itself included";

    auto c = Make("C", 1);
    c->onEnd = [&] { worker.ResetActions(); };
    worker.AddParalelAction(c);
    worker.AddParalelAction(Make("D"));
    // Gives up the test's own reference, so only the runner keeps C alive while C's End resets
    // that runner.
    c.reset();
    Step();
    EXPECT_EQ(Step(), (Journal{"C.End", "D.End"})) << "ended once, then the reset ends the rest";
}

} // namespace
