// One refresh step of the board's physics (remove the matches, fall straight, drop new pieces
// in, slide diagonally) and the choice of a new piece's kind.
//
// The falls and new pieces are the board's actions; each moves its piece in the model as it
// starts (AddParalelAction starts it at once), so the cells visited later in the same pass see
// the landing cell filled and locked and stack on top of it.

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/actions/BoardActionTools.h"
#include "board/actions/FallCellAction.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetTileAction.h"
#include "board/actions/NewCellAction.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "rules/MatchStrategy.h"

namespace rw::rules {

namespace {

using rw::board::BoardValueType;
using rw::board::FallCellAction;
using rw::board::MatchConsts;
using rw::profile::BoardType;
using rw::profile::CellType;
using rw::profile::Consts;
using rw::profile::TileType;

bool IsFogOrWeb(const Cell& cell) {
    return cell.CellType == CellType::CT_Fog || cell.CellType == CellType::CT_SpiderWeb;
}

// A cell that stops what lies above it from falling on: chained, iced, a blocker tile or a web.
bool HoldsBack(const Cell& cell) {
    return cell.IsChain() || cell.IsIce() || cell.IsBlocker() || cell.CellType == CellType::CT_SpiderWeb;
}

BoardType ActiveBoardType(MatchBoard& board) {
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    return area ? area->BoardType : BoardType::Normal;
}

// A rectangle edge as a first index: trunc, kept within [-1, size] so a damaged or far-off
// rectangle neither overflows the conversion nor walks far outside the map.
int FirstIndex(float edge, int size) {
    if (!(edge > -1.0f)) {
        return -1; // also NaN
    }
    if (edge > static_cast<float>(size)) {
        return size;
    }
    return static_cast<int>(edge);
}

// The first index from `from` on that is not below the edge, or size.
int EndBelow(float edge, int from, int size) {
    int end = from;
    while (end < size && static_cast<float>(end) < edge) {
        ++end;
    }
    return end;
}

// The bounding cells of the active area, kept inside the map; false without an area or map.
bool ActiveBounds(MatchBoard& board, int& left, int& top, int& right, int& bottom) {
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!area || !map || map->Width <= 0 || map->Height <= 0) {
        return false;
    }
    left = std::clamp(area->BoundRectTL.x, 0, map->Width - 1);
    top = std::clamp(area->BoundRectTL.y, 0, map->Height - 1);
    right = std::clamp(area->BoundRectRB.x, 0, map->Width - 1);
    bottom = std::clamp(area->BoundRectRB.y, 0, map->Height - 1);
    return left <= right && top <= bottom;
}

// The running engine's forced-kind lists: a new engine (every test builds one) starts empty.
struct ForcedState {
    uint64_t engineSerial = 0;
    std::vector<std::vector<BoardPos>> sameType;
    std::vector<ChipType> types;
};

ForcedState& Forced() {
    static ForcedState state;
    if (eng::Engine::HasCurrent() && state.engineSerial != eng::Engine::Current().Serial()) {
        state = ForcedState{eng::Engine::Current().Serial(), {}, {}};
    }
    return state;
}

} // namespace

// ---------------------------------------------------------------- the refresh step

void MatchStrategy::CheckBoard(MatchBoard& board, CellList& aDelCell) {
    CheckMatch(board, aDelCell);
    const bool straight = CheckFallStraightDown(board);
    const BoardType type = ActiveBoardType(board);
    if (type != BoardType::Challenge) {
        CheckNewChip(board);
        NoteAdjacentSpecialPieces(board);
        if (type == BoardType::Cave) {
            FillEmptyCellsutsideActiveRect(board);
        }
    }
    if (!straight) {
        if (type == BoardType::Challenge) {
            if (FallCellAction::FallCount() == 0) {
                CheckFallDiagonalChallenge(board);
            }
        } else {
            CheckFallDiagonal(board);
        }
    }
    if (!aDelCell.empty()) {
        _stateTime = 0.0f;
        _hintTimer = 0.0f;
    }
}

