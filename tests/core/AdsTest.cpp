// The ads facade over the mediation wrapper and the stand-in service: the interstitial rule,
// rewarded outcomes and their analytics, load retries, callers answered exactly once, and the
// consent check with every way start-up can go on.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/AdsHooks.h"
#include "core/AppLovinAdsManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/MusicManager.h"
#include "engine/core/Prefs.h"
#include "engine/services/AdMediationService.h"
#include "tests/support/Harness.h"

namespace {

using eng::services::AdMediationService;
using eng::services::DeviceFacts;
using rw::core::AppLovinAdsManager;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::KorvaneAdsManager;
using rw::core::MusicManager;

constexpr float kMusic = 0.8f;
// Not zero, so a source that is still muted can be told from one whose volume was put back.
constexpr float kSound = 0.7f;

// A consent window that records its openings; the test answers through `answer`.
class FakeConsentWindow : public rw::core::IConsentWindow {
public:
    int shows = 0;
    std::function<void(bool)> answer;
    void Show(std::function<void(bool)> callback) override {
        ++shows;
        // The callback is kept and not called, so the test decides when the player answers and can
        // look at the state before. It is empty until Show has run, and calling an empty
        // std::function throws, so the tests check the number of openings first.
        answer = std::move(callback);
    }
};

// A bare root object with the wrapper, the facade, and hooks that record what the ads code
// reports.
class Ads : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The wiring is taken away before the first call to Instance, so the manager comes up bare
        // and the test adds only the wrapper it needs.
        GameManager::SetWiring(nullptr);
        gm = GameManager::Instance();
        gm->LevelInterstitialRemoteOrganic = 4;
        // The hooks read the fixture's fields when they are called, not now. A test can therefore
        // change level, fetchEnded or resurrections later, and the next request sees the new
        // value.
        gm->hooks.currentLevelNumber = [this] { return level; };
        gm->appLovinAdsManager = gm->gameObject().AddComponent<AppLovinAdsManager>();
        MusicManager::Hooks music;
        music.musicVolume = [] { return kMusic; };
        music.soundVolume = [] { return kSound; };
        MusicManager::SetHooks(music);
        rw::core::AdsHooks::Set({
            .experimentFetchEnded = [this] { return fetchEnded; },
            .interstitialShown = [this] { analytics.push_back("InterstitialShown"); },
            .rewardedAdComplete =
                [this](const std::string& name) { analytics.push_back("Complete " + name); },
            .rewardedAdDeclined = [this] { analytics.push_back("Declined"); },
            .logFirstServiceEvent =
                [this](const std::string& name,
                       const std::vector<eng::services::EventParameter>& parameters) {
                    analytics.push_back("First " + name);
                    if (name == "ad_impression") {
                        impression = parameters;
                    }
                },
            .resurrectionsWithAds = [this] { return resurrections; },
        });
        EventManager::OnSetPauseAmbientSoundsEvent +=
            rw::core::MethodContainer(this, [this](const EventDataPtr& ob) {
                // Turns each event into a short note. "+AD" is added when the event carries the AD
                // key at all, whatever its value, which is how the tests tell a rewarded ad's
                // pause from an interstitial's.
                std::string note = ob->Get<bool>(rw::core::EventKeys::state) ? "pause" : "resume";
                if (ob->Has(rw::core::EventKeys::AD)) {
                    note += "+AD";
                }
                pauses.push_back(note);
            });
        auto& b = AdMediationService::behaviour();
        // Half a second for an ad keeps the waits short. These settings are static and the service
        // reads them as it goes, so a test changes them before the load or display they are meant
        // for.
        b.interstitial.seconds = 0.5f;
        b.rewarded.seconds = 0.5f;
        ads = KorvaneAdsManager::Instance();
    }
    void TearDown() override {
        MusicManager::SetHooks({});
        EngineTest::TearDown();
    }

    AppLovinAdsManager& wrapper() { return *gm->appLovinAdsManager.Get(); }

    // A returning player: consent stored, the service started and the ads loaded (the
    // rewarded one unless told it will not load).
    void StartWithStoredConsent(bool rewardedLoads = true) {
        // The key has to be stored before Init, which looks for it to decide whether to ask.
        eng::Prefs::SetInt(KorvaneAdsManager::GDPRAcceptedKey, 1);
        ads->Init();
        ASSERT_TRUE(RunUntil(
            [&] {
                // Ready means three things: the service is up, an interstitial is loaded and so is
                // a rewarded ad. With rewardedLoads false the last is left out, since an ad that
                // never loads would make this wait run into its limit.
                return ads->finishedInit && wrapper().IsAppLovinInterstitialAdReady() &&
                       (!rewardedLoads || wrapper().IsAppLovinRewardedAddReady());
            },
            30, "the ad service"));
        // Emptied at the end, so the lists the tests compare hold only what their own requests
        // reported.
        analytics.clear();
    }
    // Watches the placeholder on screen to its end (or not) and closes it.
    void FinishAd(bool toTheEnd) {
        // An ad does not have to be on screen in the same step as its request, so this waits for
        // it first. The toTheEnd flag decides the outcome of a rewarded ad: watched through it is
        // granted, closed early it is declined.
        ASSERT_TRUE(RunUntil([] { return AdMediationService::Showing() != nullptr; }, 5, "the ad"));
        eng::services::AdPlaceholder* ad = AdMediationService::Showing();
        if (toTheEnd) {
            ASSERT_TRUE(RunUntil([ad] { return ad->Finished(); }, 60, "the end of the ad"));
        }
        ad->Close();
        // A few steps for the close to reach the wrapper and the facade, and through them the
        // caller's callback.
        Step(3);
    }
    float SoundVolume() { return MusicManager::SoundSource()->volume(); }

    GameManager* gm = nullptr;
    KorvaneAdsManager* ads = nullptr;
    int level = 5;
    int resurrections = 0;
    bool fetchEnded = true;
    std::vector<std::string> analytics;
    std::vector<std::string> pauses;
    std::vector<eng::services::EventParameter> impression;
};

