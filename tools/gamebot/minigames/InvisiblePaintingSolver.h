#pragma once
// The bot's hand on the nonogram board: paints a level's picture as a player would, one
// stroke per run of picture cells along each row (press on the run's first cell, slide over
// the rest, lift), and lifts an unwanted mark with a single tap.
//
// It knows nothing of the game's nonogram code: the picture comes from the level file
// (Data/Minigames/Nonogram/level_NN.json under the asset root; level 00 when the file is
// missing, as the board does), and the cells are the board's active children named "slot",
// ordered by their screen position (columns left to right, rows top down). A cell reads as
// marked when its child "Checkmark" is active at full size and as unmarked when that child is
// inactive; a mark still growing or shrinking makes the solver wait.
//
// Use: Next(board) gives the next finger action (or none once the picture is painted or the
// board is not ready); Step(board, finger) performs it on any finger with Down, Move and Up
// taking a screen point (window pixels, y down). One action per frame is enough: the board
// reacts to each in the engine's next event pass.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace rw::gamebot {

class InvisiblePaintingSolver {
public:
    enum class Action { Down, Move, Up };
    struct FingerAction {
        Action action = Action::Down;
        eng::Vec2 point;
    };

    // False (with the reason in error()) when the level file cannot be read.
    bool Load(const std::filesystem::path& assetsRoot, int level);
    const std::string& error() const { return _error; }

    std::optional<FingerAction> Next(const eng::GameObject& board);
    // True when an action was performed.
    template <typename Finger> bool Step(const eng::GameObject& board, Finger& finger) {
        const std::optional<FingerAction> next = Next(board);
        if (!next) {
            return false;
        }
        switch (next->action) {
        case Action::Down:
            finger.Down(next->point);
            break;
        case Action::Move:
            finger.Move(next->point);
            break;
        case Action::Up:
            finger.Up(next->point);
            break;
        }
        return true;
    }
    // Every cell's mark equals the picture (as the live cells show it).
    bool Painted(const eng::GameObject& board) const;

private:
    enum class Mark { Off, On, Moving };
    struct Cell {
        eng::Vec2 centre;
        Mark mark = Mark::Off;
    };
    // The live cells, [column * N + row]; empty when they do not form the level's field.
    std::vector<Cell> Cells(const eng::GameObject& board) const;

    int _size = 0;
    std::vector<bool> _picture; // [column * N + row]
    std::vector<FingerAction> _stroke; // the rest of the stroke under way
    std::string _error;
};

} // namespace rw::gamebot