void MatchStrategy::CheckMatch(MatchBoard& board, CellList& aDelCell) {
    GetMachedCells(board, aDelCell, false);
    for (Cell* cell : aDelCell) {
        if (!cell) {
            continue;
        }
        if (cell->TileType > TileType::TT_Normal_2 && !cell->IsIce() && !cell->IsChain() &&
            !IsFogOrWeb(*cell)) {
            board.AddParalelAction(std::make_shared<rw::board::GetTileAction>(board, cell));
        }
        board.AddParalelAction(std::make_shared<rw::board::GetCellAction>(board, cell, true));
    }
    if (!aDelCell.empty()) {
        _stateTime = 0.0f;
        _aHintCell.clear();
    }
}

bool MatchStrategy::CheckFallStraightDown(MatchBoard& board) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!ActiveBounds(board, left, top, right, bottom)) {
        return false;
    }
    const int lastRow = board.MapData->Height - 1;
    const rw::board::CellGrid grid = board.Cells();
    bool fell = false;
    for (int y = bottom; y >= top; --y) {
        for (int x = left; x <= right; ++x) {
            // The cell below first: on a settled board it holds a piece, and that ends the test.
            Cell* below = grid.At(x, y + 1);
            if (!CanFallIn(below)) {
                continue;
            }
            Cell* cell = grid.At(x, y);
            if (!CanFall(cell) || !board.IsCellInActiveRect(*below) || cell->Locked) {
                continue;
            }
            Cell* landing = nullptr;
            for (int ly = y + 1; ly <= lastRow; ++ly) {
                Cell* walked = grid.At(x, ly);
                if (!walked || !walked->Enabled || walked->IsChip() || walked->IsChain() ||
                    walked->IsBlocker() || walked->Locked) {
                    break;
                }
                landing = walked;
            }
            // A disabled fog cell below still takes the piece.
            if (!landing) {
                landing = below;
            }
            board.AddParalelAction(std::make_shared<FallCellAction>(board, cell, landing));
            cell->ChipType = ChipType::None;
            fell = true;
        }
    }
    if (fell) {
        board.SetBoardValue(BoardValueType::BVT_ChipFall);
    }
    return fell;
}

void MatchStrategy::CheckNewChip(MatchBoard& board) {
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    const BoardRect& rect = board.ActiveRect;
    const rw::board::CellGrid grid = board.Cells();
    // A neighbour that holds, or will hold, a piece that can move: a source beside one would
    // drop pieces into the middle of the field.
    auto holdsMovable = [](const Cell* n) {
        if (!n) {
            return false;
        }
        if (!n->IsChip()) {
            return n->WillHaveChip();
        }
        if (IsFogOrWeb(*n)) {
            return n->WillHaveChip();
        }
        return !n->IsIce() && !n->IsChain();
    };
    auto isSource = [&](const Cell* g, int x, int y) {
        if (!g || holdsMovable(grid.At(x - 1, y)) || holdsMovable(grid.At(x + 1, y))) {
            return false;
        }
        const bool disabledFeature = !g->Enabled && (g->CellType == CellType::CT_ResourceVein ||
                                                     g->CellType == CellType::CT_TreasureChest ||
                                                     g->CellType == CellType::CT_Embelishment);
        return disabledFeature || g->IsBorder() || (g->IsCellGeometry() && !g->IsBlocker());
    };

    const int firstX = std::max(FirstIndex(rect.left, map->Width), 0);
    const int firstY = std::max(FirstIndex(rect.top, map->Height) - 1, 0);
    // The ends are found once: the drops started below change cells, never the rectangle.
    const int endX = EndBelow(rect.right, firstX, map->Width);
    const int endY = EndBelow(rect.bottom - 1.0f, firstY, map->Height);
    // The column's storage is borrowed from the last refresh; a refresh started from inside
    // would find none to borrow and make its own.
    CellList column;
    column.swap(_newColumn);
    for (int x = firstX; x < endX; ++x) {
        for (int y = firstY; y < endY; ++y) {
            Cell* source = grid.At(x, y);
            // The cheap half first: most cells are enabled playing cells and no source.
            if (!source || source->Enabled || !isSource(source, x, y)) {
                continue;
            }
            // Each round fills at least one cell, so a column can take no more rounds than it
            // has rows; the bound only guards against an action that did not fill its cell.
            for (int round = 0; round <= map->Height; ++round) {
                column.clear();
                for (int cy = y + 1;; ++cy) {
                    Cell* cell = grid.At(x, cy);
                    if (!CanFallIn(cell) || !board.IsCellInActiveRect(*cell)) {
                        break;
                    }
                    column.push_back(cell);
                }
                if (column.empty()) {
                    break;
                }
                const float offset = MatchConsts::NewCellOffset.y * static_cast<float>(column.size());
                for (Cell* cell : column) {
                    board.AddParalelAction(std::make_shared<rw::board::NewCellAction>(
                        board, GetNextChip(board, cell->AreaIndex), cell, offset, false));
                }
            }
        }
    }
    column.swap(_newColumn);
}

