/*
 * Owns the SDL window and renderer, pumps events and paces frames. Init acquires SDL, the window,
 * the renderer, SDL_image, the fonts, the drawer and the sound in that order, and Shutdown
 * releases whatever of them exists, so it also cleans up after an Init that stopped halfway. In a
 * frame, PollEvents feeds the engine, FillRect calls collect in _debug, Present merges them with
 * the render system's output and draws the result, and WaitForNextFrame holds the loop to its
 * rate. Timing rests on two performance counter readings, _lastDeltaAt and _nextFrameAt.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/TtfFonts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

// Without vsync an unthrottled loop would spin a core at the platform's default rate.
constexpr int kDefaultFrameRate = 60;

// The ranges are mapped by offset: SDLK_c is SDLK_a + 2 and becomes Key::A + 2. The letters,
// digits and function keys in Key must therefore stay consecutive and in SDL's order. A key with
// no mapping gives Key::Unknown, which PollEvents drops.
Key MapKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the back key where SDL reports one
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    default:
        return Key::Unknown;
    }
}

// SDL numbers buttons from 1 (left, middle, right); the engine's 0 is primary, 1 secondary.
int MapButton(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Extra buttons follow on without a clash: SDL's 4 becomes 3 and 5 becomes 4.
        return sdlButton - 1;
    }
}

} // namespace

// Out of line: the drawing members are incomplete types in the header.
SdlBackend::SdlBackend(int width, int height) : _initialWidth(width), _initialHeight(height) {}

// Shutdown clears each handle and flag as it releases it, so after an explicit Shutdown this call
// finds no SDL object left to release.
SdlBackend::~SdlBackend() {
    Shutdown();
}

bool SdlBackend::Init() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(Cat("SDL could not start: ", SDL_GetError()));
        return false;
    }
    // Set before the window is made, so that Shutdown on the failure paths below reaches SDL_Quit.
    _sdlStarted = true;
    _window = SDL_CreateWindow("Runewick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _initialWidth,
                               _initialHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!_window) {
        Log::Error(Cat("The window could not be created: ", SDL_GetError()));
        Shutdown();
        return false;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        Log::Info(Cat("No accelerated renderer (", SDL_GetError(), "); using the software renderer"));
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        Log::Error(Cat("The renderer could not be created: ", SDL_GetError()));
        Shutdown();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        // The flag is read back from the renderer because the request for vsync may not have been
        // met and the software fallback does not ask for it. WaitForNextFrame relies on it to
        // decide whether Present already waits.
        _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(Cat("Renderer: ", info.name, _vsync ? " with vsync" : " without vsync"));
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(_window), &mode) == 0) {
        _refreshRate = mode.refresh_rate;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // IMG_Init returns the formats that are ready. Missing PNG support is logged but does not fail
    // Init.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Error(Cat("SDL_image could not start (", IMG_GetError(), "); images show as placeholders"));
    } else {
        _imageStarted = true;
    }
    _fonts = std::make_shared<TtfFonts>();
    if (_fonts->available()) {
        FontMetrics::Set(_fonts);
    }
    _drawer = std::make_unique<SdlRenderer>(_renderer, _fonts);
    SdlAudio::Start(); // without a sound device the game runs silently
    // Both clocks start here; from their initial 0, the first FrameDelta would report the whole
    // time since the counter began.
    _lastDeltaAt = SDL_GetPerformanceCounter();
    _nextFrameAt = _lastDeltaAt;
    return true;
}

// Releases in order of dependency: the drawer's textures go before the renderer, the renderer
// before its window, and SDL itself last. Sound stops before SDL_Quit, and this can run when Init
// failed before starting it.
void SdlBackend::Shutdown() {
    _drawer.reset();
    if (_fonts) {
        FontMetrics::Set(nullptr);
        _fonts.reset();
    }
    if (_imageStarted) {
        IMG_Quit();
        _imageStarted = false;
    }
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdlStarted) {
        SdlAudio::Stop();
        SDL_Quit();
        _sdlStarted = false;
    }
}

void SdlBackend::PollEvents(Engine& engine) {
    Input& input = engine.input();
    SDL_Event e;
    // Empties the whole queue, so all input waiting at this point belongs to the same frame.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                engine.SetFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                engine.SetFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                engine.SetPause(true);
                break;
            // A minimised window can come back at its old size or maximised, so either event ends
            // the pause.
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                engine.SetPause(false);
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) {
                break; // a held key is one press
            }
            Key key = MapKey(e.key.keysym.sym);
            if (key == Key::Unknown) {
                break;
            }
            if (e.type == SDL_KEYDOWN) {
                input.KeyDown(key);
            } else {
                input.KeyUp(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            input.PointerDown(MapButton(e.button.button),
                              Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            input.PointerUp(MapButton(e.button.button),
                            Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            input.PointerMove(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEWHEEL: {
            // With natural scrolling SDL reports the wheel values negated; a flipped preciseY of
            // 1.0 is passed on as -1.0.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll(Vec2(e.wheel.preciseX * sign, e.wheel.preciseY * sign));
            break;
        }
        case SDL_TEXTINPUT:
            // The text lies inside e and is overwritten by the next poll, so it has to be consumed
            // or copied during this call.
            input.TextInput(e.text.text);
            break;
        default:
            break;
        }
    }
    // Done after the queue is empty, so a pause or resume that arrived this frame reaches the
    // sound in the same frame.
    SdlAudio::SetApplicationPaused(engine.isPaused());
}

// Each call restarts the measurement, so a second call in one frame would get almost zero and
// shorten the next delta. With 10,000,000 ticks per second, 166,667 ticks give about 0.0167 s. The
// result is not capped: a long stall is returned in full.
float SdlBackend::FrameDelta() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double seconds =
        static_cast<double>(now - _lastDeltaAt) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastDeltaAt = now;
    return static_cast<float>(seconds);
}

// The clear happens when the frame is drawn, in Present: the whole frame is one draw list.
void SdlBackend::BeginFrame() {
    // Must run before the step's FillRect calls, or it would drop them.
    _debug.Clear();
}

void SdlBackend::Present() {
    if (!_renderer || !_drawer) {
        return;
    }
    const Vec2 size = ScreenSize();
    _frame.Clear();
    // Without a running engine there is no world or overlay to ask for, and the frame holds just
    // the debug rectangles.
    const bool engineRuns = Engine::HasCurrent();
    if (engineRuns) {
        RenderSystem::Current().BuildWorld(_frame, size);
    }
    _frame.Append(_debug);
    if (engineRuns) {
        RenderSystem::Current().BuildOverlays(_frame, size);
    }
    _drawer->Render(_frame, _clearColor);
    SDL_RenderPresent(_renderer);
}

// On a 60 Hz display with vsync, a target of 0, 60 or 144 returns at once, while 30 goes on to the
// timed wait. If the refresh rate is unknown (0), a positive target is timed even with vsync.
void SdlBackend::WaitForNextFrame(int targetFrameRate) {
    // With vsync the present already waited for the display; sleeping on top of it at the
    // display's own rate would only make the loop miss refreshes.
    if (_vsync && (targetFrameRate <= 0 || (_refreshRate > 0 && targetFrameRate >= _refreshRate))) {
        return;
    }
    if (targetFrameRate <= 0) {
        targetFrameRate = kDefaultFrameRate;
    }
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / static_cast<uint64_t>(targetFrameRate);
    uint64_t now = SDL_GetPerformanceCounter();
    // Deadlines advance by whole periods so the rate holds on average; after a stall (a window
    // drag, a breakpoint) the schedule restarts from now instead of racing to catch up.
    _nextFrameAt += period;
    // With a period of 166,666 ticks and a deadline of 1,000,000, arriving at 1,100,000 keeps the
    // schedule and does not wait, so the next frame makes up the delay. Arriving at 1,200,000 is
    // more than one period late and restarts it.
    if (_nextFrameAt + period < now) {
        _nextFrameAt = now;
        return;
    }
    while (now < _nextFrameAt) {
        const uint64_t remainingMs = (_nextFrameAt - now) * 1000 / frequency;
        // SDL_Delay may oversleep, so the sleep ends about 1 ms early and the rest is spent
        // yielding: with 5.7 ms left, remainingMs is 5 and the sleep is 4 ms.
        if (remainingMs >= 2) {
            SDL_Delay(static_cast<uint32_t>(remainingMs - 1));
        } else {
            SDL_Delay(0);
        }
        now = SDL_GetPerformanceCounter();
    }
}

// The engine is not paused here; that follows when PollEvents receives the minimise event.
void SdlBackend::MoveToBackground() {
    if (_window) {
        SDL_MinimizeWindow(_window);
    }
}

// Follows the renderer's current output size as the window is resized. Before Init and after
// Shutdown it gives the constructor's size.
Vec2 SdlBackend::ScreenSize() const {
    int w = _initialWidth, h = _initialHeight;
    if (_renderer) {
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
    return Vec2(static_cast<float>(w), static_cast<float>(h));
}

void SdlBackend::FillRect(Rect rect, Color color) {
    // The rectangle waits in the list until Present, and the next BeginFrame discards it.
    _debug.AddFillRect(rect, color);
}

} // namespace eng
