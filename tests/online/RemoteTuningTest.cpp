// The remote tuning values: defaults without network, a server answer applied on top, the
// offline reset of the gem multipliers, the event castles of this month and the next, timed
// sales, the shop catalogue, and the values the game refuses to take.

#include <gtest/gtest.h>

#include "castles/CastlesUpgradesController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/QRemoteTuningVariables.h"
#include "online/RemoteTuningPush.h"
#include "engine/services/RemoteConfigService.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

using eng::services::DeviceFacts;
using eng::services::RemoteConfigService;
using rw::core::GameManager;
using rw::core::QRemoteTuningVariables;
using rw::profile::GameData;
using rw::profile::ShopItemData;
using rw::profile::ShopItemType;

// Fixture for the tests below. SetUp builds a GameManager with a small shop table and one old
// timed sale; a test then writes the server's answer, sets network or clock, and calls
// StartHolder, which runs the first fetch to its end. Results are read from the returned holder,
// from gm, and from the log.
class RemoteTuning : public rwtest::EngineTest {
protected:
    void SetUp() override {
        rwtest::EngineTest::SetUp();
        GameManager::SetWiring(nullptr);
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->GameData = std::make_shared<GameData>();
        // The shop table as a data file might give it, with figures the catalogue overwrites.
        for (ShopItemType type : {ShopItemType::bag_of_gems, ShopItemType::box_of_gems,
                                  ShopItemType::champion_treasure_pack, ShopItemType::satchel_of_gold}) {
            // These figures are markers. None matches the catalogue, so a 1 that turned into 0
            // shows a field was written, while a ReducedPrice still at 0.5 and a BestDeal still
            // true show fields that were left alone.
            ShopItemData entry;
            entry.Id = type;
            entry.Gem = 1;
            entry.Gold = 1;
            entry.Boots = 1;
            entry.ReducedPrice = 0.5f;
            entry.BestDeal = true;
            gm->GameData->XMLshopItemsData.Add(type, entry);
        }
        ShopItemData flash;
        flash.Id = ShopItemType::flash_sale;
        gm->GameData->FlashSaleData.Add(ShopItemType::flash_sale, flash);
        // The name marks the list as untouched: a test that still finds it knows that no push
        // replaced or emptied the sales.
        GameData::TimedSaleItem sale;
        sale.MarketItemName = "from the data file";
        gm->GameData->TimedSaleItems.push_back(sale);
        rw::core::InstallRemoteTuning(*gm);
        // Subscribed before any holder exists, so the count also includes the raise made by the
        // holder's update at start, before a fetch has answered.
        rw::core::EventManager::OnMineCartButtonNeeded +=
            rw::core::MethodContainer(this, [this](const rw::core::EventDataPtr&) { ++mineCartRaises; });
    }

    // Takes the whole answer as raw JSON. A fetch sees what was written before it, so call this
    // ahead of StartHolder, or ahead of a further Fetch as the event castle test does.
    void WriteServer(const std::string& json) {
        rwtest::WriteFile(RemoteConfigService::Tuning().RemoteFile(), json);
    }

    // The root object's start-up step, then the holder's first frame and the fetch's end.
    QRemoteTuningVariables& StartHolder() {
        gm->hooks.addRemoteTuning(*gm);
        QRemoteTuningVariables* tuning = gm->RemoteTuningVariables.Get();
        EXPECT_NE(tuning, nullptr);
        RunUntil(
            [] {
                // Both states mean "not finished". None has to be waited out as well, because
                // right after the holder is added no fetch has begun, and a check for Pending
                // alone could end the wait at once.
                return RemoteConfigService::Tuning().LastFetchStatus() !=
                           RemoteConfigService::FetchStatus::Pending &&
                       RemoteConfigService::Tuning().LastFetchStatus() !=
                           RemoteConfigService::FetchStatus::None;
            },
            30, "the tuning fetch to end");
        return *tuning;
    }

    // A later run of the game: the service keeps only its files, a new holder starts.
    QRemoteTuningVariables& RestartHolder() {
        // This destroys the holder, so a reference from an earlier StartHolder must not be used
        // afterwards. gm and its GameData live on, and shop figures from the previous run stay
        // until the new holder's pushes overwrite them.
        engine().Destroy(gm->RemoteTuningVariables.Get());
        Step(1);
        eng::services::ResetAll();
        return StartHolder();
    }

