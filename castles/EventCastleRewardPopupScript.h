#pragma once
// The pop-up that lists the rewards of a completed event castle, made from the template
// "EventCastleRewardPopup" under the UI canvas by whoever shows it (the dialogue director, once
// the event castle's closing dialogue has ended).
//
// Template parts, by child name: "Panel/Slot_<i>/Icon" (image) and "Panel/Slot_<i>/Amount"
// (text) for the slots 0 to 7, in order, and "Panel/ButtonClaim" (its UIButton calls
// ButtonClaimOnClick here, which hides the pop-up). The claim button pulses from the moment the
// pop-up wakes.
//
// ShowReward fills slot 0, 1, 2, ... with the rewards in the order given (icon sprite, amount as a
// decimal integer) and shows the window; slots beyond the rewards keep their template content;
// rewards beyond the last slot are logged and left out. Once the window has slid out it destroys
// its own object and then calls the callback (at most once per showing). The window is not on the
// flow's window stack: hiding it raises no hide-window event. Main thread only.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace rw::castles {

class EventCastleRewardPopupScript : public ui::BaseUIController {
public:
    static constexpr int SlotCount = 8;
    // "Event castle reward has more entries than the pop-up has slots: <n>" (warning)
    static constexpr const char* TooManyRewardsText = "Event castle reward has more entries than the pop-up has slots: ";

    static constexpr std::string_view TemplateName = "EventCastleRewardPopup";

    using Reward = std::pair<eng::Sprite, int>;

    // The pop-up made from the template (the scene's template cache) under canvas and showing
    // the finished event castle's reward, which the castle controller drew and granted with the
    // final purchase; callback runs once it has hidden. Null, with nothing made or called,
    // without a canvas or a template.
    static EventCastleRewardPopupScript* ShowCompletedEventCastleReward(eng::GameObject* canvas,
                                                                       std::function<void()> callback);

    EventCastleRewardPopupScript();

    eng::Handle<eng::Button> claimButton;
    eng::Handle<eng::UiImage> rewardImages[SlotCount];
    eng::Handle<eng::Text> rewardsTexts[SlotCount];
    std::function<void()> onHidedCallback;

    void ShowReward(const std::vector<Reward>& rewards, std::function<void()> callback);
    void Hide() override;
    void OnHided() override;

protected:
    void Awake() override;

private:
    void BindParts();
};

} // namespace rw::castles