void MatchStrategy::FillEmptyCellsutsideActiveRect(MatchBoard& board) {
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || board.IsCellInActiveRect(*cell) || cell->IsChip() || cell->Locked ||
                !cell->Enabled || cell->IsIce()) {
                continue;
            }
            cell->ChipType = GetNextChipIdNoForced(board, x, y, cell->AreaIndex);
            cell->UpdateChipObject();
        }
    }
}

void MatchStrategy::CheckFallDiagonal(MatchBoard& board) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!ActiveBounds(board, left, top, right, bottom)) {
        return;
    }
    const int width = board.MapData->Width;
    const rw::board::CellGrid grid = board.Cells();
    // One step is good when the hole cannot be fed from straight above (or something above it
    // holds the pieces back), or when the hole, the cell above it and the one beyond are all
    // empty playing cells.
    // Either way needs an empty bottom cell, so a piece there (or no cell) ends the path before
    // the cells beside it are looked up: on a full board that is nearly every step.
    auto goodStep = [&](Cell* bottomCell, int sideX, int sideY, int beyondX) {
        if (!bottomCell || bottomCell->IsChip()) {
            return false;
        }
        Cell* side = grid.At(sideX, sideY);
        return CheckCanFallDiagonal(board, bottomCell, side) ||
               (CellAvailableForChipButEmpty(side) && CellAvailableForChipButEmpty(bottomCell) &&
                CellAvailableForChipButEmpty(grid.At(beyondX, sideY)));
    };
    // A cell no piece can slide into: none, one with a piece, a locked one or one out of play.
    // Both ways of a step need the cell below to take a piece (CanFallIn or WillHaveChip).
    auto closed = [](const Cell* c) {
        return !c || c->IsChip() || c->Locked || (!c->Enabled && c->CellType != CellType::CT_Fog);
    };
    bool slid = false;
    CellList path;
    for (int y = bottom; y >= top; --y) {
        for (int x = left; x <= right; ++x) {
            // Both ways start beside the cell below: with both sides closed neither path has a
            // first step (the right one is only tried before the last column). That is the
            // cheaper test, and on a settled board it ends nearly every visit.
            if (x <= 1 ||
                (closed(grid.At(x - 1, y + 1)) && (x >= width - 1 || closed(grid.At(x + 1, y + 1))))) {
                continue;
            }
            Cell* cell = grid.At(x, y);
            if (!CanFall(cell)) {
                continue;
            }
            path.clear();
            Cell* target = nullptr;
            for (int k = 1;; ++k) {
                Cell* bottomCell = grid.At(x - k, y + k);
                if (!goodStep(bottomCell, x - k, y + k - 1, x - k - 1)) {
                    break;
                }
                path.push_back(bottomCell);
                target = bottomCell;
                if (CanFallIn(grid.At(x - k, y + k + 1)) || x - k <= 1) {
                    break;
                }
            }
            if (!target && x < width - 1) {
                for (int k = 0; k < x - 1; ++k) {
                    Cell* bottomCell = grid.At(x + k + 1, y + k + 1);
                    if (!goodStep(bottomCell, x + k + 1, y + k, x + k + 2)) {
                        break;
                    }
                    path.push_back(bottomCell);
                    target = bottomCell;
                    if (CanFallIn(grid.At(x + k + 1, y + k + 2))) {
                        break;
                    }
                }
            }
            if (target && FallCellDiagonal(board, cell, target, path)) {
                slid = true;
            }
        }
    }
    if (slid) {
        board.SetBoardValue(BoardValueType::BVT_ChipFall);
    }
}

