/*
 * Runs a window's life from slide-in to slide-out and tells the window flow, the event listeners
 * and the one stored callback about it. Show parks the window and slides it in, after which
 * OnShowed reports Opened; Hide informs the flow and slides it out, after which OnHided reports
 * Closed. _isHiding is set during both slides and keeps outside clicks and the common back key
 * handling from closing a window in motion. The scene's base window also follows the show and hide
 * events to learn whether it is the active one.
 */
#include "ui/BaseUIController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "ui/BackKey.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

using core::UIConsts;

BaseUIController::BaseUIController() {
    // The flow shows a window by sending its object this message.
    RegisterCall("Show", [this] { Show(); });
}

void BaseUIController::Awake() {
    core::EventManager::OnShowWindowEvent +=
        core::MethodContainer(this, &BaseUIController::OnEventShowWindow);
    core::EventManager::OnHideWindowEvent +=
        core::MethodContainer(this, &BaseUIController::OnEventHideWindow);
}

void BaseUIController::OnDestroy() {
    core::EventManager::OnShowWindowEvent -=
        core::MethodContainer(this, &BaseUIController::OnEventShowWindow);
    core::EventManager::OnHideWindowEvent -=
        core::MethodContainer(this, &BaseUIController::OnEventHideWindow);
}

// The slides move whatever rectangle this returns, so an override can move an inner panel while
// the window object stays put.
eng::RectTransform* BaseUIController::CurrentRectTransform() {
    if (!_rectTransform) {
        _rectTransform = eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

void BaseUIController::SetCurrentRectTransform(eng::RectTransform* rect) {
    _rectTransform = rect;
}

bool BaseUIController::OpenForm(const core::EventDataPtr& /*data*/) {
    TryRescale();
    return true;
}

void BaseUIController::TryRescale() {
    if (!NeedRescale) {
        return;
    }
    // Without a parent rectangle, or with one of zero height, the scale stays 1 and BaseScale is
    // not applied.
    float scale = 1;
    eng::GameObject* parent = gameObject().parent();
    auto* parentRect = parent ? parent->GetComponent<eng::RectTransform>() : nullptr;
    if (parentRect) {
        const eng::Rect parentArea = parentRect->rect();
        if (parentArea.height != 0) {
            scale = BaseScale * parentArea.height / UIConsts::DESIGN_RESOLUTION.y;
            // A canvas taller than the design's shape (a 4:3 screen keeps the design's width and
            // grows taller) would blow the window up past the screen's sides: it grows no wider
            // than the canvas holds the design's width.
            if (parentArea.width > 0) {
                // A parent twice the design's height but exactly its width gives 2 * BaseScale by
                // height and BaseScale by width, so the result is BaseScale.
                scale = std::min(scale, BaseScale * parentArea.width / UIConsts::DESIGN_RESOLUTION.x);
            }
        }
    }
    transform().localScale = {scale, scale, 1};
}

void BaseUIController::UpdateInput() {
    if (!ClickOutside || !Active || _isOver || _isHiding) {
        return;
    }
    if (eng::Engine::Current().input().GetMouseButtonDown(0)) {
        Hide();
    }
}

void BaseUIController::Slide(eng::Vec3 from, eng::Vec3 to, float duration, eng::Ease ease, float delay,
                             std::function<void()> done) {
    // The tween resolves a handle on each step, so a step after the window is destroyed does
    // nothing. A window without a rectangle is not moved, but done still runs.
    const eng::Handle<BaseUIController> self(this);
    eng::Tweens::Value<eng::Vec3>(from, to, duration,
                                  [self](eng::Vec3 v) {
                                      if (auto* window = self.Get()) {
                                          if (auto* rect = window->CurrentRectTransform()) {
                                              rect->SetAnchoredPosition3D(v);
                                          }
                                      }
                                  })
        .SetEase(ease)
        .SetDelay(delay)
        .SetTarget(&gameObject())
        .OnComplete(std::move(done));
}

void BaseUIController::Show() {
    BackKey::NoteWindowChange();
    IWindowFlow* flow = CurrentWindowFlow();
    if (flow) {
        flow->AddActivePopupToList(gameObject().name());
    }
    // Set although the window is opening: UpdateInput and BackKey::Dispatch leave a window with
    // this flag alone, so it is not closed halfway in. The completion below clears it.
    _isHiding = true;
    Reset();
    if (auto* rect = CurrentRectTransform()) {
        rect->SetAnchoredPosition3D(UIConsts::START_POSITION);
    }
    // A negative _delayBeforeShow selects the standard delay, while 0 is a real value: the slide
    // gets no delay and the sound plays at once.
    const float delay = _delayBeforeShow < 0 ? UIConsts::SHOW_DELAY_TIME : _delayBeforeShow;
    // The sound has a timer of its own: it plays even when the window is hidden again first.
    if (delay <= 0) {
        PlayUiSound(SlideSound);
    } else {
        eng::Tweens::DelayedCall(delay, [] { PlayUiSound(SlideSound); }).SetTarget(&gameObject());
    }
    const eng::Handle<BaseUIController> self(this);
    Slide(UIConsts::START_POSITION, UIConsts::STOP_POSITION, UIConsts::SHOW_TWEEN_TIME, UIConsts::SHOW_EASE,
          delay, [self] {
              if (auto* window = self.Get()) {
                  window->_isHiding = false;
                  window->OnShowed();
              }
          });
}

void BaseUIController::OnShowed() {
    SendCallbackResponse(WindowCallbackData::WindowAction::Opened);
    auto data = std::make_shared<core::EventData>(OpenedEventId);
    data->Set(core::EventKeys::form, FormID);
    core::EventManager::Current().CallOnOpenedWindowEvent(data);
}

void BaseUIController::Hide() {
    _isHiding = true;
    // The flow is told to drop the window from the opened list before the hide event goes out, and
    // from the active pop-up list only after it, so listeners run between the two calls.
    IWindowFlow* flow = CurrentWindowFlow();
    if (flow) {
        flow->RemoveWindowFromOpenedList(gameObject().name());
    }
    auto data = std::make_shared<core::EventData>(HideEventId);
    data->Set(core::EventKeys::form, FormID);
    core::EventManager::Current().CallOnHideWindowEvent(data);
    PlayUiSound(SlideSound);
    if (flow) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

void BaseUIController::SlideOut() {
    // The stamp makes BackKey::Dispatch do nothing more in this frame, so the press that closed
    // this window cannot also reach the one below.
    BackKey::NoteWindowChange();
    _isHiding = true;
    const eng::Handle<BaseUIController> self(this);
    Slide(UIConsts::STOP_POSITION, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME, UIConsts::HIDE_EASE,
          UIConsts::HIDE_DELAY_TIME, [self] {
              if (auto* window = self.Get()) {
                  // The object is switched off and the flags are cleared before OnHided, so what a
                  // receiver of Closed changes is not overwritten here.
                  window->gameObject().SetActive(false);
                  window->Active = false;
                  window->_isHiding = false;
                  window->OnHided();
              }
          });
}

void BaseUIController::OnHided() {
    // Closed goes out before a Dynamic window is destroyed, so the receiver runs while the window
    // still exists.
    SendCallbackResponse(WindowCallbackData::WindowAction::Closed);
    IWindowFlow* flow = CurrentWindowFlow();
    if (Dynamic) {
        eng::Engine::Current().Destroy(&gameObject());
        if (flow) {
            flow->OnDestroyWindow(FormID);
        }
    }
    if (flow && flow->CurrentScene() == UIConsts::SCENE_ID::MAINMENU) {
        core::EventManager::Current().CallOnArrowShowingFinished(nullptr);
    }
}

bool BaseUIController::OnBackKey() {
    IWindowFlow* flow = CurrentWindowFlow();
    // The key does not close the scene's base window; false lets BackKey::Dispatch report the key
    // as not taken.
    if (flow && flow->BaseWindow() == &gameObject()) {
        return false;
    }
    // The close button's operation may do more than hide (go back to the window it came from).
    if (!Call("ButtonCloseOnClick")) {
        Hide();
    }
    return true;
}

void BaseUIController::ReInit() {
    // AddEventTrigger fills _eventTrigger on first use. Without this check a repeated ReInit would
    // add the enter and exit listeners a second time.
    if (_eventTrigger) {
        return;
    }
    const eng::Handle<BaseUIController> self(this);
    AddEventTrigger(
        [self] {
            if (auto* window = self.Get()) {
                window->OnPointerEnter();
            }
        },
        eng::EventTriggerType::PointerEnter);
    AddEventTrigger(
        [self] {
            if (auto* window = self.Get()) {
                window->OnPointerExit();
            }
        },
        eng::EventTriggerType::PointerExit);
}

void BaseUIController::AddEventTrigger(std::function<void()> action, eng::EventTriggerType type) {
    if (!_eventTrigger) {
        auto* trigger = gameObject().GetComponent<eng::EventTrigger>();
        _eventTrigger = trigger ? trigger : gameObject().AddComponent<eng::EventTrigger>();
    }
    _eventTrigger->AddListener(type, [action = std::move(action)](eng::PointerEventData&) {
        if (action) {
            action();
        }
    });
}

void BaseUIController::SetFormOrderUI(bool over, int layerOrder) {
    // An object that already has a canvas keeps its sorting, so layerOrder takes effect only when
    // this call adds the canvas.
    if (!over || gameObject().GetComponent<eng::Canvas>()) {
        return;
    }
    auto* canvas = gameObject().AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = layerOrder;
    gameObject().AddComponent<eng::GraphicRaycaster>();
}

void BaseUIController::EnableBlockRexcast() {
    if (auto* group = gameObject().GetComponent<eng::CanvasGroup>()) {
        group->blocksRaycasts = true;
    }
}

void BaseUIController::OnEventShowWindow(const core::EventDataPtr& /*ob*/) {
    if (RootUIController) {
        ActivateDeActivate();
    }
}

void BaseUIController::OnEventHideWindow(const core::EventDataPtr& ob) {
    // A hide event marked confirm_window leaves the current window as it is. A null payload, as
    // BasePopUpController::Hide sends, counts as an ordinary close.
    if ((ob && ob->Has(core::EventKeys::confirm_window)) || !RootUIController) {
        return;
    }
    if (IWindowFlow* flow = CurrentWindowFlow()) {
        // This must come before ActivateDeActivate, which compares the current window with this
        // one; in the other order the base window would stay inactive.
        flow->SetCurrentActiveWindow(flow->BaseWindow());
    }
    ActivateDeActivate();
}

void BaseUIController::ActivateDeActivate() {
    IWindowFlow* flow = CurrentWindowFlow();
    // RootUIController alone is not enough: unless the window is switched on and is the flow's
    // base window, Active keeps its value.
    if (!flow || !gameObject().activeSelf() || flow->BaseWindow() != &gameObject()) {
        return;
    }
    Active = flow->CurrentActiveWindow() == &gameObject();
}

void BaseUIController::SetCallbackAction(bool addCalback, WindowCallbackAction callback) {
    // One callback is held at a time: a new one replaces the last, and with false the argument is
    // ignored.
    callbackAction = addCalback ? std::move(callback) : WindowCallbackAction{};
}

void BaseUIController::SendCallbackResponse(WindowCallbackData::WindowAction action) {
    if (!callbackAction) {
        return;
    }
    TutorialCallbackResponse<WindowCallbackData> response;
    response.Status = CallBackResult::Success;
    response.Result.formID = FormID;
    response.Result.windowAction = action;
    // A copy: the receiver may replace or clear the stored callback while it runs.
    WindowCallbackAction receiver = callbackAction;
    receiver(response);
}

} // namespace rw::ui
