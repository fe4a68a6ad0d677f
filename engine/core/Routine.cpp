/*
 * Runs coroutines step by step on one runner, reached through the current Engine. Start runs a
 * routine up to its first wait; each co_await records in the shared RoutineState what it waits
 * for, and Step later checks that record and resumes the routine when it is met. Finish is where a
 * started routine's frame is destroyed, whether it ended, was stopped or lost its owner.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

RoutineRunner& Runner() {
    return Engine::Current().routines();
}

} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame already held is destroyed before taking the other one, and the source is
        // nulled so that only one Routine ever destroys a frame.
        if (_handle) {
            _handle.destroy();
        }
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) {
        _handle.destroy();
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the exception's type is recovered. Since nothing escapes, the
        // coroutine counts as done and Resume finishes it like a normal end, so a parent waiting
        // on it carries on.
        throw;
    } catch (const std::exception& e) {
        Log::Error(Cat("Routine stopped by an exception: ", e.what()));
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

namespace {

Routine::promise_type::WaitAwaiter Suspend(Routine::promise_type* promise, RoutineWait wait) {
    auto& runner = Runner();
    auto* state = promise->state;
    state->wait = wait;
    state->suspendedInFrame = runner.frame;
    return {promise, false};
}

} // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Suspend(this, RoutineWait::NextFrame);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) {
    auto awaiter = Suspend(this, RoutineWait::Seconds);
    // Counted from the time of the latest Step: at time 10.0, a wait of 0.5 ends in the first step
    // whose time is at least 10.5.
    state->resumeAt = Runner().time + wait.seconds;
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSecondsRealtime wait) {
    auto awaiter = Suspend(this, RoutineWait::RealSeconds);
    state->resumeAt = Runner().realtime + wait.seconds;
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    // An empty condition counts as met, and one that already holds lets the routine go on without
    // losing a frame.
    if (!wait.condition || wait.condition()) {
        return {this, true};
    }
    auto awaiter = Suspend(this, RoutineWait::Until);
    state->condition = std::move(wait.condition);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
    if (!wait.condition || !wait.condition()) {
        return {this, true};
    }
    auto awaiter = Suspend(this, RoutineWait::While);
    state->condition = std::move(wait.condition);
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    if (!other.IsRunning()) {
        return {this, true};
    }
    auto awaiter = Suspend(this, RoutineWait::Other);
    state->other = other.State();
    return awaiter;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
    // The child runs to its first wait inside this call, under the parent's owner. If it finishes
    // there, the handle is no longer running and the parent continues at once.
    auto handle = Runner().Start(state->owner, std::move(child));
    state->child = handle.State();
    return await_transform(handle);
}

bool RoutineHandle::IsRunning() const {
    auto s = _state.lock();
    return s && !s->done && !s->stopRequested;
}

void RoutineHandle::Stop() const {
    if (auto s = _state.lock()) {
        if (Engine::HasCurrent()) {
            Runner().Stop(s);
        }
    }
}

RoutineRunner::~RoutineRunner() {
    StopAll();
}

RoutineHandle RoutineRunner::Start(ObjectId owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    // Must be set before the first Resume, because every await in the body writes its wait through
    // this pointer.
    state->handle.promise().state = state.get();
    _routines.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineState>& state) {
    // The old wait is cleared before resuming, as the body records its next one during resume();
    // clearing afterwards would wipe it.
    state->wait = RoutineWait::None;
    state->condition = nullptr;
    state->other.reset();
    state->running = true;
    state->handle.resume();
    state->running = false;
    // A stop requested while the body was running takes effect here, once the frame is suspended
    // and may be destroyed.
    if (state->handle.done() || state->stopRequested) {
        Finish(*state);
    }
}

void RoutineRunner::Finish(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
    state.done = true;
    // A parent stopped while it waits for its child takes the child with it: the child is
    // part of the parent's work, and left alone it would go on with nobody waiting for it.
    if (auto child = state.child.lock()) {
        state.child.reset();
        Stop(child);
    }
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (state->done) {
        return;
    }
    if (state->running) {
        // It is on the stack right now: free it once it suspends.
        state->stopRequested = true;
        return;
    }
    Finish(*state);
}

void RoutineRunner::StopOwnedBy(ObjectId owner) {
    // Finished entries stay in the list until Step or StopAll sweeps them.
    for (auto& state : _routines) {
        if (state->owner == owner) {
            Stop(state);
        }
    }
}

void RoutineRunner::StopAll() {
    for (auto& state : _routines) {
        if (!state->running) {
            Finish(*state);
        } else {
            state->stopRequested = true;
        }
    }
    // Erasing during a step would shift the entries under Step's index, so the sweep is left to
    // its end.
    if (!_stepping) {
        std::erase_if(_routines, [](const auto& s) { return s->done; });
    }
}

void RoutineRunner::Step(long long frameNow, double timeNow, double realtimeNow) {
    frame = frameNow;
    time = timeNow;
    realtime = realtimeNow;
    _stepping = true;
    // Routines started during this step lie beyond the count and are first checked in the next
    // one, having already run their opening part in Start.
    const size_t count = _routines.size();
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        // A copy of the pointer, since a resumed routine may start others and make the vector
        // reallocate.
        auto state = _routines[i];
        if (state->done || state->running) {
            continue;
        }
        if (!ResolveObject(state->owner)) {
            Finish(*state);
            continue;
        }
        bool ready = false;
        switch (state->wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            // A routine suspended in frame 7 is ready from frame 8, however often frame 7 is
            // stepped.
            ready = frameNow > state->suspendedInFrame;
            break;
        case RoutineWait::Seconds:
            ready = timeNow >= state->resumeAt;
            break;
        case RoutineWait::RealSeconds:
            ready = realtimeNow >= state->resumeAt;
            break;
        case RoutineWait::Until:
            ready = state->condition();
            break;
        case RoutineWait::While:
            ready = !state->condition();
            break;
        case RoutineWait::Other: {
            auto other = state->other.lock();
            // An expired state was already swept, so it counts as finished. An awaited child sits
            // after its parent in the list, so a child ending in this step releases the parent in
            // the next.
            ready = !other || other->done;
            break;
        }
        }
        if (ready) {
            Resume(state);
        }
    }
    _stepping = false;
    std::erase_if(_routines, [](const auto& s) { return s->done; });
}

} // namespace eng
