// The computer opponent of a battle board on boards drawn as text (the real move search and
// rules): its choice by skill and move counter, the helpers it keeps as it has always played,
// the player's best move on the level that teaches battles, a turn with no swap on the board,
// and the opponent's skill by level.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/QActionWorker.h"
#include "engine/core/Random.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "rules/strategies/BattleEnemyLogic.h"
#include "rules/strategies/BattleLevelStrategy.h"
#include "tests/rules/RefillSupport.h"

namespace {

using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::profile::BattleData;
using rw::profile::BattleEnemyLogicDifficult;
using rw::profile::BattlePlayer;
using rw::profile::BoardPos;
using rw::profile::BoardType;
using rw::profile::ChipType;
using rw::profile::EMatchType;
using rw::rules::BattleEnemyLogic;
using rw::rules::BattleLevelStrategy;
using rw::rules::CellList;
using D = BattleEnemyLogicDifficult;
using Swap = std::set<std::pair<int, int>>;

// Kinds 6 to 9 in a pattern no swap matches, with these swaps planted (kinds 1 to 5):
//   five1  (3,1)-(3,2): a line of five of kind 1
//   three5 (3,3)-(3,4): a line of three of kind 5 (the sequences' next chip in most cases)
//   four2  (3,5)-(3,6): a line of four of kind 2
//   five3  (3,7)-(3,8): a line of five of kind 3, whose cell (3,7) also makes two threes of 3
//   three3 (8,9)-(8,10): a line of three of kind 3 apart from the five
// and plain threes (kinds 1, 2 beside them; kind 4 in column 10, listed last).
const std::vector<std::string> kBoard = {
    "678967896789", //
    "811711678947", //
    "678167896749", //
    "855789678967", //
    "678567896749", //
    "822729678967", //
    "678267896789", //
    "833733678967", //
    "678367896789", //
    "896789338967", //
    "678967893789", //
};

// A set of the two positions has no direction: S({3, 1}, {3, 2}) equals S({3, 2}, {3, 1}). Tests
// can therefore compare swaps without caring which cell was listed first.
Swap S(BoardPos a, BoardPos b) {
    return {{a.x, a.y}, {b.x, b.y}};
}
// Positions are x, then y, both from 0, with y growing down the text. Row 1 starts 811711 and the
// cell below its 7 holds a 1, so this swap turns the row into 811111.
const Swap five1 = S({3, 1}, {3, 2});
const Swap three5 = S({3, 3}, {3, 4});
const Swap four2 = S({3, 5}, {3, 6});
const Swap five3 = S({3, 7}, {3, 8});
// Row 9 has 3s at x = 6 and 7, and the 3 at (8,10) moves up beside them.
const Swap three3 = S({8, 9}, {8, 10});

// Battle() has to run before the other helpers, because they read the board it builds. Candidates
// are handled as a flat list of cells in which each two neighbours, counted from the start, form
// one swap.
class BattleOpponentTest : public rwtest::RefillBoardTest {
protected:
    void SetUp() override {
        RefillBoardTest::SetUp();
        // The fixed seed makes the random choices repeat from run to run, so a failure can be
        // reproduced.
        eng::Random::Rules().Seed(23);
    }

    // The board as a battle area with the opponent on turn; `next` is the next chip of both
    // sides' sequences.
    void Battle(const std::vector<std::string>& rows, ChipType next,
                BattlePlayer side = BattlePlayer::Enemy) {
        Board(rows, {}, {.level = 40, .boardType = BoardType::Battle});
        BattleData& battle = board->MatchBoardData().AreaData[0].BattleData;
        // Assigns the whole record, so it must come before the lines below; placed after them it
        // would wipe the side on turn and both sequences.
        battle = BattleData::ForBattleArea(40, D::Normal);
        battle.ActiveBattlePlayer = side;
        battle.SequenceEnemy.Sequence = {next, ChipType::Food, ChipType::Food, ChipType::Food,
                                         ChipType::Food};
        // Both sides get the same sequence, so a test can put either side on turn and expect the
        // same next chip.
        battle.SequencePlayer = battle.SequenceEnemy;
    }
    // Looked up on each call instead of being kept, so that it follows the current board when a
    // test calls Battle() again.
    BattleData& Record() { return board->MatchBoardData().AreaData[0].BattleData; }

