// The power-ups as board actions: the factory's refusals, each kind's cells and timings, and
// what each hands to the board.

#include <algorithm>
#include <gtest/gtest.h>

#include "board/MatchBoard.h"
#include "board/powerups/Bomb.h"
#include "board/powerups/Fire.h"
#include "board/powerups/Lightning.h"
#include "board/powerups/MorningStar.h"
#include "board/powerups/Tornado.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/PowerUpsSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardPauseType;
using rw::profile::CellType;

// The full 5 by 5 board, with a piece in the middle too. Kind 1 (Food) lies where x + y is even
// and kind 2 (Wood) where it is odd, so the tests can work out struck cells from coordinates.
const std::vector<std::string> kStripes = {"12121", "21212", "12121", "21212", "12121"};

// Keeps the order of the handles, so comparing the result also checks the order of the cells. The
// handles must still point to living cells, as they are followed without a check.
std::vector<BoardPos> Positions(const std::vector<eng::Handle<Cell>>& cells) {
    std::vector<BoardPos> out;
    for (const auto& c : cells) {
        out.push_back(c.Get()->BoardPos);
    }
    return out;
}

// Most tests go through Fire, which creates the power-up and adds it to the worker; that already
// starts it and raises its first events. Frames then moves the clock. IsComplete turns true first,
// and the worker finishes the action one frame later, which is when matches and end events reach
// the board.
class PowerUpsTest : public PowerUpBoardTest {};

TEST_F(PowerUpsTest, CreateRefusesUnknownKindsPausedBoardsAndCellsOutsideTheForcedOnes) {
    Board(kStripes);
    EXPECT_EQ(PowerUpsBase::Create(PowerUpType::None, {2, 2}, board.get()), nullptr);
    // The kinds run from 1 to 6, so 9 stands for a value outside the enum.
    EXPECT_EQ(PowerUpsBase::Create(static_cast<PowerUpType>(9), {2, 2}, board.get()), nullptr);
    for (const auto pause :
         {BoardPauseType::BPT_Input, BoardPauseType::BPT_Strategys, BoardPauseType::BPT_Actions}) {
        board->PauseType = pause;
        // The cell (2, 2) holds a plain piece and is accepted further down once the pause is
        // lifted, so the pause alone explains these refusals.
        for (int kind = 1; kind <= 6; ++kind) {
            EXPECT_EQ(PowerUpsBase::Create(static_cast<PowerUpType>(kind), {2, 2}, board.get()), nullptr)
                << "kind " << kind << " pause " << static_cast<int>(pause);
        }
    }
    board->PauseType = BoardPauseType::BPT_None;
    // The forced cells are one list shared by the whole class, not held per board. The fixture
    // resets it around each test so that an entry cannot pin the targets of the next one.
    PowerUpsBase::forcedCells().emplace_back(At(3, 3));
    EXPECT_EQ(PowerUpsBase::Create(PowerUpType::Bomb, {2, 2}, board.get()), nullptr);
    EXPECT_EQ(PowerUpsBase::Create(PowerUpType::Lightning, {2, 2}, board.get()), nullptr);
    EXPECT_NE(PowerUpsBase::Create(PowerUpType::Bomb, {3, 3}, board.get()), nullptr);
    // A forced cell gone with its map pins nothing.
    {
        eng::GameObject* object = engine().CreateGameObject("GoneCell");
        // Replaces the whole list. If the entry for (3, 3) were left in, it would still refuse the
        // bomb at (2, 2) below.
        PowerUpsBase::forcedCells().assign(1, eng::Handle<Cell>(object->AddComponent<Cell>()));
        engine().Destroy(object);
        // The step lets the destruction take effect, after which the handle no longer leads to a
        // cell.
        Step(1);
    }
    EXPECT_NE(PowerUpsBase::Create(PowerUpType::Bomb, {2, 2}, board.get()), nullptr);
    // Kinds without a target know no forced cells.
    EXPECT_NE(PowerUpsBase::Create(PowerUpType::Boots, BoardPosZero, board.get()), nullptr);
    EXPECT_NE(PowerUpsBase::Create(PowerUpType::Tornado, BoardPosZero, board.get()), nullptr);
}

