/*
 * Tests the saved player profile: the values it is constructed with, the values SetDefaults gives
 * a new player, its JSON form, and the rules for analytics events, castle states and choosing a
 * level. The fixture hooks the profile's static callbacks, so the tests can count language picks
 * and list the sent events. New profiles are compared with a stored golden file, first member by
 * member and then as text. A damaged save checks that absent or unreadable members fall back to
 * the constructed values while unknown enumeration numbers survive a load and a save. Tests that
 * need a new player go through NewProfile; those that need an empty event list start from a bare
 * Profile.
 */
#include "profile/UserData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "profile/CastleData.h"
#include "profile/GameData.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Profile = rw::profile::UserData;
using rw::profile::AnalyticsEvent;
using rw::profile::CastleData;
using rw::profile::EDerelictionState;

// The stored form of a new profile, made with the fixture's seeded game-rule random source and
// manual clock. To regenerate it after a deliberate change of the record, check the change by
// eye and run:
//   RUNEWICK_REGENERATE_GOLDEN=1 build/<dir>/tests/runewick_tests
//   --gtest_filter=UserData.NewProfileMatchesTheGoldenJson
const fs::path kGoldenPath = fs::path(RUNEWICK_TEST_DATA) / "profile" / "new_profile.json";

// Binary mode keeps line endings as they are, since the golden text is compared byte for byte. A
// file that can't be opened gives an empty string, which the caller has to check for.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The exact text of the golden file: two-space indent and a closing newline. The same function
// writes the file and checks against it, so a change here calls for regenerating it.
std::string StoredText(const Profile& profile) {
    return Json(profile).dump(2) + "\n";
}

// The path of the first member where the two differ, or empty when they are equal.
std::string FirstDifference(const Json& expected, const Json& actual, const std::string& path = "") {
    // A parsed 1 is unsigned and a written 1 signed: numbers compare by value.
    if (expected.type() != actual.type() && !(expected.is_number() && actual.is_number())) {
        return path + " (type differs)";
    }
    // Both objects are walked in step, so the order of members counts as well as their values.
    // Expected {"a":1,"b":2} against {"b":2,"a":1} gives "/a (expected here, found b)".
    if (expected.is_object()) {
        auto e = expected.begin();
        auto a = actual.begin();
        for (; e != expected.end() && a != actual.end(); ++e, ++a) {
            if (e.key() != a.key()) {
                return path + "/" + e.key() + " (expected here, found " + a.key() + ")";
            }
            // The recursion carries the path down, so the innermost difference comes back with its
            // full path, and an empty result means this member is equal.
            if (std::string d = FirstDifference(e.value(), a.value(), path + "/" + e.key()); !d.empty()) {
                return d;
            }
        }
        // At most one of the two still has members here, because the loop ends as soon as either
        // runs out.
        if (e != expected.end()) {
            return path + "/" + e.key() + " (missing)";
        }
        if (a != actual.end()) {
            return path + "/" + a.key() + " (unexpected)";
        }
        return "";
    }
    // Shared elements are compared before the lengths, so [1,2] against [1,3,4] reports "/1:
    // expected 2, got 3" and not the length.
    if (expected.is_array()) {
        for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
            if (std::string d = FirstDifference(expected[i], actual[i], path + "/" + std::to_string(i));
                !d.empty()) {
                return d;
            }
        }
        return expected.size() == actual.size() ? "" : path + " (length differs)";
    }
    return expected == actual ? "" : path + ": expected " + expected.dump() + ", got " + actual.dump();
}

