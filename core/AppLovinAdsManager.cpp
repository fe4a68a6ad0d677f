/*
 * Turns the mediation service's notifications into answers to the game's ad requests. A successful
 * start installs the handlers and asks for the first ads; after that each ad kind goes round from
 * load to show to dismissal and the next load, with failed loads asked for again after a growing
 * delay. Stored actions are moved out of their members before they run, so an action may make the
 * next request without losing it.
 */
#include "core/AppLovinAdsManager.h"

#include <algorithm>

#include "core/AdsHooks.h"
#include "core/KorvaneAdsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace rw::core {

using eng::services::AdError;
using eng::services::AdInfo;
using eng::services::AdMediationService;
using eng::services::SdkConfiguration;

namespace {

// The service calls back into a wrapper that may have gone with the root object at quit.
template <typename... Args>
std::function<void(Args...)> Bound(eng::Handle<AppLovinAdsManager> self,
                                   void (AppLovinAdsManager::*handler)(Args...)) {
    // Args is deduced from the handler, references included, so one template fits the events of
    // two and of three arguments. The handle is resolved at each notification.
    return [self, handler](Args... args) {
        if (AppLovinAdsManager* w = self.Get()) {
            (w->*handler)(args...);
        }
    };
}

} // namespace

AppLovinAdsManager::AppLovinAdsManager() {
    // The failed-load handlers reach these through Invoke by the same strings, so a name changed
    // here must change there too.
    RegisterCall("LoadInterstitial", [this] { LoadInterstitial(); });
    RegisterCall("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

float AppLovinAdsManager::RetryDelaySeconds(int attempt) {
    // The clamp keeps the shift between 0 and 6: attempt 3 gives 8 seconds, attempt 9 gives 64.
    // The handlers count a failure before they ask, so their first wait is 2 seconds, not 1.
    return static_cast<float>(1 << std::clamp(attempt, 0, MaxRetryExponent));
}

void AppLovinAdsManager::RunOnce(std::function<void()>& action) {
    // The member is emptied before the action runs. An action that shows the next interstitial
    // stores its callback in that same member, and clearing afterwards would lose it. The explicit
    // null is needed because a moved-from std::function has no specified content.
    std::function<void()> taken = std::move(action);
    action = nullptr;
    if (taken) {
        taken();
    }
}

void AppLovinAdsManager::InitAppLovinSDK(std::function<void()> callback, std::function<void()> onFailed) {
    eng::Handle<AppLovinAdsManager> self(this);
    AdMediationService::Events().OnSdkInitializedEvent =
        [self, callback = std::move(callback),
         onFailed = std::move(onFailed)](const SdkConfiguration& config) {
            AppLovinAdsManager* w = self.Get();
            if (!w) {
                return;
            }
            // After a failed start no ad handlers are installed and nothing is loaded; this
            // handler does not try again.
            if (!config.isSuccessfullyInitialized) {
                eng::Log::Warning("The ad service failed to start");
                if (onFailed) {
                    onFailed();
                }
                return;
            }
            // Passes on a stored yes before the first loads are asked for. In the other cases
            // nothing is sent, which is not the same as sending false.
            if (eng::Prefs::GetInt(KorvaneAdsManager::GDPRAcceptedKey) == 1 && config.consentRulesApply) {
                AdMediationService::SetHasUserConsent(true);
            }
            w->InitializeInterstitialAds();
            w->InitializeRewardedAds();
            if (callback) {
                callback();
            }
        };
    // The notification handler, the key and the ad units are in place before the start, so an
    // answer that comes at once finds them.
    AdMediationService::SetSdkKey(SdkKey);
    AdMediationService::SetAdUnits(InterstitialAdUnitId, RewardedAdUnitId);
    AdMediationService::InitializeSdk();
}

void AppLovinAdsManager::UpdateGDPRStatement(bool statement) {
    AdMediationService::SetHasUserConsent(statement);
}

// --- interstitials

void AppLovinAdsManager::InitializeInterstitialAds() {
    eng::Handle<AppLovinAdsManager> self(this);
    auto& events = AdMediationService::Events();
    events.OnInterstitialLoadedEvent = Bound(self, &AppLovinAdsManager::OnInterstitialLoadedEvent);
    events.OnInterstitialLoadFailedEvent = Bound(self, &AppLovinAdsManager::OnInterstitialFailedEvent);
    events.OnInterstitialAdFailedToDisplayEvent =
        Bound(self, &AppLovinAdsManager::InterstitialFailedToDisplayEvent);
    events.OnInterstitialHiddenEvent = Bound(self, &AppLovinAdsManager::OnInterstitialDismissedEvent);
    events.OnInterstitialRevenuePaidEvent = Bound(self, &AppLovinAdsManager::OnInterstitialRevenuePaidEvent);
    LoadInterstitial();
}

void AppLovinAdsManager::LoadInterstitial() {
    AdMediationService::LoadInterstitial(InterstitialAdUnitId);
}

bool AppLovinAdsManager::IsAppLovinInterstitialAdReady() const {
    return AdMediationService::IsInterstitialReady(InterstitialAdUnitId);
}

void AppLovinAdsManager::ShowInterstitial(std::function<void()> callback) {
    // Flag and callback are stored before the service is called, so an answer given during the
    // call finds them. Readiness is not tested here, unlike in ShowRewardedAd.
    isInterstitialShowing = true;
    interstitialAdIsHiddenCallback = std::move(callback);
    AdMediationService::ShowInterstitial(InterstitialAdUnitId);
}

void AppLovinAdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    interstitialRetryAttempt = 0;
}

// A failed load leaves the stored completion alone; it belongs to the display and dismissal
// handlers.
void AppLovinAdsManager::OnInterstitialFailedEvent(const std::string&, const AdError& error) {
    ++interstitialRetryAttempt;
    Invoke("LoadInterstitial", RetryDelaySeconds(interstitialRetryAttempt));
    eng::Log::Info(eng::Cat("Interstitial failed to load with error code: ", error.code));
    isInterstitialShowing = false;
}

void AppLovinAdsManager::InterstitialFailedToDisplayEvent(const std::string&, const AdError& error,
                                                          const AdInfo&) {
    // Cleared before the completion runs: if that shows another interstitial, the flag it sets to
    // true must not be overwritten here.
    isInterstitialShowing = false;
    RunOnce(interstitialAdIsHiddenCallback);
    eng::Log::Warning(eng::Cat("Interstitial failed to display with error code: ", error.code));
    LoadInterstitial();
}

void AppLovinAdsManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    isInterstitialShowing = false;
    RunOnce(interstitialAdIsHiddenCallback);
    LoadInterstitial();
}

