/*
 * Gathers a match into the cell the player swapped and turns the piece there into a special one.
 * Start finds that centre in the board's JustSwapedCells, thins the ice and chains, reports the
 * match and empties the cells, leaving visual copies that MoveSplineAction carries to the centre.
 * Update only watches the time, releasing the emptied cells early and completing at the end. End
 * destroys the copies, creates the special piece and asks for a refresh. _cells holds the cells in
 * flight, while _chainSize keeps the size of the whole match.
 */
#include "board/actions/FlyCellToCenterAction.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/MoveSplineAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "profile/GameData.h"

namespace rw::board {

namespace {

using rw::profile::ChipType;
using Quest = rw::profile::QuestsSO::QuestRequirement;

// Without game data (or without the named path) a copy still arrives: straight.
const std::vector<eng::Vec3>& StraightPath() {
    static const std::vector<eng::Vec3> path{{0, 0, 0}, {1, 0, 0}};
    return path;
}

// Returns a reference, either into the game data or to the static straight path, so no points are
// copied; an entry with no points counts as missing.
const std::vector<eng::Vec3>& SplineNamed(const std::string& name) {
    if (!eng::Engine::HasCurrent() || rw::core::GameManager::IsQuitting()) {
        return StraightPath();
    }
    const rw::core::GameManager* root = rw::core::GameManager::Instance();
    if (!root || !root->GameData || !root->GameData->XMLSplineData.ContainsKey(name)) {
        return StraightPath();
    }
    const std::vector<eng::Vec3>& points = root->GameData->XMLSplineData[name];
    return points.empty() ? StraightPath() : points;
}

} // namespace

FlyCellToCenterAction::FlyCellToCenterAction(MatchBoard& board, const std::vector<Cell*>& cells,
                                             bool firstMatch)
    : _board(&board), _isFirstMatch(firstMatch), _isFlipped(ActionTools::IsFlippedLevel()) {
    for (Cell* cell : cells) {
        _cells.emplace_back(cell);
    }
    BoardArea = !cells.empty() && cells.front() ? cells.front()->AreaIndex : 0;
}

std::vector<Cell*> FlyCellToCenterAction::Cells() const {
    std::vector<Cell*> out;
    for (const CellRef& ref : _cells) {
        if (Cell* cell = ref.Get()) {
            out.push_back(cell);
        }
    }
    return out;
}

void FlyCellToCenterAction::SetSortingLayerRecursively(eng::GameObject* object, std::string_view layerName) {
    FallCellAction::SetSortingLayerRecursively(object, layerName);
}

void FlyCellToCenterAction::Start() {
    auto& swapped = _board->JustSwapedCells;
    // The first matched cell that is also in the swapped list becomes the centre, so the order of
    // _cells decides when both swapped cells belong to the match. This must run before the loop
    // below, which takes matched cells out of that list.
    for (const CellRef& ref : _cells) {
        Cell* cell = ref.Get();
        if (cell && std::find(swapped.begin(), swapped.end(), cell) != swapped.end()) {
            _centerMatchCell = cell;
            break;
        }
    }
    // The size is taken before covered cells drop out: five matched cells with one still under ice
    // fly as four but count as five, which makes a bomb and not an amphora.
    _chainSize = static_cast<int>(_cells.size());

    const std::vector<CellRef> walk = _cells;
    for (const CellRef& ref : walk) {
        Cell* cell = ref.Get();
        if (!cell) {
            continue;
        }
        // Remembered before the level goes down, since a cell freed by this hit must still report
        // BVT_CheckCrate.
        const bool covered = cell->IsIce() || cell->IsChain();
        // A chain goes before ice: a cell with both loses a chain level and keeps its ice, so
        // chain 1 and ice 1 become chain 0 and ice 1, and the cell stays out of the flight.
        if (cell->IsIce() && !cell->IsChain()) {
            --cell->Ice;
            cell->UpdateIceObject(true);
        } else if (cell->IsChain()) {
            --cell->Chain;
            cell->UpdateChainObject(&_board->MatchBoardData(), true);
        }
        if (covered) {
            _board->SetBoardValue(BoardValueType::BVT_CheckCrate, static_cast<int>(cell->ChipType), 0.0f,
                                  cell->BoardPos);
            if (cell->IsIce() || cell->IsChain()) {
                // Still covered: the piece stays where it is.
                _cells.erase(std::find(_cells.begin(), _cells.end(), ref));
            }
        }
        if (auto it = std::find(swapped.begin(), swapped.end(), cell); it != swapped.end()) {
            swapped.erase(it);
        }
    }

    if (Cell* center = _centerMatchCell.Get()) {
        // The attack and OnMatch go out while the cells in flight still hold their pieces; FlyCopy
        // reads the type as well, so emptying the cells comes last.
        const std::vector<Cell*> flying = Cells();
        SendBattleAttack(*center);
        _board->OnMatch(RefreshType::RT_Humman, _isFirstMatch ? BoardPosZero : center->BoardPos, flying);
        for (Cell* cell : Cells()) {
            cell->Locked = true;
            if (cell->IsChip()) {
                FlyCopy(*cell, *center);
            }
        }
        for (Cell* cell : Cells()) {
            // The centre keeps its piece until End, because createGlowingPiece needs its type for
            // the quest counter.
            if (cell == center) {
                continue;
            }
            cell->ChipType = ChipType::None;
            cell->UpdateChipObject();
            ++_board->RemovedChipsCount;
        }
        _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
    } else {
        SetComplete();
    }
    // Raised in the branch without a centre as well, so that End has exactly one raise to undo.
    FallCellAction::RaiseFallCount();
    _counted = true;
}

void FlyCellToCenterAction::SendBattleAttack(Cell& center) {
    rw::profile::FieldAreaData* area = _board->MatchBoardData().ActiveAreaData();
    if (!area || area->BoardType != rw::profile::BoardType::Battle) {
        return;
    }
    const eng::Vec3 canvasPos = _board->ConvertPositionFromLocalToScreenSpace(center.transform().position());
    // Four pieces only do damage; five or more also make the opponent skip the next move.
    const bool stun = _chainSize > 4;
    auto data = std::make_shared<rw::core::EventData>("OnAttackInBattle");
    data->Set(rw::core::EventKeys::x, canvasPos.x / 100.0f)
        .Set(rw::core::EventKeys::y, canvasPos.y / 100.0f)
        .Set(rw::core::EventKeys::damage, MatchConsts::DAMAGE_MATCH4)
        .Set(rw::core::EventKeys::stun, stun)
        .Set(rw::core::EventKeys::match4, true);
    rw::core::EventManager::Current().CallOnAttackInBattle(data);
    if (stun) {
        area->BattleData.OpponentSkipsNextMove = true;
    }
}

void FlyCellToCenterAction::FlyCopy(Cell& cell, Cell& center) {
    _board->SetBoardValue(BoardValueType::BVT_ChipGet, static_cast<int>(cell.ChipType), 0.0f, cell.BoardPos);
    const MatchPrefabsCache* cache = ActionTools::PrefabsCache();
    eng::GameObject* copy = cache ? cache->InstantiateChipObject(cell.ChipType, &cell.gameObject()) : nullptr;
    if (!copy) {
        return;
    }
    copy->transform().localScale = cell.FlippedScale;
    SetSortingLayerRecursively(copy, FlyingSortingLayer);
    _flyingNodes.emplace_back(copy);

    // The copy is a child of its cell, so the path's end is the offset to the centre: from x 0.8
    // to x 2.4 it is 1.6, or -1.6 on a flipped level. The centre's own copy gets an offset of
    // zero.
    eng::Vec3 target = center.transform().position() - cell.transform().position();
    if (_isFlipped) {
        // The cell object is mirrored: a world offset to the right is a local one to the left.
        target.x = -target.x;
    }
    // The spline alone draws the flight: a second, straight tween of the same copy would
    // overwrite the arc later in the frame.
    const int variant = eng::Random::Cosmetic().Range(1, SplineCount + 1);
    const std::vector<eng::Vec3>& path = SplineNamed(SplineNameFormat + std::to_string(variant));
    _board->AddParalelAction(
        std::make_shared<MoveSplineAction>(copy, path, copy->transform().localPosition, target, CopyFlyTime));
}

void FlyCellToCenterAction::Update(float dt) {
    _time += dt;
    const float r = _time / _endTime;
    if (r >= 1.0f) {
        SetComplete();
        return;
    }
    if (r > UnlockRatio && !_cellsUnlocked) {
        UnlockFlownCells();
    }
}

void FlyCellToCenterAction::UnlockFlownCells() {
    _cellsUnlocked = true;
    Cell* center = _centerMatchCell.Get();
    for (Cell* cell : Cells()) {
        // The centre stays locked, since its piece is replaced only in End.
        if (cell != center) {
            cell->Locked = false;
        }
    }
}

void FlyCellToCenterAction::End() {
    if (Cell* center = _centerMatchCell.Get()) {
        // A step long enough to jump past the release must not leave the emptied cells locked.
        if (!_cellsUnlocked) {
            UnlockFlownCells();
        }
        center->Locked = false;
        for (const auto& node : _flyingNodes) {
            if (eng::GameObject* copy = node.Get(); copy && eng::Engine::HasCurrent()) {
                eng::Engine::Current().Destroy(copy);
            }
        }
        _flyingNodes.clear();
        createGlowingPiece(center, _chainSize);
        _cells.clear();
        _board->SetMustRefresh(BoardArea, RefreshType::RT_Normal);
    }
    _centerMatchCell.Reset();
    if (_counted) {
        _counted = false;
        FallCellAction::LowerFallCount(*_board);
    }
}

void FlyCellToCenterAction::createGlowingPiece(Cell* cell, int size) {
    if (!cell) {
        return;
    }
    rw::core::MusicManager::playSound(CreateSound);
    // The counter must be raised with the old type, before the piece becomes an amphora or a bomb.
    CheckChipTypeForQuest(cell->ChipType, cell->AreaIndex, size);
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (size == 4) {
        cell->ChipType = ChipType::Amphora;
        cell->UpdateChipObject();
        ActionTools::AddQuestCounter(level, Quest::Create_X_Match4);
        ++level.Match4;
    } else if (size > 4) {
        ActionTools::AddQuestCounter(level, Quest::Create_X_Match5);
        cell->ChipType = ChipType::Bomb;
        cell->UpdateChipObject();
        // The exact size picks the level count: 5, 6 and 7 each have their own, and a match of 8
        // makes a bomb and raises the quest counter but none of these.
        if (size == 5) {
            ++level.Match5;
        } else if (size == 6) {
            ++level.Match6;
        } else if (size == 7) {
            ++level.Match7;
        }
        // The effect is attached to the bomb's object, so it must follow UpdateChipObject.
        if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache(); cache && cell->ChipObject) {
            cache->InstantiateBoardEffect(BombIdleEffect, cell->ChipObject.Get());
        }
    }
}

void FlyCellToCenterAction::CheckChipTypeForQuest(ChipType chipType, int areaIndex, int amount) {
    (void)areaIndex;
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (!level.CheckClearedChips) {
        return;
    }
    ActionTools::AddPieceQuestCounter(level, chipType, amount);
}

} // namespace rw::board
