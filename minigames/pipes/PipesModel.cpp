/*
 * Holds the grid as a flat list of cells, each with its piece's kind, angle and opening matrix,
 * and decides when nothing leaks. A load builds the cells, turns the movable pieces, scatters the
 * removable ones and runs the leak test, in that order. In play, OnPointerClick pairs with
 * EndRotation and OnBeginDrag with OnEndDrag; a flag on the cell links the two halves, and the
 * second half runs the test again. A win or a skip sets _completed, which refuses new taps and
 * drags until the next restart.
 */
#include "minigames/pipes/PipesModel.h"

#include <cmath>

#include "engine/core/Log.h"

namespace rw::minigames {

namespace {

// The matrix entry [a][b] of one opening, and the step (dx, dy) to the cell it faces.
struct Offset {
    int a;
    int b;
    int dx;
    int dy;
};

Offset OffsetOf(PipeDirection direction) {
    switch (direction) {
    case PipeDirection::Right: return {0, 1, 1, 0};
    case PipeDirection::Left: return {2, 1, -1, 0};
    case PipeDirection::Up: return {1, 0, 0, -1};
    case PipeDirection::Down: return {1, 2, 0, 1};
    }
    return {1, 1, 0, 0};
}

PipeDirection Opposite(PipeDirection direction) {
    switch (direction) {
    case PipeDirection::Right: return PipeDirection::Left;
    case PipeDirection::Left: return PipeDirection::Right;
    case PipeDirection::Up: return PipeDirection::Down;
    case PipeDirection::Down: return PipeDirection::Up;
    }
    return direction;
}

} // namespace

// Openings before any turn: Start opens toward x+1 and End toward x-1. UpdateMatrix still turns
// these, even at angle 0, where five turns equal one, so a Start at angle 0 ends up opening
// downward and an End upward.
PipeMatrix BaseMatrix(PipeSlotType type) {
    PipeMatrix m{};
    auto set = [&m](int a, int b) { m[static_cast<size_t>(a)][static_cast<size_t>(b)] = 1; };
    switch (type) {
    case PipeSlotType::Start: set(0, 1); set(1, 1); break;
    case PipeSlotType::End: set(1, 1); set(2, 1); break;
    case PipeSlotType::Line: set(1, 0); set(1, 1); set(1, 2); break;
    case PipeSlotType::Corner: set(1, 1); set(1, 2); set(2, 1); break;
    case PipeSlotType::Cross: set(0, 1); set(1, 0); set(1, 1); set(1, 2); set(2, 1); break;
    case PipeSlotType::Triple: set(1, 0); set(1, 1); set(1, 2); set(2, 1); break;
    default: break;
    }
    return m;
}

PipeMatrix RotateMatrix(const PipeMatrix& matrix) {
    PipeMatrix turned{};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j) {
            turned[i][j] = matrix[2 - j][i];
        }
    }
    return turned;
}

// The angle is first brought into 0 to 360, then counted in quarters back from 360. For -90: g =
// 270, q = -1, so 2 turns; for 0: q = -4, so 5. An angle between quarters counts like the next
// higher one: 45 gives q = -3.5 and 4 turns, as 90 does.
int UpdateMatrixTurns(float angleDegrees) {
    float g = std::fmod(angleDegrees, 360.0f);
    if (g < 0.0f) {
        g += 360.0f;
    }
    const float q = (g - 360.0f) / 90.0f;
    // An infinite or NaN angle ends up as NaN here, and casting that to int would be undefined.
    if (std::isnan(q)) {
        return 0;
    }
    return 1 + static_cast<int>(std::floor(std::fabs(q)));
}

bool CheckMatrix(const PipeMatrix& matrix, PipeDirection direction) {
    const Offset o = OffsetOf(direction);
    return matrix[static_cast<size_t>(o.a)][static_cast<size_t>(o.b)] != 0;
}

void PipesModel::ReloadFromData(const PipesLevelData& level, eng::Random& random) {
    _level = level;
    RestartMinigame(random);
}

void PipesModel::RestartMinigame(eng::Random& random) {
    // Fresh cells also drop any turn or drag still under way, so a late EndRotation or OnEndDrag
    // finds no flag and does nothing.
    Build();
    static constexpr float kAngles[] = {-90.0f, -180.0f, -270.0f, 0.0f};
    for (PipeCell& slot : _slots) {
        if (IsMovableKind(slot.SlotType) && slot.HasPipe) {
            // Replaces the level's own Rotation for movable pieces. This has to happen before the
            // scatter, which carries the angle and matrix along with the piece.
            slot.Angle = kAngles[random.Range(0, 4)];
            UpdateMatrix(slot);
        }
    }
    Scatter(random);
    _completed = false;
    _skipped = false;
    // Must follow the reset of _completed, since the test returns at once on a completed puzzle.
    CheckWinCondition();
}

