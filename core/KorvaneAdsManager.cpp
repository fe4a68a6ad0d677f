/*
 * Carries the player's consent to a started ad service and passes ad requests on to the mediation
 * wrapper. CheckGDPR leads straight to StartAdService, or through RequiredCo and the window to
 * OnAccepted; a refusal or a failed start leads to GoOnWithoutAds. A rewarded request lives in
 * three members (callback, origin, open flag): the outcome handler that comes first closes it
 * through TakeRewardedCallback, and a later one finds the flag down and returns. Closures that
 * call back into the facade hold a weak handle, so an answer that arrives after the component is
 * gone is dropped.
 */
#include "core/KorvaneAdsManager.h"

#include "core/AdsHooks.h"
#include "core/AppLovinAdsManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceHost.h"

namespace rw::core {

namespace {

// An unset hook counts as ended, so a game without experiment values gets the consent window with
// no wait.
bool FetchEnded() {
    const auto& hook = AdsHooks::Current().experimentFetchEnded;
    return !hook || hook();
}

} // namespace

void KorvaneAdsManager::Init() {
    _tryIndex = 0;
    CheckGDPR();
}

AppLovinAdsManager* KorvaneAdsManager::Wrapper() const {
    // Not GameManager::Instance(): asking at quit must not log, and a facade used without a
    // root object simply has no wrapper.
    auto* gm = eng::Engine::Current().FindObjectOfType<GameManager>(true);
    return gm ? gm->appLovinAdsManager.Get() : nullptr;
}

// --- consent

void KorvaneAdsManager::CheckGDPR() {
    // Only a stored 1 counts. A refusal is never written by OnAccepted, so a player who refused is
    // asked again on the next start.
    if (eng::Prefs::HasKey(GDPRAcceptedKey) && eng::Prefs::GetInt(GDPRAcceptedKey) == 1) {
        eng::Log::Info(AlreadyAcceptedText);
        StartAdService();
        GDPRAccepted = true;
        return;
    }
    StartCoroutine(RequiredCo());
}

eng::Routine KorvaneAdsManager::RequiredCo() {
    // A fetch that never answers must not keep the player on the start scene for ever.
    const double giveUpAt = eng::Time::realtimeSinceStartup() + ExperimentFetchLimitSeconds;
    // The fetch is tested before the clock, so one that ends on the very frame of the limit causes
    // no warning. With a wait begun at 3.0 s, the first frame at or after 13.0 s gives up.
    while (!FetchEnded()) {
        if (eng::Time::realtimeSinceStartup() >= giveUpAt) {
            eng::Log::Warning(FetchLateText);
            break;
        }
        co_await eng::NextFrame{};
    }
    eng::Log::Info(RequiredText);
    if (onConsentRequired) {
        onConsentRequired(*this);
    } else {
        ShowConsentWindow();
    }
}

void KorvaneAdsManager::ShowConsentWindow() {
    gdrpObject = eng::Engine::Current().FindObjectOfType<IConsentWindow>();
    if (!gdrpObject) {
        eng::Log::Warning(NotFoundText);
        GoOnWithoutAds("no consent window");
        return;
    }
    CallOnShowGDPR();
}

void KorvaneAdsManager::CallOnShowGDPR() {
    eng::Handle<KorvaneAdsManager> self(this);
    gdrpObject->Show([self](bool result) {
        if (KorvaneAdsManager* ads = self.Get()) {
            ads->OnAccepted(result);
        }
    });
    // Set after Show returns, so a window that answers from inside Show runs OnAccepted while this
    // is still false.
    GDPRShows = true;
}

void KorvaneAdsManager::OnAccepted(bool result) {
    AppLovinAdsManager* wrapper = Wrapper();
    // A refusal leaves GDPRAccepted unset, and that alone blocks ads later: ShowInterstitial then
    // just runs its callback and ShowRewardedAd answers false.
    if (!result) {
        if (wrapper) {
            wrapper->UpdateGDPRStatement(false);
        }
        eng::Log::Info(NotAcceptedText);
        GoOnWithoutAds("consent refused");
        return;
    }
    eng::Log::Info(AcceptedText);
    GDPRAccepted = true;
    eng::Prefs::SetInt(GDPRAcceptedKey, 1);
    // The wrapper hears of the consent before StartAdService asks it to start the SDK; keep this
    // order.
    if (wrapper) {
        wrapper->UpdateGDPRStatement(true);
    }
    StartAdService();
}

void KorvaneAdsManager::StartAdService() {
    // One start per component: the flag is never cleared, so a second consent answer cannot start
    // the SDK or the time limit again.
    if (_serviceStartAsked) {
        return;
    }
    _serviceStartAsked = true;
    AppLovinAdsManager* wrapper = Wrapper();
    if (!wrapper) {
        // A root object without the mediation wrapper (tests, tools): nothing to wait for.
        finishedInit = true;
        return;
    }
    eng::Handle<KorvaneAdsManager> self(this);
    // A late success still counts. If the service starts after 14 s, WaitForAdService has already
    // set _withoutAds at 10 s, yet finishedInit turns true as well and ads can show from then on,
    // since the show methods do not look at _withoutAds.
    wrapper->InitAppLovinSDK(
        [self] {
            if (KorvaneAdsManager* ads = self.Get()) {
                ads->finishedInit = true;
            }
        },
        [self] {
            if (KorvaneAdsManager* ads = self.Get()) {
                ads->GoOnWithoutAds("the ad service failed to start");
            }
        });
    StartCoroutine(WaitForAdService());
}

eng::Routine KorvaneAdsManager::WaitForAdService() {
    co_await eng::WaitSecondsRealtime{AdServiceStartLimitSeconds};
    // By now the service may have started or reported its failure; only silence counts as late.
    if (!finishedInit && !_withoutAds) {
        eng::Log::Warning(ServiceLateText);
        GoOnWithoutAds("the ad service did not start");
    }
}

void KorvaneAdsManager::GoOnWithoutAds(std::string_view reason) {
    // The first reason is the one logged, and nothing clears the flag afterwards.
    if (_withoutAds) {
        return;
    }
    _withoutAds = true;
    eng::Log::Info(eng::Cat(WithoutAdsText, reason));
}

// --- interstitials

void KorvaneAdsManager::ShowInterstitial(std::function<void()> callback) {
    AppLovinAdsManager* wrapper = Wrapper();
    auto* gm = eng::Engine::Current().FindObjectOfType<GameManager>(true);
    // Without a root object both numbers are 0, and the test for startLevel >= 1 below then rules
    // the ad out. With a start level of 5, level 5 shows none and level 6 is the first that can.
    const int startLevel = gm ? gm->LevelToStartInterstitials() : 0;
    const int level = gm && gm->hooks.currentLevelNumber ? gm->hooks.currentLevelNumber() : 0;
    // One ad at a time: a request while another ad is up is treated as no ad loaded.
    const bool show = GDPRAccepted && wrapper && !wrapper->isInterstitialShowing && !_rewardedRequestOpen &&
                      wrapper->IsAppLovinInterstitialAdReady() && startLevel >= 1 && level > startLevel;
    if (!show) {
        // With no ad to show, the callback runs inside this very call, so callers must be ready to
        // go on before ShowInterstitial returns.
        if (callback) {
            callback();
        }
        return;
    }
    SetMusicVolume(true);
    PauseAmbientSounds(true, false);
    // The closure does not refer to the facade, so the caller can be answered even if this
    // component is gone by then. The caller goes first, the hook second.
    wrapper->ShowInterstitial([callback = std::move(callback)] {
        if (callback) {
            callback();
        }
        if (const auto& shown = AdsHooks::Current().interstitialShown) {
            shown();
        }
    });
}

// --- rewarded ads

void KorvaneAdsManager::ShowRewardedAd(std::function<void(bool)> callback, int origin, int tryIndex) {
    if (_rewardedRequestOpen) {
        // The ad of the waiting request is still up; replacing that request would leave its
        // caller without an answer.
        eng::Log::Info("A rewarded ad is already showing; the new request gets none");
        if (callback) {
            callback(false);
        }
        return;
    }
    // The whole request is stored before the wrapper is called, because an outcome handler may run
    // before that call returns and needs these members.
    _tryIndex = tryIndex;
    _rewardedAdOrigin = origin;
    _rewardedAdCallback = std::move(callback);
    _rewardedRequestOpen = true;
    SetMusicVolume(true);
    PauseAmbientSounds(true, true);
    AppLovinAdsManager* wrapper = Wrapper();
    // The sound is already muted here. Going through OnRewardUnavailable restores it, sends the
    // event and answers false, just as when the wrapper has no ad.
    if (!wrapper || !GDPRAccepted) {
        OnRewardUnavailable();
        return;
    }
    eng::Handle<KorvaneAdsManager> self(this);
    // Binds one of the outcome handlers to the weak handle, giving the wrapper a plain callable
    // without arguments.
    auto outcome = [self](void (KorvaneAdsManager::*handler)()) {
        return [self, handler] {
            if (KorvaneAdsManager* ads = self.Get()) {
                (ads->*handler)();
            }
        };
    };
    wrapper->ShowRewardedAd(outcome(&KorvaneAdsManager::OnRewardGranted),
                            outcome(&KorvaneAdsManager::OnRewardDeclined),
                            outcome(&KorvaneAdsManager::OnRewardUnavailable));
}

bool KorvaneAdsManager::CheckNetworkConection() {
    if (!eng::services::DeviceFacts::NetworkReachable()) {
        return false;
    }
    KorvaneAdsManager* ads = eng::Engine::Current().FindObjectOfType<KorvaneAdsManager>(true);
    AppLovinAdsManager* wrapper = ads ? ads->Wrapper() : nullptr;
    return wrapper && wrapper->IsAppLovinRewardedAddReady();
}

std::string KorvaneAdsManager::RewardedEventName(int origin, int resurrectionsWithAds) {
    switch (origin) {
    case 1:
        return "rewarded_ad_two_x_slotmachine";
    case 2:
        return "rewarded_ad_two_x_dailyreward";
    case 3:
        return "rewarded_ad_double_gold_endlevel";
    case 4:
        return "rewarded_ad_double_cave_reward";
    case 5:
        return "rewarded_ad_double_quest_reward";
    case 6:
        // For origin 6, a count of 0 gives the ending _01, 7 gives _08, and 8 or more gives
        // _08plus. A negative count is treated as 0, so the number stays a single digit after the
        // written 0.
        if (resurrectionsWithAds > 7) {
            return "rewarded_ad_moves_extension_08plus";
        }
        return eng::Cat("rewarded_ad_moves_extension_0", std::max(resurrectionsWithAds, 0) + 1);
    case 7:
        return "rewarded_ad_solve_mini_game";
    case 8:
        return "rewarded_ad_bingo_5_extra_balls";
    case 9:
        return "rewarded_ad_ruvureduv_2ndplay";
    default:
        return "";
    }
}

std::function<void(bool)> KorvaneAdsManager::TakeRewardedCallback() {
    // The request is closed before its callback runs, so the callback may itself ask for the next
    // rewarded ad. The member is emptied explicitly because a moved-from std::function has no
    // specified content.
    _rewardedRequestOpen = false;
    std::function<void(bool)> callback = std::move(_rewardedAdCallback);
    _rewardedAdCallback = nullptr;
    return callback;
}

void KorvaneAdsManager::OnRewardGranted() {
    GiveReward();
}

void KorvaneAdsManager::GiveReward() {
    if (!_rewardedRequestOpen) {
        return;
    }
    const auto& hooks = AdsHooks::Current();
    // Count and origin are read before the callback, which may grant the extra moves and raise the
    // count, or open a new request with another origin. With 2 already granted, this ad is
    // reported as _03.
    const int granted = hooks.resurrectionsWithAds ? hooks.resurrectionsWithAds() : 0;
    const std::string eventName = RewardedEventName(_rewardedAdOrigin, granted);
    _rewardedAdOrigin = 0;
    // Sound comes back before the callback; done afterwards, it would unmute a new ad that the
    // callback had just started.
    SetMusicVolume(false);
    PauseAmbientSounds(false, true);
    if (auto callback = TakeRewardedCallback()) {
        callback(true);
    }
    // An origin without an event name still gives its reward; only the report is left out.
    if (!eventName.empty()) {
        if (const auto& complete = AdsHooks::Current().rewardedAdComplete) {
            complete(eventName);
        }
    }
}

void KorvaneAdsManager::OnRewardDeclined() {
    if (!_rewardedRequestOpen) {
        return;
    }
    PauseAmbientSounds(false, true);
    SetMusicVolume(false);
    if (auto callback = TakeRewardedCallback()) {
        callback(false);
    }
    if (const auto& declined = AdsHooks::Current().rewardedAdDeclined) {
        declined();
    }
}

void KorvaneAdsManager::OnRewardUnavailable() {
    if (!_rewardedRequestOpen) {
        return;
    }
    // Sent for every open request that ends without an ad, including those turned away for missing
    // consent or a missing wrapper.
    if (const auto& send = AdsHooks::Current().logFirstServiceEvent) {
        send(std::string(UnavailableEvent), {});
    }
    SetMusicVolume(false);
    PauseAmbientSounds(false, true);
    if (auto callback = TakeRewardedCallback()) {
        callback(false);
    }
}

// --- sound around an ad

void KorvaneAdsManager::SetMusicVolume(bool zero) {
    MusicManager::MuteForAd(zero);
}

void KorvaneAdsManager::PauseAmbientSounds(bool state, bool rewarded) {
    auto data = std::make_shared<EventData>("CallOnSetPauseAmbientSoundsEvent");
    data->Set(EventKeys::state, state);
    // For an interstitial the AD key is absent rather than false, so listeners have to test for
    // its presence.
    if (rewarded) {
        data->Set(EventKeys::AD, true);
    }
    EventManager::Current().CallOnSetPauseAmbientSoundsEvent(data);
}

} // namespace rw::core
