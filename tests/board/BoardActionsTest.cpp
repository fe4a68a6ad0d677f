// The board's queued actions: swap and swap-back, falls, settles and new pieces, piece and tile
// removal, and what each does when its cell or piece object dies while it runs.

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/actions/CCellSwapAction.h"
#include "board/actions/DefaultSelectCellAction.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetCellEffectAction.h"
#include "board/actions/GetTileAction.h"
#include "board/actions/MouseEnterCellAction.h"
#include "board/actions/NewCellAction.h"
#include "board/actions/SqueezeChipAction.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Tween.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"
#include "tests/board/CellTestSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardValueType;
using rw::board::CCellSwapAction;
using rw::board::CellAttribute;
using rw::board::FallCellAction;
using rw::board::GetCellAction;
using rw::board::GetTileAction;
using rw::board::MatchBoard;
using rw::board::NewCellAction;
using rw::board::RefreshType;
using rw::profile::BadgeStatistic;
using rw::profile::MatchLevelData;
using Quest = rw::profile::QuestsSO::QuestRequirement;

// The tests queue actions on a real MatchBoard over a small built map, step time by hand, and
// check the cells, the piece transforms, the player's counters and the events a recording strategy
// received. Adding an action starts it at once, so a check right after AddParalelAction sees the
// effects of its start before any frame has run. Frame then updates the actions and afterwards the
// tweens, and an action that completed is ended by a later update, which is why many tests step
// one more frame before checking unlocks and counts. FallCellAction's count is static and shared
// by falls, swaps, new pieces and removals, so the tests check that it returns to 0.
constexpr float kFrame = 1.0f / 60.0f;

// Exposes the refresh schedule, which only the board's frame step reads.
class ActionsBoard : public MatchBoard {
public:
    using MatchBoard::_refreshBoardSchedule;
};

// One OnSetValue call as the strategy received it. What id and value mean depends on type: for a
// removed piece id is its ChipType, for a removed tile id is the tile left behind and value the
// tile reported as taken.
struct BoardEvent {
    BoardValueType type;
    int id;
    float value;
    BoardPos pos;
};

// Stores the board's value reports in call order and ignores its other notifications. The board
// owns the strategy, so the list belongs to the fixture and is held here by reference; a test can
// then read and clear it directly, but it has to outlive the board.
class RecordingStrategy : public rw::board::IBoardStrategy {
public:
    explicit RecordingStrategy(std::vector<BoardEvent>& events) : _events(events) {}
    void OnMatch(MatchBoard&, RefreshType, BoardPos, const std::vector<Cell*>&) override {}
    void Update(MatchBoard&, float) override {}
    void OnInit(MatchBoard&) override {}
    void OnUnInit() override {}
    void OnSetValue(MatchBoard&, BoardValueType type, int id, float value, BoardPos pos) override {
        _events.push_back({type, id, value, pos});
    }
    void OnLevelComplete(MatchBoard&) override {}

private:
    std::vector<BoardEvent>& _events;
};

// A board over a built map of plain cells, with the cell art of the shared cell fixture, a
// Food piece whose template carries a sprite on its root and on a child (the piece's details),
// and the destroy animations of ground and iron bars.
class BoardActionsTest : public EngineTest {
protected:
    static constexpr int kWidth = 6;
    static constexpr int kHeight = 5;

    void SetUp() override {
        EngineTest::SetUp();
        rwtest::RegisterShippedComponentTypes();
        // The hooks are set on the Cell class, not on one cell, so they are cleared before the
        // test and again in TearDown to keep one test's hooks out of the next.
        Cell::SetHooks({});
        eng::RegisterRenderComponents(registry);
        auto art = CellArtAsset();
        // Tests look these objects up by name: "Chip_1_1" finds the copy made by the removal
        // effect, and "detail" finds the child sprite that fades in on a new piece. Renaming
        // either breaks those lookups.
        art->Chips.push_back(eng::Templates::Parse(
            "test/Chip_1_1", "<template><object name=\"Chip_1_1\"><component type=\"SpriteRenderer\"/>"
                             "<object name=\"detail\"><component type=\"SpriteRenderer\"/></object>"
                             "</object></template>"));
        // The tile removal test searches the cells for children with these two names.
        for (const char* anim : {"tile2_destroy_anim", "grass_destroy_anim"}) {
            art->Animations.push_back(NamedTemplate(anim));
        }
        auto* cache =
            engine().CreateGameObject("MatchPrefabsCache")->AddComponent<rw::board::MatchPrefabsCache>(art);
        // The cache gets a plain pointer to the fixture's registry, so the registry has to stay a
        // fixture member and not a local of SetUp.
        cache->templateRegistry = &registry;

        int reports = 0;
        map = std::make_unique<Mapweave::Map>(
            "level",
            "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" "
            "renderorder=\"right-down\" "
            "width=\"6\" height=\"5\" tilewidth=\"62\" tileheight=\"62\"></map>",
            "Levels", engine().CreateGameObject("Board"), nullptr, nullptr, 0, true,
            [&reports](Mapweave::Map&) { ++reports; }, Mapweave::Map::PlayerView{});
        // The map reports the end of its build through the callback, so the cells must not be
        // touched until it has been called. The wait is bounded, so a build that never reports
        // fails here and does not hang.
        RunUntil([&] { return reports > 0; }, 600, "map build");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a map that
        // failed to build.
        ASSERT_FALSE(map->Failed()) << map->Error();

        board = std::make_unique<ActionsBoard>();
        board->MapData = map.get();
        board->ActiveRect = {0, 0, kWidth, kHeight};
        board->AddBoardStrategy(std::make_unique<RecordingStrategy>(events));
        // A goal left to clear, so the level does not end at its first removal.
        rw::profile::FieldAreaData area;
        // Tiles are counted per area and for the level as a whole, so the goal is entered in both.
        // Area 0 is the one At assigns its cells to.
        area.BadgeStatistic.TotalLevelTiles = 1;
        Level().AreaData.Set(0, area);
        Level().BadgeStatistic.TotalLevelTiles = 1;
        Level().ActiveArea = 0;
    }