// --- interstitials

struct InterstitialCase {
    const char* name;
    int startLevel;
    int level;
    bool shown;
};

class Interstitial : public Ads, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(Interstitial, ShowsOnlyPastTheStartLevelAndAnswersOnce) {
    const InterstitialCase& c = GetParam();
    gm->LevelInterstitialRemoteOrganic = c.startLevel;
    level = c.level;
    StartWithStoredConsent();
    int answers = 0;
    ads->ShowInterstitial([&] { ++answers; });
    if (!c.shown) {
        // A refused request is answered inside the call itself. The ten steps after it check that
        // no second answer follows later.
        EXPECT_EQ(answers, 1) << "answered before ShowInterstitial returns";
        Step(10);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(AdMediationService::Showing(), nullptr);
        EXPECT_TRUE(pauses.empty());
        EXPECT_TRUE(analytics.empty());
        return;
    }
    // With an ad on screen the answer is held back until it closes, so the caller does not go on
    // behind the ad.
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(wrapper().isInterstitialShowing);
    EXPECT_EQ(pauses, std::vector<std::string>{"pause"});
    EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
    // Closed before its end on purpose: an interstitial has nothing to earn, so an early close
    // completes it like any other.
    FinishAd(false);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(wrapper().isInterstitialShowing);
    EXPECT_EQ(analytics, (std::vector<std::string>{"First ad_impression", "InterstitialShown"}));
    // The callers put the volumes back themselves.
    EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
    // The next interstitial loads at once.
    EXPECT_TRUE(RunUntil([&] { return wrapper().IsAppLovinInterstitialAdReady(); }, 10, "the next ad"));
}

