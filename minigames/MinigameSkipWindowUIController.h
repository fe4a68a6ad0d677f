#pragma once
// The small window over a minigame that skips its puzzle for gems or for a rewarded ad. The
// minigame window makes a fresh one at each press of its skip button; a granted skip raises
// OnConfirmSkipPuzzleEvent, on which the minigame window has the board show its solution and
// win.
//
// The price is fixed when the window is created: DEFAULT_SKIP_MINIGAME_PRICE times the remote
// multiplier "gems_use_skip_puzzle_minigame"; a negative multiplier counts as 0 (logged), so
// a skip never pays gems out.
//
// One skip per window: from the first tap that grants (gems paid, or an ad answered true) the
// three buttons do nothing, and at most one rewarded-ad request waits at a time (the watch-ad
// button is inert while it waits). An ad answer that comes after the window has gone reaches
// nothing (weak handle). Short of gems, the window hides and the shop opens on its gold tab.
//
// Template parts, by child name: "ButtonBuySkip" (its "Label" shows the price text),
// "ButtonWatchAd" and "ButtonExit". Main thread only.

#include <functional>

#include "engine/core/Object.h"
#include "ui/BaseUIController.h"

namespace rw::minigames {

class MinigameSkipWindowUIController : public ui::BaseUIController {
public:
    static constexpr int DEFAULT_SKIP_MINIGAME_PRICE = 5;
    // The ads facade's origin of a puzzle skip.
    static constexpr int AdOrigin = 7;
    static constexpr const char* PurchaseEvent = "gems_skip_minigame";

    MinigameSkipWindowUIController();

    eng::Handle<eng::GameObject> _buySkipButton, _watchAdButton, _exitButton;
    eng::Handle<eng::GameObject> _spendGemsText;
    int SKIP_MINIGAME_PRICE = DEFAULT_SKIP_MINIGAME_PRICE;
    int _tryIndex = 0;
    // Asks for a rewarded ad (answer, origin, try index): the ads facade unless a test puts
    // its own stand-in here.
    std::function<void(std::function<void(bool)>, int, int)> rewardedAdRequest;

    // The price with the current remote multiplier.
    static int CurrentPrice();

    void Show() override;
    void Hide() override;
    void WatchAdButtonOnClick();
    void BuySkipButtonOnClick();
    void ExitButtonOnClick();

    bool AdPending() const { return _adPending; }
    bool Granted() const { return _granted; }

protected:
    void Awake() override;

private:
    void Grant();
    void SetWatchAdInteractable();

    bool _adPending = false;
    bool _granted = false;
    bool _closing = false;
};

} // namespace rw::minigames
