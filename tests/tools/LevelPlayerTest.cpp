// The level tool's headless player on small fixture maps: a run to a win, a run out of moves,
// the seeded choice replaying a run, a board with no move at the start, two areas behind a
// gate, a portal and a cave played through, the checker's verdicts on levels that must fail,
// and its steps for chests, caves and busy boards, and a battle played turn by turn.

#include "tools/leveltool/LevelPlayer.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "board/MatchBoard.h"
#include "engine/core/Assets.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "tools/boardsim/BoardSim.h"
#include "tools/leveltool/LevelMoves.h"
#include "engine/core/Prefs.h"
#include "tests/support/Harness.h"
#include "tests/support/OwnEngineTest.h"
#include "hud/RunningLevel.h"
#include "tools/leveltool/LevelTool.h"

namespace {

namespace fs = std::filesystem;
using rw::tools::LevelOutcome;
using rw::tools::LevelPlayOptions;
using rw::tools::LevelPlayResult;
using rw::tools::PlayLevel;

const fs::path kBoards = fs::path(RUNEWICK_TEST_DATA) / "maps" / "boards";
const fs::path kOwnMaps = fs::path(RUNEWICK_TEST_DATA).parent_path() / "tools" / "data";

class LevelPlayerTest : public rwtest::OwnEngineTest {
protected:
    // A map played under level 12's row: moves count, no tutorial groups.
    static LevelPlayOptions OnMap(const fs::path& map, uint64_t seed = 1) {
        LevelPlayOptions options;
        options.mapFile = map.string();
        options.level = 12;
        options.seed = seed;
        return options;
    }
    // Plays, keeping every line the player says in lines.
    static LevelPlayResult PlaySaying(LevelPlayOptions options, std::vector<std::string>& lines) {
        options.onLine = [&lines](const std::string& line) { lines.push_back(line); };
        return PlayLevel(options);
    }
};

TEST_F(LevelPlayerTest, ClearsTheGoldAndWins) {
    LevelPlayOptions options = OnMap(kBoards / "plain_5x5.tmx");
    options.randomShare = 0.0f;
    const LevelPlayResult result = PlayLevel(options);
    ASSERT_EQ(result.outcome, LevelOutcome::Won) << result.error;
    EXPECT_TRUE(result.moveAtStart);
    EXPECT_EQ(result.goalTiles, 1);
    EXPECT_EQ(result.goalTilesLeft, 0);
    EXPECT_GE(result.movesUsed, 1);
    EXPECT_EQ(result.movesLeft, result.moveLimit - result.movesUsed);
    EXPECT_EQ(result.randomMoves, 0);
    // The stars follow the score: the one reached and not the next.
    ASSERT_GE(result.stars, 0);
    if (result.stars > 0) {
        EXPECT_GE(result.score, result.starPoints[static_cast<size_t>(result.stars - 1)]);
    }
    if (result.stars < 3) {
        EXPECT_LT(result.score, result.starPoints[static_cast<size_t>(result.stars)]);
    }
}

TEST_F(LevelPlayerTest, RunsOutOfMovesAndLoses) {
    LevelPlayOptions options = OnMap(kOwnMaps / "gold_6x6.tmx");
    options.moves = 2;
    const LevelPlayResult result = PlayLevel(options);
    ASSERT_EQ(result.outcome, LevelOutcome::Lost) << result.error;
    EXPECT_EQ(result.moveLimit, 2);
    EXPECT_EQ(result.movesUsed, 2);
    EXPECT_EQ(result.movesLeft, 0);
    EXPECT_GT(result.goalTilesLeft, 0);
    EXPECT_GT(result.score, 0);
    EXPECT_EQ(result.stars, 0) << "a level not won earns no stars";
}

TEST_F(LevelPlayerTest, TheSameSeedReplaysTheRun) {
    auto lines = [](uint64_t seed) {
        LevelPlayOptions options = OnMap(kOwnMaps / "gold_6x6.tmx", seed);
        options.moves = 8;
        options.randomShare = 0.5f;
        std::vector<std::string> out;
        // The start line names the seed; the moves and the result are what must repeat.
        options.onLine = [&out](const std::string& line) {
            if (line.rfind("start ", 0) != 0) {
                out.push_back(line);
            }
        };
        const LevelPlayResult result = PlayLevel(options);
        EXPECT_NE(result.outcome, LevelOutcome::Failed) << result.error;
        EXPECT_GT(result.randomMoves, 0);
        EXPECT_LT(result.randomMoves, result.movesUsed);
        return out;
    };
    const std::vector<std::string> first = lines(7);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(lines(7), first);
    EXPECT_NE(lines(8), first);
}

TEST_F(LevelPlayerTest, ABoardWithoutAMoveIsReshuffledAndPlayedOn) {
    const LevelPlayResult result = PlayLevel(OnMap(kBoards / "reshuffle_5x5.tmx"));
    ASSERT_NE(result.outcome, LevelOutcome::Failed) << result.error;
    EXPECT_FALSE(result.moveAtStart);
    EXPECT_GE(result.reshuffles, 1);
    EXPECT_GE(result.movesUsed, 1);
}

// Two areas behind a gate (tests/data/maps/obstacles): with the gate's item in a crate of the
// first area the player finds it, uses it, clears the second area and comes back to the first
// when it left gold there; without the item the second area's gold keeps the level
// from being won.
TEST_F(LevelPlayerTest, UsesTheFoundItemOnTheGateAndClearsBothAreas) {
    const fs::path maps = fs::path(RUNEWICK_TEST_DATA) / "maps" / "obstacles";
    LevelPlayOptions options = OnMap(maps / "gate_key.tmx");
    options.moves = 50;
    std::vector<std::string> lines;
    const LevelPlayResult result = PlaySaying(options, lines);
    ASSERT_EQ(result.outcome, LevelOutcome::Won) << result.error;
    EXPECT_EQ(result.goalTiles, 5);
    EXPECT_EQ(result.goalTilesLeft, 0);
    EXPECT_EQ(result.itemsUsed, 1);
    EXPECT_GE(result.itemsFound, 1);
    const auto said = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(said("use OB_cogs on obstacle 1"));
    EXPECT_TRUE(said("opened area 1"));

    LevelPlayOptions locked = OnMap(maps / "two_areas.tmx");
    locked.moves = 12;
    const LevelPlayResult stuck = PlayLevel(locked);
    ASSERT_EQ(stuck.outcome, LevelOutcome::Lost) << stuck.error;
    EXPECT_EQ(stuck.itemsUsed, 0);
    EXPECT_GE(stuck.goalTilesLeft, 2) << "the locked area's two gold tiles are still there";
}

// The second board reached through a portal once its gems are in (the portal's own record
// stays locked), and a cave entered with the map found in a crate, dug and left again, after
// which the board ends the level on its own.
TEST_F(LevelPlayerTest, GoesThroughThePortalAndDigsTheCaveToWin) {
    struct Case {
        const char* map;
        uint64_t seed;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"portal_6x6.tmx", 1, {"moved to area 1"}},
        // This seed runs the cave out of moves twice while the main board's pieces, in the
        // camera's rectangle above it, still had one: the cave must be reshuffled all the same.
        {"cave_6x6.tmx", 1, {"use treasure_map on the entrance at 9,1", "entered cave 1", "reshuffle 2", "cave finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        LevelPlayOptions options = OnMap(kOwnMaps / c.map, c.seed);
        options.moves = 40;
        std::vector<std::string> lines;
        const LevelPlayResult result = PlaySaying(options, lines);
        ASSERT_EQ(result.outcome, LevelOutcome::Won) << result.error;
        EXPECT_EQ(result.goalTilesLeft, 0);
        for (const std::string& text : c.said) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
        }
    }
}

TEST_F(LevelPlayerTest, TheCheckerFailsLevelsThatCannotBePlayedOrWon) {
    struct Case {
        const char* what;
        fs::path map;
        int moves;
        const char* reason;
    };
    const Case cases[] = {
        {"a map that is not there", kOwnMaps / "missing.tmx", 0, "cannot read"},
        {"no move at the start", kBoards / "reshuffle_5x5.tmx", 0, "no legal move at the start"},
        {"too few moves", kOwnMaps / "gold_6x6.tmx", 2, "won 0 of 3 runs, needs 1 of 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlayOptions options = OnMap(c.map);
        options.moves = c.moves;
        const rw::tools::LevelCheck check = rw::tools::CheckLevel(options, 3, 0.25);
        EXPECT_FALSE(check.ok);
        EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
    }
    const rw::tools::LevelCheck passing = rw::tools::CheckLevel(OnMap(kBoards / "plain_5x5.tmx"), 3, 0.25);
    EXPECT_TRUE(passing.ok) << passing.reason;
    EXPECT_EQ(passing.runs, 1) << "the check stops once the wins it needs are in";
}

// What the player does about chests, caves and a busy board, on a board with a cave (area 1)
// whose entrance lies right of the first board. Each step is offered only while its feature
// answers its event (the board's chest and cave strategies do), so a board without the feature
// never waits.
TEST_F(LevelPlayerTest, OpensChestsAndEntersCavesOnlyWhereTheFeatureAnswers) {
    using rw::core::EventDataPtr;
    using rw::core::EventManager;
    using rw::tools::NextObstacleStep;
    using rw::tools::ObstacleStep;
    namespace Keys = rw::core::EventKeys;
    rw::tools::BoardSimOptions sim;
    sim.mapFile = (kOwnMaps / "cave_6x6.tmx").string();
    sim.level = 12;
    rw::tools::BoardSim board(sim);
    ASSERT_TRUE(board.Start()) << board.Error();
    rw::board::MatchBoard& match = *board.Board();
    rw::profile::MatchLevelData& level = match.MatchBoardData();
    rw::profile::UserData& player = *match.Session().Player();
    ASSERT_TRUE(level.AreaData.ContainsKey(1) && level.AreaData[1].CaveData.IsCave);

    // A closed silver chest of the first board, a silver key in the bag and the treasure map in
    // the dock; the first board cleared.
    rw::profile::TreasureChest chest;
    chest.Id = 0;
    chest.AreaIndex = 0;
    level.TreasureChestsData.push_back(chest);
    player.InventoryItems.Set(rw::profile::ItemType::silver_treasure_chest_key, 1);
    player.ObstacleItems.Set(rw::profile::ItemType::treasure_map, 1);
    level.AreaData[0].BadgeStatistic.AllCleared = true;

    std::vector<EventDataPtr> chestKeys;
    int mapsHanded = 0;
    EventManager::OnChestKeyUsedEvent += rw::core::MethodContainer(
        this, std::function<void(const EventDataPtr&)>([&chestKeys](const EventDataPtr& d) { chestKeys.push_back(d); }));
    EventManager::OnTryUnlockCaveEvent += rw::core::MethodContainer(
        this, std::function<void(const EventDataPtr&)>([&mapsHanded](const EventDataPtr&) { ++mapsHanded; }));

    ObstacleStep step = NextObstacleStep(match);
    ASSERT_EQ(step.kind, ObstacleStep::Kind::UseChestKey);
    EXPECT_EQ(step.chestId, 0);
    rw::tools::TakeObstacleStep(step);
    ASSERT_EQ(chestKeys.size(), 1u);
    EXPECT_EQ(chestKeys[0]->Get<int>(Keys::chestId), 0);
    EXPECT_EQ(chestKeys[0]->Get<int>(Keys::itemType), static_cast<int>(rw::profile::ItemType::silver_treasure_chest_key));

    // The chest opens; while it is at work (or a gem key flies) the player only waits.
    level.IsChestWorks = true;
    EXPECT_EQ(NextObstacleStep(match).kind, ObstacleStep::Kind::AwaitFeature);
    level.IsChestWorks = false;
    level.TreasureChestsData[0].IsOpened = true;
    level.IsGemsWorks = true;
    EXPECT_EQ(NextObstacleStep(match).kind, ObstacleStep::Kind::AwaitFeature);
    level.IsGemsWorks = false;

    // A closed entrance without a map is left alone: the map may still turn up on the board.
    player.ObstacleItems.Set(rw::profile::ItemType::treasure_map, 0);
    EXPECT_EQ(NextObstacleStep(match).kind, ObstacleStep::Kind::None);

    // Into the cave: the map handed to the entrance at (9, 1), then a press there that the
    // board takes for the entrance; once it is open, only the press.
    player.ObstacleItems.Set(rw::profile::ItemType::treasure_map, 1);
    step = NextObstacleStep(match);
    ASSERT_EQ(step.kind, ObstacleStep::Kind::EnterCave);
    EXPECT_EQ(step.cell, (rw::board::BoardPos{9, 1}));
    EXPECT_EQ(step.area, 1);
    EXPECT_EQ(step.item, "treasure_map");
    rw::tools::TakeObstacleStep(step);
    EXPECT_EQ(mapsHanded, 1);
    player.ObstacleItems.Set(rw::profile::ItemType::treasure_map, 1);
    step = NextObstacleStep(match);
    ASSERT_EQ(step.kind, ObstacleStep::Kind::EnterCave);
    EXPECT_TRUE(step.item.empty()) << "an opened entrance takes no second map";
    ASSERT_TRUE(board.Play("wait 3")) << board.Error();
    EXPECT_EQ(level.ActiveArea, 1) << "the press landed on the entrance";
    level.ActiveArea = 0;
    level.AreaData[1].CaveData.Completed = true;
    EXPECT_EQ(NextObstacleStep(match).kind, ObstacleStep::Kind::None);

    const std::function<void(const EventDataPtr&)> none;
    EventManager::OnChestKeyUsedEvent -= rw::core::MethodContainer(this, none);
    EventManager::OnTryUnlockCaveEvent -= rw::core::MethodContainer(this, none);
}

// The harness has no HUD: the player lands a gem key the board sent off (the dock's flight) with
// the key and the cell it flew to, and presses a finished cave's confirm; not another window.
TEST_F(LevelPlayerTest, StandsInForTheDocksKeyFlightAndTheCavesConfirm) {
    using rw::core::EventData;
    using rw::core::EventDataPtr;
    using rw::core::EventManager;
    namespace Keys = rw::core::EventKeys;
    std::vector<EventDataPtr> landings;
    int confirmed = 0;
    EventManager::OnUnlockGemLockersEvent += rw::core::MethodContainer(
        this, std::function<void(const EventDataPtr&)>([&landings](const EventDataPtr& d) { landings.push_back(d); }));
    EventManager::OnCaveFinishedMessageShowedEvent += rw::core::MethodContainer(
        this, std::function<void(const EventDataPtr&)>([&confirmed](const EventDataPtr&) { ++confirmed; }));

    LevelPlayOptions options = OnMap(kOwnMaps / "gold_6x6.tmx");
    options.moves = 3;
    std::vector<std::string> lines;
    options.onLine = [&lines](const std::string& line) {
        lines.push_back(line);
        if (line.rfind("move 1 ", 0) == 0) {
            auto used = std::make_shared<EventData>("OnGemBlockerKeyUsedEvent");
            used->Set(Keys::itemName, std::string("circle_gem")).Set(Keys::start_cell, 7);
            EventManager::Current().CallOnGemBlockerKeyUsedEvent(used);
            auto other = std::make_shared<EventData>("OnOpenFormNeededEvent");
            other->Set(Keys::form, 8).Set(Keys::type, std::string("other"));
            EventManager::Current().CallOnOpenFormNeededEvent(other);
            auto cave = std::make_shared<EventData>("OnOpenFormNeededEvent");
            cave->Set(Keys::form, 8).Set(Keys::type, std::string("cave_finished"));
            EventManager::Current().CallOnOpenFormNeededEvent(cave);
        }
    };
    const LevelPlayResult result = PlayLevel(options);
    ASSERT_NE(result.outcome, LevelOutcome::Failed) << result.error;
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(landings[0]->Get<std::string>(Keys::key), "circle_gem");
    EXPECT_EQ(landings[0]->Get<int>(Keys::start_cell), 7);
    EXPECT_EQ(confirmed, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "gem key landed"), lines.end());
    EXPECT_EQ(result.caveMoves, 0);

    const std::function<void(const EventDataPtr&)> none;
    EventManager::OnUnlockGemLockersEvent -= rw::core::MethodContainer(this, none);
    EventManager::OnCaveFinishedMessageShowedEvent -= rw::core::MethodContainer(this, none);
    // With the run over the player listens no more.
    EXPECT_EQ(EventManager::OnGemBlockerKeyUsedEvent.HandlerCount(), 0u);
}

// A battle behind a gate (tests/data/maps/battles/battle_level): the player opens the gate with
// the cogs from the crate, swaps only on its own turns, lands the attacks as the overlay would,
// answers the intro and the won message, and the level is won once the battle is.
class BattleSides {
public:
    BattleSides() {
        using rw::core::EventDataPtr;
        using rw::core::EventManager;
        namespace Keys = rw::core::EventKeys;
        EventManager::OnChangeBattlePlayer += rw::core::MethodContainer(
            this, std::function<void(const EventDataPtr&)>([this](const EventDataPtr& d) {
                side = d->Get<rw::profile::BattlePlayer>(Keys::Player);
                if (side == rw::profile::BattlePlayer::Enemy && strikeOnce) {
                    // A blow that empties the player's meter: the battle is lost.
                    strikeOnce = false;
                    auto landed = std::make_shared<rw::core::EventData>("OnAtackAnimationComplete");
                    landed->Set(Keys::atacker, rw::profile::BattlePlayer::Enemy).Set(Keys::damage, 100.0f);
                    EventManager::Current().CallOnAtackAnimationComplete(landed);
                }
                if (side == rw::profile::BattlePlayer::Enemy && stallOpponent) {
                    // The opponent's turn that never ends: nothing is left to give the turn back.
                    rw::profile::MatchLevelData* level = rw::hud::CurrentMatchLevelData();
                    ASSERT_NE(level, nullptr);
                    level->ActiveAreaData()->BattleData.ActiveBattlePlayer = rw::profile::BattlePlayer::None;
                }
            }));
        EventManager::OnUsedMove += rw::core::MethodContainer(
            this, std::function<void(const EventDataPtr&)>([this](const EventDataPtr&) {
                rw::profile::MatchLevelData* level = rw::hud::CurrentMatchLevelData();
                const rw::profile::FieldAreaData* area = level ? level->ActiveAreaData() : nullptr;
                if (!area || area->BoardType != rw::profile::BoardType::Battle) {
                    return;
                }
                if (side == rw::profile::BattlePlayer::Player) {
                    ++playerSwaps;
                } else if (side == rw::profile::BattlePlayer::Enemy) {
                    ++opponentSwaps;
                }
            }));
    }
    ~BattleSides() {
        const std::function<void(const rw::core::EventDataPtr&)> none;
        rw::core::EventManager::OnChangeBattlePlayer -= rw::core::MethodContainer(this, none);
        rw::core::EventManager::OnUsedMove -= rw::core::MethodContainer(this, none);
    }
    BattleSides(const BattleSides&) = delete;
    BattleSides& operator=(const BattleSides&) = delete;

