// The double-gold offer after a level summary and the cave's double-nugget offer, with the
// ads facade over the stand-in ad service: a granted ad pays once (silently, then the claim
// window refreshes the displays), a declined one leaves the offer up, one request at a time,
// and every way out leads on.

#include <gtest/gtest.h>
#include <string>

#include "core/AppLovinAdsManager.h"
#include "core/KorvaneAdsManager.h"
#include "economy/DoubleGoldOfferWindow.h"
#include "engine/services/AdMediationService.h"
#include "tests/economy/EconomyFixture.h"

namespace {

using eng::services::AdMediationService;
using rw::core::KorvaneAdsManager;
using rw::economy::DoubleGoldClaimWindow;
using rw::economy::DoubleGoldOfferWindow;
using rw::economy::DoubleRewardWindow;

// The player starts with 100 gold while the offers are for 700, so a payment (800) can't be
// mistaken for the untouched balance or for the doubled 1400 that the claim window displays.
class DoubleOffer : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        root->appLovinAdsManager = root->gameObject().AddComponent<rw::core::AppLovinAdsManager>();
        auto& b = AdMediationService::behaviour();
        // Half a second is about 30 frames, well inside the 120 frames that FinishAd allows an ad
        // to reach its end.
        b.rewarded.seconds = 0.5f;
        b.interstitial.seconds = 0.5f;
        ads = KorvaneAdsManager::Instance();
        // Written before Init, so the manager starts with the key already set.
        eng::Prefs::SetInt(KorvaneAdsManager::GDPRAcceptedKey, 1);
        ads->Init();
        ASSERT_TRUE(
            RunUntil([this] { return ads->finishedInit && KorvaneAdsManager::CheckNetworkConection(); }, 60,
                     "a rewarded ad ready"));
        Listen(rw::core::EventManager::OnResourceCollectedGlobalEvent);
        Player().Gold = 100;
        Player().CurrentLevelNumber = 5;
    }

    // Loads the named template under the canvas and returns its window component. The check is an
    // EXPECT because GoogleTest's ASSERT macros only work in functions that return void.
    template <typename T> T* Create(const std::string& name) {
        eng::GameObject* object =
            eng::Templates::Instantiate("Prefabs/UI/statistic_window/" + name, canvas, registry);
        T* window = object ? object->template GetComponent<T>() : nullptr;
        EXPECT_NE(window, nullptr);
        return window;
    }
    DoubleGoldOfferWindow* Offer(int gold) {
        DoubleGoldOfferWindow* offer = Create<DoubleGoldOfferWindow>("DoubleGoldOfferWindow");
        offer->templateRegistry = &registry;
        // Replaces the scene change with a timeline note, so a test can count how often the offer
        // led on. It is set before ShowPopup, so it is in place whichever way the window is left.
        offer->changeToMainMenu = [this] { Note("main menu"); };
        offer->ShowPopup(gold);
        Step(60);
        return offer;
    }
    // Watches the stand-in ad to its end (granted) or closes it early (declined).
    void FinishAd(bool toTheEnd) {
        ASSERT_TRUE(RunUntil([] { return AdMediationService::Showing() != nullptr; }, 10, "the ad"));
        eng::services::AdPlaceholder* ad = AdMediationService::Showing();
        if (toTheEnd) {
            ASSERT_TRUE(RunUntil([ad] { return ad->Finished(); }, 120, "the end of the ad"));
        }
        // Both outcomes close the ad the same way; what differs is whether Finished was already
        // true. The three frames after it let the answer reach the window before the test looks.
        ad->Close();
        Step(3);
    }
    int GoldEvents() const {
        int n = 0;
        for (const std::string& line : timeline) {
            // Searches inside the line, because Listen notes an event's whole log line when it
            // carries data. Count, which compares whole lines, could miss it.
            n += line.find("OnResourceCollectedGlobalEvent") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::string TextOf(eng::GameObject* root, const std::string& path) {
        // A missing object or text gives "(none)", so the comparison fails with a readable value
        // instead of a null access.
        eng::GameObject* o = root ? root->FindChild(path) : nullptr;
        auto* text = o ? o->GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "(none)";
    }

    KorvaneAdsManager* ads = nullptr;
};

TEST_F(DoubleOffer, AGrantedAdPaysOnceSilentlyAndTheClaimGoesToTheMainMenu) {
    DoubleGoldOfferWindow* offer = Offer(700);
    EXPECT_EQ(TextOf(&offer->gameObject(), "Panel/Description"),
              "Watch a short video and get your 700 gold once more!");
    // A second tap while the ad is up asks for nothing more.
    offer->WatchAdButtonOnClick();
    offer->WatchAdButtonOnClick();
    EXPECT_TRUE(offer->AdPending());
    // The index counts requests and not taps: two taps on a pending ad leave it at 1.
    EXPECT_EQ(offer->TryIndex(), 1);
    FinishAd(true);
    // 100 + 700 = 800. The claim window later shows 2 x 700 = 1400, the win and its repeat
    // together, but only the repeat is added here.
    EXPECT_EQ(Player().Gold, 800) << "paid at once";
    EXPECT_EQ(GoldEvents(), 0) << "silently";
    EXPECT_EQ(saves.size(), 1u);
    Step(90);
    eng::GameObject* claimObject = canvas->FindChild("DoubleGoldClaimWindow");
    ASSERT_NE(claimObject, nullptr);
    EXPECT_EQ(TextOf(claimObject, "Panel/Count"), "1400");
    EXPECT_EQ(canvas->FindChild("DoubleGoldOfferWindow"), nullptr) << "the offer is gone once hidden";
    auto* claim = claimObject->GetComponent<DoubleGoldClaimWindow>();
    claim->ClaimButtonOnClick();
    // The second tap must change nothing: the event and the way to the main menu are each counted
    // once below.
    claim->ClaimButtonOnClick();
    EXPECT_EQ(Player().Gold, 800);
    EXPECT_EQ(GoldEvents(), 1) << "the displays catch up";
    EXPECT_EQ(Count("main menu"), 1);
}

TEST_F(DoubleOffer, ADeclinedAdLeavesTheOfferUpAndNoThanksLeavesWithoutGold) {
    DoubleGoldOfferWindow* offer = Offer(700);
    offer->WatchAdButtonOnClick();
    FinishAd(false);
    EXPECT_FALSE(offer->AdPending());
    EXPECT_EQ(Player().Gold, 100);
    EXPECT_TRUE(offer->gameObject().activeSelf());
    // A second try, once the next ad has loaded, is its own request with the next try index.
    ASSERT_TRUE(RunUntil([] { return KorvaneAdsManager::CheckNetworkConection(); }, 120, "the next ad"));
    offer->WatchAdButtonOnClick();
    EXPECT_EQ(offer->TryIndex(), 2);
    FinishAd(false);
    offer->NoThanksButtonOnClick();
    offer->NoThanksButtonOnClick();
    EXPECT_EQ(Count("main menu"), 1);
    EXPECT_EQ(Player().Gold, 100);
    EXPECT_EQ(saves.size(), 1u) << "no gold, but the way back saves what the offer marked";
}

TEST_F(DoubleOffer, TheBackKeyLeavesTheOfferForTheMainMenu) {
    Offer(700);
    // The key stays down for one whole frame so that the frame's input check can see it.
    engine().input().KeyDown(eng::Key::Escape);
    Step();
    engine().input().KeyUp(eng::Key::Escape);
    Step(60);
    EXPECT_EQ(Count("main menu"), 1);
    EXPECT_EQ(Player().Gold, 100);
}

TEST_F(DoubleOffer, TheCaveOfferCallsBackOnceWhateverTheAnswer) {
    // Each round has its own window and puts the nuggets back to 1, so a refusal must end at 1 and
    // a granted ad at 2.
    for (bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        Player().InventoryItems.Set(rw::profile::ItemType::gold_nugget, 1);
        DoubleRewardWindow* cave = Create<DoubleRewardWindow>("DoubleRewardWindow");
        int callbacks = 0;
        cave->ShowPopup([&] { ++callbacks; });
        Step(60);
        cave->WatchAdButtonOnClick();
        FinishAd(granted);
        // After a refusal the window waits for another choice, so the callback needs the extra
        // tap. A granted ad leads on by itself.
        if (!granted) {
            EXPECT_TRUE(cave->gameObject().activeSelf());
            cave->NoThanksButtonOnClick();
        }
        ASSERT_TRUE(RunUntil([&] { return callbacks > 0; }, 120, "the callback"));
        // Waiting stops at the first callback; these further frames give a wrong second one time
        // to show up.
        Step(30);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(Player().InventoryItems[rw::profile::ItemType::gold_nugget], granted ? 2 : 1);
    }
}

} // namespace