// The cases spell out the rule: the start level has to be above zero and the player's level
// strictly greater. Level 4 with start level 4 shows nothing and level 5 does; a start level of 0
// or -3 turns interstitials off, even at level 50.
INSTANTIATE_TEST_SUITE_P(Levels, Interstitial,
                         ::testing::Values(InterstitialCase{"AtTheStartLevel", 4, 4, false},
                                           InterstitialCase{"PastTheStartLevel", 4, 5, true},
                                           InterstitialCase{"StartLevelZero", 0, 50, false},
                                           InterstitialCase{"StartLevelNegative", -3, 50, false},
                                           InterstitialCase{"StartLevelOne", 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, AFailedInterstitialDisplayCompletesOnceAndLoadsTheNext) {
    log.ExpectWarning("Interstitial failed to display with error code: -4205");
    StartWithStoredConsent();
    // Set once the ad is loaded, so the load succeeds and only the display fails.
    AdMediationService::behaviour().interstitial.failDisplay = true;
    int answers = 0;
    ads->ShowInterstitial([&] { ++answers; });
    Step(10);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(wrapper().isInterstitialShowing);
    // InterstitialShown is reported even though the display failed, but there is no ad_impression,
    // because no ad came on screen to earn anything.
    EXPECT_EQ(analytics, std::vector<std::string>{"InterstitialShown"});
    AdMediationService::behaviour().interstitial.failDisplay = false;
    EXPECT_TRUE(RunUntil([&] { return wrapper().IsAppLovinInterstitialAdReady(); }, 10, "the next ad"));
    EXPECT_EQ(answers, 1);
}

TEST_F(Ads, ConsecutiveLoadFailuresRetryAfterDoublingDelays) {
    // Coarse steps keep the run short. The eight waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 +
    // 64 = 254 seconds, or 5080 steps, which fits in the 6000 allowed below along with the time
    // the loads take.
    constexpr float dt = 0.05f;
    AdMediationService::behaviour().interstitial.failLoads = 8;
    eng::Prefs::SetInt(KorvaneAdsManager::GDPRAcceptedKey, 1);
    ads->Init();
    std::vector<double> failures;
    int seen = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Each failure raises the attempt counter, so a rise marks the step in which a load
            // failed. The comparison is "greater" and not "different", because the counter drops
            // to 0 again when a load succeeds.
            if (wrapper().interstitialRetryAttempt > seen) {
                seen = wrapper().interstitialRetryAttempt;
                failures.push_back(engine().time().time);
            }
            return wrapper().IsAppLovinInterstitialAdReady();
        },
        6000, "a loaded interstitial after eight failures", dt));
    ASSERT_EQ(failures.size(), 8u);
    // Two failures lie apart by the wait and also by the time the next load takes to answer, so
    // this latency is added to each delay. Two steps of tolerance allow for rounding to whole
    // steps.
    const double latency = AdMediationService::behaviour().latencyFrames * dt;
    // The wait doubles from 2 seconds and is held at 64: the seventh gap is 64 again, not 128.
    // Eight failures have seven gaps between them.
    const std::vector<double> delays = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < delays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(failures[i + 1] - failures[i], delays[i] + latency, 2 * dt);
    }
    EXPECT_EQ(wrapper().interstitialRetryAttempt, 0) << "a load starts the count again";
    EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: -5001"));
}

// --- rewarded ads