// Shares its name with the profile class, which is why the tests reach that class through the
// alias Profile. The callbacks it installs are static and capture this, so they must not outlive
// the test's own fixture object.
class UserData : public rwtest::EngineTest {
protected:
    void SetUp() override {
        rwtest::EngineTest::SetUp();
        Profile::OnPickDeviceLanguage = [this] { ++languagePicks; };
        Profile::OnSendAnalyticsEvent = [this](const std::string& name, bool) { sent.push_back(name); };
    }
    void TearDown() override {
        // Cleared before the base class tears down, so no later call can reach the counters of a
        // destroyed fixture.
        Profile::OnPickDeviceLanguage = nullptr;
        Profile::OnSendAnalyticsEvent = nullptr;
        rwtest::EngineTest::TearDown();
    }

    // Construction alone leaves the bare values; SetDefaults turns them into those of a new
    // player. Each call also has side effects a test must allow for: it picks a language, sends
    // the two opening events and draws from the game-rule random source for the shuffle.
    Profile NewProfile() {
        Profile profile;
        profile.SetDefaults();
        return profile;
    }

    int languagePicks = 0;
    // Event names in the order they were sent; the callback's bool is ignored.
    std::vector<std::string> sent;
};

// Turns enumeration keys into plain numbers in the dictionary's own order, so a comparison with
// Range checks the order as well as the set of keys.
template <typename Dict> std::vector<int> KeyNumbers(const Dict& dict) {
    std::vector<int> keys;
    for (const auto& key : dict.Keys()) {
        keys.push_back(static_cast<int>(key));
    }
    return keys;
}

// Both ends are included: Range(0, 6) holds seven numbers. A first above last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v) {
        values.push_back(v);
    }
    return values;
}

TEST_F(UserData, ConstructionGivesTheValuesThatAbsentMembersReadBackAs) {
    // SetDefaults is deliberately not called: CurrentLevelNumber is 0 here but 1 for a new player,
    // and SavedLevel is 0 here but -1 there.
    Profile profile;
    EXPECT_EQ(profile.LastSaveTime, -1);
    EXPECT_EQ(profile.bubbleMessagesShow, 1);
    EXPECT_EQ(profile.DonkeyEnergy, 4);
    EXPECT_EQ(profile.CurrentLevelNumber, 0);
    EXPECT_EQ(profile.SavedLevel, 0);
    EXPECT_FALSE(profile.Tutorials);
    EXPECT_EQ(profile.MusicVolume, 0.0f);
    EXPECT_TRUE(profile.PowerUpCounter.Keys().empty());
    EXPECT_TRUE(profile.AnalyticEvents.empty());
    EXPECT_EQ(profile.MatchBoardData, nullptr);
    EXPECT_EQ(profile.RestorePanelArrowId, -1);
}