    const ShopItemData& Shop(ShopItemType type) { return gm->GameData->XMLshopItemsData[type]; }
    const ShopItemData& Flash() { return gm->GameData->FlashSaleData[ShopItemType::flash_sale]; }

    GameManager* gm = nullptr;
    int mineCartRaises = 0;
};

TEST_F(RemoteTuning, AFirstRunOfflineWithoutCacheUsesEveryDefault) {
    DeviceFacts::SetNetworkReachable(false);
    // The answer differs from the defaults on purpose: reading 6 and 1 below, not 99 and 5, proves
    // that nothing of it got through.
    WriteServer(R"({"gems_get_shop": 5, "FirstBombCost": 99})"); // unreachable
    QRemoteTuningVariables& t = StartHolder();

    EXPECT_TRUE(log.Contains("No Setting Loaded this session; using default values"));
    EXPECT_EQ(t.FirstBombCost, 6);
    EXPECT_EQ(t.gems_get_shop, 1);
    EXPECT_EQ(t.DonkeyEnergyTimer, 60);
    EXPECT_TRUE(t.MineCartFeatureActive);
    // One raise comes from the update at start. A server answer would add a second, as the next
    // test shows.
    EXPECT_EQ(mineCartRaises, 1);
    EXPECT_EQ(gm->FreeSpinTimeSeconds, 21600);
    EXPECT_EQ(gm->LevelInterstitialRemoteOrganic, 4);
    EXPECT_EQ(gm->LevelInterstitialRemoteNonOrganic, 4);
    // The timed sales stay as the game data built them.
    ASSERT_EQ(gm->GameData->TimedSaleItems.size(), 1u);
    EXPECT_EQ(gm->GameData->TimedSaleItems[0].MarketItemName, "from the data file");
    // The shop takes the catalogue's texts; fields a text lacks become 0, flags stay.
    EXPECT_EQ(Shop(ShopItemType::bag_of_gems).Gem, 15);
    EXPECT_FLOAT_EQ(Shop(ShopItemType::bag_of_gems).Cost, 0.99f);
    EXPECT_EQ(Shop(ShopItemType::bag_of_gems).Gold, 0);
    EXPECT_EQ(Shop(ShopItemType::bag_of_gems).Boots, 0);
    // SetUp's 0.5 and true survive although Gold and Boots beside them went from 1 to 0, so a
    // catalogue text replaces the cost and the amounts but not these two.
    EXPECT_FLOAT_EQ(Shop(ShopItemType::bag_of_gems).ReducedPrice, 0.5f);
    EXPECT_TRUE(Shop(ShopItemType::bag_of_gems).BestDeal);
    const ShopItemData& champion = Shop(ShopItemType::champion_treasure_pack);
    EXPECT_EQ(std::make_tuple(champion.Gem, champion.Gold, champion.Lightning, champion.Boots, champion.Bomb),
              std::make_tuple(3000, 80000, 25, 25, 25));
    EXPECT_EQ(Shop(ShopItemType::satchel_of_gold).Gold, 10000);
    EXPECT_EQ(Flash().Gem, 100);
    EXPECT_FLOAT_EQ(Flash().Cost, 0.99f);
    // Unlike the shop entries, whose ReducedPrice stays as it was, the flash sale gets its reduced
    // price from the same Cost figure.
    EXPECT_FLOAT_EQ(Flash().ReducedPrice, 0.99f);
    DeviceFacts::SetNetworkReachable(true);
}

