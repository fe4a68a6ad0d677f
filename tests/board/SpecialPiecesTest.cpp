// Special pieces on the board: the flight of a swap's match of four or more into the swapped
// cell and the piece it leaves there, the line blasts of two swapped special pieces, and the
// spline the flying pieces follow.

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/IBoardStrategy.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/FlyCellToCenterAction.h"
#include "board/actions/GetLineAction.h"
#include "board/actions/GetTripleLineAction.h"
#include "board/actions/MoveSplineAction.h"
#include "core/EventManager.h"
#include "engine/render/SpriteRenderer.h"
#include "rules/BoardFactory.h"
#include "rules/MatchStrategy.h"
#include "tests/board/BoardInputSupport.h"
#include "tests/rules/RefillSupport.h"

namespace {

using rw::board::BlowLineType;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::FlyCellToCenterAction;
using rw::board::GetLineAction;
using rw::board::GetTripleLineAction;
using rw::board::MatchBoard;
using rw::board::MoveSplineAction;
using rw::board::RefreshType;
using rw::profile::BoardPos;
using rw::profile::ChipType;
using Quest = rw::profile::QuestsSO::QuestRequirement;

// All the timing tests count in steps of this length: Run adds it to the clock once per Frame
// call, so a recorded time is exact only to one frame and the checks allow for that.
constexpr float kFrame = 1.0f / 60.0f;

// Rules whose refreshes find nothing: only the action under test changes the board.
class InertRules : public rw::rules::MatchStrategy {
public:
    using MatchStrategy::MatchStrategy;
    // The cell list is left just as it was handed in, so runs of equal pieces such as "11111111"
    // can lie on a Still board without being matched.
    void CheckBoard(MatchBoard&, rw::rules::CellList&) override {}
    void Update(MatchBoard&, float) override {}
};

// One OnSetValue call, kept as plain values and stamped with the fixture's clock. The call's float
// argument is not kept.
struct BoardEvent {
    BoardValueType type;
    int id;
    BoardPos pos;
    float time;
};

// One OnMatch call. The cells are stored as positions, not as pointers, so a report still tells
// where the match was after the cells have changed or the next case has built another board.
struct MatchReport {
    RefreshType type;
    BoardPos pos;
    std::vector<BoardPos> cells;
    float time;
};

// Writes into vectors that belong to the fixture, so a test can read them although the board owns
// the strategy. The other callbacks do nothing and never alter the board.
class Recorder : public rw::board::IBoardStrategy {
public:
    // The clock is taken by reference and read inside each callback. A copy would stamp every
    // event with the time at which the recorder was made.
    Recorder(std::vector<BoardEvent>& events, std::vector<MatchReport>& matches, const float& now)
        : _events(events), _matches(matches), _now(now) {}
    void OnMatch(MatchBoard&, RefreshType type, BoardPos pos, const std::vector<Cell*>& cells) override {
        MatchReport report{type, pos, {}, _now};
        for (const Cell* cell : cells) {
            report.cells.push_back(cell->BoardPos);
        }
        _matches.push_back(std::move(report));
    }
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float, BoardPos pos) override {
        _events.push_back({type, id, pos, _now});
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::vector<BoardEvent>& _events;
    std::vector<MatchReport>& _matches;
    const float& _now;
};

class SpecialPieces : public rwtest::RefillBoardTest {
public:
    using RefillBoardTest::At;

protected:
    // A board with the game's own rules, as the board factory builds them.
    MatchBoard& Play(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles = {},
                     rwtest::AsciiBoardOptions options = {}) {
        // The board is looked up when the lambda runs, not when Play is called, because Board has
        // yet to prepare the board these rules are for.
        options.makeCore = [this] { return rw::rules::CreateMatchCore(*board); };
        return Prepare(pieces, tiles, std::move(options));
    }

    // A board whose rules never match, refill or search: the actions run alone.
    MatchBoard& Still(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles = {},
                      rwtest::AsciiBoardOptions options = {}) {
        options.makeCore = [this] { return std::make_unique<InertRules>(board.get()); };
        return Prepare(pieces, tiles, std::move(options));
    }

    // Shared end of Play and Still, called again for each case of a looping test. The records and
    // the clock are cleared before the new recorder is added, so times count from 0 and no event
    // of the previous case is left.
    MatchBoard& Prepare(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles,
                        rwtest::AsciiBoardOptions options) {
        Board(pieces, tiles, std::move(options));
        rw::profile::MatchLevelData& level = board->MatchBoardData();
        level.MoveCount = 10;
        // A goal left open, so a settled board plays on instead of finishing the level.
        level.BadgeStatistic.TotalLevelTiles = 1;
        events.clear();
        matches.clear();
        now = 0.0f;
        board->AddBoardStrategy(std::make_unique<Recorder>(events, matches, now));
        return *board;
    }

