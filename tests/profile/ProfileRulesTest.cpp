// The profile's rules: a won level, currencies, items, castle decay and repair price, castle
// moves, the donkey, timed sales, event castles and the badge score.

#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/services/RemoteConfigService.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

using Profile = rw::profile::UserData;
using Currency = rw::profile::UserData::CurrencyBelongingType;
using rw::core::EventChannel;
using rw::core::EventDataPtr;
namespace EventKeys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::profile::CastleData;
using rw::profile::DonkeyStates;
using rw::profile::ItemType;
using rw::profile::PowerUpType;
using rw::profile::ZoneTypes;

// Keeps every payload raised on one channel while alive.
class Tap {
public:
    // The destructor passes a newly built container instead of the one added here. Adding and
    // removing therefore pair up through what the two have in common: the owner pointer and the
    // same lambda.
    explicit Tap(EventChannel& channel) : _channel(channel) { _channel += Handler(); }
    // The subscribed lambda holds a raw pointer to this tap, so it has to leave the channel before
    // the tap dies. Otherwise the next event would push into a destroyed vector.
    ~Tap() { _channel -= Handler(); }
    // A copy would have its own address, under which nothing was subscribed, and its destructor
    // would still try to remove a handler for it.
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    // Payloads stand in the order they were raised, so a test can index them by call and take
    // back() for the latest.
    std::vector<EventDataPtr> raised;

private:
    rw::core::MethodContainer Handler() {
        return rw::core::MethodContainer(this, [this](const EventDataPtr& ob) { raised.push_back(ob); });
    }
    // Held by reference, so the channel must outlive the tap. The tests pass channels that belong
    // to EventManager itself, not local ones.
    EventChannel& _channel;
};

// A castle at position id with the given zone healths, decay per level and grace levels.
CastleData Castle(int id, CastleData::CastleUpgradeState state, std::vector<int> health = {},
                  std::vector<int> decay = {}, std::vector<int> grace = {}) {
    // The number of zones comes from health alone. Castle(0, kFinished, {50, 50}, {5, 5}) gets two
    // zones with health 50, decay 5 and grace 0, while an empty health list leaves all three maps
    // empty.
    CastleData castle;
    castle.Id = id;
    castle.castleState = state;
    for (size_t i = 0; i < health.size(); ++i) {
        // The position in the list is the zone's number, so the first health belongs to zone value
        // 0, the second to zone value 1, and so on.
        const auto zone = static_cast<ZoneTypes>(i);
        castle._zonesState.Add(zone, health[i]);
        // A decay or grace list shorter than health is filled up with 0, so the three maps get the
        // same keys. Entries beyond the last health value are ignored.
        castle._zonesDerelict.Add(zone, i < decay.size() ? decay[i] : 0);
        castle._notDerelictCounter.Add(zone, i < grace.size() ? grace[i] : 0);
    }
    return castle;
}

constexpr auto kFinished = CastleData::CastleUpgradeState::finished;
constexpr auto kAvailable = CastleData::CastleUpgradeState::available;
constexpr auto kLocked = CastleData::CastleUpgradeState::locked;

// Holds one profile with default values and records the progression ids that any profile reports.
// The board and the tuning holder are made on first use, so a test that asks for neither runs
// without them.
class ProfileRules : public rwtest::EngineTest {
protected:
    void SetUp() override {
        rwtest::EngineTest::SetUp();
        // The hook belongs to the class, not to one profile, so wins of profiles made locally in a
        // test land in this list as well. The flag passed along with the id is dropped.
        Profile::OnSendProgressionEvent = [this](const std::string& id, bool) { progression.push_back(id); };
        // Analytics reports are swallowed; no test here looks at them.
        Profile::OnSendAnalyticsEvent = [](const std::string&, bool) {};
        profile.SetDefaults();
    }
    void TearDown() override {
        // The progression lambda captures this fixture. Left in place, it would write into a
        // destroyed vector once another test won a level.
        Profile::OnSendProgressionEvent = nullptr;
        Profile::OnSendAnalyticsEvent = nullptr;
        rwtest::EngineTest::TearDown();
    }

    // Puts a level on the board.
    rw::profile::MatchLevelData& Board() {
        // An existing board is kept, so several calls in one test fill the same level. After
        // MatchBoardData.reset() the next call here would put a new, empty one in its place.
        if (!profile.MatchBoardData) {
            profile.MatchBoardData = std::make_shared<rw::profile::MatchLevelData>();
        }
        return *profile.MatchBoardData;
    }

    // A tuning holder on the root object, not started: its values are what the test sets.
    rw::core::QRemoteTuningVariables& Tuning() {
        // Created on the first call only, so a test can check the behaviour without remote values
        // first and then switch them on, as the castle moves test does.
        if (!_tuning) {
            _tuning = engine().CreateGameObject("tuning")->AddComponent<rw::core::QRemoteTuningVariables>();
            // The profile code is not handed the holder; it finds it through the root object, so
            // the link has to be made before the values can have an effect.
            rw::core::GameManager::Instance()->RemoteTuningVariables = _tuning;
        }
        return *_tuning;
    }

    // This is not the root object's current profile. Code that goes through GameManager's Player()
    // sees another one.
    Profile profile;
    std::vector<std::string> progression;

private:
    rw::core::QRemoteTuningVariables* _tuning = nullptr;
};

// --- a won level

