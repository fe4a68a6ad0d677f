#pragma once
// The one-more offer: after a free play of a feature, one extra play for a rewarded ad or for
// gems. The kinds are another slot-machine spin, a second daily-gift box and another merge
// game. The caller passes the kind and a callback; the offer writes the extra play into the
// profile when it is bought or earned, hides, and then runs the callback, which reads the
// profile to learn whether one was granted. The callback runs after every way out: a
// purchase, a watched ad, no-thanks (or the back key).
//
// Each caller owns an instance: the daily-gift window holds one in its template, linked back
// to it (_controller); the merge game creates one from the scene template "MoreRewards".
//
// Gems are the game's own currency: a purchase checks the balance, takes the price, grants at
// once and hides. Short of gems, the shop opens over the offer (the flow's active window is
// set to the shop first) and the offer stays open; the daily-gift window behind it steps back
// (canvas order -1) until the shop closes.
//
// One answer per opening: at most one rewarded-ad request waits at a time (the watch-ad button
// is inert while it waits), and once the extra play has been granted, by an ad or by gems, no
// further answer or tap grants again; a granted ad that answers twice grants once. Ad answers
// reach the offer through a weak handle, so one that comes after the offer has gone does
// nothing.
//
// Template parts, by child name: "Panel/Title", the buttons "Panel/ButtonWatchAd",
// "Panel/ButtonBuy" (its "Label" shows "Gem_plural", its "Cost" the price) and
// "Panel/ButtonNoThanks"; each button's UIButton calls <name>OnClick here. Main thread only.

#include <functional>

#include "engine/core/Object.h"
#include "ui/BaseUIController.h"

namespace rw::economy {

class DailyReward7WindowUIController;

class SlotsRewardedAdUIController : public ui::BaseUIController {
public:
    enum class CallingWindow { None = -1, SlotMachine = 0, DailyReward = 1, Ruvureduv = 2 };

    static constexpr int DEFAULT_GEM_COST = 4;
    static constexpr const char* TemplateName = "MoreRewards";
    static constexpr const char* ClickSound = "button_click";
    // Seconds from no-thanks to the close of the linked daily-gift window (and, for the merge
    // game, to the end of its tutorial).
    static constexpr float DeclineCloseDelay = 1.0f;

    SlotsRewardedAdUIController();

    int GEMS_COST = 0;
    // The daily-gift window this instance belongs to; unset for the other callers.
    eng::Handle<DailyReward7WindowUIController> _controller;
    // Asks for a rewarded ad (answer, origin, try index): the ads facade unless a test puts
    // its own stand-in here.
    std::function<void(std::function<void(bool)>, int, int)> rewardedAdRequest;

    void ShowPopUp(std::function<void()> callback, CallingWindow kind);
    void ButtonWatchAdOnClick();
    void ButtonBuyOnClick();
    void ButtonNoThanksOnClick();
    // Closes the linked daily-gift window, when there is one.
    void HideDailyReward7Window();
    int GetOriginForAd() const { return OriginFor(_callingWindow); }

    // The price of a kind with the current remote values; None keeps the current price.
    int PriceFor(CallingWindow kind) const;
    static int OriginFor(CallingWindow kind);
    static const char* TitleIdFor(CallingWindow kind);
    static const char* PurchaseEventFor(CallingWindow kind);

    CallingWindow Kind() const { return _callingWindow; }
    int TryIndex() const { return _tryIndex; }
    bool AdPending() const { return _adPending; }
    bool Granted() const { return _granted; }
    bool IsOpen() const { return _open; }

    void OnHided() override;
    void Hide() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The extra play of the current kind goes into the profile; once per opening.
    void GrantExtraPlay();
    void SetWatchAdInteractable();
    void SubscribeOpenForm(bool on);
    void OnOpenFormNeeded(const core::EventDataPtr& data);

    std::function<void()> _callback;
    CallingWindow _callingWindow = CallingWindow::None;
    int _tryIndex = 0;
    bool _adPending = false;
    bool _granted = false;
    bool _declined = false;
    bool _open = false;
    bool _closing = false;
    bool _subscribed = false;
};

} // namespace rw::economy
