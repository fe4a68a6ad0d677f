// Which pieces may be picked up and swapped, and which cells of the active rectangle form runs.
//
// The scans here run for every swap the player tries and for every candidate a search tests,
// so they only read cells and write into storage that outlives the call: no allocation once
// the output list and the pass's id set have grown to their working size.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/actions/BoardActionTools.h"
#include "board/model/Mapweave.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "profile/QuestsSO.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"

namespace rw::rules {

namespace {

using rw::board::CellAttribute;
using rw::profile::CellType;

TutorialGate& TheTutorialGate() {
    static TutorialGate gate;
    return gate;
}

bool Ask(const std::function<bool()>& question, bool unset) {
    return question ? question() : unset;
}

// A rectangle edge as a cell index, kept inside the map so a damaged rectangle can neither
// overflow the conversion nor walk far past the cells.
int ClampToMap(float edge, int size) {
    if (!(edge > -1.0f)) {
        return -1; // also NaN
    }
    if (edge > static_cast<float>(size)) {
        return size;
    }
    return static_cast<int>(edge); // truncates toward zero
}

// The last index i with i <= edge, inside the map.
int LastIndexAtMost(float edge, int size) {
    if (!(edge >= 0.0f)) {
        return -1;
    }
    if (edge >= static_cast<float>(size - 1)) {
        return size - 1;
    }
    return static_cast<int>(std::floor(edge));
}

void EraseFirst(CellList& list, const Cell* cell) {
    if (auto it = std::find(list.begin(), list.end(), cell); it != list.end()) {
        list.erase(it);
    }
}

// Three cells of one run ending at c0: all may take part and each matches the others.
// The kinds are compared first: the tests only read the cells, and most triples differ there.
inline bool IsTriple(const Cell* c0, const Cell* c1, const Cell* c2) {
    if (!c0 || !c1 || !c2 || c0->ChipType != c1->ChipType || c1->ChipType != c2->ChipType) {
        return false;
    }
    return MatchStrategy::CanGet(c0) && MatchStrategy::CanGet(c1) && MatchStrategy::CanGet(c2) &&
           MatchStrategy::EqualCell(*c0, *c1) && MatchStrategy::EqualCell(*c1, *c2) &&
           MatchStrategy::EqualCell(*c0, *c2);
}

void AddTriple(CellList& aCell, CellIdSet& ids, Cell* c0, Cell* c1, Cell* c2) {
    MatchStrategy::AddUniqueCell(aCell, ids, c0);
    MatchStrategy::AddUniqueCell(aCell, ids, c1);
    MatchStrategy::AddUniqueCell(aCell, ids, c2);
}

} // namespace

// ---------------------------------------------------------------- CellIdSet

bool CellIdSet::Contains(int uniqueId) const {
    return std::binary_search(_ids.begin(), _ids.end(), uniqueId);
}

bool CellIdSet::Insert(int uniqueId) {
    auto it = std::lower_bound(_ids.begin(), _ids.end(), uniqueId);
    if (it != _ids.end() && *it == uniqueId) {
        return false;
    }
    _ids.insert(it, uniqueId);
    return true;
}

// ---------------------------------------------------------------- life

MatchStrategy::MatchStrategy(MatchBoard* board) : board(board) {}

MatchStrategy::~MatchStrategy() = default;

void MatchStrategy::SetTutorialGate(TutorialGate gate) {
    TheTutorialGate() = std::move(gate);
}

const TutorialGate& MatchStrategy::Tutorials() {
    return TheTutorialGate();
}

int MatchStrategy::CurrentLevelNumber() {
    const rw::profile::UserData* player = rw::board::ActionTools::Player();
    return player ? player->CurrentLevelNumber : 0;
}

void MatchStrategy::ScheduleOnBoard(MatchBoard& target, float delay, std::function<void(MatchStrategy&)> fn) {
    std::weak_ptr<int> alive = _alive;
    MatchStrategy* self = this;
    target.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [alive, self, fn = std::move(fn)] {
            if (!alive.expired()) {
                fn(*self);
            }
        },
        delay));
}

// ---------------------------------------------------------------- selecting and swapping

