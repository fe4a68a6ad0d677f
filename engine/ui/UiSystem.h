#pragma once
// The UI canvas's per-run state and its three frame jobs: the canvas update (layout), the
// draw walk and the raycast walk.
//
// One state belongs to each engine run (keyed by Engine::Serial, like the render system);
// a new engine starts with the default screen size and no event system.
//
// Screen size: the canvases lay out for UiSystem::ScreenSize(). Each drawn frame sets it from
// the size the renderer draws at (the overlay hook below); before the first frame, or in
// tests, SetScreenSize decides. The default is 1280 x 720, the headless backend's size.
//
// Drawing: the first Canvas of a run adds UiSystem::Draw to RenderSystem's overlay
// providers, so the UI lands after the world in every frame the backend builds.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Canvas;
class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr; // the graphic's object
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr; // the graphic's nearest canvas
    int index = 0;            // 0 for the topmost hit
    Vec2 screenPosition;
};

class UiSystem {
public:
    static constexpr Vec2 kDefaultScreenSize{1280, 720};

    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 size);

    // Lays out, then appends every canvas batch to the list (the overlay provider).
    static void Draw(DrawList& list, Vec2 screenSize);
    // Adds Draw to this run's render overlays once.
    static void RegisterOverlay();

    // Canvas::ForceUpdateCanvases.
    static void UpdateCanvases();
    static bool IsUpdating();

    // Every raycast target under the screen point, topmost first (no layout pass).
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) { return Raycast(screenPoint, 0); }
    // The topmost target only: gameObject is null when nothing is hit.
    static RaycastResult RaycastTopmost(Vec2 screenPoint);

    // Sizes, scales and places a root canvas for the current screen (Canvas.h); the canvas
    // update does it every time, a new root canvas once when it wakes.
    static void PlaceRootCanvas(Canvas& canvas);

private:
    // maxHits 0: no limit.
    static std::vector<RaycastResult> Raycast(Vec2 screenPoint, size_t maxHits);
};

} // namespace eng
