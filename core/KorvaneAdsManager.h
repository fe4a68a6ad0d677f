#pragma once
// The ads facade the game calls: the player's consent, interstitial and rewarded ads, muting
// music and sound while an ad shows, and whether a rewarded ad can be offered. A
// single-instance component on an object of its own that survives scene changes; it shows ads
// through the root object's mediation wrapper (GameManager::appLovinAdsManager).
//
// Consent is asked once per installation and stored in the integer preference "GDPRAccepted".
// Init (run once by the root object) starts the ad service at once when that preference holds
// 1 from an earlier run. Otherwise the consent routine waits until the experiment-value fetch
// has ended (AdsHooks::experimentFetchEnded), then opens the consent window through
// onConsentRequired (the root object's requestConsent hook; unset, ShowConsentWindow); the
// window answers through OnAccepted.
//
// Start-up never hangs on ads. The start routine leaves the start scene once finishedInit and
// GDPRAccepted are set, or once the game runs without ads (RunsWithoutAds): consent refused,
// no consent window in the scene, or an ad service that failed to start or did not start
// within AdServiceStartLimitSeconds. A fetch that never ends opens the window after
// ExperimentFetchLimitSeconds. No ad is shown before consent.
//
// Each caller is answered exactly once: ShowInterstitial's callback runs once, ShowRewardedAd's
// callback gets one bool. A rewarded request made while another still waits for its ad is
// answered false at once. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "engine/core/Routine.h"

namespace rw::core {

class AppLovinAdsManager;

// The consent window, implemented by the window library (GDPRCanvasControl); the facade finds
// it among the loaded scene's components.
class IConsentWindow : public eng::Component {
public:
    // Opens the window; the handler gets the player's answer.
    virtual void Show(std::function<void(bool)> callback) = 0;
};

class KorvaneAdsManager : public Singleton<KorvaneAdsManager> {
public:
    static constexpr std::string_view GDPRAcceptedKey = "GDPRAccepted";
    static constexpr std::string_view AlreadyAcceptedText = "GDPR already accepted";
    static constexpr std::string_view RequiredText = "GDPR required!";
    static constexpr std::string_view AcceptedText = "GDPR accepted";
    static constexpr std::string_view NotAcceptedText = "GDPR is not accepted!";
    static constexpr std::string_view NotFoundText = "gdrpObject not found!";
    // "The game goes on without ads: <reason>" (info)
    static constexpr std::string_view WithoutAdsText = "The game goes on without ads: ";
    // Warnings of the two bounded waits.
    static constexpr std::string_view FetchLateText =
        "The experiment values did not arrive in time; consent is asked without them";
    static constexpr std::string_view ServiceLateText = "The ad service did not start in time";
    static constexpr std::string_view UnavailableEvent = "rewarded_ad_030_unavailable";

    static constexpr float ExperimentFetchLimitSeconds = 10;
    static constexpr float AdServiceStartLimitSeconds = 10;

    // The ad service has started after consent (or there is no mediation wrapper to start).
    bool finishedInit = false;
    // Consent is known: stored from an earlier run, or just given.
    bool GDPRAccepted = false;
    // The consent window has been opened.
    bool GDPRShows = false;
    eng::Handle<IConsentWindow> gdrpObject;

    // Opens the consent window once the fetch has ended; see the header comment.
    std::function<void(KorvaneAdsManager&)> onConsentRequired;

    void Init();
    void ShowInterstitial(std::function<void()> callback);
    void ShowRewardedAd(std::function<void(bool)> callback, int origin, int tryIndex);
    // A rewarded ad can be offered: the device is online and one is loaded.
    static bool CheckNetworkConection();
    // The consent handler: true stores the consent and starts the service; false starts
    // nothing and the game goes on without ads.
    void OnAccepted(bool result);
    // Finds the consent window in the loaded scene and opens it; without one the game goes on
    // without ads.
    void ShowConsentWindow();
    bool RunsWithoutAds() const { return _withoutAds; }

    // The analytics event of a granted rewarded ad by its origin ("" for none); origin 6 (extra
    // moves) counts the extra moves already granted for ads in the level.
    static std::string RewardedEventName(int origin, int resurrectionsWithAds);

private:
    void CheckGDPR();
    eng::Routine RequiredCo();
    void CallOnShowGDPR();
    void StartAdService();
    eng::Routine WaitForAdService();
    void GoOnWithoutAds(std::string_view reason);
    AppLovinAdsManager* Wrapper() const;

    void SetMusicVolume(bool zero);
    void PauseAmbientSounds(bool state, bool rewarded);
    void OnRewardGranted();
    void GiveReward();
    void OnRewardDeclined();
    void OnRewardUnavailable();
    // Takes the waiting request's callback; empty when no request waits.
    std::function<void(bool)> TakeRewardedCallback();

    std::function<void(bool)> _rewardedAdCallback;
    int _rewardedAdOrigin = 0;
    int _tryIndex = 0;
    bool _rewardedRequestOpen = false;
    bool _serviceStartAsked = false;
    bool _withoutAds = false;
};

} // namespace rw::core