    void TearDown() override {
        // The board goes first: it holds a raw pointer to the map, and its strategy refers to the
        // event list, which as the last declared member would otherwise be destroyed before the
        // board.
        board.reset();
        map.reset();
        Cell::SetHooks({});
        EngineTest::TearDown();
    }

    MatchLevelData& Level() { return board->MatchBoardData(); }
    rw::profile::UserData& Player() { return rw::core::GameManager::Instance()->Player(); }

    // A playable cell of area 0, holding the piece (none for ChipType::None).
    Cell& At(int x, int y, ChipType chip = ChipType::Food) {
        Cell* cell = map->GetCell(x, y);
        // Only the fields set below are reset. Ice, chain, lock and marks keep what an earlier use
        // of the same cell left, so a test that needs them sets them itself or takes a fresh cell.
        cell->Visible = true;
        cell->Enabled = true;
        cell->CellType = CellType::CT_Normal;
        cell->TileType = TileType::TT_Normal_1;
        cell->AreaIndex = 0;
        // The mirror flag is read here, so a test must set FlippedLevel before it calls At;
        // changing it afterwards leaves this cell with the old scale.
        cell->FlippedScale = Player().FlippedLevel ? eng::Vec3(-1, 1, 1) : eng::Vec3(1, 1, 1);
        cell->ChipType = chip;
        // Runs last, once the piece type and the scale are in place, so the piece object matches
        // the cell's model.
        cell->UpdateChipObject();
        return *cell;
    }

    // One game frame: the board's runner in the update pass, then the tweens.
    void Frame(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // The runner goes before the tweens. A tween that finishes in this frame is therefore
            // seen by the actions only in the next one.
            board->UpdateActions(dt);
            Step(1, dt);
        }
    }

    // Frames until the action completes; the seconds it took.
    float TimeToComplete(const rw::core::QAction& action, float dt = kFrame, int maxFrames = 200) {
        // Time is counted in whole steps, so the result is exact only to one dt, and an action
        // that is already complete gives 0. With the defaults the limit is 200 / 60, about 3.3
        // seconds; reaching it fails the test but still returns.
        float seconds = 0;
        for (int i = 0; i < maxFrames && !action.IsComplete(); ++i) {
            Frame(1, dt);
            seconds += dt;
        }
        EXPECT_TRUE(action.IsComplete()) << "not complete after " << maxFrames << " frames";
        return seconds;
    }

    static eng::Vec3 PiecePos(const Cell& cell) {
        // A cell without a piece gives a position far outside the board, so a comparison fails
        // with a readable value where a null object would crash the test.
        return cell.ChipObject ? cell.ChipObject->transform().localPosition : eng::Vec3(-99, -99, -99);
    }

    int Count(BoardValueType type) const {
        int n = 0;
        for (const BoardEvent& e : events) {
            n += e.type == type;
        }
        return n;
    }

    int QuestCount(Quest quest) {
        auto& counters = Level().TempQuestRequirements;
        // A quest nobody has counted yet has no entry and reads as 0; the key is checked first so
        // that asking does not rely on how the container treats a missing key.
        return counters.ContainsKey(quest) ? counters[quest] : 0;
    }

    // Tells whether the area has an entry in the refresh schedule. Ended swaps, falls and removals
    // are expected to leave one for their cell's area.
    bool Scheduled(int area) const { return board->_refreshBoardSchedule.contains(area); }

    eng::ComponentTypeRegistry registry;
    std::unique_ptr<Mapweave::Map> map;
    std::unique_ptr<ActionsBoard> board;
    std::vector<BoardEvent> events;
};

// ---------------------------------------------------------------- swap

TEST_F(BoardActionsTest, SwapAndSwapBackFollowTheirCurvesAndTimes) {
    // A swap back travels to the partner and home again, so it takes two halves of 0.3 s. An
    // overshoot of 1.237 means the piece swings out to 1.237 * 0.62, about 0.77 units, before it
    // settles on the partner's cell.
    struct Case {
        bool back;
        bool flipped;
        float seconds;   // until complete
        float overshoot; // largest share of the distance a piece travels
    };
    for (const Case c : {Case{false, false, 0.3f, 1.237f}, Case{true, false, 0.6f, 1.057f},
                         Case{false, true, 0.3f, 1.237f}}) {
        SCOPED_TRACE(testing::Message() << "back " << c.back << " flipped " << c.flipped);
        Player().FlippedLevel = c.flipped;
        // The three cases share one board. What the previous swap left here would satisfy the last
        // three checks of the loop even if this swap set nothing.
        board->_refreshBoardSchedule.clear();
        board->RefreshType = RefreshType::RT_None;
        board->ClearSwappedCells = false;
        Cell& left = At(1, 2, ChipType::Food);
        Cell& right = At(2, 2, ChipType::Stone);

        auto swap =
            board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &left, &right, c.back, true));
        EXPECT_TRUE(left.Locked && right.Locked);
        // A swap counts as one fall while it runs, although two pieces move.
        EXPECT_EQ(FallCellAction::FallCount(), 1);

        // Steps of 0.005 s, finer than a game frame, so that the sampled peak comes within 0.003
        // of the curve's true maximum.
        const float dt = 0.3f / 60.0f;
        float seconds = 0;
        float peak = 0;
        // The 2 s limit ends the loop if the swap never completes; the check on the time then
        // fails.
        while (!swap->IsComplete() && seconds < 2.0f) {
            Frame(1, dt);
            seconds += dt;
            // The left piece heads right: +x on screen, -x when the level is mirrored.
            const float share = PiecePos(left).x / 0.62f * (c.flipped ? -1.0f : 1.0f);
            // Share 1 is the partner's cell, as neighbouring cells lie 0.62 apart. Values above 1
            // are the overshoot, and a small negative share is the short pull back allowed below,
            // at most 0.07 * 0.62 or about 0.043 units.
            peak = std::max(peak, share);
            EXPECT_GT(share, -0.07f) << "never moves away from its partner";
        }
        // Each half may run one step past its time.
        EXPECT_NEAR(seconds, c.seconds, 2.5f * dt);
        EXPECT_NEAR(peak, c.overshoot, 0.003f);
        EXPECT_TRUE(left.Locked) << "locked until the swap has ended";

        Frame();
        EXPECT_FALSE(left.Locked || right.Locked);
        EXPECT_EQ(FallCellAction::FallCount(), 0);
        // A swap exchanges the two types and keeps them exchanged; a swap back ends with both
        // types where they began. In both cases the pieces come to rest at the centre of the cell
        // that owns them.
        EXPECT_EQ(left.ChipType, c.back ? ChipType::Food : ChipType::Stone);
        EXPECT_EQ(right.ChipType, c.back ? ChipType::Stone : ChipType::Food);
        EXPECT_EQ(PiecePos(left), eng::Vec3(0, 0, 0));
        EXPECT_EQ(PiecePos(right), eng::Vec3(0, 0, 0));
        EXPECT_EQ(board->RefreshType, RefreshType::RT_Humman) << "a player's refresh, also for a swap back";
        EXPECT_TRUE(Scheduled(0));
        EXPECT_TRUE(board->ClearSwappedCells);
    }
}