TEST_F(UserData, NewProfileHasTheValuesOfANewPlayer) {
    const Profile profile = NewProfile();
    // Read after the profile was made, yet it can be compared exactly because the fixture's clock
    // only moves by hand.
    const int64_t now = eng::Clock::Now().ticks;

    EXPECT_EQ(profile.CurrentLevelNumber, 1);
    EXPECT_EQ(profile.SavedLevel, -1);
    EXPECT_EQ(profile.Gem, 0);
    EXPECT_EQ(profile.Gold, 0);
    EXPECT_EQ(profile.AvatarId, 1);
    EXPECT_EQ(profile.DonkeyFood, 100);
    EXPECT_EQ(profile.DonkeyHealth, 100);
    EXPECT_EQ(profile.DonkeyEnergy, 4);
    EXPECT_EQ(profile.MiningCartsCount, 1);
    EXPECT_EQ(profile.LastExpiredCastleId, 6);
    EXPECT_EQ(profile.PreviousEnemy, rw::profile::BattleEnemyLogicDifficult::None);
    EXPECT_EQ(profile.RestorePanelArrowId, -1);
    EXPECT_EQ(profile.MinigamesLevels, std::vector<int>(5, 0));
    EXPECT_FLOAT_EQ(profile.VoiceVolume, 0.6f);

    // Every power-up type, None included, in ascending order.
    EXPECT_EQ(KeyNumbers(profile.PowerUpCounter), Range(0, 6));
    EXPECT_EQ(profile.PowerUpCounter.Values(), std::vector<int>(7, 1));
    EXPECT_EQ(profile.PowerUpsState.Values(), std::vector<int>(7, -1));
    EXPECT_EQ(profile.PowerUpsUpgradeLevel.Values(), std::vector<int>(7, 0));
    EXPECT_EQ(KeyNumbers(profile.InventoryItems), Range(6, 23));
    EXPECT_EQ(KeyNumbers(profile.ChipUpgrades), Range(0, 12));

    EXPECT_EQ(KeyNumbers(profile.DonkeyItems), Range(0, 5));
    // Key 0 starts with 1 and the keys 1 to 5 with 3 each.
    EXPECT_EQ(profile.DonkeyItems.Values(), (std::vector<int>{1, 3, 3, 3, 3, 3}));

    std::vector<int> push = profile.RandomizedPushNotifications;
    // The order is random, so a sorted copy is compared: it matches only if each number from 0 to
    // 7 occurs exactly once.
    std::sort(push.begin(), push.end());
    EXPECT_EQ(push, Range(0, 7));

    EXPECT_EQ(profile.AnalyticEvents, (std::vector<AnalyticsEvent>{AnalyticsEvent::yy_0000_010_first_open,
                                                                   AnalyticsEvent::yy_0000_020_splash}));
    EXPECT_EQ(static_cast<int>(profile.AnalyticEvents[0]), 8);
    EXPECT_EQ(static_cast<int>(profile.AnalyticEvents[1]), 9);
    EXPECT_EQ(sent, (std::vector<std::string>{"yy_0000_010_first_open", "yy_0000_020_splash"}));
    EXPECT_EQ(languagePicks, 1);

    for (int64_t ticks :
         {profile.lastLoginDateTicks, profile.CartMiningStartTime, profile.DonkeyEnergyRefillStartTime,
          profile.LastBingoResetTicks, profile.RuvureduvResetTicks}) {
        EXPECT_EQ(ticks, now);
    }
    // One day ahead of the other login time, unlike the timestamps above, which all equal the
    // current time.
    EXPECT_EQ(profile.LastLoginDateTicksForEvents, now + eng::DateTime::TicksPerDay);
    EXPECT_EQ(profile.LastSudokuResetTicks, 0);
}

TEST_F(UserData, TheShuffleOfPushNotificationsFollowsTheGameRuleStream) {
    eng::Random::Rules().Seed(1);
    const std::vector<int> first = NewProfile().RandomizedPushNotifications;
    // Seeding again restarts the stream, so the second profile must draw the same order as the
    // first.
    eng::Random::Rules().Seed(1);
    EXPECT_EQ(NewProfile().RandomizedPushNotifications, first);
    std::set<std::vector<int>> orders;
    // No seeding inside the loop: each profile carries on from where the stream stood, so the
    // orders should differ.
    for (int i = 0; i < 20; ++i) {
        orders.insert(NewProfile().RandomizedPushNotifications);
    }
    EXPECT_GT(orders.size(), 1u) << "the list is shuffled, not left in order";
}