TEST_F(PowerUpsTest, BombTakesTheBlockAfterTwoTenthsAndHandsItOverAtEnd) {
    Board(kStripes);
    At(1, 1)->Ice = 1;                           // left alone
    At(2, 1)->CellType = CellType::CT_SpiderWeb; // left alone
    At(0, 1)->ChipType = ChipType::PortalGem;
    At(2, 0)->ChipType = ChipType::BlueGemBlocker;
    // Aimed at the top edge, the block is cut to x 0 to 2, y 0 to 1. Of its six cells the iced (1,
    // 1) and the web (2, 1) drop out, which leaves four.
    auto bomb = std::dynamic_pointer_cast<rw::board::Bomb>(Fire(PowerUpType::Bomb, {1, 0}));
    ASSERT_NE(bomb, nullptr);
    // Raised by the start itself, before any frame has run.
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_PowerUpUsed).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_PowerUpUsed)[0].id, 2);
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_GlowChipExplosion).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_GlowChipExplosion)[0].id, 4);
    EXPECT_EQ(board->MatchBoardData().UsedPowerupsHistory, std::vector<PowerUpType>{PowerUpType::Bomb});

    const int blast = FramesUntil([&] { return bomb->IsComplete(); });
    // 0.2 s is 12 frames. The tolerance of one and a half frames allows for rounding in the summed
    // clock.
    EXPECT_NEAR(blast * kDt, 0.2f, 1.5f * kDt);
    // The block at the top edge, column by column, without the iced cell and the web.
    EXPECT_EQ(Positions(bomb->TakenCells()), (std::vector<BoardPos>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));
    // The cells are chosen at the blast but not yet handed over; the board gets them on the next
    // frame.
    EXPECT_TRUE(recorder->matches.empty());

    Frames(1);
    ASSERT_EQ(recorder->matches.size(), 1u);
    EXPECT_EQ(recorder->matches[0], (std::vector<BoardPos>{{0, 0}, {0, 1}, {1, 0}, {2, 0}}));
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_EndBonus).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_EndBonus)[0].id, 2);
    // Four taken pieces at 5 points each make 20.
    EXPECT_EQ(board->Session().Score(), 4 * 5);
    // Each collectable in the block is announced once, before the match report.
    const auto& seq = recorder->sequence;
    // The recorder writes matches and events into one sequence, so positions in it show which came
    // first.
    const auto match = std::find(seq.begin(), seq.end(), "match");
    for (const BoardValueType collect :
         {BoardValueType::BVT_CollectPortalGem, BoardValueType::BVT_CollectGemBlockerKey}) {
        // Builds the text in the same form as the recorder's OnSetValue; the two must stay alike
        // or nothing is found.
        const std::string name = "event " + std::to_string(static_cast<int>(collect));
        EXPECT_EQ(std::count(seq.begin(), seq.end(), name), 1) << name;
        EXPECT_LT(std::find(seq.begin(), seq.end(), name), match) << name;
    }
    // The match report does not empty the cells at once; the board needs a few frames to remove
    // the pieces.
    Frames(5);
    EXPECT_EQ(At(0, 0)->ChipType, ChipType::None);
    EXPECT_EQ(At(1, 1)->ChipType, ChipType::Food);
    EXPECT_EQ(At(1, 1)->Ice, 1);
}

// What counts is whether the cell has something to blow up. With its piece gone, (2, 2) is
// refused, and turning the same cell into a crate makes it valid. The last position lies outside
// the 5 by 5 map and must be refused without being read.
TEST_F(PowerUpsTest, BombAimedAtACrateWithoutAPieceRunsAndAtAnEmptyFloorDoesNot) {
    Board(kStripes);
    At(2, 2)->ChipType = ChipType::None;
    EXPECT_EQ(PowerUpsBase::Create(PowerUpType::Bomb, {2, 2}, board.get()), nullptr);
    At(2, 2)->CellType = CellType::CT_Crate;
    EXPECT_NE(PowerUpsBase::Create(PowerUpType::Bomb, {2, 2}, board.get()), nullptr);
    EXPECT_EQ(PowerUpsBase::Create(PowerUpType::Bomb, {7, 7}, board.get()), nullptr);
}

