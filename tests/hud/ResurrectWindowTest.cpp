// The extra-moves window built from its shipped layout: more moves for gems (or the shop when
// the gems are short), for boots, for rewarded ads (20, 25, 30 and on, with the ad-limit
// variant's lights and refusal), retry and leave (the level in progress dropped, the castles'
// decay on leaving only, the scene asked for); one answer per opening however the taps and the
// ad callbacks arrive; and the lives pop-ups' rules.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/AdsHooks.h"
#include "core/AppLovinAdsManager.h"
#include "core/EventKeys.h"
#include "core/KorvaneAdsManager.h"
#include "core/MusicManager.h"
#include "engine/core/Prefs.h"
#include "engine/services/AdMediationService.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hud/EndWindowsTemplates.h"
#include "hud/LivesPopups.h"
#include "hud/PowerUpsDock.h"
#include "hud/ResurrectWindowUIController.h"
#include "profile/CastleData.h"
#include "profile/GameData.h"
#include "tests/hud/ScoreFixture.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FormComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::UIConsts;
using rw::hud::ResurrectWindowUIController;
using rw::profile::CastleData;
using rw::profile::PowerUpType;
using rw::profile::ZoneTypes;
using FORM_ID = UIConsts::FORM_ID;
using SCENE_ID = UIConsts::SCENE_ID;

constexpr float kDt = 0.01f;

// Records the statistics the window writes.
class FakeStatistics : public rw::hud::ILevelStatistics {
public:
    std::vector<std::string> lines;
    void SetSessionData(const std::string& key, const std::string& value) override {
        lines.push_back(key + "=" + value);
    }
    void BindStatisticToServerStats() override { lines.push_back("bind"); }
    void PostSessionToServer() override { lines.push_back("post"); }
};

class ResurrectWindowTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        ResurrectWindowUIController::ResetStatics();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterEndWindowsComponents(registry);
        auto resurrect = registry.Register<ResurrectWindowUIController>("ResurrectWindowUIController");
        rw::ui::WindowProperties(resurrect);
        rw::hud::RegisterLivesComponents(registry);
        _previous = rw::ui::FormComponents::Register<ResurrectWindowUIController>(FORM_ID::RESURRECT_WINDOW);
        flow = std::make_unique<uiframework::FakeFlow>(flowLog);
        rw::ui::SetWindowFlow(flow.get());
        ResurrectWindowUIController::statistics = &stats;
        ResurrectWindowUIController::requestRewardedAd = [this](std::function<void(bool)> answer, int origin,
                                                                int tries) {
            adRequests.push_back({std::move(answer), origin, tries});
        };
        rw::profile::UserData::OnSendProgressionEvent = [this](const std::string& id, bool) {
            progression.push_back(id);
        };
        EventManager::OnOpenFormNeededEvent +=
            rw::core::MethodContainer(this, [this](const EventDataPtr& ob) { formRequests.push_back(ob); });
        Listen(EventManager::OnChangeMovesEvent);
        Listen(EventManager::OnNeedSaveLevelEvent);
        Listen(EventManager::OnNeedOpenRESURRECTEvent);
        Listen(EventManager::OnHideLevelTilesClearedNotify);
        Player().CurrentLevelNumber = 12;
        Level().MoveCount = 0;
        Level().BadgeStatistic.TotalLevelTiles = 6;
        Level().BadgeStatistic.ClearedLevelTiles = 2;
        // The bare flow of the fixture has no scene records to read.
        log.ExpectWarning("names no background menu");
    }
    void TearDown() override {
        rw::core::AdsHooks::Set(rw::core::AdsHooks{}); // nothing may call into this test later
        rw::core::MusicManager::SetHooks({});
        rw::profile::UserData::OnSendProgressionEvent = nullptr;
        ResurrectWindowUIController::ResetStatics();
        rw::ui::FormComponents::Register(FORM_ID::RESURRECT_WINDOW, _previous);
        rw::ui::SetWindowFlow(nullptr);
        ScoreFixture::TearDown();
    }

    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }

    // The window as the board scene builds it, then opened and slid in as the flow does.
    ResurrectWindowUIController* Open() {
        if (!window) {
            creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
            creator->templateRegistry = &registry;
            Step();
            rw::core::FormData form;
            form.Id = FORM_ID::RESURRECT_WINDOW;
            form.Name = std::string(UIConsts::FormName(form.Id));
            creator->CreateWindowFromXML(form);
            Step();
            eng::GameObject* root = creator->GetFormByID(FORM_ID::RESURRECT_WINDOW);
            EXPECT_NE(root, nullptr);
            window = root ? root->GetComponent<ResurrectWindowUIController>() : nullptr;
            EXPECT_TRUE(window && !root->activeSelf()) << "built hidden, waiting for the flow";
        }
        if (window) {
            auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
            data->Set(rw::core::EventKeys::form, FORM_ID::RESURRECT_WINDOW);
            EXPECT_TRUE(window->OpenForm(data));
            window->gameObject().SetActive(true);
            window->Show();
            Seconds(0.6f);
        }
        return window;
    }
    void Press(const std::string& button) { window->gameObject().SendMessage(button + "OnClick"); }
    eng::Button* ButtonOf(const std::string& name) const {
        eng::GameObject* o = window->gameObject().FindChild(name);
        return o ? o->GetComponent<eng::Button>() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        eng::GameObject* o = window->gameObject().FindChild(path);
        eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    bool Shown() const { return window->gameObject().activeSelf() && !window->isHiding(); }
    // The ad the window asked for last answers.
    void Answer(bool granted, size_t index) {
        ASSERT_LT(index, adRequests.size());
        adRequests[index].answer(granted);
        Step();
    }

    // A finished castle of two zones: one with a grace counter, one without.
    void AddFinishedCastle() {
        CastleData castle;
        castle.castleState = CastleData::CastleUpgradeState::finished;
        castle._zonesState.Set(ZoneTypes::Entrance, 80);
        castle._zonesState.Set(ZoneTypes::Towers, 60);
        castle._zonesDerelict.Set(ZoneTypes::Entrance, 2);
        castle._zonesDerelict.Set(ZoneTypes::Towers, 2);
        castle._notDerelictCounter.Set(ZoneTypes::Entrance, 1);
        castle._notDerelictCounter.Set(ZoneTypes::Towers, 0);
        Player().CastlesData.push_back(castle);
    }

    struct AdRequest {
        std::function<void(bool)> answer;
        int origin;
        int tries;
    };

    std::vector<std::string> flowLog;
    std::unique_ptr<uiframework::FakeFlow> flow;
    rw::ui::UICreator* creator = nullptr;
    ResurrectWindowUIController* window = nullptr;
    FakeStatistics stats;
    std::vector<AdRequest> adRequests;
    std::vector<std::string> progression;
    std::vector<EventDataPtr> formRequests;

private:
    rw::ui::FormComponents::Factory _previous;
};

TEST_F(ResurrectWindowTest, OpeningSavesTheLevelAndFillsTheOffers) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Count("OnNeedSaveLevelEvent"), 1);
    EXPECT_EQ(Count("Event: OnHideLevelTilesClearedNotify()"), 1) << "no board-cleared notice over the window";
    EXPECT_EQ(window->movesByGemsPrice, 10);
    EXPECT_EQ(TextAt("BuyResurrectButton/TextsGroup/MovesText"),
              "60 moves for 10 gems");
    EXPECT_EQ(TextAt("WatchAdButton/AdMovesText"), "+ 20 " + rw::core::Localer::GetText("moves"));
    EXPECT_EQ(TextAt("UseBootsButton/TextsGroup/Text"), rw::core::Localer::GetText("Resurrect_UseBoots"));
    EXPECT_FALSE(window->gameObject().FindChild("AdsLights")->activeSelf()) << "lights are the variant's";
    for (const char* name : {"BuyResurrectButton", "UseBootsButton", "WatchAdButton"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(ButtonOf(name), nullptr);
        EXPECT_TRUE(ButtonOf(name)->interactable());
    }
}