TEST_F(BoardActionsTest, SwapMovesTheSwappedListWithASpecialPieceAndTellsOfGemsOnce) {
    Cell& bomb = At(0, 0, ChipType::Bomb);
    Cell& plain = At(1, 0, ChipType::Food);
    board->JustSwapedCells = {&bomb};
    board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &bomb, &plain, false, true));
    // 25 frames are about 0.42 s, enough for the 0.3 s swap to complete and be ended.
    Frame(25);
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{&plain}) << "the list names where the bomb now is";

    // Moving the entry is right only when one of the pair is special. With two, the listed cell
    // still holds a special piece after the exchange, so the list stays as it was.
    Cell& a = At(3, 3, ChipType::Bomb);
    Cell& b = At(4, 3, ChipType::Amphora);
    board->JustSwapedCells = {&a};
    board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &a, &b, false, true));
    Frame(25);
    EXPECT_EQ(board->JustSwapedCells, std::vector<Cell*>{&a}) << "two special pieces leave the list alone";

    // Earlier swaps may have reported values, so the list is emptied to count the reports of this
    // swap alone.
    events.clear();
    Cell& gem = At(2, 4, ChipType::PortalGem);
    Cell& key = At(3, 4, ChipType::RedGemBlocker);
    board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &gem, &key, false, true));
    Frame(25);
    EXPECT_EQ(Count(BoardValueType::BVT_CheckGems), 1);
    EXPECT_EQ(Count(BoardValueType::BVT_CheckGemBlockerKey), 1);
}

TEST_F(BoardActionsTest, SwapCutsOffAHoverLift) {
    Cell& a = At(1, 1);
    Cell& b = At(1, 2, ChipType::Stone);
    auto hover = board->AddParalelAction(std::make_shared<rw::board::MouseEnterCellAction>(&a));
    EXPECT_EQ(a.MouseOverAction, hover);
    // Three frames leave the lift's tween halfway, so there is still a running tween for the swap
    // to cut off.
    Frame(3);
    ASSERT_GT(PiecePos(a).y, 0.0f) << "lifting";

    // The hover must be over before the swap moves the piece, because two tweens on one position
    // would fight. The checks below run without a frame in between, so the cut has to happen while
    // the swap starts.
    board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &a, &b, true, true));
    EXPECT_TRUE(hover->IsComplete());
    EXPECT_EQ(a.MouseOverAction, nullptr);
    // 40 frames are about 0.67 s, longer than the 0.6 s of a swap back.
    Frame(40);
    EXPECT_EQ(PiecePos(a), eng::Vec3(0, 0, 0)) << "the lift's tween no longer moves the piece";
}

// ---------------------------------------------------------------- selection

TEST_F(BoardActionsTest, SelectionPulsesTheMirroredPieceAndRestoresItsScale) {
    Player().FlippedLevel = true;
    Cell& cell = At(2, 2);
    auto pulse = board->AddParalelAction(std::make_shared<rw::board::DefaultSelectCellAction>(&cell));
    // Both start outside the range of the pulse, so the first sample replaces them.
    float lo = 10, hi = -10;
    // Four seconds of frames, so that the samples come within 0.002 of both ends of the pulse.
    for (int i = 0; i < 240; ++i) {
        Frame();
        const eng::Vec3 s = cell.ChipObject->transform().localScale;
        // The pulse has to scale the cell's mirrored base scale (-1, 1, 1). Writing a plain
        // positive scale would flip the piece back while it is selected.
        EXPECT_FLOAT_EQ(s.x, -s.y) << "stays mirrored";
        lo = std::min(lo, s.y);
        hi = std::max(hi, s.y);
    }
    EXPECT_NEAR(lo, 0.9f, 0.002f);
    EXPECT_NEAR(hi, 1.1f, 0.002f);
    EXPECT_FALSE(pulse->IsComplete()) << "only the board ends a selection";
    // SetComplete only marks the action; the scale is restored when the next update ends it.
    pulse->SetComplete();
    Frame();
    EXPECT_EQ(cell.ChipObject->transform().localScale, eng::Vec3(-1, 1, 1));
}

// ---------------------------------------------------------------- falls, settles, new pieces