TEST_F(PowerUpsTest, BombAndLightningRecordTheirAnalyticsOnTheirTeachingLevelsOnly) {
    struct Case {
        PowerUpType type;
        int level;
        rw::profile::AnalyticsEvent event;
        bool recorded;
    };
    using rw::profile::AnalyticsEvent;
    // Both kinds are tried on both levels, so a check that looked at the level alone, or at the
    // kind alone, would fail one of the rows.
    const Case cases[] = {
        {PowerUpType::Bomb, 7, AnalyticsEvent::yy_0007_020_explode_bomb, true},
        {PowerUpType::Bomb, 8, AnalyticsEvent::yy_0007_020_explode_bomb, false},
        {PowerUpType::Lightning, 8, AnalyticsEvent::yy_0008_020_explode_lightning, true},
        {PowerUpType::Lightning, 7, AnalyticsEvent::yy_0008_020_explode_lightning, false},
    };
    for (const Case& c : cases) {
        Board(kStripes);
        // Clears what the previous case recorded, so the count below belongs to this one.
        player->AnalyticEvents.clear();
        player->CurrentLevelNumber = c.level;
        ASSERT_NE(Fire(c.type, {2, 2}), nullptr);
        const auto& events = player->AnalyticEvents;
        // The event is expected right after the start, with no frame stepped, and exactly once.
        EXPECT_EQ(std::count(events.begin(), events.end(), c.event), c.recorded ? 1 : 0)
            << static_cast<int>(c.type) << " on level " << c.level;
        // Removes the power-up that is still running before the next case builds its board.
        board->PowerUpWorker.ResetActions();
    }
}

// One long frame carries the clock past both the grant and the end: the moves still come,
// once. Ordinary frames grant them at 0.5 s, before the end.
TEST_F(PowerUpsTest, BootsGrantTheirMovesExactlyOnceWhateverTheFrames) {
    struct Case {
        const char* name;
        std::vector<float> frames;
    };
    // 45 frames make 0.75 s. The second case jumps over grant and end in one step of 0.7 s; the
    // third stops at 0.55 s, after the grant at 0.5 s, and reaches 0.65 s with its next step. The
    // closing short frame lets the worker drop the finished action.
    const std::vector<Case> cases = {
        {"60 fps", std::vector<float>(45, kDt)},
        {"one long frame", {0.7f, kDt}},
        {"past the grant, then past the end", {0.55f, 0.1f, kDt}},
    };
    for (const auto& c : cases) {
        Board(kStripes, 4);
        EventTap used(rw::core::EventManager::OnPowerUpUsedEvent);
        EventTap moves(rw::core::EventManager::OnChangeMovesEvent);
        auto boots = Fire(PowerUpType::Boots, BoardPosZero);
        ASSERT_NE(boots, nullptr);
        for (const float dt : c.frames) {
            Frames(1, dt);
        }
        // Starting from 4 moves, a skipped grant would leave 4 and a repeated one would add
        // DefaultMoves twice.
        EXPECT_EQ(board->MatchBoardData().MoveCount, 4 + rw::board::Boots::DefaultMoves) << c.name;
        EXPECT_EQ(moves.count, 2) << c.name;
        ASSERT_EQ(used.count, 1) << c.name;
        EXPECT_EQ(used.last->Get<int>("type"), 1) << c.name;
        EXPECT_FALSE(board->PowerUpWorker.HasActions()) << c.name;
    }
}

TEST_F(PowerUpsTest, BootsGrantAtHalfASecond) {
    Board(kStripes, 0);
    Fire(PowerUpType::Boots, BoardPosZero);
    // Starts from 0 moves, so the first positive count marks the grant, expected around frame 30.
    // If it never came, FramesUntil would return -1 and the comparison would fail.
    const int grant = FramesUntil([&] { return board->MatchBoardData().MoveCount > 0; });
    EXPECT_NEAR(grant * kDt, 0.5f, 1.5f * kDt);
}