TEST_F(UserData, NewProfileMatchesTheGoldenJson) {
    const Profile profile = NewProfile();
    const Json actual = profile;

    // Only the presence of the variable counts, whatever its value. The temporary stream closes at
    // the end of its statement, so the file is complete before the test is skipped.
    if (std::getenv("RUNEWICK_REGENERATE_GOLDEN") != nullptr) {
        std::ofstream(kGoldenPath, std::ios::binary) << StoredText(profile);
        GTEST_SKIP() << "wrote " << kGoldenPath;
    }

    const std::string golden = ReadText(kGoldenPath);
    // Has to stop the test, since parsing an empty text would throw.
    ASSERT_FALSE(golden.empty()) << "missing fixture " << kGoldenPath;
    const Json expected = Json::parse(golden);
    // Run before the text comparison because it names the member that differs, where two long
    // texts would be hard to read.
    EXPECT_EQ(FirstDifference(expected, actual), "");

    // Reading the stored form back and writing it again gives the same text.
    const Profile readBack = expected.get<Profile>();
    // Stricter than the comparison by value: a number written as 1.0 in place of 1 passes above
    // but fails here.
    EXPECT_EQ(StoredText(readBack), golden);

    // Never a missing member: the empty lists and maps are written out.
    EXPECT_EQ(actual["CastlesData"], Json::array());
    EXPECT_EQ(actual["CompletedQuests"], Json::array());
    // Maps are stored as two parallel arrays, so an empty one still writes both.
    EXPECT_EQ(actual["CastleMoves"], Json::parse(R"({"keys":[],"values":[]})"));
    // The level in progress of a new profile is a default record in its stored form.
    const Json& saved = actual["SavedLevelData"];
    EXPECT_EQ(saved["BoardPos"], Json::parse(R"({"x":0,"y":0})"));
    EXPECT_EQ(saved["BoardData"]["SequenceData"], Json::object());
    EXPECT_EQ(saved["BoardData"]["ActiveCaveIndex"], -1);
}

TEST_F(UserData, DamagedSaveLoadsWithDefaultsAndKeepsUnknownNumbers) {
    // Set up before the load, which is what raises the warning.
    log.ExpectWarning("Stored member 'Gem' could not be read");
    // An old or damaged save: most members missing, enumeration numbers no member has, and
    // one member of the wrong type.
    const Json stored = Json::parse(R"({
        "CurrentLevelNumber": 40,
        "Gem": "lots",
        "IntroOutroState": 9,
        "donkeyState": -4,
        "PreviousEnemy": 77,
        "AnalyticEvents": [8, 500],
        "PowerUpCounter": {"keys": [2, 99], "values": [3, 5]},
        "QuestsQueue": [200],
        "CurrentQuests": [{"QuestData": {"Name": 99, "Giver": 12, "Requirements": [{"RequirementType": 300}]}}],
        "CastlesData": [{"castleState": 9, "State": 11, "_zonesState": {"keys": [0, 44], "values": [100, 50]}}],
        "tutorialsSavingData": [{"tutorialName": 4000, "tutorialState": 8}],
        "SavedLevelData": {"Cells": {"keys": [3], "values": [{"ChipType": 555, "TileType": -9}]}}
    })");

    Profile profile = stored.get<Profile>();
    EXPECT_EQ(profile.CurrentLevelNumber, 40);
    // The text "lots" can't become a number, so Gem keeps its constructed 0 and the other members
    // still load.
    EXPECT_EQ(profile.Gem, 0);
    EXPECT_EQ(profile.LastSaveTime, -1);
    EXPECT_EQ(profile.DonkeyEnergy, 4);
    // Empty, not the new player's counts: loading falls back to the constructed values and does
    // not apply SetDefaults.
    EXPECT_TRUE(profile.DonkeyItems.Keys().empty());
    EXPECT_EQ(profile.CurrentDailyQuest.RequiredAmount, 0);
    ASSERT_EQ(profile.CastlesData.size(), 1u);
    EXPECT_EQ(profile.CastlesData[0].Delay, 0);
    ASSERT_EQ(profile.CurrentQuests.size(), 1u);
    EXPECT_FALSE(profile.CurrentQuests[0].Accepted);

    // Unknown numbers survive a load and the next save unchanged.
    const Json written = profile;
    for (const auto& [member, value] : std::vector<std::pair<Json::json_pointer, Json>>{
             {Json::json_pointer("/IntroOutroState"), 9},
             {Json::json_pointer("/donkeyState"), -4},
             {Json::json_pointer("/PreviousEnemy"), 77},
             {Json::json_pointer("/AnalyticEvents"), Json::parse("[8, 500]")},
             {Json::json_pointer("/PowerUpCounter/keys"), Json::parse("[2, 99]")},
             {Json::json_pointer("/QuestsQueue/0"), 200},
             {Json::json_pointer("/CurrentQuests/0/QuestData/Name"), 99},
             {Json::json_pointer("/CurrentQuests/0/QuestData/Requirements/0/RequirementType"), 300},
             {Json::json_pointer("/CastlesData/0/castleState"), 9},
             {Json::json_pointer("/CastlesData/0/State"), 11},
             {Json::json_pointer("/CastlesData/0/_zonesState/keys"), Json::parse("[0, 44]")},
             {Json::json_pointer("/tutorialsSavingData/0/tutorialState"), 8},
             {Json::json_pointer("/SavedLevelData/Cells/values/0/ChipType"), 555},
             {Json::json_pointer("/SavedLevelData/Cells/values/0/TileType"), -9}}) {
        // Adds the member's path to a failure, since the loop checks all of them on the same line.
        SCOPED_TRACE(member.to_string());
        EXPECT_EQ(written.at(member), value);
    }

    // Names of unknown numbers are their numbers; the rules handle them without a lookup.
    EXPECT_EQ(EnumName(profile.IntroOutroState), "9");
    EXPECT_EQ(EnumName(profile.CastlesData[0].castleState), "9");
    EXPECT_EQ(EnumName(profile.AnalyticEvents[1]), "500");
    EXPECT_FALSE(IsKnown(profile.PreviousEnemy));
    // The number 500 came in with the stored list [8, 500], so it counts as already recorded
    // although it has no name.
    profile.AddAnalyticsEvent(static_cast<AnalyticsEvent>(500));
    EXPECT_TRUE(sent.empty()) << "an event already in the list is not sent again";
    // An unknown state leaves Delay at its loaded 0; None would have set it to -1.
    profile.CastlesData[0].SetState(static_cast<EDerelictionState>(11));
    EXPECT_EQ(profile.CastlesData[0].Delay, 0);
}

