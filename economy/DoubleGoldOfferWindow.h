#pragma once
// The double-reward offers, small windows created from templates by their caller, shown at
// once, hidden once, and destroying their own object when the hide has finished:
//   DoubleGoldOfferWindow  after a level summary: the level's gold once more for a rewarded ad
//                          (origin 3). A granted ad pays at once (silently), saves, and opens
//                          the DoubleGoldClaimWindow; declining, or the back key, leads to the
//                          main menu. A declined or failed ad leaves the offer up.
//   DoubleGoldClaimWindow  shows the doubled amount; its claim refreshes the gold displays and
//                          leads to the main menu.
//   DoubleRewardWindow     after a finished cave: a second gold nugget for an ad (origin 4);
//                          its callback runs once, when it has hidden, whatever the answer.
//
// Each window holds at most one rewarded-ad request at a time: the watch-ad button is inert
// while one waits for its answer, and once a grant has paid, no later answer pays again. The
// claim counts once. Ad answers reach the window through a weak handle, so an answer that
// comes after the window has gone does nothing. Ads come from the ads facade
// (core::KorvaneAdsManager); the watch-ad button is pressable only while it has one ready.
//
// Template parts, by child name: "Panel/Description" (offer text), the buttons
// "WatchAdButton", "NoThanksButton" (offer windows), "ClaimButton" and "Panel/Count" (claim
// window); the claim window's template is "DoubleGoldClaimWindow" of the scene's template
// cache. Main thread only.

#include <functional>

#include "engine/core/Templates.h"
#include "ui/BaseUIController.h"

namespace rw::economy {

class DoubleOfferBase : public ui::BaseUIController {
public:
    DoubleOfferBase();
    bool AdPending() const { return _adPending; }
    int TryIndex() const { return _tryIndex; }

    // Where the windows these create find their component types; global when null.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

protected:
    void OnHided() override;
    void Hide() override;
    // Requests an ad unless one is pending or a grant has paid.
    void RequestAd(int origin, bool clickSound);
    virtual void OnAdResult(bool granted) = 0;
    void SetWatchAdInteractable();
    void StartOffer();

    int _tryIndex = 0;
    bool _adPending = false;
    bool _granted = false;
};

class DoubleGoldOfferWindow : public DoubleOfferBase {
public:
    static constexpr int AdOrigin = 3;
    static constexpr const char* ClaimTemplateName = "DoubleGoldClaimWindow";

    DoubleGoldOfferWindow();
    int goldCount = 0;
    // The change to the main menu; the flow's scene change when unset.
    std::function<void()> changeToMainMenu;

    void ShowPopup(int goldCount);
    void WatchAdButtonOnClick();
    void NoThanksButtonOnClick();

protected:
    void Update() override;
    void OnAdResult(bool granted) override;

private:
    bool _leaving = false;
};

class DoubleGoldClaimWindow : public ui::BaseUIController {
public:
    DoubleGoldClaimWindow();
    int goldCount = 0;
    std::function<void()> changeToMainMenu;

    void ShowPopup(int goldCount);
    void ClaimButtonOnClick();
    bool Claimed() const { return _claimed; }

protected:
    void OnHided() override;

private:
    bool _claimed = false;
};

class DoubleRewardWindow : public DoubleOfferBase {
public:
    static constexpr int AdOrigin = 4;

    DoubleRewardWindow();
    void ShowPopup(std::function<void()> callback);
    void WatchAdButtonOnClick();
    void NoThanksButtonOnClick();

protected:
    void Update() override;
    void OnHided() override;
    void OnAdResult(bool granted) override;

private:
    std::function<void()> _callback;
};

// The flow's change to the main menu, or the given one.
void ChangeToMainMenu(const std::function<void()>& change);

} // namespace rw::economy