// The target (2, 1) is of kind 2, which the three rows hold 2 + 3 + 2 = 7 times. The locked (4, 1)
// is passed over, so six cells are struck.
TEST_F(PowerUpsTest, LightningStrikesItsKindNearestFirstAndEndsAfterOnePointOnePlusPerChip) {
    Board({"12121", "21212", "12121"});
    At(4, 1)->Locked = true; // not struck
    At(0, 1)->Ice = 2;       // struck, keeps its piece under one layer
    auto lightning = std::dynamic_pointer_cast<rw::board::Lightning>(Fire(PowerUpType::Lightning, {2, 1}));
    ASSERT_NE(lightning, nullptr);
    const auto order = Positions(lightning->StrikeOrder());
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), (BoardPos{2, 1}));
    for (size_t i = 1; i < 5; ++i) {
        // The four diagonal neighbours lie about 1.41 cells away and (0, 1) lies 2 away, so it
        // comes last. Its sum of x and y distances is 2 as well, which is why the check of the
        // last cell is needed to tell them apart.
        EXPECT_EQ(std::abs(order[i].x - 2) + std::abs(order[i].y - 1), 2) << "diagonal " << i;
    }
    EXPECT_EQ(order.back(), (BoardPos{0, 1}));
    // For six cells this is 1.1 + 0.18 = 1.28 s, or about 77 frames.
    EXPECT_FLOAT_EQ(lightning->EndTime(), 1.1f + 0.03f * 6);
    // Struck cells stay locked while the lightning runs, so that nothing else uses them; the lock
    // is gone again at the end of the test.
    EXPECT_TRUE(At(2, 1)->Locked);

    const int done = FramesUntil([&] { return lightning->IsComplete(); });
    EXPECT_NEAR(done * kDt, 1.1f + 0.03f * 6, 1.5f * kDt);
    Frames(1);
    ASSERT_EQ(recorder->matches.size(), 1u);
    EXPECT_EQ(recorder->matches[0].size(), 5u); // the iced cell is not part of the match
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_EndBonus).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_EndBonus)[0].id, 3);
    Frames(3);
    EXPECT_EQ(At(0, 1)->ChipType, ChipType::Wood);
    // The strike takes one layer of ice, from 2 to 1, and the piece below stays.
    EXPECT_EQ(At(0, 1)->Ice, 1);
    EXPECT_FALSE(At(2, 1)->Locked);
    EXPECT_EQ(At(4, 1)->ChipType, ChipType::Wood);
}

// A target locked after Create, with no other chip of its kind, gives the bolt no anchor: the
// lightning runs without it and completes as usual.
TEST_F(PowerUpsTest, LightningWithNoCellCompletesWithoutItsBolt) {
    // Holds a single piece of kind 2, at (1, 0), so locking it leaves the lightning nothing to
    // strike.
    Board({"121", "111"});
    auto lightning = PowerUpsBase::Create(PowerUpType::Lightning, {1, 0}, board.get());
    ASSERT_NE(lightning, nullptr);
    // The lock has to fall between creating and starting, because Create would look at the cell
    // first. That is why the test does both steps itself and does not call Fire.
    At(1, 0)->Locked = true;
    board->PowerUpWorker.AddParalelAction(lightning);
    // The bolt would be a child of the effects container, so an empty container shows that none
    // was made.
    EXPECT_EQ(board->EffectsContainer.Get()->children().size(), 0u);
    const int done = FramesUntil([&] { return !board->PowerUpWorker.HasActions(); });
    // With no chips the length is the bare 1.1 s. The tolerance is wider than elsewhere because
    // the wait lasts until the worker is empty, one frame after completion.
    EXPECT_NEAR(done * kDt, 1.1f, 2.5f * kDt);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_EndBonus).size(), 1u);
    EXPECT_TRUE(recorder->matches.empty());
}

// Cells are scanned row by row inside the rectangle's edges: (1, 1) and (3, 1) in row 1, then (2,
// 3) in row 3. Each melted cell is reported as a match of its own.
TEST_F(PowerUpsTest, FireMeltsTheInnerIceInScanOrderAndClearsTheBusyFlag) {
    Board(kStripes);
    for (const BoardPos p : {BoardPos{1, 1}, BoardPos{3, 1}, BoardPos{2, 3}, BoardPos{0, 2}}) {
        At(p.x, p.y)->Ice = 2;
    }
    At(3, 1)->Enabled = false; // enabled by the fire
    // Set by hand here, as the strategy does when it uses a charger; the fire has to clear it when
    // it ends.
    board->MatchBoardData().IsPowerupWorks = true;
    auto fire = Fire(PowerUpType::Fire, BoardPosZero);
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(At(3, 1)->Enabled);
    FramesUntil([&] { return !board->PowerUpWorker.HasActions(); });
    ASSERT_EQ(recorder->matches.size(), 3u);
    EXPECT_EQ(recorder->matches[0], (std::vector<BoardPos>{BoardPos{1, 1}}));
    EXPECT_EQ(recorder->matches[1], (std::vector<BoardPos>{BoardPos{3, 1}}));
    EXPECT_EQ(recorder->matches[2], (std::vector<BoardPos>{BoardPos{2, 3}}));
    // The first cell melts at 0.6 s and the others follow 0.1 s apart, at about frames 36, 42 and
    // 48.
    EXPECT_NEAR(recorder->matchFrames[0] * kDt, 0.6f, 1.5f * kDt);
    EXPECT_NEAR(recorder->matchFrames[1] * kDt, 0.7f, 1.5f * kDt);
    EXPECT_NEAR(recorder->matchFrames[2] * kDt, 0.8f, 1.5f * kDt);
    EXPECT_FALSE(board->MatchBoardData().IsPowerupWorks);
    Frames(3);
    // Both layers go in one melt, and the piece stays although its cell was reported as a match.
    EXPECT_EQ(At(1, 1)->Ice, 0);
    EXPECT_EQ(At(1, 1)->ChipType, ChipType::Food);
    EXPECT_EQ(At(0, 2)->Ice, 2); // on the rectangle's edge: not scanned
}

