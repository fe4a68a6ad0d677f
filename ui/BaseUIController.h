#pragma once
// The base of every full window: the slide-in and slide-out with their sound, the events
// raised when a window has opened and when it starts to close, its bookkeeping in the scene
// and window flow, close-on-click-outside, rescaling to the canvas, a sorting override
// for windows that lie above the rest, and the notice to a waiting tutorial step.
//
// Life cycle:
//   built      by the window factory (or from a template), which then sets BaseScale, FormID,
//              Dynamic, needFader and perhaps NeedRescale and mainForm. Awake subscribes the
//              window to OnShowWindowEvent and OnHideWindowEvent; OnDestroy removes both, so
//              the subscriptions last exactly as long as the window. A subclass that
//              overrides Awake or OnDestroy calls the base version.
//   opened     by the flow: OpenForm (false cancels), then the flow activates the object,
//              brings it to the front and sends it the message "Show" (registered here by
//              that name) or calls Show directly.
//   Show       registers the object's name as an open pop-up, Reset(), parks the rectangle
//              at START_POSITION and, after the show delay, slides it to STOP_POSITION over
//              SHOW_TWEEN_TIME (SHOW_EASE); the sound "menu_slide_in" plays when the slide
//              starts. When the slide ends: not hiding, OnShowed (Opened notice, then
//              OnOpenedWindowEvent with "form").
//   Hide       hiding; off the flow's open-window stack by name; OnHideWindowEvent with "form"
//              at once (so the flow reacts before the slide); "menu_slide_in"; the pop-up name
//              unregistered; slide back to START_POSITION over HIDE_TWEEN_TIME (HIDE_EASE).
//              When the slide ends: object inactive, Active false, not hiding, OnHided
//              (Closed notice; a Dynamic window destroys its object and tells the flow's
//              OnDestroyWindow; in the main menu OnArrowShowingFinished).
// Neither Show nor Hide cancels a slide that still runs. The slides are tweens bound to the
// window object, so a window destroyed mid-slide just stops: no step or completion reaches it.
//
// The back key: a window that gives it a meaning of its own polls it in its own Update; every
// other window is closed by it when it is the top one (OnBackKey, through ui/BackKey.h). Show
// and the hide slide note the frame's window change there, which tells the common handling
// that the key has been answered. Main thread only.

#include <functional>

#include "core/EventData.h"
#include "core/UIConsts.h"
#include "core/UiInterfaces.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "ui/WindowCallbackData.h"

namespace rw::ui {

class BaseUIController : public eng::Component, public core::IWindow {
public:
    using FORM_ID = core::UIConsts::FORM_ID;

    // Payload id of the hide-window event a hiding window raises.
    static constexpr const char* HideEventId = "CallOnHideWindowEvent";
    static constexpr const char* OpenedEventId = "OnOpenedWindowEvent";
    static constexpr const char* SlideSound = "menu_slide_in";

    BaseUIController();
    ~BaseUIController() override = default;

    // --- fields (FormID, Dynamic, mainForm and needFader are IWindow's)
    // The scene's background window with nothing over it; kept by the window events.
    bool Active = false;
    // Takes part in the tracking of the active window through the window events.
    bool RootUIController = true;
    // A press outside the window closes it (see UpdateInput).
    bool ClickOutside = false;
    // The scale the window's layout gave it.
    float BaseScale = 1;
    // Rescaled to the canvas height when it opens (no wider than the canvas's width allows).
    bool NeedRescale = true;
    // A template-cache window built with the scene's interface.
    bool autoCreating = true;
    // Receiver of the Opened and Closed notices.
    WindowCallbackAction callbackAction;

    bool isHiding() const { return _isHiding; }
    bool isOver() const { return _isOver; }
    // Delay before the slide-in; negative means SHOW_DELAY_TIME.
    float delayBeforeShow() const { return _delayBeforeShow; }
    void SetDelayBeforeShow(float seconds) { _delayBeforeShow = seconds; }

    // --- virtual operations
    // The rectangle the slides move: the window object's own, looked up once.
    virtual eng::RectTransform* CurrentRectTransform();
    virtual void SetCurrentRectTransform(eng::RectTransform* rect);
    // Rescales and accepts; windows read the request's keys and may refuse.
    bool OpenForm(const core::EventDataPtr& data) override;
    // Closes the window on a press outside it; windows that want it call it from Update.
    virtual void UpdateInput();
    virtual void Reset() {}
    void Show() override;
    virtual void OnShowed();
    virtual void OnHided();
    void Hide() override;
    virtual void OnDeactivate() {}
    virtual void OnActivate() {}
    // Adds the pointer enter/exit tracking behind UpdateInput; windows override it to fill
    // their content and call this first. Repeated calls keep the one listener.
    void ReInit() override;
    // over: gives the window its own canvas above the rest (layer "UI", that order), unless
    // it has a canvas already.
    virtual void SetFormOrderUI(bool over, int layerOrder);
    // The back key reached this window as the top one and nothing else answered it in this
    // frame: a window closes (its ButtonCloseOnClick when it has one, else Hide) and answers
    // true. The scene's background window answers false by default (nothing to close);
    // background windows that give the key a meaning override it.
    virtual bool OnBackKey();

    eng::GameObject& WindowObject() override { return gameObject(); }

    // --- other operations
    void TryRescale();
    void AddEventTrigger(std::function<void()> action, eng::EventTriggerType type);
    void OnPointerEnter() { _isOver = true; }
    void OnPointerExit() { _isOver = false; }
    // For animation events: the window's canvas group takes the pointer again.
    void EnableBlockRexcast();
    void OnEventShowWindow(const core::EventDataPtr& ob);
    void OnEventHideWindow(const core::EventDataPtr& ob);
    void ActivateDeActivate();
    void SetCallbackAction(bool addCalback, WindowCallbackAction callback);
    void SendCallbackResponse(WindowCallbackData::WindowAction action);

protected:
    void Awake() override;
    void OnDestroy() override;
    // The hide slide shared by every window's Hide: marks the window hiding, slides it back to
    // START_POSITION with the hide timing, then deactivates it, clears Active and the hiding
    // flag and runs OnHided. Windows whose Hide raises other events call it after them.
    void SlideOut();

private:
    void Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay,
               std::function<void()> done);

    bool _isOver = false;
    eng::Handle<eng::EventTrigger> _eventTrigger;
    bool _isHiding = false;
    float _delayBeforeShow = -1;
    eng::Handle<eng::RectTransform> _rectTransform;
};

} // namespace rw::ui