    CellList Full() {
        CellList full;
        board->MatchCore->GetCanMatch(*board, full, board->ActiveRect, false, false);
        return full;
    }
    // A list that is not exactly one pair gives an empty set. That equals no real swap, so a
    // missing choice fails the comparison instead of reading past the list.
    static Swap Of(const CellList& pair) {
        return pair.size() == 2 ? S(pair[0]->BoardPos, pair[1]->BoardPos) : Swap{};
    }
    // The swaps of the board's candidates but the last one listed (never drawn).
    std::set<Swap> AnyButLast() {
        const CellList full = Full();
        std::set<Swap> swaps;
        // Stops one pair early: with six cells, k takes 0 and 2, and the pair at 4 is left out.
        // Adding to k instead of subtracting from size() keeps an empty list from wrapping the
        // unsigned value round.
        for (size_t k = 0; k + 3 < full.size(); k += 2) {
            swaps.insert(S(full[k]->BoardPos, full[k + 1]->BoardPos));
        }
        return swaps;
    }
};

TEST_F(BattleOpponentTest, TheBotGridNamesTheMatchAChipMakesAtItsPlace) {
    struct Case {
        const char* name;
        std::vector<std::string> rows; // '#' a blocked record
        int row;
        int column;
        EMatchType expected;
    };
    // "Across rows" means down a column of the text, and the place tested is given as row, then
    // column. The count starts from that place: in 11111 the middle chip has two on each side, 1 +
    // 2 + 2 = 5, while the end chip counts itself and three neighbours, 4. In the case that stays
    // four, the pair along the row is too short to make a crossing line.
    const std::vector<Case> cases = {
        {"a line of three across rows", {"1", "1", "1"}, 1, 0, EMatchType::Match3},
        {"four across rows", {"1", "1", "1", "1"}, 0, 0, EMatchType::Match4},
        {"five across rows", {"1", "1", "1", "1", "1"}, 2, 0, EMatchType::Match5},
        {"three along the row", {"2111"}, 0, 3, EMatchType::Match3},
        {"four along the row", {"1111"}, 0, 1, EMatchType::Match4},
        {"five along the row, at its middle", {"11111"}, 0, 2, EMatchType::Match5},
        // Each side counts at most three, so the end of a line of five counts four.
        {"the end of a line of five", {"11111"}, 0, 4, EMatchType::Match4},
        {"crossing lines of three (an L) count as five", {"111", "122", "122"}, 0, 0, EMatchType::Match5},
        {"a T counts as five", {"111", "212", "212"}, 0, 1, EMatchType::Match5},
        {"four across rows with a pair along the row stays four",
         {"11", "12", "12", "12"},
         0,
         0,
         EMatchType::Match4},
        {"a blocked record breaks the line", {"11#1"}, 0, 3, EMatchType::Unknown},
        {"two only", {"11", "23"}, 0, 0, EMatchType::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleEnemyLogic::BotField field;
        for (size_t r = 0; r < c.rows.size(); ++r) {
            field.emplace_back();
            for (size_t x = 0; x < c.rows[r].size(); ++x) {
                rw::rules::MatchStrategy::CellBotInfo info;
                info.BoardPos = {static_cast<int>(x), static_cast<int>(r)};
                info.Blocked = c.rows[r][x] == '#';
                // '#' is sorted out before the subtraction, which gives a kind for digits alone. A
                // blocked record therefore holds None and cannot pass for part of a line.
                info.ChipType = info.Blocked ? ChipType::None : static_cast<ChipType>(c.rows[r][x] - '0');
                field.back().push_back(info);
            }
        }
        EXPECT_EQ(BattleEnemyLogic::GetMatchType(field, {c.row, c.column}), c.expected);
    }
}

TEST_F(BattleOpponentTest, TheCandidateListsKeepTheirOldRules) {
    Battle(kBoard, ChipType::WhiteOwl);
    const CellList full = Full();
    // Six cells are read by index below, so the test stops here if the list is too short.
    ASSERT_GE(full.size(), 8u);
    Cell* a = full[0];
    Cell* b = full[1];
    Cell* c = full[2];
    Cell* d = full[3];
    Cell* e = full[4];
    Cell* f = full[5];
    eng::Random& random = eng::Random::Rules();
    struct Case {
        const char* name;
        CellList given;
        std::vector<Swap> expected;
    };
    // Traced on the third case: the pairs are a-b, b-a and c-d. The second is the first one
    // reversed and is skipped, and c-d is last and appears nowhere else, so a-b alone remains. In
    // the fourth case the dropped last pair is a-b again, which the first entry has already kept.
    const std::vector<Case> cases = {
        {"a single candidate gives nothing", {a, b}, {}},
        {"the last candidate, listed once, is dropped", {a, b, c, d, e, f}, {Of({a, b}), Of({c, d})}},
        {"a swap listed twice is kept once", {a, b, b, a, c, d}, {Of({a, b})}},
        {"a last candidate listed earlier too stays", {a, b, c, d, a, b}, {Of({a, b}), Of({c, d})}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CellList distinct = BattleEnemyLogic::Get45Matches(k.given, true, random);
        // The results go into a vector, not a set, so the order and any repeat count in the
        // comparison.
        std::vector<Swap> got;
        for (size_t i = 0; i + 1 < distinct.size(); i += 2) {
            got.push_back(S(distinct[i]->BoardPos, distinct[i + 1]->BoardPos));
        }
        EXPECT_EQ(got, k.expected);
    }

    // The draw takes pairs 0 to P - 2: of two pairs always the first, of three never the last.
    std::set<Swap> drawn2, drawn3;
    // The sets are compared for equality, so the forty draws must bring up both allowed swaps of
    // the three as well as avoid the last one.
    for (int i = 0; i < 40; ++i) {
        // Declared inside the loop so that each draw starts with empty lists.
        CellList two, three;
        BattleEnemyLogic::MakeRandomMatch({a, b, c, d}, two, random);
        BattleEnemyLogic::MakeRandomMatch({a, b, c, d, e, f}, three, random);
        drawn2.insert(Of(two));
        drawn3.insert(Of(three));
    }
    EXPECT_EQ(drawn2, (std::set<Swap>{Of({a, b})}));
    EXPECT_EQ(drawn3, (std::set<Swap>{Of({a, b}), Of({c, d})}));
    CellList one, none;
    // For a single pair the range 0 to P - 2 holds nothing, yet that pair must be returned. An
    // empty input has to leave the output empty.
    BattleEnemyLogic::MakeRandomMatch({c, d}, one, random);
    BattleEnemyLogic::MakeRandomMatch({}, none, random);
    EXPECT_EQ(Of(one), Of({c, d}));
    EXPECT_TRUE(none.empty());
}

// The expected choice depends on the skill and on the move number together. In the table Stupid
// turns to its sequence on moves 3 and 6, Medium draws from all candidates on 3 and 6, and Normal
// and Hardest do so on 4 and 8. A change to one of these rhythms shows up in the rows on either
// side of it.
TEST_F(BattleOpponentTest, ItsChoiceFollowsItsSkillAndMoveCounter) {
    // five3 makes a line of five as well but is not accepted here, so the rows that use this set
    // fail if it is chosen.
    const std::set<Swap> fourOrFive = {four2, five1};
    struct Row {
        D skill;
        int move;                // the counter before the move
        ChipType next;           // the opponent's next sequence chip
        std::set<Swap> expected; // empty: any candidate of the board
    };
    const ChipType seq = ChipType::Shield;      // kind 5: the planted three
    // Row 7 starts 833733. Moving the 3 at x = 2 or x = 4 into the gap at x = 3 makes a line of
    // three, and lifting the 3 from below makes five. Strong is expected to take one of those
    // threes, Normal the separate three3, and Hardest the five.
    const ChipType seqFive = ChipType::Stone;   // kind 3: the planted five of kind 3
    const ChipType absent = ChipType::WhiteOwl; // on no candidate
    // clang-format off
    const std::vector<Row> golden = {
        {D::Stupid,  1, seq,     {}},
        {D::Stupid,  2, seq,     {}},
        {D::Stupid,  3, seq,     {three5}},
        {D::Stupid,  6, seq,     {three5}},
        {D::Easy,    3, seq,     {three5}},
        {D::Easy,    3, absent,  fourOrFive},
        {D::Easy,    4, seq,     {}},
        {D::Medium,  1, seq,     fourOrFive},
        {D::Medium,  2, seq,     fourOrFive},
        {D::Medium,  4, seq,     fourOrFive},
        {D::Medium,  3, seq,     {}},
        {D::Medium,  6, seq,     {}},
        {D::Normal,  1, seq,     {three5}},
        {D::Normal,  3, seq,     {three5}},
        // Its threes that are no part of a four or five of its chip come first.
        {D::Normal,  1, seqFive, {three3}},
        {D::Normal,  4, seq,     {}},
        {D::Normal,  8, seq,     {}},
        {D::Strong,  1, seq,     {three5}},
        {D::Strong,  4, seq,     {three5}},
        {D::Strong,  1, seqFive, {S({3, 7}, {2, 7}), S({3, 7}, {4, 7})}},
        {D::Hardest, 1, seq,     {five1}},
        {D::Hardest, 2, seq,     {five1}},
        {D::Hardest, 5, seq,     {five1}},
        {D::Hardest, 3, seqFive, {five3}},
        {D::Hardest, 4, seq,     {}},
        {D::Hardest, 8, seq,     {}},
    };
    // clang-format on
    for (const Row& row : golden) {
        SCOPED_TRACE(std::string(EnumName(row.skill)) + " move " + std::to_string(row.move) + " next " +
                     std::string(EnumName(row.next)));
        // Each row gets a new board and a new opponent, so the counter starts at 1 and no earlier
        // row has an influence.
        Battle(kBoard, row.next);
        BattleEnemyLogic logic;
        logic.Skill = row.skill;
        // Earlier moves are made and counted; their swaps never run.
        rw::core::QActionWorker unused;
        // Reaching move 3 takes two passes, 1 to 2 and 2 to 3. The queued swaps are dropped each
        // time, which leaves the board in the pattern the expected swaps were worked out on.
        for (int m = 1; m < row.move; ++m) {
            ASSERT_TRUE(logic.MakeMove(*board, unused));
            unused.ResetActions();
        }
        ASSERT_EQ(logic.CurrentMove(), row.move);
        const std::set<Swap> allowed = row.expected.empty() ? AnyButLast() : row.expected;
        // Where the choice is random, a single pick could be allowed by luck, so the same move is
        // chosen six times.
        for (int draw = 0; draw < 6; ++draw) {
            const Swap chosen = Of(logic.ChooseMove(*board));
            EXPECT_TRUE(allowed.count(chosen)) << "an unexpected swap";
        }
    }
}

TEST_F(BattleOpponentTest, ItMakesNoMoveForAFinishedBattleOrAnUnknownSkill) {
    Battle(kBoard, ChipType::Shield);
    rw::core::QActionWorker runner;
    int cursors = 0;
    EventManager::OnShowEnemyCursorMove +=
        rw::core::MethodContainer(&cursors, [&cursors](const EventDataPtr&) { ++cursors; });
    BattleEnemyLogic logic;
    logic.Skill = D::None;
    EXPECT_FALSE(logic.MakeMove(*board, runner));
    // A number outside the named skills must end like None: no move, no cursor and no count.
    logic.Skill = static_cast<D>(9);
    EXPECT_FALSE(logic.MakeMove(*board, runner));
    // The skill is made valid before the battle is marked finished, so the refusal below can come
    // from Finished alone.
    logic.Skill = D::Strong;
    Record().Finished = true;
    EXPECT_FALSE(logic.MakeMove(*board, runner));
    EXPECT_EQ(logic.CurrentMove(), 1) << "no move, no count";
    EXPECT_EQ(cursors, 0);

    // The same opponent object goes on, so the counter reaching 2 shows that the three refusals
    // left it at 1.
    Record().Finished = false;
    EXPECT_TRUE(logic.MakeMove(*board, runner));
    EXPECT_EQ(logic.CurrentMove(), 2);
    EXPECT_EQ(cursors, 1) << "the cursor shows at once, the swap follows";
    EXPECT_TRUE(runner.HasActions());
}

TEST_F(BattleOpponentTest, ThePlayersHintPrefersTheNextSequenceChipLiningUpAtItsNewPlace) {
    // No four or five: a plain three of kind 1 and a three of kind 5.
    const std::vector<std::string> rows = {"678967896789", "811789678967", "678167896789", "855789678967",
                                           "678567896789"};
    Battle(rows, ChipType::Shield, BattlePlayer::Player);
    BattleEnemyLogic logic;
    for (int draw = 0; draw < 6; ++draw) {
        // The 5 at (3,4) moves up to (3,3) and turns row 3 from 855789678967 into 855589678967.
        // The three of kind 1 is just as long, so the sequence chip is what decides.
        const CellList pair = logic.GetCellsForHardestDifficultLogic(*board, true);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(pair[0]->BoardPos, (BoardPos{3, 4})) << "the moved chip first";
        EXPECT_EQ(Of(pair), three5);
    }
    // A five beats the sequence.
    Battle(kBoard, ChipType::Shield, BattlePlayer::Player);
    // kBoard also offers three5, a line of the next sequence chip, and the line of five must still
    // win.
    const std::set<Swap> fives = {five1};
    EXPECT_TRUE(fives.count(Of(logic.GetCellsForHardestDifficultLogic(*board, true))));
}

// The opponent's turn on a board that offers it no swap.
class BattleNoMoveTest : public BattleOpponentTest {
protected:
    // Prepares the whole scene in a fixed order: board, strategy, listeners, then the state of the
    // turn. The strategy must be on the board before OnInit is called with it.
    void Start(const std::vector<std::string>& rows) {
        Battle(rows, ChipType::None);
        auto owned = std::make_unique<BattleLevelStrategy>();
        // Ownership moves to the board on the next line, so this plain pointer is valid only as
        // long as the board lives.
        strategy = owned.get();
        board->AddBoardStrategy(std::move(owned));
        strategy->OnInit(*board);
        for (rw::core::EventChannel* channel :
             {&EventManager::OnShowEnemyCursorMove, &EventManager::OnChangeBattlePlayer,
              &EventManager::OnUsedMove}) {
            // The name is copied into a string that the handler keeps, as the handler runs long
            // after this loop has ended.
            const std::string name(channel->Name());
            *channel += rw::core::MethodContainer(channel, [this, name](const EventDataPtr& data) {
                heard.push_back({name, data});
            });
        }
        // Set after OnInit, so the test starts with the opponent on turn whatever the start-up did
        // to the record. Barring the exit gives the later IsAllowExit check something to undo.
        Record().ActiveBattlePlayer = BattlePlayer::Enemy;
        Record().NotAllowExit();
        strategy->EnemyLogic().Skill = D::Strong;
    }
    // The strategy is shut down before the base class releases the board that owns it; the other
    // way round, the pointer would already dangle. It is still null if a test ends before Start().
    void TearDown() override {
        if (strategy) {
            strategy->OnUnInit();
        }
        BattleOpponentTest::TearDown();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count. With frames of 1/60 s, 1.1 s is 66 frames
        // even if the division comes out slightly below.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frame();
        }
    }
    int Count(const std::string& channel) const {
        return static_cast<int>(
            std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.first == channel; }));
    }