void PipesModel::SkipMinigame() {
    _skipped = true;
    _completed = true;
}

void PipesModel::Build() {
    _slots.clear();
    _poolSlots.clear();
    const int sizeX = _level.SizeX > 0 ? _level.SizeX : 0;
    const int sizeY = _level.SizeY > 0 ? _level.SizeY : 0;
    for (const SlotData& entry : _level.Slots) {
        if (entry.X < 0 || entry.Y < 0 || entry.X >= sizeX || entry.Y >= sizeY) {
            eng::Log::Warning(eng::Cat("pipes: slot [", entry.X, ",", entry.Y, "] lies outside the ", sizeX, "x",
                                       sizeY, " grid and is skipped"));
        }
    }
    for (int x = 0; x < sizeX; ++x) {
        for (int y = 0; y < sizeY; ++y) {
            PipeCell slot;
            slot.X = x;
            slot.Y = y;
            UpdateSlot(slot);
            // The whole list is searched for each cell, so when several entries name the same cell
            // the last one wins; UpdateSlot wipes what an earlier one set.
            for (const SlotData& entry : _level.Slots) {
                if (entry.X != x || entry.Y != y) {
                    continue;
                }
                slot.RemoveOnLoad = entry.RemoveOnLoad;
                slot.SlotType = entry.SlotType;
                UpdateSlot(slot);
                if (slot.HasPipe) {
                    slot.Angle = entry.Rotation;
                    // Movable pieces keep their base matrix here because RestartMinigame turns
                    // them later, and turns add up.
                    if (slot.SlotType == PipeSlotType::Start || slot.SlotType == PipeSlotType::End) {
                        UpdateMatrix(slot);
                    }
                }
            }
            _slots.push_back(slot);
        }
    }
    for (size_t k = 0; k < _slots.size(); ++k) {
        PipeCell& slot = _slots[k];
        const bool edgeColumn = slot.X == 0 || slot.X == sizeX - 1;
        const bool innerRow = slot.Y > 0 && slot.Y < sizeY - 1;
        // Drop cells are the empty ones plus Locked cells in the first or last column, except in
        // the top and bottom rows. In a grid of 5 columns and 4 rows, a Locked cell qualifies at x
        // 0 or 4 with y 1 or 2.
        if (slot.SlotType == PipeSlotType::Empty || (slot.SlotType == PipeSlotType::Locked && edgeColumn && innerRow)) {
            _poolSlots.push_back(k);
            slot.IsDropCell = true;
            slot.Interactable = true;
            slot.Dragable = true;
        }
    }
}

// Resets the cell to what its SlotType implies, with the piece at angle 0 and unturned. Dragable
// and IsDropCell are left alone, as they belong to the place and not to the piece.
void PipesModel::UpdateSlot(PipeCell& slot) {
    slot.HasPipe = false;
    slot.Angle = 0.0f;
    slot.Matrix = PipeMatrix{};
    switch (slot.SlotType) {
    case PipeSlotType::Empty: slot.Interactable = true; break;
    case PipeSlotType::Locked:
    case PipeSlotType::Start:
    case PipeSlotType::End: slot.Interactable = false; break;
    default: slot.Interactable = true; break;
    }
    if (slot.SlotType != PipeSlotType::Empty && slot.SlotType != PipeSlotType::Locked) {
        slot.HasPipe = true;
        slot.Matrix = BaseMatrix(slot.SlotType);
    }
}

// Adds turns to the matrix as it stands, so the cell must hold an unturned base matrix on entry.
void PipesModel::UpdateMatrix(PipeCell& slot) {
    const int turns = UpdateMatrixTurns(slot.Angle);
    for (int k = 0; k < turns; ++k) {
        slot.Matrix = RotateMatrix(slot.Matrix);
    }
}

void PipesModel::Scatter(eng::Random& random) {
    // A copy, so that cells vacated during this scatter join _poolSlots for later drags but are
    // not offered to the pieces still to be moved.
    std::vector<size_t> candidates = _poolSlots;
    for (size_t k = 0; k < _slots.size(); ++k) {
        if (!_slots[k].RemoveOnLoad) {
            continue;
        }
        if (candidates.empty()) {
            eng::Log::Warning(eng::Cat("pipes: no free drop cell left for the piece at [", _slots[k].X, ",",
                                       _slots[k].Y, "]; the scatter stops"));
            return;
        }
        const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())));
        PipeCell& source = _slots[k];
        // The vacated cell becomes a drop cell, and a piece dropped there later must be draggable
        // out again; SwapSlotPipe does not carry this flag.
        source.Dragable = true;
        SwapSlotPipe(_slots[candidates[pick]], source);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        _poolSlots.push_back(k);
        source.IsDropCell = true;
    }
}

