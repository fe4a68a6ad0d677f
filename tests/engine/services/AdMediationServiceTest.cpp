// The ad mediation stand-in: its start, loads by fill, network and failure switches, and the
// full-screen placeholder with the order of its notifications.

#include "engine/services/AdMediationService.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "tests/support/Harness.h"

namespace {

using namespace eng::services;

constexpr const char* kKey =
    "u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8dKLzdocJ2isAjIhKtJ0RlgLKOmxgJTeKdNnFRIBXuDL7DxtpYlS";
constexpr const char* kInter = "inter-unit";
constexpr const char* kRewarded = "rewarded-unit";

// Every notification becomes one line of text in heard, so a test checks content, order and number
// of reports with a single vector comparison. The handlers capture this and write into the
// fixture's own fields.
class AdService : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only these two units are registered. The "unknown unit" case relies on "other-unit"
        // matching neither, which is answered with -5003.
        AdMediationService::SetAdUnits(kInter, kRewarded);
        auto& e = AdMediationService::Events();
        e.OnSdkInitializedEvent = [this](const SdkConfiguration& c) {
            heard.push_back(c.isSuccessfullyInitialized ? "started" : "start failed");
            rulesApply = c.consentRulesApply;
        };
        // Builds a handler that puts a fixed word before the unit, so note("loaded") records
        // "loaded inter-unit". The word is captured by value because the parameter is gone by the
        // time the handler runs.
        auto note = [this](std::string what) {
            return
                [this, what](const std::string& unit, const AdInfo&) { heard.push_back(what + " " + unit); };
        };
        // Adds the error code as the last word, as in "load failed rewarded-unit 204", so a test
        // tells one cause of failure from another.
        auto failed = [this](std::string what) {
            return [this, what](const std::string& unit, const AdError& error) {
                heard.push_back(what + " " + unit + " " + std::to_string(error.code));
            };
        };
        // Writes the same form of line as the load failures; a separate builder is needed because
        // display failures also carry an AdInfo.
        auto displayFailed = [this](std::string what) {
            return [this, what](const std::string& unit, const AdError& error, const AdInfo&) {
                heard.push_back(what + " " + unit + " " + std::to_string(error.code));
            };
        };
        // Interstitials get no handler for being displayed or clicked, so their expected lists
        // begin with the revenue line, while the rewarded ones begin with "displayed".
        e.OnInterstitialLoadedEvent = note("loaded");
        e.OnInterstitialLoadFailedEvent = failed("load failed");
        e.OnInterstitialAdFailedToDisplayEvent = displayFailed("display failed");
        e.OnInterstitialHiddenEvent = note("hidden");
        e.OnInterstitialRevenuePaidEvent = [this](const std::string& unit, const AdInfo& info) {
            heard.push_back("revenue " + unit);
            lastRevenue = info;
        };
        e.OnRewardedAdLoadedEvent = note("loaded");
        e.OnRewardedAdLoadFailedEvent = failed("load failed");
        e.OnRewardedAdFailedToDisplayEvent = displayFailed("display failed");
        e.OnRewardedAdDisplayedEvent = note("displayed");
        e.OnRewardedAdClickedEvent = note("clicked");
        e.OnRewardedAdHiddenEvent = note("hidden");
        e.OnRewardedAdReceivedRewardEvent = note("reward");
        e.OnRewardedAdRevenuePaidEvent = note("revenue");
    }

    // Brings the service up with a valid key and then empties heard, so that "started" does not
    // turn up in the lists the tests compare afterwards.
    void Start() {
        AdMediationService::SetSdkKey(kKey);
        AdMediationService::InitializeSdk();
        ASSERT_TRUE(RunUntil([] { return AdMediationService::IsInitialized(); }, 10, "the start"));
        heard.clear();
    }
    // Anything but the interstitial unit goes to the rewarded call, which is how an unregistered
    // unit reaches the service. Stepping by the configured latency means the answer is already in
    // heard when this returns.
    void Load(const char* unit) {
        if (std::string(unit) == kInter) {
            AdMediationService::LoadInterstitial(unit);
        } else {
            AdMediationService::LoadRewardedAd(unit);
        }
        Step(AdMediationService::behaviour().latencyFrames);
    }
    // A real press and release on the object, through the event system.
    void Click(eng::GameObject& target) {
        // Layout is brought up to date before the rectangle is read, otherwise the click could be
        // aimed at an old position.
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine().input().PointerMove(centre);
        engine().input().PointerDown(0, centre);
        // Press and release fall in separate frames, and the second step lets the release be
        // handled before the caller looks at the result.
        Step();
        engine().input().PointerUp(0, centre);
        Step();
    }

    std::vector<std::string> heard;
    // Starts as false, so the check in the successful start proves that the value came with the
    // notification.
    bool rulesApply = false;
    AdInfo lastRevenue;
};

