// The real game, headless, over the shipped assets: a new player resting on level 1 is shown a
// hint, and shown it again while the board keeps resting with a move on it, and again once the
// board rests after the player's own move. The move goes through eng::Input, as a finger's.

#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "app/GameWiring.h"
#include "board/MatchBoard.h"
#include "board/actions/FallCellAction.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "profile/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "rules/MatchStrategy.h"
#include "tests/app/ShippedGameTest.h"

namespace {

using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::GameManager;
using rw::rules::MatchStrategy;

class BoardHint : public rwtest::ShippedGameTest {
protected:
    MatchBoard* Board() {
        GameManager* gm = GameManager::Instance();
        rw::board::MatchManager* mm = gm ? gm->projectHelper->matchManager.Get() : nullptr;
        return mm ? mm->GetBoard() : nullptr;
    }
    MatchStrategy* Rules() {
        MatchBoard* board = Board();
        return board ? dynamic_cast<MatchStrategy*>(board->MatchCore.get()) : nullptr;
    }
    // The cell an outline marks while it is shown (alive, active, drawn), else none.
    static Cell* MarkedCell(const eng::Handle<eng::GameObject>& outline) {
        eng::GameObject* object = outline.Get();
        if (!object || !object->activeInHierarchy()) {
            return nullptr;
        }
        auto* sprite = object->GetComponent<eng::SpriteRenderer>();
        if (!sprite || !sprite->enabled() || !object->parent()) {
            return nullptr;
        }
        return object->parent()->GetComponent<Cell>();
    }
    // Both outlines shown, on two neighbouring cells: a swap the player could make.
    bool HintShown() {
        MatchStrategy* rules = Rules();
        if (!rules) {
            return false;
        }
        Cell* a = MarkedCell(rules->hintEffect1);
        Cell* b = MarkedCell(rules->hintEffect2);
        return a && b && MatchStrategy::CalculateDistance(a, b) == 1;
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // What a failing wait reports: what the idle clock and the hint depend on.
    std::string State() {
        MatchBoard* board = Board();
        std::ostringstream out;
        if (board) {
            out << "board state " << static_cast<int>(board->BoardState) << ", pause "
                << static_cast<int>(board->PauseType) << ", hintNeeded " << board->hintNeeded << ", moving "
                << rw::board::FallCellAction::FallCount() << ", pressed " << board->MousePressed;
            if (const auto* area = board->MatchBoardData().ActiveAreaData()) {
                out << ", goal tiles cleared " << area->BadgeStatistic.ClearedLevelTiles << " of "
                    << area->BadgeStatistic.TotalLevelTiles;
            }
        }
        return out.str();
    }
    // Screen pixels (y down, as eng::Input takes them) of the cell's centre.
    eng::Vec2 ScreenOf(const Cell& cell) {
        eng::Camera* camera = Board()->GetCamera();
        return camera->WorldToScreenPoint(cell.transform().position(), eng::UiSystem::ScreenSize());
    }
    // Drags the piece of one cell onto its neighbour.
    void Swipe(const Cell& from, const Cell& to) {
        const eng::Vec2 a = ScreenOf(from);
        const eng::Vec2 b = ScreenOf(to);
        eng::Input& input = engine().input();
        input.PointerMove(a);
        input.PointerDown(0, a);
        Step(2);
        input.PointerMove((a + b) * 0.5f);
        Step();
        input.PointerMove(b);
        Step();
        input.PointerUp(0, b);
        Step();
    }
};

TEST_F(BoardHint, ComesBackWhileTheBoardRestsAndAfterAMove) {
    // The first level's tutorials would hold the board with their forced moves.
    SkipFirstLevelTutorials();
    RememberConsent();
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 300, "the board"));
    ASSERT_EQ(GameManager::Instance()->Player().CurrentLevelNumber, 1);
    // The first hint after the first search of a resting board.
    ASSERT_TRUE(RunUntil([&] { return HintShown(); }, 60 * 15, "the first hint")) << State();

    // Resting on: the hint is on the board at every look, the later ones too.
    float idle = 0;
    for (float at : {10.0f, 25.0f, 40.0f, 60.0f}) {
        StepSeconds(at - idle);
        idle = at;
        EXPECT_TRUE(HintShown()) << "after " << at << " s of rest; " << State();
    }

    // The player makes a swap away from the goal tiles (with three or fewer left the last ones
    // sparkle instead of a hint): the hint goes with the match and comes back at rest.
    MatchStrategy* rules = Rules();
    ASSERT_NE(rules, nullptr);
    MatchBoard& board = *Board();
    rw::rules::CellList swaps;
    rules->GetCanMatch(board, swaps, board.ActiveRect, false, false);
    const auto offGoal = [](const Cell* c) { return c && c->TileType != rw::profile::TileType::TT_LevelTile; };
    Cell* first = nullptr;
    Cell* second = nullptr;
    for (size_t i = 0; i + 1 < swaps.size() && !first; i += 2) {
        if (offGoal(swaps[i]) && offGoal(swaps[i + 1])) {
            first = swaps[i];
            second = swaps[i + 1];
        }
    }
    ASSERT_TRUE(first && second) << "no swap off the goal tiles";
    const int score = board.Session().Score();
    Swipe(*first, *second);
    ASSERT_TRUE(RunUntil([&] { return Board()->Session().Score() > score; }, 120, "the match scored"));
    EXPECT_FALSE(HintShown()) << "a match takes the hint away";
    const auto* area = Board()->MatchBoardData().ActiveAreaData();
    ASSERT_GT(area->BadgeStatistic.TotalLevelTiles - area->BadgeStatistic.ClearedLevelTiles, 3)
        << "the move left too few goal tiles for a hint";
    ASSERT_TRUE(RunUntil([&] { return HintShown(); }, 60 * 15, "the hint after the move")) << State();
    idle = 0;
    for (float at : {25.0f, 60.0f}) {
        StepSeconds(at - idle);
        idle = at;
        EXPECT_TRUE(HintShown()) << at << " s after the move; " << State();
    }
}

} // namespace