TEST_F(BoardActionsTest, FallTakesFallTimeWhateverItsLengthAndEasesIn) {
    // One row and three rows must take the same time, so a longer fall is a faster one.
    for (int rows : {1, 3}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        // Each length gets its own column, so the second case does not meet cells used by the
        // first.
        const int x = rows;
        Cell& from = At(x, 0, ChipType::Stone);
        Cell& to = At(x, rows, ChipType::None);
        // Kept to show that the fall hands the same object to the target cell and does not build a
        // new one.
        eng::GameObject* piece = from.ChipObject.Get();
        board->_refreshBoardSchedule.clear();

        auto fall = board->AddParalelAction(std::make_shared<FallCellAction>(*board, &from, &to));
        EXPECT_EQ(to.ChipType, ChipType::Stone) << "the model moves at once";
        EXPECT_EQ(from.ChipType, ChipType::None);
        EXPECT_EQ(to.ChipObject.Get(), piece);
        // The position is relative to the target cell, with y pointing up while row numbers grow
        // downwards. For three rows the piece starts at 0.62 * 3 = 1.86 above its new cell, which
        // is where the source cell lies.
        EXPECT_EQ(piece->transform().localPosition, eng::Vec3(0, 0.62f * rows, 0)) << "drawn where it was";
        EXPECT_TRUE(to.Locked && to.FallingIntoThisCell);

        Frame(12, 0.2f / 12); // 0.2 s in: two thirds of the time, half of the way
        // At two thirds of the time the distance left is cos(2/3 * 90°) = 0.5 of the whole, so
        // 0.31 per row: 0.31 for one row and 0.93 for three.
        EXPECT_NEAR(piece->transform().localPosition.y, 0.31f * rows, 0.01f * rows);
        EXPECT_NEAR(TimeToComplete(*fall, 0.1f / 12) + 0.2f, FallCellAction::FALL_TIME, 0.01f);
        EXPECT_EQ(piece->transform().localPosition, eng::Vec3(0, 0, 0));

        // The extra frame ends the fall: it unlocks the cell, lowers the count and starts the
        // settle, which the cell holds in FallingAction until it is done.
        Frame();
        EXPECT_FALSE(to.Locked || to.FallingIntoThisCell);
        ASSERT_NE(to.FallingAction, nullptr) << "the landed piece settles";
        EXPECT_EQ(FallCellAction::FallCount(), 0);
        EXPECT_TRUE(Scheduled(0));
        // A quarter of a second, enough for the settle to finish, clear FallingAction and bring
        // the scale back to 1.
        Frame(15);
        EXPECT_EQ(to.FallingAction, nullptr);
        EXPECT_EQ(piece->transform().localScale, eng::Vec3(1, 1, 1));
    }
}

TEST_F(BoardActionsTest, DiagonalFallOnAMirroredLevelStartsOverItsSourceOnScreen) {
    Player().FlippedLevel = true;
    Cell& from = At(2, 1, ChipType::Stone);
    Cell& to = At(3, 2, ChipType::None);
    board->AddParalelAction(std::make_shared<FallCellAction>(*board, &from, &to));
    // Mirrored, the source one column to the left is drawn to the right of the target.
    EXPECT_EQ(PiecePos(to), eng::Vec3(0.62f, 0.62f, 0));
    Frame(3, 0.05f);
    // Three steps of 0.05 s are half of the fall time, so 0.62 * cos(45°), about 0.438, is left to
    // travel. The sideways part follows the same curve as the downward part.
    EXPECT_NEAR(PiecePos(to).x, 0.62f * std::cos(0.5f * 3.14159265f / 2), 1e-3f);
}

TEST_F(BoardActionsTest, FallsLandingTogetherLowerTheCountOnceEachAndAPortalGemIsNotSettled) {
    Cell& gemFrom = At(0, 0, ChipType::PortalGem);
    Cell& gemTo = At(0, 1, ChipType::None);
    Cell& from = At(1, 0, ChipType::Stone);
    Cell& to = At(1, 1, ChipType::None);
    board->AddParalelAction(std::make_shared<FallCellAction>(*board, &gemFrom, &gemTo));
    board->AddParalelAction(std::make_shared<FallCellAction>(*board, &from, &to));
    EXPECT_EQ(FallCellAction::FallCount(), 2);
    // The falls need 18 frames for their 0.3 s, and one more for the runner to end both in the
    // same update.
    Frame(19);
    EXPECT_EQ(FallCellAction::FallCount(), 0);
    EXPECT_EQ(gemTo.FallingAction, nullptr) << "the portal strategy takes a landed gem";
    EXPECT_NE(to.FallingAction, nullptr);
    // Only the gem's landing is reported, and once, although another piece lands in the same
    // frame.
    EXPECT_EQ(Count(BoardValueType::BVT_CheckGems), 1);
}

TEST_F(BoardActionsTest, NewPieceDropsFromItsOffsetAndFadesItsDetailsIn) {
    Cell& cell = At(2, 3, ChipType::None);
    // One removed piece is owed a replacement. The new piece takes it off the count as soon as it
    // starts, not when it lands.
    board->RemovedChipsCount = 1;
    // The third cell of a refilled column run starts three cell offsets up.
    auto drop =
        board->AddParalelAction(std::make_shared<NewCellAction>(*board, ChipType::Food, &cell, 3.0f, true));
    ASSERT_TRUE(cell.ChipObject);
    eng::GameObject* piece = cell.ChipObject.Get();
    // The root sprite and the detail sprite are followed separately because only the detail fades
    // in.
    auto* own = piece->GetComponent<eng::SpriteRenderer>();
    auto* detail = piece->FindChild("detail")->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(cell.ChipType, ChipType::Food);
    EXPECT_TRUE(cell.Locked);
    EXPECT_EQ(board->RemovedChipsCount, 0);
    // The offset is used as local units, not multiplied by the cell distance: 3.0f puts the piece
    // at y = 3.
    EXPECT_EQ(PiecePos(cell), eng::Vec3(0, 3, 0));
    EXPECT_EQ(own->color.a, 0.0f);
    EXPECT_EQ(detail->color.a, 0.0f);

    Frame(9); // 0.15 s
    // Half of the 0.3 s has passed, so 3 has dropped to 1.5 and the detail's alpha has risen from
    // 0 to 0.5.
    EXPECT_NEAR(PiecePos(cell).y, 1.5f, 0.01f) << "a linear drop";
    EXPECT_NEAR(detail->color.a, 0.5f, 0.01f);
    EXPECT_NEAR(TimeToComplete(*drop) + 0.15f, 0.3f, 0.02f);
    Frame();
    EXPECT_FALSE(cell.Locked);
    EXPECT_EQ(detail->color, eng::Color(1, 1, 1, 1));
    EXPECT_EQ(own->color.a, 0.0f) << "the root sprite is not faded back in";
    EXPECT_NE(cell.FallingAction, nullptr);
    EXPECT_EQ(FallCellAction::FallCount(), 0);
    EXPECT_EQ(board->RemovedChipsCount, 0) << "never below 0";
}