struct StartCase {
    const char* name;
    Outcome outcome;
    const char* key;
    std::vector<std::string> expected;
};

class AdServiceStart : public AdService, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdServiceStart, ReportsItsStartLaterAndOnce) {
    const StartCase& c = GetParam();
    // The keys are compared by content. The error is announced to the log before the start, and
    // only for the key that is refused.
    if (std::string(c.key) != kKey) {
        log.ExpectError("Ad service: the SDK key is not valid");
    }
    AdMediationService::behaviour().start = c.outcome;
    AdMediationService::SetSdkKey(c.key);
    AdMediationService::InitializeSdk();
    // The second call must add nothing: a repeated report would make heard {"started", "started"}
    // and fail the comparison below.
    AdMediationService::InitializeSdk();
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    Step(30);
    EXPECT_EQ(heard, c.expected);
    // Derived from the same list: both {"start failed"} and the empty list of the timeout must
    // leave the service not initialized.
    EXPECT_EQ(AdMediationService::IsInitialized(), c.expected == std::vector<std::string>{"started"});
    if (!AdMediationService::IsInitialized()) {
        // A service that did not start loads nothing.
        log.ExpectWarning("Ad load before the ad service has started");
        heard.clear();
        Load(kRewarded);
        EXPECT_EQ(heard, std::vector<std::string>{"load failed rewarded-unit -5002"});
    } else {
        EXPECT_TRUE(rulesApply);
    }
}

