#pragma once
// The input state that aims a power-up picked in the HUD (MatchBoard::ActivePowerUp) at a cell,
// marks the cells it would take and fires it.
//
// Two ways to aim. Selected (IsPowerupDragging clear): the first press on the board sticks the
// icon to the cell; a tap aims at a valid cell, a second tap on the same cell fires, a tap on
// another valid cell re-aims. Dragged (IsPowerupDragging set, by the strategy for a power-up
// whose icon follows the finger, or here once a press moves off its cell): presses are ignored
// and the release decides, firing on a highlighted valid target (after offering the cell to
// the running power-ups: the morning star takes taps while it has hits) or giving the power-up
// back. Every position is looked up MouseOffset pixels above the finger, so the finger does not
// hide the target.
//
// Firing takes one power-up of the kind from the profile's count (never below 0). A power-up
// the player does not own (count 0) is not fired: the release gives it back, as on nothing
// valid. Giving back only raises BVT_ReturnPowerUp; the power-up strategy then disarms and
// installs the matching state.
//
// Marks: the target cell's Highlighted flag, and for the kinds with affected cells their
// Highlighted flags, a jittering chip and a "CellHighlighter" marker each. Clearing takes every
// mark away, iced cells included (their chips would otherwise jitter for the rest of the level).
//
// Held by shared pointer in MatchBoard::MouseState; the morning star's delayed return to the
// matching state holds the state weakly and does nothing once it has been replaced.

#include <memory>
#include <optional>
#include <vector>

#include "board/input/BoardMouseStateBase.h"
#include "board/model/BoardPos.h"
#include "engine/core/Object.h"

namespace eng {
class GameObject;
}

namespace rw::board {

class Cell;

class BoardMousePowerUpState : public BoardMouseStateBase,
                               public std::enable_shared_from_this<BoardMousePowerUpState> {
public:
    static constexpr float ReturnDelay = 0.2f;
    static constexpr float HighlightTrembleStrength = 0.02f;
    static constexpr float HighlightTrembleTime = 100000.0f;
    static constexpr const char* HighlighterEffect = "CellHighlighter";
    static constexpr const char* BlockersLayer = "Blockers";

    explicit BoardMousePowerUpState(MatchBoard* board);

    void MouseDown(eng::Vec2 pos, int button) override;
    void MouseMove(eng::Vec2 pos) override;
    void MouseUp(eng::Vec2 pos, int button) override;
    void MouseDoubleClick(eng::Vec2) override {}
    void OnDestroy() override { ClearHighlightedCells(); }

    void HighlightCells(Cell* cell);
    void ClearHighlightedCells();
    void UsePowerUp();
    // Takes one of the kind from the profile's count, never below 0.
    void DecreasePowerupCounter(rw::profile::PowerUpType type);
    void ReturnToMatchingState();

    Cell* HighlightedCell() const { return _highlightedCell.Get(); }
    size_t MarkedCount() const { return _prevHighlightedCell.size(); }
    eng::Vec2 MouseOffset() const { return _mouseOffset; }

private:
    // Gives the power-up back: the strategy disarms on BVT_ReturnPowerUp.
    void GiveBack();
    bool IsOwned(rw::profile::PowerUpType type) const;

    eng::Handle<Cell> _prevMouseOverCell;
    eng::Handle<Cell> _highlightedCell;
    std::vector<eng::Handle<Cell>> _prevHighlightedCell;
    std::vector<eng::Handle<eng::GameObject>> _highlighters;
    // The cells aimed at by the latest press and by the tap before it. Kept apart from the
    // positions so that the top-left cell (0, 0) can be aimed at and fired on like any other.
    std::optional<BoardPos> _powerupPlacedPos;
    std::optional<BoardPos> _prevPowerupPlacedPos;
    eng::Vec2 _mouseOffset;
};

} // namespace rw::board
