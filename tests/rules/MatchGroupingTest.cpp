// What the matched cells come to: blasts of special pieces, groups, points and the special
// pieces a swap makes.

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/model/CellAttributes.h"
#include "core/EventManager.h"
#include "core/WaitAction.h"
#include "rules/MatchStrategy.h"
#include "tests/rules/AsciiBoard.h"

namespace {

using rw::board::BoardValueType;
using rw::board::CellAttribute;
using rw::board::RefreshType;
using rw::profile::BoardPos;
using rw::profile::TileType;
using rw::rules::CellList;
using Quest = rw::profile::QuestsSO::QuestRequirement;

// Keeps the board events the rules send.
class RecordingStrategy : public rw::board::IBoardStrategy {
public:
    // The float value of OnSetValue is left out, as these tests compare type, id and position.
    struct Event {
        BoardValueType type;
        int id;
        BoardPos pos;
    };
    // Keeps a reference to the caller's list, because the board takes ownership of the strategy
    // while the test still needs to read the events. The list must therefore outlive any event the
    // board sends.
    explicit RecordingStrategy(std::vector<Event>& events) : _events(events) {}
    void OnMatch(rw::board::MatchBoard&, RefreshType, BoardPos,
                 const std::vector<rw::board::Cell*>&) override {}
    void Update(rw::board::MatchBoard&, float) override {}
    void OnInit(rw::board::MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(rw::board::MatchBoard&, BoardValueType type, int id, float, BoardPos pos) override {
        _events.push_back({type, id, pos});
    }
    void OnLevelComplete(rw::board::MatchBoard&) override {}

private:
    std::vector<Event>& _events;
};

// Records what the rules send out during a pass: points, board events and flights. The tests check
// these records together with the list of cells that the pass returns.
class MatchGrouping : public rwtest::AsciiBoardTest {
protected:
    void SetUp() override {
        AsciiBoardTest::SetUp();
        // Adds one entry per score event, so the length of points tells how many times something
        // scored and not just the total.
        rw::core::EventManager::OnAddScorePoints += rw::core::MethodContainer(
            this, [this](const rw::core::EventDataPtr& data) { points.push_back(data->Get<int>("points")); });
    }

    // Builds a fresh board with all recorders attached. The default level is 3, the lowest on
    // which these tests expect a swap to make special pieces.
    rw::board::MatchBoard& Build(const std::vector<std::string>& pieces,
                                 const std::vector<std::string>& tiles = {}, int level = 3) {
        rwtest::AsciiBoardOptions options;
        options.level = level;
        BuildBoard(pieces, tiles, options);
        board->AddBoardStrategy(std::make_unique<RecordingStrategy>(events));
        // Stands in for the flight that gathers a group into a special piece. It notes the size
        // and the flag, as in "4 first", keeps the cells and returns no action, so nothing moves.
        rules().SpecialActions.flyCellToCenter = [this](rw::board::MatchBoard&, CellList cells,
                                                        bool firstMatch) {
            flights.push_back(std::to_string(cells.size()) + (firstMatch ? " first" : ""));
            flownCells.insert(flownCells.end(), cells.begin(), cells.end());
            return nullptr;
        };
        // Cleared last, so anything reported while the board was being set up is not mistaken for
        // a result of the pass.
        points.clear();
        events.clear();
        flights.clear();
        flownCells.clear();
        return *board;
    }

    // One refresh pass as the board's refresh runs it.
    CellList Pass(RefreshType type) {
        // The rules take the kind of refresh from the board and not from an argument, so it has to
        // be set before they are asked.
        board->RefreshType = type;
        CellList found;
        // Full mode, since test mode would not run the effects of swapped special pieces that
        // these tests look at.
        rules().GetMachedCells(*board, found, false);
        return found;
    }

    int Match3() { return board->MatchBoardData().Match3; }
    // Asks for the key before reading, so a quest that was never counted reads as 0.
    int Quest(Quest quest) {
        auto& counters = board->MatchBoardData().TempQuestRequirements;
        return counters.ContainsKey(quest) ? counters[quest] : 0;
    }
    bool Checked(int x, int y) {
        return At(x, y).ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked);
    }

