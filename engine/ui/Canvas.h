#pragma once
// The root of a UI tree, its scaler, canvas groups and the per-canvas raycaster.
//
// A root Canvas (no enabled canvas above it) drives its own RectTransform every canvas update:
// size = screen size / scale factor (canvas units), pivot and anchors in the middle, local
// scale = the scale factor, so a child anchored at a corner stays in that corner on any
// screen. The scale factor comes from a CanvasScaler on the same object (1 without one).
//
// World space of a root canvas:
//   ScreenSpaceOverlay  screen pixels with the origin at the bottom-left corner, y up;
//   ScreenSpaceCamera   the camera's world: the canvas is centred on worldCamera and one
//                       screen pixel is 2 x orthographicSize / screenHeight world units;
//                       without a live camera it behaves as an overlay.
// So UI world positions can be compared with each other (fly effects) and, on a camera
// canvas, with sprites seen by the same camera.
//
// Draw order: every root canvas, and every nested canvas with overrideSorting, is a batch.
// Batches draw camera canvases first, then overlays; within that by sorting layer
// (SortingLayers::Order), then sortingOrder, then the order the canvases were found in
// (creation order of roots, tree order of nested ones). Inside a batch objects draw in tree
// order: parent before children, earlier siblings before later ones (later ones on top).
// A nested canvas without overrideSorting draws inline with its parent batch.
//
// Raycasts: a graphic can be hit only when its nearest enabled canvas has an enabled
// GraphicRaycaster on the same object (so a raised canvas needs its own raycaster to stay
// clickable); see EventSystem.h for the rest of the rules.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace eng {

class RectTransform;

// Stages of a canvas update at which ICanvasElement components are called.
enum class CanvasUpdate { Prelayout, PostLayout };

// A component that takes part in the canvas update (scroll views, input fields, sliders).
class ICanvasElement {
public:
    virtual ~ICanvasElement() = default;
    virtual void Rebuild(CanvasUpdate stage) = 0;
};

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100; // kept for the game's settings; orthographic cameras ignore it
    bool pixelPerfect = false; // kept for the game's settings; drawing does not snap
    bool overrideSorting = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Screen pixels per canvas unit (the root's scaler decides).
    float scaleFactor() const;
    float referencePixelsPerUnit() const;
    RectTransform* rectTransform() const;
    // True for roots and for nested canvases that override sorting.
    bool DrawsOwnBatch() const { return isRootCanvas() || overrideSorting; }

    // The camera a camera-mode root canvas follows, or null when it behaves as an overlay.
    Camera* UsedCamera() const;
    // Between this canvas tree's world space and screen pixels (y down).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screenPoint) const;
    static Vec2 OverlayWorldToScreen(Vec3 world);
    static Vec3 OverlayScreenToWorld(Vec2 screenPoint);

    // Lays out every active canvas now: root rects, ICanvasElement stages and the layout
    // passes (Layout.h). The event system runs it before raycasting, drawing before drawing.
    static void ForceUpdateCanvases();
    // True while ForceUpdateCanvases runs.
    static bool IsRebuildingLayout();

protected:
    void Awake() override;

private:
    friend class UiSystem;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
};

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // ConstantPixelSize
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 fits the reference width, 1 the reference height; between, a logarithmic blend.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    // Screen pixels per canvas unit on a screen of this size.
    float ComputeScaleFactor(Vec2 screenSize) const;
};

// Fades, disables and makes click-through a whole subtree.
class CanvasGroup final : public Component {
public:
    float alpha = 1;                 // multiplies the alpha of every graphic below
    bool interactable = true;        // false makes every selectable below non-interactable
    bool blocksRaycasts = true;      // false lets the pointer pass through every graphic below
    bool ignoreParentGroups = false; // groups above stop counting from here down
};

// Marks a canvas as hit-testable by the event system.
class GraphicRaycaster final : public Component {};

} // namespace eng
