#pragma once
// The desktop backend: one resizable SDL2 window titled "Runewick" (1280x720 at first unless
// the constructor is given another size) and an SDL renderer, accelerated with vsync where the
// system offers it, else the software renderer (a virtual display has no GPU). The event pump
// turns SDL events into the engine's input, focus, pause and quit; Escape is the back key.
// Sound is SdlAudio's (SDL_mixer), started in Init, stopped in Shutdown and held while the
// application is paused.
//
// Drawing: Present builds the frame's DrawList (the running engine's RenderSystem world, then
// the debug rectangles the step asked for with FillRect, then the overlays such as the UI
// canvas) and draws it with the SdlRenderer over the clear colour. While the window runs, the
// TrueType font metrics are the process's FontMetrics, so the UI measures what SDL_ttf draws.
//
// SDL types stay in the .cpp: nothing above this target includes an SDL header.

#include <cstdint>
#include <memory>

#include "engine/core/Backend.h"
#include "engine/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlRenderer;
class TtfFonts;

class SdlBackend : public IBackend {
public:
    // The window's first size in pixels; the player may resize it afterwards.
    explicit SdlBackend(int width = 1280, int height = 720);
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
    // The last frame drawn.
    const DrawList& lastFrame() const { return _frame; }

private:
    int _initialWidth;
    int _initialHeight;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::shared_ptr<TtfFonts> _fonts;
    std::unique_ptr<SdlRenderer> _drawer; // destroyed before _renderer: it owns textures of it
    DrawList _frame;
    DrawList _debug; // FillRect calls of the current step
    bool _sdlStarted = false;
    bool _imageStarted = false;
    bool _vsync = false;
    int _refreshRate = 0; // Hz of the window's display, 0 when unknown
    Color _clearColor{0, 0, 0, 1};
    uint64_t _lastDeltaAt = 0; // performance counter at the previous FrameDelta
    uint64_t _nextFrameAt = 0; // performance counter when the next frame is due
};

} // namespace eng