TEST_F(RemoteTuning, AServerAnswerAppliesAgainAndAnOfflineStartResetsTheMultipliers) {
    WriteServer(R"({"gems_get_shop": 2, "gems_get_sale": 3, "SudokuHintCost": 5, "gems_castle_part": 20,
                    "FreeSpinTimerLength": 600, "Lvl_Interstitial_Organic_GP": 9, "MineCartFeatureActive": false})");
    QRemoteTuningVariables& t = StartHolder();
    EXPECT_TRUE(log.Contains("New Settings loaded this session; update values accordingly"));
    EXPECT_EQ(mineCartRaises, 2); // the start's update, then the server's
    EXPECT_FALSE(t.MineCartFeatureActive);
    EXPECT_EQ(t.gems_get_sale, 3);
    EXPECT_EQ(t.SudokuHintCost, 5);
    EXPECT_EQ(gm->FreeSpinTimeSeconds, 600);
    EXPECT_EQ(gm->LevelInterstitialRemoteOrganic, 9);
    // The catalogue gives this box 100 gems; gems_get_shop is 2, so 100 x 2 = 200.
    EXPECT_EQ(Shop(ShopItemType::box_of_gems).Gem, 200);
    EXPECT_EQ(Flash().Gem, 100); // the flash sale takes no multiplier

    // Next start without network: the cached answer applies, but not its gem multipliers.
    DeviceFacts::SetNetworkReachable(false);
    // From here on t refers to a destroyed holder, so only later may be read.
    QRemoteTuningVariables& later = RestartHolder();
    EXPECT_TRUE(
        log.Contains("No settings loaded this session; using cached values from a previous session."));
    EXPECT_EQ(gm->FreeSpinTimeSeconds, 600);
    // The server had sent 2, 3 and 5 for the next three values. Each is back at 1, while the 600
    // seconds above prove that the cached answer itself was applied.
    EXPECT_EQ(later.gems_get_shop, 1);
    EXPECT_EQ(later.gems_get_sale, 1);
    // Reset along with the gem multipliers even though its key does not start with gems_.
    EXPECT_EQ(later.SudokuHintCost, 1);
    EXPECT_EQ(later.gems_castle_part, 20); // gems given, not a multiplier
    // The shop is pushed again after the reset, so the 200 gems of the first run become 100 x 1.
    EXPECT_EQ(Shop(ShopItemType::box_of_gems).Gem, 100);
    DeviceFacts::SetNetworkReachable(true);
}

TEST_F(RemoteTuning, EventCastlesAreReadForThisMonthAndTheNext) {
    struct Case {
        eng::DateTime local;
        const char* current;
        const char* next;
    };
    // The edges of the month arithmetic: the last minute of a 31-day month followed by one of 30
    // days must give April and not May, December must carry into the next year (2412 to 2501), and
    // years and months below ten keep their leading zero.
    const Case cases[] = {
        {eng::DateTime::FromDate(2024, 3, 31, 23, 59), "2403", "2404"},
        {eng::DateTime::FromDate(2024, 12, 15), "2412", "2501"},
        {eng::DateTime::FromDate(2009, 1, 1), "0901", "0902"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QRemoteTuningVariables::EventMonthCode(c.local), c.current);
        EXPECT_EQ(QRemoteTuningVariables::NextEventMonthCode(c.local), c.next);
    }

    // The clock is set before the holder starts because the month picks the keys that are read:
    // December 2024 reads the 2412 keys as current and the 2501 keys as next. The 2411 id in the
    // answer belongs to neither and must not show up.
    clock->Set(eng::DateTime::FromDate(2024, 12, 15, 12));
    WriteServer(R"({"CastleEvent2412StartDate": 1000, "CastleEvent2412EndDate": 2000, "CastleEvent2412Id": 41,
                    "CastleEvent2501StartDate": 3000, "CastleEvent2501EndDate": 4000, "CastleEvent2501Id": 42,
                    "CastleEvent2411Id": 40, "EventCastlesStartLevel": 55})");
    auto* castles =
        engine().CreateGameObject("castles")->AddComponent<rw::castles::CastlesUpgradesController>();
    int reInits = 0;
    // Counts how often the castle scene is asked by name to refresh. The controller is handed to
    // gm before StartHolder so that the first updates can already reach it.
    castles->RegisterCall("ReInitEventCastleVariables", [&reInits] { ++reInits; });
    gm->castlesUpgradesController = castles;

    QRemoteTuningVariables& t = StartHolder();
    EXPECT_EQ(t.EventCastlesStartLevel, 55);
    EXPECT_EQ(
        std::make_tuple(t.CastleEventCurrentStartDate, t.CastleEventCurrentEndDate, t.CastleEventCurrentId),
        std::make_tuple(int64_t{1000}, int64_t{2000}, 41));
    EXPECT_EQ(std::make_tuple(t.CastleEventNextStartDate, t.CastleEventNextEndDate, t.CastleEventNextId),
              std::make_tuple(int64_t{3000}, int64_t{4000}, 42));
    // The profile took them, and the castle scene was asked to refresh (start, then answer).
    EXPECT_EQ(gm->Player().CastleEventCurrentId, 41);
    EXPECT_EQ(gm->Player().CastleEventNextStartDate, 3000);
    // Two updates have run, but the one at start had only defaults and no event dates, so just the
    // server's answer asks for a refresh.
    EXPECT_EQ(reInits, 1);

    // No dates set: the castle scene is not bothered.
    WriteServer(R"({})");
    std::optional<RemoteConfigService::FetchResponse> done;
    // Fetches through the service without a new holder. The running holder still takes the result,
    // so it follows later fetches and not only its own first one.
    RemoteConfigService::Tuning().Fetch([&](const auto& r) { done = r; });
    RunUntil([&] { return done.has_value(); }, 30, "the second fetch");
    // A key missing from the new answer returns to its default of -1; the 41 from the previous
    // answer is not kept.
    EXPECT_EQ(t.CastleEventCurrentId, -1);
    EXPECT_EQ(reInits, 1);
}