TEST_F(UserData, AnalyticsEventsAreRecordedAndSentOncePerPlayer) {
    Profile profile;
    profile.AddAnalyticsEvent(AnalyticsEvent::level_completed);
    profile.AddAnalyticsEvent(AnalyticsEvent::level_completed);
    // The last argument is justAdd: store_open enters the list without being sent. The plain call
    // after it then finds the event recorded and sends nothing, so only level_completed appears in
    // sent.
    profile.AddAnalyticsEvent(AnalyticsEvent::store_open, false, true);
    profile.AddAnalyticsEvent(AnalyticsEvent::store_open);
    EXPECT_EQ(sent, std::vector<std::string>{"level_completed"}) << "justAdd records without sending, once";
    EXPECT_EQ(profile.AnalyticEvents,
              (std::vector<AnalyticsEvent>{AnalyticsEvent::level_completed, AnalyticsEvent::store_open}));

    log.ExpectError("Something is wrong with parsing to enum");
    profile.AddAnalyticsEvent(AnalyticsEvent::none);
    // The event none logs an error but is still appended to the list.
    EXPECT_EQ(profile.AnalyticEvents.back(), AnalyticsEvent::none);

    // The numbering is the stored form: reserved numbers stay taken by no real event.
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::ad_interstitial_watched), 130);
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::castle_upgrade_08), 133);
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::login_guest), 150);
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::rewarded_ad_complete), 154);
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::gems_ruvureduv_2ndplay), 195);
    EXPECT_EQ(rw::profile::ParseAnalyticsEvent("yy_0000_025_Orlusk_gdpr_terms_appear"),
              AnalyticsEvent::yy_0000_025_Orlusk_gdpr_terms_appear);
    EXPECT_EQ(static_cast<int>(AnalyticsEvent::yy_0000_025_Orlusk_gdpr_terms_appear), 174);
    // The number directly after 195 belongs to no event; adding one there means changing this
    // check.
    EXPECT_FALSE(IsKnown(static_cast<AnalyticsEvent>(196)));
}