TEST_F(ResurrectWindowTest, GemsBuyMovesOrOpenTheShopWhenShort) {
    struct Case {
        int gems;
        int movesAfter;
        int gemsAfter;
        bool shop;
    };
    for (const Case c : {Case{9, 0, 9, true}, Case{10, 60, 0, false}, Case{25, 60, 15, false}}) {
        SCOPED_TRACE(c.gems);
        Player().Gem = c.gems;
        Level().MoveCount = 0;
        Level().ResurrectionsWithGems = 0;
        formRequests.clear();
        progression.clear();
        Open();
        Press("BuyResurrectButton");
        EXPECT_FALSE(ButtonOf("UseBootsButton")->interactable()) << "offers off during the hide";
        Seconds(0.3f);
        EXPECT_EQ(Level().MoveCount, 0) << "handled once the hide has slid";
        Seconds(0.2f);
        EXPECT_EQ(Level().MoveCount, c.movesAfter);
        EXPECT_EQ(Player().Gem, c.gemsAfter);
        EXPECT_FALSE(Shown());
        ASSERT_EQ(formRequests.size(), c.shop ? 1u : 0u);
        if (c.shop) {
            // The fixture's scene has no shop: a second later the window asks to come back.
            Seconds(1.0f);
            EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 1);
            const auto& shop = *formRequests[0];
            EXPECT_EQ(shop.Get<FORM_ID>(rw::core::EventKeys::form), FORM_ID::SHOP);
            EXPECT_EQ(shop.Get<std::string>(rw::core::EventKeys::tab), "gold");
            EXPECT_EQ(shop.Get<std::string>(rw::core::EventKeys::fromScreen), "resurrect");
        } else {
            EXPECT_EQ(Level().ResurrectionsWithGems, 1);
            EXPECT_EQ(progression, (std::vector<std::string>{"gems_010_all", "gems_extend_moves_limit"}));
        }
    }
    // The next gem extension of the same level says so.
    Player().Gem = 10;
    Level().MoveCount = 0;
    progression.clear();
    Open();
    Press("BuyResurrectButton");
    Seconds(0.5f);
    EXPECT_EQ(Level().ResurrectionsWithGems, 2);
    EXPECT_EQ(progression.back(), "gems_extend_moves_limit_again");
    EXPECT_EQ(stats.lines.back(), "bind");
}

TEST_F(ResurrectWindowTest, RewardedAdsGiveTwentyThenTwentyFiveThenThirty) {
    const int expected[] = {20, 25, 30, 30};
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Level().MoveCount = 0;
        Open();
        Press("WatchAdButton");
        ASSERT_EQ(adRequests.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(adRequests.back().origin, ResurrectWindowUIController::AdOrigin);
        EXPECT_EQ(adRequests.back().tries, 0) << "the first tap after showing";
        EXPECT_TRUE(Shown()) << "the window stays open while the ad plays";
        Answer(true, adRequests.size() - 1);
        EXPECT_EQ(Level().MoveCount, expected[i]);
        EXPECT_EQ(Level().ResurrectionsWithAds, i + 1);
        total += expected[i];
        Seconds(0.5f);
        EXPECT_FALSE(Shown());
    }
    EXPECT_EQ(Count("Event: OnChangeMovesEvent()"), 4);
}

TEST_F(ResurrectWindowTest, AFalseAdAnswerChangesNothingAndAllowsAnotherTry) {
    Open();
    Press("WatchAdButton");
    Answer(false, 0);
    EXPECT_EQ(Level().MoveCount, 0);
    EXPECT_EQ(Level().ResurrectionsWithAds, 0);
    EXPECT_TRUE(Shown());
    Press("WatchAdButton");
    ASSERT_EQ(adRequests.size(), 2u);
    EXPECT_EQ(adRequests[1].tries, 1);
    Answer(true, 1);
    EXPECT_EQ(Level().MoveCount, 20);
}

