#pragma once
// The desktop backend: one resizable SDL2 window titled "Runewick" (1280x720 at first) and an
// SDL renderer, accelerated with vsync where the system offers it, else the software renderer
// (a virtual display has no GPU). The event pump turns SDL events into the engine's input,
// focus, pause and quit; Escape is the back key. Audio and text are started elsewhere later.
//
// SDL types stay in the .cpp: nothing above this target includes an SDL header.

#include <cstdint>

#include "engine/core/Backend.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlBackend : public IBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool Init() override;
    void PollEvents(Engine& engine) override;
    float FrameDelta() override;
    void BeginFrame() override;
    void Present() override;
    void WaitForNextFrame(int targetFrameRate) override;
    void Shutdown() override;
    void MoveToBackground() override;
    Vec2 ScreenSize() const override;
    void SetClearColor(Color color) override { _clearColor = color; }
    void FillRect(Rect rect, Color color) override;

    bool vsync() const { return _vsync; }

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _sdlStarted = false;
    bool _vsync = false;
    int _refreshRate = 0; // Hz of the window's display, 0 when unknown
    Color _clearColor{0, 0, 0, 1};
    uint64_t _lastDeltaAt = 0; // performance counter at the previous FrameDelta
    uint64_t _nextFrameAt = 0; // performance counter when the next frame is due
};

} // namespace eng
