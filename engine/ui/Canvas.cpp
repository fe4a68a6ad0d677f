/*
 * Finds the root of a canvas tree, converts between its world space and screen pixels, and
 * computes the scale for a screen size. Nested canvases take scale, pixels per unit, render mode
 * and camera from their root, so those queries climb the parents first. Conversions go through the
 * root's camera when it is live and otherwise use the overlay's flipped y axis.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void Canvas::Awake() {
    RectTransform::Of(gameObject());
    UiSystem::RegisterOverlay();
    if (isRootCanvas()) {
        UiSystem::PlaceRootCanvas(*this); // world positions read right before the first update
    }
}

// Disabled canvases above do not count, so switching a parent canvas off can turn this one into a
// root.
bool Canvas::isRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        for (Canvas* c : o->GetComponents<Canvas>()) {
            if (c->enabled()) {
                return false;
            }
        }
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        for (Canvas* c : o->GetComponents<Canvas>()) {
            if (c->enabled()) {
                // The climb goes on after a match, so the topmost enabled canvas wins; with none
                // above, the result is this canvas itself, never null.
                root = c;
                break;
            }
        }
    }
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    return rootCanvas()->_scaleFactor;
}

float Canvas::referencePixelsPerUnit() const {
    return rootCanvas()->_referencePixelsPerUnit;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Camera* Canvas::UsedCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) {
        return nullptr;
    }
    Camera* camera = root->worldCamera.Get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

Vec2 Canvas::OverlayWorldToScreen(Vec3 world) {
    // On a screen 600 pixels high, world y 100 becomes screen y 500.
    return {world.x, UiSystem::ScreenSize().y - world.y};
}

Vec3 Canvas::OverlayScreenToWorld(Vec2 screenPoint) {
    return {screenPoint.x, UiSystem::ScreenSize().y - screenPoint.y, 0};
}

Vec2 Canvas::WorldToScreenPoint(Vec3 world) const {
    if (Camera* camera = UsedCamera()) {
        return camera->WorldToScreenPoint(world, UiSystem::ScreenSize());
    }
    return OverlayWorldToScreen(world);
}

Vec3 Canvas::ScreenToWorldPoint(Vec2 screenPoint) const {
    if (Camera* camera = UsedCamera()) {
        Vec3 world = camera->ScreenToWorldPoint(screenPoint, UiSystem::ScreenSize());
        world.z = 0;
        return world;
    }
    return OverlayScreenToWorld(screenPoint);
}

void Canvas::ForceUpdateCanvases() {
    UiSystem::UpdateCanvases();
}

bool Canvas::IsRebuildingLayout() {
    return UiSystem::IsUpdating();
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // A zero or negative size would break the divisions and logarithms below, so the scale falls
    // back to 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
        return 1;
    }
    const float kx = screen.x / referenceResolution.x;
    const float ky = screen.y / referenceResolution.y;
    // For an 800x600 reference on a 1600x600 screen, kx is 2 and ky is 1: Expand gives 1, Shrink
    // gives 2, and a match of 0.5 gives 2^0.5, about 1.41.
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(kx, ky);
    case ScreenMatchMode::Shrink:
        return std::max(kx, ky);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // Blended in log space, so the halfway setting treats a screen twice as wide and
        // half as tall as the reference the same as the reference itself.
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float logW = std::log2(kx);
        const float logH = std::log2(ky);
        return std::pow(2.0f, logW + (logH - logW) * match);
    }
    }
}

} // namespace eng
