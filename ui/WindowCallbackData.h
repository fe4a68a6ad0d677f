#pragma once
// The notice a window sends to whoever waits on it (the tutorial director): it has opened or
// closed. Declared with the windows, below the tutorials, so both can name it.

#include <cstdint>
#include <functional>

#include "core/UIConsts.h"

namespace rw::ui {

struct WindowCallbackData {
    enum class WindowAction : int32_t { Opened = 0, Closed = 1 };

    core::UIConsts::FORM_ID formID = core::UIConsts::FORM_ID::SHOP;
    WindowAction windowAction = WindowAction::Opened;
};

enum class CallBackResult : int32_t { Success = 0, Failure = 1 };

// TutorialCallbackResponse<> carries the status alone; TutorialCallbackResponse<T> adds a result.
template <typename T = void> struct TutorialCallbackResponse {
    CallBackResult Status = CallBackResult::Success;
    T Result{};
};
template <> struct TutorialCallbackResponse<void> { CallBackResult Status = CallBackResult::Success; };

using WindowCallbackAction = std::function<void(const TutorialCallbackResponse<WindowCallbackData>&)>;

} // namespace rw::ui