bool MatchStrategy::CanSelect(MatchBoard& /*board*/, Cell* cell) {
    if (!cell) {
        return false;
    }
    // The cell's own state first: the tutorials' questions cost more, and the move search asks
    // this for every swap it finds.
    if (!cell->Enabled || !cell->Visible || cell->Locked) {
        return false;
    }
    if (!cell->IsChip() || cell->IsChain() || cell->IsIce() || cell->CellType == CellType::CT_Fog) {
        return false;
    }
    if (cell->ChipAttributes.ContainsAttr(CellAttribute::CA_DontMove) ||
        cell->TileAttributes.ContainsAttr(CellAttribute::CA_DontMove)) {
        return false;
    }
    const TutorialGate& tutorials = Tutorials();
    if (Ask(tutorials.gameplayIsBlocked, false)) {
        return false;
    }
    return !Ask(tutorials.faderIsActivated, false) || cell->selectedByTutorial;
}

bool MatchStrategy::CanSwap(MatchBoard& board, Cell* cell1, Cell* cell2) {
    if (!CanSelect(board, cell1) || !CanSelect(board, cell2)) {
        return false;
    }
    const BoardPos a = cell1->BoardPos;
    const BoardPos b = cell2->BoardPos;
    // In 64 bits: positions from a damaged map must not overflow the distance.
    return std::llabs(int64_t{a.x} - b.x) + std::llabs(int64_t{a.y} - b.y) == 1;
}

// ---------------------------------------------------------------- runs

bool MatchStrategy::CanGet(const Cell* cell) {
    return cell && cell->Enabled && cell->IsChip() && !cell->Locked;
}

bool MatchStrategy::EqualCell(const Cell& cell1, const Cell& cell2) {
    return cell1.ChipType == cell2.ChipType && !cell1.IsGem() && !cell2.IsGem() && !cell1.IsGlowingChip() &&
           !cell2.IsGlowingChip();
}

bool MatchStrategy::AddUniqueCell(CellList& list, CellIdSet& ids, Cell* cell) {
    if (!ids.Insert(cell->GetUniqueId())) {
        return false;
    }
    list.push_back(cell);
    return true;
}

void MatchStrategy::GetMachedCells(MatchBoard& board, CellList& aCell, bool bTestCheck) {
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    // A pass that starts inside another (a strategy testing a swap while a flight reports its
    // match) must not clear the outer pass's ids.
    CellIdSet nested;
    CellIdSet& ids = _passDepth == 0 ? _aGetCell : nested;
    std::vector<int> nestedKinds;
    std::vector<int>& kinds = _passDepth == 0 ? _runKinds : nestedKinds;
    ids.Clear();
    ++_passDepth;
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{_passDepth};

    const BoardRect& rect = board.ActiveRect;
    const int left = std::max(ClampToMap(rect.left, map->Width), 0);
    const int top = std::max(ClampToMap(rect.top, map->Height), 0);
    const int right = LastIndexAtMost(rect.right, map->Width);
    const int bottom = LastIndexAtMost(rect.bottom, map->Height);
    // A triple ends at its last cell, so the rows' scan starts two columns in and the columns'
    // two rows in; the cells behind reach two further back.
    const int firstX = std::max(ClampToMap(rect.left + 2.0f, map->Width), 0);
    const int firstY = std::max(ClampToMap(rect.top + 2.0f, map->Height), 0);
    const int boxLeft = std::min(firstX, left) - 2;
    const int boxTop = std::min(firstY, top) - 2;
    if (right >= boxLeft && bottom >= boxTop) {
        // One pass over the box reads every position's kind once. The rows are scanned as it
        // goes (a triple ends at its last cell, so its cells behind are already read); the
        // columns are only marked where three kinds (above 0) agree, and only the marked ones
        // are walked afterwards, so the triples come out in the same order: all rows' from the
        // top, each from the left, then the columns' from the left, each from the top. A
        // triple's cells are only looked at when three kinds agree. The scans only read the
        // board.
        const rw::board::CellGrid grid = board.Cells();
        const size_t boxWidth = static_cast<size_t>(right - boxLeft + 1);
        const size_t boxHeight = static_cast<size_t>(bottom - boxTop + 1);
        // One row past the box marks the columns that hold a run.
        kinds.resize(boxWidth * (boxHeight + 1));
        int* const columnHasRun = kinds.data() + boxWidth * boxHeight;
        std::fill(columnHasRun, columnHasRun + boxWidth, 0);
        auto tryTriple = [&](int x0, int y0, int x1, int y1, int x2, int y2) {
            Cell* c0 = grid.At(x0, y0);
            Cell* c1 = grid.At(x1, y1);
            Cell* c2 = grid.At(x2, y2);
            if (IsTriple(c0, c1, c2)) {
                AddTriple(aCell, ids, c0, c1, c2);
            }
        };
        for (int y = boxTop; y <= bottom; ++y) {
            int* const row = kinds.data() + static_cast<size_t>(y - boxTop) * boxWidth;
            const bool inRows = y >= top;
            const bool inColumns = y >= firstY;
            int k1 = 0;
            int k2 = 0;
            for (int x = boxLeft; x <= right; ++x) {
                const Cell* cell = grid.At(x, y);
                const int k0 = cell ? static_cast<int>(cell->ChipType) : 0;
                const size_t i = static_cast<size_t>(x - boxLeft);
                row[i] = k0;
                if (k0 > 0) {
                    if (inRows && x >= firstX && k0 == k1 && k1 == k2) {
                        tryTriple(x, y, x - 1, y, x - 2, y);
                    }
                    if (inColumns && x >= left && k0 == row[i - boxWidth] && k0 == row[i - 2 * boxWidth]) {
                        columnHasRun[i] = 1;
                    }
                }
                k2 = k1;
                k1 = k0;
            }
        }
        auto kindAt = [&](int x, int y) {
            return kinds[static_cast<size_t>(y - boxTop) * boxWidth + static_cast<size_t>(x - boxLeft)];
        };
        // The marked columns, each from the top down.
        for (int x = left; firstY <= bottom && x <= right; ++x) {
            if (!columnHasRun[x - boxLeft]) {
                continue;
            }
            int k1 = kindAt(x, firstY - 1);
            int k2 = kindAt(x, firstY - 2);
            for (int y = firstY; y <= bottom; ++y) {
                const int k0 = kindAt(x, y);
                if (k0 > 0 && k0 == k1 && k1 == k2) {
                    tryTriple(x, y, x, y - 1, x, y - 2);
                }
                k2 = k1;
                k1 = k0;
            }
        }
    }
    if (bTestCheck) {
        return;
    }

    // The swapped (or set-off) special pieces go off; the explosion shows once per piece.
    CellList specialCells;
    for (Cell* cell : board.JustSwapedCells) {
        if (!cell || !cell->IsGlowingChip() || cell->Locked) {
            continue;
        }
        AddUniqueCell(aCell, ids, cell);
        if (!cell->ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked)) {
            cell->PlayExplodeEffect();
            cell->ChipAttributes.AddAttr(CellAttribute::CA_SpecialChecked);
            SendAnalyticsMatchExplode(*cell);
        }
        specialCells.push_back(cell);
    }
    CheckDoubleSpecialChips(board, specialCells);

    CheckSpecialChips(board, aCell, ids);
    SetCheckSpecialChips(board, aCell);
}