void PipesModel::SwapSlotPipe(PipeCell& target, PipeCell& source) {
    // Without this, dropping a piece on its own cell would erase it, because the source is emptied
    // last.
    if (&target == &source) {
        return;
    }
    target.SlotType = source.SlotType;
    target.HasPipe = source.HasPipe;
    target.Angle = source.Angle;
    target.Matrix = source.Matrix;
    source.SlotType = PipeSlotType::Empty;
    UpdateSlot(source);
}

PipeCell* PipesModel::MutableSlot(int x, int y) {
    if (x < 0 || y < 0 || x >= _level.SizeX || y >= _level.SizeY) {
        return nullptr;
    }
    // Matches the order in which Build appends cells: with SizeY 4, cell (2, 1) is index 2 * 4 + 1
    // = 9.
    return &_slots[static_cast<size_t>(x * _level.SizeY + y)];
}

const PipeCell* PipesModel::Slot(int x, int y) const { return const_cast<PipesModel*>(this)->MutableSlot(x, y); }

bool PipesModel::OnPointerClick(int x, int y) {
    PipeCell* slot = MutableSlot(x, y);
    // HasPipe is tested apart from Interactable because empty drop cells are interactable too.
    if (_completed || !slot || !slot->Interactable || !slot->HasPipe || slot->_isRotating || slot->_dragging) {
        return false;
    }
    slot->_isRotating = true;
    return true;
}

bool PipesModel::EndRotation(int x, int y) {
    PipeCell* slot = MutableSlot(x, y);
    if (!slot || !slot->_isRotating) {
        return false;
    }
    slot->_isRotating = false;
    // Angle and matrix move by the same clockwise quarter, which keeps the picture and the
    // openings in step.
    slot->Angle -= 90.0f;
    slot->Matrix = RotateMatrix(slot->Matrix);
    return CheckWinCondition();
}

bool PipesModel::OnBeginDrag(int x, int y) {
    PipeCell* slot = MutableSlot(x, y);
    if (_completed || !slot || slot->_isRotating || slot->_dragging) {
        return false;
    }
    if (!IsMovableKind(slot->SlotType) || !slot->Interactable || !slot->Dragable) {
        return false;
    }
    slot->_dragging = true;
    return true;
}

const PipeCell* PipesModel::OnEndDrag(int x, int y, float px, float py) {
    PipeCell* dragged = MutableSlot(x, y);
    if (!dragged || !dragged->_dragging) {
        return nullptr;
    }
    dragged->_dragging = false;
    // The puzzle was completed during the drag, for instance by a skip, so the piece stays in its
    // own cell.
    if (_completed) {
        return dragged;
    }
    PipeCell* best = dragged;
    float bestDistance = 99999.0f;
    auto consider = [&](PipeCell& candidate) {
        const float dx = static_cast<float>(candidate.X) - px;
        const float dy = static_cast<float>(candidate.Y) - py;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &candidate;
        }
    };
    // The own cell goes first and the comparison is strict, so it wins a tie. A piece from (0, 1)
    // dropped at (2.4, 1) with (2, 1) and (3, 1) free measures 2.4, 0.4 and 0.6, and lands in (2,
    // 1).
    consider(*dragged);
    for (const size_t k : _poolSlots) {
        // Occupied drop cells are passed over, so a drop never overwrites another piece.
        if (!_slots[k].HasPipe) {
            consider(_slots[k]);
        }
    }
    SwapSlotPipe(*best, *dragged);
    // The result is not returned; a caller learns of a win from Completed().
    CheckWinCondition();
    return best;
}

// True when this side does not leak: it is closed, or it meets an opening facing back. An opening
// toward the grid's edge leaks, since there is no neighbour. A neighbour opening onto a closed
// side is caught when that neighbour's own turn comes.
bool PipesModel::Passes(const PipeCell& slot, PipeDirection direction) const {
    if (slot.SlotType == PipeSlotType::Empty || slot.SlotType == PipeSlotType::Locked || !slot.HasPipe) {
        return true;
    }
    if (!CheckMatrix(slot.Matrix, direction)) {
        return true;
    }
    const Offset o = OffsetOf(direction);
    const PipeCell* neighbour = Slot(slot.X + o.dx, slot.Y + o.dy);
    return neighbour && neighbour->HasPipe && CheckMatrix(neighbour->Matrix, Opposite(direction));
}

// No path from start to end is traced: sealed openings everywhere are enough. It returns true only
// on the call that completes the puzzle.
bool PipesModel::CheckWinCondition() {
    if (_completed) {
        return false;
    }
    for (const PipeCell& slot : _slots) {
        for (const PipeDirection direction :
             {PipeDirection::Up, PipeDirection::Down, PipeDirection::Left, PipeDirection::Right}) {
            if (!Passes(slot, direction)) {
                return false;
            }
        }
    }
    _completed = true;
    return true;
}

} // namespace rw::minigames