bool MatchStrategy::FallCellDiagonal(MatchBoard& board, Cell* from, Cell* to, const CellList& path) {
    if (!from || !to || from->Locked) {
        return false;
    }
    board.AddParalelAction(std::make_shared<FallCellAction>(board, from, to));
    from->ChipType = ChipType::None;
    for (Cell* cell : path) {
        cell->Locked = true;
    }
    // The cells the piece passes open one after another as it goes by; the target opens when
    // the fall ends.
    const float step = FallCellAction::FALL_TIME / static_cast<float>(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == to) {
            continue;
        }
        eng::Handle<Cell> passed(path[i]);
        board.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [passed] {
                if (Cell* cell = passed.Get()) {
                    cell->Locked = false;
                }
            },
            step * static_cast<float>(i + 1)));
    }
    return true;
}

void MatchStrategy::CheckFallDiagonalChallenge(MatchBoard& board) {
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    bool fell = false;
    for (int y = map->Height - 2; y >= 0; --y) {
        for (int x = 0; x < map->Width; ++x) {
            Cell* cell = board.GetCell(x, y);
            if (!CanFall(cell)) {
                continue;
            }
            if (const Cell* below = board.GetCell(x, y + 1); below && below->BaseTileObject) {
                continue;
            }
            Cell* target = nullptr;
            Cell* lowerLeft = x > 0 ? board.GetCell(x - 1, y + 1) : nullptr;
            Cell* lowerRight = x < map->Width - 1 ? board.GetCell(x + 1, y + 1) : nullptr;
            if (CanFallIn(lowerLeft) && board.IsCellInActiveRect(*lowerLeft)) {
                target = lowerLeft;
            } else if (CanFallIn(lowerRight) && board.IsCellInActiveRect(*lowerRight)) {
                target = lowerRight;
            }
            if (!target || cell->Locked) {
                continue;
            }
            board.AddParalelAction(std::make_shared<FallCellAction>(board, cell, target));
            cell->ChipType = ChipType::None;
            fell = true;
        }
    }
    if (fell) {
        board.SetBoardValue(BoardValueType::BVT_ChipFall);
    }
}

// ---------------------------------------------------------------- cell tests

bool MatchStrategy::CanFall(const Cell* cell) {
    return cell && !cell->Locked && (cell->Enabled || cell->CellType == CellType::CT_Fog) && cell->IsChip() &&
           !cell->IsChain() && !cell->IsIce();
}

bool MatchStrategy::CanFallIn(const Cell* cell) {
    return cell && !cell->IsChip() && (cell->Enabled || cell->CellType == CellType::CT_Fog) &&
           !cell->Locked && !cell->IsIce();
}

bool MatchStrategy::CellAvailableForChipButEmpty(const Cell* cell) {
    return cell && !cell->IsChip() && cell->WillHaveChip();
}

bool MatchStrategy::CouldFallFromCell(const Cell* cell) {
    return cell && cell->IsChip() && !cell->IsIce() && !cell->IsChain() && !cell->IsBlocker();
}

bool MatchStrategy::CouldGenerateFromCell(const Cell* cell, bool top) {
    if (!top || !cell) {
        return false;
    }
    if (cell->IsBorder()) {
        return true;
    }
    return (cell->IsCellGeometry() || cell->ChestObject) && !cell->IsBlocker() && !cell->IsIce() &&
           !cell->IsChain() && !cell->Enabled;
}

bool MatchStrategy::CheckFallingAction(const Cell* cell) {
    return cell && !cell->Locked;
}

bool MatchStrategy::CheckCanFallDiagonal(MatchBoard& board, Cell* bottom, Cell* side) {
    if (!CanFallIn(bottom) || !board.IsCellInActiveRect(*bottom)) {
        return false;
    }
    return !CouldFallFromTop(board, bottom) || (side && HoldsBack(*side));
}