    // Frames of the engine and the board; what happens is stamped with the frame's end time.
    void Run(float seconds) {
        // The small tolerance absorbs rounding in the summed steps. Run(0.3f) means 18 frames, but
        // 18 additions of 1/60 may end just below 0.3 and would otherwise start a 19th. A length
        // between two frames rounds up: 0.22 s takes 14 frames.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            now += kFrame;
            Frame();
        }
    }
    // The condition is tested before each frame, so one that already holds costs no time. On a
    // timeout the failure names what was awaited, and callers wrap the result in ASSERT_TRUE so
    // that a test does not go on from a state it never reached.
    bool RunTill(const std::function<bool()>& condition, float maxSeconds, const char* what) {
        for (float t = 0.0f; t < maxSeconds; t += kFrame) {
            if (condition()) {
                return true;
            }
            now += kFrame;
            Frame();
        }
        ADD_FAILURE() << "timed out waiting for " << what;
        return false;
    }

    // The pieces taken off the board (BVT_ChipGet) up to the given time.
    std::vector<const BoardEvent*> Taken(float until = 1e9f) const {
        // The pointers lead into the events vector, so they hold only until the next event is
        // recorded or the records are cleared. Use them before running more frames.
        std::vector<const BoardEvent*> out;
        for (const BoardEvent& e : events) {
            if (e.type == BoardValueType::BVT_ChipGet && e.time <= until) {
                out.push_back(&e);
            }
        }
        return out;
    }
    bool WasTaken(int x, int y, float until = 1e9f) const {
        const auto taken = Taken(until);
        return std::any_of(taken.begin(), taken.end(), [&](const BoardEvent* e) {
            return e->pos == BoardPos{x, y};
        });
    }
    int Count(BoardValueType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [type](const BoardEvent& e) { return e.type == type; }));
    }
    int QuestCount(Quest quest) {
        auto& counters = board->MatchBoardData().TempQuestRequirements;
        // A requirement that was never counted has no entry and reads as 0, so tests can compare
        // against 0 without knowing which keys exist.
        return counters.ContainsKey(quest) ? counters[quest] : 0;
    }
    // Looks only at the direct children of the cell's object and tells pops by their object name.
    static int PanSounds(const Cell& cell) {
        int n = 0;
        for (const eng::GameObject* child : cell.gameObject().children()) {
            n += child->name() == GetLineAction::PanSoundObjectName ? 1 : 0;
        }
        return n;
    }
    // Puts the swapped cell into JustSwapedCells before the action is built, since this is how the
    // flight learns its centre. With a null cell the list stays empty, which is the case of a
    // flight without a centre. The returned pointer lets a test question the action after it has
    // been added.
    std::shared_ptr<FlyCellToCenterAction> Fly(const std::vector<Cell*>& cells, Cell* swapped) {
        board->JustSwapedCells.clear();
        if (swapped) {
            board->JustSwapedCells.push_back(swapped);
        }
        return board->AddParalelAction(std::make_shared<FlyCellToCenterAction>(*board, cells, false));
    }
    // Both ends are included: RowCells(0, 0, 3) gives four cells. The pointers belong to the
    // current board and must be fetched again after Play or Still.
    std::vector<Cell*> RowCells(int y, int from, int to) {
        std::vector<Cell*> cells;
        for (int x = from; x <= to; ++x) {
            cells.push_back(&At(x, y));
        }
        return cells;
    }

    // Filled by the Recorder through references, so these three members are cleared and reset in
    // place by Prepare.
    std::vector<BoardEvent> events;
    std::vector<MatchReport> matches;
    float now = 0.0f;
};

// ------------------------------------------------------------------ the flight

// Swapping (2,0) down into (2,1) completes row 1 (column 2 holds no other 1). Where (2,1)
// holds a bomb, the bomb leaves the run: it goes off at (2,0) and the run still makes its
// piece at (2,1).
struct MakeCase {
    const char* what;
    // The first string is row y = 0. In "34156", "11213" the swap brings the 1 from (2,0) down and
    // row 1 becomes "11113", a run of four.
    std::vector<std::string> rows;
    ChipType made;
    // The number of cells in the match report, with the centre included.
    int size;
    // Expected Match4, Match5, Match6 and Match7 of the level record, in that order.
    std::vector<int> match4to7;
    int match4Quest;
    int match5Quest;
    // How many BVT_GlowChipExplosion events are expected: 1 where a bomb is swapped out of the
    // run, otherwise 0.
    int blasts;
};

