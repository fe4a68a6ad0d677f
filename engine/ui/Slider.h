#pragma once
// Value widgets driven by the pointer: Slider (a value between min and max) and Scrollbar
// (a 0..1 position with a handle of 0..1 size, for scroll views).
//
// Slider: pressing the track jumps the value to the pointer; pressing the handle keeps the
// grab offset; dragging follows the pointer from the first pixel (no drag threshold). The
// value is clamped to [minValue, maxValue] and rounded with wholeNumbers; onValueChanged fires
// only when the stored value changes. The visuals are anchors: the fill rect spans from the
// start to the value (or, for a Filled UiImage fill, its fillAmount follows), the handle's
// anchors sit at the value. Positions are measured in the handle's parent rect (else the
// fill's parent).
//
// Scrollbar: dragging the handle moves value so the handle follows the pointer; pressing the
// track outside the handle moves one page (size) towards the pointer. numberOfSteps > 1
// snaps the value to that many positions.

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable,
                     public IDragHandler,
                     public IInitializePotentialDragHandler,
                     public ICanvasElement {
public:
    using Direction = SliderDirection;

    UiEvent<float> onValueChanged;

    RectTransform* fillRect() const { return _fillRect.Get(); }
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);

    float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void Rebuild(CanvasUpdate stage) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    bool MayDrag(const PointerEventData& data) const;
    int axis() const;
    bool reverseValue() const;

    Handle<RectTransform> _fillRect, _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0, _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Vec2 _offset;
};

class Scrollbar final : public Selectable,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IInitializePotentialDragHandler,
                        public ICanvasElement {
public:
    using Direction = SliderDirection;

    UiEvent<float> onValueChanged;

    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);
    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);

    float value() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return _size; }
    void SetSize(float size);
    int numberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void Rebuild(CanvasUpdate stage) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    bool MayDrag(const PointerEventData& data) const;
    int axis() const;
    bool reverseValue() const;
    RectTransform* containerRect() const;

    Handle<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _value = 0;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    Vec2 _offset;
};

} // namespace eng
