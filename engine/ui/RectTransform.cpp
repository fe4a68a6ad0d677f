/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle in the element's own
 * space and a local position on its Transform, and converts screen points into that space. Sizes
 * flow down: a rect is computed from the parent's rect, not from positions. Positions flow both
 * ways, because a sync compares the Transform with the last position it recorded and either adopts
 * an outside move or writes its own result. Setters therefore sync before changing a field, and
 * those that alter the shape then refresh the subtree if the rect differs.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/TransformPoseScope.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

RectTransform* RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        return rt;
    }
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Sync();
}

// Looks only at the direct parent, so a plain object in between ends the chain of rects even if a
// RectTransform sits higher up.
RectTransform* RectTransform::parentRect() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

// The search starts at the element's own object and passes over disabled canvases; null means none
// was found up to the root.
Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        for (Canvas* c : o->GetComponents<Canvas>()) {
            if (c->enabled()) {
                return c;
            }
        }
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = canvas();
    return found ? found->rootCanvas() : nullptr;
}

namespace {

// Rects kept while a TransformPoseScope is open (the UI's draw pass, which resizes nothing):
// a rect depends on every parent's, so without them each graphic would ask up to the canvas.
struct RectCache {
    struct Entry {
        ObjectId id;
        uint64_t serial = 0;
        Rect rect;
    };
    std::vector<Entry> entries; // by the component's slot
};

RectCache& Rects() {
    static RectCache cache;
    return cache;
}

} // namespace

Rect RectTransform::ParentRect() const {
    RectTransform* parent = parentRect();
    return parent ? parent->rect() : Rect{};
}

// The pivot is the origin of the result. With a parent 200 wide, anchors 0 and 1, size delta -20
// and pivot 0.5, the width is 200 - 20 = 180 and x is -90.
Rect RectTransform::RectIn(const Rect& p) const {
    const Vec2 pmin{p.x, p.y};
    const Vec2 psize{p.width, p.height};
    const Vec2 amin = pmin + Mul(_anchorMin, psize);
    const Vec2 amax = pmin + Mul(_anchorMax, psize);
    const Vec2 size = (amax - amin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const uint64_t serial = TransformPoseScope::Open();
    const ObjectId id = GetObjectId();
    // Serial and full id must both match, so entries from an earlier scope or another component in
    // the same slot are ignored without being cleared. Shapes must stay fixed while a scope is
    // open, as a stored rect is not recomputed.
    if (serial != 0 && id.index < Rects().entries.size()) {
        const RectCache::Entry& e = Rects().entries[id.index];
        if (e.serial == serial && e.id == id) {
            return e.rect;
        }
    }
    const Rect r = RectIn(ParentRect());
    if (serial != 0 && id.index != 0) {
        auto& entries = Rects().entries;
        if (id.index >= entries.size()) {
            entries.resize(id.index + 1);
        }
        entries[id.index] = {id, serial, r};
    }
    return r;
}

void RectTransform::Sync() const {
    SyncIn(ParentRect());
}

void RectTransform::SyncIn(const Rect& p) const {
    Vec3& local = transform().localPosition;
    const Vec2 pmin{p.x, p.y};
    const Vec2 psize{p.width, p.height};
    const Vec2 amin = pmin + Mul(_anchorMin, psize);
    const Vec2 amax = pmin + Mul(_anchorMax, psize);
    // The anchored position is measured from this point, at the pivot's fraction between the
    // anchors. In a parent spanning -100 to 100 with anchors 0 and 1 and pivot 0.25, it is -100 +
    // 200 * 0.25 = -50.
    const Vec2 reference = amin + Mul(amax - amin, _pivot);
    // Exact float comparison works here because _syncedLocal copies the very values last left in
    // the Transform. Until the first sync there is nothing to compare with, so the Transform's
    // position is adopted.
    if (!_hasSynced || local.x != _syncedLocal.x || local.y != _syncedLocal.y) {
        // Someone moved the Transform directly: that is the element's new place.
        _anchoredPosition = Vec2(local.x, local.y) - reference;
    } else {
        local.x = _anchoredPosition.x + reference.x;
        local.y = _anchoredPosition.y + reference.y;
    }
    _syncedLocal = {local.x, local.y};
    _hasSynced = true;
}

// A world position depends on the local position of each ancestor, so syncing this element alone
// would not be enough.
void RectTransform::SyncUpward() const {
    std::vector<const RectTransform*> chain;
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* rt = o->GetComponent<RectTransform>()) {
            chain.push_back(rt);
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->Sync();
    }
}

void RectTransform::ForceUpdateRectTransforms(bool includeInactive) {
    SyncTree(ParentRect(), includeInactive);
}

void RectTransform::SyncTree(const Rect& parent, bool includeInactive) const {
    // Rewriting positions changes no rect, so each element's rect is worked out once from its
    // parent's and handed down: the walk costs the elements, not the elements times their depth.
    SyncIn(parent);
    const Rect own = RectIn(parent);
    for (GameObject* child : gameObject().children()) {
        if (!includeInactive && !child->activeSelf()) {
            continue;
        }
        // Below a plain object the parent rect is empty whatever happens here: nothing to redo.
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->SyncTree(own, includeInactive);
        }
    }
}