TEST_F(SpecialPieces, ASwapsMatchOfFourBecomesAnAmphoraAndOfFiveOrMoreABombWhenTheFlightEnds) {
    AddShippedArt();
    const std::vector<MakeCase> cases = {
        {"four", {"34156", "11213", "45362", "62534"}, ChipType::Amphora, 4, {1, 0, 0, 0}, 1, 0, 0},
        {"five", {"34156", "11211", "45362", "62534"}, ChipType::Bomb, 5, {0, 1, 0, 0}, 0, 1, 0},
        {"four, a bomb swapped out", {"34156", "11B13", "45362", "62534"}, ChipType::Amphora, 4,
         {1, 0, 0, 0}, 1, 0, 1},
        {"five, a bomb swapped out", {"34156", "11B11", "45362", "62534"}, ChipType::Bomb, 5,
         {0, 1, 0, 0}, 0, 1, 1},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.rows);
        ASSERT_TRUE(board->SwapCell(&At(2, 0), &At(2, 1)));
        ASSERT_TRUE(RunTill([&] { return !matches.empty(); }, 1.0f, "the flight to start"));
        // A copy, not a reference: later frames may add reports, and a growing vector would move
        // its elements while the checks below still need this one.
        const MatchReport flight = matches.front();
        EXPECT_EQ(flight.type, RefreshType::RT_Humman);
        EXPECT_EQ(static_cast<int>(flight.cells.size()), c.size);
        Cell& center = At(2, 1);
        EXPECT_EQ(center.ChipType, ChipType::Food) << "the centre keeps its piece while the others fly";
        EXPECT_EQ(At(0, 1).ChipType, ChipType::None) << "a flying piece leaves its cell at once";

        ASSERT_TRUE(RunTill([&] { return center.ChipType == c.made; }, 1.5f, "the special piece"));
        EXPECT_GE(now - flight.time, FlyCellToCenterAction::FlyTime - 1e-3f);
        // The start is stamped at the end of its frame and the new piece is noticed only between
        // frames, so the measured time can exceed FlyTime by a little. Two frames are allowed for
        // it.
        EXPECT_LE(now - flight.time, FlyCellToCenterAction::FlyTime + 2 * kFrame + 1e-3f);
        const auto& level = board->MatchBoardData();
        EXPECT_EQ((std::vector<int>{level.Match4, level.Match5, level.Match6, level.Match7}), c.match4to7);
        EXPECT_EQ(QuestCount(Quest::Create_X_Match4), c.match4Quest);
        EXPECT_EQ(QuestCount(Quest::Create_X_Match5), c.match5Quest);
        ASSERT_NE(center.ChipObject.Get(), nullptr);
        // Only the bomb carries the idle effect, so the amphora cases also check that none is
        // attached.
        const bool idle = center.ChipObject->FindChild(FlyCellToCenterAction::BombIdleEffect) != nullptr;
        EXPECT_EQ(idle, c.made == ChipType::Bomb);
        EXPECT_FALSE(center.Locked);
        EXPECT_EQ(Count(BoardValueType::BVT_GlowChipExplosion), c.blasts);
    }
}

TEST_F(SpecialPieces, EachSizeOfBombCountsAsItsOwnMatchUpToSeven) {
    struct Case {
        int size;
        std::vector<int> match5to7;
    };
    // Size 8 is the case beyond the counters: a bomb is still made, yet none of Match5, Match6 and
    // Match7 goes up.
    for (const Case& c : {Case{5, {1, 0, 0}}, Case{6, {0, 1, 0}}, Case{7, {0, 0, 1}}, Case{8, {0, 0, 0}}}) {
        SCOPED_TRACE(c.size);
        Still({"11111111", "23452345"});
        // The row holds eight equal pieces in every case, but the inert rules match nothing, so
        // the size of the flight is decided by the cells passed here alone.
        Fly(RowCells(0, 0, c.size - 1), &At(0, 0));
        Run(0.85f);
        EXPECT_EQ(At(0, 0).ChipType, ChipType::Bomb);
        const auto& level = board->MatchBoardData();
        EXPECT_EQ(level.Match4, 0);
        EXPECT_EQ((std::vector<int>{level.Match5, level.Match6, level.Match7}), c.match5to7);
        // The quest counter makes no difference between the sizes: it goes up by one for 5, 6, 7
        // and also 8.
        EXPECT_EQ(QuestCount(Quest::Create_X_Match5), 1);
    }
}

