#pragma once
// Waiting routines: C++20 coroutines started on a component and resumed by the engine once
// per frame, after the Update pass (see Engine.h for the frame order).
//
//   Routine Blink(Image* image) {
//       co_await WaitSeconds{0.5f};      // scaled game time
//       co_await NextFrame{};            // exactly one frame
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();         // starts it on the same component and waits for it;
//                                        // stopping Blink stops it too
//   }
//   component->StartCoroutine(Blink(image));
//
// StartCoroutine runs the routine at once up to its first wait. A routine started during a
// frame is next resumed in the following frame's routine pass at the earliest. A routine ends
// when it returns, when it is stopped, or when its component is destroyed (its frame is freed
// then, so locals are destroyed and nothing resumes it). An exception that escapes a routine
// is logged as an error and ends that routine alone.

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
struct RoutineState;
class RoutineHandle;

struct NextFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitSecondsRealtime {
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            promise_type* promise;
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitSeconds wait);
        WaitAwaiter await_transform(WaitSecondsRealtime wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(WaitWhile wait);
        WaitAwaiter await_transform(const RoutineHandle& other);
        WaitAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }
    // Gives up ownership of the coroutine frame (the runner takes it).
    HandleType Release() {
        auto h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(HandleType handle) : _handle(handle) {}
    HandleType _handle;
};

enum class RoutineWait { None, NextFrame, Seconds, RealSeconds, Until, While, Other };

struct RoutineState {
    Routine::HandleType handle;
    ObjectId owner;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
    RoutineWait wait = RoutineWait::None;
    long long suspendedInFrame = 0;
    double resumeAt = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> other;
    // A routine this one started with co_await and waits for: it stops with this one.
    std::weak_ptr<RoutineState> child;
};

// A weak reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop() const;
    const std::weak_ptr<RoutineState>& State() const { return _state; }

private:
    std::weak_ptr<RoutineState> _state;
};

// Owns every live routine of one engine and resumes them.
class RoutineRunner {
public:
    ~RoutineRunner();

    RoutineHandle Start(ObjectId owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopOwnedBy(ObjectId owner);
    void StopAll();

    // One pass: resumes each routine whose wait is over. Routines started during the pass
    // wait for the next one.
    void Step(long long frame, double time, double realtime);
    size_t Count() const { return _routines.size(); }

    // Time values a routine sees when it starts waiting.
    long long frame = 0;
    double time = 0;
    double realtime = 0;

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    std::vector<std::shared_ptr<RoutineState>> _routines;
    bool _stepping = false;
};

} // namespace eng