TEST_F(RemoteTuning, TimedSalesReplaceTheListAndSkipWhatCannotBeSold) {
    struct Case {
        const char* name;
        // The inside of a JSON array: entries joined by commas, without the surrounding brackets.
        std::string text;
        std::vector<std::string> sold; // market names of the game data's sales afterwards
        std::vector<std::string> warnings;
    };
    const std::string box =
        R"({"ShopItemType":"box_of_gems","MarketItemName":"box_sale","CostNew":2.99,"StartTimestamp":1,"EndTimestamp":2,"Gem":120,"Bomb":3})";
    // Two outcomes must be kept apart. Empty or malformed text leaves the old list in place, while
    // well-formed text replaces it even if no entry can be sold, which leaves an empty list.
    // Skipped entries are numbered from 1, so in the malformed case the valid box is 1, the text
    // price 2, the negative gems 3 and the bare 7 is 4.
    const Case cases[] = {
        {"one sale", box, {"box_sale"}, {}},
        {"nothing sent", "", {"from the data file"}, {}},
        {"a type the shop lacks",
         box + R"(,{"ShopItemType":"None","MarketItemName":"none_sale"})",
         {"box_sale"},
         {"ItemType=None not defined"}},
        {"a name that is no type",
         R"({"ShopItemType":"dragon","MarketItemName":"x"},)" + box,
         {"box_sale"},
         {"ItemType=dragon not defined"}},
        {"malformed entries",
         box +
             R"(,{"ShopItemType":"bag_of_gems","CostNew":"cheap"},{"ShopItemType":"bag_of_gems","Gem":-5},7)",
         {"box_sale"},
         {"timed sale 2 skipped", "timed sale 3 skipped", "timed sale 4 skipped"}},
        {"not JSON", box + ",{", {"from the data file"}, {"TimedSales is not well-formed JSON"}},
        {"only unsellable", R"({"ShopItemType":"None"})", {}, {"ItemType=None not defined"}},
    };
    // Without a start there is no fetch, so nothing but the direct calls below changes the sales.
    // The pushes have to be set by hand for the same reason.
    auto* tuning = engine().CreateGameObject("tuning")->AddComponent<QRemoteTuningVariables>(); // not started
    tuning->pushes = rw::core::MakeRemoteTuningPushes(*gm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& w : c.warnings) {
            log.ExpectWarning(w);
        }
        // The list is put back for every case; otherwise a case that expects it untouched would
        // see what the previous case left.
        GameData::TimedSaleItem old;
        old.MarketItemName = "from the data file";
        gm->GameData->TimedSaleItems = {old};
        const int before = log.Count("");

        tuning->UpdateTimedSales(c.text);

        std::vector<std::string> names;
        for (const auto& sale : gm->GameData->TimedSaleItems) {
            names.push_back(sale.MarketItemName);
        }
        EXPECT_EQ(names, c.sold);
        // The count must grow by exactly the listed warnings. The text search below cannot show
        // this alone: the last case expects the same "ItemType=None" warning that an earlier case
        // has already logged.
        EXPECT_EQ(log.Count("") - before, static_cast<int>(c.warnings.size()));
        for (const std::string& w : c.warnings) {
            EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, w)) << w;
        }
    }
    // The sale's figures are copied as sent.
    tuning->UpdateTimedSales(box);
    const GameData::TimedSaleItem& sale = gm->GameData->TimedSaleItems.at(0);
    EXPECT_EQ(sale.ShopItemType, ShopItemType::box_of_gems);
    EXPECT_FLOAT_EQ(sale.CostNew, 2.99f);
    EXPECT_EQ(std::make_tuple(sale.StartTimestamp, sale.EndTimestamp, sale.Gem, sale.Bomb, sale.Gold),
              std::make_tuple(int64_t{1}, int64_t{2}, 120, 3, 0));
}

