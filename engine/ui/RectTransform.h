#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Units and axes: canvas units (the reference resolution's pixels once the canvas scaler has
// scaled the canvas), y UP, as in the world. Screen pixels (y down, origin top-left, as
// eng::Input reports them) appear only at the edges: pointer positions coming in and draw
// commands going out.
//
// Layout rule (the usual anchor convention): the parent's rect P, in the parent's local space
// with its origin at the parent's pivot, gives the anchor box
//   anchorMinPos = P.min + anchorMin * P.size,   anchorMaxPos = P.min + anchorMax * P.size;
// the element's size is (anchorMaxPos - anchorMinPos) + sizeDelta, its pivot sits at
//   localPosition = lerp(anchorMinPos, anchorMaxPos, pivot) + anchoredPosition,
// and `rect` is the element's rectangle in its own local space, with the pivot at (0, 0).
// An element whose parent has no RectTransform sees a zero-size parent rect at its origin.
//
// The object's Transform keeps placing the element in the world (its localPosition, scale and
// rotation). The stored truth is anchoredPosition; the Transform's localPosition x and y are
// written from it whenever this class recomputes (every setter here, a change of a parent's
// rect, and each canvas update). A write to transform().localPosition by other code (tweens,
// engine reparenting with worldPositionStays) is noticed at the next recompute and taken as
// the new anchoredPosition. z of localPosition is left alone except by SetAnchoredPosition3D.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject& object);

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    Vec2 anchoredPosition() const;
    Vec3 anchoredPosition3D() const;
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;

    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    // Moves the rect so that the pivot keeps its anchored position (the rect shifts around it).
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetAnchoredPosition3D(Vec3 value);
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);

    // Local rectangle (x, y = lower-left corner relative to the pivot; y up).
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The same corners in screen pixels (y down), through the element's root canvas.
    std::array<Vec2, 4> GetScreenCorners() const;
    // Axis-aligned screen rectangle (y down, x/y the top-left corner) around the corners.
    Rect GetScreenRect() const;

    // Size along an axis, keeping the anchors: sizeDelta absorbs the difference.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one edge of the parent at the given inset and size (layout groups).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent object's RectTransform, or null.
    RectTransform* parentRect() const;
    // The nearest enabled canvas at or above this object, and the root of its tree.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Rewrites localPosition from anchoredPosition on this element and every descendant
    // (after the parent's rect or the tree changed). The per-frame canvas update skips
    // inactive subtrees (windows parked inactive); they are brought up to date by the update
    // after they become active, or at once by any getter or setter used on them.
    void ForceUpdateRectTransforms(bool includeInactive = true);
    // Takes outside writes to localPosition, then writes localPosition from anchoredPosition
    // on every RectTransform from the root down to this one, so world positions read right.
    void SyncUpward() const;

protected:
    void Awake() override;

private:
    // The parent's rect (empty without a parent RectTransform), and this element's rect and
    // place inside a given parent rect: the top-down walks hand the parent's rect down.
    Rect ParentRect() const;
    Rect RectIn(const Rect& parentRect) const;
    void Sync() const;
    void SyncIn(const Rect& parentRect) const;
    void SyncTree(const Rect& parentRect, bool includeInactive) const;
    void AfterShapeChange(Rect before);

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    mutable Vec2 _anchoredPosition;
    mutable bool _hasSynced = false;
    mutable Vec2 _syncedLocal; // localPosition x, y as last written or taken
};

// Conversions between screen pixels (y down) and UI spaces.
struct RectTransformUtility {
    // The point on the rect's plane under a screen point, in the rect's local space.
    // False when the element is not under a canvas or its scale is zero.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& local);
    // The same in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
    // A world position of a UI element to screen pixels, through its root canvas.
    static Vec2 WorldToScreenPoint(const Canvas* canvas, Vec3 world);
    static Vec3 ScreenToWorldPoint(const Canvas* canvas, Vec2 screenPoint);
};

} // namespace eng