bool MatchStrategy::CouldFallFromTop(MatchBoard& board, const Cell* cell) {
    if (!cell) {
        return false;
    }
    const Cell* above = board.GetCell(cell->BoardPos.x, cell->BoardPos.y - 1);
    if (!above) {
        return false;
    }
    bool fed = false;
    if (above->WillHaveChip()) {
        fed = true;
        // Fed while the cells upwards will take pieces, up to the first one that will not:
        // that one starves the column when it holds its pieces back.
        for (int y = above->BoardPos.y; y >= 0; --y) {
            const Cell* walked = board.GetCell(cell->BoardPos.x, y);
            if (walked && walked->WillHaveChip()) {
                continue;
            }
            if (walked && HoldsBack(*walked)) {
                fed = false;
            }
            break;
        }
    }
    return (fed || above->IsChip()) && !above->IsIce() && !above->IsChain() && !above->IsBlocker();
}

// ---------------------------------------------------------------- kinds of new pieces

int MatchStrategy::InitialChipTypesCount() {
    const int level = CurrentLevelNumber();
    const bool early = level <= MatchConsts::LEVELS_COUNT + MatchConsts::TUTOR_LEVELS_AMOUNT;
    return Consts::CHIPS_TYPES_ON_BOARD - (early ? 1 : 0);
}

void MatchStrategy::SetChipTypesCount(int /*count*/) {
    // The count is fixed for the life of the rules object: a board drawn with four kinds must
    // not start receiving a fifth halfway through.
}

const std::array<int, 8>& MatchStrategy::ChipsSetRow(MatchBoard& board, int areaIndex) {
    auto& areas = board.MatchBoardData().AreaData;
    int set = 0;
    if (areas.ContainsKey(areaIndex)) {
        set = areas[areaIndex].ChipsSet;
    }
    // The set comes from the level record, which a snapshot may have damaged.
    if (set < 0 || static_cast<size_t>(set) >= Consts::CHIPS_SETS.size()) {
        if (!_chipsSetWarned) {
            _chipsSetWarned = true;
            eng::Log::Warning(
                eng::Cat("Chips set ", set, " of area ", areaIndex, " is out of range; set 0 is used"));
        }
        set = 0;
    }
    return Consts::CHIPS_SETS[static_cast<size_t>(set)];
}

ChipType MatchStrategy::GetNextChip(MatchBoard& board, int areaIndex) {
    const std::array<int, 8>& row = ChipsSetRow(board, areaIndex);
    const int count = std::clamp(_chipTypesCount, 1, Consts::CHIPS_TYPES_ON_BOARD);
    return static_cast<ChipType>(row[static_cast<size_t>(eng::Random::Rules().Range(0, count))]);
}

ChipType MatchStrategy::GetNextChipIdNoForced(MatchBoard& board, int xPos, int yPos, int areaIndex) {
    ChipType kind = GetNextChip(board, areaIndex);
    if (xPos == -1 || yPos == -1) {
        return kind;
    }
    auto repeatsNeighbour = [&](ChipType k) {
        const int id = static_cast<int>(k);
        return (xPos > 1 && id == board.GetCellId(xPos - 1, yPos)) ||
               (yPos > 1 && id == board.GetCellId(xPos, yPos - 1));
    };
    for (int i = 0; i < NextChipRedraws && repeatsNeighbour(kind); ++i) {
        kind = GetNextChip(board, areaIndex);
    }
    return kind;
}

ChipType MatchStrategy::GetExcistingNextChipId(MatchBoard& board, int xPos, int yPos, int areaIndex) {
    ChipType kind = GetNextChip(board, areaIndex);
    if (xPos == -1 || yPos == -1) {
        return kind;
    }
    const int width = board.MapData ? board.MapData->Width : 0;
    const int height = board.MapData ? board.MapData->Height : 0;
    auto repeatsNeighbour = [&](ChipType k) {
        const int id = static_cast<int>(k);
        return (xPos > 1 && id == board.GetCellId(xPos - 1, yPos)) ||
               (yPos > 1 && id == board.GetCellId(xPos, yPos - 1)) ||
               (xPos + 1 < width && id == board.GetCellId(xPos + 1, yPos)) ||
               (yPos + 1 < height && id == board.GetCellId(xPos, yPos + 1));
    };
    for (int i = 0; i < ExistingNextChipRedraws && repeatsNeighbour(kind); ++i) {
        kind = GetNextChip(board, areaIndex);
    }
    return kind;
}