TEST_F(RemoteTuning, ShopOverridesApplyAndAMalformedEntryIsSkippedAlone) {
    log.ExpectWarning("Remote shop value Shop_v1.bag_of_gems skipped");
    log.ExpectWarning("Remote shop value Shop_v1.box_of_gems skipped");
    // An override may be a nested object or a string that holds JSON, and both forms appear here.
    // The text for bag_of_gems breaks off after its last colon; box_of_gems is well formed but has
    // negative gems, which refuses the whole entry.
    WriteServer(R"({"Shop_v1.champion_treasure_pack": "{\"Cost\":1.99}",
                    "Shop_v1.bag_of_gems": "{\"Cost\":0.5, \"Gem\":",
                    "Shop_v1.box_of_gems": {"Cost": 1.0, "Gem": -100},
                    "Shop_v1.satchel_of_gold": {"Cost": 2.49, "Gold": 12345},
                    "Shop_v1.flash_sale": "{\"Cost\":0.49,\"Gem\":70,\"Boots\":2}",
                    "gems_get_shop": 3, "MovesPerCastlePart": 4})");
    QRemoteTuningVariables& t = StartHolder();
    const ShopItemData& champion = Shop(ShopItemType::champion_treasure_pack);
    EXPECT_FLOAT_EQ(champion.Cost, 1.99f);
    // An override replaces the default text as a whole and is not merged with it. Only Cost was
    // sent, so the default 3000 gems, 80000 gold and 25 of each item become 0.
    EXPECT_EQ(std::make_tuple(champion.Gem, champion.Gold, champion.Lightning, champion.Boots, champion.Bomb),
              std::make_tuple(0, 0, 0, 0, 0));
    // The broken entries keep what the start's defaults gave them (gems x 1 then)...
    EXPECT_EQ(Shop(ShopItemType::bag_of_gems).Gem, 15);
    // This answer also sets gems_get_shop to 3. Working out the skipped entries again from their
    // default texts would give 45 and 300 gems instead of 15 and 100.
    EXPECT_EQ(Shop(ShopItemType::box_of_gems).Gem, 100);
    // ...and everything after them still applies.
    EXPECT_EQ(Shop(ShopItemType::satchel_of_gold).Gold, 12345);
    EXPECT_FLOAT_EQ(Flash().Cost, 0.49f);
    EXPECT_FLOAT_EQ(Flash().ReducedPrice, 0.49f);
    // The 70 gems arrive as sent and not as 210, since the shop multiplier of 3 does not apply to
    // the flash sale.
    EXPECT_EQ(Flash().Gem, 70);
    EXPECT_EQ(Flash().Boots, 2);
    EXPECT_EQ(t.MovesPerCastlePart, 4);
}

