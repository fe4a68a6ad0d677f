/*
 * Drives a gauge that fills with collected points and, once full, offers a free power-up button.
 * Resource events give SetPoints a new target, a tween moves _currentCount towards it, and Redraw
 * turns each step into mask height, line position and, at the top, the sliding button. A click
 * only announces itself; the grant comes back as OnAddPowerUpFromMeterEvent, which adds the
 * power-up and empties the gauge. _count holds the target and _currentCount what is drawn, so the
 * two differ while a tween runs.
 */
#include "hud/PowerupMetter.h"

#include <algorithm>
#include <cmath>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/PopupTrigger.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using profile::PowerUpType;

namespace {

profile::UserData* Player() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

void SetClickable(eng::GameObject* object, bool on) {
    if (auto* button = object ? object->GetComponent<eng::Button>() : nullptr) {
        button->SetInteractable(on);
    }
}

} // namespace

PowerupMetter::PowerupMetter() {
    RegisterCall("OnFreePowerUpButtonClicked", [this] { OnFreePowerUpButtonClicked(); });
}

void PowerupMetter::Awake() {
    Subscribe(true);
    if (eng::GameObject* button = Button.Get()) {
        // The button's click arrives by its object name.
        RegisterCall(button->name() + "OnClick", [this] { OnFreePowerUpButtonClicked(); });
        // The resting place has to be read before the button is shifted, because both slides are
        // computed from it. The shift equals the one used after a grant, so the button waits at
        // the same hidden spot in both cases.
        _startPosX = button->transform().localPosition.x;
        eng::RectTransform* rect = eng::RectTransform::Of(*button);
        rect->SetAnchoredPosition(
            {rect->anchoredPosition().x - BUTTON_HIDE_X_POS, rect->anchoredPosition().y});
        button->SetActive(false);
    }
}

// The gauge runs only if at least one power-up state is 0 or more; negative values count as
// locked. With states -1, -1 and 0 it runs, with three times -1 it ignores resources and hides its
// popup.
void PowerupMetter::Start() {
    _popupObject = gameObject().FindChild(PopupObjectName);
    bool anyUnlocked = false;
    if (const profile::UserData* player = Player()) {
        for (int i = 0; i < player->PowerUpsState.Count(); ++i) {
            anyUnlocked = anyUnlocked || player->PowerUpsState.GetValueAt(i) >= 0;
        }
    }
    if (anyUnlocked) {
        _currentCount = 0;
        // Draws the empty gauge first, then lets it climb to the saved points. A gauge saved as
        // full therefore brings its button back through the same path as one filled in play.
        Redraw(0, 0);
        const profile::UserData* player = Player();
        SetPoints(player ? player->BluePotionsMeter : 0);
    } else {
        _listensToResources = false;
        if (eng::GameObject* popup = _popupObject.Get()) {
            popup->SetActive(false);
        }
    }
}

void PowerupMetter::OnDestroy() {
    Subscribe(false);
    _countTween.Kill();
}

void PowerupMetter::Subscribe(bool on) {
    // Makes repeated calls harmless: a handler is not added twice, nor removed when it was not
    // added.
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    auto bind = [this, on](core::EventChannel& channel,
                           void (PowerupMetter::*handler)(const core::EventDataPtr&)) {
        if (on) {
            channel += MethodContainer(this, handler);
        } else {
            channel -= MethodContainer(this, handler);
        }
    };
    bind(EventManager::OnOpenFormNeededEvent, &PowerupMetter::OnOpenFormNeededEvent);
    bind(EventManager::OnResourceCollectedInMatch3Event, &PowerupMetter::OnResourceCollectedInMatch3Event);
    bind(EventManager::OnAddPowerUpFromMeterEvent, &PowerupMetter::OnAddPowerUpFromMeterEvent);
}

// Takes the new total, not an increase. The tween starts from the value drawn at the moment, so a
// change in mid-run continues without a jump.
void PowerupMetter::SetPoints(int points) {
    _count = points;
    _countTween.Kill();
    // The time grows with the distance up to MAX_TIME, so large changes run faster instead of
    // longer.
    const float duration =
        std::min(static_cast<float>(std::abs(points - _currentCount)) * CHANGE_SPEED, MAX_TIME);
    const eng::Handle<PowerupMetter> self(this);
    _countTween = eng::Tweens::Value(static_cast<float>(_currentCount), static_cast<float>(points), duration,
                                     [self](float value) {
                                         if (PowerupMetter* m = self.Get()) {
                                             const int previous = m->_currentCount;
                                             // The fraction is cut off, so a value of 4.9 still
                                             // draws as 4, and the gauge counts as full only when
                                             // the whole number is reached.
                                             m->_currentCount = static_cast<int>(value);
                                             m->Redraw(m->_currentCount, previous);
                                         }
                                     })
                      .SetTarget(&gameObject());
}

