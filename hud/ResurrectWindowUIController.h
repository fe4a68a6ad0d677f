#pragma once
// The extra-moves window (form RESURRECT_WINDOW): opened when a level's moves run out with its
// gold tiles left (the statistic strategy asks, with "board" = the match manager), and by the
// shop when the player went there from this window (without "board"). It offers more moves
// for gems, for a boots power-up or for a rewarded ad, and lets the player retry the level or
// leave it for the main menu.
//
// Layout parts, found by name under the window: "BuyResurrectButton" (with
// "TextsGroup/MovesText" and "TextsGroup/PriceText"), "UseBootsButton" ("TextsGroup/Text"),
// "WatchAdButton" ("AdMovesText"), "AdsLights" (one image per ad extension, in child order),
// "RetryButton", "ExitButton", "StatisticWindowSendServerButton". Buttons call
// "<object name>OnClick" on the window.
//
// One answer per opening. The first tap on a claim (gems, boots, a granted ad, retry, leave)
// makes every further claim of this opening inert, whatever reaches the window by name; the
// offer buttons stay non-interactable until the next opening. The window keeps at most one
// rewarded-ad request waiting: taps while one waits are ignored, and only the waiting
// request's first answer counts, so two granted callbacks can never add moves twice. A false
// answer ends the wait and leaves the window open for another try.
//
// Closed without an answer (a generic close or the back key) while the level has no moves, the
// window asks to be opened again; the finish button's hide request is an answer.
//
// Too few gems, or no boots, send the player to the shop, which reopens this window when it
// closes; when no shop has opened a second later, the window asks to be opened again, so a
// player out of moves is never left without it.
//
// The 0.35 s step between a gem or boots choice and its handling is bound to the window, and
// the ad's answer holds the window by a weak handle, so a window gone meanwhile is never
// called. The one-second ActiveResurrect flag is class-wide (the moves counter reads it);
// ResetStatics clears it and the seams for tests. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/BaseUIController.h"

namespace rw::board {
class MatchManager;
}
namespace rw::profile {
struct MatchLevelData;
class UserData;
} // namespace rw::profile

namespace rw::hud {

// The level-statistics record the window feeds ("iswin", "scores"). The statistics service
// installs one; unset, the window logs each record it would have written (info).
class ILevelStatistics {
public:
    virtual ~ILevelStatistics() = default;
    virtual void SetSessionData(const std::string& key, const std::string& value) = 0;
    virtual void BindStatisticToServerStats() = 0;
    virtual void PostSessionToServer() = 0;
};

class ResurrectWindowUIController : public ui::BaseUIController {
public:
    static constexpr int AVAILABLE_ADS_COUNT = 3;
    // The ads facade's origin of the extra-moves ad.
    static constexpr int AdOrigin = 6;
    static constexpr float ActiveResurrectTime = 1.0f;
    static constexpr eng::Vec2 ABBootsTextsPosition{35, 0};
    static constexpr const char* ClickSound = "button_click";
    static constexpr const char* RedLightSprite = "redLight";
    static constexpr const char* GreenLightSprite = "greenLight";
    // Payload keys of the shop request.
    static constexpr const char* ShopTab = "gold";
    static constexpr const char* ShopFromScreen = "resurrect";
    // Seconds after a shop request by which the shop must be open, else this window returns.
    static constexpr float ShopCheckDelay = 1.0f;
    static constexpr const char* NoShopText = "The shop did not open; the extra-moves window comes back";
    static constexpr const char* NoStatisticsText = "Level statistics not recorded (no statistics service): ";

    // Set for one second after the boots choice: the moves counter does not ask for this
    // window meanwhile.
    static inline bool ActiveResurrect = false;

    // How the window asks for a rewarded ad: (answer, origin, tap count). Unset, the ads
    // facade (KorvaneAdsManager::ShowRewardedAd); without a facade the answer is false.
    using RewardedAdRequest = std::function<void(std::function<void(bool)>, int, int)>;
    static inline RewardedAdRequest requestRewardedAd;
    // The statistics record; null logs instead.
    static inline ILevelStatistics* statistics = nullptr;
    static void ResetStatics();

    // --- parts
    eng::Handle<eng::Button> _useBootsButton;
    eng::Handle<eng::Button> _buyResurrectButton;
    eng::Handle<eng::Button> _watchAdButton;
    eng::Handle<eng::Text> _movesAdText;
    std::vector<eng::Handle<eng::UiImage>> lights;
    eng::Handle<eng::GameObject> adsLightsTransform;

    // --- state
    eng::Handle<board::MatchManager> _board;
    int _tryIndex = 0;
    int movesByGemsPrice = 0;

    ResurrectWindowUIController();

    bool OpenForm(const core::EventDataPtr& data) override;
    void OnShowed() override;
    void Hide() override;
    void OnHided() override;

    void UseBootsButtonOnClick();
    void BuyResurrectButtonOnClick();
    void WatchAdButtonOnClick();
    void RetryButtonOnClick();
    void ExitButtonOnClick();
    void StatisticWindowSendServerButtonOnClick();

    // The moves of the next ad extension after `used` of them in this level.
    static int GetMovesCountByResurrection(int used);
    // The ad-limit variant of the experiment values is on.
    static bool AdsLimitVariant();

    // A claim of this opening was taken; further claims are inert.
    bool claimed() const { return _claimed; }
    // A rewarded-ad request waits for its answer.
    bool adPending() const { return _pendingAd != 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FindParts();
    void FillTexts();
    void SetOfferButtons(bool on);
    bool TakeClaim();
    void Subscribe(bool on);
    void OnResurrectWindowHideNeeded(const core::EventDataPtr& ob);
    void AfterHide(std::function<void(ResurrectWindowUIController&)> step);
    void HandleGems();
    void HandleBoots();
    void OnAdAnswer(int request, bool granted);
    void AddMoves(int moves, const char* effectKey);
    void ReturnBoardToPlay();
    void RecordPlayOn();
    void OpenShop();
    void LeaveLevel(bool toMainMenu);

    bool _claimed = false;
    int _pendingAd = 0;
    int _lastAdRequest = 0;
    bool _subscribed = false;
    bool _hideRequested = false;
};

// Records one value of the level statistics through the installed record (or the log line).
void RecordLevelStatistic(const std::string& key, const std::string& value);

} // namespace rw::hud