// ShortKey asks for Success and still expects "start failed", so a bad key outweighs the outcome
// switch. The case names become part of the test names and so must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, AdServiceStart,
                         ::testing::Values(StartCase{"Success", Outcome::Success, kKey, {"started"}},
                                           StartCase{"Failure", Outcome::Failure, kKey, {"start failed"}},
                                           StartCase{"Timeout", Outcome::Timeout, kKey, {}},
                                           StartCase{"ShortKey", Outcome::Success, "abc", {"start failed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdService, LoadsAnswerByFillNetworkAndFailureSwitches) {
    Start();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* unit;
        std::string expected;
    };
    // The order matters, because all cases share one running service. failLoads = 1 is used up by
    // its own case, so the next one loads without resetting it.
    const std::vector<Case> cases = {
        {"fill", [] {}, kInter, "loaded inter-unit"},
        {"no fill", [] { AdMediationService::behaviour().rewarded.fill = false; }, kRewarded,
         "load failed rewarded-unit 204"},
        {"offline", [] { DeviceFacts::SetNetworkReachable(false); }, kRewarded,
         "load failed rewarded-unit -1009"},
        {"failing load", [] { AdMediationService::behaviour().rewarded.failLoads = 1; }, kRewarded,
         "load failed rewarded-unit -5001"},
        {"after the failing load", [] {}, kRewarded, "loaded rewarded-unit"},
        {"unknown unit", [] {}, "other-unit", "load failed other-unit -5003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fill and network are restored before each arrange step, so a switch turned off by one
        // case does not leak into the next.
        AdMediationService::behaviour().rewarded.fill = true;
        DeviceFacts::SetNetworkReachable(true);
        c.arrange();
        heard.clear();
        Load(c.unit);
        EXPECT_EQ(heard, std::vector<std::string>{c.expected});
    }
    // The interstitial switches are their own: the rewarded failures above left it loaded.
    EXPECT_TRUE(AdMediationService::IsInterstitialReady(kInter));
    // Still ready from the "after the failing load" case; the failed load of the unknown unit that
    // followed did not disturb it.
    EXPECT_TRUE(AdMediationService::IsRewardedAdReady(kRewarded));
}

TEST_F(AdService, RewardedPlaceholderGrantsOnlyWhenWatchedToTheEnd) {
    AdMediationService::behaviour().rewarded.seconds = 1;
    Start();
    for (bool toTheEnd : {true, false}) {
        SCOPED_TRACE(toTheEnd ? "watched" : "closed early");
        // Each pass needs its own load, since showing the ad in the first pass used it up.
        Load(kRewarded);
        heard.clear();
        AdMediationService::ShowRewardedAd(kRewarded);
        AdPlaceholder* ad = AdMediationService::Showing();
        ASSERT_NE(ad, nullptr);
        EXPECT_FALSE(AdMediationService::IsRewardedAdReady(kRewarded)) << "showing spends the ad";
        Step(2);
        EXPECT_EQ(heard, (std::vector<std::string>{"displayed rewarded-unit", "revenue rewarded-unit"}));
        // A scene change does not take the ad away.
        engine().RegisterScene("Other", [](eng::Engine&) {});
        engine().LoadScene("Other");
        Step();
        // Compares the pointer, so the very same placeholder must survive the scene change, not a
        // new one put in its place.
        ASSERT_EQ(AdMediationService::Showing(), ad);
        if (toTheEnd) {
            // Carries the ad past its one second. The other pass skips this and clicks after only
            // a few frames, well before the end.
            Step(60);
            EXPECT_TRUE(ad->Finished());
        }
        // The close button is drawn above everything and takes a real click.
        Click(*ad->CloseButton());
        Step(2);
        EXPECT_EQ(AdMediationService::Showing(), nullptr);
        // heard was not emptied after the show, so this is the whole sequence. The reward must
        // come before "hidden", and an early close leaves it out.
        std::vector<std::string> expected{"displayed rewarded-unit", "revenue rewarded-unit"};
        if (toTheEnd) {
            expected.push_back("reward rewarded-unit");
        }
        expected.push_back("hidden rewarded-unit");
        EXPECT_EQ(heard, expected);
    }
    // One impression for each pass: closing early does not take the impression back.
    EXPECT_EQ(AdMediationService::Impressions(), 2);
}

TEST_F(AdService, InterstitialReportsItsRevenueAndAFailedDisplayShowsNothing) {
    Start();
    Load(kInter);
    heard.clear();
    AdMediationService::ShowInterstitial(kInter);
    ASSERT_NE(AdMediationService::Showing(), nullptr);
    // A second ad cannot show over the first.
    AdMediationService::ShowInterstitial(kInter);
    Step(2);
    // The refused second show reports -24 and leaves the first ad up, with its revenue reported
    // only once.
    EXPECT_EQ(heard, (std::vector<std::string>{"revenue inter-unit", "display failed inter-unit -24"}));
    EXPECT_EQ(lastRevenue.adFormat, "INTER");
    EXPECT_EQ(lastRevenue.adUnitIdentifier, kInter);
    EXPECT_GT(lastRevenue.revenue, 0);
    // Closes the ad directly instead of through a click; only the newest line is checked
    // afterwards.
    AdMediationService::Showing()->Close();
    Step(2);
    EXPECT_EQ(heard.back(), "hidden inter-unit");

    // This switch affects the show, not the load, so an ad is loaded first and its "loaded" line
    // is cleared before the show.
    AdMediationService::behaviour().interstitial.failDisplay = true;
    Load(kInter);
    heard.clear();
    AdMediationService::ShowInterstitial(kInter);
    // Nothing is up straight after the call, while the failure itself is looked for two frames
    // later.
    EXPECT_EQ(AdMediationService::Showing(), nullptr);
    Step(2);
    EXPECT_EQ(heard, std::vector<std::string>{"display failed inter-unit -4205"});
    EXPECT_FALSE(AdMediationService::IsInterstitialReady(kInter)) << "a failed ad is spent";
}

} // namespace