TEST_F(BoardActionsTest, NewPieceBreaksThePreviousSettleAndEndsWithoutItsTween) {
    Cell& cell = At(4, 4, ChipType::Stone);
    auto settle = board->AddParalelAction(std::make_shared<rw::board::SqueezeChipAction>(*board, &cell));
    Frame(2);
    ASSERT_EQ(cell.FallingAction, settle);

    // The action is only constructed here, not yet queued, so the break checked below is the work
    // of the constructor. It has to come before the cell's old piece is replaced, since the settle
    // still works on that object.
    auto drop = std::make_shared<NewCellAction>(*board, ChipType::Wood, &cell, 1.0f, false);
    EXPECT_TRUE(settle->IsBroken()) << "broken before the old piece object is replaced";
    EXPECT_EQ(cell.FallingAction, nullptr);
    board->AddParalelAction(drop);
    eng::Tweens::Kill(cell.ChipObject.Get()); // a drop whose completion never comes
    // Twice the normal 0.3 s. Without this limit a lost tween would leave the cell locked and the
    // fall count raised for good.
    EXPECT_NEAR(TimeToComplete(*drop), 0.6f, 0.02f) << "the safeguard";
    Frame();
    EXPECT_FALSE(cell.Locked);
    EXPECT_EQ(FallCellAction::FallCount(), 0);
    // The settle that follows the landing gets a quarter of a second to finish.
    Frame(15);
    EXPECT_EQ(PiecePos(cell), eng::Vec3(0, 0, 0)) << "an unfinished drop still lands and settles";
}

// ---------------------------------------------------------------- piece removal

// A broken chain plays the cell's unlock particle, which the test assets lack.
constexpr const char* kUnlockParticle = "Template not found: Prefabs/Match3/Board/Effects/Unlock_";

TEST_F(BoardActionsTest, RemovalKeepsIcedAndChainedPieces) {
    log.ExpectWarning(kUnlockParticle);
    struct Case {
        const char* name;
        int ice;
        bool removeIceWithBomb;
        int chain;
        ChipType chip;
        bool removed;
        int iceAfter;
        int chainAfter;
        bool markKept; // DestroyedWithBombOrPowerup stays on a piece left under unmarked ice
    };
    // A hit takes one layer at most. In the double chain row the chain goes from 2 to 1 and the
    // piece stays; under bomb-marked ice the ice goes from 1 to 0 and the piece stays too. With a
    // chain under unmarked ice, the chain takes the hit and the ice keeps its 1.
    const Case cases[] = {
        {"plain", 0, false, 0, ChipType::Food, true, 0, 0, false},
        {"iced", 2, false, 0, ChipType::Food, false, 2, 0, true},
        {"iced, bomb-marked", 1, true, 0, ChipType::Food, false, 0, 0, false},
        {"double chain", 0, false, 2, ChipType::Food, false, 0, 1, false},
        {"single chain", 0, false, 1, ChipType::Food, false, 0, 0, false},
        {"chain under ice", 1, false, 1, ChipType::Food, false, 1, 0, false},
        {"portal gem", 0, false, 0, ChipType::PortalGem, false, 0, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven cases on a board six wide: the first six fill row 0 and the last lands at (0, 1),
        // so each has a cell of its own.
        Cell& cell = At(n % kWidth, n / kWidth, c.chip);
        ++n;
        cell.Ice = c.ice;
        cell.RemoveIceWithBomb = c.removeIceWithBomb;
        cell.Chain = c.chain;
        cell.DestroyedWithBombOrPowerup = true;
        events.clear();
        board->_refreshBoardSchedule.clear();
        // The count runs on across the cases, so a case compares it with its own starting value.
        const int removedBefore = board->RemovedChipsCount;

        board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, true));
        EXPECT_EQ(Count(BoardValueType::BVT_ChipGet), c.removed ? 1 : 0);
        // Ice without a chain, and a portal gem, do not lock the cell, as nothing is taken from
        // the piece or its chain there.
        EXPECT_EQ(cell.Locked, c.removed || c.chain > 0) << "locked from Start";
        // The count rises even when the action ends up removing nothing, and the second frame
        // below has to lower it again.
        EXPECT_EQ(FallCellAction::FallCount(), 1);
        // The first frame does the removal and the second ends it. The lock covers both, so
        // nothing else can claim the cell in between.
        Frame();
        EXPECT_EQ(cell.ChipType, c.removed ? ChipType::None : c.chip);
        EXPECT_EQ(static_cast<bool>(cell.ChipObject), !c.removed);
        EXPECT_EQ(board->RemovedChipsCount, removedBefore + (c.removed ? 1 : 0));
        EXPECT_EQ(cell.Ice, c.iceAfter);
        EXPECT_EQ(cell.Chain, c.chainAfter);
        EXPECT_FALSE(cell.RemoveIceWithBomb);
        EXPECT_EQ(cell.Locked, c.removed || c.chain > 0) << "until the removal has ended";
        Frame();
        EXPECT_FALSE(cell.Locked);
        // The mark survives only in the iced row, where the ice has no bomb mark of its own and
        // the piece is neither hit nor freed of a chain.
        EXPECT_EQ(cell.DestroyedWithBombOrPowerup, c.markKept);
        EXPECT_EQ(FallCellAction::FallCount(), 0);
        EXPECT_TRUE(Scheduled(0));
    }
}