    std::vector<int> points;
    std::vector<RecordingStrategy::Event> events;
    std::vector<std::string> flights;
    CellList flownCells;
};

struct ScoreCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> tiles;
    // Runs after the board is built, because building replaces the cells it changes. It is null
    // where the two grids already describe the case.
    std::function<void()> setup;
    std::vector<int> expected; // one entry per scored group, in scoring order
};

TEST_F(MatchGrouping, EveryGroupScoresByItsLengthAndWhatLiesUnderIt) {
    // Returns a closure that looks the cell up when called. The values are copied, since the
    // closure outlives this call and runs on a board that does not exist yet.
    auto cell = [this](int x, int y, int chain, int ice, TileType tile) {
        return [=, this] {
            At(x, y).Chain = chain;
            At(x, y).Ice = ice;
            At(x, y).TileType = tile;
        };
    };
    // A group earns 5 for three cells, 10 for four and 15 for five, plus 5 for each goal tile it
    // uncovers. Five over gold makes 15 + 5 * 5 = 40. A chain layer adds 5: a double chain gives 5
    // + 5 = 10 and still covers its tile, while a single one also bares it, 5 + 5 + 5 = 15.
    // Cracking ice adds 2; breaking the last layer gives 5 + 10 + 5 = 20.
    const std::vector<ScoreCase> cases = {
        {"plain row of five", {"11111"}, {}, nullptr, {15}},
        {"row of five over gold", {"11111"}, {"ggggg"}, nullptr, {40}},
        {"ground, grass and sand count like gold", {"111"}, {"drs"}, nullptr, {20}},
        {"two runs of one kind in one row", {"111.111"}, {}, nullptr, {5, 5}},
        {"an L of two runs of three", {"1..", "1..", "111"}, {}, nullptr, {15}},
        // The column merges with the first row only; the second row scores on its own.
        {"a column crossing two rows", {"111", "1..", "111"}, {}, nullptr, {5, 15}},
        {"a run of four", {"2222"}, {}, nullptr, {10}},
        {"a double chain keeps its tile covered",
         {"111"},
         {},
         cell(0, 0, 2, 0, TileType::TT_LevelTile),
         {10}},
        {"a single chain breaks and bares its tile",
         {"111"},
         {},
         cell(0, 0, 1, 0, TileType::TT_LevelTile),
         {15}},
        {"two ice layers only crack", {"111"}, {}, cell(1, 0, 0, 2, TileType::TT_LevelTile), {7}},
        {"the last ice layer breaks and bares its tile",
         {"111"},
         {},
         cell(1, 0, 0, 1, TileType::TT_LevelTile),
         {20}},
        {"a rune rock tile adds the bonus", {"111"}, {}, cell(2, 0, 0, 0, TileType::TT_ItemRock), {10}},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.pieces, c.tiles);
        if (c.setup) {
            c.setup();
        }
        // This refresh type makes no special pieces, so runs of four and five are scored as plain
        // groups.
        Pass(RefreshType::RT_None);
        EXPECT_EQ(points, c.expected);
        // Match3 counts groups and not cells, so the column merged with a row adds one and the
        // separate row another.
        EXPECT_EQ(Match3(), static_cast<int>(c.expected.size()));
    }
}

struct SpecialCase {
    const char* name;
    std::vector<std::string> pieces;
    int level;
    RefreshType refresh;
    std::vector<BoardPos> swapped;
    // Together with removedHere this accounts for all matched cells: a cell either flies or is
    // removed, never both.
    std::vector<std::string> flights; // cells in each flight, "first" when flagged
    size_t removedHere;               // cells the refresh still removes itself
};

