/*
 * Couples one engine to one backend: Run repeats Frame, waits between frames, and calls the
 * engine's Quit on either way out.
 */
#include "engine/core/Runner.h"

#include "engine/core/Engine.h"

namespace eng {

// Requests made before the loop started are not the loop's to act on.
Runner::Runner(Engine& engine, IBackend& backend)
    : _engine(engine), _backend(backend), _backgroundSeen(engine.backgroundRequests()) {}

bool Runner::Frame() {
    _backend.PollEvents(_engine);
    if (_engine.QuitRequested()) {
        return false;
    }
    _backend.BeginFrame();
    _engine.Step(_backend.FrameDelta());
    _engine.input().EndFrame();
    _backend.Present();
    ++_framesRun;
    // A running count is compared, not a flag: a rise from 2 to 5 within one step still gives a
    // single move.
    if (_engine.backgroundRequests() != _backgroundSeen) {
        _backgroundSeen = _engine.backgroundRequests();
        _backend.MoveToBackground();
    }
    return !_engine.QuitRequested();
}

Runner::StopReason Runner::Run(long long maxFrames) {
    StopReason reason = StopReason::QuitRequested;
    while (true) {
        // Tested before the limit, so a quit asked for in the last allowed frame is reported as
        // QuitRequested.
        if (!Frame()) {
            break;
        }
        if (maxFrames > 0 && _framesRun >= maxFrames) {
            reason = StopReason::FrameLimit;
            break;
        }
        _backend.WaitForNextFrame(_engine.targetFrameRate);
    }
    _engine.Quit();
    return reason;
}

} // namespace eng
