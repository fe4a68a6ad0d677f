/*
 * Lifts fog from cells beside a match, or beside a cell named by BVT_CheckCrate, and from a single
 * cell on BVT_ClearFogOnCell. OnInit first equips the fog pieces with their controller, because
 * HasFogCover recognises fog by that component. CheckFog then picks neighbours with such a cover,
 * ClearFogOnCell takes the cover away and UnlockCell opens the cell. Clearing also empties the
 * cell's cover handle, which keeps a second matched cell beside it from clearing it again.
 */
#include "rules/strategies/FogStrategy.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/effects/ParticleFogController.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/BoardRecords.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::board::ParticleFogController;
using rw::profile::CellType;

struct Offset {
    int dx;
    int dy;
};
constexpr Offset kNeighbours[] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};

// The type alone does not mean fog: a normal cell passes here too, and HasFogCover decides. Types
// left out keep their cover even if it is fog art.
bool FogCanLie(CellType type) {
    return type == CellType::CT_Normal || type == CellType::CT_Obstacle || type == CellType::CT_TreasureChest ||
           type == CellType::CT_Fog;
}

} // namespace

bool FogStrategy::HasFogCover(const Cell& cell) {
    const eng::GameObject* cover = cell.BlockerObject.Get();
    if (!cover || cover->children().size() != 1) {
        return false;
    }
    // Exactly one child is required, so front() is valid here and a cover with further pieces is
    // not taken for fog.
    return cover->children().front()->GetComponent<ParticleFogController>() != nullptr;
}

void FogStrategy::OnMatch(MatchBoard& board, rw::board::RefreshType, BoardPos, const std::vector<Cell*>& aCell) {
    for (const Cell* cell : aCell) {
        if (cell) {
            CheckFog(board, cell->BoardPos);
        }
    }
}

void FogStrategy::Update(MatchBoard&, float) {}

void FogStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    const rw::board::CellGrid grid = board.Cells();
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            if (Cell* cell = grid.At(x, y); cell && cell->CellType == CellType::CT_Fog) {
                EquipFogPiece(*cell);
            }
        }
    }
}

void FogStrategy::EquipFogPiece(Cell& cell) {
    eng::GameObject* cover = cell.BlockerObject.Get();
    if (!cover || cover->children().size() != 1) {
        return;
    }
    eng::GameObject* piece = cover->children().front();
    // Both tests matter: the name keeps other cover art from being taken for fog, and the
    // component test avoids a second controller on a piece that came with one.
    if (piece->name() == rw::board::MatchConsts::CELL_FOGTILEEFFECT &&
        !piece->GetComponent<ParticleFogController>()) {
        piece->AddComponent<ParticleFogController>();
    }
}

void FogStrategy::OnUnInit() {
    _board = nullptr;
}

void FogStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos boardPos) {
    if (type == BoardValueType::BVT_ClearFogOnCell) {
        // This route skips the type and art tests of CheckFog and acts on the named cell itself,
        // not on its neighbours.
        ClearFogOnCell(board.GetCell(boardPos), board);
    } else if (type == BoardValueType::BVT_CheckCrate) {
        CheckFog(board, boardPos);
    }
}

void FogStrategy::OnLevelComplete(MatchBoard&) {}

void FogStrategy::CheckFog(MatchBoard& board, BoardPos position) {
    for (const Offset& o : kNeighbours) {
        Cell* neighbour = board.GetCell(position.x + o.dx, position.y + o.dy);
        if (neighbour && FogCanLie(neighbour->CellType) && HasFogCover(*neighbour)) {
            ClearFogOnCell(neighbour, board);
        }
    }
}

void FogStrategy::ClearFogOnCell(Cell* cell, MatchBoard& board) {
    if (!cell) {
        return;
    }
    rw::core::MusicManager::playSingleSound(FogSound);
    if (cell->HiddenItem != rw::profile::ItemType::None) {
        // Sent while the cell is still closed and its cover in place; the opening follows further
        // down.
        board.SetBoardValue(BoardValueType::BVT_CollectItem, 0, 0.0f, cell->BoardPos);
    }
    eng::GameObject* cover = cell->BlockerObject.Get();
    if (!cover) {
        return;
    }
    if (!cover->children().empty()) {
        if (auto* fog = cover->children().front()->GetComponent<ParticleFogController>()) {
            fog->TurnOffFog();
        }
    }
    // Just the cover's own sprite is switched off. The child stays visible for its fade, which is
    // why the object is destroyed later and not here.
    if (auto* sprite = cover->GetComponent<eng::SpriteRenderer>()) {
        sprite->SetEnabled(false);
    }
    rw::board::PowerUpRules::DestroyAfter(cover, CoverLife);
    UnlockCell(cell);
    // The cell lets go of the cover now, though the object lives CoverLife longer. Otherwise
    // HasFogCover would still find fog during the fade and the count below could grow twice for
    // one cell.
    cell->BlockerObject.Reset();
    ++board.MatchBoardData().BadgeStatistic.clearedFogTiles;
}

void FogStrategy::UnlockCell(Cell* cell) {
    if (!cell) {
        return;
    }
    cell->CellType = CellType::CT_Normal;
    cell->Enabled = true;
    // The refresh goes through the board bound in OnInit. After OnUnInit the cell still opens and
    // the mini-map is still told, but no refresh is asked for.
    if (_board) {
        _board->SetMustRefresh(cell->AreaIndex, rw::board::RefreshType::RT_Normal);
    }
    auto data = std::make_shared<rw::core::EventData>("OnMinimapUpdateCellNeededEvent");
    data->Set(rw::core::EventKeys::x, cell->BoardPos.x);
    data->Set(rw::core::EventKeys::y, cell->BoardPos.y);
    rw::core::EventManager::Current().CallOnMinimapUpdateCellNeededEvent(data);
}

} // namespace rw::rules
