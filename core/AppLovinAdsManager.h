#pragma once
// The game's wrapper of the ad mediation service (a component of the root object, its
// appLovinAdsManager). It starts the service, keeps one interstitial and one rewarded ad
// loading, retries a failed load after 2^min(6, attempt) seconds (2, 4, ... 64, then 64 for
// ever; back to 2 after the next load), shows ads, turns the service's notifications into
// the three outcomes of a rewarded request, and reports ad revenue to analytics.
//
// Each request is answered once: the completion of an interstitial and the outcome actions of
// a rewarded request are taken when they run, and a failed load answers no request (the
// request it would answer was answered when it was made, or is still showing its ad). The
// delayed reloads are timed calls on this component, so they end with it. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/AdMediationService.h"

namespace rw::core {

class AppLovinAdsManager : public eng::Component {
public:
    // Build settings: the service's key and the two ad units.
    static constexpr std::string_view SdkKey =
        "u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8dKLzdocJ2isAjIhKtJ0RlgLKOmxgJTeKdNnFRIBXuDL7DxtpYlS";
    static constexpr std::string_view InterstitialAdUnitId = "729fae923d5a4fd1";
    static constexpr std::string_view RewardedAdUnitId = "2aabfe228f219e9c";
    // The "ad_platform" of the revenue reports.
    static constexpr std::string_view AdPlatformName = "Runewick Mediation";
    static constexpr int MaxRetryExponent = 6;

    AppLovinAdsManager();

    // True from the moment an interstitial is asked to show until it is dismissed, fails to
    // display, or an interstitial load fails.
    bool isInterstitialShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::function<void()> interstitialAdIsHiddenCallback;
    std::function<void()> rewardedAdOnRewardGranted;
    std::function<void()> rewardedAdOnRewardDeclined;
    std::function<void()> rewardedAdOnRewardUnavailable;
    // The service reported the reward for the ad now showing.
    bool rewardedAdIsJustShowed = false;

    // Starts the service; once it reports that it has started, sets up both ad kinds and runs
    // callback. onFailed runs instead when it reports a failed start.
    void InitAppLovinSDK(std::function<void()> callback, std::function<void()> onFailed = {});
    void UpdateGDPRStatement(bool statement);

    void ShowInterstitial(std::function<void()> callback);
    bool IsAppLovinInterstitialAdReady() const;
    void LoadInterstitial();

    void ShowRewardedAd(std::function<void()> OnRewardedGranted, std::function<void()> OnRewardedDeclined,
                        std::function<void()> OnRewardedUnavailable);
    bool IsAppLovinRewardedAddReady() const;
    void LoadRewardedAd();

    // Seconds before the reload after this many failed loads in a row.
    static float RetryDelaySeconds(int attempt);

    // --- the service's notifications
    void OnInterstitialLoadedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnInterstitialFailedEvent(const std::string& unit, const eng::services::AdError& error);
    void InterstitialFailedToDisplayEvent(const std::string& unit, const eng::services::AdError& error,
                                          const eng::services::AdInfo& info);
    void OnInterstitialDismissedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnInterstitialRevenuePaidEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdLoadedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdFailedEvent(const std::string& unit, const eng::services::AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& unit, const eng::services::AdError& error,
                                          const eng::services::AdInfo& info);
    void OnRewardedAdDisplayedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdDismissedEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& unit, const eng::services::AdInfo& info);
    void OnRewardedAdRevenuePaidEvent(const std::string& unit, const eng::services::AdInfo& info);

private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void ReportRevenue(const eng::services::AdInfo& info);
    // Runs and drops the action, so no later notification runs it again.
    static void RunOnce(std::function<void()>& action);
    void ClearRewardedOutcomes();
};

} // namespace rw::core