TEST_F(ProfileRules, WinningALevelSpendsDonkeyEnergyOnlyAfterTheFirstLevelPastTheTutorials) {
    // A win out of level 15 is free and a win out of level 16 costs the first cell, so the border
    // lies between reaching level 16 and reaching level 17.
    struct Case {
        const char* what;
        int level, food, health, energy;
        bool withoutDonkey;
        int energyAfter;
    } cases[] = {
        {"level 15 becomes 16: still free", 15, 100, 100, 3, false, 3},
        {"level 16 becomes 17: one cell", 16, 100, 100, 3, false, 2},
        {"food alone is enough to spend", 16, 10, 0, 3, false, 2},
        {"a donkey with neither food nor health spends nothing", 16, 0, 0, 3, false, 3},
        {"played without the donkey", 40, 100, 100, 3, true, 3},
        {"an empty meter stays empty", 40, 100, 100, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new profile for each case, so energy, food and the saved level do not carry over from
        // the case before.
        Profile p;
        p.SetDefaults();
        p.CurrentLevelNumber = c.level;
        p.DonkeyFood = c.food;
        p.DonkeyHealth = c.health;
        p.DonkeyEnergy = c.energy;
        p.LevelWithoutDonkey = c.withoutDonkey;
        // 77 is a marker: a restarted refill would replace it with the clock's ticks. The meters
        // in the table hold 3 or 0 cells, neither of them full.
        p.DonkeyEnergyRefillStartTime = 77;
        p.OnWinLevel();
        EXPECT_EQ(p.CurrentLevelNumber, c.level + 1);
        EXPECT_EQ(p.DonkeyEnergy, c.energyAfter);
        EXPECT_EQ(p.DonkeyEnergyRefillStartTime, 77) << "the refill runs only from a full meter";
        EXPECT_EQ(p.DonkeyFood, c.food);
        EXPECT_EQ(p.DonkeyHealth, c.health);
    }

    // From a full meter the refill starts now, before the cell is spent.
    profile.CurrentLevelNumber = 30;
    // Moves the clock on first, so that a start time left from the set-up cannot pass for the time
    // of the win.
    clock->Advance(3600);
    profile.OnWinLevel();
    // The default meter holds 4 cells and counts as full; the win takes one and leaves 3.
    EXPECT_EQ(profile.DonkeyEnergy, 3);
    EXPECT_EQ(profile.DonkeyEnergyRefillStartTime, eng::Clock::Now().ticks);

    profile.LevelWithoutDonkey = true;
    // A full meter and a level past the tutorials would both start the refill and cost a cell, so
    // only the flag set above can be what holds the values at 5 and 4.
    profile.DonkeyEnergy = 4;
    profile.DonkeyEnergyRefillStartTime = 5;
    profile.OnWinLevel();
    EXPECT_EQ(profile.DonkeyEnergyRefillStartTime, 5) << "without the donkey no donkey value changes";
    EXPECT_EQ(profile.DonkeyEnergy, 4);
}

TEST_F(ProfileRules, WinningALevelDropsTheLevelInProgressAgesCastlesAndReportsTheMoveLimit) {
    profile.CurrentLevelNumber = 20;
    profile.SavedLevel = 20;
    profile.FlippedLevel = true;
    profile.IsCurrentLevelTested = true;
    // Castle 0 is there to age: decay 5 and no grace turn 50 into 45 in both zones. Castle 1 has
    // no zones and serves the counter of wins without a built upgrade.
    profile.CastlesData = {Castle(0, kFinished, {50, 50}, {5, 5}), Castle(1, kAvailable)};
    profile.WithoutBuiltUpgradesCounter = 0;

    profile.OnWinLevel();
    // -1 stands for no saved level, so IsCurrentLevelSaved() is false whatever the current level
    // number is.
    EXPECT_EQ(profile.SavedLevel, -1);
    EXPECT_FALSE(profile.IsCurrentLevelSaved());
    EXPECT_FALSE(profile.FlippedLevel);
    EXPECT_FALSE(profile.IsCurrentLevelTested);
    EXPECT_EQ(profile.WithoutBuiltUpgradesCounter, 1) << "castle 1 is still unbuilt";
    EXPECT_EQ(profile.CastlesData[0]._zonesState.Values(), (std::vector<int>{45, 45}));
    // Castle 0 is the only finished castle, so the factor has to lie in the range that belongs to
    // position 0.
    EXPECT_GE(profile.REPAIR_COST_FACTOR_CASTLE, 0.70f);
    EXPECT_LE(profile.REPAIR_COST_FACTOR_CASTLE, 0.80f);
    // A win sends two reports, and their order counts: the completed level first, then whether it
    // was done within the move limit. The checks below rely on this when they read the last entry.
    EXPECT_EQ(progression, (std::vector<std::string>{"level_completed", "level_completed_in_moves_limit"}));

    // Extra moves bought in the level (by ad or by gems) put the win outside the limit.
    for (bool byAds : {true, false}) {
        // Emptied on each pass so that back() cannot return the report of an earlier win.
        progression.clear();
        // Both counters are written on each pass. Otherwise the ad resurrection of the first pass
        // would still be there in the second and hide what the gems do.
        Board().ResurrectionsWithAds = byAds ? 1 : 0;
        Board().ResurrectionsWithGems = byAds ? 0 : 2;
        profile.OnWinLevel();
        EXPECT_EQ(progression.back(), "level_completed_out_of_moves_limit") << byAds;
    }

    // The counter stops at -1 and only counts while castle 1 is available.
    profile.WithoutBuiltUpgradesCounter = -1;
    profile.OnWinLevel();
    EXPECT_EQ(profile.WithoutBuiltUpgradesCounter, -1);
    // With castle 1 finished the win leaves the 3 alone, whereas the same win with the castle
    // available would have made it 4.
    profile.WithoutBuiltUpgradesCounter = 3;
    profile.CastlesData[1].castleState = kFinished;
    profile.OnWinLevel();
    EXPECT_EQ(profile.WithoutBuiltUpgradesCounter, 3);
}

TEST_F(ProfileRules, LevelNameIsTheTextAndTheCurrentProfilesLevel) {
    // GetLevelName() is called without a profile, so it has to read the root object's player. The
    // two numbers differ to show which of the two was read.
    rw::core::GameManager::Instance()->Player().CurrentLevelNumber = 42;
    profile.CurrentLevelNumber = 7; // not the current profile
    EXPECT_EQ(Profile::GetLevelName(), rw::core::Localer::GetText("LevelName") + " 42");
}

// --- badge score

TEST_F(ProfileRules, BadgePointsShareTheGoalsAndTheChests) {
    // The expected points fit this split: with chests on the level they share 8 points and the
    // goals share 92, without them the goals share 100. Half of each gives 2/4 * 8 + 2/4 * 92 = 4
    // + 46. With no goal at all the result is -1, even when chests were opened.
    struct Case {
        const char* what;
        int cratesCleared, cratesTotal, chestsOpened, chestsTotal;
        int battle; // 0 none, 1 unfinished, 2 finished
        float points;
    } cases[] = {
        {"nothing to count", 0, 0, 0, 0, 0, -1.0f},
        {"chests alone count nothing", 0, 0, 2, 4, 0, -1.0f},
        {"half the crates", 2, 4, 0, 0, 0, 50.0f},
        {"half the crates, half the chests", 2, 4, 2, 4, 0, 4.0f + 46.0f},
        {"all crates, battle not won", 4, 4, 0, 0, 1, 50.0f},
        {"all crates, battle won", 4, 4, 0, 0, 2, 100.0f},
        {"a battle alone", 0, 0, 4, 4, 2, 100.0f},
        {"counters past their totals fill once", 9, 4, 9, 4, 0, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile p;
        // Only the board is needed for the score, so the profile's defaults are not loaded here.
        p.MatchBoardData = std::make_shared<rw::profile::MatchLevelData>();
        auto& stat = p.MatchBoardData->BadgeStatistic;
        stat.ClearedCratesAndDirt = c.cratesCleared;
        stat.TotalCratesAndDirt = c.cratesTotal;
        stat.TrasureChestsOpened = c.chestsOpened;
        stat.TrasureChestsTotal = c.chestsTotal;
        // The battle is put in area 1, behind an area without one, so it has to be searched for
        // among the areas. An unfinished battle counts as a goal worth 0: all crates then give 100
        // / 2 * (1 + 0) = 50.
        if (c.battle > 0) {
            rw::profile::FieldAreaData area;
            area.BattleData.IsBattle = true;
            area.BattleData.Finished = c.battle == 2;
            p.MatchBoardData->AreaData.Add(0, rw::profile::FieldAreaData{});
            p.MatchBoardData->AreaData.Add(1, area);
        }
        EXPECT_FLOAT_EQ(p.GetBadgePoints(), c.points);
    }

    // Every kind weighs the same; only the first battle area counts.
    auto& stat = Board().BadgeStatistic;
    stat.clearedFogTiles = 1;
    stat.totalFogTiles = 4;
    // A kind with a total but no progress adds nothing, yet it still counts in the divisor and so
    // lowers the share of the others.
    stat.GroundTilesTotal = 2;
    stat.ItemsInStonesCollected = 3;
    stat.ItemsInStonesTotal = 3;
    stat.CavesTotal = 1;
    stat.CavesClered = 1;
    rw::profile::FieldAreaData lost;
    lost.BattleData.IsBattle = true;
    rw::profile::FieldAreaData won = lost;
    won.BattleData.Finished = true;
    Board().AreaData.Add(0, lost);
    Board().AreaData.Add(1, won);
    // Five kinds are present: fog 1 of 4, ground 0 of 2, stones 3 of 3, caves 1 of 1 and the
    // battle. That gives 20 * 2.25 = 45. Had the won battle in area 1 counted instead of the lost
    // one in area 0, the result would be 65.
    EXPECT_FLOAT_EQ(profile.GetBadgePoints(), 100.0f / 5.0f * (0.25f + 0.0f + 1.0f + 1.0f + 0.0f));

    Profile noBoard;
    EXPECT_EQ(noBoard.GetBadgePoints(), -1.0f);
}

// --- currencies

TEST_F(ProfileRules, InLevelGoldGoesToTheLevelPurseAndAnnouncesItsTotal) {
    Tap inLevel(EventManager::OnResourceCollectedInMatch3Event);
    Tap global(EventManager::OnResourceCollectedGlobalEvent);
    Board().Match3Gold = 100;

    // The third argument asks for the force key in the event and the fourth makes the addition
    // silent. From 100 the purse goes to 130, 150 and 155, and the last step raises no event.
    profile.AddGold(30, Currency::InLevel);
    profile.AddGold(20, Currency::InLevel, true);
    profile.AddGold(5, Currency::InLevel, false, true);
    EXPECT_EQ(Board().Match3Gold, 155);
    EXPECT_EQ(profile.Gold, 0);
    ASSERT_EQ(inLevel.raised.size(), 2u) << "a silent addition raises nothing";
    EXPECT_TRUE(global.raised.empty());
    EXPECT_EQ(inLevel.raised[0]->Get<std::string>(EventKeys::type), "Gold");
    EXPECT_EQ(inLevel.raised[0]->Get<int>(EventKeys::amount), 130) << "the level total, not the amount added";
    // Without force the key is absent, not present with the value false, so a listener has to ask
    // with Has() before it reads it.
    EXPECT_FALSE(inLevel.raised[0]->Has(EventKeys::force));
    EXPECT_EQ(inLevel.raised[1]->Get<int>(EventKeys::amount), 150);
    EXPECT_TRUE(inLevel.raised[1]->Get<bool>(EventKeys::force));

    profile.AddGold(40, Currency::Global, true);
    profile.AddGold(1, Currency::Global, false, true);
    // The belonging none credits no purse: the gold below is 40 + 1 = 41, and no further event
    // comes in.
    profile.AddGold(1000, Currency::none);
    EXPECT_EQ(profile.Gold, 41);
    ASSERT_EQ(global.raised.size(), 1u);
    EXPECT_EQ(global.raised[0]->Get<std::string>(EventKeys::type), "Gold");
    EXPECT_TRUE(global.raised[0]->Get<bool>(EventKeys::force));
    // Unlike the in-level event, the global one carries no amount; a listener that needs the
    // balance has to read it from the profile.
    EXPECT_FALSE(global.raised[0]->Has(EventKeys::amount));

    // A gain never takes, and in-level gold needs a level.
    log.ExpectWarning("AddGold: negative amount -50 ignored");
    profile.AddGold(-50, Currency::Global);
    EXPECT_EQ(profile.Gold, 41);
    log.ExpectWarning("AddGold: no level on the board");
    // From here there is no purse to add to. The call has to end with the warning alone, so the
    // in-level tap still holds its two events.
    profile.MatchBoardData.reset();
    profile.AddGold(10, Currency::InLevel);
    EXPECT_EQ(inLevel.raised.size(), 2u);
}

TEST_F(ProfileRules, SpendingTakesOnlyWhatThePlayerHolds) {
    Tap global(EventManager::OnResourceCollectedGlobalEvent);
    Tap gems(EventManager::OnGemsCountChangedEvent);
    profile.Gold = 500;
    profile.Gem = 20;

    // Paying with the very last coin is allowed; the limit is inclusive.
    EXPECT_TRUE(profile.CanPayGold(500));
    EXPECT_TRUE(profile.RemoveGoldGlobal(500));
    EXPECT_EQ(profile.Gold, 0);
    ASSERT_EQ(global.raised.size(), 1u);
    EXPECT_EQ(global.raised[0]->Get<std::string>(EventKeys::type), "Gold");

    EXPECT_TRUE(profile.RemoveGems(15));
    EXPECT_EQ(profile.Gem, 5);
    EXPECT_EQ(gems.raised.size(), 1u);
    // Spending gems is reported as progression, while the 500 gold spent before it left no entry
    // in this list.
    EXPECT_EQ(progression, std::vector<std::string>{"gems_010_all"});

    // A caller that did not check gets nothing taken, no event and no purchase report.
    log.ExpectError("RemoveGoldGlobal: cannot take 1 gold of 0");
    log.ExpectError("RemoveGems: cannot take 6 gems of 5");
    log.ExpectError("RemoveGems: cannot take -3 gems");
    EXPECT_FALSE(profile.CanPayGold(1));
    EXPECT_FALSE(profile.RemoveGoldGlobal(1));
    EXPECT_FALSE(profile.CanPayGems(6));
    EXPECT_FALSE(profile.RemoveGems(6));
    // Taken at face value, 5 - (-3) would raise the balance to 8, which is why a removal has to
    // check the sign as well as the balance.
    EXPECT_FALSE(profile.RemoveGems(-3)) << "a negative removal would be a gain";
    EXPECT_EQ(profile.Gold, 0);
    EXPECT_EQ(profile.Gem, 5);
    EXPECT_EQ(global.raised.size(), 1u);
    EXPECT_EQ(gems.raised.size(), 1u);
    EXPECT_EQ(progression.size(), 1u);
}

TEST_F(ProfileRules, GemsAnnounceThemselvesOnlyWhenAskedAndNeverForNothing) {
    Tap gems(EventManager::OnGemsCountChangedEvent);
    // A gain of zero raises nothing even though the announcement is asked for.
    profile.AddGems(0, true);
    EXPECT_TRUE(gems.raised.empty());
    profile.AddGems(7, false);
    EXPECT_TRUE(gems.raised.empty());
    profile.AddGems(3, true);
    EXPECT_EQ(profile.Gem, 10);
    ASSERT_EQ(gems.raised.size(), 1u);
    // The event says only that the count changed. Listeners have to fetch the new count
    // themselves.
    EXPECT_EQ(gems.raised[0]->Data().size(), 1u) << "no keys besides the id";

    log.ExpectWarning("AddGems: negative amount -4 ignored");
    profile.AddGems(-4, true);
    EXPECT_EQ(profile.Gem, 10);
    EXPECT_EQ(gems.raised.size(), 1u);
    // Gaining gems sends no progression report; in these tests only spending them does.
    EXPECT_TRUE(progression.empty());
}

// A long-kept wallet credited once more (a confirmed purchase at start-up, say) stops at the
// largest count instead of wrapping to a negative balance; the gain is still announced.
TEST_F(ProfileRules, EveryAdditionStopsAtTheLargestCount) {
    Tap global(EventManager::OnResourceCollectedGlobalEvent);
    Tap inLevel(EventManager::OnResourceCollectedInMatch3Event);
    Tap gems(EventManager::OnGemsCountChangedEvent);
    using rw::profile::DonkeyItems;
    Board(); // a level for the in-level purse
    // One row per counter: name is the prefix its warning must carry, count gives write access to
    // the stored number so the test can put it near the limit, and add goes through the profile's
    // own method.
    struct Case {
        const char* name;
        std::function<int&()> count;
        std::function<void(int)> add;
    };
    const Case cases[] = {
        {"AddGold", [&]() -> int& { return profile.Gold; },
         [&](int n) { profile.AddGold(n, Currency::Global); }},
        {"AddGold", [&]() -> int& { return Board().Match3Gold; },
         [&](int n) { profile.AddGold(n, Currency::InLevel); }},
        {"AddGems", [&]() -> int& { return profile.Gem; }, [&](int n) { profile.AddGems(n, true); }},
        {"AddPowerup", [&]() -> int& { return profile.PowerUpCounter[PowerUpType::Bomb]; },
         [&](int n) { profile.AddPowerup(PowerUpType::Bomb, n); }},
        {"AddItem", [&]() -> int& { return profile.InventoryItems[ItemType::gold_nugget]; },
         [&](int n) { profile.AddItem(ItemType::gold_nugget, n); }},
        {"AddObstacleItem", [&]() -> int& { return profile.ObstacleItems[ItemType::Gold]; },
         [&](int n) { profile.AddObstacleItem(ItemType::Gold, n); }},
        {"AddDonkeyItem", [&]() -> int& { return profile.DonkeyItems[DonkeyItems::Carrots]; },
         [&](int n) { profile.AddDonkeyItem(DonkeyItems::Carrots, n); }},
    };
    // This one expectation covers the shared part of the warning for all rows; the full text of
    // each row is compared inside the loop.
    log.ExpectWarning(std::string(Profile::WalletFullText));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.add(1); // the key exists
        // INT_MAX - 648 is 2147482999. Adding 1000 would give 2147483999, which is 352 more than
        // an int can hold, so the count has to stop at 2147483647.
        c.count() = INT_MAX - 648;
        c.add(1000);
        EXPECT_EQ(c.count(), INT_MAX);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, std::string(c.name) + ": 2147482999 + 1000" +
                                                             std::string(Profile::WalletFullText) +
                                                             "2147483647"));
        // Adding the largest amount to a full counter must also be caught before the sum is made
        // in int, since signed overflow is undefined behaviour.
        c.add(INT_MAX);
        EXPECT_EQ(c.count(), INT_MAX);
    }
    // Global gold was added three times in its row: 1, 1000 and INT_MAX. The third addition
    // changed nothing and still raised its event. The gems row gives three for the same reason.
    EXPECT_EQ(global.raised.size(), 3u);
    EXPECT_EQ(inLevel.raised.back()->Get<int>(EventKeys::amount), INT_MAX);
    EXPECT_EQ(gems.raised.size(), 3u);

    // A power-up gain never takes either.
    log.ExpectWarning("AddPowerup: negative count -2 ignored");
    profile.AddPowerup(PowerUpType::Bomb, -2);
    EXPECT_EQ(profile.PowerUpCounter[PowerUpType::Bomb], INT_MAX);
}