TEST_F(UserData, CastleSetStateResetsMaintenanceAndDrawsTheDelay) {
    struct Case {
        EDerelictionState state;
        int maintenance, delay;
    };
    // The starting values 7 and 9 differ from every reset value, so a field left alone can be told
    // from one that was reset. The first two states give 0 and -1, while InDerelictionProcess
    // keeps both.
    for (Case c :
         {Case{EDerelictionState::None, 0, -1}, Case{EDerelictionState::NeededToDestroyUpgrade, 0, -1},
          Case{EDerelictionState::InDerelictionProcess, 7, 9}}) {
        SCOPED_TRACE(EnumName(c.state));
        CastleData castle;
        castle.MaintananceNeeded = 7;
        castle.Delay = 9;
        castle.SetState(c.state);
        EXPECT_EQ(castle.State, c.state);
        EXPECT_EQ(castle.MaintananceNeeded, c.maintenance);
        EXPECT_EQ(castle.Delay, c.delay);
    }

    std::set<int> delays;
    // Enough draws to see all four delays: were they equally likely, the chance of missing one in
    // 200 would be about 4 in 10^25. The exact set also rejects a 0 or a 5.
    for (int i = 0; i < 200; ++i) {
        CastleData castle;
        castle.MaintananceNeeded = 7;
        castle.SetState(EDerelictionState::WaitindToStartDerelicting);
        EXPECT_EQ(castle.MaintananceNeeded, 0);
        delays.insert(castle.Delay);
    }
    EXPECT_EQ(delays, (std::set<int>{1, 2, 3, 4}));
}

} // namespace

// The fixture's unnamed namespace is closed by now, but its names stay visible in the rest of the
// file.
TEST_F(UserData, RealLevelNumberCyclesThroughTheLevelsAfterTheTutorials) {
    // Levels up to 275 are played as numbered; after that the 260 levels from 16 to 275 repeat. So
    // 276 gives 16, 534 gives (534 - 16) % 260 + 16 = 274, and 536 starts the next round at 16.
    for (auto [level, real] : std::vector<std::pair<int, int>>{
             {1, 1}, {15, 15}, {275, 275}, {276, 16}, {534, 274}, {535, 275}, {536, 16}}) {
        Profile profile = NewProfile();
        profile.CurrentLevelNumber = level;
        EXPECT_EQ(profile.GetRealLevelNumber(), real) << level;
    }
}

TEST_F(UserData, NextLevelTakesTheRowsMapAndMirrorAndDropsASaveOfTheOtherTable) {
    rw::profile::GameData data;
    // Level 2 is in both tables with a different map and the opposite mirror flag, so the result
    // shows which row was used.
    data.LevelsData.dataArray = {{1, "level_a", 20, 1000, false, "", ""},
                                 {2, "level_b", 20, 1000, true, "", ""}};
    data.TestLevelsData.dataArray = {{2, "level_test", 20, 1000, false, "", ""}};

    Profile profile = NewProfile();
    profile.CurrentLevelNumber = 2;
    // Equal to the current level, which marks level 2 as having a saved board.
    profile.SavedLevel = 2;
    EXPECT_EQ(profile.GetNextLevelToPlay(data), "level_b");
    EXPECT_TRUE(profile.FlippedLevel);
    EXPECT_TRUE(profile.IsCurrentLevelSaved()) << "a balance-row save stays for its level";

    data.LevelTestingEnabled = true;
    // The list of tested levels is text. With testing enabled and level 2 listed, the same profile
    // now takes its row from the test table.
    data.ABTestingLevels = "2";
    EXPECT_EQ(profile.GetNextLevelToPlay(data), "level_test");
    EXPECT_FALSE(profile.FlippedLevel);
    EXPECT_FALSE(profile.IsCurrentLevelSaved()) << "the balance row's board does not fit the test map";
    EXPECT_TRUE(profile.IsCurrentLevelTested);
}
