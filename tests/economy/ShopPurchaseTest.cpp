// A shop pack reaches the wallet only on a confirmed payment, exactly once: through the store
// stand-in, through the windows' test hook, across a restart, and for one-shot free offers.

#include "economy/ShopPurchase.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/services/StoreService.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/support/OwnEngineTest.h"

namespace {

using eng::services::StoreService;
using rw::economy::PurchaseResult;
using rw::economy::ShopPurchase;
using rw::profile::PowerUpType;
using rw::profile::ShopItemData;
using rw::profile::ShopItemType;

// Every amount is different and none is zero, so a counter that is skipped or swapped with another
// changes the wallet comparison.
ShopItemData TreasurePack() {
    ShopItemData pack;
    pack.Id = ShopItemType::apprentice_treasure_pack;
    pack.Cost = 7.99f;
    pack.ReducedPrice = -1;
    pack.Gem = 80;
    pack.Gold = 10000;
    pack.Bomb = 7;
    pack.Lightning = 5;
    pack.Boots = 3;
    pack.RemoveAds = true;
    return pack;
}

// What a pack can change, as one comparable value.
struct Wallet {
    int gems = 0, gold = 0, bombs = 0, lightnings = 0, boots = 0;
    bool showAds = true;
    // The defaulted comparison covers each field, so a test that expects one wallet also checks
    // that nothing else changed.
    bool operator==(const Wallet&) const = default;
    // gtest uses this to print both wallets in words when a comparison fails.
    friend std::ostream& operator<<(std::ostream& out, const Wallet& w) {
        return out << w.gems << " gems, " << w.gold << " gold, " << w.bombs << "/" << w.lightnings << "/"
                   << w.boots << " power-ups, ads " << (w.showAds ? "on" : "off");
    }
};

// Each Boot is a run of the game: a new engine and root object that load the saved profile.
class ShopPurchaseTest : public rwtest::OwnEngineTest {
protected:
    // Ads are switched on first, so that a pack that removes them has a visible effect. The
    // profile is then saved, so memory and disk agree before the first purchase.
    void SetUp() override {
        OwnEngineTest::SetUp();
        Boot();
        Player().ShowAds = true;
        start = Now();
        Save();
    }
    // The hook is static and has to be cleared by hand. The engine is destroyed before the base
    // class cleans up after it.
    void TearDown() override {
        ShopPurchase::SetStoreAnswerForTests(nullptr);
        _engine.reset();
        OwnEngineTest::TearDown();
    }

    // The game manager belongs to the engine, so its pointer is dropped first. The old engine is
    // reset on its own line because a plain assignment would build the new one while the old one
    // still lived.
    void Boot() {
        gm = nullptr;
        _engine.reset();
        _engine = std::make_unique<eng::Engine>();
        eng::services::BeginEngine();
        rw::core::GameManager::SetWiring(nullptr);
        gm = _engine->CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        gm->Settings = std::make_shared<rw::profile::PlayerSettings>();
        // The profile is read from disk, so a change the previous run did not save is gone after a
        // Boot.
        gm->Settings->LoadLocal();
        // Confirming is the default for each run, so a test that needs another answer has to set
        // it after Boot.
        StoreService::behaviour().answer = StoreService::Answer::Confirm;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _engine->Step(1.0f / 60.0f);
            _engine->input().EndFrame();
        }
    }
    void Save() { gm->Settings->Save(); }
    // The profile as it is on disk: what the next run loads.
    rw::profile::UserData Saved() {
        // A separate settings object loads the file, so a credit that reached only the memory
        // shows up as a difference from Player().
        rw::profile::PlayerSettings other;
        other.LoadLocal();
        return other.User;
    }
    rw::profile::UserData& Player() { return gm->Player(); }
    // The parameter is a non-const reference, so the result of Saved() must be put in a local
    // variable before it can be passed.
    static Wallet Of(rw::profile::UserData& p) {
        return {p.Gem, p.Gold, p.PowerUpCounter[PowerUpType::Bomb], p.PowerUpCounter[PowerUpType::Lightning],
                p.PowerUpCounter[PowerUpType::Boots], p.ShowAds};
    }
    Wallet Now() { return Of(Player()); }
    Wallet Plus(Wallet w, const ShopItemData& pack) {
        w.gems += pack.Gem;
        w.gold += pack.Gold;
        w.bombs += pack.Bomb;
        w.lightnings += pack.Lightning;
        w.boots += pack.Boots;
        // A pack can only switch ads off: without RemoveAds the flag stays as it was, and ads
        // already removed stay removed.
        w.showAds = w.showAds && !pack.RemoveAds;
        return w;
    }
    // Each answer is appended, so a callback that comes twice shows as a second entry in
    // `results`.
    void Buy(const ShopItemData& pack = TreasurePack(), bool sale = false) {
        ShopPurchase::Buy(pack, sale, [this](PurchaseResult r) { results.push_back(r); });
    }
    // Waits out the store's delay plus a few frames, which leaves room for the answer to be
    // handled and for a repeated one to arrive.
    void Settle() { Step(StoreService::behaviour().latencyFrames + 4); }