TEST_F(BoardActionsTest, ADoubleChainNeedsThreeHitsAndOnlyOnePerPass) {
    log.ExpectWarning(kUnlockParticle);
    Cell& cell = At(2, 2, ChipType::Helmet);
    // Traced through the hits: the first takes the chain from 2 to 1, the duplicate in the same
    // pass does nothing, the next takes it to 0, and only the third real hit removes the helmet.
    cell.Chain = 2;
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, false));
    // A second hit in the same pass (a line blast over the match) finds the cell locked.
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, false));
    Frame(2);
    EXPECT_EQ(cell.Chain, 1);
    EXPECT_EQ(cell.ChipType, ChipType::Helmet) << "the piece never leaves under a chain";
    EXPECT_FALSE(cell.Locked);

    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, false));
    Frame(2);
    EXPECT_EQ(cell.Chain, 0);
    EXPECT_EQ(cell.ChipType, ChipType::Helmet);

    // Cleared so that the event at index 0 below belongs to the final hit.
    events.clear();
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, false));
    ASSERT_EQ(Count(BoardValueType::BVT_ChipGet), 1);
    EXPECT_EQ(events[0].id, static_cast<int>(ChipType::Helmet));
    EXPECT_EQ(events[0].pos, BoardPos(2, 2));
    EXPECT_EQ(cell.ChipType, ChipType::Helmet) << "announced before the piece goes";
    Frame(2);
    EXPECT_EQ(cell.ChipType, ChipType::None);
    // Each broken layer counts as one cleared chain, so a double chain gives 2.
    EXPECT_EQ(Level().BadgeStatistic.ClearedChains, 2);
}

TEST_F(BoardActionsTest, TriggeredSpecialPieceKeepsTheBoardBusyLonger) {
    Cell& plain = At(0, 0);
    Cell& special = At(1, 0, ChipType::Bomb);
    // The attribute marks the bomb as triggered; with it the removal lasts about 0.3 s, against
    // the single frame of the plain piece.
    special.ChipAttributes.AddAttr(CellAttribute::CA_SpecialChecked);
    auto quick = board->AddParalelAction(std::make_shared<GetCellAction>(*board, &plain, true));
    auto slow = board->AddParalelAction(std::make_shared<GetCellAction>(*board, &special, true));
    EXPECT_NEAR(TimeToComplete(*quick), kFrame, 1e-4f);
    // Both actions started together, and waiting for the quick one already used a frame, which is
    // added back here.
    EXPECT_NEAR(TimeToComplete(*slow) + kFrame, 0.3f, kFrame);
    Frame();
    EXPECT_EQ(FallCellAction::FallCount(), 0);
}

TEST_F(BoardActionsTest, RemovedPiecesCountForTheLevelsQuestsOnlyWhenItCounts) {
    Cell& food = At(0, 1, ChipType::Food);
    Cell& helmet = At(1, 1, ChipType::Helmet);
    Cell& wood = At(2, 1, ChipType::Wood);
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &food, false));
    Frame(2);
    EXPECT_EQ(QuestCount(Quest::Clear_X_Candle), 0) << "the level does not count pieces";

    Level().CheckClearedChips = true;
    // The first part of the test removed this food piece, so the cell needs a new one before it
    // can be removed again.
    At(0, 1, ChipType::Food);
    board->AddParalelAction(
        std::make_shared<GetCellAction>(*board, std::vector<Cell*>{&food, &helmet, &wood}, false));
    Frame(2);
    EXPECT_EQ(QuestCount(Quest::Clear_X_Candle), 1);
    EXPECT_EQ(QuestCount(Quest::Clear_X_GoldenHelmet), 1);
    int total = 0;
    // Summing all counters shows that wood added to none of them, which checks of single quests
    // could not.
    for (const auto& [quest, count] : Level().TempQuestRequirements) {
        total += count;
    }
    EXPECT_EQ(total, 2) << "wood counts toward nothing";
}

TEST_F(BoardActionsTest, RemovedCellWithAFallStartedIntoItStaysLockedForTheFall) {
    Cell& target = At(3, 2, ChipType::Food);
    Cell& above = At(3, 1, ChipType::Stone);
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &target, false));
    // The order matters: the fall starts after the piece has gone but before the removal has
    // ended. The ending removal must then notice the fall and leave the lock alone, or another
    // action could take the cell while the stone is still in the air.
    Frame(); // the piece is gone
    auto fall = board->AddParalelAction(std::make_shared<FallCellAction>(*board, &above, &target));
    Frame(); // the removal ends
    EXPECT_TRUE(target.Locked) << "the fall unlocks it when it lands";
    TimeToComplete(*fall);
    Frame();
    EXPECT_FALSE(target.Locked);
    EXPECT_EQ(target.ChipType, ChipType::Stone);
}

TEST_F(BoardActionsTest, RemovalEffectSwellsAFadingCopyAndRemovesIt) {
    Cell& cell = At(2, 0, ChipType::Food);
    eng::GameObject* real = cell.ChipObject.Get();
    board->AddParalelAction(std::make_shared<GetCellAction>(*board, &cell, true));
    eng::GameObject* copy = nullptr;
    // Template name and parent are the same for the copy and the real piece, so the copy is told
    // apart by address.
    for (eng::GameObject* child : cell.gameObject().children()) {
        if (child->name() == "Chip_1_1" && child != real) {
            copy = child;
        }
    }
    ASSERT_NE(copy, nullptr) << "made while the real piece is still there";
    // A raw pointer cannot show that its object was destroyed. The handle turns false when that
    // happens, and it is checked before the copy is read again.
    eng::Handle<eng::GameObject> handle(copy);
    Frame(9);
    ASSERT_TRUE(handle);
    // Halfway through the 0.3 s effect the copy has grown to 1.2 and its alpha has fallen to 0.5.
    EXPECT_NEAR(copy->transform().localScale.x, 1.2f, 0.02f);
    EXPECT_NEAR(copy->GetComponent<eng::SpriteRenderer>()->color.a, 0.5f, 0.02f);
    // 21 frames in all, or 0.35 s, just past the end of the effect.
    Frame(12);
    EXPECT_FALSE(handle) << "gone a little after 0.3 s";
}

// ---------------------------------------------------------------- tile removal