// Four things must hold: the refresh is the player's, the level is at least 3, the group has four
// or more cells, and a swapped cell lies in it. The later cases break these conditions and expect
// no flight, with the group removed as usual.
TEST_F(MatchGrouping, OnlyThePlayersSwapFromLevelThreeOnMakesSpecialPieces) {
    // A group flying alone carries no flag. When 222 is matched in the same pass, the four is
    // reported as "4 first" and the three is left to the refresh, hence 3 removed cells.
    const std::vector<SpecialCase> cases = {
        {"four by a swap", {"1111"}, 3, RefreshType::RT_Humman, {{1, 0}}, {"4"}, 0},
        {"an L of five by a swap", {"1..", "1..", "111"}, 3, RefreshType::RT_Humman, {{2, 2}}, {"5"}, 0},
        {"a cross of five by a swap", {".1.", "111", ".1."}, 3, RefreshType::RT_Humman, {{1, 1}}, {"5"}, 0},
        {"four and a three: the first group is flagged",
         {"1111", "....", "222."},
         3,
         RefreshType::RT_Humman,
         {{0, 0}},
         {"4 first"},
         3},
        {"a cascade's blast-refresh of four", {"1111"}, 3, RefreshType::RT_Normal, {}, {}, 4},
        {"the swapped cell is not in the group",
         {"1111", "5..."},
         3,
         RefreshType::RT_Humman,
         {{0, 1}},
         {},
         4},
        {"four by a swap on level 2", {"1111"}, 2, RefreshType::RT_Humman, {{1, 0}}, {}, 4},
        {"a power-up's pass", {"1111"}, 3, RefreshType::RT_None, {{1, 0}}, {}, 4},
        {"three by a swap", {"111"}, 3, RefreshType::RT_Humman, {{1, 0}}, {}, 3},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.pieces, {}, c.level);
        for (BoardPos p : c.swapped) {
            board->JustSwapedCells.push_back(&At(p.x, p.y));
        }
        const CellList removed = Pass(c.refresh);
        EXPECT_EQ(flights, c.flights);
        EXPECT_EQ(removed.size(), c.removedHere);
        // Removing a cell that is still flying would take its piece away twice, so the two lists
        // must not overlap.
        for (const rw::board::Cell* flown : flownCells) {
            EXPECT_EQ(std::find(removed.begin(), removed.end(), flown), removed.end())
                << "a flying cell is not removed by the refresh";
        }
        EXPECT_FALSE(points.empty()) << "every group scores, special or not";
    }
}

TEST_F(MatchGrouping, ASpecialMakingGroupTakesItsGoalTilesAtOnce) {
    Build({"1111"}, {"gg.."});
    At(1, 0).Chain = 1; // the chained cell keeps its tile until the chain is gone
    board->JustSwapedCells = {&At(3, 0)};
    Pass(RefreshType::RT_Humman);
    ASSERT_EQ(flights, std::vector<std::string>{"4"});
    // The flight here is a recorder that does nothing, so the tile was changed by the pass itself
    // and does not wait for the flight to end.
    EXPECT_EQ(At(0, 0).TileType, TileType::TT_Normal_2);
    EXPECT_EQ(At(1, 0).TileType, TileType::TT_LevelTile);
}

TEST_F(MatchGrouping, WithoutTheFlightAFourIsRemovedAsARun) {
    Build({"1111"});
    // Has to follow Build, which installs the recorder. With no flight to hand the cells to, the
    // rules fall back to removing all four, and the score stays 10.
    rules().SpecialActions.flyCellToCenter = nullptr;
    board->JustSwapedCells = {&At(0, 0)};
    EXPECT_EQ(Pass(RefreshType::RT_Humman).size(), 4u);
    EXPECT_EQ(points, std::vector<int>{10});
}

struct BlastCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> tiles;
    // The piece to set off; the blast event is expected to report this same position.
    BoardPos special;
    std::vector<std::string> expected;
    int totalPoints;
    int eventId;
};