    std::vector<PurchaseResult> results;
    Wallet start;
    rw::core::GameManager* gm = nullptr;
    std::unique_ptr<eng::Engine> _engine;
};

// A purchase first saves a pending record, then waits for the store, and only a confirmation
// changes the wallet. Whatever the answer, the record and the transaction must both be gone
// afterwards.
TEST_F(ShopPurchaseTest, CreditsAndSavesOnlyAConfirmedPaymentAndOnlyOnce) {
    struct Case {
        const char* name;
        StoreService::Answer answer;
        bool twice;
        std::vector<PurchaseResult> expected;
    };
    const std::vector<Case> cases = {
        {"confirmed", StoreService::Answer::Confirm, false, {PurchaseResult::Credited}},
        {"declined", StoreService::Answer::Decline, false, {PurchaseResult::Cancelled}},
        {"failed", StoreService::Answer::Fail, false, {PurchaseResult::Failed}},
        {"answered twice", StoreService::Answer::Confirm, true, {PurchaseResult::Credited}},
        {"declined twice", StoreService::Answer::Decline, true, {PurchaseResult::Cancelled}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // The wallet carries over from case to case, so it is read again each time: after the
        // first confirmed pack the gold is already 10000 higher.
        const Wallet before = Now();
        StoreService::behaviour().answer = c.answer;
        StoreService::behaviour().answerTwice = c.twice;
        Buy();
        EXPECT_TRUE(results.empty()) << "never inside Buy";
        EXPECT_TRUE(ShopPurchase::IsBuying());
        // The check reads the disk right after Buy, with no frame in between. If the record were
        // saved only with the answer, a run that stopped while waiting would leave the next one
        // nothing to credit.
        ASSERT_EQ(Saved().PendingPurchases.size(), 1u) << "the record is on disk before the store answers";
        EXPECT_EQ(Saved().PendingPurchases[0].ProductId, "runewick.apprentice_treasure_pack");
        Settle();
        EXPECT_EQ(results, c.expected);
        EXPECT_FALSE(ShopPurchase::IsBuying());
        const bool paid = c.expected[0] == PurchaseResult::Credited;
        const Wallet expected = paid ? Plus(before, TreasurePack()) : before;
        EXPECT_EQ(Now(), expected);
        rw::profile::UserData saved = Saved();
        EXPECT_EQ(Of(saved), expected) << "saved as credited";
        EXPECT_TRUE(saved.PendingPurchases.empty());
        EXPECT_TRUE(StoreService::UnfinishedTransactions().empty()) << "the credited transaction is finished";
    }
}

TEST_F(ShopPurchaseTest, NoAnswerCreditsNothingAndKeepsTheRecord) {
    StoreService::behaviour().answer = StoreService::Answer::Never;
    Buy();
    Step(300);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ShopPurchase::IsBuying());
    EXPECT_EQ(Now(), start);
    // A second pack meanwhile is refused, not queued behind the first.
    log.ExpectWarning("a purchase is already waiting for the store");
    Buy();
    Step(2);
    // Only the second call has answered, and with a failure. The first one stays silent, and the
    // single record left is its own.
    EXPECT_EQ(results, std::vector<PurchaseResult>{PurchaseResult::Failed});
    EXPECT_EQ(Player().PendingPurchases.size(), 1u);
}

TEST_F(ShopPurchaseTest, TheStoreChargesThePriceOnScreen) {
    rw::profile::GameData data;
    ShopItemData box = TreasurePack();
    box.Id = ShopItemType::box_of_gems;
    box.Cost = 4.99f;
    // Normal packs and flash sales live in separate tables, and the catalogue has to offer both,
    // which is why two products are expected.
    data.XMLshopItemsData.Add(box.Id, box);
    ShopItemData flash;
    flash.Id = ShopItemType::flash_sale;
    flash.Cost = 0.99f;
    data.FlashSaleData.Add(flash.Id, flash);
    ShopPurchase::OfferCatalogue(data);
    ASSERT_EQ(StoreService::Products().size(), 2u);
    EXPECT_FLOAT_EQ(StoreService::FindProduct("runewick.box_of_gems")->price, 4.99f);
    EXPECT_FLOAT_EQ(StoreService::FindProduct(ShopPurchase::ProductIdOf(ShopItemType::flash_sale, true))->price,
                    0.99f);

    // A reduced offer bought as a sale opens the window at its reduced price.
    StoreService::behaviour().answer = StoreService::Answer::Window;
    box.ReducedPrice = 2.49f;
    // The sale flag selects ReducedPrice, so the window must show 2.49 and not the 4.99 that the
    // catalogue was given for the same pack.
    Buy(box, true);
    ASSERT_NE(StoreService::Showing(), nullptr);
    EXPECT_EQ(StoreService::Showing()->PriceLabel(), "$2.49");
    // Declining in the window ends as a cancelled purchase and leaves the wallet as it was.
    StoreService::Showing()->Choose(false);
    Settle();
    EXPECT_EQ(results, std::vector<PurchaseResult>{PurchaseResult::Cancelled});
    EXPECT_EQ(Now(), start);
}

