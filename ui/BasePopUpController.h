#pragma once
// The base of the small board pop-ups that open next to a tapped thing (the obstacle and the
// treasure-chest pop-ups). It gives them their id, their cached rectangle and containing
// canvas, a default slide-in and slide-out, and UiCorrect, which moves a requested position
// so that the pop-up stays inside the canvas.
//
// Life cycle: built by the window factory from its pop-up layout and parked at
// START_POSITION; Awake subscribes the (empty) pop-up event handlers and sets _scale to 1,
// OnDestroy removes them (subclasses that override either call the base). ReInit must have
// run before UiCorrect, which needs the containing canvas. The slides are tweens bound to the
// pop-up's object. Main thread only.

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace rw::ui {

class BasePopUpController : public eng::Component {
public:
    // UiCorrect lets a pop-up reach this much further sideways than its own half width.
    static constexpr float HorizontalExtentFactor = 1.7f;

    // The pop-up's background object; subclasses look it up and size the rectangle to it.
    eng::Handle<eng::GameObject> FonGameObject;
    bool ClickOutside = false;
    bool MouseOutside = false;
    core::UIConsts::POP_UP_ID popUpUID = core::UIConsts::POP_UP_ID::NONE;

    // The pop-up object's own rectangle, looked up once; it can be replaced.
    eng::RectTransform* myRect();
    void SetMyRect(eng::RectTransform* rect) { _rectTransform = rect; }
    eng::Canvas* canva() const { return _canva.Get(); }
    float scale() const { return _scale; }

    virtual void OnPointerDown() {}
    virtual void UpdateInput() {}
    virtual void Reset() {}
    // Default slide-in; the position is for subclasses.
    virtual void Show(eng::Vec3 position);
    // Default slide-out; the object stays active.
    virtual void Hide();
    // Finds the nearest canvas among the ancestors.
    virtual void ReInit();
    // Moves the pop-up to pos and returns pos shifted so the pop-up stays inside the canvas.
    virtual eng::Vec3 UiCorrect(eng::Vec3 pos);

    void OnShowPopUpEvent(const core::EventDataPtr& /*ob*/) {}
    void OnHidePopUpEvent(const core::EventDataPtr& /*ob*/) {}

protected:
    void Awake() override;
    void OnDestroy() override;
    void Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay);

    // State kept for subclasses; the base behaviour does not read it.
    bool _active = false;
    bool _isOver = false;
    eng::Handle<eng::EventTrigger> _eventTrigger;
    float _popUpWidth = 0;
    float _popUpHeight = 0;
    float _dWidth = 200;
    float _dHeight = 100;
    float _scale = 0;

private:
    eng::Handle<eng::RectTransform> _rectTransform;
    eng::Handle<eng::Canvas> _canva;
};

} // namespace rw::ui