TEST_F(SpecialPieces, TheEmptiedCellsAreReleasedEarlyAndTheCentreWhenTheFlightEnds) {
    // One long step must not jump past the early release and leave the cells locked.
    for (const float step : {kFrame, 1.0f}) {
        SCOPED_TRACE(step);
        Still({"1111", "2345"});
        // FallCount is a static count and not tied to this board, so the test compares with a
        // baseline instead of with fixed numbers.
        const int movesBefore = rw::board::FallCellAction::FallCount();
        auto flight = Fly(RowCells(0, 0, 3), &At(1, 0));
        // The flight counts as one falling move from its creation until it ends, however many
        // pieces fly.
        EXPECT_EQ(rw::board::FallCellAction::FallCount(), movesBefore + 1);
        EXPECT_TRUE(board->JustSwapedCells.empty());
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(At(x, 0).Locked) << x;
        }
        // The three outer cells are empty from the start, while the centre at (1,0) shows its old
        // piece until the amphora replaces it.
        EXPECT_EQ(PieceRows()[0], ".1..");
        if (step == kFrame) {
            // Fourteen frames bring the clock to about 0.233 s, just short of the release at 0.24
            // s. The next call adds three frames, to about 0.283 s, just past it.
            Run(0.22f);
            EXPECT_TRUE(At(0, 0).Locked) << "still locked before 0.24 s";
            Run(0.04f);
            EXPECT_FALSE(At(0, 0).Locked);
            EXPECT_FALSE(At(3, 0).Locked);
            EXPECT_TRUE(At(1, 0).Locked) << "the centre waits for the end";
            Run(0.6f);
        } else {
            // The long update covers both the early release and the end of the flight in one go.
            // The short one after it gives the board one more pass before the result is read.
            board->Update(step);
            board->Update(kFrame);
        }
        EXPECT_EQ(PieceRows()[0], ".A..");
        for (int x = 0; x < 4; ++x) {
            EXPECT_FALSE(At(x, 0).Locked) << x;
        }
        EXPECT_TRUE(flight->Cells().empty());
        EXPECT_EQ(rw::board::FallCellAction::FallCount(), movesBefore);
        // Four cells matched, but the centre is turned into the special piece and not removed,
        // which leaves three.
        EXPECT_EQ(board->RemovedChipsCount, 3);
    }
}

TEST_F(SpecialPieces, CoveredCellsLoseOneLayerAndOnlyTheFreedOnesFly) {
    // (0,0) double chain, (2,0) double ice, (3,0) single ice: only (3,0) is freed and flies.
    log.ExpectWarning("Unlock_1_particle"); // the broken chain's particle is not shipped
    Still({"1111", "2345"}, {"H.Ii", "...."});
    auto flight = Fly(RowCells(0, 0, 3), &At(1, 0));
    // Each cover loses exactly one layer: the chain goes from 2 to 1, the double ice from 2 to 1
    // and the single ice from 1 to 0.
    EXPECT_EQ(At(0, 0).Chain, 1);
    EXPECT_EQ(At(2, 0).Ice, 1);
    EXPECT_EQ(At(3, 0).Ice, 0);
    EXPECT_EQ(PieceRows()[0], "111.");
    // The chain size is that of the whole match, not of the pieces that fly. Only one piece flies
    // here, and if the size were taken from it the four would no longer earn an amphora.
    EXPECT_EQ(flight->ChainSize(), 4);
    std::vector<BoardPos> crates;
    for (const BoardEvent& e : events) {
        if (e.type == BoardValueType::BVT_CheckCrate) {
            crates.push_back(e.pos);
        }
    }
    // The crate check goes out for each matched cell but the centre, also for those that stay
    // covered.
    EXPECT_EQ(crates, (std::vector<BoardPos>{{0, 0}, {2, 0}, {3, 0}}));
    ASSERT_EQ(matches.size(), 1u);
    // The strategies are told of the centre and the freed cell only; the two cells that are still
    // covered are not part of the match report.
    EXPECT_EQ(matches[0].cells, (std::vector<BoardPos>{{1, 0}, {3, 0}}));
    EXPECT_EQ(matches[0].pos, (BoardPos{1, 0}));
    Run(0.9f);
    EXPECT_EQ(PieceRows()[0], "1A1.") << "the four still make an amphora";
    EXPECT_FALSE(At(0, 0).Locked);
}

TEST_F(SpecialPieces, AFlightWithoutASwappedCellOnlyThinsTheCoversAndEndsAtOnce) {
    Still({"1111", "2345"}, {"i...", "...."});
    const int movesBefore = rw::board::FallCellAction::FallCount();
    auto flight = Fly(RowCells(0, 0, 3), nullptr);
    EXPECT_TRUE(flight->IsComplete());
    // The action is complete at once but still counts as a falling move. The count drops back only
    // with the board's next update, so code that waits for FallCount sees the board as busy until
    // then.
    EXPECT_EQ(rw::board::FallCellAction::FallCount(), movesBefore + 1);
    EXPECT_EQ(At(0, 0).Ice, 0);
    EXPECT_TRUE(matches.empty());
    board->Update(kFrame);
    EXPECT_EQ(rw::board::FallCellAction::FallCount(), movesBefore);
    // Without a centre no piece is taken, not even from the cell whose ice has just gone.
    EXPECT_EQ(PieceRows()[0], "1111");
    EXPECT_FALSE(At(1, 0).Locked);
}