TEST_F(Ads, RewardedOriginsNameTheirGrantedEvent) {
    struct Case {
        int origin;
        int resurrections;
        std::string event; // empty: nothing reported
    };
    // Origin 6 numbers its event by the resurrections so far plus one, so 0 gives 01 and 7 gives
    // 08; from 8 on they all share 08plus. Origins outside 1 to 9 have no event name.
    const std::vector<Case> cases = {
        {1, 0, "rewarded_ad_two_x_slotmachine"},
        {2, 0, "rewarded_ad_two_x_dailyreward"},
        {3, 0, "rewarded_ad_double_gold_endlevel"},
        {4, 0, "rewarded_ad_double_cave_reward"},
        {5, 0, "rewarded_ad_double_quest_reward"},
        {6, 0, "rewarded_ad_moves_extension_01"},
        {6, 7, "rewarded_ad_moves_extension_08"},
        {6, 8, "rewarded_ad_moves_extension_08plus"},
        {6, 20, "rewarded_ad_moves_extension_08plus"},
        {7, 0, "rewarded_ad_solve_mini_game"},
        {8, 0, "rewarded_ad_bingo_5_extra_balls"},
        {9, 0, "rewarded_ad_ruvureduv_2ndplay"},
        {-1, 0, ""},
        {0, 0, ""},
        {10, 0, ""},
    };
    StartWithStoredConsent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        SCOPED_TRACE(c.resurrections);
        // Each case uses up the loaded ad, so the next one waits until another is ready. Otherwise
        // it would be answered with false.
        ASSERT_TRUE(RunUntil([&] { return wrapper().IsAppLovinRewardedAddReady(); }, 10, "a rewarded ad"));
        resurrections = c.resurrections;
        analytics.clear();
        pauses.clear();
        std::vector<bool> answers;
        ads->ShowRewardedAd([&](bool granted) { answers.push_back(granted); }, c.origin, 1);
        EXPECT_FLOAT_EQ(SoundVolume(), 0.0f);
        FinishAd(true);
        EXPECT_EQ(answers, std::vector<bool>{true});
        std::vector<std::string> expected{"First ad_impression"};
        // An unknown origin is still granted, as the check above shows for every case. Only its
        // report is missing.
        if (!c.event.empty()) {
            expected.push_back("Complete " + c.event);
        }
        EXPECT_EQ(analytics, expected);
        // A rewarded ad ends its own pause and puts the volume back, while after an interstitial
        // that is left to the callers.
        EXPECT_EQ(pauses, (std::vector<std::string>{"pause+AD", "resume+AD"}));
        EXPECT_FLOAT_EQ(SoundVolume(), kSound);
    }
    // The revenue report of the last ad, in its order.
    std::vector<std::string> names;
    // The hook overwrites impression at each ad, so this is the report of the last case alone.
    for (const auto& p : impression) {
        names.push_back(p.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                               "value", "currency"}));
    // std::get throws if the value holds another type, so these lines check the types as well:
    // text for the ad unit and the currency, a double for the value.
    EXPECT_EQ(std::get<std::string>(impression[2].value), AppLovinAdsManager::RewardedAdUnitId);
    EXPECT_GT(std::get<double>(impression[4].value), 0);
    EXPECT_EQ(std::get<std::string>(impression[5].value), "USD");
}

TEST_F(Ads, ARewardedAdClosedEarlyIsDeclined) {
    StartWithStoredConsent();
    std::vector<bool> answers;
    ads->ShowRewardedAd([&](bool granted) { answers.push_back(granted); }, 3, 1);
    FinishAd(false);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The impression counts although the player left early: it belongs to the display, not to the
    // reward.
    EXPECT_EQ(analytics, (std::vector<std::string>{"First ad_impression", "Declined"}));
    EXPECT_EQ(pauses, (std::vector<std::string>{"pause+AD", "resume+AD"}));
    EXPECT_FLOAT_EQ(SoundVolume(), kSound);
}

TEST_F(Ads, ARewardedRequestWithoutAnAdIsAnsweredOnceEvenAsLoadsKeepFailing) {
    AdMediationService::behaviour().rewarded.fill = false;
    StartWithStoredConsent(false);
    // The network has not been switched off here, so the false comes from the missing ad. The
    // check wants both, and the next test shows the other half: offline it is false even with an
    // ad loaded.
    EXPECT_FALSE(KorvaneAdsManager::CheckNetworkConection());
    std::vector<bool> answers;
    ads->ShowRewardedAd([&](bool granted) { answers.push_back(granted); }, 3, 1);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "answered at once";
    EXPECT_EQ(analytics, std::vector<std::string>{"First rewarded_ad_030_unavailable"});
    EXPECT_FLOAT_EQ(SoundVolume(), kSound);
    // Two minutes of failed reloads answer nobody again.
    Step(120 * 20, 0.05f);
    // At least five more loads have failed by now. A callback kept from the first request would
    // have been called again by one of them, and a second entry would stand in answers.
    EXPECT_GE(wrapper().rewardedRetryAttempt, 5);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(analytics, std::vector<std::string>{"First rewarded_ad_030_unavailable"});
}