    BattleLevelStrategy* strategy = nullptr;
    // One list for all three channels, in the order heard, so its last entry is the latest event
    // of any of them.
    std::vector<std::pair<std::string, EventDataPtr>> heard;
};

// The second row is the first shifted by two. Column 0 reads 6, 8, 6, 8, but the 8 between the two
// 6s has a 9 as its other neighbour, so no swap can close the gap. The same holds along the whole
// board.
const std::vector<std::string> kNoMoves = {"678967896789", "896789678967", "678967896789", "896789678967"};

TEST_F(BattleNoMoveTest, TheOpponentTriesAgainOnceTheBoardOffersASwap) {
    Start(kNoMoves);
    strategy->MakeEnemyMatch();
    Run(3.0f);
    EXPECT_EQ(Count("OnShowEnemyCursorMove"), 0);
    EXPECT_EQ(Record().ActiveBattlePlayer, BattlePlayer::Enemy) << "still its turn, waiting";
    // As the board's reshuffle would: a swap appears (kinds 1 in a row with a gap filled from below).
    At(1, 1).ChipType = ChipType::Food;
    At(2, 1).ChipType = ChipType::Food;
    // Swapping this cell with (3,1) lifts the third chip of kind 1 into row 1, beside those at x =
    // 1 and 2.
    At(3, 2).ChipType = ChipType::Food;
    Run(1.1f);
    EXPECT_EQ(Count("OnShowEnemyCursorMove"), 1);
    // The counter stands at 2, not higher, so the fruitless tries of the first three seconds were
    // not counted as moves.
    EXPECT_EQ(strategy->EnemyLogic().CurrentMove(), 2);
    Run(0.5f);
    EXPECT_EQ(Count("OnUsedMove"), 1) << "the swap is made";
}

