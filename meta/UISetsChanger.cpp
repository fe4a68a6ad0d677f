/*
 * Moves one menu element between its visible and hidden places and tells the rest of the game when
 * it has arrived. A show or hide request first runs Init, which measures both places, then either
 * tweens through TweenTo or jumps there, and ends by sending a report. HideDirection steers all of
 * this and may be changed by Init, so later calls must read it only after Init. The element's
 * tweens are filed under its object, which lets a new request replace a running one.
 */
#include "meta/UISetsChanger.h"

#include <cmath>

#include "castles/CastlesUpgradesController.h"
#include "castles/RestoreScript.h"
#include "castles/ZonesPanelScript.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "ui/CheckScreenSafeArea.h"

namespace rw::meta {

namespace Keys = rw::core::EventKeys;

void UISetsChanger::Awake() {
    auto data = std::make_shared<rw::core::EventData>("OnUpdateUISetsChangersListNeeded");
    // Inside this class the pointer is stored as UISetsChanger*, also for derived objects, and
    // that is the type the manager reads back.
    data->Set(Keys::addElement, true).Set(Keys::UISetsChanger, this);
    rw::core::EventManager::Current().CallOnUpdateUISetsChangersListNeeded(data);
}

void UISetsChanger::OnDestroy() {
    // At quit the root object goes first; the manager then needs no notice.
    if (!eng::Engine::Current().FindObjectOfType<rw::core::GameManager>(true)) {
        return;
    }
    auto data = std::make_shared<rw::core::EventData>("OnUpdateUISetsChangersListNeeded");
    data->Set(Keys::addElement, false).Set(Keys::UISetsChanger, this);
    rw::core::EventManager::Current().CallOnUpdateUISetsChangersListNeeded(data);
}

// Looked up on first use and again if the handle has gone empty. Null for an object without a
// rectangle, so callers test it.
eng::RectTransform* UISetsChanger::Rect() {
    if (!_rectTransform) {
        _rectTransform = eng::RectTransform::Of(gameObject());
    }
    return _rectTransform.Get();
}

// Adds a canvas group when the object has none, which is why callers use the result without a
// test.
eng::CanvasGroup* UISetsChanger::Group() {
    if (!_canvasGroup) {
        eng::CanvasGroup* group = gameObject().GetComponent<eng::CanvasGroup>();
        _canvasGroup = group ? group : gameObject().AddComponent<eng::CanvasGroup>();
    }
    return _canvasGroup.Get();
}

void UISetsChanger::Init() {
    eng::RectTransform* rect = Rect();
    if (!rect) {
        // Without a rectangle there is nothing to measure. Marking it done avoids a new try at
        // each request, and show and hide then take their unanimated branch.
        isInited = true;
        return;
    }
    // An edge element clears the notch first, once: its visible place then includes the offset,
    // and its own Start finds it done.
    if (auto* safeArea = gameObject().GetComponent<ui::CheckScreenSafeArea>(); safeArea && !safeArea->configured) {
        safeArea->AdaptPosition();
    }
    _visiblePosition = rect->anchoredPosition3D();
    _notVisiblePosition = _visiblePosition;
    const eng::Vec2 anchor = rect->anchorMin();
    switch (HideDirection) {
    case EHideDirection::Horizontal:
        // The distance from the edge counts, whatever its sign. With NotVisibleOffset 200, a
        // left-anchored element at x = 150 hides at -(150 + 200) = -350, and a right-anchored one
        // at x = -150 hides at 150 + 200 = 350.
        if (anchor.x == 0) {
            _notVisiblePosition.x = -(std::fabs(_visiblePosition.x) + NotVisibleOffset);
        } else if (anchor.x == 1) {
            _notVisiblePosition.x = std::fabs(_visiblePosition.x) + NotVisibleOffset;
        } else {
            // An anchor between the edges, such as 0.5, has no side to leave by. The direction
            // itself is overwritten, so every later show and hide fades too.
            HideDirection = EHideDirection::Alpha;
            Group();
        }
        break;
    case EHideDirection::Vertical:
        // The same rule on the y axis: anchor 0 hides below the bottom edge, anchor 1 above the
        // top edge.
        if (anchor.y == 0) {
            _notVisiblePosition.y = -(std::fabs(_visiblePosition.y) + NotVisibleOffset);
        } else if (anchor.y == 1) {
            _notVisiblePosition.y = std::fabs(_visiblePosition.y) + NotVisibleOffset;
        } else {
            HideDirection = EHideDirection::Alpha;
            Group();
        }
        break;
    case EHideDirection::Alpha:
        Group();
        break;
    }
    // Has to follow the measuring: it moves the rectangle, and a visible place read afterwards
    // would be the hidden one.
    SetDefaultPositions();
    isInited = true;
}

// Only the sliding axis is replaced; the other coordinates stay as the layout set them. A fading
// element is left untouched, its alpha included.
void UISetsChanger::SetDefaultPositions() {
    eng::RectTransform* rect = Rect();
    if (!rect || HideDirection == EHideDirection::Alpha) {
        return;
    }
    eng::Vec3 at = rect->anchoredPosition3D();
    if (HideDirection == EHideDirection::Horizontal) {
        at.x = _notVisiblePosition.x;
    } else {
        at.y = _notVisiblePosition.y;
    }
    rect->SetAnchoredPosition3D(at);
}

void UISetsChanger::TweenTo(eng::Vec3 position, float alpha, float duration, std::function<void()> done) {
    // Stops the slide in progress, so that two tweens do not pull the element to different places.
    // The new one starts from wherever the element is: a hide from 150 to -350 stopped at -100
    // turns into a show from -100 to 150.
    eng::Tweens::Manager().Kill(gameObject().GetObjectId());
    if (HideDirection == EHideDirection::Alpha) {
        const eng::Handle<eng::CanvasGroup> group(Group());
        eng::Tweens::Value(group->alpha, alpha, duration,
                           [group](float a) {
                               if (group) {
                                   group->alpha = a;
                               }
                           })
            .SetTarget(&gameObject())
            .OnComplete(std::move(done));
        return;
    }
    // The step holds a handle, not a pointer, since the rectangle may be destroyed before the
    // tween ends.
    const eng::Handle<eng::RectTransform> rect(Rect());
    const eng::Vec3 from = rect->anchoredPosition3D();
    eng::Tweens::Value(0.0f, 1.0f, duration,
                       [rect, from, position](float t) {
                           if (rect) {
                               // Straight-line blend between start and target: t = 0.5 gives the
                               // midpoint.
                               rect->SetAnchoredPosition3D(from + (position - from) * t);
                           }
                       })
        .SetTarget(&gameObject())
        .OnComplete(std::move(done));
}

void UISetsChanger::HideElement(bool animated) {
    if (!isInited) {
        Init();
    }
    const eng::Handle<UISetsChanger> self(this);
    if (animated && Rect()) {
        // The object stays active during the slide, or nothing of it would be seen; it is switched
        // off and reported hidden only at the end.
        TweenTo(_notVisiblePosition, 0, HIDE_TIME, [self] {
            if (UISetsChanger* changer = self.Get()) {
                changer->ChangeUpgradeShowedState(false);
                changer->gameObject().SetActive(false);
            }
        });
        return;
    }
    if (HideDirection == EHideDirection::Alpha) {
        Group()->alpha = 0;
    } else if (eng::RectTransform* rect = Rect()) {
        rect->SetAnchoredPosition3D(_notVisiblePosition);
    }
    gameObject().SetActive(false);
    ChangeUpgradeShowedState(false);
}

void UISetsChanger::ShowElement(bool animated) {
    if (!isInited) {
        Init();
    }
    gameObject().SetActive(true);
    // An element held back still has to report itself shown: the manager waits for every
    // registered element, and one silent element would keep its flag false.
    if (HeldBack()) {
        gameObject().SetActive(false);
        ChangeUpgradeShowedState(true);
    }
    const eng::Handle<UISetsChanger> self(this);
    if (animated && Rect()) {
        TweenTo(_visiblePosition, 1, SHOW_TIME, [self] {
            if (UISetsChanger* changer = self.Get()) {
                changer->ChangeUpgradeShowedState(true);
            }
        });
        return;
    }
    if (HideDirection == EHideDirection::Alpha) {
        Group()->alpha = 1;
    } else if (eng::RectTransform* rect = Rect()) {
        rect->SetAnchoredPosition3D(_visiblePosition);
    }
    ChangeUpgradeShowedState(true);
}

// Concerns only objects that carry a ZonesPanelScript. For those, a missing manager, controller or
// castle also counts as held back, and the null test has to come before the castle is read.
bool UISetsChanger::HeldBack() const {
    if (!gameObject().GetComponent<rw::castles::ZonesPanelScript>()) {
        return false;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    rw::castles::CastlesUpgradesController* controller = gm ? gm->castlesUpgradesController.Get() : nullptr;
    const rw::castles::RestoreScript* castle = controller ? controller->currentCastle.Get() : nullptr;
    return !castle || !castle->IsAllUpgraded() || castle->isEventCastle;
}

void UISetsChanger::ChangeUpgradeShowedState(bool showed) {
    auto data = std::make_shared<rw::core::EventData>("OnUpgradeShowedInfoUpdateNeeded");
    data->Set(Keys::UISetsChanger, this).Set(Keys::isShowed, showed);
    rw::core::EventManager::Current().CallOnUpgradeShowedInfoUpdateNeeded(data);
}

} // namespace rw::meta