    rw::profile::BattlePlayer side = rw::profile::BattlePlayer::None;
    int playerSwaps = 0;
    int opponentSwaps = 0;
    bool stallOpponent = false;
    bool strikeOnce = false;
};

const fs::path kBattleLevel = fs::path(RUNEWICK_TEST_DATA) / "maps" / "battles" / "battle_level.tmx";

TEST_F(LevelPlayerTest, WinsTheBattleSwappingOnlyOnItsOwnTurns) {
    BattleSides sides;
    LevelPlayOptions options = OnMap(kBattleLevel);
    options.level = 18;
    options.moves = 40;
    std::vector<std::string> lines;
    const LevelPlayResult result = PlaySaying(options, lines);
    ASSERT_EQ(result.outcome, LevelOutcome::Won) << result.error << "\n" << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(result.battlesWon, 1);
    EXPECT_EQ(result.battlesLost, 0);
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    // Every battle swap of the player's fell in its own turn, and the opponent's turns were
    // waited out while it played them.
    EXPECT_EQ(sides.playerSwaps, result.battleMoves);
    EXPECT_GE(sides.opponentSwaps, 1);
    const auto said = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&text](const std::string& line) {
                   return line.rfind(text, 0) == 0;
               }) != lines.end();
    };
    EXPECT_TRUE(said("battle intro: battle"));
    EXPECT_TRUE(said("battle won after "));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" battles-won 1 battles-lost 0 battle-moves " + std::to_string(result.battleMoves)),
              std::string::npos)
        << lines.back();
}

