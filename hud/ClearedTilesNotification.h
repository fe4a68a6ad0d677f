#pragma once
// The notice at the top of the board that an area's goal tiles are cleared, or a whole board
// (a won battle too). It rests hidden MOVE_OFFSET units above its layout place and inactive;
// OnShowLevelTilesClearedNotify {Type, BoardType optional} slides it down to its place, with
// the level-tile icon and "TilesClearedNotify" for LevelTilesCleared, or no icon and
// "BoardClearedNotify" for BoardCleared; OnHideLevelTilesClearedNotify slides it back up and
// deactivates it. It never leaves by itself. A request from a cave board (BoardType Cave)
// only activates it where it is, so a hidden notice stays out of sight there.
//
// Template parts: LevelTileIcon (an object) and NotifyText, set from the template or found by
// the child names "LevelTileIcon" and "NotifyText". The layout place is read when it starts,
// so place the template where it should show and let it start active; it deactivates itself.
//
// The slides are tweens bound to the notice's object; a show request that arrives while it is
// sliding up turns it back. Handlers from Start to OnDestroy. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class ClearedTilesNotification : public eng::Component {
public:
    enum class NotifyType : int32_t { LevelTilesCleared = 0, BoardCleared = 1 };

    static constexpr float MOVE_OFFSET = 100.0f;
    static constexpr float HIDE_SHOW_TIME = 0.5f;
    static constexpr const char* TilesClearedTextId = "TilesClearedNotify";
    static constexpr const char* BoardClearedTextId = "BoardClearedNotify";
    // A cleared board of a level whose gold is not all cleared yet: the gold is elsewhere.
    static constexpr const char* BoardClearedGoldLeftTextId = "BoardClearedGoldLeftNotify";

    eng::Handle<eng::GameObject> LevelTileIcon;
    eng::Handle<eng::Text> NotifyText;
    bool isHiding = false;

    void OnShowLevelTilesClearedNotify(const core::EventDataPtr& data);
    void OnHideLevelTilesClearedNotify(const core::EventDataPtr& data);

    NotifyType currentNotifyType() const { return _currentNotifyType; }
    eng::Vec2 startPosition() const { return _startPosition; }
    eng::Vec2 endPosition() const { return _endPosition; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSequence();
    void Hide();
    void MoveTo(eng::Vec2 target, eng::Ease ease, bool deactivateAtEnd);
    eng::RectTransform* Rect();

    eng::Vec2 _startPosition{};
    eng::Vec2 _endPosition{};
    NotifyType _currentNotifyType = NotifyType::LevelTilesCleared;
    NotifyType _nextNotifyType = NotifyType::LevelTilesCleared;
    bool _subscribed = false;
};

} // namespace rw::hud