// --- items

TEST_F(ProfileRules, ItemCountsStartAtZeroAndObstacleItemsNeverGoBelowIt) {
    // Asking for an item the profile has never held gives 0.
    EXPECT_EQ(profile.GetItemsCount(ItemType::Gold), 0);
    profile.AddItem(ItemType::Gold, 3);
    profile.AddItem(ItemType::Gold, 2);
    profile.AddItem(ItemType::gold_nugget, 1);
    EXPECT_EQ(profile.GetItemsCount(ItemType::Gold), 5);
    EXPECT_EQ(profile.GetItemsCount(ItemType::gold_nugget), 1);
    // Gold stays last although gold_nugget was credited after it: a key that is already in the map
    // keeps its place, and only a new key is appended.
    EXPECT_EQ(profile.InventoryItems.Keys().back(), ItemType::Gold) << "a new item goes last";

    // Emptied so that the expected 2 + 1 = 3 does not depend on the power-ups a default profile
    // starts with.
    profile.PowerUpCounter = {};
    profile.AddPowerup(PowerUpType::Bomb, 2);
    profile.AddPowerup(PowerUpType::Bomb, 1);
    EXPECT_EQ(profile.PowerUpCounter[PowerUpType::Bomb], 3);

    profile.AddObstacleItem(ItemType::Gold, 1);
    // One item and two removals: the first brings the count to 0, the second finds nothing to take
    // and leaves it there.
    profile.RemoveObstacleItem(ItemType::Gold);
    profile.RemoveObstacleItem(ItemType::Gold);
    profile.RemoveObstacleItem(ItemType::gold_nugget);
    EXPECT_EQ(profile.GetObstcleItemsCount(ItemType::Gold), 0);
    EXPECT_FALSE(profile.ObstacleItems.ContainsKey(ItemType::gold_nugget)) << "removing creates nothing";
}

