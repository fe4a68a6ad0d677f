#pragma once
// A match of four or more that the player's own move made becomes a special piece: the
// pieces fly for 0.8 seconds into the cell the player swapped (the centre), and there an
// amphora appears for four pieces, a bomb for five or more. On a battle board the match is
// also an attack on the opponent.
//
// Start takes one level of ice or chain off the matched cells; a cell still covered after that
// keeps its piece and stays out of the flight (it still counts towards the size). The model
// changes at Start: every flying piece but the centre's leaves its cell (a copy of it flies),
// and all the cells are locked. After 0.24 seconds the emptied cells are released so that
// pieces may fall into them while the copies are still in the air; the centre is released at
// End, when the copies go and the special piece replaces the centre's piece. A match without a
// just-swapped cell has no centre: Start only thins the ice and chains and the action
// completes at once.
//
// A running movement (FallCellAction::FallCount) from Start to End in every case. The copies
// are moved by MoveSplineAction along one of the two "ChipGlowingMove" paths of the game data
// (a straight path when the game data has none); they are children of their cells and go with
// them. Cells are held by weak handle: one that is gone is skipped.

#include <string_view>
#include <vector>

#include "core/QAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class FlyCellToCenterAction : public rw::core::QAction {
public:
    static constexpr float FlyTime = 0.8f;
    // The copies arrive a little before the action ends.
    static constexpr float CopyFlyTime = 0.79f;
    // Share of FlyTime after which the emptied cells are released.
    static constexpr float UnlockRatio = 0.3f;
    static constexpr const char* SplineNameFormat = "ChipGlowingMove";
    static constexpr int SplineCount = 2;
    static constexpr const char* CreateSound = "bomb_amphora_create";
    static constexpr const char* BombIdleEffect = "SpecialChipIdleEffect";
    static constexpr const char* FlyingSortingLayer = "TopEffects";

    FlyCellToCenterAction(MatchBoard& board, const std::vector<Cell*>& cells, bool firstMatch);

    void Start() override;
    void Update(float dt) override;
    void End() override;

    // The special piece a match of size pieces leaves in the cell, with its sound, quest
    // counters and level counts; nothing for fewer than four.
    void createGlowingPiece(Cell* cell, int size);
    // Raises the level's quest counter of the piece kind by amount, when the level counts
    // cleared pieces. The area index is not used.
    void CheckChipTypeForQuest(rw::profile::ChipType chipType, int areaIndex, int amount);
    static void SetSortingLayerRecursively(eng::GameObject* object, std::string_view layerName);

    Cell* CenterCell() const { return _centerMatchCell.Get(); }
    int ChainSize() const { return _chainSize; }
    // The cells that fly (or flew) into the centre; empty once ended.
    std::vector<Cell*> Cells() const;

private:
    using CellRef = eng::Handle<Cell>;

    void UnlockFlownCells();
    void SendBattleAttack(Cell& center);
    void FlyCopy(Cell& cell, Cell& center);

    int _chainSize = 0;
    float _time = 0.0f;
    float _endTime = FlyTime;
    std::vector<CellRef> _cells;
    MatchBoard* _board;
    CellRef _centerMatchCell;
    std::vector<eng::Handle<eng::GameObject>> _flyingNodes;
    bool _cellsUnlocked = false;
    bool _isFirstMatch = false;
    bool _isFlipped = false;
    // Start raised the movement counter, so End lowers it.
    bool _counted = false;
};

} // namespace rw::board