// With nothing to melt the fire completes at once, so the level is not left busy.
TEST_F(PowerUpsTest, FireWithoutIceCompletesAtOnce) {
    Board(kStripes);
    board->MatchBoardData().IsPowerupWorks = true;
    Fire(PowerUpType::Fire, BoardPosZero);
    // One frame to complete and one in reserve; there is no wait for the 0.6 s of a first melt.
    Frames(2);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
    EXPECT_FALSE(board->MatchBoardData().IsPowerupWorks);
}

// Without an upgrade there are 3 hits, with level 2 there are 5, which just fits the five cells of
// the row being tapped.
TEST_F(PowerUpsTest, MorningStarTakesThreePlusItsUpgradeTaps) {
    for (const int upgrade : {0, 2}) {
        Board(kStripes);
        player->PowerUpsUpgradeLevel.Set(PowerUpType::Morningstar, upgrade);
        EventTap counter(rw::core::EventManager::OnMorningstarCounterUpdateEvent);
        EventTap used(rw::core::EventManager::OnPowerUpUsedEvent);
        EventTap hidden(rw::core::EventManager::OnMorningstarCounterHideEvent);
        auto star = Fire(PowerUpType::Morningstar, BoardPosZero);
        ASSERT_NE(star, nullptr);
        const int hits = 3 + upgrade;
        EXPECT_EQ(counter.last->Get<int>("count"), hits);
        // Quick taps: every smash comes 0.1 s after its own tap, the last one included.
        for (int i = 0; i < hits; ++i) {
            // The result says whether hits remain after this tap, so the last accepted tap returns
            // false too. With 3 hits the results are true, true, false.
            EXPECT_EQ(star->OnMouseDown(At(i, 2)), i + 1 < hits) << "tap " << i;
            // One frame between taps is far less than the 0.1 s of a smash, so several smashes are
            // under way together and must keep their own clocks.
            Frames(1);
        }
        EXPECT_FALSE(star->OnMouseDown(At(0, 4))); // no hits left: refused
        // A refused tap and the last accepted one both return false; the missing lock shows that
        // this one had no effect on the cell.
        EXPECT_FALSE(At(0, 4)->Locked);
        FramesUntil([&] { return !board->PowerUpWorker.HasActions(); });
        EXPECT_EQ(counter.last->Get<int>("count"), 0);
        EXPECT_EQ(recorder->matches.size(), static_cast<size_t>(hits));
        // The whole star counts as one use, however many hits it made.
        EXPECT_EQ(used.count, 1);
        EXPECT_EQ(hidden.count, 1);
    }
}

// A smashed special piece goes off instead of being removed; a smashed iced piece loses all of
// its ice and keeps the piece.
TEST_F(PowerUpsTest, MorningStarSetsOffSpecialPiecesAndMeltsIce) {
    // The letter B places a bomb piece at (1, 1).
    Board({"12121", "2B212", "12121"});
    At(3, 1)->Ice = 2;
    auto star = Fire(PowerUpType::Morningstar, BoardPosZero);
    star->OnMouseDown(At(1, 1));
    star->OnMouseDown(At(3, 1));
    Frames(10);
    // The special piece is handed to the board through JustSwapedCells, the list of cells it is to
    // set off, so its type is still Bomb here.
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{At(1, 1)});
    EXPECT_EQ(At(1, 1)->ChipType, ChipType::Bomb);
    // One smash removes both layers, while a lightning strike takes a single one.
    EXPECT_EQ(At(3, 1)->Ice, 0);
    EXPECT_EQ(At(3, 1)->ChipType, ChipType::Food);
    EXPECT_FALSE(At(3, 1)->Locked);
    EXPECT_EQ(recorder->matches.size(), 2u);
}

