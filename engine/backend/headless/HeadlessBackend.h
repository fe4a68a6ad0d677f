#pragma once
// The backend without a window: a fixed time step, input from an InputScript, and a record
// of what the runner asked for. Tests and `runewick --headless` run on it, with no display.
//
// Scripted events are fed by frame number: before the step of frame N (Time::frameCount
// reads N during it) every event for frame N, and any earlier one not yet fed, goes in.
// The clock is the fixed step only; nothing here waits on the wall clock.

#include "engine/backend/headless/InputScript.h"
#include "engine/core/Backend.h"
#include "engine/render/DrawList.h"
#include "engine/render/HeadlessRenderer.h"

namespace eng {

class HeadlessBackend : public IBackend {
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    explicit HeadlessBackend(InputScript script = {}, float step = kDefaultStep,
                             Vec2 screenSize = {1280, 720});

    // Replaces the script; events of frames already run are fed at the next poll.
    void SetScript(InputScript script);
    const InputScript& script() const { return _script; }

    // Sound goes to a fresh null device (silent, recorded) from Init to Shutdown.
    bool Init() override;
    void PollEvents(Engine& engine) override;
    float FrameDelta() override { return _step; }
    void BeginFrame() override { ++_frames; }
    // Builds the frame's draw list (world, then overlays) and records it without drawing.
    void Present() override;
    void WaitForNextFrame(int targetFrameRate) override;
    void Shutdown() override;
    void MoveToBackground() override { ++_backgroundRequests; }
    Vec2 ScreenSize() const override { return _screenSize; }
    // Nothing is drawn; the draw list is recorded instead.
    void SetClearColor(Color color) override { _clearColor = color; }
    void FillRect(Rect rect, Color color) override { _debugFills.push_back({rect, color}); }

    // --- What happened, for tests and the headless run's summary.
    long long frames() const { return _frames; } // frames begun (each one stepped)
    long long presents() const { return _presents; }
    int backgroundRequests() const { return _backgroundRequests; }
    int lastTargetFrameRate() const { return _lastTargetFrameRate; }
    const HeadlessRenderer& renderer() const { return _renderer; }

private:
    InputScript _script;
    size_t _nextEvent = 0;
    float _step;
    Vec2 _screenSize;
    long long _frames = 0;
    long long _presents = 0;
    int _backgroundRequests = 0;
    int _lastTargetFrameRate = 0;
    Color _clearColor{0, 0, 0, 1};
    std::vector<std::pair<Rect, Color>> _debugFills;
    DrawList _frame;
    HeadlessRenderer _renderer;
};

} // namespace eng
