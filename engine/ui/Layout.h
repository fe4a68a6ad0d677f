#pragma once
// Automatic layout: layout elements report sizes, layout controllers set rects from them.
//
// Every canvas update (Canvas::ForceUpdateCanvases) runs, over each canvas tree:
//   1. CalculateLayoutInputHorizontal on every ILayoutElement, children before parents, so a
//      group sums sizes its children have already computed;
//   2. SetLayoutHorizontal on every ILayoutController, parents before children, self
//      controllers (ContentSizeFitter) before groups on the same object, so a group lays its
//      children out inside its own final size;
//   3. and 4. the same for the vertical axis, which may depend on the widths just set
//      (wrapped text, grids).
// Layout groups therefore own their children's anchors, positions and (when they control
// them) sizes: set a child's place through the group's settings, not on the child.
//
// Sizes a child reports (LayoutUtility): of all enabled ILayoutElement components on it, a
// value < 0 means "no preference"; the highest layoutPriority with a preference wins, ties
// take the larger value. Min defaults to 0, preferred to at least min, flexible to 0.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own rect (runs before the groups on the same object).
class ILayoutSelfController : public ILayoutController {};

// Settable sizes for one element; -1 leaves a value to the other elements.
class LayoutElement final : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false; // the parent group skips this child altogether

    float minWidth() const override { return _minWidth; }
    float preferredWidth() const override { return _preferredWidth; }
    float flexibleWidth() const override { return _flexibleWidth; }
    float minHeight() const override { return _minHeight; }
    float preferredHeight() const override { return _preferredHeight; }
    float flexibleHeight() const override { return _flexibleHeight; }
    int layoutPriority() const override { return _layoutPriority; }
    void SetMinWidth(float v) { _minWidth = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }
    void SetLayoutPriority(int v) { _layoutPriority = v; }

private:
    float _minWidth = -1, _preferredWidth = -1, _flexibleWidth = -1;
    float _minHeight = -1, _preferredHeight = -1, _flexibleHeight = -1;
    int _layoutPriority = 1;
};

struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
    static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
};

struct LayoutRebuilder {
    // Runs the four layout passes on this subtree at once (content measured mid-frame).
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The passes over every active object below root (used by the canvas update).
    static void RunLayoutPasses(GameObject& root);
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Shared part of the layout groups: padding, alignment, the children it lays out.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return _totalMin[0]; }
    float preferredWidth() const override { return _totalPreferred[0]; }
    float flexibleWidth() const override { return _totalFlexible[0]; }
    float minHeight() const override { return _totalMin[1]; }
    float preferredHeight() const override { return _totalPreferred[1]; }
    float flexibleHeight() const override { return _totalFlexible[1]; }

    RectTransform* rectTransform() const;
    // Active children with a RectTransform that do not ignore layout, in sibling order.
    const std::vector<RectTransform*>& rectChildren() const { return _rectChildren; }

protected:
    void Awake() override;
    void CollectChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    float GetTotalMinSize(int axis) const { return _totalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return _totalFlexible[axis]; }
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

    std::vector<RectTransform*> _rectChildren;

private:
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool childForceExpand,
                       float& min, float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own rect to what its layout elements ask for (a list that grows with its rows).
class ContentSizeFitter final : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void HandleSelfFittingAlongAxis(int axis);
};

} // namespace eng