TEST_F(Ads, ASecondRewardedRequestWhileAnAdShowsGetsFalseAndTheFirstItsOwnAnswer) {
    StartWithStoredConsent();
    EXPECT_TRUE(KorvaneAdsManager::CheckNetworkConection());
    DeviceFacts::SetNetworkReachable(false);
    EXPECT_FALSE(KorvaneAdsManager::CheckNetworkConection()) << "offline, even with an ad loaded";
    DeviceFacts::SetNetworkReachable(true);
    std::vector<bool> first;
    std::vector<bool> second;
    int interstitialAnswers = 0;
    // The two requests use different origins, so the one completion event at the end tells whose
    // request it belongs to: origin 9, the ad that was on screen.
    ads->ShowRewardedAd([&](bool granted) { first.push_back(granted); }, 9, 1);
    ads->ShowRewardedAd([&](bool granted) { second.push_back(granted); }, 3, 1);
    EXPECT_EQ(second, std::vector<bool>{false});
    ads->ShowInterstitial([&] { ++interstitialAnswers; });
    EXPECT_EQ(interstitialAnswers, 1) << "no interstitial over a rewarded ad";
    FinishAd(true);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_EQ(analytics,
              (std::vector<std::string>{"First ad_impression", "Complete rewarded_ad_ruvureduv_2ndplay"}));
}

// --- consent

class Consent : public Ads {
protected:
    FakeConsentWindow* AddWindow() {
        // Has to be in the scene before Init, which gives up on ads when it needs to ask and finds
        // no window.
        return engine().CreateGameObject("GDPRCanvas")->AddComponent<FakeConsentWindow>();
    }
};

TEST_F(Consent, StoredConsentStartsTheServiceWithoutAsking) {
    FakeConsentWindow* window = AddWindow();
    StartWithStoredConsent();
    // The window is in the scene and could have opened, so the zero comes from the stored consent
    // and not from a missing window.
    EXPECT_EQ(window->shows, 0);
    EXPECT_FALSE(ads->GDPRShows);
    EXPECT_TRUE(ads->GDPRAccepted);
    EXPECT_TRUE(log.Contains("GDPR already accepted"));
    EXPECT_FALSE(log.Contains("GDPR required!"));
    EXPECT_TRUE(AdMediationService::HasUserConsent()) << "consent rules apply and consent was stored";
}

TEST_F(Consent, TheWindowOpensOnceTheFetchHasEndedAndNoAdShowsBefore) {
    FakeConsentWindow* window = AddWindow();
    fetchEnded = false;
    ads->Init();
    // A second without the fetch's end: nothing opens and nothing is logged. Once the flag turns,
    // a single step is enough.
    Step(60);
    EXPECT_EQ(window->shows, 0);
    EXPECT_FALSE(log.Contains("GDPR required!"));
    fetchEnded = true;
    Step();
    EXPECT_EQ(window->shows, 1);
    EXPECT_TRUE(ads->GDPRShows);
    EXPECT_EQ(ads->gdrpObject.Get(), window);
    EXPECT_TRUE(log.Contains("GDPR required!"));

    // Before the answer: no ad of either kind.
    std::vector<bool> answers;
    int interstitialAnswers = 0;
    ads->ShowRewardedAd([&](bool granted) { answers.push_back(granted); }, 3, 1);
    ads->ShowInterstitial([&] { ++interstitialAnswers; });
    // Both kinds of request are answered at once while the question is still open, so a caller
    // that waits for its callback is not left hanging. The service has not even been started at
    // this point.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(interstitialAnswers, 1);
    Step(10);
    EXPECT_EQ(AdMediationService::Showing(), nullptr);
    EXPECT_FALSE(AdMediationService::IsInitialized());

    window->answer(true);
    EXPECT_TRUE(ads->GDPRAccepted);
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);
    EXPECT_TRUE(log.Contains("GDPR accepted"));
    // The answer takes effect in the call itself, but the service needs some steps to start, so
    // only finishedInit is waited for.
    EXPECT_TRUE(RunUntil([&] { return ads->finishedInit; }, 10, "the ad service"));
    EXPECT_TRUE(AdMediationService::HasUserConsent());
    EXPECT_FALSE(ads->RunsWithoutAds());
}

struct WithoutAdsCase {
    const char* name;
    bool window;         // a consent window in the scene, which refuses
    const char* warning; // expected warning, or empty
    const char* reason;
};