TEST_F(RemoteTuning, ValuesOutOfRangeFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        long long sent;
        // Null for the castle ids, because the month decides which holder field a dated key lands
        // in. Those are checked by name after the loop.
        int QRemoteTuningVariables::*property;
        int expected;
    };
    // Three outcomes are mixed here. Some refused values fall back to a default (DonkeyEnergyTimer
    // 0 gives 60), some are clamped to the nearest bound (gems_use_buy_moves 0 gives 1), and
    // accepted ones stay as sent (RuvureduvResetTime 1). For castle ids, 5000 is outside the
    // window and gives -1, while the last id inside it, first id plus window minus 1, is still
    // accepted.
    const Case cases[] = {
        {"DonkeyEnergyTimer", 0, &QRemoteTuningVariables::DonkeyEnergyTimer, 60},
        {"MinerSecondsForOneGold", -1, &QRemoteTuningVariables::MinerSecondsForOneGold, 4},
        {"BingoFreePlaysResetTime", 0, &QRemoteTuningVariables::BingoFreePlaysResetTime, 24},
        {"RuvureduvResetTime", 1, &QRemoteTuningVariables::RuvureduvResetTime, 1},
        {"gems_get_quests_reward", -2, &QRemoteTuningVariables::gems_get_quests_reward, 1},
        {"gems_use_buy_moves", 0, &QRemoteTuningVariables::gems_use_buy_moves, 1}, // clamped
        {"PowerUp.Bomb", -6, &QRemoteTuningVariables::PowerupBombCost, 6},
        {"OutOfMoves01Ads1", -20, &QRemoteTuningVariables::OutOfMoves01Ads1, 1}, // clamped
        {"gems_castle_part", -12, &QRemoteTuningVariables::gems_castle_part, 12},
        {"BingoFreePlays", -3, &QRemoteTuningVariables::BingoFreePlays, 3},
        {"LevelToReviewGame", -1, &QRemoteTuningVariables::LevelToReviewGame, -1}, // 0 or less: never asked
        {"CastleEvent2603Id", 5000, nullptr, -1},
        {"CastleEvent2604Id",
         QRemoteTuningVariables::FirstEventCastleId + QRemoteTuningVariables::EventCastleIdWindow - 1,
         nullptr,
         QRemoteTuningVariables::FirstEventCastleId + QRemoteTuningVariables::EventCastleIdWindow - 1},
    };
    std::string server = "{";
    for (const Case& c : cases) {
        server += eng::Cat(server.size() > 1 ? "," : "", "\"", c.key, "\":", c.sent);
        // With a holder field, a refusal shows as an expected value that differs from the sent
        // one. Without a field, -1 stands for it.
        const bool refused = c.property ? (c.expected != c.sent) : (c.expected == -1);
        if (refused) {
            log.ExpectWarning(eng::Cat("Remote value ", c.key, "=", c.sent, " is out of range"));
        }
    }
    // Kept out of the table because its result is checked in gm, not in a holder field.
    server += R"(,"FreeSpinTimerLength": 0})";
    log.ExpectWarning("Remote value FreeSpinTimerLength=0 is out of range; using the default 21600");
    WriteServer(server); // the fixture's clock is in March 2026

    QRemoteTuningVariables& t = StartHolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.property) {
            EXPECT_EQ(t.*c.property, c.expected);
        }
        // Checks both directions: a replaced value must be named in the log, and an accepted one
        // must not be mentioned at all.
        EXPECT_TRUE(log.Contains(eng::Cat("Remote value ", c.key)) ==
                    (c.property ? c.expected != c.sent : c.expected == -1));
    }
    EXPECT_EQ(t.CastleEventCurrentId, -1);
    EXPECT_EQ(t.CastleEventNextId,
              QRemoteTuningVariables::FirstEventCastleId + QRemoteTuningVariables::EventCastleIdWindow - 1);
    EXPECT_EQ(gm->FreeSpinTimeSeconds, 21600);
}

