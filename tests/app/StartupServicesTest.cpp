// The real start-up, headless, over the shipped assets and the service stand-ins: a first
// launch goes through the language panel and the consent window to the first scene, and so does
// every other start (consent stored, platform check failing, consent refused, offline); none
// of them hangs.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "app/GameWiring.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/MusicManager.h"
#include "online/KorvaneAnalyticsWrapper.h"
#include "engine/core/Prefs.h"
#include "engine/services/AdMediationService.h"
#include "engine/services/PlatformCheck.h"
#include "engine/services/SystemBrowser.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "ui/GDPRCanvasControl.h"

namespace {

using eng::services::AdMediationService;
using rw::core::GameManager;
using rw::core::KorvaneAdsManager;
using rw::profile::AnalyticsEvent;
using rw::ui::GDPRCanvasControl;

// Steps the engine until a condition holds, then compares what is on screen with what was stored
// and recorded. The fixture looks the ads manager and the consent window up in the running engine,
// so its helpers are of use only after Launch. One test taps its way through a first launch with
// pointer input; the parameterised one answers the window by calling its methods and derives the
// expected end state from the flags of its case. Both end by waiting for the board and reading the
// ad services' state.
class StartupServices : public rwtest::ShippedGameTest {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        // With launch off a pressed link still lands in the Opened() list, and the window shows
        // the same note as after a successful opening.
        eng::services::SystemBrowser::behaviour().launch = false;
    }
    void TearDown() override {
        // The hooks are emptied before the base teardown, so none set during one test stays for
        // the next.
        rw::core::MusicManager::SetHooks({});
        ShippedGameTest::TearDown();
    }

    // The game's own start.
    void Launch() { rw::app::StartGame(engine()); }
    // Null until the start has made the manager, hence the check in WaitForWindow.
    KorvaneAdsManager* Ads() { return engine().FindObjectOfType<KorvaneAdsManager>(true); }
    GDPRCanvasControl* Window() { return engine().FindObjectOfType<GDPRCanvasControl>(); }
    bool Recorded(AnalyticsEvent event) {
        const auto& events = GameManager::Instance()->Player().AnalyticEvents;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    void WaitForWindow() {
        ASSERT_TRUE(RunUntil([&] { return Ads() && Ads()->GDPRShows; }, 120, "the consent window"));
    }
    void ReachTheFirstScene() {
        // A new player starts on the board.
        ASSERT_TRUE(
            RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 300, "the board"));
    }
    // Sends a tap through the pointer input instead of calling the button's handler, so it also
    // depends on the button's place on screen. A rectangle at x 100 with width 200 is hit at x
    // 200. The step between down and up puts press and release in separate frames.
    void Click(eng::GameObject& target) {
        const eng::Rect r = eng::RectTransform::Of(target)->GetScreenRect();
        const eng::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        engine().input().PointerMove(centre);
        engine().input().PointerDown(0, centre);
        Step();
        engine().input().PointerUp(0, centre);
        Step();
    }
    eng::GameObject& Child(const char* path) {
        eng::GameObject* found = Window()->gameObject().FindChild(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};

TEST_F(StartupServices, AFirstLaunchAsksForConsentAfterTheLanguageThenGoesOn) {
    Launch();
    WaitForWindow();
    // A failed ASSERT inside WaitForWindow leaves only that helper, so without this check the test
    // would go on to use a window that may not exist.
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(rw::core::KorvaneAnalyticsWrapper::FirebaseGotSettings()) << "opened after the fetch";
    GDPRCanvasControl* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->languageSelectionWindow->gameObject().activeSelf());
    EXPECT_TRUE(window->backgroundObject->activeSelf());
    EXPECT_FALSE(window->GDPRObject->activeSelf());

    Click(Child("LanguageSelectionPanel/ButtonOk"));
    EXPECT_FALSE(window->languageSelectionWindow->gameObject().activeSelf());
    EXPECT_FALSE(window->backgroundObject->activeSelf());
    ASSERT_TRUE(window->GDPRObject->activeSelf());
    EXPECT_TRUE(Recorded(AnalyticsEvent::yy_0000_025_Orlusk_gdpr_terms_appear));

    // The links open the browser and leave the window up.
    Step(30); // past the buttons' cool-down
    Click(Child("GDPRPanel/Frame/ButtonTOS"));
    Step(30);
    Click(Child("GDPRPanel/Frame/ButtonPP"));
    EXPECT_EQ(
        eng::services::SystemBrowser::Opened(),
        (std::vector<std::string>{"https://runewick.example/terms", "https://runewick.example/privacy"}));
    EXPECT_TRUE(window->GDPRObject->activeSelf());
    // The address stays readable on screen, whether a browser comes up or not.
    eng::GameObject& note = Child("GDPRPanel/Frame/LinkNote");
    EXPECT_TRUE(note.activeInHierarchy());
    // Two links were pressed; the note holds the address of the later one.
    EXPECT_EQ(note.GetComponent<eng::Text>()->text,
              GDPRCanvasControl::LinkNoteText(true, "https://runewick.example/privacy"));
    // The flag alone picks the wording, so both forms are checked by direct calls; the run above
    // shows only the first.
    EXPECT_EQ(GDPRCanvasControl::LinkNoteText(true, "https://a.example/x"),
              "If no browser opens, visit https://a.example/x");
    EXPECT_EQ(GDPRCanvasControl::LinkNoteText(false, "https://a.example/x"),
              "No browser could be opened. Visit https://a.example/x");
    // Pressing links is no answer: after 60 more steps the start is still waiting in its first
    // scene.
    Step(60);
    EXPECT_EQ(engine().ActiveSceneName(), "StartGameScene");

    Step(30);
    Click(Child("GDPRPanel/Frame/Accept"));
    EXPECT_FALSE(window->GDPRObject->activeSelf());
    EXPECT_TRUE(Recorded(AnalyticsEvent::yy_0000_030_Orlusk_terms_accept));
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);

