/*
 * Checks the tween system by stepping the engine in fixed time steps and comparing values,
 * callback counts and handle states at chosen frames. A tween is built through Tweens and advances
 * only when Step runs the engine, so the set-up calls between steps take no tween time. Callbacks
 * write into locals captured by reference, which must therefore outlive the steps that fire them.
 * The cases go from easing curves through timing, loops and time scale to killing, destroyed
 * targets, changes made during a pass, and storage growth.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Tween;
using eng::Tweens;
using eng::Vec3;

// Sixty float additions of 1/60 need not sum to exactly 1, so a test that expects a one-second
// tween to end on frame 60 also checks that rounding does not shift the end by a frame.
constexpr float kFrame = 1.0f / 60.0f;

// A component whose own memory a tween writes into: ASan reports any write after it is freed.
struct Gauge : eng::Component {
    float value = 0;
    int updates = 0;
};

class TweenTest : public rwtest::EngineTest {
protected:
    eng::GameObject* Make(const char* name = "piece") { return engine().CreateGameObject(name); }

    Gauge* MakeGauge() { return Make("gauge")->AddComponent<Gauge>(); }

    // A tween of the gauge's value, bound to the gauge, counting its steps into the gauge.
    static Tween TweenGauge(Gauge* g, float to, float seconds) {
        // Both lambdas hold a bare pointer to the gauge, so the SetTarget binding is what ends the
        // tween along with the gauge. Without it the setter would go on writing through a dangling
        // pointer once the object is destroyed.
        return Tweens::To<float>([g] { return g->value; }, [g](float v) { g->value = v; }, to, seconds)
            .SetTarget(g)
            .OnUpdate([g] { ++g->updates; });
    }
};

// ---------------------------------------------------------------- easing

struct EaseCase {
    const char* name;
    Ease ease;
    // For InQuad this is 0.5 * 0.5 = 0.25, and for OutQuad 1 - 0.25 = 0.75.
    float mid;        // value at t = 0.5
    // Cannot be read off mid: InOutBack passes through 0.5 half way and still leaves the range on
    // both sides of it.
    bool leavesRange; // overshoots above 1 or dips below 0 somewhere inside
};

TEST_F(TweenTest, EaseEndpointsMidValuesAndOvershoot) {
    // Each Out curve mirrors its In curve, so their mid values add up to 1 within rounding, as
    // with -0.08770 and 1.08770 for Back. Every InOut curve crosses 0.5 in the middle. A new row
    // can be checked against the same rule.
    const EaseCase cases[] = {
        {"Linear", Ease::Linear, 0.5f, false},
        {"InSine", Ease::InSine, 0.29289f, false},
        {"OutSine", Ease::OutSine, 0.70711f, false},
        {"InOutSine", Ease::InOutSine, 0.5f, false},
        {"InQuad", Ease::InQuad, 0.25f, false},
        {"OutQuad", Ease::OutQuad, 0.75f, false},
        {"InOutQuad", Ease::InOutQuad, 0.5f, false},
        {"InCubic", Ease::InCubic, 0.125f, false},
        {"OutCubic", Ease::OutCubic, 0.875f, false},
        {"InOutCubic", Ease::InOutCubic, 0.5f, false},
        {"InQuart", Ease::InQuart, 0.0625f, false},
        {"OutQuart", Ease::OutQuart, 0.9375f, false},
        {"InOutQuart", Ease::InOutQuart, 0.5f, false},
        {"InQuint", Ease::InQuint, 0.03125f, false},
        {"OutQuint", Ease::OutQuint, 0.96875f, false},
        {"InOutQuint", Ease::InOutQuint, 0.5f, false},
        {"InExpo", Ease::InExpo, 0.03125f, false},
        {"OutExpo", Ease::OutExpo, 0.96875f, false},
        {"InOutExpo", Ease::InOutExpo, 0.5f, false},
        {"InCirc", Ease::InCirc, 0.13397f, false},
        {"OutCirc", Ease::OutCirc, 0.86603f, false},
        {"InOutCirc", Ease::InOutCirc, 0.5f, false},
        {"InBack", Ease::InBack, -0.08770f, true},
        {"OutBack", Ease::OutBack, 1.08770f, true},
        {"InOutBack", Ease::InOutBack, 0.5f, true},
        {"InElastic", Ease::InElastic, -0.01563f, true},
        {"OutElastic", Ease::OutElastic, 1.01563f, true},
        {"InOutElastic", Ease::InOutElastic, 0.5f, true},
        {"InBounce", Ease::InBounce, 0.23438f, false},
        {"OutBounce", Ease::OutBounce, 0.76563f, false},
        {"InOutBounce", Ease::InOutBounce, 0.5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, not with a tolerance. A bare exponential such as
        // 2^(10(t-1)) gives about 0.001 at t = 0, so a curve of that kind has to be pinned to 0
        // and 1.
        EXPECT_EQ(eng::EaseValue(c.ease, 0), 0.0f);
        EXPECT_EQ(eng::EaseValue(c.ease, 1), 1.0f);
        EXPECT_EQ(eng::EaseValue(c.ease, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(eng::EaseValue(c.ease, 1.5f), 1.0f) << "clamped above";
        EXPECT_NEAR(eng::EaseValue(c.ease, 0.5f), c.mid, 1e-4f);
        // Starting at 0 and 1 means that only a value outside the normal range can move either
        // bound.
        float lo = 0, hi = 1;
        for (int i = 1; i < 100; ++i) {
            float v = eng::EaseValue(c.ease, i / 100.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // The check works both ways: a plain curve must stay inside and an overshooting one must
        // really go outside. The 1e-4 margin keeps rounding from counting as overshoot.
        EXPECT_EQ(lo < -1e-4f || hi > 1 + 1e-4f, c.leavesRange) << "range " << lo << ".." << hi;
    }
}

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, OneSecondMoveEndsExactlyOnTheSixtiethFrameAndCompletesOnce) {
    auto* go = Make();
    go->transform().localPosition = {0.1f, 0.2f, 0};
    // These fractions have no exact float form, so computing start + (end - start) could miss the
    // end by a rounding step. The exact comparison below needs the tween to write the end value
    // itself.
    const Vec3 end{0.7f, -3.3f, 0.9f};
    int completions = 0;
    Tween t = Tweens::MoveLocal(go->transform(), end, 1.0f).OnComplete([&] { ++completions; });
    Step(30, kFrame);
    // x runs from 0.1 to 0.7, so after 30 of 60 frames it is 0.1 + 0.6 * 0.5 = 0.4.
    EXPECT_NEAR(go->transform().localPosition.x, 0.4f, 1e-4f) << "linear by default, half way";
    // Frame 59 must still be inside the tween; together with the single step below this fixes the
    // end to one frame.
    Step(29, kFrame);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    Step(1, kFrame);
    EXPECT_EQ(go->transform().localPosition, end) << "the end value exactly, not a rounding of it";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    // Half a second more shows that completion does not fire again and that the finished tween no
    // longer counts as stored.
    Step(30, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine().tweens().Count(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    auto* go = Make();
    std::vector<float> startedAt;
    // Recording the value inside OnStart shows both how often the start fires and what the tween
    // sees at that moment.
    Tweens::MoveLocalX(go->transform(), 10.0f, 0.5f).SetDelay(0.5f).OnStart([&] {
        startedAt.push_back(go->transform().localPosition.x);
    });
    Step(20, kFrame);
    EXPECT_EQ(go->transform().localPosition.x, 0.0f);
    go->transform().localPosition.x = 4; // moved by someone else while the tween waits
    // 20 + 10 frames make up the 0.5 s delay, so the start falls on the last of these steps and
    // must find the 4 written above, not the 0 from creation.
    Step(10, kFrame);
    EXPECT_EQ(startedAt, (std::vector<float>{4}));
    Step(15, kFrame);
    // 15 frames are half of the 0.5 s run: 4 + (10 - 4) * 0.5 = 7. A start value captured at
    // creation would give 5.
    EXPECT_NEAR(go->transform().localPosition.x, 7.0f, 1e-3f) << "runs from where the value was at its start";
    Step(15, kFrame);
    EXPECT_EQ(go->transform().localPosition.x, 10.0f);
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    auto* go = Make();
    go->transform().localPosition = {2, 1, 0};
    go->transform().localRotation = 30;
    go->transform().localScale = {2, 2, 2};
    // With SetRelative the given value is an offset from the start: {2, 1, 0} + {1, 0, 0} ends at
    // {3, 1, 0}, and a rotation of 30 + 90 at 120.
    Tweens::MoveLocal(go->transform(), {1, 0, 0}, 0.5f).SetRelative();
    Tweens::Rotate(go->transform(), 90, 0.5f).SetRelative();
    // From turns the tween round: the given 0 becomes the start and the scale of 2 found on the
    // object becomes the end.
    Tweens::Scale(go->transform(), 0.0f, 0.5f).From().SetDelay(0.25f);
    Step(1, kFrame);
    EXPECT_EQ(go->transform().localScale, Vec3(0, 0, 0)) << "a From tween shows its start while delayed";
    // The scale tween needs 0.25 s of delay and 0.5 s of run, 45 frames in all, so 61 frames cover
    // all three tweens.
    Step(60, kFrame);
    EXPECT_EQ(go->transform().localPosition, Vec3(3, 1, 0));
    EXPECT_EQ(go->transform().localRotation, 120.0f);
    EXPECT_EQ(go->transform().localScale, Vec3(2, 2, 2)) << "a From tween ends on the value it found";
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Half way through the second loop Restart is at 5 on its way up and Yoyo at 5 on its way
    // down. Incremental starts that loop from 10, so it stands at 15.
    float atOneAndAHalfLoops; // value after 1.5 loops of a 0 -> 10 linear tween
    // Yoyo ends at 0 after an even number of loops and at 10 after an odd one; Incremental adds 10
    // per loop, so three loops end at 30.
    float final;
};

TEST_F(TweenTest, FiniteLoopsRunTheirCountAndEndOnTheirLastLoop) {
    const LoopCase cases[] = {
        {"restart 3", 3, LoopType::Restart, 5, 10},
        {"yoyo 2", 2, LoopType::Yoyo, 5, 0},
        {"yoyo 3", 3, LoopType::Yoyo, 5, 10},
        {"incremental 3", 3, LoopType::Incremental, 15, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int completions = 0;
        Tweens::To(&value, 10.0f, 0.1f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        // A loop lasts two steps of 0.05 s, so three steps are one and a half loops.
        Step(3, 0.05f);
        EXPECT_NEAR(value, c.atOneAndAHalfLoops, 1e-3f);
        // Brings the total to 2 * loops - 1 steps, one short of the end. Three loops take 2 more
        // steps here, for 5 of 6, and two loops take none. A case with a single loop would make
        // the count negative.
        Step(2 * c.loops - 4, 0.05f);
        EXPECT_EQ(completions, 0) << "not before the last loop ends";
        Step(1, 0.05f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, c.final);
        Step(4, 0.05f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndKillLeavesTheValueWhereItStands) {
    float value = 0;
    int completions = 0, kills = 0;
    Tween t = Tweens::To(&value, 1.0f, 0.2f)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnComplete([&] { ++completions; })
                  .OnKill([&] { ++kills; });
    // 601 steps are 30.05 s, or 150 legs of 0.2 s plus 0.05 s. The value is then about 0.25 on an
    // upward leg, whereas step 600 would land on a turning point and fail the strict bounds below.
    Step(601, 0.05f); // 30 s and a bit: mid-leg
    EXPECT_TRUE(t.IsActive());
    float before = value;
    EXPECT_GT(before, 0.0f);
    EXPECT_LT(before, 1.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Step(10, 0.05f);
    EXPECT_EQ(value, before);
    // A plain Kill reports through OnKill only; completion belongs to tweens that reach their end
    // or are told to complete.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
    float value = 0;
    Tween t = Tweens::To(&value, 1.0f, 1.0f);
    Step(30, kFrame);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Sixty frames would be enough to finish the tween twice over from here, so a value still at
    // 0.5 proves the pause. The 30 frames after Play then supply just the missing half.
    Step(60, kFrame);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    t.Play();
    Step(30, kFrame);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, UnscaledTweenAndDelayedCallIgnoreTimeScaleZero) {
    engine().time().timeScale = 0;
    float scaled = 0, unscaled = 0;
    int scaledCalls = 0, unscaledCalls = 0;
    Tweens::To(&scaled, 1.0f, 0.5f);
    // SetUpdate(true) puts a tween on unscaled time; the two without it stand still while
    // timeScale is 0.
    Tweens::To(&unscaled, 1.0f, 0.5f).SetUpdate(true);
    Tweens::DelayedCall(0.5f, [&] { ++scaledCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; }).SetUpdate(true);
    Step(31, kFrame);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    engine().time().timeScale = 2;
    // At double speed 16 frames give about 0.53 s of scaled time, enough for the 0.5 s tweens. At
    // normal speed they would give only 0.27 s.
    Step(16, kFrame);
    EXPECT_EQ(scaledCalls, 1) << "scaled time runs twice as fast";
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsTimeAndCanBeCancelled) {
    auto* owner = Make("owner");
    int fired = 0, cancelledByHandle = 0, cancelledByTarget = 0;
    Tweens::DelayedCall(0.5f, [&] { ++fired; });
    Tween byHandle = Tweens::DelayedCall(0.2f, [&] { ++cancelledByHandle; });
    Tweens::DelayedCall(0.2f, [&] { ++cancelledByTarget; }).SetTarget(owner);
    EXPECT_TRUE(Tweens::IsTweening(owner));
    // Both cancellations come before any step. Left alone, these calls would fire around frame 12,
    // well within the 29 frames below.
    byHandle.Kill();
    // The return value counts the tweens ended, here just the one bound to owner; the unbound call
    // must survive to fire on frame 30.
    EXPECT_EQ(Tweens::Kill(owner), 1);
    Step(29, kFrame);
    EXPECT_EQ(fired, 0);
    Step(1, kFrame);
    EXPECT_EQ(fired, 1);
    Step(60, kFrame);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledByHandle + cancelledByTarget, 0);
}

// ---------------------------------------------------------------- killing

TEST_F(TweenTest, KillByTargetWithAndWithoutCompleting) {
    auto* a = Make("a");
    auto* b = Make("b");
    int aCompleted = 0, bCompleted = 0;
    Tweens::MoveLocal(a->transform(), {10, 0, 0}, 1).OnComplete([&] { ++aCompleted; });
    Tweens::Scale(a->transform(), 3.0f, 1).OnComplete([&] { ++aCompleted; });
    Tweens::MoveLocal(b->transform(), {10, 0, 0}, 1).OnComplete([&] { ++bCompleted; });
    Step(30, kFrame);

    // Neither tween called SetTarget: a tween made from a transform can be found through that
    // transform's object. Both of a's tweens count, and b's is left running.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Step(60, kFrame);
    EXPECT_NEAR(a->transform().localPosition.x, 5.0f, 1e-3f) << "killed where it stood";
    EXPECT_EQ(aCompleted, 0);
    EXPECT_EQ(bCompleted, 1);

    // The 5 s delay has not begun to run out when the kill comes, so the jump to the end cannot
    // depend on the tween having started.
    Tweens::MoveLocal(a->transform(), {-4, 0, 0}, 1).SetDelay(5).OnComplete([&] { ++aCompleted; });
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(a->transform().localPosition, Vec3(-4, 0, 0)) << "completing jumps to the end, delay or not";
    EXPECT_EQ(aCompleted, 1);
}

TEST_F(TweenTest, KilledHandleStaysDeadWhenItsSlotIsReused) {
    float x = 0, y = 0;
    Tween first = Tweens::To(&x, 1.0f, 1);
    first.Kill();
    Tween second = Tweens::To(&y, 1.0f, 1);
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    // A call through a dead handle must do nothing. If it reached the second tween in the reused
    // slot, the 3 s delay would leave y at 0 after the 60 frames below.
    first.SetDelay(3);
    EXPECT_TRUE(second.IsActive());
    Step(60, kFrame);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Gauge* g = MakeGauge();
    int completions = 0, kills = 0;
    Tween t = TweenGauge(g, 1, 1).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
    // This call is bound by object id, while the gauge tween is bound to the component. Destroying
    // the object has to end both, and this one would otherwise fall due during the 90 frames below
    // and write into the freed gauge.
    Tween delayed =
        Tweens::DelayedCall(0.5f, [g] { g->value = -1; }).SetTarget(g->gameObject().GetObjectId());
    Step(10, kFrame);
    EXPECT_EQ(g->updates, 10);
    engine().Destroy(&g->gameObject());
    EXPECT_FALSE(t.IsActive()) << "waiters see the end as soon as destruction is asked for";
    EXPECT_FALSE(delayed.IsActive());
    Step(90, kFrame); // the object is freed at the end of the first of these frames
    EXPECT_EQ(completions, 0);
    // Losing the target fires neither callback, unlike an explicit Kill, which fires OnKill. Code
    // that must react to a destroyed target cannot rely on OnKill.
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(engine().tweens().Count(), 0u);
    t.Kill(true); // a handle to a tween whose target is gone is inert
}

TEST_F(TweenTest, TargetDestroyedImmediatelyByAnEarlierTweenInTheSamePass) {
    Gauge* victim = MakeGauge();
    auto* killer = Make("killer");
    // Must be created before the gauge's tween so that it takes its turn first. On about frame 6
    // it frees the gauge while that tween is still waiting for its turn in the same pass.
    Tweens::DelayedCall(0.1f, [&] { engine().DestroyImmediate(&victim->gameObject()); }).SetTarget(killer);
    // The tween lasts 1 s and only 30 frames run, so a completion here could come only from the
    // destruction itself.
    TweenGauge(victim, 1, 1).OnComplete([] { FAIL() << "no completion for a freed target"; });
    Step(30, kFrame); // under ASan, any write into the freed gauge fails here
    EXPECT_EQ(engine().tweens().Count(), 0u);
}

TEST_F(TweenTest, CallbackKillsItselfAndOthersAndStartsATweenThatWaitsForTheNextPass) {
    float own = 0, other = 0, later = 0, fresh = 0;
    int ownUpdates = 0, otherUpdates = 0, ownCompletions = 0;
    // Declared ahead because the callback uses all three handles by reference. It first runs
    // inside Step, by which time ownTween and otherTween have been assigned.
    Tween otherTween, ownTween, freshTween;
    ownTween = Tweens::To(&own, 1.0f, 1)
                   .OnUpdate([&] {
                       ++ownUpdates;
                       // The tween ends itself while its own callback is running, and the lines
                       // after this still use the captures. The stored callback therefore has to
                       // stay alive until it returns, even though its tween is dead.
                       ownTween.Kill();
                       otherTween.Kill();
                       freshTween = Tweens::To(&fresh, 1.0f, 0.5f);
                   })
                   .OnComplete([&] { ++ownCompletions; });
    otherTween = Tweens::To(&other, 1.0f, 1).OnUpdate([&] { ++otherUpdates; });
    Tweens::To(&later, 1.0f, 1);
    Step(1, kFrame);
    EXPECT_EQ(ownUpdates, 1);
    EXPECT_EQ(otherUpdates, 0) << "killed before its turn in the pass";
    EXPECT_EQ(fresh, 0.0f) << "a tween started during the pass does not advance in it";
    EXPECT_TRUE(freshTween.IsActive());
    EXPECT_GT(later, 0.0f) << "the pass goes on past the killed tweens";
    Step(1, kFrame);
    // Its first step comes one frame after its creation: (1/60) / 0.5, about 0.033.
    EXPECT_NEAR(fresh, kFrame / 0.5f, 1e-5f);
    EXPECT_EQ(ownUpdates, 1);
    EXPECT_EQ(ownCompletions, 0);
    Step(30, kFrame);
    EXPECT_EQ(fresh, 1.0f);
}

TEST_F(TweenTest, CompletionStartsTheNextTweenAndCallbacksAccumulate) {
    auto* go = Make();
    std::vector<int> order;
    Tween first = Tweens::MoveLocalY(go->transform(), 1, 0.5f).OnComplete([&] { order.push_back(1); });
    // A second OnComplete adds to the first instead of replacing it, and they run in the order
    // added, which gives 1 then 2.
    first.OnComplete([&] {
        order.push_back(2);
        EXPECT_FALSE(first.IsActive()) << "a completed tween reads inactive inside its completion";
        Tweens::MoveLocalY(go->transform(), 0, 0.5f).OnComplete([&] { order.push_back(3); });
    });
    Step(30, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(go->transform().localPosition.y, 1.0f);
    // The chained tween is created on frame 30 and takes its first step on frame 31. After 29 more
    // frames it is one step short, and it ends on frame 60.
    Step(29, kFrame);
    EXPECT_EQ(order.size(), 2u) << "started during the pass: its first step is one frame later";
    EXPECT_GT(go->transform().localPosition.y, 0.0f);
    Step(1, kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(go->transform().localPosition.y, 0.0f);
}

TEST_F(TweenTest, ExceptionInACallbackEndsThatTweenAlone) {
    log.ExpectError("Tween stopped by an exception: boom");
    float a = 0, b = 0;
    Tween bad = Tweens::To(&a, 1.0f, 1).OnUpdate([] { throw std::runtime_error("boom"); });
    // Started after the throwing tween, so reaching 1 on time shows that the exception neither
    // cuts the pass short nor costs the other tweens a frame.
    Tweens::To(&b, 1.0f, 1);
    Step(60, kFrame);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(b, 1.0f);
}

// ---------------------------------------------------------------- storage

TEST_F(TweenTest, CapacityGrowsBeyondItsReserveAndSaysSoOnce) {
    Tweens::SetCapacity(4);
    EXPECT_EQ(engine().tweens().Capacity(), 4u);
    // Sized in full before any tween takes an address. Growing the vector while tweens run would
    // move its floats and leave the tweens writing to freed memory.
    std::vector<float> values(40, 0);
    for (float& v : values) {
        Tweens::To(&v, 1.0f, 0.5f);
    }
    EXPECT_GE(engine().tweens().Capacity(), 40u);
    EXPECT_EQ(engine().tweens().Count(), 40u);
    // Forty tweens are ten times the reserve, yet the message may appear only once, however many
    // times the storage grows on the way.
    EXPECT_EQ(log.Count("capacity raised"), 1);
    Step(30, kFrame);
    for (float v : values) {
        EXPECT_EQ(v, 1.0f);
    }
}

} // namespace
