#pragma once
// The level completion bar of the board HUD: slides up from the bottom of the window, shows how
// much of the board is cleared (UserData::GetBadgePoints, in whole per cent) and carries the
// finish button. It also decides what clearing the last gold tile leads to: below level 9, or
// with the whole board cleared, the level ends at once; on level 9 the bar comes up so the
// player may finish or play on; from level 10 the finish window opens.
//
// Template parts, set from the template or found by these child names when not set:
// "Track/Filler" (levelCompletionFiller, slid horizontally from minus its width to 0),
// "PercentText" (levelCompletionText), "ButtonFinishLvl" (finishLvlBtn), "Glow" and
// "Glow/Sparkles" (the blink of levels up to 9). openedPosition is the shown height (its y).
//
// The bar also shows the level's goal while gold tiles are left ("GoalText": the gold tiles
// still to clear, with the cleared per cent beside it): once the level intro is done it rises
// without its finish button (goalShown), on every level, so the player sees what the level asks
// before the goal is reached. Clearing the last gold tile, a cave or battle area, or the level
// finishing take the goal display down; the finish rules below then run as if the bar had been
// down (isShown stays false in the goal display).
//
// States: down -> up by ShowBar, TryToShowForce, or the finish window closing without
// finishing; up -> down by the finish button, the level finishing, or a cave or battle area.
// Once the level is finishing the bar never comes up again. The gold-cleared animation is
// started at most once per level (a second statistic update while it plays only refills).
//
// Life cycle: handlers from Awake to OnDestroy; the slides are tweens bound to the bar, the
// delayed show is an Invoke and the blink and the start wait are routines of this component,
// so nothing outlives it. Main thread only.

#include <functional>
#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class LevelCompletionBar : public eng::Component {
public:
    static constexpr const char* PopUpActionName = "LevelCompletionBardPopUpAction";
    static constexpr const char* GoldClearedAnimCall = "StartGoldClearedAnim";
    static constexpr float ClosedY = -200;
    static constexpr float ForcedSlideTime = 0.1f;
    static constexpr float ShowBarDelayExtra = 1.5f;
    static constexpr int FinishButtonLevel = 9;
    static constexpr int CaveTutorialLevel = 10;
    static constexpr float BlinkFadeTime = 1.0f;
    static constexpr float BlinkHoldTime = 1.1f;
    static constexpr float BlinkPause = 10.0f;
    static constexpr const char* GoalTextId = "GoalTilesLeft";

    // --- template parts
    eng::Handle<eng::RectTransform> levelCompletionFiller;
    eng::Handle<eng::Text> levelCompletionText;
    eng::Handle<eng::Button> finishLvlBtn;
    eng::Vec2 openedPosition{0, 0};
    eng::Handle<eng::GameObject> glowImage;
    eng::Handle<eng::GameObject> glowImageSparkles;
    eng::Handle<eng::Text> goalText;

    // --- state
    eng::Vec2 closedPosition{0, ClosedY};
    eng::Handle<eng::RectTransform> rect;
    float minx = 0;
    float maxx = 0;
    float badgePoints = 0;
    bool isShown = false;
    bool isMoving = false;
    bool finishLevelWindowShowed = false;
    // Up as the goal display (gold tiles left), without the finish button.
    bool goalShown = false;

    LevelCompletionBar();

    void ButtonFinishLvlOnClick();
    void CheckProgressState(const core::EventDataPtr& ob);
    void TryToShowBar();
    void ShowBar();
    void TryToShowForce();
    bool LevelIsReadyToFinish();
    void FillBar();
    void ActivatePanel(bool force);
    void Hide();
    void OnLevelFinished();
    // Raises the bar as the goal display when the level still has gold tiles to clear.
    void ShowGoal();
    void BadgeOnClick() {}
    void BadgeBlackOnClick() {}

    // Seconds from the gold-cleared animation's end to the bar's slide on level 9.
    static float ShowBarDelay();
    // The per-cent text for a completion ("99%" for 99.9).
    static std::string PercentText(float points);
    // The goal line for that many gold tiles left.
    static std::string GoalText(int tilesLeft);

    bool blinking() const { return _blinking; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void OnUpdateGameBoardStatistic(const core::EventDataPtr& ob);
    void OnStartLevelAnimationFinished(const core::EventDataPtr& ob);
    void OnGoldClearedAnimationFinished(const core::EventDataPtr& ob);
    void OnChangeBoardUI(const core::EventDataPtr& ob);
    void OnHideWindow(const core::EventDataPtr& ob);
    void OnFinishLevelButtonPressed(const core::EventDataPtr& ob);
    void OnActivatedFinishLevelActions(const core::EventDataPtr& ob);
    void OnLocalizationLoaded(const core::EventDataPtr& ob);
    bool TutorialCheckPasses() const;
    void CheckBadge() const;
    void StartGoldClearedAnim();
    void SetFinishButtonInteractable(bool on);
    void SlideTo(float y, float time, std::function<void()> done);
    void OnOpened();
    bool GoalWanted() const;
    void SetFinishButtonShown(bool on);
    void ShowGoalTilesLeft();
    eng::Routine WaitForLevelStart();
    eng::Routine Blink();

    eng::Tween _slideTween;
    bool _subscribed = false;
    bool _blinking = false;
    bool _goldClearedAnimStarted = false;
    bool _goalSliding = false;
    int _goalTilesShown = -1;
};

} // namespace rw::hud