void PowerupMetter::Redraw(int points, int previous) {
    points = std::max(points, 0);
    float fill = static_cast<float>(points) / static_cast<float>(MAX_FILLER_VALUE);
    if (fill >= 1) {
        // Only a rising step plays the sound, so redrawing the same full value stays silent.
        if (previous < points) {
            ui::PlayUiSound(FullSound);
        }
        if (eng::GameObject* popup = _popupObject.Get()) {
            if (auto* trigger = popup->GetComponent<PopupTrigger>()) {
                trigger->HidePopup();
            }
            popup->SetActive(false);
        }
        if (eng::GameObject* button = Button.Get()) {
            // An active button is already in place or on its way, so further full steps do not
            // start the slide again.
            if (!button->activeSelf()) {
                button->SetActive(true);
                eng::Tweens::MoveLocalX(button->transform(), _startPosX, SLIDE_TIME).SetTarget(button);
            }
        }
        if (eng::GameObject* meter = Meter.Get()) {
            eng::Tweens::MoveLocalY(meter->transform(), METER_HIDE_Y_POS, SLIDE_TIME).SetTarget(meter);
        }
        // Points above the maximum are drawn as exactly full, which keeps the mask height from
        // going negative.
        fill = 1;
    }
    if (eng::GameObject* mask = Mask.Get()) {
        // The mask covers the unfilled part. With a GreyHeight of 100 and half the points it is 50
        // high and the line stands at 50 - 50 - 3 = -3; when empty, 100 and -53.
        eng::RectTransform::Of(*mask)->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical,
                                                                 GreyHeight * (1 - fill));
    }
    if (eng::GameObject* line = Line.Get()) {
        eng::RectTransform* rect = eng::RectTransform::Of(*line);
        rect->SetAnchoredPosition({rect->anchoredPosition().x, fill * GreyHeight - GreyHeight / 2 - 3});
    }
}

// Changes neither the gauge nor the profile; both wait for OnAddPowerUpFromMeterEvent.
void PowerupMetter::OnFreePowerUpButtonClicked() {
    ui::PlayUiSound("button_click");
    EventManager::Current().CallOnFreePowerUpClickedEvent(nullptr);
}

void PowerupMetter::OnOpenFormNeededEvent(const core::EventDataPtr& ob) {
    if (ob && ob->Has(Keys::form) &&
        ob->Get<core::UIConsts::FORM_ID>(Keys::form) == core::UIConsts::FORM_ID::STATISTIC_WINDOW) {
        SetClickable(Button.Get(), false);
    }
}

void PowerupMetter::OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob) {
    if (!_listensToResources || !ob || !ob->Has(Keys::type)) {
        return;
    }
    // The level's gold reports its type as the text "Gold": only the integer 3 feeds the gauge.
    const auto type = ob->Find(Keys::type)->TryAs<int32_t>();
    // A gauge drawn as full takes no more points until a grant empties it.
    if (!type || *type != 3 || _currentCount >= MAX_FILLER_VALUE) {
        return;
    }
    const core::EventValue* amount = ob->Find(Keys::amount);
    if (const auto points = amount ? amount->TryAs<int32_t>() : std::nullopt) {
        SetPoints(*points);
    }
}

// An event without a type is dropped before anything changes, so the gauge is not emptied without
// a power-up to give.
void PowerupMetter::OnAddPowerUpFromMeterEvent(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(Keys::type)) {
        return;
    }
    ui::PlayUiSound(GrantSound);
    if (eng::GameObject* button = Button.Get()) {
        const eng::Handle<eng::GameObject> handle(button);
        eng::Tweens::MoveLocalX(button->transform(), _startPosX - BUTTON_HIDE_X_POS, SLIDE_TIME)
            .SetTarget(button)
            .OnComplete([handle] {
                if (handle) {
                    // Switching the button off at the end of the slide is what lets Redraw bring
                    // it in again at the next full gauge.
                    handle->SetActive(false);
                }
            });
    }
    if (eng::GameObject* meter = Meter.Get()) {
        eng::Tweens::MoveLocalY(meter->transform(), 0, SLIDE_TIME).SetTarget(meter);
    }
    if (profile::UserData* player = Player()) {
        player->AddPowerup(static_cast<PowerUpType>(ob->Get<int>(Keys::type)), 1);
        EventManager::Current().CallOnPowerUpChangedEvent(
            std::make_shared<core::EventData>("OnPowerUpChangedEvent"));
        // Clears the saved points along with the drawn ones, so the next Start does not offer the
        // same reward again.
        player->BluePotionsMeter = 0;
    }
    // Starting one below the maximum keeps the way down out of the full branch of Redraw, which
    // would raise the meter and hide the popup again.
    _currentCount = MAX_FILLER_VALUE - 1;
    SetPoints(0);
    if (eng::GameObject* popup = _popupObject.Get()) {
        popup->SetActive(true);
    }
}

} // namespace rw::hud