void MatchStrategy::CheckDoubleSpecialChips(MatchBoard& board, const CellList& specialCells) {
    if (specialCells.size() < 2) {
        return;
    }
    // One piece set off twice (tapped again while it waits for its refresh) is listed twice;
    // it is no pair and makes no line.
    Cell* first = specialCells[0];
    auto other = std::find_if(specialCells.begin() + 1, specialCells.end(),
                              [first](const Cell* cell) { return cell != first; });
    if (other == specialCells.end()) {
        return;
    }
    Cell* second = *other;
    const BlowLineType lineType =
        first->BoardPos.x == second->BoardPos.x ? BlowLineType::Vertical : BlowLineType::Horizontal;
    EraseFirst(board.JustSwapedCells, first);
    EraseFirst(board.JustSwapedCells, second);
    rw::core::MusicManager::playSound(ComboSound);

    const bool twoBombs = first->ChipType == ChipType::Bomb && second->ChipType == ChipType::Bomb;
    std::shared_ptr<rw::core::QAction> blast;
    if (twoBombs) {
        if (SpecialActions.tripleLineBlast) {
            blast = SpecialActions.tripleLineBlast(board, *first, lineType);
        }
    } else if (SpecialActions.lineBlast) {
        blast = SpecialActions.lineBlast(board, *first, lineType, true);
    }
    if (blast) {
        board.AddParalelAction(blast);
    }
    rw::board::ActionTools::AddQuestCounter(board.MatchBoardData(),
                                            rw::profile::QuestsSO::QuestRequirement::SwapExplosives);
}

void MatchStrategy::SendAnalyticsMatchExplode(const Cell& cell) {
    if (CurrentLevelNumber() != 3) {
        return;
    }
    rw::profile::UserData* player = rw::board::ActionTools::Player();
    if (!player) {
        return;
    }
    if (cell.ChipType == ChipType::Amphora) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0003_020_explode_amphora, false, false);
    } else if (cell.ChipType == ChipType::Bomb) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0003_040_explode_bomb, false, false);
    }
}

} // namespace rw::rules
