/*
 * Exercises the castle rules end to end: the creation of castle records, the choice of the castle
 * to show, prices, purchases in groups, and rewards. Small helpers build catalogues in memory,
 * CheckCastlesData turns them into records in the player's data, and the tests then alter those
 * records directly and ask CastleProgress or RestorePurchase for the outcome. The player data is
 * the shared state: the progress object reads changes made to it after its own construction.
 * Purchases need a fixed order, with catalogues first, then records, then the queue. Draws come
 * from seeded generators, so a failing case repeats exactly.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "castles/CastleProgress.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/CastleUpgradesSO.h"
#include "castles/RestorePurchase.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using rw::castles::BuyCheck;
using rw::castles::CastleCatalogues;
using rw::castles::CastleProgress;
using rw::castles::CastleTemplate;
using rw::castles::CastleUpgradeItemSOData;
using rw::castles::CastleUpgradesSO;
using rw::castles::RestorePurchase;
using rw::profile::CastleData;
using rw::profile::CastleCompletionRewardType;
using rw::profile::ZoneTypes;
using CastleState = CastleData::CastleUpgradeState;
using Element = CastleData::UpgradeState::ElementState;

// Names are the prefix plus the position, so Catalogue("a", {1000, 999}) holds a0 at 1000 and a1
// at 999. Fields not set here keep their defaults, so these items have no sprites or icons to
// check.
CastleUpgradesSO Catalogue(const std::string& prefix, const std::vector<int>& prices) {
    CastleUpgradesSO catalogue;
    for (size_t i = 0; i < prices.size(); ++i) {
        CastleUpgradeItemSOData item;
        item.upgradeName = prefix + std::to_string(i);
        item.price = prices[i];
        catalogue.castleUpgradeItems.push_back(item);
    }
    return catalogue;
}

// Seven regular castles; castle i has `sizes[i]` elements named "c<i>_<n>" priced 100 each.
CastleCatalogues Catalogues(const std::vector<int>& sizes) {
    CastleCatalogues catalogues;
    for (size_t id = 0; id < sizes.size(); ++id) {
        // The castle id is the position in `sizes`: a list of one entry gives content to castle 0
        // alone and leaves the other ids without a template.
        std::vector<int> prices(static_cast<size_t>(sizes[id]), 100);
        catalogues.Add(CastleTemplate{static_cast<int>(id), false,
                                      Catalogue("c" + std::to_string(id) + "_", prices)});
    }
    return catalogues;
}

// Keeps the saved order and drops the names, so a whole castle can be compared with one expected
// list and a mismatch prints each state.
std::vector<Element> States(const CastleData& castle) {
    std::vector<Element> states;
    for (const auto& state : castle.upgradesStates) {
        states.push_back(state.elementState);
    }
    return states;
}

// GoogleTest builds a new fixture for every test, so records and gold put into `player` by one
// test never reach the next.
class CastleRules : public rwtest::EngineTest {
protected:
    rw::profile::UserData player;
    // The fixed seed makes draws repeatable. Tests that use it still assert ranges rather than
    // exact draws, so they do not depend on the generator's sequence.
    eng::Random random{1234};
};

TEST_F(CastleRules, NewProfileGetsSevenRecordsWithCastleZeroOpen) {
    CastleCatalogues catalogues = Catalogues({8, 8, 8, 8, 8, 8, 8});
    CastleProgress progress(player, catalogues, random);
    player.CurrentCastle = 4; // a stale value from nowhere: a profile without castles starts at 0
    progress.CheckCastlesData();

    ASSERT_EQ(player.CastlesData.size(), 7u);
    EXPECT_EQ(player.CurrentCastle, 0);
    for (int id = 0; id < 7; ++id) {
        const CastleData& castle = player.CastlesData[static_cast<size_t>(id)];
        SCOPED_TRACE(id);
        EXPECT_EQ(castle.Id, id);
        EXPECT_EQ(castle.castleState, id == 0 ? CastleState::available : CastleState::locked);
        EXPECT_TRUE(castle.AppearingDate.empty());
        // Element states are independent of the castle's own state: the first four of the eight
        // are available even in castles 1 to 6, which are themselves locked.
        std::vector<Element> expected(8, Element::locked);
        std::fill(expected.begin(), expected.begin() + 4, Element::available);
        EXPECT_EQ(States(castle), expected);
        // Position 5 lies in the second group of four, so this also shows that locked elements
        // already carry their catalogue name.
        EXPECT_EQ(castle.upgradesStates[5].upgradeName, "c" + std::to_string(id) + "_5");
        const std::vector<ZoneTypes> zones{ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence,
                                           ZoneTypes::Towers};
        EXPECT_EQ(castle._zonesState.Keys(), zones);
        EXPECT_EQ(castle._zonesDerelict.Keys(), zones);
        EXPECT_EQ(castle._notDerelictCounter.Keys(), zones);
        for (int health : castle._zonesState.Values()) {
            EXPECT_EQ(health, 100);
        }
        // The decay per zone is drawn at random, so only its inclusive bounds, 10 and 14, can be
        // checked here; the next test shows that every value in between occurs.
        for (int decay : castle._zonesDerelict.Values()) {
            EXPECT_GE(decay, 10);
            EXPECT_LE(decay, 14);
        }
        for (int grace : castle._notDerelictCounter.Values()) {
            EXPECT_EQ(grace, 3);
        }
    }
    EXPECT_EQ(progress.GetNeededCastleID(0), 0);
}

TEST_F(CastleRules, DecayDrawsCoverTheWholeRange) {
    CastleCatalogues catalogues = Catalogues({4, 4, 4, 4, 4, 4, 4});
    std::set<int> seen;
    // Twenty seeds, seven castles and four zones give 560 draws over five possible values, enough
    // for both ends of the range to turn up.
    for (uint64_t seed = 0; seed < 20; ++seed) {
        rw::profile::UserData fresh;
        eng::Random rng(seed);
        CastleProgress(fresh, catalogues, rng).CheckCastlesData();
        for (const CastleData& castle : fresh.CastlesData) {
            // The two iterators come from separate Values() calls, so this line relies on both
            // calls returning the same container and not a copy.
            seen.insert(castle._zonesDerelict.Values().begin(), castle._zonesDerelict.Values().end());
        }
    }
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12, 13, 14}));
}

TEST_F(CastleRules, MissingCastlesAreAddedAfterTheExistingOnes) {
    CastleCatalogues catalogues = Catalogues({4, 4, 4, 4, 4, 4, 4});
    CastleProgress progress(player, catalogues, random);
    progress.CheckCastlesData();
    for (int id = 0; id < 5; ++id) {
        player.CastlesData[static_cast<size_t>(id)].castleState = CastleState::finished;
    }
    // Drops records 5 and 6 so that the next check has to create them again behind five finished
    // castles.
    player.CastlesData.resize(5);
    // The reference is used only before the next check, which appends records and may move the
    // vector's storage. The assertions below go through the index again for that reason.
    CastleData& kept = player.CastlesData[2];
    kept._zonesState.Set(ZoneTypes::Towers, 40); // present zone data is left alone

    progress.CheckCastlesData();
    ASSERT_EQ(player.CastlesData.size(), 7u);
    // A new record opens when the castle before it is finished: 4 is finished, so 5 opens, while 6
    // stays locked because 5 has only just become available.
    EXPECT_EQ(player.CastlesData[5].castleState, CastleState::available);
    EXPECT_EQ(player.CastlesData[6].castleState, CastleState::locked);
    EXPECT_EQ(player.CastlesData[2]._zonesState[ZoneTypes::Towers], 40);

    // Record 4 unfinished: neither new castle opens.
    player.CastlesData.resize(5);
    player.CastlesData[4].castleState = CastleState::available;
    progress.CheckCastlesData();
    EXPECT_EQ(player.CastlesData[5].castleState, CastleState::locked);
}

TEST_F(CastleRules, CastleWithoutCatalogueGetsABareRecord) {
    CastleCatalogues catalogues = Catalogues({4}); // castles 1 to 6 have no content yet
    CastleProgress progress(player, catalogues, random);
    progress.CheckCastlesData();
    ASSERT_EQ(player.CastlesData.size(), 7u);
    // The check always fills up to seven records. A castle without a template still gets its Id,
    // but neither element states nor zones, so code reading such a record must cope with empty
    // lists.
    EXPECT_EQ(player.CastlesData[0].upgradesStates.size(), 4u);
    EXPECT_TRUE(player.CastlesData[3].upgradesStates.empty());
    EXPECT_EQ(player.CastlesData[3]._zonesState.Count(), 0);
    EXPECT_EQ(player.CastlesData[3].Id, 3);
}

// ---------------------------------------------------------------------------------------------
// Which castle is shown.

struct NeededCase {
    // Printed when a row fails. Two rows share the same text, so the expected id is needed to tell
    // which situation is meant only after looking at the states.
    const char* what;
    std::vector<CastleState> states; // castles 0..6 in order
    // May be shorter than `states`: castles past its end keep Towers at 100, and an empty list
    // means that no castle is damaged.
    std::vector<int> damagedSum;     // per castle, the health given to Towers (100 = healthy)
    int level = 10;
    // The story rule applies when this equals `level`. The default of -1 matches none of the
    // levels used in the table, which switches the rule off.
    int storyLevel = -1;
    // Castle 1 is brought back once this counter reaches five; with four the castle in progress is
    // still shown.
    int withoutBuilt = 0;
    bool eventCastle = false; // adds an available event castle 30 with its event running
    int expected = 0;
};

// Short names keep the seven states of a row on one line, where the position is the castle id.
constexpr CastleState A = CastleState::available;
constexpr CastleState L = CastleState::locked;
constexpr CastleState F = CastleState::finished;

const std::vector<NeededCase>& NeededCases() {
    // Rows are filled by position, so a new field belongs at the end of the struct or the values
    // shift. The rows also fix the precedence: damage comes before a running event, and an event
    // before the castle in progress. With Towers at {50, 30, 30}, castles 1 and 2 tie for the
    // lowest health and the lower id, 1, wins.
    static const std::vector<NeededCase> cases{

        NeededCase{"new profile", {A, L, L, L, L, L, L}, {}, 1, -1, 0, false, 0},
        NeededCase{"no records", {}, {}, 1, -1, 0, false, 0},
        NeededCase{"in progress", {F, F, F, F, A, L, L}, {}, 10, -1, 0, false, 4},
        NeededCase{"story level shows the newest open castle", {F, F, A, L, L, L, L}, {}, 10, 10, 0, false, 2},
        NeededCase{"story level with only castle 0 open", {A, L, L, L, L, L, L}, {}, 10, 10, 0, false, 0},
        NeededCase{"castle 1 neglected", {F, A, L, L, L, L, L}, {}, 10, -1, 5, false, 1},
        NeededCase{"castle 1 neglected", {F, A, F, F, A, L, L}, {}, 10, -1, 5, false, 1},
        NeededCase{"castle 1 neglected only at five", {F, A, F, F, A, L, L}, {}, 10, -1, 4, false, 4},
        NeededCase{"damaged castle first", {F, F, F, A, L, L, L}, {100, 60}, 10, -1, 0, false, 1},
        NeededCase{"most damaged, lower id on a tie", {F, F, F, A, L, L, L}, {50, 30, 30}, 10, -1, 0, false, 1},
        NeededCase{"running event castle", {F, F, F, F, A, L, L}, {}, 10, -1, 0, true, 30},
        NeededCase{"damage beats the event", {F, F, F, F, A, L, L}, {100, 100, 70}, 10, -1, 0, true, 2},
        NeededCase{"all finished and healthy", {F, F, F, F, F, F, F}, {}, 10, -1, 0, false, 6},
        NeededCase{"castle 6 present but locked", {F, F, A, L, L, L, L}, {}, 10, -1, 0, false, 2}};
    return cases;
}

// Castles 0..6 in the given states, zones healthy but for the given Towers health.
void FillCastles(rw::profile::UserData& player, const NeededCase& c) {
    // Records are pushed in id order, so position and Id agree here. The tests on lists with gaps
    // build their records by hand instead.
    for (size_t id = 0; id < c.states.size(); ++id) {
        CastleData castle;
        castle.Id = static_cast<int>(id);
        castle.castleState = c.states[id];
        for (ZoneTypes zone : {ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence, ZoneTypes::Towers}) {
            castle._zonesState.Add(zone, 100);
        }
        if (id < c.damagedSum.size()) {
            castle._zonesState.Set(ZoneTypes::Towers, c.damagedSum[id]);
        }
        player.CastlesData.push_back(castle);
    }
    // The event castle has no zones, so it can never count as damaged in these cases; it can win
    // only through its event. Its AppearingDate is not empty, unlike that of the regular records.
    if (c.eventCastle) {
        CastleData event;
        event.Id = 30;
        event.AppearingDate = "2612";
        event.castleState = CastleState::available;
        player.CastlesData.push_back(event);
        player.CastleEventCurrentId = 30;
        // The table asks at time 200, inside the window of 100 to 300.
        player.CastleEventCurrentStartDate = 100;
        player.CastleEventCurrentEndDate = 300;
    }
    player.CurrentLevelNumber = c.level;
    player.RiviveDialogLevelNumber = c.storyLevel;
    player.WithoutBuiltUpgradesCounter = c.withoutBuilt;
}

TEST_F(CastleRules, NeededCastleTable) {
    // No catalogue is needed: the choice of castle rests on the records, the level numbers, the
    // counter and the event window.
    CastleCatalogues none;
    for (const NeededCase& c : NeededCases()) {
        rw::profile::UserData fresh;
        FillCastles(fresh, c);
        EXPECT_EQ(CastleProgress(fresh, none, random).GetNeededCastleID(200), c.expected) << c.what;
    }
    // The event castle only while its event runs.
    rw::profile::UserData late;
    // The last value of this row is not read, since the assertion below names castle 4 itself.
    FillCastles(late, NeededCase{"event over", {F, F, F, F, A, L, L}, {}, 10, -1, 0, true, 4});
    // Time 300 equals the end of the event and already counts as over, so the end is exclusive and
    // the castle in progress is shown again.
    EXPECT_EQ(CastleProgress(late, none, random).GetNeededCastleID(300), 4);
}

TEST_F(CastleRules, RetiredDamagedCastleIsOnlyAFallback) {
    // Id 7 lies outside the regular range of 0 to 6. It is the damaged one, with a health of 10,
    // while castle 0 is healthy.
    for (int id : {0, 7}) {
        CastleData castle;
        castle.Id = id;
        castle.castleState = CastleState::finished;
        castle._zonesState.Add(ZoneTypes::Entrance, id == 7 ? 10 : 100);
        player.CastlesData.push_back(castle);
    }
    CastleCatalogues none;
    // With no castle in progress, the damaged castle 7 is shown. Adding the open castle 1 below is
    // enough to displace it, although damage in a regular castle would have come first.
    EXPECT_EQ(CastleProgress(player, none, random).GetNeededCastleID(0), 7);
    CastleData open;
    open.Id = 1;
    open.castleState = CastleState::available;
    player.CastlesData.push_back(open);
    EXPECT_EQ(CastleProgress(player, none, random).GetNeededCastleID(0), 1);
}

// A game that cannot repair zones neither ages them nor holds the player at a damaged castle:
// the castle in progress is shown and the finished one keeps its health.
TEST_F(CastleRules, WithoutRepairFinishedCastlesNeitherAgeNorTakeTheStage) {
    CastleData done;
    done.Id = 0;
    done.castleState = CastleState::finished;
    done._zonesState.Add(ZoneTypes::Entrance, 40);
    done._zonesDerelict.Add(ZoneTypes::Entrance, 12);
    // A grace count of 0 lets decay apply at the first ChangeDerelict call; a freshly created zone
    // starts with 3.
    done._notDerelictCounter.Add(ZoneTypes::Entrance, 0);
    CastleData open;
    open.Id = 1;
    open.castleState = CastleState::available;
    player.CastlesData = {done, open};
    player.CurrentLevelNumber = 20;
    player.RiviveDialogLevelNumber = -1; // no story switch due
    CastleCatalogues none;
    EXPECT_EQ(CastleProgress(player, none, random).GetNeededCastleID(0), 0) << "shown for its repair";

    // The setting belongs to the class and not to one player, so it must be put back before the
    // test ends. The checks in between are EXPECT and not ASSERT, because a failed ASSERT would
    // return early and leave it off.
    rw::profile::UserData::ZonesCanBeRepaired() = false;
    EXPECT_EQ(CastleProgress(player, none, random).GetNeededCastleID(0), 1);
    player.ChangeDerelict(true);
    EXPECT_EQ(player.CastlesData[0]._zonesState[ZoneTypes::Entrance], 40);
    rw::profile::UserData::ZonesCanBeRepaired() = true;
    player.ChangeDerelict(true);
    // One ageing step takes the zone's decay from its health: 40 - 12 = 28.
    EXPECT_EQ(player.CastlesData[0]._zonesState[ZoneTypes::Entrance], 28);
}

TEST_F(CastleRules, StoryLevelSwitchLandsOnTheNewCastle) {
    CastleCatalogues catalogues = Catalogues({4, 4, 4, 4, 4, 4, 4});
    CastleProgress progress(player, catalogues, random);
    progress.CheckCastlesData();
    player.CastlesData[0].castleState = CastleState::finished;
    player.CastlesData[1].castleState = CastleState::available;
    // Equal numbers make the story rule apply. The check then has to move CurrentCastle itself,
    // from the finished castle 0 to the open castle 1.
    player.CurrentLevelNumber = player.RiviveDialogLevelNumber = 12;
    player.CurrentCastle = 0;
    progress.CheckCastlesData();
    EXPECT_EQ(player.CurrentCastle, 1);
}

// ---------------------------------------------------------------------------------------------
// Records are found by Id.

TEST_F(CastleRules, ShiftedListIsReadByIdAndKeptInOrder) {
    // An older game lost castle 2's template: every later record sits one place early.
    for (int id : {0, 1, 3, 4}) {
        CastleData castle;
        castle.Id = id;
        castle.castleState = id <= 1 ? CastleState::finished : CastleState::locked;
        // Health of ten times the Id tells which record was read: castle 3 must give 30, while
        // reading position 3 would give 40 from castle 4.
        castle._zonesState.Add(ZoneTypes::Entrance, 10 * id);
        player.CastlesData.push_back(castle);
    }
    CastleCatalogues catalogues = Catalogues({4, 4, 4, 4, 4, 4, 4});
    CastleProgress progress(player, catalogues, random);

    EXPECT_EQ(progress.GetPercentOfAllDerelictParts(3), 30);
    // An id without a record gives 0, whether it falls in a gap, is negative or is too large.
    // FindCastleById returns null for a gap, so its callers must check.
    EXPECT_EQ(progress.GetPercentOfAllDerelictParts(2), 0);
    EXPECT_EQ(progress.GetPercentOfAllDerelictParts(-1), 0);
    EXPECT_EQ(progress.GetPercentOfAllDerelictParts(99), 0);
    EXPECT_EQ(player.FindCastleById(4)->Id, 4);
    EXPECT_EQ(player.FindCastleById(2), nullptr);

    progress.CheckCastlesData();
    std::vector<int> ids;
    for (const CastleData& castle : player.CastlesData) {
        ids.push_back(castle.Id);
    }
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 4, 2, 5, 6})); // appended, nothing moved
    // The missing castle opens at once because castle 1 is finished, even though its record now
    // sits behind that of castle 4.
    EXPECT_EQ(player.FindCastleById(2)->castleState, CastleState::available);

    // Finishing castle 1 again opens 2, the record with Id 2, not position 2.
    player.CurrentCastle = 3;
    progress.CheckFinalBougthUpgrade(true);
    // Castle 3 sits at position 2 and castle 4 at position 3. Using the id as a position would
    // have finished castle 4 and opened the record behind it.
    EXPECT_EQ(player.FindCastleById(3)->castleState, CastleState::finished);
    EXPECT_EQ(player.FindCastleById(4)->castleState, CastleState::available);
    EXPECT_EQ(player.CastlesData[2].Id, 3);
}

TEST_F(CastleRules, FinalPurchaseUnlocksOnlyTheNextRegularCastle) {
    CastleCatalogues catalogues = Catalogues({4, 4, 4, 4, 4, 4, 4});
    CastleProgress progress(player, catalogues, random);
    progress.CheckCastlesData();
    player.CurrentCastle = 2;
    // The argument says whether the purchase was the last one. With false nothing changes and -1
    // reports that no castle was unlocked.
    EXPECT_EQ(progress.CheckFinalBougthUpgrade(false), -1);
    EXPECT_EQ(player.CastlesData[2].castleState, CastleState::locked);
    // The return value is the id of the castle just opened. The current castle becomes finished
    // whatever its state was before; here it was still locked.
    EXPECT_EQ(progress.CheckFinalBougthUpgrade(true), 3);
    EXPECT_EQ(player.CastlesData[2].castleState, CastleState::finished);
    EXPECT_EQ(player.CastlesData[3].castleState, CastleState::available);

    player.CurrentCastle = 6;
    // Castle 6 is the last regular one, so it is finished with no successor and the result is
    // again -1.
    EXPECT_EQ(progress.CheckFinalBougthUpgrade(true), -1);
    EXPECT_EQ(player.CastlesData[6].castleState, CastleState::finished);
}

// ---------------------------------------------------------------------------------------------
// Prices.

TEST_F(CastleRules, PriceRuleRoundsDownPerCastle) {
    // Castle 1 charges three quarters and castle 2 half; the other ids tried pay in full.
    // Fractions are dropped: 999 gives 749.25 and so 749, or 499.5 and so 499, and a price of 1
    // becomes 0 in both castles.
    struct Case {
        int price, castle, expected;
    };
    for (const Case& c : std::vector<Case>{{1000, 1, 750}, {1000, 2, 500}, {999, 1, 749}, {999, 2, 499},
                                           {1, 1, 0}, {1, 2, 0}, {999, 0, 999}, {999, 3, 999}, {999, 6, 999},
                                           {999, 30, 999}, {0, 1, 0}}) {
        EXPECT_EQ(CastleProgress::PriceAdjuster(c.price, c.castle), c.expected)
            << c.price << " in castle " << c.castle;
    }
}

TEST_F(CastleRules, PriceComesFromTheShownCastlesCatalogue) {
    CastleCatalogues catalogues;
    CastleUpgradesSO first = Catalogue("a", {1000, 999});
    // Pushing an element of the same vector is allowed, as push_back must work even when the
    // storage moves. The new item is a copy, so changing its price leaves the first a0 at 1000.
    first.castleUpgradeItems.push_back(first.castleUpgradeItems[0]);
    first.castleUpgradeItems.back().price = 5; // a second item of the same name: the first counts
    catalogues.Add(CastleTemplate{1, false, first});
    catalogues.Add(CastleTemplate{2, false, Catalogue("b", {400})});
    CastleProgress progress(player, catalogues, random);

    player.CurrentCastle = 1;
    EXPECT_EQ(progress.GetUpgradePrice("a0"), 750);
    EXPECT_EQ(progress.GetUpgradePrice("a1"), 749);
    // The lookup covers only the catalogue of the current castle and compares names exactly, case
    // included. An unknown name gives a price of 0 and not an error, so 0 does not by itself mean
    // that an element is free.
    EXPECT_EQ(progress.GetUpgradePrice("b0"), 0); // another castle's element
    EXPECT_EQ(progress.GetUpgradePrice("A0"), 0);
    player.CurrentCastle = 2;
    EXPECT_EQ(progress.GetUpgradePrice("b0"), 200);
    player.CurrentCastle = 5; // no template
    EXPECT_EQ(progress.GetUpgradePrice("a0"), 0);
}

TEST_F(CastleRules, RepricingCopiesUpToTheShorterList) {
    rw::profile::CastleUpgradesPriceData tables;
    tables.priceA = {1, 2};
    tables.priceB = {7, 8, 9, 10};
    CastleUpgradesSO catalogue = Catalogue("x", {50, 50, 50});
    // The default type reads priceA. Its two entries cover the first two items, and the third
    // keeps its 50.
    catalogue.UpdatePriceData(tables);
    EXPECT_EQ(catalogue.castleUpgradeItems[0].price, 1);
    EXPECT_EQ(catalogue.castleUpgradeItems[2].price, 50);
    catalogue.upgradesPriceType = CastleUpgradesSO::PriceType::Type_B;
    catalogue.UpdatePriceData(tables);
    // Here the table is the longer one: 7, 8 and 9 are written and the 10 has no item to go to.
    EXPECT_EQ(catalogue.castleUpgradeItems[2].price, 9);
    // A type outside the named ones must not bring back priceA: the first item stays at 7, the
    // priceB value, and does not return to 1.
    catalogue.upgradesPriceType = static_cast<CastleUpgradesSO::PriceType>(7);
    catalogue.UpdatePriceData(tables);
    EXPECT_EQ(catalogue.castleUpgradeItems[0].price, 7);
}

// ---------------------------------------------------------------------------------------------
// The catalogue asset.

class CastleCatalogueAsset : public CastleRules {
protected:
    // The asset root is global, so it is saved before it is replaced. Setting it after the base
    // SetUp means that the base cannot overwrite it.
    void SetUp() override {
        CastleRules::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(fs::path(RUNEWICK_TEST_DATA) / "castles");
    }
    // Undoes SetUp in reverse order, so later tests, among them the one on the shipped catalogues,
    // load from the usual root again.
    void TearDown() override {
        eng::Assets::SetRoot(_savedRoot);
        CastleRules::TearDown();
    }

private:
    fs::path _savedRoot;
};

TEST_F(CastleCatalogueAsset, ReadsTheRecordFields) {
    CastleUpgradesSO catalogue = CastleUpgradesSO::Load(CastleUpgradesSO::AssetPath(0));
    // An ASSERT, because the items are indexed below and a short list would otherwise be read out
    // of bounds.
    ASSERT_EQ(catalogue.castleUpgradeItems.size(), 6u);
    EXPECT_EQ(catalogue.upgradesPriceData, "Data/Castles/CastleUpgradesPriceData");
    const CastleUpgradeItemSOData& gate = catalogue.castleUpgradeItems[0];
    EXPECT_EQ(gate.upgradeName, "gate");
    EXPECT_EQ(gate.price, 100);
    EXPECT_EQ(gate.upgradeIcon, "icon_gate");
    ASSERT_EQ(gate.startStateSprite.size(), 1u);
    EXPECT_EQ(gate.startStateSprite[0].sprite, "gate_ruin");
    EXPECT_FLOAT_EQ(gate.startStateSprite[0].position.x, -1.5f);
    EXPECT_EQ(gate.startStateSprite[0].sortingOrder, 3);
    EXPECT_EQ(gate.finishStateSprite[0].sprite, "gate_new");
    EXPECT_TRUE(gate.derelictData.derelictEffectNeed);
    EXPECT_FALSE(gate.derelictData.fireEffectNeed);
    EXPECT_FLOAT_EQ(gate.derelictData.smokePosition.z, -1.0f);
    EXPECT_EQ(catalogue.castleUpgradeItems[3].zoneType, ZoneTypes::Towers);
    // An item without start sprites loads with an empty list, so code that takes the first sprite
    // has to check for that.
    EXPECT_TRUE(catalogue.castleUpgradeItems[1].startStateSprite.empty());
}

TEST_F(CastleCatalogueAsset, BrokenOrMissingAssetsGiveEmptyCatalogues) {
    // Expected messages are registered before the loads that cause them. The text may be just a
    // part of the message, which lets one line stand for several castles.
    log.ExpectError("Castle catalogue is not a record: Data/Castles/Castle_1");
    log.ExpectWarning("Asset not found: Data/Castles/Castle_"); // 2 to 6
    EXPECT_TRUE(CastleUpgradesSO::Load(CastleUpgradesSO::AssetPath(1)).castleUpgradeItems.empty());

    CastleCatalogues loaded = CastleCatalogues::LoadRegular();
    ASSERT_NE(loaded.Find(0), nullptr);
    EXPECT_EQ(loaded.Find(0)->upgradesData.castleUpgradeItems.size(), 6u);
    // The two failures differ: a broken asset still yields a template, with no items in it, while
    // a missing asset yields no template and Find returns null.
    ASSERT_NE(loaded.Find(1), nullptr);
    EXPECT_TRUE(loaded.Find(1)->upgradesData.castleUpgradeItems.empty());
    EXPECT_EQ(loaded.Find(2), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Purchases on the records.

// The shipped catalogues read through the game's own loader: every regular castle sells whole
// groups of four, and castle 1's prices come out cut by a quarter.
TEST_F(CastleRules, ShippedCataloguesLoadInWholeGroups) {
    CastleCatalogues shipped = CastleCatalogues::LoadRegular();
    for (int id = 0; id < rw::profile::Consts::CASTLES_AMOUNT; ++id) {
        const CastleTemplate* castle = shipped.Find(id);
        // Stops the test before the null pointer would be used on the next line.
        ASSERT_NE(castle, nullptr) << "castle " << id;
        const auto& items = castle->upgradesData.castleUpgradeItems;
        EXPECT_FALSE(items.empty()) << "castle " << id;
        EXPECT_EQ(items.size() % 4, 0u) << "castle " << id;
        for (const auto& item : items) {
            EXPECT_FALSE(item.finishStateSprite.empty()) << item.upgradeName;
            EXPECT_TRUE(eng::Assets::Exists(item.upgradeIcon + ".png")) << item.upgradeName;
        }
    }
    const auto& first = shipped.Find(1)->upgradesData.castleUpgradeItems[0];
    // Multiplying before dividing matters in integers: 999 * 3 / 4 is 749, while 999 / 4 * 3 would
    // be 747.
    EXPECT_EQ(CastleProgress::PriceAdjuster(first.price, 1), first.price * 3 / 4);
}

// Base for the purchase tests. A test calls Start first, since both pointers are empty until then.
class CastlePurchase : public CastleRules {
protected:
    void Start(const std::vector<int>& sizes, int gold) {
        // The order is fixed: the progress object needs the catalogues, the queue needs the
        // records that CheckCastlesData creates, and only then can an element be bought.
        catalogues = Catalogues(sizes);
        progress = std::make_unique<CastleProgress>(player, catalogues, random);
        progress->CheckCastlesData();
        purchase = std::make_unique<RestorePurchase>(*progress);
        purchase->BuildQueue();
        player.Gold = gold;
    }
    // Buys by position in the castle, not by position in the open group, with the blocking flag
    // off.
    rw::castles::PurchaseResult Buy(int number) { return purchase->TryBuyItem(number, false); }

    // Members are destroyed in reverse order, so the purchase goes before the progress object it
    // was given, and that one before the catalogues. Keep this declaration order.
    CastleCatalogues catalogues;
    std::unique_ptr<CastleProgress> progress;
    std::unique_ptr<RestorePurchase> purchase;
};

TEST_F(CastlePurchase, GroupsOpenFourAtATimeUntilTheCastleIsDone) {
    Start({10, 4, 4, 4, 4, 4, 4}, 100000); // 4 + 4 + a short last group of 2
    // Stays valid through the purchases only because none of them adds or removes a castle record.
    const CastleData& castle = player.CastlesData[0];
    EXPECT_EQ(purchase->currentUpgradesQueue(), (std::vector<int>{0, 1, 2, 3}));

    auto first = Buy(2);
    EXPECT_TRUE(first.bought());
    EXPECT_FALSE(first.groupComplete);
    EXPECT_EQ(first.price, 100);
    EXPECT_EQ(player.Gold, 99900);
    // A bought element waits until its whole group is paid for, and is not finished at once. It
    // already counts as bought, so a second attempt is refused.
    EXPECT_EQ(castle.upgradesStates[2].elementState, Element::waitingForQueue);
    EXPECT_EQ(Buy(2).check, BuyCheck::AlreadyBought);
    EXPECT_EQ(Buy(4).check, BuyCheck::NotAvailable);

    Buy(0);
    Buy(1);
    auto fourth = Buy(3);
    EXPECT_TRUE(fourth.groupComplete);
    EXPECT_FALSE(fourth.final);
    EXPECT_EQ(fourth.nextGroup, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(purchase->startIndexOfUpgradeElementQueue(), 4);
    // The fourth purchase moves the whole group from waiting to finished and opens the next four
    // in one step; the last two stay locked. The group was bought in the order 2, 0, 1, 3, so the
    // order within it does not matter.
    EXPECT_EQ(States(castle), (std::vector<Element>{Element::finished, Element::finished, Element::finished,
                                                    Element::finished, Element::available, Element::available,
                                                    Element::available, Element::available, Element::locked,
                                                    Element::locked}));
    for (int n : {4, 5, 6, 7}) {
        Buy(n);
    }
    // The short last group opens only the two elements there are.
    EXPECT_EQ(purchase->currentUpgradesQueue(), (std::vector<int>{8, 9}));
    EXPECT_FALSE(Buy(8).groupComplete);
    auto last = Buy(9);
    // The purchase that leaves no further group also finishes the castle and opens the next one,
    // so the result carries both facts.
    EXPECT_TRUE(last.final);
    EXPECT_EQ(last.unlockedCastleId, 1);
    EXPECT_EQ(castle.castleState, CastleState::finished);
    EXPECT_EQ(player.CastlesData[1].castleState, CastleState::available);
    EXPECT_EQ(player.Gold, 100000 - 10 * 100);
}

TEST_F(CastlePurchase, EveryPathChecksGoldAndTheBlock) {
    // With prices of 100, this gold pays for one element and leaves 50, too little for a second.
    Start({4, 4, 4, 4, 4, 4, 4}, 150);
    // The block wins over everything else: element 0 is available and affordable here.
    EXPECT_EQ(purchase->TryBuyItem(0, true).check, BuyCheck::Blocked);
    EXPECT_EQ(Buy(-1).check, BuyCheck::NoElement);
    EXPECT_EQ(Buy(4).check, BuyCheck::NoElement);
    EXPECT_TRUE(Buy(0).bought());
    // CheckBuy answers without buying. The attempt after it gives the same answer and leaves both
    // the gold and the element's state as they were.
    EXPECT_EQ(purchase->CheckBuy(1, false), BuyCheck::NotEnoughGold);
    EXPECT_EQ(Buy(1).check, BuyCheck::NotEnoughGold);
    EXPECT_EQ(player.Gold, 50);
    EXPECT_EQ(player.CastlesData[0].upgradesStates[1].elementState, Element::available);

    EXPECT_FALSE(progress->CheckAvailableUpgrades(purchase->currentUpgradesQueue()));
    player.Gold = 100;
    // Gold equal to the price is enough.
    EXPECT_TRUE(progress->CheckAvailableUpgrades(purchase->currentUpgradesQueue()));
    EXPECT_FALSE(progress->CheckAvailableUpgrades({0})); // bought, whatever the gold
}

TEST_F(CastlePurchase, LongerSavedListIsPairedToTheCatalogueAndKept) {
    Start({4, 4, 4, 4, 4, 4, 4}, 1000);
    // Saved by a game whose castle 0 had six elements.
    auto& states = player.CastlesData[0].upgradesStates;
    // Start has already built the queue from four states, so the mismatch is first met by the
    // BuildQueue call below.
    states.push_back({"retired_a", Element::locked});
    states.push_back({"retired_b", Element::available});
    log.ExpectWarning("Castle 0: 6 saved element states for 4 catalogue elements; the first 4 are used");
    purchase->BuildQueue();
    EXPECT_EQ(purchase->currentUpgradesQueue(), (std::vector<int>{0, 1, 2, 3}));
    // Position 5 exists in the saved list and is even marked available, but it lies past the four
    // catalogue elements and cannot be bought.
    EXPECT_EQ(Buy(5).check, BuyCheck::NoElement);
    for (int n : {0, 1, 2}) {
        Buy(n);
    }
    auto last = Buy(3);
    // Four purchases finish the castle; the surplus states neither delay that nor change, and they
    // remain in the player's data.
    EXPECT_TRUE(last.final);
    ASSERT_EQ(states.size(), 6u);
    EXPECT_EQ(states[4].upgradeName, "retired_a");
    EXPECT_EQ(states[4].elementState, Element::locked);
    EXPECT_EQ(states[5].elementState, Element::available);
    // The mismatch is reported once, although purchases and a new group check follow the rebuild.
    EXPECT_EQ(log.Count("saved element states"), 1);
}

TEST_F(CastlePurchase, ShorterSavedListSellsOnlyWhatItHolds) {
    Start({8, 4, 4, 4, 4, 4, 4}, 1000);
    auto& states = player.CastlesData[0].upgradesStates;
    // Cuts the saved list below the catalogue's eight, so elements 6 and 7 have no state to
    // change.
    states.resize(6);
    log.ExpectWarning("6 saved element states for 8 catalogue elements");
    purchase->BuildQueue();
    for (int n : {0, 1, 2}) {
        Buy(n);
    }
    auto fourth = Buy(3);
    // The second group is cut to the two saved states left. No states are added for the rest, and
    // the sixth purchase already counts as final.
    EXPECT_EQ(fourth.nextGroup, (std::vector<int>{4, 5}));
    EXPECT_EQ(states.size(), 6u);
    Buy(4);
    EXPECT_TRUE(Buy(5).final);
}

// ---------------------------------------------------------------------------------------------
// Rewards.

TEST_F(CastleRules, CompletionRewardIsGrantedAsDrawn) {
    CastleCatalogues none;
    bool feather = false;
    for (uint64_t seed = 0; seed < 60; ++seed) {
        // A new player for each seed starts with nothing, so the whole balance can be compared
        // with the single reward.
        rw::profile::UserData fresh;
        eng::Random rng(seed);
        auto reward = CastleProgress(fresh, none, rng).CreateCastleCompletionReward(false);
        SCOPED_TRACE(seed);
        EXPECT_NE(reward.type, CastleCompletionRewardType::PhoenixFeather);
        switch (reward.type) {
        case CastleCompletionRewardType::Gold:
            EXPECT_EQ(fresh.Gold, reward.amount);
            EXPECT_GE(reward.amount, 3000);
            EXPECT_LE(reward.amount, 5000);
            EXPECT_EQ(reward.sprite, "DR_Gold");
            break;
        case CastleCompletionRewardType::Gem:
            EXPECT_EQ(fresh.Gem, reward.amount);
            EXPECT_GE(reward.amount, 5);
            EXPECT_LE(reward.amount, 9);
            break;
        // The remaining types share one range of amounts, 1 to 4; their balances are not compared
        // here.
        default:
            EXPECT_GE(reward.amount, 1);
            EXPECT_LE(reward.amount, 4);
        }
        // A second generator with the same seed is needed because the first has already been
        // advanced by its own draw.
        eng::Random again(seed);
        rw::profile::UserData other;
        auto later = CastleProgress(other, none, again).CreateCastleCompletionReward(true);
        // The feather is one possible draw, not a certain one, so the flag remembers whether at
        // least one of the 60 seeds gave it.
        feather = feather || later.type == CastleCompletionRewardType::PhoenixFeather;
        if (later.type == CastleCompletionRewardType::PhoenixFeather) {
            EXPECT_EQ(other.PhoenixFeathersCount, 1);
            EXPECT_EQ(later.sprite, "PhoenixFeather");
        }
    }
    EXPECT_TRUE(feather);
}

TEST_F(CastleRules, EventRewardAlwaysHasEightEntries) {
    CastleCatalogues none;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        rw::profile::UserData fresh;
        eng::Random rng(seed);
        auto rewards = CastleProgress(fresh, none, rng).CreateEventCastleReward();
        SCOPED_TRACE(seed);
        // The size is asserted before the fixed positions are read; each position stands for one
        // kind of reward.
        ASSERT_EQ(rewards.size(), 8u);
        EXPECT_EQ(rewards[0].sprite, "icon_gem");
        EXPECT_EQ(rewards[0].amount % 5, 0);
        EXPECT_EQ(fresh.Gem, rewards[0].amount);
        EXPECT_EQ(rewards[1].sprite, "ticket");
        EXPECT_EQ(fresh.BingoTickets, rewards[1].amount);
        EXPECT_EQ(fresh.PhoenixFeathersCount, rewards[2].amount);
        // Three entries share this container and may fall on the same item, so the sums are
        // compared and not the single counts. The two power-up entries below are handled in the
        // same way.
        int donkey = 0;
        for (int v : fresh.DonkeyItems.Values()) {
            donkey += v;
        }
        EXPECT_EQ(donkey, rewards[3].amount + rewards[4].amount + rewards[5].amount);
        int powerUps = 0;
        for (int v : fresh.PowerUpCounter.Values()) {
            powerUps += v;
        }
        EXPECT_EQ(powerUps, rewards[6].amount + rewards[7].amount);
    }
    // One seed, one draw: the same reward twice.
    rw::profile::UserData a;
    rw::profile::UserData b;
    // Two generators, since sharing one would make the second reward continue the sequence of the
    // first.
    eng::Random ra(7);
    eng::Random rb(7);
    auto first = CastleProgress(a, none, ra).CreateEventCastleReward();
    auto second = CastleProgress(b, none, rb).CreateEventCastleReward();
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].sprite, second[i].sprite);
        EXPECT_EQ(first[i].amount, second[i].amount);
    }
}


// ---------------------------------------------------------------------------------------------
// The chain link.

class NextLink : public eng::Component, public rw::core::IChainHandler {
public:
    // Counts the calls, which shows both that the handover happened and that it happened only
    // once.
    int handled = 0;
    // This link is the end of the chain: it hands the argument back without keeping it, and Handle
    // passes nothing on.
    IChainHandler* SetNext(IChainHandler* handler) override { return handler; }
    void Handle() override { ++handled; }
    eng::Component& LinkComponent() override { return *this; }
};

TEST_F(CastleRules, ChainLinkHandsOverAtOnceWithoutASwitch) {
    auto* castles = engine().CreateGameObject("castles")->AddComponent<rw::castles::CastlesUpgradesController>();
    auto* next = engine().CreateGameObject("next")->AddComponent<NextLink>();
    rw::core::ChainLinkRef ref = rw::core::ChainLinkRef::Of(castles);
    ASSERT_TRUE(ref);
    ref.Get()->Handle(); // no successor yet: nothing to call
    // SetNext returns the handler it was given, so that links can be joined in one expression.
    EXPECT_EQ(ref.Get()->SetNext(next), next);
    ref.Get()->Handle();
    EXPECT_EQ(next->handled, 1); // within the call, no frame stepped
    // The link logs on both calls, with and without a successor, while the successor itself was
    // reached once.
    EXPECT_EQ(log.Count("CastlesUpgradesController is handling"), 2);
}


TEST_F(CastleRules, ShownRewardsAreDrawnOncePerVisit) {
    auto* gm = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
    auto* castles = engine().CreateGameObject("castles")->AddComponent<rw::castles::CastlesUpgradesController>();
    eng::Random::Rules().Seed(11);
    // Hides the fixture's player: the controller pays into the game manager's profile, so the
    // balances must be read there.
    rw::profile::UserData& player = gm->Player();
    player.Gem = 0;
    const auto& first = castles->GetEventCastleCompletionReward();
    ASSERT_EQ(first.size(), 8u);
    // Read after the first draw has been paid out, so an equal balance after the second call means
    // that the stored reward was returned and not granted again.
    int gems = player.Gem;
    EXPECT_EQ(castles->GetEventCastleCompletionReward().size(), 8u);
    EXPECT_EQ(player.Gem, gems); // nothing granted twice

    // Get draws only when nothing was drawn in this visit, and then grants nothing more.
    auto drawn = castles->GetCastleCompletionReward(false);
    EXPECT_TRUE(castles->castleCompletionRewardCreated);
    // Both balances are noted after the first reward, since the draw may pay in gold, in gems or
    // in something else.
    int gold = player.Gold;
    int gem = player.Gem;
    auto again = castles->GetCastleCompletionReward(false);
    EXPECT_EQ(again.sprite, drawn.sprite);
    EXPECT_EQ(again.amount, drawn.amount);
    EXPECT_EQ(std::make_tuple(player.Gold, player.Gem), std::make_tuple(gold, gem));
}

} // namespace
