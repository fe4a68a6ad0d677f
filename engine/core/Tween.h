#pragma once
// Value tweens: a float, Vec2, Vec3 or Color moves from a start to an end over a duration
// along an easing curve, with delay, loops and callbacks; delayed calls are tweens without a
// value. Game code starts them through the Tweens facade and keeps the returned Tween, a weak
// handle that is also the builder:
//
//   Tweens::MoveLocal(rect, {0, 0, 0}, 0.35f).SetEase(Ease::OutBack).SetDelay(0.1f)
//       .OnComplete([this] { OnShowed(); });
//   Tweens::Value(1.0f, 0.0f, 0.5f, [group](float a) { group->alpha = a; }).SetTarget(owner);
//   Tweens::DelayedCall(0.5f, [this] { Next(); }).SetTarget(this);
//   Tweens::Kill(button);            // every tween bound to button stops where it stands
//
// Lifetime and ordering (TweenManager keeps these rules):
// - The engine steps the tweens once per frame after game logic (Engine.h). A tween created
//   while that pass runs (from any tween callback) does not advance in the same pass: its
//   first step is in the next frame. A tween created elsewhere (Update, a routine) advances in
//   that frame's pass by the frame's full time step.
// - Removal is deferred: a tween killed or completed while tween callbacks run is only marked
//   (its handle reads inactive at once); its slot and captured callbacks are released after
//   the pass, so a callback may kill its own tween, kill others and start new ones.
// - A tween bound to a target object (SetTarget; every Transform shortcut binds the object)
//   ends silently once the target is destroyed or asked to be: no setter and no callback runs
//   again, OnKill included, since each would reach into the dying object. Whoever waits on
//   the tween sees IsActive() turn false.
// - Start values are read when a tween starts, after its delay, so a tween started from
//   another's completion begins where the first left the value. A From tween reads the
//   current value as its end and shows its start from its first step, even while delayed.
// - Finishing sets the final value exactly: the end (Restart, or Yoyo with an odd loop
//   count), the start (Yoyo, even count), or the end moved on by every loop (Incremental).
// - Kill leaves the value where it stands and runs only OnKill. Completing (Complete, or
//   Kill with complete) sets the final value and runs OnUpdate, OnComplete, then OnKill; an
//   endless tween completes at the end of its current loop.
// - Each On... call adds a callback; they run in the order added, so a helper can attach its
//   own completion and hand the tween on for the caller to attach another.
// - An exception escaping a callback is logged as an error and ends that tween alone.
// - KillAll, the engine's teardown, drops every tween without any callback.
// - Storage: SetCapacity reserves room for that many tweens at once; beyond it the storage
//   grows (doubling) and says so once in the log.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

struct Transform;
class TweenManager;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased share of the change at time share t (clamped to 0..1); exactly 0 at 0 and 1 at 1.
// Back and Elastic curves leave 0..1 in between.
float EaseValue(Ease ease, float t);

enum class LoopType {
    Restart,     // every loop runs start to end again
    Yoyo,        // every second loop runs back from end to start
    Incremental, // every loop starts where the last ended and adds the change again
};

template <typename T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// What a tween is bound to: a game object or component, by id.
struct TweenTarget {
    ObjectId id;
    TweenTarget(ObjectId objectId) : id(objectId) {}
    TweenTarget(const Object* object) : id(object ? object->GetObjectId() : ObjectId{}) {}
    template <typename T> TweenTarget(const Handle<T>& handle) : id(handle.Id()) {}
};

namespace detail {

template <typename T> struct TweenTrack {
    std::function<T()> getter; // empty when the start is given
    std::function<void(T)> setter;
    T start{};
    T end{};
    bool hasStart = false;
};

using AnyTweenTrack =
    std::variant<std::monostate, TweenTrack<float>, TweenTrack<Vec2>, TweenTrack<Vec3>, TweenTrack<Color>>;

} // namespace detail

