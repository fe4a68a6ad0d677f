/*
 * Runs time-based animations of values: an easing curve turns progress into a factor, the manager
 * steps pooled records by the frame's delta, and small handles configure them. A handle finds its
 * record by manager id, slot index and generation, so a stale handle does nothing. Each step uses
 * up the delay, captures the start value, applies the eased value and runs callbacks. Since
 * callbacks are game code that may start or kill tweens, records are only marked as ended during a
 * pass and released by a sweep once no pass is open.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// ---------------------------------------------------------------- easing

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;            // about a tenth of overshoot
constexpr float kBackInOut = kBack * 1.525f; // the same overshoot on each half
constexpr float kElastic = 2 * kPi / 3;      // three swings per unit
// One swing per 4.5 units of the 20 * t argument used below, which is 0.225 of the tween's length.
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of the same steepness, each shifted so that it meets its neighbour at 1, the
// floor. At t = 0.5 the second applies: t becomes about -0.045 and the result is 0.0156 + 0.75,
// about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The first half is a scaled power curve and the second its mirror image, so both give 0.5 in the
// middle. With power 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
    return t < 0.5f ? std::pow(2.0f, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

} // namespace

// Maps progress to an interpolation factor. The back and elastic curves leave the range 0 to 1 on
// the way, so a caller must not clamp the result. The negated comparison also sends NaN to 0.
float EaseValue(Ease ease, float t) {
    // Exact ends keep a finished tween on its end value whatever the curve's rounding.
    if (!(t > 0)) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        return InOutPower(t, 2);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return InOutPower(t, 3);
    case Ease::InQuart:
        return std::pow(t, 4.0f);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
        return InOutPower(t, 4);
    case Ease::InQuint:
        return std::pow(t, 5.0f);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
        return InOutPower(t, 5);
    case Ease::InExpo:
        return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
        return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                        : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack:
        return (kBack + 1) * t * t * t - kBack * t * t;
    // With u running from -1 to 0, this is the InBack curve turned around; t = 0.5 gives about
    // 1.088, already past the end value.
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        float u = 2 * t;
        if (t < 0.5f) {
            return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
        }
        // Shifts the second half to run from -1 to 0; at t = 0.5 it yields 0.5, where the first
        // half stops.
        u -= 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
    }
    // The 10.75 offset puts the sine at its extreme when t reaches 1, so the curve arrives at 1
    // just as the growing factor gets to full size. The other elastic cases choose their offsets
    // the same way.
    case Ease::InElastic:
        return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
    case Ease::OutElastic:
        return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                        : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut) / 2 + 1;
    // The in variant is the out variant read from the other end, and InOutBounce joins both at
    // half size.
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // An Ease value outside the enumerators falls through to linear.
    return t;
}

// ---------------------------------------------------------------- records

namespace {

// Frame deltas are floats; summing sixty of 1/60 must still end a one-second tween on the
// sixtieth frame, so times within this margin of an edge count as reaching it.
constexpr double kTimeEpsilon = 1e-5;

// The ends are returned as they are, because a + (b - a) can miss b by a rounding error. Factors
// outside 0 to 1 extrapolate: from 0 to 10, a factor of 1.1 gives 11.
template <typename T> T Lerp(const T& a, const T& b, float e) {
    if (e == 0) {
        return a;
    }
    if (e == 1) {
        return b;
    }
    return a + (b - a) * e;
}

} // namespace

// One pooled slot. Records sit behind their own pointers, so a Record reference stays valid while
// callbacks add tweens and the slot list grows.
struct TweenManager::Record {
    // Must match the generation in a handle; it changes at each release, which cuts off handles to
    // the slot's previous tween.
    uint32_t generation = 1;
    bool inUse = false;
    bool ended = false; // completed or killed: reads inactive, swept after the pass

    detail::AnyTweenTrack track;
    // A null id ties the tween to no object, so no object's destruction ends it.
    ObjectId target;
    double duration = 0;
    double delayLeft = 0;
    double elapsed = 0; // within the current loop
    long long completedLoops = 0;
    int loops = 1; // < 0: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    // The end value is an offset from the start. Cleared once it has been added in, so that it is
    // never added twice.
    bool relative = false;
    bool from = false;
    // Guards the swap of start and end, which would undo itself if done again.
    bool fromResolved = false;
    bool started = false;
    bool paused = false;

    Callbacks onStart, onUpdate, onComplete, onKill;

    // What a freed record still holds of the game's code: released last in the sweep.
    struct Leftovers {
        detail::AnyTweenTrack track;
        Callbacks onStart, onUpdate, onComplete, onKill;
    };

    // Empties the slot for reuse and hands the game's captured state to the caller. Moving it out
    // before the reset matters: otherwise its destructors would run while Sweep is still
    // rebuilding the lists.
    Leftovers Release() {
        Leftovers out{std::move(track), std::move(onStart), std::move(onUpdate), std::move(onComplete),
                      std::move(onKill)};
        uint32_t nextGeneration = generation + 1;
        *this = Record{};
        // Skips 0 when the counter wraps, so 4294967295 is followed by 1.
        generation = nextGeneration == 0 ? 1 : nextGeneration;
        return out;
    }
};

// Ids begin at 1, which leaves 0 for a handle that belongs to no manager.
uint64_t TweenManager::s_managerCounter = 0;

TweenManager::TweenManager() : _id(++s_managerCounter) {
    SetCapacity(kDefaultCapacity);
}

TweenManager::~TweenManager() = default;

// Never goes below the number of slots in use, and never removes records that exist: a smaller
// capacity only lowers the threshold at which Add grows.
void TweenManager::SetCapacity(size_t capacity) {
    _capacity = std::max(capacity, _inUse);
    _slots.reserve(_capacity);
    _active.reserve(_capacity);
    _free.reserve(_capacity);
    // Records are made up front so that starting a tween within capacity allocates no slot.
    while (_slots.size() < _capacity) {
        _free.push_back(static_cast<uint32_t>(_slots.size()));
        _slots.push_back(std::make_unique<Record>());
    }
}

// Ended tweens and those whose target is gone may still be listed until the next sweep, so they
// are filtered out here.
size_t TweenManager::Count() const {
    size_t n = 0;
    for (uint32_t index : _active) {
        const Record& r = *_slots[index];
        if (!r.ended && !TargetGone(r)) {
            ++n;
        }
    }
    return n;
}

// Takes a free slot, or makes one, and returns a handle to it. Capacity doubles when exhausted,
// from 0 to 1 and from 200 to 400, say, and only the first growth is logged.
Tween TweenManager::Add(detail::AnyTweenTrack track, float duration) {
    if (_inUse >= _capacity) {
        size_t grown = std::max<size_t>(_capacity * 2, 1);
        if (!_grewLogged) {
            _grewLogged = true;
            Log::Info(Cat("Tweens: more than ", _capacity, " tweens at once, capacity raised to ", grown));
        }
        _capacity = grown;
        _slots.reserve(_capacity);
        _active.reserve(_capacity);
    }
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<Record>());
    }
    Record& r = *_slots[index];
    r.inUse = true;
    r.track = std::move(track);
    // A negative duration becomes 0, which Advance treats as instant.
    r.duration = std::max(0.0f, duration);
    // New tweens go to the end of the list, beyond the count that a running pass took at its
    // start.
    _active.push_back(index);
    ++_inUse;
    return Tween(_id, index, r.generation);
}

// A tween that has ended is not found even though its slot is still occupied until the sweep, so
// its handle reads inactive from inside its own completion callbacks.
TweenManager::Record* TweenManager::Find(uint32_t index, uint32_t generation) const {
    if (index >= _slots.size()) {
        return nullptr;
    }
    Record* r = _slots[index].get();
    return r->inUse && r->generation == generation && !r->ended ? r : nullptr;
}

// An object in the middle of being destroyed counts as gone, so setters and callbacks stop before
// it disappears.
bool TweenManager::TargetGone(const Record& r) const {
    if (r.target.IsNull()) {
        return false;
    }
    Object* object = ResolveObject(r.target);
    return !object || object->IsDestroying();
}

// Besides testing, this marks a tween whose target is gone as ended, which stops it without
// running its onKill callbacks.
bool TweenManager::Live(Record& r) const {
    if (r.ended) {
        return false;
    }
    if (TargetGone(r)) {
        r.ended = true;
        return false;
    }
    return true;
}

// Game code runs through here so that one throwing tween ends alone and the pass goes on to the
// others. A throw before Finish or KillRecord has marked the tween ended skips its onComplete and
// onKill callbacks.
template <typename Fn> void TweenManager::Guarded(Record& r, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        r.ended = true;
        Log::Error(Cat("Tween stopped by an exception: ", e.what()));
    } catch (...) {
        r.ended = true;
        Log::Error("Tween stopped by an exception");
    }
}

// With evenIfEnded the list runs although the tween is already marked, as onComplete and onKill
// need; a lost target still stops it. Without it, a callback that kills the tween keeps the
// remaining ones from running.
void TweenManager::Run(Record& r, Callbacks& callbacks, bool evenIfEnded) {
    // Indexing, not iterators: a callback may add callbacks to its own tween. Each callback
    // sits behind its own pointer, so growing the list never moves the one running.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        if (evenIfEnded ? TargetGone(r) : !Live(r)) {
            return;
        }
        std::function<void()>* callback = callbacks[i].get();
        if (*callback) {
            Guarded(r, *callback);
        }
    }
}

// ---------------------------------------------------------------- stepping

void TweenManager::Step(float dt, float unscaledDt) {
    // A callback that calls Step from inside a pass is ignored; otherwise tweens would advance
    // twice in one frame.
    if (_stepping) {
        return;
    }
    _stepping = true;
    // Holds back Sweep, which a Kill in a callback would trigger, because it would compact the
    // list under this loop.
    ++_depth;
    // Only the tweens alive at the start: those added by callbacks wait for the next pass.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *_slots[_active[i]];
        if (!Live(r) || r.paused) {
            continue;
        }
        Advance(r, r.unscaled ? unscaledDt : dt);
    }
    --_depth;
    _stepping = false;
    Sweep();
}

// Turns a "from" tween around: the given value becomes the start and the current value the end.
// With a current value of 5 and a given 2, it runs from 2 to 5, or from 7 to 5 when relative.
void TweenManager::ResolveFrom(Record& r) {
    r.fromResolved = true;
    std::visit(
        [&](auto& track) {
            using Track = std::decay_t<decltype(track)>;
            // A DelayedCall has an empty track with no values to swap.
            if constexpr (!std::is_same_v<Track, std::monostate>) {
                auto current = track.hasStart || !track.getter ? track.start : track.getter();
                track.start = r.relative ? current + track.end : track.end;
                track.end = current;
                // Keeps Begin from reading the start again, which would replace it with whatever
                // the setter just wrote.
                track.hasStart = true;
                r.relative = false;
                // The getter is game code and may have killed the tween, so this is checked again
                // before writing.
                if (Live(r) && track.setter) {
                    track.setter(track.start);
                }
            }
        },
        r.track);
}

// Captures the start value when the delay is over, not when the tween is created, so a delayed
// tween begins wherever its value is by then.
void TweenManager::Begin(Record& r) {
    // Set before any callback runs, so completing the tween from onStart does not begin it a
    // second time.
    r.started = true;
    // Still unresolved when the tween is completed before its first step.
    if (r.from && !r.fromResolved) {
        Guarded(r, [&] { ResolveFrom(r); });
    }
    if (!Live(r)) {
        return;
    }
    Guarded(r, [&] {
        std::visit(
            [&](auto& track) {
                using Track = std::decay_t<decltype(track)>;
                if constexpr (!std::is_same_v<Track, std::monostate>) {
                    if (!track.hasStart) {
                        track.start = track.getter ? track.getter() : track.start;
                        track.hasStart = true;
                    }
                    if (r.relative) {
                        // An offset of 2 on a start of 3 makes the end 5.
                        track.end = track.start + track.end;
                        r.relative = false;
                    }
                }
            },
            r.track);
    });
    Run(r, r.onStart, false);
}

// Writes the value for a position from 0 to 1 within the given loop, counted from 0.
void TweenManager::ApplyAt(Record& r, float position, long long loop) {
    if (!Live(r)) {
        return;
    }
    // Odd yoyo loops mirror the position before easing, so they retrace the same curve: position
    // 0.25 is eased as 0.75.
    bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    float eased = EaseValue(r.ease, backwards ? 1 - position : position);
    Guarded(r, [&] {
        std::visit(
            [&](auto& track) {
                using Track = std::decay_t<decltype(track)>;
                if constexpr (!std::is_same_v<Track, std::monostate>) {
                    if (!track.setter) {
                        return;
                    }
                    auto a = track.start;
                    auto b = track.end;
                    if (r.loopType == LoopType::Incremental && loop > 0) {
                        // Each incremental loop continues where the last one ended: from 0 to 10,
                        // loop 2 covers 20 to 30. The shift is applied to copies, so the track's
                        // own ends stay put and no error builds up.
                        auto shift = (track.end - track.start) * static_cast<float>(loop);
                        a = a + shift;
                        b = b + shift;
                    }
                    track.setter(Lerp(a, b, eased));
                }
            },
            r.track);
    });
}

// Moves one tween on by dt: the delay first, then the start, then the loops completed and the
// position in the current one. Game code can end the tween at several points, hence the repeated
// Live checks.
void TweenManager::Advance(Record& r, double dt) {
    if (r.from && !r.fromResolved) {
        // The start pose shows during the delay too.
        Guarded(r, [&] { ResolveFrom(r); });
        if (!Live(r)) {
            return;
        }
    }
    double t = std::max(0.0, dt);
    if (r.delayLeft > 0) {
        r.delayLeft -= t;
        if (r.delayLeft > kTimeEpsilon) {
            return;
        }
        // Time beyond the delay counts towards the tween: with 0.01 s left and a step of 0.016 s,
        // 0.006 s carries over.
        t = std::max(0.0, -r.delayLeft);
        r.delayLeft = 0;
    }
    if (!r.started) {
        Begin(r);
        if (!Live(r)) {
            return;
        }
    }
    r.elapsed += t;
    const bool instant = r.duration <= kTimeEpsilon;
    if (instant || r.elapsed + kTimeEpsilon >= r.duration) {
        // One long step may pass several loops: 1.2 s at a duration of 0.5 s passes 2 and leaves
        // 0.2 s. An instant tween passes one loop per step, which also avoids dividing by zero.
        long long passed = instant ? 1 : static_cast<long long>((r.elapsed + kTimeEpsilon) / r.duration);
        if (r.loops > 0 && r.completedLoops + passed >= r.loops) {
            Finish(r);
            return;
        }
        r.completedLoops += passed;
        // The margin can count a loop slightly early, which would leave a tiny negative remainder,
        // so it is clamped to 0.
        r.elapsed = instant ? 0 : std::max(0.0, r.elapsed - static_cast<double>(passed) * r.duration);
    }
    float position = instant ? 1.0f : static_cast<float>(std::min(1.0, r.elapsed / r.duration));
    ApplyAt(r, position, r.completedLoops);
    Run(r, r.onUpdate, false);
}

// Jumps to the end and runs the closing callbacks, whether the time ran out or a kill asked for
// completion.
void TweenManager::Finish(Record& r) {
    if (!r.started) {
        Begin(r);
    }
    // The last loop decides the final value: two yoyo loops end on loop 1, played backwards, so
    // back at the start value. An endless tween ends with its current loop.
    long long lastLoop = r.loops > 0 ? r.loops - 1 : r.completedLoops;
    ApplyAt(r, 1.0f, lastLoop);
    Run(r, r.onUpdate, false);
    // An onUpdate callback may have killed the tween, and then its onKill callbacks have already
    // run.
    if (!Live(r)) {
        return;
    }
    r.ended = true; // inactive before the completion runs, so it may start the next tween at once
    Run(r, r.onComplete, true);
    Run(r, r.onKill, true);
}

// Callers raise _depth around this and sweep afterwards, since the record must outlive the
// callbacks run here.
void TweenManager::KillRecord(Record& r, bool complete) {
    if (!Live(r)) {
        return;
    }
    if (complete) {
        Finish(r);
        return;
    }
    r.ended = true;
    Run(r, r.onKill, true);
}

// ---------------------------------------------------------------- killing and sweeping

int TweenManager::Kill(ObjectId target, bool complete) {
    // A null id would otherwise match the tweens that have no target.
    if (target.IsNull()) {
        return 0;
    }
    ++_depth;
    int killed = 0;
    // Tweens a completion starts on the same target are newer than this call and stay.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *_slots[_active[i]];
        if (!r.ended && r.target == target) {
            KillRecord(r, complete);
            ++killed;
        }
    }
    --_depth;
    Sweep();
    return killed;
}

// Paused and delayed tweens count too.
bool TweenManager::IsTweening(ObjectId target) const {
    if (target.IsNull()) {
        return false;
    }
    for (uint32_t index : _active) {
        const Record& r = *_slots[index];
        if (!r.ended && r.target == target && !TargetGone(r)) {
            return true;
        }
    }
    return false;
}

// Drops every tween without running onComplete or onKill. Called from a callback, it only marks
// them, and the pass releases them when it closes.
void TweenManager::KillAll() {
    for (uint32_t index : _active) {
        _slots[index]->ended = true;
    }
    Sweep();
}

// Releases ended tweens and compacts the active list in place, keeping its order: 4, 7, 2 with 7
// ended becomes 4, 2. Writing while iterating works because the write position never passes the
// read position.
void TweenManager::Sweep() {
    if (_depth > 0) {
        return;
    }
    std::vector<Record::Leftovers> leftovers;
    size_t kept = 0;
    for (uint32_t index : _active) {
        Record& r = *_slots[index];
        if (r.ended || TargetGone(r)) {
            leftovers.push_back(r.Release());
            _free.push_back(index);
            --_inUse;
        } else {
            _active[kept++] = index;
        }
    }
    _active.resize(kept);
    // Captured state dies only now: its destructors may call back into a manager that is
    // already consistent again.
    leftovers.clear();
}

// ---------------------------------------------------------------- handles

template <typename Fn> void Tween::With(Fn&& fn) const {
    // Calls on an empty handle, or with no engine running, do nothing.
    if (_manager == 0 || !Engine::HasCurrent()) {
        return;
    }
    TweenManager& manager = Engine::Current().tweens();
    // The handle comes from another engine's manager, where the same index and generation could
    // name an unrelated tween.
    if (manager._id != _manager) {
        return;
    }
    if (TweenManager::Record* r = manager.Find(_index, _generation)) {
        fn(manager, *r);
    }
}

bool Tween::IsActive() const {
    bool active = false;
    With([&](TweenManager& m, TweenManager::Record& r) { active = !m.TargetGone(r); });
    return active;
}

bool Tween::IsPlaying() const {
    bool playing = false;
    With([&](TweenManager& m, TweenManager::Record& r) { playing = !m.TargetGone(r) && !r.paused; });
    return playing;
}

void Tween::Kill(bool complete) const {
    With([&](TweenManager& m, TweenManager::Record& r) {
        // Without this, a kill made by one of the callbacks would sweep and reset the record while
        // it is in use.
        ++m._depth;
        m.KillRecord(r, complete);
        --m._depth;
        m.Sweep();
    });
}

// Step skips paused tweens altogether, so a delay stands still as well.
void Tween::Pause() const {
    With([](TweenManager&, TweenManager::Record& r) { r.paused = true; });
}

void Tween::Play() const {
    With([](TweenManager&, TweenManager::Record& r) { r.paused = false; });
}

// May be changed while running; the next step reads the new curve at the same progress, so the
// value can jump.
Tween Tween::SetEase(Ease ease) const {
    With([&](TweenManager&, TweenManager::Record& r) { r.ease = ease; });
    return *this;
}

// Replaces the remaining delay instead of adding to it, and has no effect once the tween has
// started.
Tween Tween::SetDelay(float seconds) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        if (!r.started) {
            r.delayLeft = std::max(0.0f, seconds);
        }
    });
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        if (!r.started) {
            // Any negative count means endless, and 0 is raised to 1.
            r.loops = loops < 0 ? -1 : std::max(1, loops);
            r.loopType = type;
        }
    });
    return *this;
}

Tween Tween::SetUpdate(bool useUnscaledTime) const {
    With([&](TweenManager&, TweenManager::Record& r) { r.unscaled = useUnscaledTime; });
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        // ResolveFrom has already used the flag by the time the start pose shows, even if the
        // delay is still running.
        if (!r.started && !r.fromResolved) {
            r.relative = relative;
        }
    });
    return *this;
}

// Only sets a flag; the swap waits for the first step, so a SetRelative chained after this still
// counts.
Tween Tween::From() const {
    With([&](TweenManager&, TweenManager::Record& r) {
        if (!r.started && !r.fromResolved) {
            r.from = true;
        }
    });
    return *this;
}

Tween Tween::SetTarget(TweenTarget target) const {
    With([&](TweenManager&, TweenManager::Record& r) { r.target = target.id; });
    return *this;
}

// Empty callbacks are dropped. Each one gets its own allocation, which Run relies on when the list
// grows during a call.
void TweenManager::AddCallback(Callbacks& list, std::function<void()> callback) {
    if (callback) {
        list.push_back(std::make_unique<std::function<void()>>(std::move(callback)));
    }
}

Tween Tween::OnStart(std::function<void()> callback) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        TweenManager::AddCallback(r.onStart, std::move(callback));
    });
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        TweenManager::AddCallback(r.onUpdate, std::move(callback));
    });
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        TweenManager::AddCallback(r.onComplete, std::move(callback));
    });
    return *this;
}

// These run after a normal completion too, following onComplete.
Tween Tween::OnKill(std::function<void()> callback) const {
    With([&](TweenManager&, TweenManager::Record& r) {
        TweenManager::AddCallback(r.onKill, std::move(callback));
    });
    return *this;
}

// ---------------------------------------------------------------- facade

TweenManager& Tweens::Manager() {
    return Engine::Current().tweens();
}

// An empty track with duration 0 finishes in the step that uses up the delay. Even with 0 seconds
// the callback waits for a step, and no object's destruction cancels it unless SetTarget is
// chained on.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback) {
    Tween tween = Manager().Add(std::monostate{}, 0);
    return tween.SetDelay(seconds).OnComplete(std::move(callback));
}

namespace {

// The transform is reached through its object's handle on every step, never kept.
template <typename T, typename Get, typename Set>
Tween TransformTween(Transform& transform, T end, float duration, Get get, Set set) {
    // The same handle becomes the tween's target, so destroying the object ends the tween and a
    // kill by target finds it.
    Handle<GameObject> object(&transform.gameObject());
    return Tweens::To<T>(
               [object, get]() -> T {
                   GameObject* go = object.Get();
                   return go ? get(go->transform()) : T{};
               },
               [object, set](T value) {
                   if (GameObject* go = object.Get()) {
                       set(go->transform(), value);
                   }
               },
               end, duration)
        .SetTarget(object);
}

} // namespace

Tween Tweens::Move(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vec3 v) { t.SetPosition(v); });
}

Tween Tweens::MoveLocal(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.localPosition; },
        [](Transform& t, Vec3 v) { t.localPosition = v; });
}

// Touches one coordinate only, so it can run alongside a MoveLocalY on the same transform, where
// two whole-vector tweens would overwrite each other.
Tween Tweens::MoveLocalX(Transform& transform, float x, float duration) {
    return TransformTween<float>(
        transform, x, duration, [](Transform& t) { return t.localPosition.x; },
        [](Transform& t, float v) { t.localPosition.x = v; });
}

Tween Tweens::MoveLocalY(Transform& transform, float y, float duration) {
    return TransformTween<float>(
        transform, y, duration, [](Transform& t) { return t.localPosition.y; },
        [](Transform& t, float v) { t.localPosition.y = v; });
}

Tween Tweens::Scale(Transform& transform, Vec3 to, float duration) {
    return TransformTween<Vec3>(
        transform, to, duration, [](Transform& t) { return t.localScale; },
        [](Transform& t, Vec3 v) { t.localScale = v; });
}

// Sets z to the same factor as x and y.
Tween Tweens::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3{to, to, to}, duration);
}

// Degrees are interpolated as a plain number, with no shortest way round: from 350 to 10 it turns
// back through 340 degrees.
Tween Tweens::Rotate(Transform& transform, float degrees, float duration) {
    return TransformTween<float>(
        transform, degrees, duration, [](Transform& t) { return t.localRotation; },
        [](Transform& t, float v) { t.localRotation = v; });
}

} // namespace eng
