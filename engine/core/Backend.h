#pragma once
// The platform under the engine: where events come from, where frames go and how long a frame
// lasts. The runner (Runner.h) drives one backend; app/ picks the SDL window or the headless
// stand-in, and the engine never knows which.
//
// Init before the first frame and Shutdown after the last are the owner's calls; the runner
// only calls the per-frame steps, in the order written down in Runner.h.

#include "engine/core/Math.h"

namespace eng {

class Engine;

class IBackend {
public:
    virtual ~IBackend() = default;

    // False when the platform cannot start (no display, no renderer); the reason is logged.
    virtual bool Init() = 0;
    // Feeds what happened since the last frame into the engine: Input's Key/Pointer/Text
    // calls, Engine::SetFocus, Engine::SetPause, Engine::RequestQuit.
    virtual void PollEvents(Engine& engine) = 0;
    // Seconds the next step covers. The engine clamps it; the backend reports it honestly.
    virtual float FrameDelta() = 0;
    // Clears the back buffer; debug draws made during the step land on top of it.
    virtual void BeginFrame() = 0;
    // Shows the finished frame. The canvas draw list will be submitted here, before the flip.
    virtual void Present() = 0;
    // Paces the loop: returns once the next frame is due at this rate; <= 0 is the platform's
    // default rate.
    virtual void WaitForNextFrame(int targetFrameRate) = 0;
    virtual void Shutdown() = 0;

    // The game asked to go to the background (Engine::MoveToBackground); a desktop minimises.
    virtual void MoveToBackground() = 0;
    // Size of the drawable area in pixels.
    virtual Vec2 ScreenSize() const = 0;

    // Debug drawing, drawn after the world and before the overlays (the start scene uses it).
    virtual void SetClearColor(Color color) = 0;
    virtual void FillRect(Rect rect, Color color) = 0;
};

} // namespace eng