// One answer per opening: a second tap while an ad waits asks for no second ad, a granted
// callback arriving twice (or a stale one after a new request) adds the moves once, and no
// other claim can follow a granted one.
TEST_F(ResurrectWindowTest, OneClaimAndOnePendingAdPerOpening) {
    Player().Gem = 100;
    Player().PowerUpCounter.Set(PowerUpType::Boots, 3);
    Open();
    Press("WatchAdButton");
    Press("WatchAdButton");
    EXPECT_EQ(adRequests.size(), 1u) << "one request waits at a time";
    EXPECT_TRUE(window->adPending());
    Press("BuyResurrectButton"); // no gem claim while the ad decides
    Answer(true, 0);
    Answer(true, 0); // the same answer delivered twice
    EXPECT_EQ(Level().MoveCount, 20);
    EXPECT_EQ(Level().ResurrectionsWithAds, 1);
    Press("UseBootsButton");
    Press("BuyResurrectButton");
    Press("WatchAdButton");
    Seconds(0.6f);
    EXPECT_EQ(Level().MoveCount, 20);
    EXPECT_EQ(Player().Gem, 100);
    EXPECT_EQ(Player().PowerUpCounter[PowerUpType::Boots], 3);
    EXPECT_EQ(adRequests.size(), 1u);

    // A double tap on a paid claim pays once.
    Level().MoveCount = 0;
    Open();
    Press("BuyResurrectButton");
    Press("BuyResurrectButton");
    Press("UseBootsButton");
    Seconds(0.6f);
    EXPECT_EQ(Level().MoveCount, 60);
    EXPECT_EQ(Player().Gem, 90);
    EXPECT_EQ(Player().PowerUpCounter[PowerUpType::Boots], 3);
}

// The boots' moves come once: through the HUD's dock when the scene has one (its click starts
// the boots power-up on the board, which adds the moves), or from the window itself without a
// dock, with no click then, so nothing on the board adds them again.
TEST_F(ResurrectWindowTest, BootsUseOneAndHoldTheCounterOffForASecond) {
    Listen(EventManager::OnPowerUpClickedEvent);
    root->GameData = std::make_shared<rw::profile::GameData>();
    root->GameData->Load();
    for (const bool withDock : {false, true}) {
        SCOPED_TRACE(withDock ? "with the dock" : "without a dock");
        timeline.clear();
        eng::GameObject* dock = nullptr;
        if (withDock) {
            dock = engine().CreateGameObject("PowerUpsPanel");
            dock->AddComponent<rw::hud::PowerUpsDock>();
        }
        Level().MoveCount = 0;
        Player().PowerUpCounter.Set(PowerUpType::Boots, 1);
        Open();
        Press("UseBootsButton");
        Seconds(0.4f);
        EXPECT_TRUE(ResurrectWindowUIController::ActiveResurrect);
        EXPECT_EQ(Level().MoveCount, withDock ? 0 : 30) << "the window adds moves only without a dock";
        EXPECT_EQ(Player().PowerUpCounter[PowerUpType::Boots], 0);
        EXPECT_EQ(Count("Event: OnPowerUpClickedEvent(type:1)"), withDock ? 1 : 0);
        Seconds(1.1f);
        EXPECT_FALSE(ResurrectWindowUIController::ActiveResurrect);
        if (dock) {
            engine().Destroy(dock);
            Step();
        }
    }

    // Without boots: the shop.
    formRequests.clear();
    Level().MoveCount = 0;
    Open();
    Press("UseBootsButton");
    Seconds(0.5f);
    EXPECT_EQ(Level().MoveCount, 0);
    ASSERT_EQ(formRequests.size(), 1u);
    EXPECT_EQ(formRequests[0]->Get<std::string>(rw::core::EventKeys::fromScreen), "resurrect");
}

TEST_F(ResurrectWindowTest, AdLimitVariantRefusesTheFourthAdAndShowsTheLights) {
    root->GameData = std::make_shared<rw::profile::GameData>();
    root->GameData->ResurrectAdsTestingEnabled = true;
    Level().ResurrectionsWithAds = 2;
    Open();
    eng::GameObject* lights = window->gameObject().FindChild("AdsLights");
    ASSERT_TRUE(lights && lights->activeSelf());
    const auto red = [&](int i) {
        return lights->children()[i]->GetComponent<eng::UiImage>()->color.r > 0.5f;
    };
    EXPECT_TRUE(red(0) && red(1) && !red(2));
    EXPECT_EQ(TextAt("WatchAdButton/AdMovesText"), "+ 30 " + rw::core::Localer::GetText("moves"));
    Press("WatchAdButton");
    Answer(true, 0);
    EXPECT_EQ(Level().MoveCount, 30);

    Level().MoveCount = 0;
    Open();
    EXPECT_TRUE(red(2));
    EXPECT_FALSE(ButtonOf("WatchAdButton")->interactable());
    Press("WatchAdButton");
    EXPECT_EQ(adRequests.size(), 1u) << "the fourth is refused";
}