TEST_F(BoardActionsTest, TileRemovalTakesOneLayerAndReportsIt) {
    struct Case {
        const char* name;
        TileType tile;
        CellType cellType;
        bool keptFloor; // a sand floor under the blocker
        TileType idAfter;
        TileType value;
    };
    // idAfter is the tile left in the cell and value the tile reported as removed. Ground leaves
    // TT_Normal_2 and reports TT_Ground; a plain tile stays as it is and reports TT_None; a crate
    // over sand uncovers the sand.
    const Case cases[] = {
        {"ground", TileType::TT_Ground, CellType::CT_Normal, false, TileType::TT_Normal_2,
         TileType::TT_Ground},
        {"plain", TileType::TT_Normal_1, CellType::CT_Normal, false, TileType::TT_Normal_1,
         TileType::TT_None},
        {"crate over sand", TileType::TT_Crate, CellType::CT_Crate, true, TileType::TT_Sand,
         TileType::TT_Crate},
        {"iron bars", TileType::TT_IronBars, CellType::CT_IronBars, false, TileType::TT_Normal_2,
         TileType::TT_IronBars},
    };
    // The removal is announced twice: to global listeners as soon as it starts, and to the board's
    // strategies when it ends. The two lists are kept apart to check that order.
    std::vector<int> triggered;
    int listener = 0;
    rw::core::EventManager::OnTileTriggered +=
        rw::core::MethodContainer(&listener, [&triggered](const rw::core::EventDataPtr& d) {
            triggered.push_back(d->Get<int>(rw::core::EventKeys::tileType));
        });
    // The column follows the order of the cases, so ground is in column 0 and iron bars are in
    // column 3, where the animation checks further down look for them.
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cell& cell = At(x++, 1, ChipType::None);
        cell.TileType = c.tile;
        cell.CellType = c.cellType;
        // Blockers start as disabled cells, so the check after the frame proves that the removal
        // itself opens them.
        cell.Enabled = c.cellType == CellType::CT_Normal;
        if (c.keptFloor) {
            cell.ContainsUnderBlockerTile = true;
            cell.UnderBlockerTileType = TileType::TT_Sand;
        }
        events.clear();
        triggered.clear();
        auto action = board->AddParalelAction(std::make_shared<GetTileAction>(*board, &cell));
        // Taking a layer needs no time of its own. The action completes in its start, and one
        // frame is enough to end it.
        EXPECT_TRUE(action->IsComplete());
        EXPECT_EQ(triggered, std::vector<int>{static_cast<int>(c.value)});
        EXPECT_TRUE(events.empty()) << "the strategies hear of it at End";
        Frame();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, BoardValueType::BVT_TileGet);
        EXPECT_EQ(events[0].id, static_cast<int>(c.idAfter));
        // The strategy interface carries the tile type as a float, hence the double cast.
        EXPECT_EQ(events[0].value, static_cast<float>(static_cast<int>(c.value)));
        EXPECT_EQ(events[0].pos, cell.BoardPos);
        EXPECT_TRUE(cell.CellType == CellType::CT_Normal && cell.Enabled) << "a free cell from End on";
        EXPECT_FALSE(cell.ContainsUnderBlockerTile);
    }
    const BadgeStatistic& level = Level().BadgeStatistic;
    const BadgeStatistic& area = Level().AreaData[0].BadgeStatistic;
    EXPECT_EQ(level.GroundTilesCollected, 1);
    EXPECT_EQ(area.GroundTilesCollected, 1);
    EXPECT_EQ(level.ClearedCratesAndDirt, 1);
    EXPECT_EQ(area.ClearedIronBars, 1);
    EXPECT_EQ(QuestCount(Quest::DestroyCratesDirt), 1);
    EXPECT_NE(map->GetCell(0, 1)->gameObject().FindChild("tile2_destroy_anim"), nullptr);
    EXPECT_NE(map->GetCell(3, 1)->gameObject().FindChild("grass_destroy_anim"), nullptr)
        << "iron bars break with the grass animation";
    // 100 frames are about 1.67 s, past the 1.5 s the animation object is kept.
    Frame(100);
    EXPECT_EQ(map->GetCell(3, 1)->gameObject().FindChild("grass_destroy_anim"), nullptr)
        << "gone after 1.5 s";
}

TEST_F(BoardActionsTest, CrateArtFadesUnlessChainedAndTheCrateCountsForTheDailyQuest) {
    Player().CurrentDailyQuest.QuestType = rw::profile::DailyQuestType::Destroy_X_Crates;
    Player().CurrentDailyQuest.RequiredAmount = 1;
    for (int chain : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "chain " << chain);
        Cell& cell = At(chain, 4, ChipType::None);
        cell.TileType = TileType::TT_Crate;
        cell.CellType = CellType::CT_Crate;
        cell.Chain = chain;
        cell.BlockerObject = engine().CreateGameObject("crate art", &cell.gameObject());
        // The cell lets go of the unchained art when the removal starts, so a separate handle is
        // needed to follow the object until it is destroyed.
        eng::Handle<eng::GameObject> art = cell.BlockerObject;
        board->AddParalelAction(std::make_shared<GetTileAction>(*board, &cell));
        EXPECT_EQ(static_cast<bool>(cell.BlockerObject), chain > 0);
        // 40 frames are about 0.67 s, longer than the 0.5 s fade.
        Frame(40);
        EXPECT_EQ(static_cast<bool>(art), chain > 0) << "faded and destroyed after 0.5 s, unless chained";
        EXPECT_EQ(cell.BlockerObject == art, chain > 0) << "the chain's art stays the cell's to replace";
        EXPECT_EQ(cell.CellType, CellType::CT_Normal);
        EXPECT_EQ(cell.TileType, TileType::TT_Normal_2);
    }
    EXPECT_EQ(QuestCount(Quest::Destroy_X_Crates), 1) << "only art that faded counts the crate itself";
    // Both crates count here, chained or not, unlike the quest above, which counts just the one
    // whose art faded.
    EXPECT_EQ(QuestCount(Quest::DestroyCratesDirt), 2);
    EXPECT_EQ(Player().CurrentDailyQuest.CurrentAmount, 1) << "held at the required amount";
}

