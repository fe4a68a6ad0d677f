/*
 * Moves a HUD piece between a visible and a hidden position, depending on whether the current
 * board type is in its list. AfterUIInitialized computes both positions and must run before the
 * first board event, since ShowMeter and HideMeter hand them to MoveTo as targets.
 * ChangeBoardUIEvent makes the choice, and _justInitialized tells it whether to jump or slide.
 * isMoving is true while a slide is under way.
 */
#include "hud/BoardUIResponder.h"

#include <algorithm>
#include <cmath>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/CheckScreenSafeArea.h"

namespace rw::hud {

namespace Keys = core::EventKeys;

void BoardUIResponder::Awake() {
    core::EventManager::OnChangeBoardUIEvent +=
        core::MethodContainer(this, &BoardUIResponder::ChangeBoardUIEvent);
}

void BoardUIResponder::OnDestroy() {
    core::EventManager::OnChangeBoardUIEvent -=
        core::MethodContainer(this, &BoardUIResponder::ChangeBoardUIEvent);
}

void BoardUIResponder::AfterUIInitialized() {
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    // The notch offset is applied once, by the element's own safe-area check (now, if its Start
    // has not come yet), so the visible place holds it exactly once.
    if (auto* safeArea = gameObject().GetComponent<ui::CheckScreenSafeArea>(); safeArea && !safeArea->configured) {
        safeArea->AdaptPosition();
    }
    // Read before the piece is parked below; afterwards the rect holds the hidden position.
    _visiblePosition = rect->anchoredPosition3D();
    // A piece leaves the screen through the edge its pivot hangs on.
    _notVisiblePosition = _visiblePosition;
    if (Movement == BoardUIResponderMovementType::VerticalMovement) {
        // The absolute value makes the distance grow with the offset whatever its sign. With y =
        // -40 the hidden y is 340 for a pivot of 1 and -340 for any other pivot, 0.5 included. The
        // horizontal branch does the same with x, and the other axis keeps its visible value.
        const float y = std::fabs(_visiblePosition.y) + HIDE_WIDTH;
        _notVisiblePosition.y = rect->pivot().y == 1 ? y : -y;
    } else {
        const float x = std::fabs(_visiblePosition.x) + HIDE_WIDTH;
        _notVisiblePosition.x = rect->pivot().x == 1 ? x : -x;
    }
    // A slide left running would overwrite the parked position on its next step.
    eng::Tweens::Kill(&gameObject());
    rect->SetAnchoredPosition3D(_notVisiblePosition);
    _justInitialized = true;
}

// Events without the UpdateBoardUI key are ignored and do not use up the unanimated first move.
// The board type may arrive as the enum or as an int32. If it is missing or unreadable the piece
// is hidden, as it is when VisibleOnBoard is empty.
void BoardUIResponder::ChangeBoardUIEvent(const core::EventDataPtr& data) {
    if (!data || !data->Has(Keys::UpdateBoardUI)) {
        return;
    }
    std::optional<profile::BoardType> type;
    if (const core::EventValue* value = data->Find(Keys::BoardType)) {
        type = value->TryAs<profile::BoardType>();
        if (!type) {
            if (auto number = value->TryAs<int32_t>()) {
                type = static_cast<profile::BoardType>(*number);
            }
        }
    }
    const bool visible =
        type && std::find(VisibleOnBoard.begin(), VisibleOnBoard.end(), *type) != VisibleOnBoard.end();
    const bool animated = !_justInitialized;
    if (visible) {
        ShowMeter(animated);
    } else {
        HideMeter(animated);
    }
    _justInitialized = false;
}

void BoardUIResponder::ShowMeter(bool animated) {
    // Sent before the move starts, on every call, even if the piece is already shown. Components
    // on the object may react to it, but none has to.
    gameObject().SendMessage(ShowMessage, eng::SendMessageOptions::DontRequireReceiver);
    MoveTo(_visiblePosition, animated);
}

void BoardUIResponder::HideMeter(bool animated) {
    gameObject().SendMessage(HideMessage, eng::SendMessageOptions::DontRequireReceiver);
    MoveTo(_notVisiblePosition, animated);
}

// Replaces any slide in progress. The new tween reads its start value from the rect, so a piece
// turned round halfway continues from where it is, and still takes the full SlideTime.
void BoardUIResponder::MoveTo(eng::Vec3 target, bool animated) {
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    isMoving = true;
    eng::Tweens::Kill(&gameObject());
    if (!animated) {
        rect->SetAnchoredPosition3D(target);
        // A jump finishes within this call, so the flag must not stay set for those waiting on it.
        isMoving = false;
        return;
    }
    eng::Handle<eng::RectTransform> handle(rect);
    eng::Tweens::To<eng::Vec3>([handle] { return handle ? handle->anchoredPosition3D() : eng::Vec3{}; },
                               [handle](eng::Vec3 v) {
                                   if (handle) {
                                       handle->SetAnchoredPosition3D(v);
                                   }
                               },
                               target, SlideTime)
        .SetTarget(&gameObject())
        .OnComplete([this] { isMoving = false; });
}

} // namespace rw::hud