// A bomb takes the square of nine cells around it, an amphora a plus of five. Each blasted piece
// scores 5 and the special piece itself nothing, so a full bomb gives 8 * 5 = 40.
TEST_F(MatchGrouping, SpecialPiecesBlastTheirPatterns) {
    // No three equal pieces meet in a row or column here, so every cell found is due to the blast.
    const std::vector<std::string> filler = {"12312", "23123", "31B31", "12312", "23123"};
    // The crate at (2, 4) holds no piece and is hit all the same, whereas a plain empty cell is
    // passed over. That case gives four cells at 5, plus 5 for the goal tile and 5 for the crate,
    // 30 in all.
    const std::vector<BlastCase> cases = {
        {"bomb: the square around it",
         filler,
         {},
         {2, 2},
         {".....", ".XXX.", ".XXX.", ".XXX.", "....."},
         8 * 5,
         4},
        {"amphora: a plus",
         {"12312", "23123", "31A31", "12312", "23123"},
         {},
         {2, 2},
         {".....", "..X..", ".XXX.", "..X..", "....."},
         4 * 5,
         3},
        {"a goal tile or a crate under a blasted cell scores its layer too",
         {"12312", "23123", "31231", "12A12", "23.23"},
         {".....", ".....", "..g..", ".....", "..c.."},
         {2, 3},
         {".....", ".....", "..X..", ".XXX.", "..X.."},
         4 * 5 + 5 + 5,
         3},
        {"bomb at the corner: only the cells that exist", {"B1", "23"}, {}, {0, 0}, {"XX", "XX"}, 3 * 5, 4},
        {"empty cells are not hit", {"B.", ".."}, {}, {0, 0}, {"X.", ".."}, 0, 4},
    };
    for (const BlastCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.pieces, c.tiles);
        rw::board::Cell& special = At(c.special.x, c.special.y);
        board->JustSwapedCells = {&special};
        EXPECT_EQ(Marked(Pass(RefreshType::RT_Normal)), c.expected);
        // The sum is compared because a blast scores cell by cell, so the number and order of the
        // entries do not matter here.
        EXPECT_EQ(std::accumulate(points.begin(), points.end(), 0), c.totalPoints);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, BoardValueType::BVT_GlowChipExplosion);
        EXPECT_EQ(events[0].id, c.eventId);
        EXPECT_EQ(events[0].pos, c.special);
        EXPECT_EQ(Match3(), 0) << "blasted cells are no group";
    }
}

