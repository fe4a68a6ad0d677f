/*
 * Places, turns and fades one screen button as show and hide events arrive, and turns a click into
 * an event that names the obstacle. The show handler stores the obstacle's id, turns the arrow by
 * it, places the button and fades it in; the hide handler clears the id, then fades the button out
 * and parks it. The id is the state that the handlers and the click share: at -1 a click does
 * nothing, even on a button that is still fading.
 */
#include "hud/ObstacleMoveButton.h"

#include <cmath>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "rules/strategies/ObstaclesStrategy.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventData;
using core::EventManager;
using core::MethodContainer;

namespace {

bool LevelWon() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm && gm->Player().LastLevelWinTrigger;
}

} // namespace

void ObstacleMoveButton::Awake() {
    _image = gameObject().GetComponent<eng::UiImage>();
    _rectTransform = eng::RectTransform::Of(gameObject());
    if (auto* button = gameObject().GetComponent<eng::Button>()) {
        _clickListener = button->onClick.AddListener([this] { OnButtonClicked(); });
    }
    EventManager::OnShowObstacleMoveButtonEvent +=
        MethodContainer(this, &ObstacleMoveButton::OnShowObstacleMoveButtonEvent);
    EventManager::OnHideObstacleMoveButtonEvent +=
        MethodContainer(this, &ObstacleMoveButton::OnHideObstacleMoveButtonEvent);
    _subscribed = true;
}

void ObstacleMoveButton::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    EventManager::OnShowObstacleMoveButtonEvent -=
        MethodContainer(this, &ObstacleMoveButton::OnShowObstacleMoveButtonEvent);
    EventManager::OnHideObstacleMoveButtonEvent -=
        MethodContainer(this, &ObstacleMoveButton::OnHideObstacleMoveButtonEvent);
    _subscribed = false;
}

void ObstacleMoveButton::Start() {
    _rectTransform->SetAnchoredPosition3D(STARTING_POSITION);
    if (_image) {
        _image->color.a = 0;
    }
    _lastShownObstacleId = -1;
    eng::GameObject* parent = gameObject().parent();
    _canva = parent ? parent->GetComponentInParent<eng::Canvas>() : nullptr;
    // The handlers from Awake stay subscribed while the object is inactive, so a show event can
    // still bring it back.
    gameObject().SetActive(false);
}

void ObstacleMoveButton::FadeTo(float alpha, bool thenPark) {
    // A fade still running has to stop first: two tweens would write the same alpha, and an older
    // hide could park a button that has just been shown again.
    eng::Tweens::Kill(&gameObject());
    const eng::Handle<eng::UiImage> image = _image;
    // Starting from the current alpha avoids a jump on a reversal: a hide that comes at 0.4 runs
    // from 0.4 to 0, still over the full HIDE_SHOW_BUTTON_TIME.
    const float from = image ? image->color.a : 0;
    auto tween = eng::Tweens::Value(from, alpha, HIDE_SHOW_BUTTON_TIME,
                                    [image](float a) {
                                        if (image) {
                                            image->color.a = a;
                                        }
                                    })
                     .SetTarget(&gameObject());
    if (thenPark) {
        const eng::Handle<ObstacleMoveButton> self(this);
        tween.OnComplete([self] {
            if (self) {
                self->_rectTransform->SetAnchoredPosition3D(STARTING_POSITION);
                self->gameObject().SetActive(false);
            }
        });
    }
}