// --- castles

TEST_F(ProfileRules, RepairFactorIsDrawnFromTheLastFinishedCastlesRangeInCents) {
    // The last finished castle is the one furthest along in the list, not the one finished most
    // recently: {6, 0} uses the range of position 6. A castle past position 6 is passed over, so
    // {1, 9} uses the range of position 1.
    struct Case {
        std::vector<int> finished;
        float min, max;
    } cases[] = {
        {{0}, 0.70f, 0.80f},    {{1}, 0.60f, 0.70f},    {{2}, 0.50f, 0.60f}, {{3}, 0.40f, 0.50f},
        {{4}, 0.30f, 0.40f},    {{5}, 0.25f, 0.35f},    {{6}, 0.25f, 0.35f}, {{0, 3}, 0.40f, 0.50f},
        {{6, 0}, 0.25f, 0.35f}, {{1, 9}, 0.60f, 0.70f}, // past position 6 nothing is drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.finished));
        Profile p;
        // Ten castles, so that position 9 exists and lies beyond the positions that have a range.
        for (int id = 0; id < 10; ++id) {
            p.CastlesData.push_back(Castle(id, kLocked));
        }
        for (int id : c.finished) {
            p.CastlesData[static_cast<size_t>(id)].castleState = kFinished;
        }
        // The factor is random, so the bounds are checked on many draws; a single draw could fall
        // inside a wrong range by chance.
        for (int draw = 0; draw < 200; ++draw) {
            p.RandomValuesCostRepair();
            const float factor = p.REPAIR_COST_FACTOR_CASTLE;
            ASSERT_GE(factor, c.min);
            ASSERT_LE(factor, c.max);
            ASSERT_FLOAT_EQ(factor, std::round(factor * 100.0f) / 100.0f) << "whole cents";
        }
    }

    // Nothing finished, or no castles: the factor keeps its value.
    Profile p;
    p.REPAIR_COST_FACTOR_CASTLE = 0.42f;
    // The profile has no castles yet, so this covers the empty list. The second call below covers
    // a list in which none is finished.
    p.RandomValuesCostRepair();
    p.CastlesData = {Castle(0, kAvailable), Castle(1, kLocked)};
    p.RandomValuesCostRepair();
    EXPECT_EQ(p.REPAIR_COST_FACTOR_CASTLE, 0.42f);

    // Halves go to the even cent; a draw just off a half goes to the nearer cent.
    EXPECT_FLOAT_EQ(Profile::RoundFactor(0.625f), 0.62f);
    // 0.375 is exact in binary, so 37.5 is a true half and goes to the even 38, just as 62.5 goes
    // to 62 above.
    EXPECT_FLOAT_EQ(Profile::RoundFactor(0.375f), 0.38f);
    EXPECT_FLOAT_EQ(Profile::RoundFactor(0.3125f), 0.31f);
    // The float nearest to 0.725 is about 0.72500002, slightly above the half, so the nearer cent
    // is 73. Scaling by 100 in float would round that excess away to exactly 72.5, which then goes
    // to the even 72; the product needs more precision than float has.
    EXPECT_FLOAT_EQ(Profile::RoundFactor(0.725f), 0.73f);
    EXPECT_FLOAT_EQ(Profile::RoundFactor(0.7049f), 0.70f);
}