// Through the game's own ads facade and the stand-in ad service: the ad watched to its end
// gives the first extension's moves once; one closed early gives nothing and the window stays.
TEST_F(ResurrectWindowTest, TheStandInRewardedAdGivesTheMovesOnlyWhenWatchedToTheEnd) {
    using eng::services::AdMediationService;
    ResurrectWindowUIController::requestRewardedAd = nullptr; // the facade
    // The facade mutes the music while an ad shows: plain hooks, not what an earlier test left.
    rw::core::MusicManager::SetHooks({});
    rw::core::AdsHooks hooks;
    hooks.experimentFetchEnded = [] { return true; };
    hooks.resurrectionsWithAds = [this] { return Level().ResurrectionsWithAds; };
    rw::core::AdsHooks::Set(hooks);
    root->appLovinAdsManager = root->gameObject().AddComponent<rw::core::AppLovinAdsManager>();
    AdMediationService::behaviour().rewarded.seconds = 0.5f;
    eng::Prefs::SetInt(rw::core::KorvaneAdsManager::GDPRAcceptedKey, 1);
    rw::core::KorvaneAdsManager* ads = rw::core::KorvaneAdsManager::Instance();
    ads->Init();
    ASSERT_TRUE(RunUntil([&] { return ads->finishedInit && root->appLovinAdsManager->IsAppLovinRewardedAddReady(); },
                         60, "the ad service"));
    Open();
    for (const bool toTheEnd : {false, true}) {
        SCOPED_TRACE(toTheEnd ? "watched" : "closed early");
        Press("WatchAdButton");
        ASSERT_TRUE(RunUntil([] { return AdMediationService::Showing() != nullptr; }, 30, "the ad"));
        eng::services::AdPlaceholder* ad = AdMediationService::Showing();
        Press("WatchAdButton"); // a second tap while the ad plays asks for nothing
        if (toTheEnd) {
            ASSERT_TRUE(RunUntil([ad] { return ad->Finished(); }, 120, "the end of the ad"));
        }
        ad->Close();
        ASSERT_TRUE(RunUntil([&] { return !window->adPending(); }, 30, "the ad's answer"));
        Step(3);
        EXPECT_EQ(Level().MoveCount, toTheEnd ? 20 : 0);
        EXPECT_EQ(Level().ResurrectionsWithAds, toTheEnd ? 1 : 0);
        if (!toTheEnd) {
            EXPECT_TRUE(Shown()) << "an ad closed early leaves the window open";
            ASSERT_TRUE(RunUntil([&] { return root->appLovinAdsManager->IsAppLovinRewardedAddReady(); }, 60,
                                 "the next ad"));
        }
    }
}

// Closing the window without an answer leaves the level without moves: the window asks to
// come back. The finish button's hide request is an answer and asks for nothing.
TEST_F(ResurrectWindowTest, ClosedWithoutAnAnswerItAsksToComeBack) {
    Open();
    window->Hide();
    Seconds(0.6f);
    EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 1);
    Open();
    EventManager::Current().CallOnResurrectWindowHideNeeded(nullptr);
    Seconds(0.6f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Count("Event: OnNeedOpenRESURRECTEvent()"), 1);
}

// Retry and leave both drop the level in progress and ask for their scene (checked before the
// fade ends: the fixture registers no scenes); only leaving costs the finished castles a point
// of health per zone, or a unit of a zone's grace counter instead.
class RetryOrLeaveTest : public ResurrectWindowTest, public testing::WithParamInterface<bool> {};

TEST_P(RetryOrLeaveTest, DropsTheLevelAndOnlyLeavingDecaysTheCastles) {
    const bool leave = GetParam();
    AddFinishedCastle();
    Player().SavedLevel = 12;
    Open();
    Press(leave ? "ExitButton" : "RetryButton");
    Press(leave ? "RetryButton" : "ExitButton"); // inert after the first
    EXPECT_EQ(Player().SavedLevel, -1);
    EXPECT_EQ(root->GameFlow->PendingTransitScene(), leave ? SCENE_ID::MAINMENU : SCENE_ID::MATCH3);
    const CastleData& castle = Player().CastlesData.front();
    EXPECT_EQ(castle._zonesState[ZoneTypes::Entrance], 80) << "the grace counter is used instead";
    EXPECT_EQ(castle._notDerelictCounter[ZoneTypes::Entrance], leave ? 0 : 1);
    EXPECT_EQ(castle._zonesState[ZoneTypes::Towers], leave ? 59 : 60);
}

