/*
 * Turns local rectangles of UI elements into draw commands in screen pixels and works out the
 * colour they are drawn with. Corners are mapped through the element's transform and the root
 * canvas; quads keep rotation and mirroring, while fills are flattened to an upright box. The tint
 * fade is not stepped per frame: starting one stores its ends, start time and clock, and the
 * current tint is computed from these whenever it is read.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// ---------------------------------------------------------------- UiDrawContext

Vec2 UiDrawContext::ToScreen(const Transform& t, Vec2 local) const {
    return RectTransformUtility::WorldToScreenPoint(_root, t.TransformPoint({local.x, local.y, 0}));
}

std::array<Vec2, 4> UiDrawContext::ScreenCorners(const Transform& t, Rect r) const {
    return {ToScreen(t, {r.x, r.y + r.height}), ToScreen(t, {r.x + r.width, r.y + r.height}),
            ToScreen(t, {r.x + r.width, r.y}), ToScreen(t, {r.x, r.y})};
}

Rect UiDrawContext::ScreenBounds(const Transform& t, Rect local) const {
    const auto c = ScreenCorners(t, local);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float UiDrawContext::ScreenScale(const Transform& t) const {
    // Subtracting the mapped origin cancels the translation, and the length ignores rotation, so
    // just the scale remains.
    return (ToScreen(t, {0, 1}) - ToScreen(t, {0, 0})).Length();
}

void UiDrawContext::AddQuad(const Transform& t, Rect local, TextureId texture, Rect src, Color color) {
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    const auto c = ScreenCorners(t, local); // tl, tr, br, bl
    const Vec2 top = c[1] - c[0];
    const Vec2 side = c[3] - c[0];
    const float width = top.Length();
    const float height = side.Length();
    QuadCommand quad;
    quad.texture = texture;
    quad.src = src;
    quad.center = (c[0] + c[2]) * 0.5f;
    quad.dst = {quad.center.x - width / 2, quad.center.y - height / 2, width, height};
    // The top edge gives the angle. Mirrored left to right, top is (-100, 0), which gives 180
    // degrees; together with the row flip below that yields the mirrored picture.
    quad.rotation = std::atan2(top.y, top.x) * 180.0f / std::numbers::pi_v<float>;
    if (std::abs(quad.rotation) < 1e-4f) {
        quad.rotation = 0;
    }
    // A mirrored transform turns the corner order around; flipping rows restores the picture.
    quad.flipY = top.x * side.y - top.y * side.x < 0;
    quad.color = color;
    quad.color.a *= groupAlpha;
    _list.AddQuad(quad);
}

void UiDrawContext::AddFill(const Transform& t, Rect local, Color color) {
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    // Multiplied in before the test, so a fill under a fully faded group emits no command.
    color.a *= groupAlpha;
    if (color.a <= 0) {
        return;
    }
    _list.AddFillRect(ScreenBounds(t, local), color);
}

// ---------------------------------------------------------------- Graphic

void Graphic::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return rectTransform()->canvas();
}

double Graphic::Now() const {
    if (!Engine::HasCurrent()) {
        return 0;
    }
    const TimeState& time = Engine::Current().time();
    return _tintUnscaled ? time.unscaledTime : time.time;
}

Color Graphic::tint() const {
    // Also keeps the division below away from a zero duration.
    if (_tintDuration <= 0) {
        return _tintTo;
    }
    const float k = static_cast<float>((Now() - _tintStart) / _tintDuration);
    if (k >= 1) {
        return _tintTo;
    }
    // Fading alpha from 1 to 0 over 0.5 seconds, 0.2 seconds in, k is 0.4 and alpha 0.6.
    return _tintFrom + (_tintTo - _tintFrom) * std::max(k, 0.0f);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fields change, since tint() computes from them; a fade begun during another
    // continues from the colour now showing.
    const Color current = tint();
    if (!useAlpha) {
        target.a = current.a;
    }
    _tintFrom = current;
    _tintTo = target;
    _tintUnscaled = ignoreTimeScale;
    // Now() picks its clock by _tintUnscaled, so that flag must be set first.
    _tintStart = Now();
    _tintDuration = std::max(0.0f, duration);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::FinalColor() const {
    const Color t = tint();
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    return RectTransformUtility::RectangleContainsScreenPoint(*rectTransform(), screenPoint);
}

} // namespace eng