TEST_F(BoardActionsTest, CaveCrateCountsARowOnlyWhenTheRowIsClear) {
    // The board type is read from the area, and At puts its cells in area 0.
    Level().AreaData[0].BoardType = rw::profile::BoardType::Cave;
    board->ActiveRect = {1, 0, 4, kHeight};
    Cell& first = At(1, 3, ChipType::None);
    Cell& second = At(3, 3, ChipType::None);
    Cell& outside = At(4, 3, ChipType::None); // the rectangle's last column does not count
    for (Cell* crate : {&first, &second, &outside}) {
        crate->TileType = TileType::TT_Crate;
        crate->CellType = CellType::CT_Crate;
    }
    // Traced by column: clearing 1 leaves the crate in 3, so the row does not count yet. Clearing
    // 3 completes the row, although the crate in column 4 still stands.
    board->AddParalelAction(std::make_shared<GetTileAction>(*board, &first));
    Frame();
    EXPECT_EQ(QuestCount(Quest::ClearCaveRows), 0) << "another crate is left in the row";
    board->AddParalelAction(std::make_shared<GetTileAction>(*board, &second));
    Frame();
    EXPECT_EQ(QuestCount(Quest::ClearCaveRows), 1);
    EXPECT_EQ(Level().BadgeStatistic.ClearedCratesAndDirt, 0) << "cave crates are rows, not crates";
}

TEST_F(BoardActionsTest, LastGoldTileOfAnAreaRaisesItsFlagUntilTheRemovalEnds) {
    BadgeStatistic& area = Level().AreaData[0].BadgeStatistic;
    // Two tiles make the whole goal, so the first removal leaves one to go and only the second can
    // raise the flag.
    area.TotalLevelTiles = 2;
    Level().BadgeStatistic.TotalLevelTiles = 2;
    for (int x : {0, 1}) {
        Cell& cell = At(x, 0, ChipType::Food);
        cell.TileType = TileType::TT_LevelTile;
        // No frame runs between the two removals, so the flag is seen as the start of the second
        // leaves it, at 2 of 2 tiles, before any end can take it down again.
        board->AddParalelAction(std::make_shared<GetTileAction>(*board, &cell));
        EXPECT_EQ(area.TriggeredLevelTilesCleared, x == 1);
    }
    EXPECT_EQ(area.ClearedLevelTiles, 2);
    EXPECT_EQ(Level().BadgeStatistic.ClearedLevelTiles, 2);
    Frame();
    EXPECT_FALSE(area.TriggeredLevelTilesCleared) << "taken by the end of the removal";
}

// ---------------------------------------------------------------- objects that die mid-action

TEST_F(BoardActionsTest, ActionsWhoseCellOrPieceDiesEndWithoutTouchingIt) {
    Cell& fallFrom = At(0, 0, ChipType::Stone);
    Cell& fallTo = At(0, 1, ChipType::None);
    Cell& swapA = At(2, 0);
    Cell& swapB = At(3, 0, ChipType::Stone);
    Cell& dropInto = At(5, 0, ChipType::None);
    Cell& removed = At(4, 4);
    Cell& hovered = At(1, 4);
    auto fall = board->AddParalelAction(std::make_shared<FallCellAction>(*board, &fallFrom, &fallTo));
    auto swap =
        board->AddParalelAction(std::make_shared<CCellSwapAction>(*board, &swapA, &swapB, false, true));
    auto drop =
        board->AddParalelAction(std::make_shared<NewCellAction>(*board, ChipType::Food, &dropInto, 1, false));
    auto removal = std::make_shared<GetCellAction>(*board, &removed, true);
    // A plain removal completes in one frame and would be over before its cell is destroyed. Half
    // a second keeps it running through the destruction.
    removal->SetDuration(0.5f);
    board->AddParalelAction(removal);
    auto hover = std::make_shared<rw::board::MouseEnterCellAction>(&hovered);
    board->AddParalelAction(hover);
    // Fall, swap, drop and removal count; the hover does not hold the board busy.
    EXPECT_EQ(FallCellAction::FallCount(), 4);
    Frame(2);

    // One cell is taken from under each of the four counted actions. For the swap it is only one
    // of the pair, so the other must still be released.
    for (Cell* gone : {&fallTo, &swapB, &dropInto, &removed}) {
        engine().Destroy(&gone->gameObject());
    }
    // The hover action is completed and freed while its lift still runs.
    hover->SetComplete();
    // Drops the test's own reference, which would otherwise keep the hover action alive after the
    // board has let go of it.
    hover.reset();
    Frame(2);
    // These three notice the loss and complete within two frames, well before their normal 0.3 s.
    // The removal is left out because its set duration may still be running.
    EXPECT_TRUE(fall->IsComplete() && swap->IsComplete() && drop->IsComplete());
    // One second outlasts the 0.5 s removal, so all four have ended and lowered the count.
    Frame(60);
    EXPECT_EQ(FallCellAction::FallCount(), 0);
    EXPECT_FALSE(swapA.Locked) << "the partner that is left is unlocked";
    EXPECT_EQ(swapA.ChipType, ChipType::Food) << "nothing exchanged with a cell that is gone";
    EXPECT_EQ(PiecePos(swapA), eng::Vec3(0, 0, 0));
    EXPECT_EQ(hovered.MouseOverAction, nullptr);
}

TEST_F(BoardActionsTest, TearDownMidRefillLeavesNoSettleBehindAndTheCountAtZero) {
    Cell& a = At(1, 3, ChipType::None);
    Cell& b = At(2, 2, ChipType::Stone);
    Cell& c = At(2, 3, ChipType::None);
    board->AddParalelAction(std::make_shared<NewCellAction>(*board, ChipType::Food, &a, 1, false));
    board->AddParalelAction(std::make_shared<FallCellAction>(*board, &b, &c));
    // 0.05 s in, so both pieces are still on their way when the board is taken down.
    Frame(3);
    // Ending a drop or a fall normally starts a settle on its cell. During teardown no settle may
    // start, as there would be no runner left to finish it, yet the unlocking and the lowering of
    // the count must still happen; the static count would otherwise carry over into the next
    // board.
    board->UnInit();
    EXPECT_EQ(FallCellAction::FallCount(), 0);
    EXPECT_EQ(a.FallingAction, nullptr);
    EXPECT_EQ(c.FallingAction, nullptr);
    EXPECT_FALSE(a.Locked || c.Locked);
}

} // namespace
} // namespace rwtest