TEST_F(SpecialPieces, OnABattleBoardTheMatchAttacksAndFiveOrMoreStunTheOpponent) {
    struct Case {
        int size;
        bool stun;
    };
    // The two sizes sit on either side of the stun limit. The damage of 5 and the match4 flag are
    // the same for both.
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.size);
        rwtest::AsciiBoardOptions options;
        options.boardType = rw::profile::BoardType::Battle;
        Still({"11111", "23452"}, {}, options);
        // The tap is made after the board and anew for each case, so its count covers just the one
        // attack that the flight sends.
        rwtest::EventTap attack(rw::core::EventManager::OnAttackInBattle);
        Fly(RowCells(0, 0, c.size - 1), &At(1, 0));
        ASSERT_EQ(attack.count, 1);
        EXPECT_FLOAT_EQ(attack.last->Get<float>(rw::core::EventKeys::damage), 5.0f);
        EXPECT_EQ(attack.last->Get<bool>(rw::core::EventKeys::stun), c.stun);
        EXPECT_TRUE(attack.last->Get<bool>(rw::core::EventKeys::match4));
        // The stun is also written into the active area's battle data, so it has to agree with the
        // flag in the event.
        EXPECT_EQ(board->MatchBoardData().ActiveAreaData()->BattleData.OpponentSkipsNextMove, c.stun);
    }
}

TEST_F(SpecialPieces, TheFlyingCopiesLandOnTheCentreOnScreenAlsoOnAMirroredLevel) {
    AddShippedArt();
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        Still({"11111", "23452"});
        if (mirrored) {
            // What the map does for a mirrored level: every cell object is drawn with x negated.
            player().FlippedLevel = true;
            // The scale on the object and the cell's own FlippedScale are set together, so that
            // drawing and board data agree about the mirroring.
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < height; ++y) {
                    At(x, y).gameObject().transform().localScale = {-1, 1, 1};
                    At(x, y).FlippedScale = {-1, 1, 1};
                }
            }
        }
        // The centre is column 2 and the copy watched below starts in column 4, so it has two
        // columns to cross.
        Fly(RowCells(0, 0, 4), &At(2, 0));
        eng::GameObject* copy = nullptr;
        for (eng::GameObject* child : At(4, 0).gameObject().children()) {
            auto* renderer = child->GetComponentInChildren<eng::SpriteRenderer>();
            // The copy is told from the cell's other children by its sorting layer, as it hangs
            // under the same cell object.
            if (renderer && renderer->sortingLayerName == FlyCellToCenterAction::FlyingSortingLayer) {
                copy = child;
            }
        }
        ASSERT_NE(copy, nullptr) << "the copy of (4,0) flies above the board";
        // World positions are compared, since the copy's parent may have its x scale negated: a
        // path worked out in local x without regard to this would lead away from the centre on the
        // mirrored board.
        const eng::Vec3 from = copy->transform().position();
        const eng::Vec3 center = At(2, 0).transform().position();
        Run(0.4f);
        EXPECT_LT(std::abs(copy->transform().position().x - center.x), std::abs(from.x - center.x))
            << "half way it is nearer the centre";
        Run(0.39f);
        EXPECT_NEAR(copy->transform().position().x, center.x, 0.02f);
        EXPECT_NEAR(copy->transform().position().y, center.y, 0.02f);
        // The handle is taken while the copy still exists. After the next frames only the handle
        // may be asked, because the raw pointer would lead to a destroyed object.
        const eng::Handle<eng::GameObject> handle(copy);
        Run(0.1f);
        EXPECT_FALSE(handle) << "the copies go when the special piece appears";
        // The flag sits in the player's record and not on the board, so it is put back by hand.
        player().FlippedLevel = false;
    }
}

// ------------------------------------------------------------------ line blasts

TEST_F(SpecialPieces, ALineBlowsOneCellMoreEvery50MillisecondsUpTo20Cells) {
    // With 24 cells the row is longer than the blast reaches, so it is the limit of 20 and not the
    // edge of the board that ends the line.
    Still({"123412341234123412341234"});
    board->AddParalelAction(
        std::make_shared<GetLineAction>(*board, &At(0, 0), BlowLineType::Horizontal, false));
    // Cell 20 is due at 20 * 0.05 = 1.0 s and a 21st would be due at 1.05 s, so the run is long
    // enough to show one that should not come.
    Run(1.5f);
    std::set<int> blown;
    for (const BoardEvent* e : Taken()) {
        const int k = e->pos.x;
        blown.insert(k);
        const float due = static_cast<float>(k) * 0.05f;
        EXPECT_GE(e->time, due - 1e-3f) << "cell " << k;
        // A blast that falls due between two frames is recorded at the end of the later one, hence
        // up to one frame of delay.
        EXPECT_LE(e->time, due + kFrame + 1e-3f) << "cell " << k;
    }
    std::set<int> expected;
    for (int k = 0; k <= 20; ++k) {
        expected.insert(k);
    }
    EXPECT_EQ(blown, expected) << "the start and 20 cells, never the 21st";
}