TEST_F(BattleNoMoveTest, WithoutASwapForLongTheTurnGoesBackToThePlayer) {
    Start(kNoMoves);
    strategy->MakeEnemyMatch();
    // Stops half a second short of the full waiting time, retries times delay. The one-second run
    // below then passes the limit by half a second, so the handover is pinned between the two.
    Run(static_cast<float>(BattleLevelStrategy::NoMoveRetries) * BattleLevelStrategy::NoMoveRetryDelay -
        0.5f);
    EXPECT_EQ(Record().ActiveBattlePlayer, BattlePlayer::Enemy);
    EXPECT_EQ(Count("OnChangeBattlePlayer"), 0);
    Run(1.0f);
    EXPECT_EQ(Record().ActiveBattlePlayer, BattlePlayer::Player);
    EXPECT_TRUE(Record().IsAllowExit());
    ASSERT_EQ(Count("OnChangeBattlePlayer"), 1);
    // Reads the last event of all channels, which relies on the handover being the latest one
    // heard; the assertion above makes sure the list is not empty.
    EXPECT_EQ(heard.back().second->Get<BattlePlayer>(rw::core::EventKeys::Player), BattlePlayer::Player);
    EXPECT_TRUE(log.Contains(BattleLevelStrategy::NoEnemyMoveText));
    EXPECT_EQ(Count("OnShowEnemyCursorMove"), 0);
}