TEST_F(PowerUpsTest, LightningSetsOffTheSpecialPiecesItStrikes) {
    // The target is itself a bomb piece, so the lightning's kind is Bomb and it strikes both
    // corners of the top row.
    Board({"B1B", "121"});
    auto lightning = Fire(PowerUpType::Lightning, {0, 0});
    ASSERT_NE(lightning, nullptr);
    FramesUntil([&] { return !board->PowerUpWorker.HasActions(); });
    EXPECT_EQ(board->JustSwapedCells.size(), 2u);
    // The pieces are still in place and unlocked after the strike, ready to go off; a locked or
    // emptied cell could not. No match is reported for them.
    EXPECT_EQ(At(2, 0)->ChipType, ChipType::Bomb);
    EXPECT_FALSE(At(2, 0)->Locked);
    EXPECT_TRUE(recorder->matches.empty());
}

TEST_F(PowerUpsTest, MorningStarWithdrawnBeforeItsFirstTapDoesNotCountAsUsed) {
    Board(kStripes);
    EventTap used(rw::core::EventManager::OnPowerUpUsedEvent);
    EventTap hidden(rw::core::EventManager::OnMorningstarCounterHideEvent);
    auto star = Fire(PowerUpType::Morningstar, BoardPosZero);
    // Breaking before the first tap still hides the counter on the next frame, but reports no use,
    // so the HUD is tidied without spending anything.
    star->Break();
    Frames(1);
    EXPECT_FALSE(board->PowerUpWorker.HasActions());
    EXPECT_EQ(used.count, 0);
    EXPECT_EQ(hidden.count, 1);
}

TEST_F(PowerUpsTest, TornadoBlowsTheWebsAwayAndNormalisesThemAfterFourSeconds) {
    Board(kStripes);
    for (const BoardPos p : {BoardPos{1, 1}, BoardPos{3, 2}}) {
        Cell* web = At(p.x, p.y);
        web->CellType = CellType::CT_SpiderWeb;
        // Gives each web a sprite object of its own under the cell, which is what the tornado
        // shakes and blows away.
        eng::GameObject* art = engine().CreateGameObject("Web", &web->gameObject());
        art->AddComponent<eng::SpriteRenderer>();
        web->BlockerObject = art;
    }
    At(1, 1)->HiddenItem = rw::profile::ItemType::gold_nugget;
    board->MatchBoardData().IsPowerupWorks = true;
    EventTap used(rw::core::EventManager::OnPowerUpUsedEvent);
    auto tornado = std::dynamic_pointer_cast<rw::board::Tornado>(Fire(PowerUpType::Tornado, BoardPosZero));
    ASSERT_NE(tornado, nullptr);
    EXPECT_EQ(tornado->WebCount(), 2);
    // Web cells are locked from the start and stay so until the tornado ends.
    EXPECT_TRUE(At(1, 1)->Locked);
    // About 165 frames. The same expression is added back below, so any rounding in the cast
    // cancels out.
    Frames(static_cast<int>(2.75f / kDt));
    // Both webs have shaken and flown off; the hidden item is collected once.
    EXPECT_EQ(board->Session().Score(), 2 * 10);
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_CollectItem).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_CollectItem)[0].pos, (BoardPos{1, 1}));
    // The web's picture is gone and its points are given, but the cell keeps its type until the
    // end of the tornado.
    EXPECT_EQ(At(1, 1)->CellType, CellType::CT_SpiderWeb);

    const int done = FramesUntil([&] { return tornado->IsComplete(); });
    // The second wait started at 2.75 s, so that part is added to compare the full length with 4
    // s.
    EXPECT_NEAR((done + static_cast<int>(2.75f / kDt)) * kDt, 4.0f, 1.5f * kDt);
    // The cells become normal and unlocked in the frame after completion, together with the end
    // event and the clearing of the busy flag.
    Frames(1);
    EXPECT_EQ(At(1, 1)->CellType, CellType::CT_Normal);
    EXPECT_FALSE(At(3, 2)->Locked);
    ASSERT_EQ(recorder->Of(BoardValueType::BVT_EndBonus).size(), 1u);
    EXPECT_EQ(recorder->Of(BoardValueType::BVT_EndBonus)[0].id, 4); // its own, not the lightning's
    ASSERT_EQ(used.count, 1);
    EXPECT_EQ(used.last->Get<int>("type"), 4);
    EXPECT_FALSE(board->MatchBoardData().IsPowerupWorks);
}

} // namespace
} // namespace rwtest