ChipType MatchStrategy::GetNextChipId(MatchBoard& board, int xPos, int yPos, int areaIndex) {
    std::vector<std::vector<BoardPos>>& groups = ForcedSameType();
    std::vector<ChipType>& types = ForcedType();
    const BoardPos pos{xPos, yPos};
    for (size_t i = 0; i < groups.size(); ++i) {
        if (std::find(groups[i].begin(), groups[i].end(), pos) == groups[i].end()) {
            continue;
        }
        // A kind list shorter than the groups gets the missing entries as "not chosen yet".
        if (types.size() <= i) {
            types.resize(i + 1, ChipType::Reserved);
        }
        if (types[i] == ChipType::Reserved) {
            types[i] = GetNextChipIdNoForced(board, xPos, yPos, areaIndex);
        }
        return types[i];
    }
    return GetNextChipIdNoForced(board, xPos, yPos, areaIndex);
}

ChipType MatchStrategy::GetRandomChipIdExcept(MatchBoard& board, int areaIndex,
                                              const std::vector<ChipType>& excluded) {
    const std::array<int, 8>& row = ChipsSetRow(board, areaIndex);
    const int count = std::clamp(_chipTypesCount, 1, Consts::CHIPS_TYPES_ON_BOARD);
    std::vector<ChipType> allowed;
    for (int i = 0; i < count; ++i) {
        const auto kind = static_cast<ChipType>(row[static_cast<size_t>(i)]);
        if (std::find(excluded.begin(), excluded.end(), kind) == excluded.end()) {
            allowed.push_back(kind);
        }
    }
    // Every kind excluded (four kinds in use, four different neighbours): any kind of the set
    // is still a piece this area can hold.
    if (allowed.empty()) {
        return static_cast<ChipType>(row[static_cast<size_t>(eng::Random::Rules().Range(0, count))]);
    }
    return allowed[static_cast<size_t>(eng::Random::Rules().Range(0, static_cast<int>(allowed.size())))];
}

void MatchStrategy::InitChipAsFalling(MatchBoard& board, Cell* cell) {
    if (!cell || cell->ChipType != ChipType::AvailableForPlacement) {
        return;
    }
    cell->ChipType = ChipType::None;
    const int x = cell->BoardPos.x;
    const int y = cell->BoardPos.y;
    const Cell* above = board.GetCell(x, y - 1);
    const bool fed = CouldFallFromCell(above) || CouldGenerateFromCell(above, true) ||
                     CouldFallFromCell(board.GetCell(x - 1, y - 1)) ||
                     CouldFallFromCell(board.GetCell(x + 1, y - 1)) || cell->IsIce() || cell->IsChain();
    if (!fed) {
        // Filled by the first refresh steps, dropping in from where it is fed.
        return;
    }
    cell->ChipType = GetNextChipId(board, x, y, cell->AreaIndex);
    cell->UpdateChipObject();
}

void MatchStrategy::FillEmptyCellAtArea(MatchBoard& board, int areaIndex) {
    auto& areas = board.MatchBoardData().AreaData;
    if (!areas.ContainsKey(areaIndex) || !board.MapData) {
        return;
    }
    const rw::profile::FieldAreaData& area = areas[areaIndex];
    for (int y = std::max(area.BoundRectTL.y, 0); y <= area.BoundRectRB.y && y < board.MapData->Height; ++y) {
        for (int x = std::max(area.BoundRectTL.x, 0); x <= area.BoundRectRB.x && x < board.MapData->Width;
             ++x) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || cell->AreaIndex != areaIndex || !cell->Enabled || cell->Locked || cell->IsIce() ||
                cell->IsChain() || !cell->ContainedChip || static_cast<int>(cell->ChipType) > 11) {
                continue;
            }
            cell->ChipType = GetNextChipIdNoForced(board, x, y, areaIndex);
            cell->UpdateChipObject();
        }
    }
}

std::vector<std::vector<BoardPos>>& MatchStrategy::ForcedSameType() {
    return Forced().sameType;
}

std::vector<ChipType>& MatchStrategy::ForcedType() {
    return Forced().types;
}

} // namespace rw::rules