class WithoutAds : public Consent, public ::testing::WithParamInterface<WithoutAdsCase> {};

TEST_P(WithoutAds, StartUpGoesOnAndNoAdEverShows) {
    const WithoutAdsCase& c = GetParam();
    if (*c.warning) {
        log.ExpectWarning(c.warning);
    }
    FakeConsentWindow* window = c.window ? AddWindow() : nullptr;
    ads->Init();
    if (window) {
        // The fetch counts as ended by default, so Init opens the window before it returns. The
        // ASSERT also makes sure that answer has been filled before it is called on the next line.
        ASSERT_EQ(window->shows, 1);
        window->answer(false);
        EXPECT_TRUE(log.Contains("GDPR is not accepted!"));
    }
    // Refusal and a missing window end in the same state and differ only in the reason that is
    // logged. It is reached without a step, so start-up has nothing to wait for.
    EXPECT_TRUE(ads->RunsWithoutAds());
    EXPECT_TRUE(log.Contains(std::string("The game goes on without ads: ") + c.reason));
    EXPECT_FALSE(ads->GDPRAccepted);
    EXPECT_FALSE(eng::Prefs::HasKey("GDPRAccepted")) << "asked again next launch";
    Step(30);
    EXPECT_FALSE(AdMediationService::IsInitialized());
    EXPECT_FALSE(AdMediationService::HasUserConsent());
    std::vector<bool> answers;
    ads->ShowRewardedAd([&](bool granted) { answers.push_back(granted); }, 3, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutAds,
                         ::testing::Values(WithoutAdsCase{"Refused", true, "", "consent refused"},
                                           WithoutAdsCase{"NoWindow", false, "gdrpObject not found!",
                                                          "no consent window"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ServiceCase {
    const char* name;
    eng::services::Outcome start;
    const char* warning;
    const char* reason;
};

class BrokenService : public Consent, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(BrokenService, StartUpGoesOnWithoutAds) {
    const ServiceCase& c = GetParam();
    log.ExpectWarning(c.warning);
    AdMediationService::behaviour().start = c.start;
    eng::Prefs::SetInt(KorvaneAdsManager::GDPRAcceptedKey, 1);
    ads->Init();
    // The limit is the facade's own, turned into steps at 60 a second, with five to spare. A
    // service that reports its failure gets here early, and one that never answers gets here only
    // when that limit runs out.
    ASSERT_TRUE(RunUntil([&] { return ads->RunsWithoutAds(); },
                         static_cast<int>(KorvaneAdsManager::AdServiceStartLimitSeconds * 60) + 5,
                         "giving up"));
    EXPECT_TRUE(log.Contains(std::string("The game goes on without ads: ") + c.reason));
    EXPECT_FALSE(ads->finishedInit);
    // Consent stays accepted when the service breaks down, so the player's answer is not lost with
    // it.
    EXPECT_TRUE(ads->GDPRAccepted);
    int answers = 0;
    ads->ShowInterstitial([&] { ++answers; });
    // Without a service the caller still gets its one answer, inside the call, and the game can go
    // on.
    EXPECT_EQ(answers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenService,
    ::testing::Values(ServiceCase{"FailsToStart", eng::services::Outcome::Failure,
                                  "The ad service failed to start", "the ad service failed to start"},
                      ServiceCase{"NeverStarts", eng::services::Outcome::Timeout,
                                  "The ad service did not start in time", "the ad service did not start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Consent, AFetchThatNeverEndsOpensTheWindowAfterItsLimit) {
    log.ExpectWarning("The experiment values did not arrive in time");
    FakeConsentWindow* window = AddWindow();
    fetchEnded = false;
    ads->Init();
    // Stops ten steps before the limit, and the next twenty go ten past it. The window thus has to
    // stay shut up to the limit and open close behind it, although fetchEnded never turns true.
    Step(static_cast<int>(KorvaneAdsManager::ExperimentFetchLimitSeconds * 60) - 10);
    EXPECT_EQ(window->shows, 0);
    Step(20);
    EXPECT_EQ(window->shows, 1);
}

} // namespace