// The argument must be the rect from before the field changed. Children depend on this rect but
// not on where it sits, so an equal rect leaves them alone.
void RectTransform::AfterShapeChange(Rect before) {
    const Rect parent = ParentRect();
    SyncIn(parent);
    const Rect own = RectIn(parent);
    if (own != before) {
        for (GameObject* child : gameObject().children()) {
            if (auto* rt = child->GetComponent<RectTransform>()) {
                rt->SyncTree(own, true);
            }
        }
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return _anchoredPosition;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {_anchoredPosition.x, _anchoredPosition.y, transform().localPosition.z};
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(_sizeDelta, _pivot);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(_sizeDelta, Vec2(1, 1) - _pivot);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    SetAnchors(value, _anchorMax);
}

void RectTransform::SetAnchorMax(Vec2 value) {
    SetAnchors(_anchorMin, value);
}

// Without the first Sync, a pending direct move would be measured from the new anchors. Size delta
// is kept, so the size can change: in a parent 200 wide, a delta of 100 gives width 100 with both
// anchors at 0.5, but 300 with anchors 0 and 1.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    const Rect before = rect();
    _anchorMin = min;
    _anchorMax = max;
    AfterShapeChange(before);
}

// The anchored position is kept, so the rectangle shifts around it: with equal anchors and width
// 100, going from pivot 0.5 to 0 moves the left edge from -50 to 0.
void RectTransform::SetPivot(Vec2 value) {
    Sync();
    const Rect before = rect();
    _pivot = value;
    AfterShapeChange(before);
}

void RectTransform::SetSizeDelta(Vec2 value) {
    Sync();
    const Rect before = rect();
    _sizeDelta = value;
    AfterShapeChange(before);
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    // Absorbs a pending direct move; otherwise the second Sync would find it and overwrite the new
    // value instead of writing it to the Transform.
    Sync();
    _anchoredPosition = value;
    Sync();
}

void RectTransform::SetAnchoredPosition3D(Vec3 value) {
    SetAnchoredPosition({value.x, value.y});
    transform().localPosition.z = value.z;
}

// Moves the lower left corner and keeps the upper right one. With size delta 100, anchored
// position 50 and pivot 0.5, raising the offset from 0 to 20 gives delta 80 and position 60, so
// offsetMax stays 60 + 40 = 100.
void RectTransform::SetOffsetMin(Vec2 value) {
    Sync();
    const Rect before = rect();
    const Vec2 offset = value - offsetMin();
    _sizeDelta = _sizeDelta - offset;
    _anchoredPosition = _anchoredPosition + Mul(offset, Vec2(1, 1) - _pivot);
    AfterShapeChange(before);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Sync();
    const Rect before = rect();
    const Vec2 offset = value - offsetMax();
    _sizeDelta = _sizeDelta + offset;
    _anchoredPosition = _anchoredPosition + Mul(offset, _pivot);
    AfterShapeChange(before);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    Vec2 parentSize;
    if (RectTransform* parent = parentRect()) {
        const Rect p = parent->rect();
        parentSize = {p.width, p.height};
    }
    Vec2 delta = _sizeDelta;
    const Vec2 anchorSpan = _anchorMax - _anchorMin;
    // The anchors already contribute their share of the parent: for size 150 in a parent of 200
    // with anchors 0.25 and 0.75, the delta is 150 - 100 = 50.
    At(delta, a) = size - At(parentSize, a) * (a == 0 ? anchorSpan.x : anchorSpan.y);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    Sync();
    const Rect before = rect();
    // Both anchors collapse onto the chosen edge, so the size delta equals the size on this axis;
    // the other axis keeps its settings.
    const float anchor = fromEnd ? 1.0f : 0.0f;
    At(_anchorMin, axis) = anchor;
    At(_anchorMax, axis) = anchor;
    At(_sizeDelta, axis) = size;
    Vec2 position = _anchoredPosition;
    const float pivot = axis == 0 ? _pivot.x : _pivot.y;
    // From the right with inset 10, size 100 and pivot 0.5, the position is -10 - 50 = -60, which
    // puts the right edge 10 inside the parent's.
    At(position, axis) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
    _anchoredPosition = position;
    AfterShapeChange(before);
}

// The corners run lower left, upper left, upper right, lower right in the element's own space.
std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    SyncUpward();
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    const auto world = GetWorldCorners();
    const Canvas* root = rootCanvas();
    std::array<Vec2, 4> out;
    for (size_t i = 0; i < 4; ++i) {
        out[i] = RectTransformUtility::WorldToScreenPoint(root, world[i]);
    }
    return out;
}

// Axis-aligned bounds of the corners, so a rotated element gets a box larger than itself.
Rect RectTransform::GetScreenRect() const {
    const auto corners = GetScreenCorners();
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------- RectTransformUtility

Vec2 RectTransformUtility::WorldToScreenPoint(const Canvas* canvas, Vec3 world) {
    return canvas ? canvas->WorldToScreenPoint(world) : Canvas::OverlayWorldToScreen(world);
}

Vec3 RectTransformUtility::ScreenToWorldPoint(const Canvas* canvas, Vec2 screenPoint) {
    return canvas ? canvas->ScreenToWorldPoint(screenPoint) : Canvas::OverlayScreenToWorld(screenPoint);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec3& world) {
    const Canvas* root = rect.rootCanvas();
    if (!root) {
        return false;
    }
    world = root->ScreenToWorldPoint(screenPoint);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint,
                                                              Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) {
        return false;
    }
    rect.SyncUpward();
    const Vec3 scale = rect.transform().lossyScale();
    // A zero scale cannot be inverted, so the element has no local point to report and the output
    // stays unwritten.
    if (scale.x == 0 || scale.y == 0) {
        return false;
    }
    const Vec3 p = rect.transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) {
        return false;
    }
    const Rect r = rect.rect();
    // All four edges count as inside, so a point on the shared edge of two touching rects is in
    // both; a negative width or height contains nothing.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

} // namespace eng