TEST(BattleSkill, FixedLevelsMeetTheirOpponentsAndLaterOnesNeverTheSameTwice) {
    eng::Random random(5);
    rw::profile::UserData player;
    struct Fixed {
        int level;
        D skill;
    };
    for (const Fixed& f : {Fixed{13, D::Stupid}, Fixed{18, D::Easy}, Fixed{25, D::Easy}, Fixed{21, D::Normal},
                           Fixed{30, D::Normal}}) {
        SCOPED_TRACE(f.level);
        player.CurrentLevelNumber = f.level;
        // The previous opponent is set to the very skill expected next. A rule against repeats
        // would have to pick another one, so this shows that fixed levels ignore it.
        player.PreviousEnemy = f.skill;
        EXPECT_EQ(BattleData::GetEnemySkillByLevel(player, random), f.skill) << "whatever came before";
        EXPECT_EQ(player.PreviousEnemy, f.skill);
    }
    for (int level : {14, 45, 75, 120}) {
        SCOPED_TRACE(level);
        player.CurrentLevelNumber = level;
        std::set<D> seen;
        int repeats = 0;
        for (int i = 0; i < 200; ++i) {
            // Read before the call, because the call stores its own result in PreviousEnemy.
            const D before = player.PreviousEnemy;
            const D skill = BattleData::GetEnemySkillByLevel(player, random);
            seen.insert(skill);
            repeats += skill == before;
            EXPECT_GE(static_cast<int>(skill), static_cast<int>(D::Medium))
                << "Stupid and Easy are never drawn";
        }
        // All four skills have to come up within the 200 draws, so a skill that can no longer be
        // reached fails here too.
        EXPECT_EQ(seen, (std::set<D>{D::Medium, D::Normal, D::Strong, D::Hardest}));
        if (level >= 31) {
            EXPECT_EQ(repeats, 0);
        } else {
            EXPECT_GT(repeats, 0) << "below level 31 a repeat may come";
        }
    }
    // A level saved in progress keeps its battle's opponent.
    player.CurrentLevelNumber = 45;
    player.SavedLevel = 45;
    // Draws at level 45 never give Stupid, as the loop above checks, so getting it back proves
    // that the stored opponent was kept.
    player.PreviousEnemy = D::Stupid;
    EXPECT_EQ(BattleData::GetEnemySkillByLevel(player, random), D::Stupid);
}