TEST_F(LevelPlayerTest, ReplaysALostBattleAndWinsItThen) {
    BattleSides sides;
    sides.strikeOnce = true;
    LevelPlayOptions options = OnMap(kBattleLevel);
    options.level = 18;
    options.moves = 40;
    std::vector<std::string> lines;
    const LevelPlayResult result = PlaySaying(options, lines);
    ASSERT_EQ(result.outcome, LevelOutcome::Won) << result.error;
    EXPECT_EQ(result.battlesLost, 1);
    EXPECT_EQ(result.battlesWon, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "battle lost: replay"), lines.end());
}

TEST_F(LevelPlayerTest, ABattleThatNeverGivesTheTurnBackFailsTheRun) {
    BattleSides sides;
    sides.stallOpponent = true;
    LevelPlayOptions options = OnMap(kBattleLevel);
    options.level = 18;
    options.moves = 40;
    const LevelPlayResult result = PlayLevel(options);
    ASSERT_EQ(result.outcome, LevelOutcome::Failed);
    EXPECT_NE(result.error.find("did not give the turn back to the player within 30 s"), std::string::npos)
        << result.error;
    EXPECT_GE(result.battleMoves, 1) << "a swap, then the wait";
    EXPECT_EQ(sides.opponentSwaps, 0);
}

} // namespace