    // Opened again in the same run, it goes straight to the consent panel.
    bool again = false;
    // The callback has to run inside AcceptOnClick itself, because the flag is read with no step
    // in between.
    window->Show([&](bool accepted) { again = accepted; });
    EXPECT_TRUE(window->GDPRObject->activeSelf());
    EXPECT_FALSE(window->languageSelectionWindow->gameObject().activeSelf());
    window->AcceptOnClick();
    EXPECT_TRUE(again);

    ReachTheFirstScene();
    EXPECT_TRUE(Ads()->finishedInit);
    EXPECT_TRUE(AdMediationService::IsInitialized());
    EXPECT_TRUE(AdMediationService::HasUserConsent());
}

// Each flag is one departure from a plain first launch, and a case names only those it changes. Do
// not combine refuse with storedConsent: the stored branch never answers the window, yet the
// checks at the end would still expect a refusal.
struct RunCase {
    const char* name;
    bool storedConsent = false;
    bool platformUnavailable = false;
    bool offline = false;
    bool refuse = false;
};

class StartupRun : public StartupServices, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StartupRun, ReachesTheFirstScene) {
    const RunCase& c = GetParam();
    if (c.storedConsent) {
        // A returning player: a saved profile (a first launch clears every preference) and the
        // consent of an earlier run.
        rw::profile::PlayerSettings saved;
        // Loading comes before the consent is written: creating the new profile clears the
        // preferences and would take the consent with it.
        saved.LoadLocal();
        eng::Prefs::SetInt("GDPRAccepted", 1);
    }
    if (c.platformUnavailable) {
        log.ExpectError(std::string(rw::core::KorvaneAnalyticsWrapper::DependencyErrorText));
        eng::services::PlatformCheck::behaviour().status =
            eng::services::DependencyStatus::UnavailableMissing;
    }
    Launch();
    if (c.offline) {
        // After the first frame: a first launch's new profile clears every stored preference.
        Step();
        eng::services::DeviceFacts::SetNetworkReachable(false);
        // Both warnings are announced before the next step, as the fetch fails during the frames
        // that follow.
        log.ExpectWarning(std::string(rw::core::KorvaneAnalyticsWrapper::FetchErrorText));
        log.ExpectWarning(std::string(rw::core::KorvaneAnalyticsWrapper::FetchFailedText));
    }
    if (c.storedConsent) {
        // Five steps are enough for the window object to exist; with consent stored, neither of
        // its panels may be up.
        Step(5);
        EXPECT_FALSE(Window()->languageSelectionWindow->gameObject().activeSelf());
        EXPECT_FALSE(Window()->GDPRObject->activeSelf());
    } else {
        WaitForWindow();
        if (HasFatalFailure()) {
            return;
        }
        GDPRCanvasControl* window = Window();
        window->languageSelectionWindow->OkButtonOnClick();
        ASSERT_TRUE(window->GDPRObject->activeSelf());
        if (c.refuse) {
            // A refusal is given by handing false straight to the window's callback, without
            // pressing a button.
            window->_callback(false);
        } else {
            window->AcceptOnClick();
        }
    }
    ReachTheFirstScene();
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), c.refuse ? 0 : 1) << "kept for the next launch";
    KorvaneAdsManager* ads = Ads();
    // For ConsentRefused the window was shown, the game runs without ads and mediation stays
    // uninitialised; for ConsentStored all three are the other way round.
    EXPECT_EQ(ads->GDPRShows, !c.storedConsent);
    EXPECT_EQ(ads->RunsWithoutAds(), c.refuse);
    EXPECT_EQ(AdMediationService::IsInitialized(), !c.refuse);
    // An ad can be offered only online, with consent, once one has loaded.
    Step(10);
    // Offline is the case that tells this check from the one on initialisation: mediation is
    // initialised there, but no ad can be offered.
    EXPECT_EQ(KorvaneAdsManager::CheckNetworkConection(), !c.refuse && !c.offline);
}

// The last argument turns the case's name into the test's suffix, so names must be unique and
// contain only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, StartupRun,
                         ::testing::Values(RunCase{.name = "ConsentStored", .storedConsent = true},
                                           RunCase{.name = "DependencyCheckFails",
                                                   .platformUnavailable = true},
                                           RunCase{.name = "ConsentRefused", .refuse = true},
                                           RunCase{.name = "Offline", .offline = true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
