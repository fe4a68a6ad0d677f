/*
 * Maps pointer positions to values and values back to anchors, for a ranged slider and a paged
 * scrollbar. A press or drag is converted to the local space of the track, turned into a 0..1
 * fraction along the active axis, and passed to Set, which stores it, moves the anchors and raises
 * the change event. Because the visuals are anchors, they are fractions of the parent and follow
 * its size without being recomputed. _offset carries the grab point from the start of a drag to
 * the later drag events.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace eng {

namespace {

float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float Get(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

bool IsVertical(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}

bool IsReverse(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Passes null through, so callers need one check for both a missing rect and a missing parent.
RectTransform* ParentRectOf(RectTransform* rect) {
    return rect ? rect->parentRect() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- Slider

int Slider::axis() const {
    return IsVertical(_direction) ? 1 : 0;
}

bool Slider::reverseValue() const {
    return IsReverse(_direction);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Writes _value directly, so bringing it into range here raises no onValueChanged.
    _value = ClampValue(_value);
    UpdateVisuals();
}

void Slider::Rebuild(CanvasUpdate stage) {
    if (stage == CanvasUpdate::Prelayout) {
        UpdateVisuals();
    }
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    // Set returns early when the value still fits, but its place on the track has moved, hence the
    // separate visual update. With value 5 in 0..10, raising the maximum to 20 keeps 5 and moves
    // the handle from 0.5 to 0.25.
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float value) const {
    // std::clamp requires the lower bound first, so the bounds are sorted and a minimum above the
    // maximum still works.
    float v = std::clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (_wholeNumbers) {
        v = std::round(v);
    }
    return v;
}

void Slider::Set(float input, bool notify) {
    const float v = ClampValue(input);
    if (v == _value) {
        return;
    }
    _value = v;
    // Value and anchors are updated before the event, so listeners read the new state; a listener
    // that sets the same value again stops at the equality test.
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(_value);
    }
}

float Slider::normalizedValue() const {
    // A nearly empty range would divide by about zero, so it reads as the start. A descending
    // range works: from 10 to 0, value 7.5 gives -2.5 / -10 = 0.25.
    if (std::abs(_maxValue - _minValue) < 1e-6f) {
        return 0;
    }
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f));
}

// Only the active axis is narrowed; the other keeps its full 0..1 span. At n = 0.25 the fill
// covers 0..0.25, or 0.75..1 when reversed, and both handle anchors sit at 0.25 or 0.75. A Filled
// image keeps the full anchors, as its fill amount already shows the value.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = _fillRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        auto* image = fill->gameObject().GetComponent<UiImage>();
        if (image && image->type == UiImage::Type::Filled) {
            image->SetFillAmount(n);
        } else if (reverseValue()) {
            At(min, a) = 1 - n;
        } else {
            At(max, a) = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vec2 min{0, 0}, max{1, 1};
        At(min, a) = At(max, a) = reverseValue() ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

bool Slider::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == PointerEventData::InputButton::Left;
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) {
        return;
    }
    Selectable::OnPointerDown(data);
    // Cleared on every press, so a track press does not inherit the grab point of an earlier drag.
    _offset = {};
    RectTransform* handle = _handleRect.Get();
    Vec2 local;
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, local)) {
        _offset = local; // grabbing the handle keeps it under the same point of the pointer
    } else {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (MayDrag(data)) {
        UpdateDrag(data);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* clickRect = ParentRectOf(_handleRect.Get());
    if (!clickRect) {
        clickRect = ParentRectOf(_fillRect.Get());
    }
    if (!clickRect) {
        return;
    }
    const int a = axis();
    const Rect r = clickRect->rect();
    const float size = a == 0 ? r.width : r.height;
    Vec2 local;
    if (size <= 0 ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, data.position, local)) {
        return;
    }
    // Local coordinates start at the pivot, so the lower-left corner is subtracted to measure from
    // the edge. On a 200 wide track with a centred pivot, r.x is -100; a pointer at local 50 is
    // 150 along, giving 0.75, or 0.25 when reversed.
    local = local - Vec2(r.x, r.y);
    const float v = std::clamp((Get(local, a) - Get(_offset, a)) / size, 0.0f, 1.0f);
    SetNormalizedValue(reverseValue() ? 1 - v : v);
}

// ---------------------------------------------------------------- Scrollbar

int Scrollbar::axis() const {
    return IsVertical(_direction) ? 1 : 0;
}

bool Scrollbar::reverseValue() const {
    return IsReverse(_direction);
}

RectTransform* Scrollbar::containerRect() const {
    return ParentRectOf(_handleRect.Get());
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::Rebuild(CanvasUpdate stage) {
    if (stage == CanvasUpdate::Prelayout) {
        UpdateVisuals();
    }
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

// The stored value stays raw; clamping and snapping happen on reading. Five positions have four
// gaps, so 0.3 becomes round(1.2) / 4 = 0.25. The test for more than one step also keeps the
// divisor above zero.
float Scrollbar::value() const {
    float v = std::clamp(_value, 0.0f, 1.0f);
    if (_numberOfSteps > 1) {
        const float steps = static_cast<float>(_numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetSize(float size) {
    _size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    _numberOfSteps = steps;
    Set(_value, true);
    UpdateVisuals();
}

void Scrollbar::Set(float input, bool notify) {
    // Compares what readers see, not the raw input: with five steps, going from 0.26 to 0.3 stores
    // the new number but both read 0.25, so no event is raised.
    const float before = value();
    _value = input;
    const float now = value();
    if (now == before) {
        return;
    }
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(now);
    }
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle) {
        return;
    }
    const int a = axis();
    Vec2 min{0, 0}, max{1, 1};
    // The handle can travel only the part of the track it does not cover. With size 0.2 and value
    // 0.25 the movement is 0.2, so the anchors are 0.2..0.4, or 0.6..0.8 when reversed.
    const float movement = value() * (1 - _size);
    if (reverseValue()) {
        At(min, a) = 1 - movement - _size;
        At(max, a) = 1 - movement;
    } else {
        At(min, a) = movement;
        At(max, a) = movement + _size;
    }
    handle->SetAnchors(min, max);
}

bool Scrollbar::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == PointerEventData::InputButton::Left;
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
    if (!MayDrag(data)) {
        return;
    }
    Selectable::OnPointerDown(data);
    RectTransform* handle = _handleRect.Get();
    if (!handle || RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position)) {
        return;
    }
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, local)) {
        return;
    }
    // One page towards the pointer.
    const float change = reverseValue() ? _size : -_size;
    // The sign of the local position tells which side of the handle's pivot was pressed. Left to
    // right, a press on the negative side subtracts one size; reversed, it adds one. Starting from
    // value() keeps overshoot from piling up.
    SetValue(value() + (Get(local, axis()) < 0 ? change : -change));
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    if (!MayDrag(data) || !containerRect()) {
        return;
    }
    _offset = {};
    RectTransform* handle = _handleRect.Get();
    Vec2 local;
    // The handle needs no null check, since containerRect() above is null without one.
    if (RectTransformUtility::RectangleContainsScreenPoint(*handle, data.position) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, data.position, local)) {
        const Rect r = handle->rect();
        // Stored relative to the handle's centre, whatever its pivot, because UpdateDrag works
        // back from the centre.
        _offset = local - Vec2(r.x + r.width / 2, r.y + r.height / 2);
    }
}

void Scrollbar::OnDrag(PointerEventData& data) {
    if (MayDrag(data) && containerRect()) {
        UpdateDrag(data);
    }
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Scrollbar::UpdateDrag(const PointerEventData& data) {
    RectTransform* container = containerRect();
    RectTransform* handle = _handleRect.Get();
    Vec2 local;
    if (!container || !handle ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, data.position, local)) {
        return;
    }
    const Rect cr = container->rect();
    const Rect hr = handle->rect();
    const Vec2 centreFromCorner = local - _offset - Vec2(cr.x, cr.y);
    // Rect size minus sizeDelta is the anchor box, so this finds that box's lower corner. On a 200
    // track with size 0.2 and zero sizeDelta the box is 40; a centre at 100 gives corner 80, and
    // 80 / 160 is value 0.5.
    const Vec2 handleCorner = centreFromCorner - (Vec2(hr.width, hr.height) - handle->sizeDelta()) * 0.5f;
    const int a = axis();
    const float parentSize = a == 0 ? cr.width : cr.height;
    const float remaining = parentSize * (1 - _size);
    // A handle of size 1 fills the track and leaves no travel to divide by.
    if (remaining <= 0) {
        return;
    }
    const float v = Get(handleCorner, a) / remaining;
    SetValue(reverseValue() ? 1 - v : v);
}

} // namespace eng
