/*
 * Drives one notice between two positions worked out in Start. A show request records the wanted
 * type, and ShowSequence then sets icon and text and starts the slide down; a hide request starts
 * the slide up, whose completion deactivates the object. Both slides are made by MoveTo and target
 * the notice's game object, so a kill on that object stops either one. isHiding marks a slide up
 * in progress and decides whether a request is ignored or turns the notice back.
 */
#include "hud/ClearedTilesNotification.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

eng::RectTransform* ClearedTilesNotification::Rect() {
    return eng::RectTransform::Of(gameObject());
}

void ClearedTilesNotification::Start() {
    if (!LevelTileIcon) {
        LevelTileIcon = gameObject().FindChild("LevelTileIcon");
    }
    if (!NotifyText) {
        if (eng::GameObject* text = gameObject().FindChild("NotifyText")) {
            NotifyText = text->GetComponent<eng::Text>();
        }
    }
    EventManager::OnShowLevelTilesClearedNotify +=
        MethodContainer(this, &ClearedTilesNotification::OnShowLevelTilesClearedNotify);
    EventManager::OnHideLevelTilesClearedNotify +=
        MethodContainer(this, &ClearedTilesNotification::OnHideLevelTilesClearedNotify);
    _subscribed = true;
    // Read before the notice is moved, since this is the place it returns to. A layout place of
    // (0, -40) gives an end position of (0, 60).
    _startPosition = Rect()->anchoredPosition();
    _endPosition = {_startPosition.x, _startPosition.y + MOVE_OFFSET};
    Rect()->SetAnchoredPosition(_endPosition);
    _currentNotifyType = NotifyType::LevelTilesCleared;
    gameObject().SetActive(false);
    isHiding = false;
}

void ClearedTilesNotification::OnDestroy() {
    // An object destroyed before its Start ran has no handlers to remove.
    if (_subscribed) {
        EventManager::OnShowLevelTilesClearedNotify -=
            MethodContainer(this, &ClearedTilesNotification::OnShowLevelTilesClearedNotify);
        EventManager::OnHideLevelTilesClearedNotify -=
            MethodContainer(this, &ClearedTilesNotification::OnHideLevelTilesClearedNotify);
        _subscribed = false;
    }
}

void ClearedTilesNotification::OnShowLevelTilesClearedNotify(const core::EventDataPtr& data) {
    if (_currentNotifyType != _nextNotifyType) {
        Rect()->SetAnchoredPosition(_endPosition);
    }
    gameObject().SetActive(true);
    const core::EventValue* board = data ? data->Find(Keys::BoardType) : nullptr;
    const std::optional<int32_t> boardType = board ? board->TryAs<int32_t>() : std::nullopt;
    // Leaves before the type is recorded, so icon, text and any running slide stay untouched.
    if (boardType && *boardType == static_cast<int32_t>(profile::BoardType::Cave)) {
        return;
    }
    const core::EventValue* type = data ? data->Find(Keys::Type) : nullptr;
    const int32_t requested = type ? type->TryAs<int32_t>().value_or(0) : 0;
    // Only the value 1 selects BoardCleared; 0, 7, a missing Type or one that is not an integer
    // all give LevelTilesCleared.
    _nextNotifyType = requested == static_cast<int32_t>(NotifyType::BoardCleared)
                          ? NotifyType::BoardCleared
                          : NotifyType::LevelTilesCleared;
    ShowSequence();
}

void ClearedTilesNotification::ShowSequence() {
    // A change of type stops the running slide, so the check at the end starts a new one; a repeat
    // of the same type lets a slide down finish undisturbed.
    if (_currentNotifyType != _nextNotifyType) {
        eng::Tweens::Kill(&gameObject());
    }
    const bool boardCleared = _nextNotifyType == NotifyType::BoardCleared;
    if (LevelTileIcon) {
        LevelTileIcon->SetActive(!boardCleared);
    }
    if (NotifyText) {
        // The level's goal line still counts gold tiles on another board: the notice says where
        // they are rather than reading as if the level were done.
        const profile::MatchLevelData* level = CurrentMatchLevelData();
        // With 12 of 20 level tiles cleared this is true and a cleared board gets the gold-left
        // text; at 20 of 20, or with no current level, it gets the plain one.
        const bool goldLeft =
            level && level->BadgeStatistic.ClearedLevelTiles < level->BadgeStatistic.TotalLevelTiles;
        NotifyText->text = core::Localer::GetText(
            !boardCleared ? TilesClearedTextId : goldLeft ? BoardClearedGoldLeftTextId : BoardClearedTextId);
    }
    _currentNotifyType = _nextNotifyType;
    if (isHiding) {
        // Asked back while sliding up: the slide up would otherwise end by hiding the notice
        // the board has just asked for.
        eng::Tweens::Kill(&gameObject());
        // Cleared by hand because the slide that would have cleared it at its end is gone; left
        // set, it would make the next Hide return at once.
        isHiding = false;
    }
    gameObject().SetActive(true);
    if (!eng::Tweens::IsTweening(&gameObject())) {
        MoveTo(_startPosition, eng::Ease::OutBack, false);
    }
}

void ClearedTilesNotification::OnHideLevelTilesClearedNotify(const core::EventDataPtr& /*data*/) {
    Hide();
}

void ClearedTilesNotification::Hide() {
    // A repeated request must not restart the slide up from where it has got to.
    if (isHiding) {
        return;
    }
    isHiding = true;
    eng::Tweens::Kill(&gameObject());
    MoveTo(_endPosition, eng::Ease::InBack, true);
}

// Starts from the present position, so a slide reversed halfway goes on without a jump. The
// duration is the same for any distance: 30 units take 0.5 s just as 100 do.
void ClearedTilesNotification::MoveTo(eng::Vec2 target, eng::Ease ease, bool deactivateAtEnd) {
    const eng::Handle<eng::RectTransform> rect(Rect());
    auto tween = eng::Tweens::Value(rect->anchoredPosition(), target, HIDE_SHOW_TIME,
                                    [rect](eng::Vec2 at) {
                                        if (rect) {
                                            rect->SetAnchoredPosition(at);
                                        }
                                    })
                     .SetEase(ease)
                     .SetTarget(&gameObject());
    if (deactivateAtEnd) {
        const eng::Handle<ClearedTilesNotification> self(this);
        tween.OnComplete([self] {
            if (self) {
                // Runs only after a slide up; until then the object has to stay active to be seen
                // moving.
                self->gameObject().SetActive(false);
                self->isHiding = false;
            }
        });
    }
}

} // namespace rw::hud
