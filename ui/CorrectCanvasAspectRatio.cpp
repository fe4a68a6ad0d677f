/*
 * Waits one frame after Start, then multiplies the reference width of the CanvasScaler on the same
 * object by the ratio of screen aspect to design aspect. Screens at or below the design aspect
 * keep the layout's own reference.
 */
#include "ui/CorrectCanvasAspectRatio.h"

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace rw::ui {

void CorrectCanvasAspectRatio::Start() {
    StartCoroutine(WaitAndCorrect());
}

eng::Routine CorrectCanvasAspectRatio::WaitAndCorrect() {
    co_await eng::NextFrame{};
    CorrectAspectRatio();
}

eng::CanvasScaler* CorrectCanvasAspectRatio::m_CanvasScaler() {
    if (!_canvasScaler) {
        _canvasScaler = gameObject().GetComponent<eng::CanvasScaler>();
    }
    return _canvasScaler.Get();
}

void CorrectCanvasAspectRatio::CorrectAspectRatio() {
    eng::CanvasScaler* scaler = m_CanvasScaler();
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    if (!scaler || screen.y <= 0) {
        return;
    }
    const float designAspect = core::UIConsts::DESIGN_RESOLUTION.x / core::UIConsts::DESIGN_RESOLUTION.y;
    const float aspect = screen.x / screen.y;
    if (aspect > designAspect) {
        const eng::Vec2 reference = scaler->referenceResolution;
        // With a 16:9 design and a 1920x1080 reference, a 2400x1080 screen has aspect 2.222, so
        // the width becomes 2400. The factor applies to the current reference, so a second call
        // would widen it again.
        scaler->referenceResolution = {aspect / designAspect * reference.x, reference.y};
    }
}

} // namespace rw::ui
