/*
 * Drives the engine from a script and a fixed step. PollEvents feeds the due events before a step,
 * and Present turns the resulting scene into a draw list for the recording renderer.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <utility>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// A step that is zero, negative or NaN falls back to the default.
HeadlessBackend::HeadlessBackend(InputScript script, float step, Vec2 screenSize)
    : _script(std::move(script)), _step(step > 0 ? step : kDefaultStep), _screenSize(screenSize) {}

bool HeadlessBackend::Init() {
    Audio::SetDevice(std::make_shared<NullAudioDevice>());
    return true;
}

void HeadlessBackend::Shutdown() {
    Audio::SetDevice(nullptr);
}

void HeadlessBackend::SetScript(InputScript script) {
    _script = std::move(script);
    _nextEvent = 0;
}

void HeadlessBackend::PollEvents(Engine& engine) {
    // Polling precedes the step, so with frameCount at 2 the events of frame 3 are due.
    const long long frame = engine.time().frameCount + 1;
    const auto& events = _script.events();
    while (_nextEvent < events.size() && events[_nextEvent].frame <= frame) {
        InputScript::Apply(events[_nextEvent++], engine);
    }
}

void HeadlessBackend::WaitForNextFrame(int targetFrameRate) {
    _lastTargetFrameRate = targetFrameRate;
}

void HeadlessBackend::Present() {
    // Counted even with no engine, when nothing is built and queued fills wait.
    ++_presents;
    if (!Engine::HasCurrent()) {
        return;
    }
    auto& system = RenderSystem::Current();
    _frame.Clear();
    system.BuildWorld(_frame, _screenSize);
    // Debug fills go above the world and below the overlays.
    for (const auto& [rect, color] : _debugFills) {
        _frame.AddFillRect(rect, color);
    }
    _debugFills.clear();
    system.BuildOverlays(_frame, _screenSize);
    _renderer.Render(_frame, _clearColor);
}

} // namespace eng
