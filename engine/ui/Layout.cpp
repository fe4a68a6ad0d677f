/*
 * Measures UI elements and places them, one axis after the other. For each axis, sizes are first
 * collected from the deepest objects up to the root and then assigned from the root down, so a
 * parent knows its children's needs and a child knows the room it was given. Widths are settled
 * before heights are measured, which lets a height depend on a width. Layout groups gather their
 * children in the horizontal measuring step and reuse that list and the stored totals in the later
 * steps, so the steps must run in this order. A fitter resizes its own object to the measured size
 * instead of placing children.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Clamp that tolerates hi < lo (lo wins), as layout inputs may be inconsistent mid-edit.
template <typename T> T ClampLoFirst(T v, T lo, T hi) {
    // With v 5, lo 10 and hi 3 this returns 10; std::clamp has undefined behaviour for such
    // bounds.
    if (v < lo) {
        return lo;
    }
    return v > hi ? hi : v;
}

// Live components of an object implementing I, taken before any of them runs.
template <typename I> std::vector<I*> LiveOf(const GameObject& object) {
    std::vector<I*> out;
    for (const auto& c : object.components()) {
        if (c->IsDestroying() || !c->isActiveAndEnabled()) {
            continue;
        }
        if (auto* i = dynamic_cast<I*>(c.get())) {
            out.push_back(i);
        }
    }
    return out;
}

void CollectActive(GameObject& object, std::vector<GameObject*>& out) {
    // An inactive object cuts off its whole subtree.
    if (!object.activeInHierarchy()) {
        return;
    }
    // Parents are listed before their children, so walking the list forward goes top-down and
    // walking it backward goes bottom-up. RunLayoutPasses depends on this order.
    out.push_back(&object);
    for (GameObject* child : object.children()) {
        CollectActive(*child, out);
    }
}

float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*getter)() const, float fallback) {
    float value = fallback;
    int maxPriority = INT_MIN;
    for (ILayoutElement* e : LiveOf<ILayoutElement>(rect.gameObject())) {
        const float prop = (e->*getter)();
        // A negative value means the element has no opinion, so it is skipped before its priority
        // can count.
        if (prop < 0) {
            continue;
        }
        const int priority = e->layoutPriority();
        // The highest priority wins and the larger value settles a tie. Values 50 at priority 0,
        // and 30 and 40 at priority 1, give 40, even though 50 is larger.
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (priority == maxPriority && prop > value) {
            value = prop;
        }
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------- LayoutUtility

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float min = GetMinSize(rect, axis);
    const float preferred = GetLayoutProperty(
        rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    // A preferred size below the minimum is raised to it: minimum 80 and preferred 50 give 80.
    return std::max(min, preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect,
                             axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// ---------------------------------------------------------------- LayoutRebuilder

void LayoutRebuilder::RunLayoutPasses(GameObject& root) {
    std::vector<GameObject*> objects;
    // The list of objects is taken once for all four steps, whereas their components are looked up
    // again in each step. An object activated by one of the steps is therefore not visited in this
    // run.
    CollectActive(root, objects);
    auto calculate = [&](void (ILayoutElement::*step)()) {
        // Backward, so children have computed their inputs before the parent adds them up.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            for (ILayoutElement* e : LiveOf<ILayoutElement>(**it)) {
                (e->*step)();
            }
        }
    };
    auto set = [&](void (ILayoutController::*step)()) {
        // Forward, so a parent has sized its child before the child lays out its own children in
        // that size.
        for (GameObject* o : objects) {
            auto controllers = LiveOf<ILayoutController>(*o);
            // Controllers that resize their own object go first, so that a group on the same
            // object places its children within the new size. The stable partition otherwise keeps
            // component order.
            std::stable_partition(controllers.begin(), controllers.end(), [](ILayoutController* c) {
                return dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            });
            for (ILayoutController* c : controllers) {
                (c->*step)();
            }
        }
    };
    calculate(&ILayoutElement::CalculateLayoutInputHorizontal);
    set(&ILayoutController::SetLayoutHorizontal);
    // Must follow the horizontal assignment: a flexible grid, for example, derives its row count
    // from the width its rect has by now.
    calculate(&ILayoutElement::CalculateLayoutInputVertical);
    set(&ILayoutController::SetLayoutVertical);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    // Objects above root are not measured again, even if root's needs have changed.
    RunLayoutPasses(root.gameObject());
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::Awake() {
    RectTransform::Of(gameObject());
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::Of(gameObject());
}

void LayoutGroup::CollectChildren() {
    // Rebuilt at the start of each run; the later steps work on this list without checking again
    // for inactive or ignored children.
    _rectChildren.clear();
    for (GameObject* child : gameObject().children()) {
        if (!child->activeInHierarchy()) {
            continue;
        }
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        bool ignored = false;
        for (LayoutElement* e : LiveOf<LayoutElement>(*child)) {
            // One live LayoutElement with ignoreLayout is enough to leave the child out, whatever
            // others on it say.
            ignored = ignored || e->ignoreLayout;
        }
        if (!ignored) {
            _rectChildren.push_back(rt);
        }
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // Overrides must call this before measuring, as it fills the child list they loop over.
    CollectChildren();
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The alignment is a 3 by 3 grid, row by row. Value 5 gives 5 % 3 = 2, so 1.0 (right) on the
    // horizontal axis, and 5 / 3 = 1, so 0.5 (middle) on the vertical one.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    // In 300 units with padding 10 on both sides and content of 180, the surplus is 100, so
    // centred content starts at 10 + 50 = 60. The surplus may be negative: content of 320 gives
    // -40 and a start of -10, spilling out equally on both sides of the padded area.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, Axis(child.sizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Positions count from the left or top edge, so a larger vertical position lies further down.
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

// ---------------------------------------------------------------- HorizontalOrVerticalLayoutGroup

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    if (!controlSize) {
        // A child whose size is not controlled asks for exactly the size it has, so it neither
        // shrinks nor grows with the group.
        min = Axis(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (childForceExpand) {
        // Raises the weight to at least 1; a child with a larger weight of its own keeps it.
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis runs across the group's direction: axis 1 in a horizontal group, axis 0
    // in a vertical one. Children then lie side by side on the other axis and the largest decides,
    // instead of their sum.
    const bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, one more than there are gaps. Three children of
    // 50 with spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group added none and
    // stays at its padding.
    if (!alongOtherAxis && !_rectChildren.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // SetChildrenAlongAxis divides by preferred minus minimum and counts on it not being negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignmentOnAxis = GetAlignmentOnAxis(axis);
    const float axisPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    const bool alongOtherAxis = isVertical != (axis == 1);
    if (alongOtherAxis) {
        const float innerSize = size - axisPadding;
        for (RectTransform* child : _rectChildren) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child fills the inner size and another stops at its preferred size, but
            // the minimum wins over both. With inner size 100 and minimum 20, preferred 60 gives
            // 60, or 100 if flexible; a minimum of 120 gives 120 and overflows.
            const float requiredSpace = ClampLoFirst(innerSize, min, flexible > 0 ? size : preferred);
            const float startOffset = GetStartOffset(axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, startOffset, requiredSpace);
            } else {
                // The child keeps its size and is aligned inside its cell: a child of 60 in a cell
                // of 100, centred, moves by 20.
                const float offsetInCell = (requiredSpace - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
                SetChildAlongAxis(*child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float itemFlexibleMultiplier = 0;
    // The totals come from the measuring step for this same axis, which must have run before.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        if (GetTotalFlexibleSize(axis) == 0) {
            // Nobody takes the surplus, so the whole row or column is shifted by the alignment.
            // The padding is subtracted because GetStartOffset adds it again.
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - axisPadding);
        } else if (GetTotalFlexibleSize(axis) > 0) {
            // Surplus is shared by weight: 90 units over weights 1 and 2 give a multiplier of 30,
            // hence 30 and 60 extra.
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero; the children then have no range between minimum and
    // preferred to interpolate in, so 0 serves.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        // With minimum 100, preferred 200 and 150 available this is 0.5, and each child gets half
        // of its own range. Below the minimum it stays 0, so children keep their minimum sizes and
        // overflow.
        minMaxLerp =
            std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                       0.0f, 1.0f);
    }
    for (RectTransform* child : _rectChildren) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize = min + (preferred - min) * minMaxLerp;
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offsetInCell = (childSize - Axis(child->sizeDelta(), axis)) * alignmentOnAxis;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // shift the ones after it.
        pos += childSize + spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // The flag tells the group's direction and stays true for both axes; the number tells which
    // axis is being worked on.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

// ---------------------------------------------------------------- GridLayoutGroup

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(_rectChildren.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns. The small subtraction keeps an exact
        // quotient that came out slightly too high from gaining a column.
        minColumns = preferredColumns = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else {
        minColumns = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float pad = static_cast<float>(padding.horizontal());
    // One spacing is taken off because n columns have n - 1 gaps: 3 cells of 100 with spacing 10
    // and padding 20 need 20 + 330 - 10 = 340. The flexible total of -1 means no opinion.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x,
                          pad + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x,
                          -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(_rectChildren.size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(
            std::ceil(static_cast<float>(count) / static_cast<float>(constraintCount) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        const float width = rectTransform()->rect().width;
        // Adding one spacing makes up for the last cell, which needs none after it: width 340,
        // padding 20, spacing 10 and cells of 100 give 330 / 110 = 3 columns. The 0.001 keeps an
        // exact fit from being lost to rounding, and a width too small for one cell still gives
        // one column.
        const int cellCountX =
            std::max(1, static_cast<int>(std::floor(
                            (width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                            (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellCountX)));
    }
    const float minSpace = static_cast<float>(padding.vertical()) +
                           (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    // Minimum and preferred height are the same, since the number of rows is settled by now.
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(_rectChildren.size());
    if (axis == 0) {
        // Sizes first; positions need both axes and come with the vertical pass.
        for (RectTransform* child : _rectChildren) {
            // Both anchors share one point, so the size delta is the child's size whatever size
            // the parent has.
            child->SetAnchors({0, 1}, {0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    // The counts below are limited to the number of children, which has to be at least one.
    if (count == 0) {
        return;
    }
    const Rect r = rectTransform()->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = constraintCount;
        if (count > cellCountX) {
            // Integer rounding up: 7 children in 3 columns give 2 full rows and 1 for the
            // remainder.
            cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
        }
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = constraintCount;
        if (count > cellCountY) {
            cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
        }
    } else {
        // A cell that takes no room would lead to a division by zero or a negative count, so the
        // count is treated as unlimited; it is cut down to the number of children below.
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor(
                                  (r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f) /
                                  (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor(
                                  (r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f) /
                                  (cellSize.y + spacing.y))));
    }
    // The remainder selects the right-hand corners and the quotient the lower ones, so value 3
    // mirrors both axes.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualCellCountX, actualCellCountY;
    if (startAxis == Axis::Horizontal) {
        // The wrapping length is kept apart from the cells really occupied. With room for 5
        // columns and 2 children, rows still wrap at 5, but the block counts as 2 by 1, and it is
        // this block that is aligned and mirrored.
        cellsPerMainAxis = cellCountX;
        actualCellCountX = ClampLoFirst(cellCountX, 1, count);
        actualCellCountY = ClampLoFirst(
            cellCountY, 1,
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualCellCountY = ClampLoFirst(cellCountY, 1, count);
        actualCellCountX = ClampLoFirst(
            cellCountX, 1,
            static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis))));
    }
    const Vec2 required{static_cast<float>(actualCellCountX) * cellSize.x +
                            static_cast<float>(actualCellCountX - 1) * spacing.x,
                        static_cast<float>(actualCellCountY) * cellSize.y +
                            static_cast<float>(actualCellCountY - 1) * spacing.y};
    // Needs both axes of the rect to be final, which is why positions wait for the vertical pass.
    const Vec2 startOffset{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int posX, posY;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per main axis, child 5 lands in column 2, row 1 here, and in column 1,
            // row 2 when filling vertically.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        if (cornerX == 1) {
            // Mirrors within the occupied block: of 3 columns, column 0 becomes 2. An incomplete
            // last row therefore sits against the right side.
            posX = actualCellCountX - 1 - posX;
        }
        if (cornerY == 1) {
            posY = actualCellCountY - 1 - posY;
        }
        RectTransform& child = *_rectChildren[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, startOffset.x + (cellSize.x + spacing.x) * static_cast<float>(posX),
                          cellSize.x);
        SetChildAlongAxis(child, 1, startOffset.y + (cellSize.y + spacing.y) * static_cast<float>(posY),
                          cellSize.y);
    }
}

// ---------------------------------------------------------------- ContentSizeFitter

void ContentSizeFitter::SetLayoutHorizontal() {
    HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) {
        return;
    }
    RectTransform* rt = RectTransform::Of(gameObject());
    // Reads the inputs that elements on this same object, such as a layout group, computed in the
    // measuring step just before.
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                               : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

} // namespace eng
