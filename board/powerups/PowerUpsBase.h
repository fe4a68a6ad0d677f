#pragma once
// The base of the six power-ups: one-shot helpers the player fires on a running level. Each is
// a timed board action, built by kind through Create and started by adding it to the board's
// power-up runner (MatchBoard::PowerUpWorker, AddParalelAction: Start runs at once). The board
// steps that runner once per frame after its own runner, except while it is paused for
// actions; a power-up marks itself complete and the runner ends it (End) on its next step.
//
// Life of a power-up: created (not started) by Create; started in the runner (the base Start
// records the use in the level and tells the strategies, BVT_PowerUpUsed); running (Update,
// which steps the power-up's private runner of delayed steps); complete; ended, which is where
// most power-ups hand their cells to the board for removal.
//
// Ownership: the board's runner owns a running power-up; the power-up holds the board by plain
// pointer, which is safe because the board resets its runner (ending every power-up) before it
// goes, and cells by weak handle where a delayed step reaches them. The private runner is the
// power-up's own: its delayed steps end with the power-up.
//
// The counts of owned power-ups live in the profile (UserData::PowerUpCounter) and are lowered
// by the targeting input state or the dock, never by the power-ups themselves.
//
// Target rules: every kind declares static CanGetCell (board, cell: may the cell be aimed at)
// and GetCells (type, board, pos: the cells the power-up would take when aimed at pos, used for
// the highlights); TargetTest and AffectedCells below pick the class by kind for the targeting
// state. CanRunBonus is the instance's check at Create: whether it may run at its target.
//
// Class-wide state: ForcedCells (the tutorial's only allowed targets) and the list of
// power-ups that asked to be finished together (none does). Both are process-wide, main
// thread only; ResetClassState empties them (tests, a new board scene).

#include <functional>
#include <memory>
#include <vector>

#include "board/model/BoardPos.h"
#include "core/QAction.h"
#include "core/QActionWorker.h"
#include "engine/core/Object.h"
#include "profile/GameDataEnums.h"

namespace eng {
class GameObject;
}

namespace rw::board {

class Cell;
class MatchBoard;

class PowerUpsBase : public rw::core::QAction, public std::enable_shared_from_this<PowerUpsBase> {
public:
    using PowerUpType = rw::profile::PowerUpType;

    ~PowerUpsBase() override = default;

    // The tutorial's forced targets: while any is listed, a targeted power-up runs only on one
    // of them. Held by weak handle, so a cell gone with its map never matches.
    static std::vector<eng::Handle<Cell>>& forcedCells();
    static void ResetClassState();

    // Builds the power-up of the kind aimed at pos (BoardPos::Zero for none). Null for a kind
    // outside the six, for a target the kind refuses (CanRunBonus) and on a paused board. The
    // result is not started.
    static std::shared_ptr<PowerUpsBase> Create(PowerUpType type, BoardPos pos, MatchBoard* board);

    // The base target rule: an enabled, unlocked cell with a chip that may move, inside the
    // active rectangle (bounds included).
    static bool CanGetCell(const MatchBoard& board, const Cell* tc);
    // The base has no affected cells.
    static std::vector<Cell*> GetCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    // The targeting state's table: the target test and the affected cells of each kind (the
    // tornado aims like the bomb and marks nothing; the boots use the base rule).
    static bool TargetTest(PowerUpType type, const MatchBoard& board, const Cell* tc);
    static std::vector<Cell*> AffectedCells(PowerUpType type, const MatchBoard& board, BoardPos pos);

    // The HUD cursor: OnSetMatch3Cursor / OnRemoveMatch3Cursor with the kind's name.
    static void AttachPowerUpCursor(PowerUpType type, bool stuckedCursor);
    static void DetachPowerUpCursor(PowerUpType type);
    // The power-ups of the board that have started and not yet ended, in start order: those in
    // its power-up runner.
    static std::vector<std::shared_ptr<PowerUpsBase>> RunningOn(const MatchBoard& board);
    // Completes every power-up that asked to be finished together and is still running.
    static void FinishRunPowerUps();

    void Start() override;
    void End() override;

    // Whether the power-up may run at its target: the base applies the forced-cells rule.
    virtual bool CanRunBonus();
    virtual bool CanFinishBonus() { return false; }
    // A tap on a cell while the power-up runs: true when it took the tap and wants more.
    virtual bool OnMouseDown(Cell* cell) {
        (void)cell;
        return false;
    }

    PowerUpType GetPowerUpType() const { return _type; }
    BoardPos TargetPos() const { return _pos; }

protected:
    PowerUpsBase() = default;
    // Whether the cell is one of the forced cells, or none is forced.
    bool PassesForcedCells() const;
    // Runs fn after the delay on the private runner (side by side with the other steps).
    void After(float seconds, std::function<void()> fn);

    float _timer = 0.0f;
    PowerUpType _type = PowerUpType::None;
    BoardPos _pos;
    MatchBoard* _board = nullptr;
    rw::core::QActionWorker _worker;

private:
    static std::vector<std::weak_ptr<PowerUpsBase>>& _powerUps();
    static std::vector<std::weak_ptr<PowerUpsBase>>& _running();
};

// Shared cell tests of the power-ups.
namespace PowerUpRules {
// Enabled, a chip, not locked, no CA_DontMove.
bool PassesChipRule(const Cell& cell);
// The cell's integer position inside the active rectangle, bounds included.
bool InActiveRect(const MatchBoard& board, const Cell& cell);
// The existing cells of the active rectangle, rows from the truncated top to the bottom and in
// each row from the truncated left to the right, bounds included.
std::vector<Cell*> ActiveRectCells(const MatchBoard& board);
// Destroys the object after the given seconds; the timer goes with the object.
void DestroyAfter(eng::GameObject* object, float seconds);
// Fades every sprite of the object and its children to alpha 0; the tweens go with the object.
void FadeOutSprites(eng::GameObject* object, float seconds);
} // namespace PowerUpRules

} // namespace rw::board