void AppLovinAdsManager::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo& info) {
    ReportRevenue(info);
}

// --- rewarded ads

void AppLovinAdsManager::InitializeRewardedAds() {
    eng::Handle<AppLovinAdsManager> self(this);
    auto& events = AdMediationService::Events();
    events.OnRewardedAdLoadedEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdLoadedEvent);
    events.OnRewardedAdLoadFailedEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdFailedEvent);
    events.OnRewardedAdFailedToDisplayEvent =
        Bound(self, &AppLovinAdsManager::OnRewardedAdFailedToDisplayEvent);
    events.OnRewardedAdDisplayedEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdDisplayedEvent);
    events.OnRewardedAdClickedEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdClickedEvent);
    events.OnRewardedAdHiddenEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdDismissedEvent);
    events.OnRewardedAdReceivedRewardEvent =
        Bound(self, &AppLovinAdsManager::OnRewardedAdReceivedRewardEvent);
    events.OnRewardedAdRevenuePaidEvent = Bound(self, &AppLovinAdsManager::OnRewardedAdRevenuePaidEvent);
    LoadRewardedAd();
}

void AppLovinAdsManager::LoadRewardedAd() {
    AdMediationService::LoadRewardedAd(RewardedAdUnitId);
}

bool AppLovinAdsManager::IsAppLovinRewardedAddReady() const {
    return AdMediationService::IsRewardedAdReady(RewardedAdUnitId);
}

