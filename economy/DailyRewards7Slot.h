#pragma once
// One gift box of the daily-gift window. The window initialises every box with the gift of
// its showing (every box holds the same gift) and whether a box may be opened now. An
// openable box glows, its lid is closed and its button takes a tap; a box opened in the
// current cycle shows its lid open; any other box is greyed.
//
// The tap opens the box once: the window switches every box off, the lid pops, confetti
// bursts with the fireworks ("firework_shoot", then three "firework_explode_N" 0.5, 2.2, 2.4
// and 2.6 s after the tap), and 3 s after the tap the window shows the reward pop-up. A
// second tap, on this box or any other, does nothing until the window initialises the boxes
// again. The delayed steps are routines of the box, so they end with it.
//
// The box's animation has two triggers: "ActivateOnce" (the lid flies open) and "NormalState"
// (back to closed); it is switched off for a box that was already opened.
//
// Template parts, by child name: "ButtonSlot" (the box's button, its UIButton calls
// ButtonSlotOnClick here), "GiftBox" with its lid "GiftBox/top", "Icon1".."Icon3",
// "TopReward" (text). The glow is the template "GiftGlow" of the scene's template cache (or
// SunburstTemplate), the confetti the template "Confetti". Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/QuestRecords.h"

namespace rw::economy {

class DailyReward7WindowUIController;

class DailyRewards7Slot : public eng::Component {
public:
    static constexpr float CONFETTI_PLAYING_TIME = 3.0f;
    static constexpr float RewardDelay = 3.0f;
    static constexpr float BringToFrontDelay = 0.2f;
    static constexpr float GlowFadeTime = 0.5f;
    static constexpr const char* GlowTemplateName = "GiftGlow";
    static constexpr const char* ConfettiTemplateName = "Confetti";
    static constexpr const char* FlyingItemTemplateName = "FlyingRewardItem";
    static constexpr const char* ActivateOnceTrigger = "ActivateOnce";
    static constexpr const char* NormalStateTrigger = "NormalState";
    // The fireworks after a tap, in seconds from the tap.
    struct TimedSound {
        float at;
        const char* name;
    };
    static constexpr TimedSound FireworkSounds[] = {{0.5f, "firework_shoot"},
                                                     {2.2f, "firework_explode_1"},
                                                     {2.4f, "firework_explode_2"},
                                                     {2.6f, "firework_explode_3"}};

    DailyRewards7Slot();

    // --- fields (template parts are found by name when not set)
    eng::Handle<eng::UiImage> Icon1, Icon2, Icon3;
    std::shared_ptr<const eng::Template> SunburstTemplate;
    eng::Handle<eng::Text> txtTopReward;
    eng::Handle<eng::GameObject> giftBox;
    eng::Handle<eng::GameObject> giftBoxTopElement;
    eng::Vec3 spawningItemStartPosition{0, 0, 0};
    std::shared_ptr<const eng::Template> rewardItemTemplate;
    eng::Vec3 firstTopPositionOfGiftBox{0, 30, 0};
    eng::Vec3 secondTopPositionOfGiftBox{61.1f, -26.3f, 0};
    eng::Handle<eng::Button> button;

    int SlotID() const { return _slotId; }

    void InitSlot(DailyReward7WindowUIController* window, const profile::DailyReward& reward, int slotId,
                  bool fill);
    void FillSlot();
    void GreyOut();
    void RestoreColor();
    void CreateSunburst();
    void DestroySunburst();
    void UpdateRewardIcons();
    void ButtonSlotOnClick();
    void GoToNormalState();
    bool IsReadyToCollect() const;
    eng::Button* GetButton();

    // The box's animation: "ActivateOnce" or "NormalState"; ignored while it is switched off.
    void SetTrigger(const std::string& trigger);
    bool AnimationEnabled() const { return _animationEnabled; }
    const std::string& LastTrigger() const { return _lastTrigger; }
    bool HasSunburst() const { return static_cast<bool>(_sunburst); }
    bool IsOpening() const { return _opening; }
    const profile::DailyReward& Reward() const { return _dailyReward; }

protected:
    void Awake() override;

private:
    eng::Routine GiftAnimation();
    eng::Routine RewardAfterDelay();
    eng::Routine PlaySoundAt(float seconds, const char* name);
    void BindParts();
    void Tint(const eng::Color& color);
    void SetLid(eng::Vec3 position);

    profile::DailyReward _dailyReward;
    eng::Handle<eng::GameObject> _sunburst;
    eng::Handle<DailyReward7WindowUIController> _parentController;
    int _slotId = -1;
    bool _animationEnabled = true;
    bool _opening = false;
    // Filled for this showing: the box may be opened.
    bool _filled = false;
    std::string _lastTrigger;
};

} // namespace rw::economy