TEST_F(SpecialPieces, ALineStopsBeforeACellItCannotPassAndPassesEmptyOnes) {
    using Setup = std::function<void(SpecialPieces&)>;
    struct Case {
        const char* what;
        std::string pieces;
        std::string tiles;
        Setup setup;
        bool passes;
    };
    // Used by two cases with opposite results: the lock stops the line at a plain empty cell but
    // not at an empty gold tile.
    const Setup locked = [](SpecialPieces& t) { t.At(2, 0).Locked = true; };
    const std::vector<Case> cases = {
        {"a piece", "1111", "....", nullptr, true},
        {"an empty cell that takes a piece", "11.1", "....", nullptr, true},
        {"an empty crate, whose layer the blast takes", "11.1", "..c.", nullptr, true},
        {"empty iron bars", "11.1", "..x.", nullptr, true},
        {"an empty locked gold tile", "11.1", "..g.", locked, true},
        {"a border cell", "11#1", "....", nullptr, false},
        {"a rune rock holding an item", "11.1", "..k.", nullptr, false},
        {"a spider web", "1111", "..w.", nullptr, false},
        {"a gem blocker", "1111", "....",
         [](SpecialPieces& t) { t.At(2, 0).CellType = rw::profile::CellType::CT_GemBlocker; }, false},
        {"an empty iced cell", "11.1", "..i.", nullptr, false},
        {"an empty chained cell", "11.1", "..h.", nullptr, false},
        {"an empty locked cell", "11.1", "....", locked, false},
        {"an empty disabled cell", "11.1", "....", [](SpecialPieces& t) { t.At(2, 0).Enabled = false; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Still({c.pieces}, {c.tiles});
        // Most cases have no setup, and calling an empty std::function would throw.
        if (c.setup) {
            c.setup(*this);
        }
        // The rule is checked twice, once by asking CouldBlowCell about the middle cell and once
        // by what a real line does to the piece behind it.
        EXPECT_EQ(GetLineAction::CouldBlowCell(&At(2, 0)), c.passes);
        board->AddParalelAction(
            std::make_shared<GetLineAction>(*board, &At(0, 0), BlowLineType::Horizontal, false));
        // Cell 3 is due at 0.15 s, so a piece that is still there after 0.3 s was shielded and not
        // merely waiting its turn.
        Run(0.3f);
        EXPECT_EQ(WasTaken(3, 0), c.passes) << "the piece behind it";
        board->ResetActions();
    }
    // A null cell counts as one that cannot be passed.
    EXPECT_FALSE(GetLineAction::CouldBlowCell(nullptr));
}

TEST_F(SpecialPieces, ALineRemovesScoresAndSetsOffWhatItMeets) {
    std::vector<int> points;
    rw::core::EventManager::OnAddScorePoints += rw::core::MethodContainer(
        this, [&points](const rw::core::EventDataPtr& data) { points.push_back(data->Get<int>("points")); });
    // A piece, an amphora, a portal gem, a piece on a gold tile.
    Still({"1AG2"}, {"...g"});
    board->AddParalelAction(
        std::make_shared<GetLineAction>(*board, &At(0, 0), BlowLineType::Horizontal, true));
    Run(0.6f);
    // The plain pieces at both ends are gone, while the amphora and the gem stay in their cells.
    EXPECT_EQ(PieceRows()[0], ".AG.");
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{&At(1, 0)}) << "the amphora is set off by hand";
    EXPECT_EQ(points, (std::vector<int>{5, 5, 5})) << "the amphora is not scored by the line";
    EXPECT_EQ(Count(BoardValueType::BVT_CollectPortalGem), 1);
    EXPECT_NE(At(3, 0).TileType, rw::profile::TileType::TT_LevelTile) << "the gold tile is taken";
    std::vector<BoardPos> oneCellMatches;
    for (const MatchReport& m : matches) {
        EXPECT_EQ(m.type, RefreshType::RT_None);
        // Each report names the start of the line as its position; the removed cell is found only
        // in the cell list.
        EXPECT_EQ(m.pos, (BoardPos{0, 0}));
        ASSERT_EQ(m.cells.size(), 1u);
        oneCellMatches.push_back(m.cells[0]);
    }
    // Sorted by column so that the comparison does not depend on the order in which the removals
    // end.
    std::sort(oneCellMatches.begin(), oneCellMatches.end(), [](BoardPos a, BoardPos b) { return a.x < b.x; });
    // The gem keeps its piece, yet the strategies hear of its cell once its removal ends.
    EXPECT_EQ(oneCellMatches, (std::vector<BoardPos>{{0, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(PanSounds(At(0, 0)) + PanSounds(At(2, 0)) + PanSounds(At(3, 0)), 3);
    EXPECT_EQ(PanSounds(At(1, 0)), 0);
    Step(70);
    EXPECT_EQ(PanSounds(At(0, 0)), 0) << "a pop's object goes after a second";
}

TEST_F(SpecialPieces, APopIsPannedByItsDistanceFromTheStart) {
    Still({"1111", "1111", "1111", "1111"});
    // The two lines are never added to the board. They only answer questions about panning, and no
    // piece is blown.
    const GetLineAction row(*board, &At(0, 1), BlowLineType::Horizontal, true);
    const GetLineAction column(*board, &At(1, 3), BlowLineType::Vertical, true);
    // The pan changes by 0.1 per cell and carries the sign of the direction: from x = 0 to x = 3
    // gives 0.3, from y = 3 back to y = 0 gives -0.3, and the start itself gives 0.
    EXPECT_FLOAT_EQ(row.PanForCell(At(3, 1)), 0.3f);
    EXPECT_FLOAT_EQ(column.PanForCell(At(1, 0)), -0.3f);
    EXPECT_FLOAT_EQ(column.PanForCell(At(1, 3)), 0.0f);
}

TEST_F(SpecialPieces, ATripleBlastRunsThreeLinesWhereTheBoardIsOnlyTheMiddleOnePopping) {
    struct Case {
        int startX;
        std::set<int> columns;
    };
    // Starting in column 0, the left line would lie in column -1 and is left out, so two lines
    // run. Starting in column 1, all three fit.
    for (const Case& c : {Case{0, {0, 1}}, Case{1, {0, 1, 2}}}) {
        SCOPED_TRACE(c.startX);
        Still({"12341", "34123", "12341"});
        auto triple = board->AddParalelAction(
            std::make_shared<GetTripleLineAction>(*board, &At(c.startX, 1), BlowLineType::Vertical));
        // One update is enough for the triple action to hand its lines to the board and finish.
        // The pieces are then taken by those lines during the run below.
        board->Update(kFrame);
        EXPECT_TRUE(triple->IsComplete()) << "the lines run on by themselves";
        // The lines start in the middle row, so the rows above and below are one step away and due
        // after 0.05 s.
        Run(0.2f);
        std::set<int> columns;
        for (const BoardEvent* e : Taken()) {
            columns.insert(e->pos.x);
        }
        EXPECT_EQ(columns, c.columns);
        for (int x : c.columns) {
            for (int y = 0; y < 3; ++y) {
                EXPECT_TRUE(WasTaken(x, y)) << x << "," << y;
                // Pops appear only in the start column, which keeps three parallel lines from
                // sounding three times per row.
                EXPECT_EQ(PanSounds(At(x, y)), x == c.startX ? 1 : 0) << x << "," << y;
            }
        }
        board->ResetActions();
    }
}

TEST_F(SpecialPieces, TwoSwappedBombsClearThreeLinesAndOtherPairsOne) {
    struct Case {
        const char* what;
        char left;
        char right;
        bool sideLines;
    };
    // The pieces make no run; the pair sits in the middle row, far from both ends.
    for (const Case& c : {Case{"bomb and bomb", 'B', 'B', true}, Case{"amphora and bomb", 'A', 'B', false}}) {
        SCOPED_TRACE(c.what);
        // The two dots are placeholders at columns 3 and 4, overwritten by the pair under test.
        std::string middle = "123..1231";
        middle[3] = c.left;
        middle[4] = c.right;
        Play({"312312312", "231231231", middle, "312312312", "123123123"});
        ASSERT_TRUE(board->SwapCell(&At(3, 2), &At(4, 2)));
        // Up to the first cascades: no blown cell has been refilled yet.
        Run(0.85f);
        EXPECT_TRUE(WasTaken(0, 2));
        EXPECT_TRUE(WasTaken(8, 2));
        // The rows next to the pair tell the cases apart: two bombs clear rows 1, 2 and 3, an
        // amphora and a bomb only row 2. Rows 0 and 4 must stay untouched in both.
        for (int y : {1, 3}) {
            EXPECT_EQ(WasTaken(0, y), c.sideLines) << y;
            EXPECT_EQ(WasTaken(8, y), c.sideLines) << y;
        }
        EXPECT_FALSE(WasTaken(0, 0));
        EXPECT_FALSE(WasTaken(0, 4));
        // Lets the cascades come to rest before the next case builds its board.
        ASSERT_TRUE(Settle());
    }
}

// ------------------------------------------------------------------ the spline

TEST_F(SpecialPieces, TwoPointsMakeAStraightPathThatEasesInAndOut) {
    // No object is attached, since UpdateSpline returns the point itself and can be tested without
    // anything to move.
    MoveSplineAction straight(nullptr, {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {1, 0, 0}, 1.0f);
    for (const float s : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const eng::Vec2 p = straight.UpdateSpline(s);
        // The mean of steady motion, s, and the smooth step 3s² - 2s³. At s = 0.25 this gives
        // (0.25 + 0.15625) / 2 = 0.203125, a little behind steady motion, and at s = 0.5 exactly
        // 0.5.
        EXPECT_NEAR(p.x, (s + 3 * s * s - 2 * s * s * s) / 2, 1e-5f) << s;
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    auto speed = [&straight](float s) {
        // The speed is measured as a central difference over 2h. The samples at 0.002 and 0.998
        // lie more than h from the ends, so both points stay inside the path. The formula's slope,
        // (1 + 6s - 6s²) / 2, gives 0.5 at the ends and 1.25 in the middle.
        const float h = 1e-3f;
        return (straight.UpdateSpline(s + h).x - straight.UpdateSpline(s - h).x) / (2 * h);
    };
    EXPECT_NEAR(speed(0.002f), 0.5f, 0.02f) << "half the average speed at the start";
    EXPECT_NEAR(speed(0.5f), 1.25f, 0.02f);
    EXPECT_NEAR(speed(0.998f), 0.5f, 0.02f);
}

TEST_F(SpecialPieces, EverySegmentTakesTheSameTimeAndTheEndIsTheLastPoint) {
    // Three points make two segments, so each gets 1 s of the 2 s although the first covers only a
    // tenth of the way.
    MoveSplineAction path(nullptr, {{0, 0, 0}, {0.1f, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {1, 0, 0}, 2.0f);
    EXPECT_EQ(path.GetPointsCount(), 3);
    // Before the first UpdateSpline call the index is -1, meaning that no point has been reached
    // yet.
    EXPECT_EQ(path.GetCurrentIndex(), -1);
    EXPECT_NEAR(path.UpdateSpline(1.0f).x, 0.1f, 1e-5f) << "the short first segment takes half the time";
    EXPECT_EQ(path.GetCurrentIndex(), 1);
    const eng::Vec2 end = path.UpdateSpline(2.0f);
    EXPECT_FLOAT_EQ(end.x, 1.0f);
    EXPECT_FLOAT_EQ(end.y, 0.0f);

    // A path without points yields the origin instead of reading from an empty list.
    MoveSplineAction none(nullptr, {}, {0, 0, 0}, {1, 0, 0}, 1.0f);
    EXPECT_EQ(none.UpdateSpline(0.5f), (eng::Vec2{0, 0}));
    MoveSplineAction single(nullptr, {{0.5f, 0.5f, 0}}, {0, 0, 0}, {1, 0, 0}, 1.0f);
    EXPECT_EQ(single.UpdateSpline(0.5f), (eng::Vec2{0.5f, 0.5f})) << "one point is a still path";
}

TEST_F(SpecialPieces, TheObjectFollowsThePathFrameAndAGoneObjectEndsTheMove) {
    eng::GameObject* object = engine().CreateGameObject("flyer");
    // The middle point bends the path to the left of its way, by a quarter of its length.
    MoveSplineAction move(object, {{0, 0, 0}, {0.5f, 0.25f, 0}, {1, 0, 0}}, {1, 1, 0}, {3, 1, 0}, 1.0f);
    // The points are given in a frame where (0,0) is the start and (1,0) the end. From (1,1) to
    // (3,1) the length is 2, so the middle point (0.5, 0.25) lands at x = 1 + 0.5 * 2 = 2 and y =
    // 1 + 0.25 * 2 = 1.5.
    move.Update(0.5f);
    EXPECT_NEAR(object->transform().localPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(object->transform().localPosition.y, 1.5f, 1e-5f);
    EXPECT_FALSE(move.IsComplete());
    move.Update(0.5f);
    EXPECT_TRUE(move.IsComplete());
    EXPECT_NEAR(object->transform().localPosition.x, 3.0f, 1e-5f);
    EXPECT_NEAR(object->transform().localPosition.y, 1.0f, 1e-5f);

    // The first move is already complete, so its object can serve again for the case where the
    // object disappears.
    MoveSplineAction orphan(object, {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}, {1, 0, 0}, 1.0f);
    engine().Destroy(object);
    Step();
    // Only 0.1 s of the 1 s has passed, so completion here comes from the missing object and not
    // from the time running out.
    orphan.Update(0.1f);
    EXPECT_TRUE(orphan.IsComplete());
}

} // namespace