// A weak handle to a tween, and its builder. Every call on a handle whose tween has ended (or
// whose engine is gone) does nothing. Delay, loops, From and SetRelative take effect only
// before the tween starts; the rest at once.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;  // not yet completed, killed or orphaned by its target
    bool IsPlaying() const; // active and not paused
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    // loops < 0 repeats without end; 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // True: advances by unscaled time, so a time scale of 0 does not hold it.
    Tween SetUpdate(bool useUnscaledTime) const;
    // The end is read as a change from the start value.
    Tween SetRelative(bool relative = true) const;
    // Runs from the given end value to the value at its start.
    Tween From() const;
    Tween SetTarget(TweenTarget target) const;
    Tween OnStart(std::function<void()> callback) const;
    Tween OnUpdate(std::function<void()> callback) const;
    Tween OnComplete(std::function<void()> callback) const;
    Tween OnKill(std::function<void()> callback) const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenManager;
    Tween(uint64_t manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}
    template <typename Fn> void With(Fn&& fn) const;

    uint64_t _manager = 0; // 0 never names a manager
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

// Owns every tween of one engine and steps them; reached as Engine::Current().tweens().
class TweenManager {
public:
    static constexpr size_t kDefaultCapacity = 200;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // One pass over the tweens alive when it starts: scaled time for most, unscaled for those
    // with SetUpdate(true).
    void Step(float dt, float unscaledDt);
    void KillAll();

    Tween Add(detail::AnyTweenTrack track, float duration);
    // Ends every tween bound to the target; returns how many it ended.
    int Kill(ObjectId target, bool complete = false);
    bool IsTweening(ObjectId target) const;
    void SetCapacity(size_t capacity);
    size_t Capacity() const { return _capacity; }
    size_t Count() const; // tweens alive

private:
    friend class Tween;
    struct Record;
    using Callbacks = std::vector<std::unique_ptr<std::function<void()>>>;

    Record* Find(uint32_t index, uint32_t generation) const;
    bool TargetGone(const Record& r) const;
    bool Live(Record& r) const;
    void Advance(Record& r, double dt);
    void Begin(Record& r);
    void ResolveFrom(Record& r);
    void ApplyAt(Record& r, float position, long long loop);
    void Finish(Record& r);
    void KillRecord(Record& r, bool complete);
    void Run(Record& r, Callbacks& callbacks, bool evenIfEnded);
    template <typename Fn> void Guarded(Record& r, Fn&& fn);
    void Sweep();
    static void AddCallback(Callbacks& list, std::function<void()> callback);

    static uint64_t s_managerCounter;

    uint64_t _id;
    std::vector<std::unique_ptr<Record>> _slots; // records never move while a pass runs
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _active; // slot indices in creation order
    size_t _inUse = 0;
    size_t _capacity = 0;
    bool _grewLogged = false;
    int _depth = 0; // > 0 while callbacks may run: sweeping waits
    bool _stepping = false;
};

// The static face game code uses; every call goes to Engine::Current().tweens().
struct Tweens {
    static TweenManager& Manager();

    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        detail::TweenTrack<T> track;
        track.getter = std::move(getter);
        track.setter = std::move(setter);
        track.end = end;
        return Manager().Add(std::move(track), duration);
    }
    // The value must outlive the tween: bind the tween to the object that holds it.
    template <TweenValue T> static Tween To(T* value, T end, float duration) {
        return To<T>([value] { return *value; }, [value](T v) { *value = v; }, end, duration);
    }
    // From a given start; onValue gets every step's value.
    template <TweenValue T>
    static Tween Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> onValue) {
        detail::TweenTrack<T> track;
        track.setter = std::move(onValue);
        track.start = from;
        track.end = to;
        track.hasStart = true;
        return Manager().Add(std::move(track), duration);
    }
    static Tween DelayedCall(float seconds, std::function<void()> callback);

    // Bound to the transform's object.
    static Tween Move(Transform& transform, Vec3 to, float duration); // world position
    static Tween MoveLocal(Transform& transform, Vec3 to, float duration);
    static Tween MoveLocalX(Transform& transform, float x, float duration);
    static Tween MoveLocalY(Transform& transform, float y, float duration);
    static Tween Scale(Transform& transform, Vec3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);
    static Tween Rotate(Transform& transform, float degrees, float duration); // local, about z

    static int Kill(TweenTarget target, bool complete = false) { return Manager().Kill(target.id, complete); }
    static bool IsTweening(TweenTarget target) { return Manager().IsTweening(target.id); }
    static void SetCapacity(size_t capacity) { Manager().SetCapacity(capacity); }
};

} // namespace eng