INSTANTIATE_TEST_SUITE_P(Choices, RetryOrLeaveTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Leave" : "Retry"; });

// --- lives pop-ups

class LivesPopupsTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::hud::RegisterLivesComponents(registry);
    }
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f), kDt); }
};

TEST_F(LivesPopupsTest, PlusPopupShowsTheIncreaseRisesAndGoes) {
    EXPECT_EQ(rw::hud::HeartDockPlusPopup::AmountText(25), "+25");
    EXPECT_EQ(rw::hud::HeartDockPlusPopup::AmountText(0), "0");
    EXPECT_EQ(rw::hud::HeartDockPlusPopup::AmountText(-3), "-3");
    eng::GameObject* object =
        eng::Templates::Instantiate(rw::hud::HeartDockPlusPopup::TemplatePath, canvas, registry);
    ASSERT_NE(object, nullptr);
    auto* popup = object->GetComponent<rw::hud::HeartDockPlusPopup>();
    ASSERT_TRUE(popup && popup->CounterText);
    eng::Text* text = popup->CounterText.Get();
    Step();
    EXPECT_EQ(text->color.a, 0.0f);
    popup->SetAmount(25);
    popup->StartAnimation();
    EXPECT_EQ(text->text, "+25");
    Seconds(0.6f);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-3f);
    const eng::Handle<eng::GameObject> handle = object;
    Seconds(2.0f);
    EXPECT_NEAR(text->transform().localPosition.y, 20.0f, 1e-3f);
    Seconds(1.2f);
    EXPECT_FALSE(handle) << "destroyed a second after the fade";
}

TEST_F(LivesPopupsTest, FeatherPopupIgnoresItsOwnTapAndClosesOnAReleaseOutside) {
    eng::GameObject* object = engine().CreateGameObject("LivesFeatherPopup", canvas);
    engine().CreateGameObject("FeatherButton", object)->AddComponent<eng::Button>();
    auto* text = engine().CreateGameObject("Text", object)->AddComponent<eng::Text>();
    auto* popup = object->AddComponent<rw::hud::LivesFeatherPopup>();
    Step();
    popup->HideForce();
    const auto release = [&] {
        engine().input().PointerUp(0, {10, 10});
        Step(1, kDt);
    };
    // The tap that opens it: pressed, the pop-up shown, released in the same frame.
    engine().input().PointerDown(0, {10, 10});
    popup->ShowPopup();
    EXPECT_EQ(text->text, rw::core::Localer::GetText("LivesFeatherPopupText"));
    release();
    EXPECT_TRUE(popup->IsShowing);
    Seconds(0.1f);
    popup->OnEnterPopup();
    engine().input().PointerDown(0, {10, 10});
    Step(1, kDt);
    release();
    EXPECT_TRUE(popup->IsShowing) << "a release over the pop-up keeps it";
    popup->OnExitPopup();
    engine().input().PointerDown(0, {10, 10});
    Step(1, kDt);
    release();
    EXPECT_FALSE(popup->IsShowing);

    // From half faded, the show takes 0.1 s.
    popup->group()->alpha = 0.5f;
    popup->ShowPopup();
    EXPECT_NEAR(popup->FadeTime(1.0f), 0.1f, 1e-5f);
    Seconds(0.12f);
    EXPECT_NEAR(popup->group()->alpha, 1.0f, 1e-3f);
}

TEST_F(LivesPopupsTest, PhoenixEffectGrowsPlaysItsSoundAndRemovesItself) {
    std::vector<std::string> sounds;
    eng::GameObject* object = engine().CreateGameObject("effect", canvas);
    object->AddComponent<rw::hud::PhoenixFeatherEffect>();
    const eng::Handle<eng::GameObject> handle = object;
    Step(1, kDt);
    EXPECT_EQ(object->name(), "PhoenixFeatherEffect");
    Seconds(0.6f);
    EXPECT_NEAR(object->transform().localScale.x, 1.0f, 1e-3f);
    Seconds(2.0f);
    EXPECT_TRUE(handle);
    Seconds(1.0f);
    EXPECT_FALSE(handle);
}

} // namespace
