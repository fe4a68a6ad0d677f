#pragma once
// The level-start title ("LevelName" and the level number) of the board HUD. It waits for the
// board's loading screen to hide (OnHideLoaderEvent), waits while an interstitial ad is up,
// flies in, holds for HoldTime (a tap during the hold ends it early) and flies out; once it has
// left it raises OnStartLevelAnimationFinishedEvent exactly once, the moment the level's intro
// counts as done, and destroys itself a second later.
//
// Template parts: CanvasGroup (the whole title's group), TextsContainer (the moving texts),
// LevelNameText and LevelNameOutlineText, set from the template or found by those child names.
// The loader subscription lasts from the first frame to OnDestroy; the routine and the tweens
// belong to this object, so a title destroyed early raises nothing. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/BannerFlight.h"

namespace rw::hud {

class StartLevelAnim : public eng::Component {
public:
    static constexpr float MOVE_SPEED = 0.5f;
    static constexpr float FadeInTime = 0.25f;
    static constexpr float StartDelay = 0.5f;
    static constexpr float HoldTime = 3.0f;
    static constexpr float DestroyDelay = 1.0f;
    static constexpr const char* FlySound = BannerFlySound;
    // Levels before this one send no level-started analytics event.
    static constexpr int FirstAnalyticsLevel = 4;

    eng::Handle<eng::CanvasGroup> CanvasGroup;
    eng::Handle<eng::RectTransform> TextsContainer;
    eng::Handle<eng::Text> LevelNameText;
    eng::Handle<eng::Text> LevelNameOutlineText;

    StartLevelAnim();

    void OnHideLoader(const core::EventDataPtr& data);
    void OnStartLevelAnimClicked();
    void HideAnim();

    bool couldSkip() const { return _couldSkip; }
    bool skipped() const { return _skipped; }
    float moveDelta() const { return _moveDelta; }
    // The analytics progression id sent when the loader hides, "" below FirstAnalyticsLevel.
    static std::string StartedProgressionId(int level);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine ShowSequence();
    void BindParts();
    BannerParts Parts();

    float _moveDelta = 0;
    bool _couldSkip = false;
    bool _skipped = false;
    bool _subscribed = false;
    bool _started = false;
};

} // namespace rw::hud