// Each case stops a run at a different point between payment and finished transaction, then starts
// two more runs. The pack must be credited when a confirmed payment has a pending record, and at
// no other time.
TEST_F(ShopPurchaseTest, ARestartCreditsWhatTheStoreConfirmedExactlyOnce) {
    struct Case {
        const char* name;
        // Leaves the state a run stopped in; the next run starts after it.
        std::function<void()> stopped;
        bool credited;
    };
    const std::vector<Case> cases = {
        {"confirmed, the answer not yet heard",
         [this] {
             // The long delay makes sure the run ends before the answer is heard: the record is
             // saved and the store has a confirmed transaction, but the wallet is unchanged.
             StoreService::behaviour().latencyFrames = 600;
             Buy();
         },
         true},
        {"never confirmed",
         [this] {
             StoreService::behaviour().answer = StoreService::Answer::Never;
             Buy();
         },
         false},
        {"credited and saved, the transaction not yet finished",
         [] {
             // Calling the store directly leaves a transaction without a pending record, which is
             // how things stand once the credit has been saved. The next run must finish it
             // without crediting it again.
             StoreService::Purchase(ShopPurchase::ProductIdOf(ShopItemType::apprentice_treasure_pack),
                                    [](const eng::services::PurchaseAnswer&) {});
         },
         false},
    };
    // The case that goes straight to the store does not pass through Buy, so the product is
    // registered by hand, here and again after the restarts of each case.
    StoreService::SetProduct({ShopPurchase::ProductIdOf(ShopItemType::apprentice_treasure_pack), "Pack", 7.99f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wallet before = Now();
        c.stopped();
        EXPECT_EQ(Now(), before);
        // The second run expects the same wallet as the first: a confirmed pack adds 10000 gold in
        // run 0 and nothing more in run 1.
        for (int run = 0; run < 2; ++run) {
            Boot();
            ShopPurchase::ResumePending();
            Step(2);
            const Wallet expected = c.credited ? Plus(before, TreasurePack()) : before;
            EXPECT_EQ(Now(), expected) << "run " << run;
            rw::profile::UserData saved = Saved();
            EXPECT_EQ(Of(saved), expected) << "run " << run;
            EXPECT_TRUE(saved.PendingPurchases.empty());
            EXPECT_TRUE(StoreService::UnfinishedTransactions().empty());
        }
        StoreService::SetProduct({ShopPurchase::ProductIdOf(ShopItemType::apprentice_treasure_pack), "Pack", 7.99f});
    }
}

TEST_F(ShopPurchaseTest, TheWindowsHookStandsOnlyForTheStoresAnswer) {
    // The hook answers at once and twice: the answer still comes later, and credits once.
    ShopPurchase::SetStoreAnswerForTests(
        [](const ShopItemData&, bool, std::function<void(PurchaseResult)> answer) {
            answer(PurchaseResult::Credited);
            answer(PurchaseResult::Credited);
        });
    Buy();
    // The hook has already answered inside Buy, yet nothing is reported until frames have run, so
    // callers see the same order as with the real store path.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Saved().PendingPurchases.size(), 1u);
    Step(3);
    EXPECT_EQ(results, std::vector<PurchaseResult>{PurchaseResult::Credited});
    rw::profile::UserData saved = Saved();
    EXPECT_EQ(Of(saved), Plus(start, TreasurePack()));
    EXPECT_TRUE(Player().PendingPurchases.empty());
}

// The key, not the pack, decides whether an offer has been taken, so the same bag can be given
// again under a different key.
TEST_F(ShopPurchaseTest, AFreeOfferWithAKeyIsTakenOncePerProfile) {
    ShopItemData bag;
    bag.Id = ShopItemType::bag_of_gems;
    bag.Gem = 15;
    EXPECT_TRUE(ShopPurchase::TakeFreeOffer(bag, "bag_of_gems1700000000"));
    EXPECT_TRUE(ShopPurchase::IsFreeOfferTaken("bag_of_gems1700000000"));
    EXPECT_FALSE(ShopPurchase::TakeFreeOffer(bag, "bag_of_gems1700000000"));
    // The test does not save before this restart, so TakeFreeOffer itself must have written the
    // key to disk.
    Boot();
    EXPECT_FALSE(ShopPurchase::TakeFreeOffer(bag, "bag_of_gems1700000000")) << "kept across a restart";
    EXPECT_TRUE(ShopPurchase::TakeFreeOffer(bag, "bag_of_gems1800000000")) << "another sale's key";
    // A free offer without a key (a tutorial's slot) is handed over each time it is given.
    EXPECT_TRUE(ShopPurchase::TakeFreeOffer(bag, ""));
    // Three of the takes succeed, the first key, the second key and the one without a key, so 3 x
    // 15 = 45 gems are added; the two refused ones add nothing.
    EXPECT_EQ(Player().Gem, start.gems + 3 * bag.Gem);
    EXPECT_EQ(Saved().Gem, start.gems + 3 * bag.Gem);
    EXPECT_TRUE(StoreService::UnfinishedTransactions().empty()) << "free offers never reach the store";
}

} // namespace
