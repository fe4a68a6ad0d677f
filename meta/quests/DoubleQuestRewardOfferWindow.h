#pragma once
// The double-reward offer of a quest claim: the reward with a button to watch a rewarded ad
// (origin 5) and a button to decline. Either way, once the offer has slid out, it opens the
// shared reward pop-up with the amount (twice over after a watched ad, with
// OnDoubleQuestRewardNeeded raised once so the quest window doubles its grant) and destroys
// itself; the pop-up's claim runs the quest window's continuation.
//
// The amount is kept as a number from ShowPopup on; its label only shows it, so a label that
// a translation or a layout changed can never stop the claim. One ad request at a time; an ad
// that pays is not asked again. The back key declines like the button. A scene without the
// reward pop-up's template still runs the continuation (with a warning), so the claim ends.
//
// Created anew for each claim from the template "DoubleQuestRewardOfferWindow" of the scene's
// template cache; parts by child name: "Panel/Icon", "Panel/Amount", the buttons
// "Panel/WatchAdButton" and "Panel/NoThanksButton". Main thread only.

#include <functional>
#include <string_view>

#include "engine/render/Sprite.h"
#include "ui/BaseUIController.h"

namespace rw::meta {

class DoubleQuestRewardOfferWindow : public rw::ui::BaseUIController {
public:
    static constexpr std::string_view TemplateName = "DoubleQuestRewardOfferWindow";
    static constexpr int AdOrigin = 5;
    static constexpr int CanvasOrder = 252;

    DoubleQuestRewardOfferWindow();

    // A new offer from the scene's template under the canvas; null when the template is missing.
    static DoubleQuestRewardOfferWindow* Create(eng::GameObject* uiCanvas);

    std::function<void()> callback;
    bool doubleReward = false;
    int _tryIndex = 0;

    void ShowPopup(const eng::Sprite& rewardSprite, int amount, std::function<void()> callback);
    void WatchAdButtonOnClick();
    void NoThanksButtonOnClick();
    void ShowRewardPopup();
    void SetFormOrderUI(bool over, int layerOrder) override;

    int Amount() const { return _amount; }
    bool AdPending() const { return _adPending; }

protected:
    void Update() override;
    void OnHided() override;

private:
    eng::Sprite _rewardSprite;
    int _amount = 0;
    bool _adPending = false;
    bool _closing = false;
};

} // namespace rw::meta