void ObstacleMoveButton::OnShowObstacleMoveButtonEvent(const core::EventDataPtr& ob) {
    if (!ob || LevelWon()) {
        return;
    }
    gameObject().SetActive(true);
    // Accepts a float or an int32 coordinate; a missing key or another type counts as 0, the
    // centre.
    const auto number = [&ob](std::string_view key) {
        const core::EventValue* value = ob->Find(key);
        if (!value) {
            return 0.0f;
        }
        if (auto f = value->TryAs<float>()) {
            return *f;
        }
        auto i = value->TryAs<int32_t>();
        return i ? static_cast<float>(*i) : 0.0f;
    };
    // An event without an id leaves the earlier one in place; an id that is not an int32 becomes
    // -1, which disables the click.
    if (const core::EventValue* id = ob->Find(Keys::obstacleId)) {
        _lastShownObstacleId = id->TryAs<int32_t>().value_or(-1);
    }
    PointToward(_lastShownObstacleId);
    ClampPositionIntoScreen(number(Keys::x), number(Keys::y));
    FadeTo(1, false);
}

float ObstacleMoveButton::ArrowRotation(core::UIConsts::ArrowType direction) {
    // The picture's arrow points right; rotations are counter-clockwise on screen.
    switch (direction) {
    case core::UIConsts::ArrowType::Up:
        return 90;
    case core::UIConsts::ArrowType::Left:
        return 180;
    case core::UIConsts::ArrowType::Down:
        return -90;
    case core::UIConsts::ArrowType::Right:
        break;
    }
    return 0;
}

void ObstacleMoveButton::PointToward(int obstacleId) {
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    const auto direction = level ? rules::ObstaclesStrategy::MoveButtonDirection(*level, obstacleId) : std::nullopt;
    transform().localRotation = ArrowRotation(direction.value_or(core::UIConsts::ArrowType::Right));
}

void ObstacleMoveButton::OnHideObstacleMoveButtonEvent(const core::EventDataPtr& /*ob*/) {
    // Cleared even when the button is already inactive, and before the fade, so that a click
    // during the fade-out is ignored.
    _lastShownObstacleId = -1;
    if (!gameObject().activeSelf()) {
        return;
    }
    FadeTo(0, true);
}

void ObstacleMoveButton::OnButtonClicked() {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm || LevelWon() || (gm->GameFlow && gm->GameFlow->IsSomeWindow()) || _lastShownObstacleId < 0) {
        return;
    }
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    // Without a running level there is no move count to check, and the click goes through.
    if (level && level->MoveCount == 0) {
        return;
    }
    auto data = std::make_shared<EventData>("OnObstacleMoveButtonClickedEvent");
    data->Set(Keys::obstacleId, _lastShownObstacleId);
    EventManager::Current().CallOnObstacleMoveButtonClickedEvent(data);
    if (gm->Player().CurrentLevelNumber == 4) {
        gm->Player().AddAnalyticsEvent(profile::AnalyticsEvent::yy_0004_040_move_back_board1);
    }
}

// Moves the button as well as returning the position. On a 1920 by 1080 canvas, (300, 500) is
// first pushed to (450, 600); 450 + 150 fits within 960, but 600 + 100 exceeds 540, so y goes back
// to 500 and the button lands at (450, 500).
eng::Vec3 ObstacleMoveButton::ClampPositionIntoScreen(float x, float y, float /*z*/) {
    eng::Vec3 position{x, y, 0};
    if (position.x > 200) {
        position.x += 150;
    } else if (position.x < -200) {
        position.x -= 150;
    }
    if (position.y > 100) {
        position.y += 100;
    } else if (position.y < -100) {
        position.y -= 100;
    }
    // Looked up again in case Start found no canvas. If there is still none, the pushed position
    // is used unchecked.
    if (!_canva) {
        eng::GameObject* parent = gameObject().parent();
        _canva = parent ? parent->GetComponentInParent<eng::Canvas>() : nullptr;
    }
    if (eng::Canvas* canvas = _canva.Get()) {
        const eng::Rect area = canvas->rectTransform()->rect();
        if (area.width / 2 < std::fabs(position.x) + 150) {
            position.x = x;
        }
        if (area.height / 2 < std::fabs(position.y) + 100) {
            position.y = y;
        }
    }
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D(position);
    return position;
}

} // namespace rw::hud
