#pragma once
// Stand-in for the hosted ad mediation service: interstitial and rewarded ads by ad unit.
//
// The service is started once with an SDK key (InitializeSdk); it reports the start a few
// frames later through ServiceHost, with whether consent rules apply to this user. Until it
// has started nothing loads and nothing shows. A load answers a few frames later: loaded, or
// failed with an error code (no fill, no network, or a failure a test asked for). One ad per
// unit is kept; showing it consumes it, so the caller loads the next one.
//
// A shown ad is a full-screen placeholder (AdPlaceholder) on an overlay canvas above every
// other canvas, kept across scene changes: a countdown and a close button. A rewarded ad
// earns its reward when the countdown runs out; closing it earlier gives no reward. Every
// notification comes on the main thread and never inside the call that caused it, in the
// order the hosted service keeps: displayed, revenue paid, (reward received,) hidden. A
// display that fails is reported as such and shows nothing.
//
// Notifications go to the handlers in Events(), one handler per notification (the game's
// wrapper sets them). Events, ads and the started state belong to the running engine; the
// switches (behaviour()) are reset by a new engine and by ResetAll. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/services/ServiceHost.h"
#include "engine/ui/Text.h"

namespace eng::services {

class AdPlaceholder;

enum class AdKind { Interstitial, Rewarded };

struct AdInfo {
    std::string adUnitIdentifier;
    // "INTER" or "REWARDED".
    std::string adFormat;
    // The ad network that filled the request.
    std::string networkName;
    // What the impression earned, in US dollars.
    double revenue = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    // The user lives where consent rules apply (the stand-in: behaviour().consentRulesApply).
    bool consentRulesApply = false;
};

class AdMediationService {
public:
    // Error codes of failed loads and displays.
    static constexpr int NoFillCode = 204;
    static constexpr int NoNetworkCode = -1009;
    static constexpr int LoadFailedCode = -5001;
    static constexpr int NotStartedCode = -5002;
    static constexpr int UnknownUnitCode = -5003;
    static constexpr int DisplayFailedCode = -4205;
    static constexpr int NotReadyCode = -24;

    static constexpr int SdkKeyLength = 86;
    static constexpr std::string_view InterstitialFormat = "INTER";
    static constexpr std::string_view RewardedFormat = "REWARDED";

    // What the service does with the loads and shows of one ad kind.
    struct KindBehaviour {
        // false: every load answers no fill.
        bool fill = true;
        // The next this many loads fail (LoadFailedCode), whatever the fill.
        int failLoads = 0;
        // Every show fails to display.
        bool failDisplay = false;
        // How long the placeholder counts down, in seconds.
        float seconds = 5;
    };
    struct Behaviour {
        // Failure: the start is reported as unsuccessful; Timeout: it is never reported.
        Outcome start = Outcome::Success;
        bool consentRulesApply = true;
        KindBehaviour interstitial{};
        KindBehaviour rewarded{.fill = true, .failLoads = 0, .failDisplay = false, .seconds = 10};
        int latencyFrames = ServiceHost::DefaultLatencyFrames;
        std::string networkName = "Runewick House Ads";
        double revenue = 0.0125;
    };
    static Behaviour& behaviour();

    // The notification handlers; an unset one drops its notification.
    struct Handlers {
        std::function<void(const SdkConfiguration&)> OnSdkInitializedEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnInterstitialLoadedEvent;
        std::function<void(const std::string& unit, const AdError&)> OnInterstitialLoadFailedEvent;
        std::function<void(const std::string& unit, const AdError&, const AdInfo&)>
            OnInterstitialAdFailedToDisplayEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnInterstitialDisplayedEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnInterstitialHiddenEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnInterstitialRevenuePaidEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdLoadedEvent;
        std::function<void(const std::string& unit, const AdError&)> OnRewardedAdLoadFailedEvent;
        std::function<void(const std::string& unit, const AdError&, const AdInfo&)>
            OnRewardedAdFailedToDisplayEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdDisplayedEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdClickedEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdHiddenEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdReceivedRewardEvent;
        std::function<void(const std::string& unit, const AdInfo&)> OnRewardedAdRevenuePaidEvent;
    };
    static Handlers& Events();

    static void SetSdkKey(std::string_view key);
    // Starts the service once; later calls are ignored. A key that is not SdkKeyLength letters
    // and digits makes the start fail.
    static void InitializeSdk();
    static bool IsInitialized();

    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();

    static void LoadInterstitial(std::string_view unit);
    static bool IsInterstitialReady(std::string_view unit);
    static void ShowInterstitial(std::string_view unit);
    static void LoadRewardedAd(std::string_view unit);
    static bool IsRewardedAdReady(std::string_view unit);
    static void ShowRewardedAd(std::string_view unit);

    // The units the game may use (set by the wrapper with its build settings); a load for any
    // other unit fails.
    static void SetAdUnits(std::string_view interstitialUnit, std::string_view rewardedUnit);

    // The placeholder on screen, or nullptr.
    static AdPlaceholder* Showing();
    // Ads displayed in this engine (placeholders opened).
    static int Impressions();

private:
    friend class AdPlaceholder;
    static void OnPlaceholderFinished(AdKind kind, const AdInfo& info);
    static void OnPlaceholderClosed(AdKind kind, const AdInfo& info);
    static void OnPlaceholderClicked(AdKind kind, const AdInfo& info);
};

// The full-screen stand-in of an ad. It blocks every click below it; a click on the ad's body
// counts as a click on the ad, the close button hides it. The countdown runs in unscaled time,
// so a paused game does not stop it.
class AdPlaceholder : public Component {
public:
    static constexpr int SortingOrder = 32000;
    static constexpr std::string_view SortingLayer = "UITutorials";

    // Builds the placeholder's object tree under a new root object (kept across scene loads).
    static AdPlaceholder* Create(AdKind kind, const AdInfo& info, float seconds);

    AdKind Kind() const { return _kind; }
    const AdInfo& Info() const { return _info; }
    float SecondsLeft() const { return _secondsLeft; }
    bool Finished() const { return _finished; }
    // The close button and the ad's body, for a click by the pointer or a test.
    GameObject* CloseButton() const { return _close.Get(); }
    GameObject* Body() const { return _body.Get(); }
    // As the close button does: hides the ad.
    void Close();

protected:
    void Update() override;

private:
    void RefreshTexts();

    AdKind _kind = AdKind::Interstitial;
    AdInfo _info;
    float _secondsLeft = 0;
    bool _finished = false;
    bool _closed = false;
    Handle<GameObject> _close;
    Handle<GameObject> _body;
    Handle<Text> _countdownText;
    Handle<Text> _closeLabel;
};

} // namespace eng::services