TEST(BattleSkill, TheBandedDrawUsesItsThresholds) {
    // r in 0..100; with thresholds (-1, -1, -1) every draw is Hardest, with (100, ...) Normal.
    eng::Random random(3);
    // The thresholds are tried in order and the first one that r does not exceed decides: Normal,
    // then Medium, then Strong, with Hardest left for the rest. A threshold of 100 always holds
    // and -1 never does, so each call has one possible result whatever the draw.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(BattleData::GetEnemySkillRandom(-1, -1, -1, random), D::Hardest);
        EXPECT_EQ(BattleData::GetEnemySkillRandom(100, 100, 100, random), D::Normal);
        EXPECT_EQ(BattleData::GetEnemySkillRandom(-1, 100, 100, random), D::Medium);
        EXPECT_EQ(BattleData::GetEnemySkillRandom(-1, -1, 100, random), D::Strong);
    }
}

TEST(BattleRecord, RestartRefillsTheMetersButKeepsTheTurnAndTheWin) {
    BattleData battle = BattleData::ForBattleArea(20, D::Easy);
    EXPECT_FALSE(battle.needHints);
    battle.PlayerMeter = 0.0f;
    // Neither meter is full and the two differ, so a restart that refills just one side is
    // noticed.
    battle.EnemyMeter = 37.5f;
    battle.ActiveBattlePlayer = BattlePlayer::Enemy;
    battle.Finished = true;
    battle.NotAllowExit();
    battle.Restart();
    EXPECT_FLOAT_EQ(battle.PlayerMeter, 100.0f);
    EXPECT_FLOAT_EQ(battle.EnemyMeter, 100.0f);
    EXPECT_TRUE(battle.IsAllowExit());
    // Code that restarts a battle cannot count on Restart() to hand the turn back or to clear
    // Finished.
    EXPECT_EQ(battle.ActiveBattlePlayer, BattlePlayer::Enemy);
    EXPECT_TRUE(battle.Finished);

    // A record that was never set up for battle starts with empty meters, unlike the 100 that
    // Restart() gives, and its empty sequence answers Next() with None.
    const BattleData plain;
    EXPECT_FALSE(plain.IsBattle);
    EXPECT_EQ(plain.PlayerMeter, 0.0f);
    EXPECT_TRUE(plain.IsAllowExit());
    EXPECT_EQ(plain.ActivatedPlayer, -1);
    EXPECT_EQ(plain.SequenceEnemy.Next(), ChipType::None);
}

} // namespace