void AppLovinAdsManager::ClearRewardedOutcomes() {
    rewardedAdOnRewardGranted = nullptr;
    rewardedAdOnRewardDeclined = nullptr;
    rewardedAdOnRewardUnavailable = nullptr;
}

void AppLovinAdsManager::ShowRewardedAd(std::function<void()> OnRewardedGranted,
                                        std::function<void()> OnRewardedDeclined,
                                        std::function<void()> OnRewardedUnavailable) {
    rewardedAdOnRewardGranted = std::move(OnRewardedGranted);
    rewardedAdOnRewardDeclined = std::move(OnRewardedDeclined);
    rewardedAdOnRewardUnavailable = std::move(OnRewardedUnavailable);
    // Forgets the reward of an earlier ad, which would otherwise turn the dismissal of this one
    // into a grant.
    rewardedAdIsJustShowed = false;
    if (IsAppLovinRewardedAddReady()) {
        AdMediationService::ShowRewardedAd(RewardedAdUnitId);
        return;
    }
    // Taken out before ClearRewardedOutcomes empties the member, and run after it, so the action
    // can store a new request that stays.
    std::function<void()> unavailable = std::move(rewardedAdOnRewardUnavailable);
    ClearRewardedOutcomes();
    if (unavailable) {
        unavailable();
    }
}

void AppLovinAdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    rewardedRetryAttempt = 0;
}

void AppLovinAdsManager::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
    // Counted apart from the interstitial failures, so trouble with one ad kind does not lengthen
    // the wait of the other.
    ++rewardedRetryAttempt;
    Invoke("LoadRewardedAd", RetryDelaySeconds(rewardedRetryAttempt));
    eng::Log::Info(eng::Cat("Rewarded ad failed to load with error code: ", error.code));
}

void AppLovinAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error,
                                                          const AdInfo&) {
    eng::Log::Warning(eng::Cat("Rewarded ad failed to display with error code: ", error.code));
    LoadRewardedAd();
    std::function<void()> unavailable = std::move(rewardedAdOnRewardUnavailable);
    ClearRewardedOutcomes();
    if (unavailable) {
        unavailable();
    }
}

void AppLovinAdsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    eng::Log::Info("Rewarded ad displayed");
}

void AppLovinAdsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    eng::Log::Info("Rewarded ad clicked");
}

void AppLovinAdsManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    // The answer waits for the ad to close: if the reward was reported by then, granted runs, else
    // declined. The move takes just the chosen action and the clear drops the others.
    std::function<void()> outcome =
        std::move(rewardedAdIsJustShowed ? rewardedAdOnRewardGranted : rewardedAdOnRewardDeclined);
    ClearRewardedOutcomes();
    if (outcome) {
        outcome();
    }
    LoadRewardedAd();
}

void AppLovinAdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdInfo&) {
    rewardedAdIsJustShowed = true;
}

void AppLovinAdsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo& info) {
    ReportRevenue(info);
}

void AppLovinAdsManager::ReportRevenue(const AdInfo& info) {
    // The hook is looked up for each report, so it is that of the running engine. Without one the
    // report is dropped, not kept for later.
    const auto& send = AdsHooks::Current().logFirstServiceEvent;
    if (!send) {
        return;
    }
    send("ad_impression", {{"ad_platform", std::string(AdPlatformName)},
                           {"ad_source", info.networkName},
                           {"ad_unit_name", info.adUnitIdentifier},
                           {"ad_format", info.adFormat},
                           {"value", info.revenue},
                           {"currency", std::string("USD")}});
}

} // namespace rw::core
