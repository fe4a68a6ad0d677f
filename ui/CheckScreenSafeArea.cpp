/*
 * Moves a UI element once by an offset derived from how much wider the screen's aspect is than the
 * safe area's. Start and outside callers share AdaptPosition, which gets the offset and the aspect
 * ratio from GetOffsetForNotchedScreen and applies the offset only when the ratio is above 1.
 */
#include "ui/CheckScreenSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "ui/SafeArea.h"

namespace rw::ui {

void CheckScreenSafeArea::Start() {
    AdaptPosition();
}

eng::RectTransform* CheckScreenSafeArea::m_RectTransform() {
    if (!_rectTransform) {
        _rectTransform = gameObject().GetComponent<eng::RectTransform>();
    }
    return _rectTransform.Get();
}

void CheckScreenSafeArea::AdaptPosition() {
    eng::RectTransform* rect = m_RectTransform();
    // Once moved, an element stays: a manager that adapted it early must not see it moved twice.
    if (!rect || configured) {
        return;
    }
    _offset = GetOffsetForNotchedScreen(rect->anchorMax().x, _aspectRatioMultiplier);
    // A ratio of 1 or less leaves configured false, so a later call measures again, for instance
    // once a SafeArea exists.
    if (_aspectRatioMultiplier > 1) {
        rect->SetAnchoredPosition(rect->anchoredPosition() + _offset);
        configured = true;
    }
}

eng::Vec2 CheckScreenSafeArea::GetOffsetForNotchedScreen(float anchorMaxX, float& aspectRatioMultiplier) {
    aspectRatioMultiplier = 1;
    SafeArea* area = SafeArea::Current();
    if (!area) {
        return {0, 0};
    }
    const eng::Rect safe = area->SafeAreaRect();
    const float w = safe.width;
    const float h = safe.height;
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // A safe area or screen without size gives no aspect to compare: nothing moves.
    if (w <= 0 || h <= 0 || screen.x <= 0 || screen.y <= 0) {
        return {0, 0};
    }
    aspectRatioMultiplier = (screen.x / screen.y) / (w / h);

    eng::RectTransform* rect = m_RectTransform();
    float b = 0;
    if (rect) {
        b = rect->anchorMax().y != 0 ? rect->anchorMax().y : rect->anchorMin().x;
    }
    const float sign = anchorMaxX == 1 ? -1.0f : 1.0f;
    // With a 2400x1080 screen and a 2200x1080 safe area the ratio is about 1.091, so w times it is
    // 2400 and half the difference is 100: -100 when anchorMaxX is 1, +100 otherwise.
    const float x = sign * (w * aspectRatioMultiplier - w) * 0.5f;
    const float y = area->Is_Y_OffsetActivated ? b * (h * aspectRatioMultiplier - h) : 0.0f;
    switch (offsetType) {
    case SafeAreaOffsetType::Move_X:
        return {x, 0};
    case SafeAreaOffsetType::Move_X_Y:
        return {x, y};
    case SafeAreaOffsetType::Move_Y:
        return {0, y};
    }
    return {0, 0};
}

} // namespace rw::ui
