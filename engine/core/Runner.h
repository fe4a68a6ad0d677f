#pragma once
// Runs the frame loop of one engine over one backend until the game quits or a frame limit
// is reached, then ends the application (Engine::Quit: OnApplicationQuit, then every object
// is destroyed). The owner calls IBackend::Init before Run and IBackend::Shutdown after it.
//
// Order of one frame, and why:
//   1. PollEvents       input, focus, pause and quit reach the engine before the step, so game
//                       code sees this frame's presses in this frame.
//   2. quit check       a quit that arrived with the events (the window's close button) ends
//                       the loop before another step runs against a closing window.
//   3. BeginFrame       the back buffer is cleared before the step, so whatever the step draws
//                       lands on this frame.
//   4. Engine::Step     the game's frame, with the backend's delta (fixed when headless).
//   5. Input::EndFrame  the per-frame edges (down, up, typed text) are cleared only after the
//                       whole step has seen them.
//   6. Present          the frame is shown.
//   7. background       MoveToBackground requests made during the step go to the backend
//                       once per frame, however many there were.
//   8. frame limit      the loop ends after maxFrames frames; a quit asked for during the step
//                       ends it here too.
//   9. WaitForNextFrame pacing at Engine::targetFrameRate, last, so the wait never delays the
//                       events of the next frame.

#include "engine/core/Backend.h"

namespace eng {

class Engine;

class Runner {
public:
    enum class StopReason { QuitRequested, FrameLimit };

    Runner(Engine& engine, IBackend& backend);

    // maxFrames <= 0 runs until a quit is requested.
    StopReason Run(long long maxFrames = 0);
    // One frame (steps 1 to 7); false when a quit is requested, and then nothing was stepped
    // if the quit came with the events.
    bool Frame();

    long long framesRun() const { return _framesRun; }

private:
    Engine& _engine;
    IBackend& _backend;
    long long _framesRun = 0;
    int _backgroundSeen = 0;
};

} // namespace eng
