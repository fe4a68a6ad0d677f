#pragma once
// The banner that flies across the board when the last gold goal tile is cleared. The HUD
// window builds it from the board template "GoldTilesClearedAnim" and raises
// OnAllGoldTilesCleared a second later; the banner then flies in, holds (a tap after it has
// landed ends the hold early) and flies out. When it has left it marks the level's
// GoldTilesClearedAnimShowed and raises OnGoldClearedAnimationFinishedEvent, on which the
// completion bar offers or performs the finish, and it destroys itself a second after the hide
// began.
//
// It plays once: the first OnAllGoldTilesCleared unsubscribes it, so a repeated event, or a
// tap once it is leaving, changes nothing.
//
// Template parts: CanvasGroup (the whole banner's group), TextsContainer (the moving part),
// Text and OutlineText (two labels with the same text), set from the template or found by the
// child names "TextsContainer", "TextsContainer/Text" and "TextsContainer/OutlineText", so the
// component may be added to a copy of the board template, which carries engine types only. A
// Button on the banner's root is its tap ("OnGoldTilesClearedAnimClicked", also callable by
// name). The subscription lasts from the first frame to OnDestroy; the routine and the tweens
// belong to the banner, so a banner destroyed early raises nothing. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/BannerFlight.h"

namespace rw::core {
struct AnalyticsDataSO;
}

namespace rw::hud {

class GoldTilesClearedAnim : public eng::Component {
public:
    static constexpr float MOVE_TIME = 0.5f;
    static constexpr float FadeTime = 0.25f;
    static constexpr float StartDelay = 0.5f;
    static constexpr float HoldTime = 3.0f;
    static constexpr float DestroyDelay = 1.0f;
    static constexpr const char* FlySound = BannerFlySound;
    static constexpr const char* TextId = "TilesClearedNotifyAnim";
    static constexpr const char* ClickedCall = "OnGoldTilesClearedAnimClicked";
    // Only the first levels record the once-per-player all-gold-cleared event.
    static constexpr int LastAnalyticsLevel = 15;

    eng::Handle<eng::Text> Text;
    eng::Handle<eng::Text> OutlineText;
    eng::Handle<eng::CanvasGroup> CanvasGroup;
    eng::Handle<eng::RectTransform> TextsContainer;

    GoldTilesClearedAnim();

    void OnAllGoldTilesCleared(const core::EventDataPtr& data);
    void OnGoldTilesClearedAnimClicked();
    void Hide();

    bool couldSkip() const { return _couldSkip; }
    bool skipped() const { return _skipped; }
    float moveDelta() const { return _moveDelta; }
    // "yy_<level in four digits>_<the level's all-gold-cleared code>_all_gold_cleared", or ""
    // outside levels 1 to LastAnalyticsLevel or without the analytics table.
    static std::string AllGoldClearedEventName(int level, const core::AnalyticsDataSO* data);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine ShowSequence();
    void BindParts();
    BannerParts Parts();
    void Unsubscribe();
    void RecordAnalytics();

    float _moveDelta = 0;
    bool _couldSkip = false;
    bool _skipped = false;
    bool _subscribed = false;
};

} // namespace rw::hud