// The top row is both a run and part of the bomb's square, so its cells could be scored by either.
// One entry for the run and five for the remaining pieces give six entries of 5.
TEST_F(MatchGrouping, ABlastNeitherScoresARunTwiceNorGroupsWhatItBlasted) {
    Build({"111", "2B3", "456"});
    board->JustSwapedCells = {&At(1, 1)};
    EXPECT_EQ(Marked(Pass(RefreshType::RT_Normal)), Rows({"XXX", "XXX", "XXX"}));
    // The run's three cells were found first: the run scores them; the blast scores the other
    // five and marks them, so no group forms from them.
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points, (std::vector<int>{5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(Match3(), 1);
    // Cells of the run stay unmarked so that they can still form their group; the mark on blasted
    // cells is what keeps them out of one.
    EXPECT_FALSE(Checked(0, 0));
    EXPECT_TRUE(Checked(0, 2));
}

TEST_F(MatchGrouping, PortalGemsAndKeysInABlastAreReportedToTheirStrategies) {
    Build({"GA", "1K"});
    board->JustSwapedCells = {&At(1, 0)};
    Pass(RefreshType::RT_Normal);
    std::vector<std::string> seen;
    for (const auto& e : events) {
        seen.push_back(std::to_string(static_cast<int>(e.type)) + " " + rw::board::ToString(e.pos));
    }
    // The gem and the key each send their own event from their own cell, and the amphora's event
    // comes last. The piece at (0, 1) is diagonal to the amphora and is not hit.
    EXPECT_EQ(seen, (std::vector<std::string>{"36 (0, 0)", "49 (1, 1)", "14 (1, 0)"}));
}

// Bombs caught in a blast are locked and marked at once but go off later, 0.2 s apart. Going off
// means being unlocked and added to JustSwapedCells, so a following pass can treat them like
// swapped pieces.
TEST_F(MatchGrouping, SpecialPiecesHitByABlastGoOffOneAfterAnother) {
    Build({"1B2", "B34", "5B6"});
    board->JustSwapedCells = {&At(0, 1)};
    const CellList found = Pass(RefreshType::RT_Normal);
    for (BoardPos p : {BoardPos{1, 0}, BoardPos{1, 2}}) {
        EXPECT_TRUE(At(p.x, p.y).Locked);
        EXPECT_TRUE(Checked(p.x, p.y));
        EXPECT_EQ(std::find(found.begin(), found.end(), &At(p.x, p.y)), found.end()) << "it goes off itself";
    }
    EXPECT_EQ(Quest(Quest::Destroy_X_ExplosivesViaOtherCreatedExplosives), 2);

    auto swapped = [this] { return Marked(board->JustSwapedCells); };
    // The steps add up to 0.15, 0.30 and 0.45 s. The first falls short of 0.2, the second passes
    // it but not 0.4, and the third passes both, so each check sees one change at most.
    board->UpdateActions(0.15f);
    EXPECT_EQ(swapped(), Rows({"...", "X..", "..."}));
    board->UpdateActions(0.15f);
    EXPECT_EQ(swapped(), Rows({".X.", "X..", "..."})) << "the first chained bomb after 0.2 s";
    EXPECT_FALSE(At(1, 0).Locked);
    EXPECT_TRUE(At(1, 2).Locked);
    board->UpdateActions(0.15f);
    EXPECT_EQ(swapped(), Rows({".X.", "X..", ".X."})) << "the second after 0.4 s";

    // A chain set off while a power-up runs is the power-up's, not the player's.
    Build({"B", "B"});
    // A wait of 10 s keeps the power-up worker busy throughout the pass. The second bomb is still
    // caught and locked, but the quest counter stays at 0.
    board->PowerUpWorker.AddParalelAction(std::make_shared<rw::core::WaitAction>(10.0f));
    board->JustSwapedCells = {&At(0, 0)};
    Pass(RefreshType::RT_Normal);
    EXPECT_TRUE(At(0, 1).Locked);
    EXPECT_EQ(Quest(Quest::Destroy_X_ExplosivesViaOtherCreatedExplosives), 0);
}

TEST_F(MatchGrouping, AChainedBlastDueAfterTheRulesAreGoneDoesNothing) {
    Build({"B", "B"});
    board->JustSwapedCells = {&At(0, 0)};
    Pass(RefreshType::RT_Normal);
    // Destroys the rules while the second bomb's delay is still running on the board. The delayed
    // step must notice that they are gone, and rules() must not be used from here on.
    board->MatchCore.reset();
    board->UpdateActions(0.5f);
    // A full second has now passed, well beyond the 0.2 s delay. The bomb is still locked and the
    // list still holds just the swapped one, so the step ran out without touching the board.
    board->UpdateActions(0.5f);
    EXPECT_TRUE(At(0, 1).Locked);
    EXPECT_EQ(board->JustSwapedCells.size(), 1u);
}

// The list is both input and output: the blasts of special pieces in it are added to it, and the
// result tells whether there were any.
TEST_F(MatchGrouping, APowerUpSetsOffTheSpecialPiecesAmongItsCells) {
    Build({"123", "4B5", "678"});
    CellList hit = {&At(0, 0), &At(1, 1)};
    EXPECT_TRUE(rules().CheckPowerUpChips(*board, hit));
    // The piece at (0, 0) was in the list already and also lies in the bomb's square, yet it is
    // listed once, as Marked would otherwise show '2'.
    EXPECT_EQ(Marked(hit), Rows({"XXX", "XXX", "XXX"})) << "the blast's cells join the power-up's";

    Build({"123", "456"});
    CellList plain = {&At(0, 0), &At(1, 1)};
    EXPECT_FALSE(rules().CheckPowerUpChips(*board, plain));
    // With no special piece among the cells the list keeps its two entries.
    EXPECT_EQ(plain.size(), 2u);
}

} // namespace