TEST_F(ProfileRules, FinishedCastlesDecayZoneByZoneAfterTheirGraceLevels) {
    profile.CastlesData = {
        // zones: grace 2 / no grace at 0 / decaying / decaying past zero
        Castle(0, kFinished, {80, 0, 50, 3}, {4, 4, 4, 4}, {2, 0, 0, 0}),
        Castle(1, kAvailable, {80, -5}, {4, 4}), // unfinished: never ages, but is clamped
        Castle(2, kFinished),                    // no zone maps
        Castle(3, kFinished, {70}, {6}, {}),     // grace map present
    };
    profile.CastlesData[3]._notDerelictCounter.Clear(); // an empty grace map skips the castle

    // False stands for a level that was not won. Zone 0 spends one of its two grace levels and
    // keeps 80, while the zones without grace lose 1 whatever their decay is: 50 becomes 49 and 3
    // becomes 2.
    profile.ChangeDerelict(false);
    // Refers to the entry inside the profile's list, so the checks after the next two calls see
    // the changed values.
    const auto& first = profile.CastlesData[0];
    EXPECT_EQ(first._zonesState.Values(), (std::vector<int>{80, 0, 49, 2})) << "a level given up costs 1";
    EXPECT_EQ(first._notDerelictCounter.Values(), (std::vector<int>{1, 0, 0, 0}));
    // The unfinished castle loses nothing from 80, but its -5 is raised to 0 in the same pass.
    EXPECT_EQ(profile.CastlesData[1]._zonesState.Values(), (std::vector<int>{80, 0}));
    EXPECT_EQ(profile.CastlesData[3]._zonesState.Values(), std::vector<int>{70});

    profile.ChangeDerelict(true);
    profile.ChangeDerelict(true);
    // In zone 0 the first win uses up the last grace level and the second costs 4, so 80 becomes
    // 76. Zone 2 pays twice, 49 - 8 = 41, and zone 3 stops at 0 because 2 - 4 would go below it.
    EXPECT_EQ(first._zonesState.Values(), (std::vector<int>{76, 0, 41, 0})) << "a won level costs the decay";
    EXPECT_EQ(first._notDerelictCounter.Values(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ProfileRules, CastleMovesAddForHealthyZonesAndTakeForRuinedOnes) {
    // MovesPerCastlePart is 2 while the tuning values have not said otherwise.
    profile.CastleMoves.Add(9, 99);
    // A zone at 60 or more adds the tuning value, one at 10 or less takes 3, and one in between
    // changes nothing. Castle 1 gets 2 + 2 + 0 - 3 = 1 and castle 2 gets -3 + 0 + 2 - 3 = -4.
    profile.CastlesData = {
        Castle(0, kAvailable, {100, 100, 100, 100}),
        Castle(1, kFinished, {100, 60, 59, 10}),
        Castle(2, kFinished, {0, 11, 61, 9}),
    };
    // Finished and in full health, this castle would add 4 * 2 = 8 moves; the appearing date marks
    // it as an event castle, and those count 0.
    CastleData event = Castle(3, kFinished, {100, 100, 100, 100});
    event.AppearingDate = "2311";
    profile.CastlesData.push_back(event);

    profile.ChangeMovesByDerelict();
    // The map is built anew: the entry 9 put in above is gone, and positions 0 to 6 are present
    // although the list has four castles.
    EXPECT_EQ(profile.CastleMoves.Keys(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(profile.CastleMoves.Values(), (std::vector<int>{0, 2 * 2 - 3, -3 + 2 - 3, 0, 0, 0, 0}));
    EXPECT_TRUE(profile.IsCastleUpgraded(1));

    // The tuning value decides what a healthy zone adds, but never turns it into a loss.
    Tuning().MovesPerCastlePart = 5;
    profile.ChangeMovesByDerelict();
    EXPECT_EQ(profile.CastleMoves[1], 2 * 5 - 3);
    // A negative tuning value counts as 0, so the two healthy zones add nothing and the ruined one
    // leaves 0 - 3 = -3.
    Tuning().MovesPerCastlePart = -4;
    profile.ChangeMovesByDerelict();
    EXPECT_EQ(profile.CastleMoves[1], -3);

    // Castle 0 is only available, and -1 and 4 lie outside the list of four castles. Such
    // positions give false and need no check by the caller.
    EXPECT_FALSE(profile.IsCastleUpgraded(0));
    EXPECT_FALSE(profile.IsCastleUpgraded(-1));
    EXPECT_FALSE(profile.IsCastleUpgraded(4));
}

// --- donkey

TEST_F(ProfileRules, DonkeyLosesFoodAndHealthAndTheWarningReturnsWhenAThresholdIsCrossed) {
    // Food falls by one for each 100 gold: 5000 gold takes 50 from 70 and leaves 20. The warning
    // comes back only when a value was above 60 or 25 before and is not above it afterwards, so
    // going from 20 to 10 does not bring it back.
    struct Case {
        const char* what;
        int level, food, health, moves, gold;
        bool keepFood, keepHealth;
        int foodAfter, healthAfter; // -1: drawn, checked below
        bool warningRearmed;
    } cases[] = {
        {"food 70 to 20 crosses 60 and 25", 20, 70, 90, 40, 5000, false, true, 20, 90, true},
        {"food 20 to 10 crosses nothing it was above", 20, 20, 90, 40, 1000, false, true, 10, 90, false},
        {"health crossing 60", 20, 100, 61, 20, 0, true, false, 100, -1, true},
        {"both kept: nothing lost", 20, 70, 70, 500, 9000, true, true, 70, 70, false},
        {"level 4 hands the donkey over fed and groomed", 4, 10, 10, 40, 500, false, false, 75, 100, false},
        {"food never below 0", 20, 30, 90, 0, 100000, false, true, 0, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile p;
        p.CurrentLevelNumber = c.level;
        p.DonkeyFood = c.food;
        p.DonkeyHealth = c.health;
        p.NotDepreciateDonkeyFood = c.keepFood;
        p.NotDepreciateDonkeyHealth = c.keepHealth;
        // Set as already shown, so a returning warning can be seen as the flag turning false.
        p.DonkeyPopupShowed = true;
        p.UpdateDonkeyState(c.moves, c.gold);
        EXPECT_EQ(p.DonkeyFood, c.foodAfter);
        if (c.healthAfter >= 0) {
            EXPECT_EQ(p.DonkeyHealth, c.healthAfter);
        } else {
            EXPECT_LT(p.DonkeyHealth, c.health);
        }
        EXPECT_EQ(p.DonkeyPopupShowed, !c.warningRearmed);
        EXPECT_FALSE(p.NotDepreciateDonkeyFood) << "a kept value is kept once";
        EXPECT_FALSE(p.NotDepreciateDonkeyHealth);
    }
}

TEST_F(ProfileRules, DonkeyHealthLossFollowsTheMovesFromLevelTenOn) {
    // The health loss is drawn at random, so both ranges are checked on many draws.
    for (int draw = 0; draw < 200; ++draw) {
        Profile early;
        early.CurrentLevelNumber = 9;
        early.DonkeyFood = 100;
        early.DonkeyHealth = 100;
        // At the rate checked below for level 10, 1000 moves would cost at least 100 and empty the
        // health, so a loss of 6 to 9 shows that the moves were not used.
        early.UpdateDonkeyState(1000, 0);
        ASSERT_GE(early.DonkeyHealth, 100 - 9) << "before level 10 the loss is 6 to 9 whatever the moves";
        ASSERT_LE(early.DonkeyHealth, 100 - 6);

        Profile later;
        later.CurrentLevelNumber = 10;
        later.DonkeyFood = 100;
        later.DonkeyHealth = 100;
        later.UpdateDonkeyState(200, 0);
        ASSERT_GE(later.DonkeyHealth, 100 - 30) << "200 moves cost 20 to 30";
        ASSERT_LE(later.DonkeyHealth, 100 - 20);
    }

    // Without the donkey only the mood is looked at again.
    profile.LevelWithoutDonkey = true;
    profile.DonkeyFood = 20;
    profile.DonkeyHealth = 100;
    // With the donkey along, 5000 gold would cost 50 food. Here both values stay, but food 20 is
    // at or below 25, so the mood still turns sad.
    profile.UpdateDonkeyState(500, 5000);
    EXPECT_EQ(profile.DonkeyFood, 20);
    EXPECT_EQ(profile.DonkeyHealth, 100);
    EXPECT_EQ(profile.donkeyState, DonkeyStates::Sad);
}

TEST_F(ProfileRules, DonkeyMoodFollowsTheWorseOfFoodAndHealth) {
    // The lower of the two values decides: up to 25 is sad, up to 60 neutral, up to 100 happy. 61
    // with 60 is therefore neutral, and 101 with 100 is still happy.
    struct Case {
        int food, health;
        DonkeyStates mood;
    } cases[] = {
        {30, 90, DonkeyStates::Neutral}, {25, 90, DonkeyStates::Sad},     {90, 0, DonkeyStates::Sad},
        {61, 100, DonkeyStates::Happy},  {61, 60, DonkeyStates::Neutral}, {101, 100, DonkeyStates::Happy},
    };
    for (const Case& c : cases) {
        Profile p;
        p.DonkeyFood = c.food;
        p.DonkeyHealth = c.health;
        // Starts sad so that a neutral or happy result must have been set by the call.
        p.donkeyState = DonkeyStates::Sad;
        p.CheckDonkeyState();
        EXPECT_EQ(p.donkeyState, c.mood) << c.food << "/" << c.health;
    }
    // With both values above 100 no mood applies, and the previous one is left as it is.
    profile.DonkeyFood = 101;
    profile.DonkeyHealth = 150;
    profile.donkeyState = DonkeyStates::Neutral;
    profile.CheckDonkeyState();
    EXPECT_EQ(profile.donkeyState, DonkeyStates::Neutral) << "above every threshold the mood stays";
}

// --- sales

TEST_F(ProfileRules, ATimedSaleIsRememberedOnce) {
    EXPECT_FALSE(profile.IsTimedSaleShown("box_of_gems"));
    profile.SetTimedSaleShowed("box_of_gems");
    // The second call finds the name already in the list and adds nothing, so the list does not
    // grow with each showing.
    profile.SetTimedSaleShowed("box_of_gems");
    EXPECT_TRUE(profile.IsTimedSaleShown("box_of_gems"));
    EXPECT_EQ(profile.TimedSalesShown, std::vector<std::string>{"box_of_gems"});
}

TEST_F(ProfileRules, EventCastlesTakeTheRemoteValuesThatNameAnEvent) {
    // The first event castle's own dates, under its month's keys.
    eng::services::RemoteConfigService::Tuning().SetDefaults(
        {{"CastleEvent2311StartDate", "111"}, {"CastleEvent2311EndDate", "222"}});
    auto& tuning = Tuning();
    // -1 in the id means that the remote side names no event. The next event is filled in, so the
    // same call has to treat the two independently.
    tuning.CastleEventCurrentId = -1;
    tuning.CastleEventCurrentStartDate = -1;
    tuning.CastleEventCurrentEndDate = -1;
    tuning.CastleEventNextId = 35;
    tuning.CastleEventNextStartDate = 500;
    tuning.CastleEventNextEndDate = 600;

    profile.CastleEventCurrentId = 33;
    profile.CastleEventCurrentStartDate = 5;
    profile.CastleEventCurrentEndDate = 6;
    profile.UpdateEventCastleVariables(false);
    EXPECT_EQ(profile.CastleEventCurrentId, 33) << "no remote event keeps the stored one";
    EXPECT_EQ(profile.CastleEventCurrentStartDate, 5);
    EXPECT_EQ(profile.CastleEventCurrentEndDate, 6);
    EXPECT_EQ(profile.CastleEventNextId, 35);
    EXPECT_EQ(profile.CastleEventNextStartDate, 500);
    EXPECT_EQ(profile.CastleEventNextEndDate, 600);

    // A stored id below the first event castle becomes that castle, with its dates.
    profile.CastleEventCurrentId = 5;
    profile.UpdateEventCastleVariables(false);
    EXPECT_EQ(profile.CastleEventCurrentId, 30);
    EXPECT_EQ(profile.CastleEventCurrentStartDate, 111);
    EXPECT_EQ(profile.CastleEventCurrentEndDate, 222);

    // Id 0 is taken only when forced, and then maps the same way; the next event too.
    tuning.CastleEventCurrentId = 0;
    // The next event needs no forcing: 12 is below the first event castle, so it becomes 30 and
    // takes that castle's date 111 instead of the remote 500.
    tuning.CastleEventNextId = 12;
    profile.CastleEventCurrentId = 40;
    profile.UpdateEventCastleVariables(false);
    EXPECT_EQ(profile.CastleEventCurrentId, 40);
    EXPECT_EQ(profile.CastleEventNextId, 30);
    EXPECT_EQ(profile.CastleEventNextStartDate, 111);
    // False and true stand for the same remote values here; forcing alone turns the stored 40 into
    // 30, by way of the remote 0.
    profile.UpdateEventCastleVariables(true);
    EXPECT_EQ(profile.CastleEventCurrentId, 30);
    EXPECT_EQ(profile.CastleEventCurrentStartDate, 111);

    // Forced, "no event" is copied as it is: negative ids are not mapped.
    tuning.CastleEventCurrentId = -1;
    tuning.CastleEventNextId = -1;
    tuning.CastleEventNextStartDate = -1;
    tuning.CastleEventNextEndDate = -1;
    profile.UpdateEventCastleVariables(true);
    EXPECT_EQ(profile.CastleEventCurrentId, -1);
    EXPECT_EQ(profile.CastleEventCurrentStartDate, -1);
    EXPECT_EQ(profile.CastleEventNextId, -1);
    EXPECT_EQ(profile.CastleEventNextEndDate, -1);
}

// --- level progression

TEST_F(ProfileRules, ATestLevelKeepsItsOwnLevelInProgress) {
    rw::profile::GameData data;
    // Level 2 has a row in both tables, so the name that comes back tells which table was used.
    data.LevelsData.dataArray = {{1, "level_a", 20, 1000, false, "", ""},
                                 {2, "level_b", 20, 1000, true, "", ""}};
    data.TestLevelsData.dataArray = {{2, "level_test", 20, 1000, true, "", ""}};
    data.LevelTestingEnabled = true;
    data.ABTestingLevels = "2";
    profile.CurrentLevelNumber = 2;

    // Started afresh on the test map, then saved and resumed: the save is its own.
    EXPECT_EQ(profile.GetNextLevelToPlay(data), "level_test");
    EXPECT_TRUE(profile.IsCurrentLevelTested) << "the score is taken from the test row";
    profile.SavedLevel = 2;
    EXPECT_EQ(profile.GetNextLevelToPlay(data), "level_test");
    // Resuming on the same map keeps the save, so the level can go on where it stopped.
    EXPECT_TRUE(profile.IsCurrentLevelSaved());
    EXPECT_TRUE(profile.FlippedLevel);

    // The test ends: the test map's save does not fit the balance row.
    data.LevelTestingEnabled = false;
    EXPECT_EQ(profile.GetNextLevelToPlay(data), "level_b");
    // SavedLevel was 2 and the player is still on level 2, so comparing numbers would keep the
    // save. It is dropped because it was made on the other map.
    EXPECT_FALSE(profile.IsCurrentLevelSaved());
    EXPECT_FALSE(profile.IsCurrentLevelTested);
}

} // namespace