// The extra-moves values decide how many moves a lost level gets and what they cost: each is
// clamped into its bounds with a warning naming the sent value and the one kept, and values
// inside the bounds pass silently.
TEST_F(RemoteTuning, ExtraMovesValuesAreClampedIntoTheirBounds) {
    struct Case {
        const char* key;
        int sent;
        int QRemoteTuningVariables::*property;
        int expected;
    };
    // The cases reach past both ends: 0 and -30 rise to 1, 5000 and 1000000 drop to 100, and
    // gems_use_buy_moves has a lower ceiling, so 50 becomes 10. The 35 lies inside and must pass
    // unchanged.
    const Case cases[] = {
        {"OutOfMoves01Ads1", 0, &QRemoteTuningVariables::OutOfMoves01Ads1, 1},
        {"OutOfMoves01Ads2", 5000, &QRemoteTuningVariables::OutOfMoves01Ads2, 100},
        {"OutOfMoves01Ads3Plus", 35, &QRemoteTuningVariables::OutOfMoves01Ads3Plus, 35},
        {"OutOfMoves02Gems", 1000000, &QRemoteTuningVariables::OutOfMoves02Gems, 100},
        {"OutOfMoves02GemsCost", 0, &QRemoteTuningVariables::OutOfMoves02GemsCost, 1},
        {"OutOfMoves02Boots", -30, &QRemoteTuningVariables::OutOfMoves02Boots, 1},
        {"gems_use_buy_moves", 50, &QRemoteTuningVariables::gems_use_buy_moves, 10},
    };
    std::string server = "{";
    for (const Case& c : cases) {
        server += eng::Cat(server.size() > 1 ? "," : "", "\"", c.key, "\":", c.sent);
        if (c.expected != c.sent) {
            log.ExpectWarning(eng::Cat("Remote value ", c.key, "=", c.sent, " is out of range"));
        }
    }
    WriteServer(server + "}");

    QRemoteTuningVariables& t = StartHolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(t.*c.property, c.expected);
        // The blank at the end of the search text matters. A clamp message goes on after a space,
        // whereas a fallback to the default continues with a semicolon directly after "range".
        EXPECT_EQ(log.Contains(eng::Cat("Remote value ", c.key, "=", c.sent, " is out of range ")),
                  c.expected != c.sent);
        if (c.expected != c.sent) {
            EXPECT_TRUE(log.Contains(eng::Cat("; clamped to ", c.expected)));
        }
    }
}

TEST_F(RemoteTuning, ShopFiguresBelowZeroAreTakenAsZero) {
    // Calls the pushes directly, without a fetch or the parsing of JSON, so the clamping tested
    // here is their own.
    rw::core::QRemoteTuningVariables::Pushes pushes = rw::core::MakeRemoteTuningPushes(*gm);
    for (const char* field : {"Gem", "Cost", "Gold", "Bombs"}) {
        log.ExpectWarning(eng::Cat("Remote shop value box_of_gems ", field, "="));
    }
    rw::core::RS_ShopItem item{.Cost = -4.99f, .Gem = -100, .Gold = -1, .Boots = 2, .Bombs = -3, .Lightnings = 0};
    // The push reports success although four figures were negative: the item is still applied,
    // with those figures at 0 and the valid 2 boots kept.
    ASSERT_TRUE(pushes.shopItem("box_of_gems", item));
    const ShopItemData& box = Shop(ShopItemType::box_of_gems);
    EXPECT_EQ(std::make_tuple(box.Cost, box.Gem, box.Gold, box.Boots, box.Bomb, box.Lightning),
              std::make_tuple(0.0f, 0, 0, 2, 0, 0));
    log.ExpectWarning("Remote shop value flash_sale Cost=");
    ASSERT_TRUE(pushes.flashSale("flash_sale", {.Cost = -1, .Gem = 5}));
    EXPECT_EQ(Flash().Cost, 0.0f);
    EXPECT_EQ(Flash().ReducedPrice, 0.0f) << "the sale price follows the clamped cost";

    // For a timed sale the warning names the market item, cheap_box, and not its shop type.
    for (const char* field : {"CostNew", "Gem", "Lightning"}) {
        log.ExpectWarning(eng::Cat("Remote shop value cheap_box ", field, "="));
    }
    rw::core::RS_TimedSaleItem sale;
    sale.ShopItemType = "box_of_gems";
    sale.MarketItemName = "cheap_box";
    sale.CostNew = -2;
    // A negative figure given straight to the push becomes 0 and the sale stays, whereas the same
    // kind of figure in the JSON text makes UpdateTimedSales skip the entry.
    sale.Gem = -7;
    sale.Gold = 50;
    sale.Lightning = -1;
    pushes.timedSales({sale});
    // The push replaces the list and does not append to it, so the sale from SetUp is gone.
    ASSERT_EQ(gm->GameData->TimedSaleItems.size(), 1u);
    const GameData::TimedSaleItem& taken = gm->GameData->TimedSaleItems[0];
    EXPECT_EQ(std::make_tuple(taken.CostNew, taken.Gem, taken.Gold, taken.Lightning),
              std::make_tuple(0.0f, 0, 50, 0));
}

} // namespace
