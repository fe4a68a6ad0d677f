/*
 * Plays the nonogram by keeping two flags per cell, the player's mark and the picture's. Build
 * lays out the cells and derives the clues from the picture flags; the pointer methods change
 * marks through SetChecked, which also queues the cell for TakeChangedCells. Looks are not stored
 * but worked out from the marks on request. They compare run lengths, while the win test compares
 * cell by cell.
 */
#include "minigames/nonogram/InvisiblePaintingModel.h"

#include "engine/core/Log.h"

namespace rw::minigames {

void InvisiblePaintingModel::ReloadFromData(const InvisiblePaintingLevelData& level) {
    _level = level;
    _completed = false;
    _skipped = false;
    _isDrag = false;
    Build();
    CheckWinCondition();
}

void InvisiblePaintingModel::RestartMinigame() {
    _isDrag = false;
    _completed = false;
    _skipped = false;
    Build();
    CheckWinCondition();
}

void InvisiblePaintingModel::SkipMinigame() {
    // With _completed set, a later CheckWinCondition returns false, so the reveal is not reported
    // as a fresh win.
    _skipped = true;
    _completed = true;
    _isDrag = false;
    for (int i = 0; i < _fieldSize; ++i) {
        for (int j = 0; j < _fieldSize; ++j) {
            SetChecked(i, j, Cell(i, j).CorrectChecked);
        }
    }
}

void InvisiblePaintingModel::Build() {
    _fieldSize = _level.FieldSize > 0 ? _level.FieldSize : 0;
    _digitsSize = _level.DigitsSize > 0 ? _level.DigitsSize : 0;
    _slots.assign(static_cast<size_t>(_fieldSize * _fieldSize), SlotState{});
    // Changes still queued belong to the old cells, whose coordinates may lie outside the new
    // field.
    _changed.clear();
    for (const InvisiblePaintingSlotData& entry : _level.Slots) {
        if (!Inside(entry.X, entry.Y)) {
            eng::Log::Warning(eng::Cat("nonogram: cell [", entry.X, ",", entry.Y, "] lies outside the ", _fieldSize,
                                       "x", _fieldSize, " field and is skipped"));
            continue;
        }
        Cell(entry.X, entry.Y).CorrectChecked = entry.Checked;
    }
    _rowClues.assign(static_cast<size_t>(_fieldSize), {});
    _columnClues.assign(static_cast<size_t>(_fieldSize), {});
    for (int line = 0; line < _fieldSize; ++line) {
        for (const bool column : {true, false}) {
            std::vector<int> runs = Runs(column, line, false);
            if (static_cast<int>(runs.size()) > _digitsSize) {
                eng::Log::Warning(eng::Cat("nonogram: ", column ? "column " : "row ", line, " has ", runs.size(),
                                           " runs but only ", _digitsSize, " clue places"));
            }
            // Zeros go in front until the list has D entries: with D = 4, runs {2, 1} become {0,
            // 0, 2, 1}. A list that is already longer stays whole.
            while (static_cast<int>(runs.size()) < _digitsSize) {
                runs.insert(runs.begin(), 0);
            }
            (column ? _columnClues : _rowClues)[static_cast<size_t>(line)] = std::move(runs);
        }
    }
}

std::vector<int> InvisiblePaintingModel::Runs(bool column, int line, bool marks) const {
    std::vector<int> runs;
    int run = 0;
    // The step past the last cell counts as unset and closes a run that touches the edge: cells 1,
    // 1, 0, 1 store a 2 at k = 2 and a 1 at k = 4.
    for (int k = 0; k <= _fieldSize; ++k) {
        bool set = false;
        if (k < _fieldSize) {
            const SlotState& cell = column ? Cell(line, k) : Cell(k, line);
            set = marks ? cell.Checked : cell.CorrectChecked;
        }
        if (set) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Pads the marks' runs as Build pads the clues, so that equal runs compare equal. Different cells
// can give the same runs: in a line of 4, marks at 0 and 2 match a picture at 1 and 3, both being
// {1, 1}.
InvisiblePaintingLook InvisiblePaintingModel::Look(bool column, int line) const {
    std::vector<int> marks = Runs(column, line, true);
    const std::vector<int>& clues = column ? ColumnClues(line) : RowClues(line);
    // More runs than clue places never matches, even when the clue list itself overflowed.
    if (static_cast<int>(marks.size()) <= _digitsSize) {
        while (static_cast<int>(marks.size()) < _digitsSize) {
            marks.insert(marks.begin(), 0);
        }
        if (marks == clues) {
            return InvisiblePaintingLook::CorrectDigits;
        }
    }
    int marked = 0;
    int picture = 0;
    for (int k = 0; k < _fieldSize; ++k) {
        const SlotState& cell = column ? Cell(line, k) : Cell(k, line);
        marked += cell.Checked ? 1 : 0;
        picture += cell.CorrectChecked ? 1 : 0;
    }
    // Wrong runs with the right number of marks also give NotEnoughDigits.
    return marked > picture ? InvisiblePaintingLook::ToManyDigits : InvisiblePaintingLook::NotEnoughDigits;
}

InvisiblePaintingLook InvisiblePaintingModel::RowLook(int j) const { return Look(false, j); }
InvisiblePaintingLook InvisiblePaintingModel::ColumnLook(int i) const { return Look(true, i); }

void InvisiblePaintingModel::SetChecked(int i, int j, bool checked) {
    SlotState& cell = Cell(i, j);
    if (cell.Checked != checked) {
        cell.Checked = checked;
        _changed.emplace_back(i, j);
    }
}

bool InvisiblePaintingModel::PointerDown(int i, int j) {
    if (_completed || !Inside(i, j)) {
        return false;
    }
    SetChecked(i, j, !Cell(i, j).Checked);
    _dragX = i;
    _dragY = j;
    _isDrag = true;
    // Read after the flip, so a press on a marked cell starts a drag that erases.
    _dragColor = Cell(i, j).Checked;
    return true;
}

bool InvisiblePaintingModel::PointerEnter(int i, int j) {
    if (!_isDrag || !Inside(i, j) || Cell(i, j).Checked == _dragColor) {
        return false;
    }
    // Sharing one coordinate with the starting cell is enough: from (2, 3), both (2, 7) and (5, 3)
    // are painted, but (3, 4) is not.
    if (i != _dragX && j != _dragY) {
        return false;
    }
    SetChecked(i, j, _dragColor);
    return true;
}

bool InvisiblePaintingModel::PointerUp() {
    if (_completed) {
        return false;
    }
    _isDrag = false;
    return CheckWinCondition();
}

bool InvisiblePaintingModel::CheckWinCondition() {
    if (_completed) {
        return false;
    }
    for (const SlotState& cell : _slots) {
        if (cell.Checked != cell.CorrectChecked) {
            return false;
        }
    }
    _isDrag = false;
    _completed = true;
    return true;
}

std::vector<std::pair<int, int>> InvisiblePaintingModel::TakeChangedCells() {
    std::vector<std::pair<int, int>> changed;
    changed.swap(_changed);
    return changed;
}

} // namespace rw::minigames
