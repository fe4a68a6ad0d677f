// What a pass's matched cells come to: special pieces blast their patterns (and set off the
// special pieces they hit, one after another), the remaining cells group into straight runs
// and L, T or cross shapes, every group scores, and a group of four or more that the player's
// swap made becomes a special piece.

#include <algorithm>
#include <memory>
#include <utility>

#include "board/actions/BoardActionTools.h"
#include "board/actions/GetTileAction.h"
#include "board/model/MatchConsts.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/QActionWorker.h"
#include "profile/QuestsSO.h"
#include "rules/MatchStrategy.h"

namespace rw::rules {

namespace {

using rw::board::BoardValueType;
using rw::board::CellAttribute;
using rw::board::RefreshType;
using rw::profile::CellType;
using rw::profile::TileType;
using Quest = rw::profile::QuestsSO::QuestRequirement;

int TileNumber(const Cell& cell) {
    return static_cast<int>(cell.TileType);
}

// Ground, grass, sand, crate, dirt, top dirt and gold tiles: a blast takes a layer off them.
bool HasBlastableTile(const Cell& cell) {
    const int tile = TileNumber(cell);
    // The test is a range over the enum's numeric values, so it holds only while these kinds stay
    // contiguous between the two ends; a kind inserted among them becomes blastable at once.
    return tile >= static_cast<int>(TileType::TT_Ground) && tile <= static_cast<int>(TileType::TT_LevelTile);
}

// The goal tiles a run clears, and the rune rock.
bool HasBonusTile(const Cell& cell) {
    // Narrower than HasBlastableTile: crates and both kinds of dirt earn a run no bonus, though a
    // blast does take a layer off them.
    switch (cell.TileType) {
    case TileType::TT_Ground:
    case TileType::TT_Grass:
    case TileType::TT_Sand:
    case TileType::TT_LevelTile:
    case TileType::TT_ItemRock:
        return true;
    default:
        return false;
    }
}

// BlowChipsInPattern sets this mark on each piece it chains and each cell it scores. It keeps
// overlapping blasts from handling a cell twice and keeps the cell out of the groups formed
// afterwards.
bool IsSpecialChecked(const Cell& cell) {
    return cell.ChipAttributes.ContainsAttr(CellAttribute::CA_SpecialChecked);
}

// The cells of one kind in the order first met, keyed by one coordinate.
struct Line {
    int key;
    CellList cells;
};

// A linear search keeps the lines in the order their first cells were met, which later fixes the
// order of the groups.
void AddToLine(std::vector<Line>& lines, int key, Cell* cell) {
    for (Line& line : lines) {
        if (line.key == key) {
            line.cells.push_back(cell);
            return;
        }
    }
    lines.push_back({key, {cell}});
}

// Cuts each line of three or more cells, sorted along it, into runs at every gap; every run
// counts, whatever its length.
void CutIntoRuns(std::vector<Line>& lines, bool alongX, std::vector<CellList>& runs) {
    for (Line& line : lines) {
        // A row or column with fewer than three cells of the kind can't hold a match, so it yields
        // no runs at all. The limit is on the whole line, not on a run: x = 1, 2, 3, 6 gives the
        // runs {1, 2, 3} and {6}.
        if (line.cells.size() < 3) {
            continue;
        }
        auto along = [alongX](const Cell* c) { return alongX ? c->BoardPos.x : c->BoardPos.y; };
        // The gap test below compares neighbours in the list, so the cells must be in board order
        // first; they arrive in the order they were matched.
        std::stable_sort(line.cells.begin(), line.cells.end(),
                         [&](const Cell* a, const Cell* b) { return along(a) < along(b); });
        CellList run;
        for (size_t i = 0; i < line.cells.size(); ++i) {
            // A step of one continues the run, a step of two or more ends it. The subtraction is
            // done in 64 bits so that extreme coordinates can't overflow.
            if (i > 0 && int64_t{along(line.cells[i])} - along(line.cells[i - 1]) >= 2) {
                runs.push_back(std::move(run));
                // A moved-from vector has no guaranteed contents, so it is cleared before the next
                // run is collected in it.
                run.clear();
            }
            run.push_back(line.cells[i]);
        }
        // The last run has no gap after it to close it. It is never empty, because the line has at
        // least three cells.
        runs.push_back(std::move(run));
    }
}

bool ContainsPos(const CellList& cells, BoardPos pos) {
    return std::any_of(cells.begin(), cells.end(), [pos](const Cell* c) { return c->BoardPos == pos; });
}

// Keeps the first occurrence and its place. The order matters, because CheckPointsForMatch credits
// the score to the cell in the middle of the list.
void AddOnce(CellList& group, Cell* cell) {
    if (std::find(group.begin(), group.end(), cell) == group.end()) {
        group.push_back(cell);
    }
}

} // namespace

// ---------------------------------------------------------------- blasts

void MatchStrategy::CheckSpecialChips(MatchBoard& target, CellList& aDelCell, CellIdSet& ids) {
    // Restarts the stagger of chained pieces, so the first one chained in this pass waits one
    // ChainedBlastDelay again.
    _bombCounter = 0;
    // The blasts append to the list; only the cells found before them go off now.
    const CellList found = aDelCell;
    for (Cell* cell : found) {
        CheckSpecialChip(target, aDelCell, ids, cell);
    }
}

// Returns true only if the piece went off; null and ordinary chips are ignored. The blast appends
// to aDelCell, so a caller must walk a copy of that list and not the list itself.
bool MatchStrategy::CheckSpecialChip(MatchBoard& target, CellList& aDelCell, CellIdSet& ids, Cell* cell) {
    if (!cell || !cell->IsGlowingChip()) {
        return false;
    }
    // A glowing chip that is not a bomb is treated as an amphora, for the pattern as well as the
    // explosion.
    const bool bomb = cell->ChipType == ChipType::Bomb;
    BlowChipsInPattern(target, aDelCell, ids, cell->BoardPos, bomb ? BombPattern : AmphoraPattern, false);
    target.SetBoardValue(BoardValueType::BVT_GlowChipExplosion, bomb ? BombExplosionId : AmphoraExplosionId,
                         0.0f, cell->BoardPos);
    SendBlowSpecialChipEvent();
    return true;
}

void MatchStrategy::BlowChipsInPattern(MatchBoard& target, CellList& aDelCell, CellIdSet& ids, BoardPos pos,
                                       const BlastPattern& pattern, bool /*setBlowOnBomb*/) {
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            // The pattern is indexed column first, with its centre at [3][3]: the cell three to
            // the left on the same row (dx = -3, dy = 0) is read from [0][3].
            if (pattern[static_cast<size_t>(dx + 3)][static_cast<size_t>(dy + 3)] != 1) {
                continue;
            }
            Cell* cell = target.GetCell(BoardPos{pos.x, pos.y} + BoardPos{dx, dy});
            if (!cell) {
                continue;
            }
            const bool hit = CanGet(cell) || cell->CellType == CellType::CT_Crate ||
                             cell->CellType == CellType::CT_IronBars || HasBlastableTile(*cell);
            if (!hit || IsSpecialChecked(*cell)) {
                continue;
            }
            if (cell->CellType == CellType::CT_IronBars) {
                rw::core::EventManager::Current().CallOnIronBarsBrokeEvent(nullptr);
            }
            if (cell->IsGlowingChip()) {
                // Chained: it goes off on its own a moment later, each next one a step later.
                ++_bombCounter;
                // The action runs later, when the piece may be gone, so it holds a handle and not
                // a pointer; BlowBomb ignores null.
                eng::Handle<Cell> chained(cell);
                // The delay grows with the counter: the third piece chained in a pass waits three
                // times ChainedBlastDelay.
                ScheduleOnBoard(
                    target, static_cast<float>(_bombCounter) * ChainedBlastDelay,
                    [chained, &target](MatchStrategy& self) { self.BlowBomb(target, chained.Get()); });
                // With the mark set, a second blast reaching this piece can't schedule it again.
                // The lock below lasts until BlowBomb lifts it.
                cell->ChipAttributes.AddAttr(CellAttribute::CA_SpecialChecked);
                cell->Locked = true;
                // A chain counts for the quests only when no power-up is under way.
                if (!target.PowerUpWorker.HasActions()) {
                    rw::board::ActionTools::AddQuestCounter(
                        target.MatchBoardData(), Quest::Destroy_X_ExplosivesViaOtherCreatedExplosives);
                }
                continue;
            }
            // A cell refused here gets no points, no mark and no gem or key report from this
            // blast.
            if (!AddUniqueCell(aDelCell, ids, cell)) {
                continue;
            }
            int points = rw::board::MatchConsts::POINTS_FOR_BOMBAMPHORA_PER_PIECE;
            // Ice or a chain takes the hit in place of the tile beneath, so the blocker points are
            // added only for an uncovered tile.
            if (HasBlastableTile(*cell) && !cell->IsIce() && !cell->IsChain()) {
                points += rw::board::MatchConsts::POINTS_FOR_BLOCKER;
            }
            target.AddScorePoints(cell, points, false);
            // Marked once scored, so SetCheckSpecialChips doesn't group the cell and score it a
            // second time.
            cell->ChipAttributes.AddAttr(CellAttribute::CA_SpecialChecked);
            if (cell->IsGem()) {
                target.SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, cell->BoardPos);
            } else if (cell->IsGemBlockerKey()) {
                target.SetBoardValue(BoardValueType::BVT_CollectGemBlockerKey, 0, 0.0f, cell->BoardPos);
            }
        }
    }
}

// Fires no pattern itself: it unlocks the piece, lists it among the just swapped cells and queues
// a normal refresh of its area. The kind is tested again because the call may come after a delay,
// when the piece may have changed.
void MatchStrategy::BlowBomb(MatchBoard& target, Cell* cell) {
    if (!cell || !cell->IsGlowingChip()) {
        return;
    }
    cell->Locked = false;
    auto& swapped = target.JustSwapedCells;
    if (std::find(swapped.begin(), swapped.end(), cell) == swapped.end()) {
        swapped.push_back(cell);
    }
    target.SetSelectCell(nullptr);
    // The area is copied out now so that the queued action doesn't have to touch the cell, which
    // may no longer exist when it runs.
    const int area = cell->AreaIndex;
    MatchBoard* owner = &target;
    target.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [owner, area] { owner->SetMustRefresh(area, RefreshType::RT_Normal); }, 0.0f));
}

void MatchStrategy::SendBlowSpecialChipEvent() {
    auto data = std::make_shared<rw::core::EventData>("OnBlowSpecialChipEvent");
    data->Set(rw::core::EventKeys::chip, SpecialChipEventValue);
    rw::core::EventManager::Current().CallOnBlowSpecialChipEvent(data);
}

bool MatchStrategy::CheckPowerUpChips(MatchBoard& target, CellList& aCell) {
    CellIdSet ids;
    // The ids of the power-up's own cells are entered first, so a blast that reaches one of them
    // doesn't list it twice.
    for (const Cell* cell : aCell) {
        ids.Insert(cell->GetUniqueId());
    }
    // The power-up removes what the blasts add; the added cells do not go off in this pass.
    const CellList own = aCell;
    bool blasted = false;
    for (Cell* cell : own) {
        // The call stands on the left of the || on purpose: the other way round, the first blast
        // would short-circuit the rest and the remaining pieces would not go off.
        blasted = CheckSpecialChip(target, aCell, ids, cell) || blasted;
    }
    return blasted;
}

void MatchStrategy::BlowSpecialChips(MatchBoard& target, CellList& aCell) {
    CellIdSet ids;
    // Blasts come before grouping, because the marks they leave decide which cells are still free
    // to form runs.
    CheckSpecialChips(target, aCell, ids);
    SetCheckSpecialChips(target, aCell);
}

// ---------------------------------------------------------------- grouping

bool MatchStrategy::CheckForTMatch(std::vector<CellList>& vertical, std::vector<CellList>& horizontal,
                                   std::vector<CellList>& shaped) {
    // A vertical run and a horizontal run that share a position merge into one group, with the
    // shared cell kept once. Column (3,4), (3,5), (3,6) and row (2,6), (3,6), (4,6) give five
    // cells: the column's three, then (2,6) and (4,6).
    for (CellList& v : vertical) {
        CellList group;
        for (CellList& h : horizontal) {
            const bool crosses =
                std::any_of(h.begin(), h.end(), [&v](const Cell* c) { return ContainsPos(v, c->BoardPos); });
            if (!crosses) {
                continue;
            }
            for (Cell* c : h) {
                for (Cell* cv : v) {
                    AddOnce(group, cv);
                }
                AddOnce(group, c);
            }
            // Used runs are emptied, not erased, so the loops keep their places. An empty run
            // crosses nothing, scores nothing and is too short for a special piece.
            h.clear();
            v.clear();
        }
        if (!group.empty()) {
            shaped.push_back(std::move(group));
        }
    }
    return !shaped.empty();
}

void MatchStrategy::SetCheckSpecialChips(MatchBoard& target, CellList& aDelCell) {
    if (DisableSpecialChips) {
        return;
    }
    // By kind, in the order met; blasted cells and special pieces are already checked.
    std::vector<std::pair<ChipType, CellList>> byKind;
    for (Cell* cell : aDelCell) {
        if (IsSpecialChecked(*cell)) {
            continue;
        }
        auto it = std::find_if(byKind.begin(), byKind.end(),
                               [cell](const auto& entry) { return entry.first == cell->ChipType; });
        if (it == byKind.end()) {
            byKind.push_back({cell->ChipType, {cell}});
        } else {
            it->second.push_back(cell);
        }
    }

    std::vector<CellList> vertical;
    std::vector<CellList> horizontal;
    std::vector<CellList> shaped;
    for (auto& [kind, cells] : byKind) {
        std::vector<Line> rows;
        std::vector<Line> columns;
        for (Cell* cell : cells) {
            // Each cell is entered in both its row and its column, which is how a shape's two arms
            // come to share a cell.
            AddToLine(rows, cell->BoardPos.y, cell);
            AddToLine(columns, cell->BoardPos.x, cell);
        }
        CutIntoRuns(rows, true, horizontal);
        CutIntoRuns(columns, false, vertical);
        // The run lists keep growing from kind to kind, so earlier runs are tested again. That
        // does no harm: runs of different kinds have no position in common.
        CheckForTMatch(vertical, horizontal, shaped);
    }

    std::vector<CellList> groups;
    groups.reserve(vertical.size() + horizontal.size() + shaped.size());
    for (auto* lists : {&vertical, &horizontal, &shaped}) {
        for (CellList& group : *lists) {
            groups.push_back(std::move(group));
        }
    }

    // Taken before the loop, since SetCheckSpecialChip removes cells from the list. The count
    // includes blasted cells, so it is only a first filter; each group's own length is tested
    // later.
    const bool specialsAllowed =
        (target.RefreshType == RefreshType::RT_Normal || target.RefreshType == RefreshType::RT_Humman) &&
        aDelCell.size() >= 4;
    bool firstMatch = groups.size() >= 2;
    for (CellList& group : groups) {
        // Scoring has to come first: SetCheckSpecialChip may move the group's cells away and leave
        // the list unusable.
        CheckPointsForMatch(target, group);
        if (specialsAllowed) {
            SetCheckSpecialChip(target, aDelCell, group, firstMatch);
            firstMatch = false;
        }
    }
}

// ---------------------------------------------------------------- scoring

int MatchStrategy::PointsForMatch(const CellList& group) {
    const int n = static_cast<int>(group.size());
    if (n < 3) {
        return 0;
    }
    // Three cells give 5, and five give 5 plus twice the additional length points. The bonuses for
    // each cell come on top.
    int points = 5 + rw::board::MatchConsts::POINTS_FOR_ADDITIONAL_MATCH_LENGTH * (n - 3);
    for (const Cell* cell : group) {
        bool tileBonus = true;
        if (cell->IsIce()) {
            // The last layer breaks; a thicker one only cracks and keeps the tile covered.
            const bool lastLayer = cell->Ice == 1;
            points += lastLayer ? rw::board::MatchConsts::POINTS_FOR_DESTROY_COMPLETELE_ICE
                                : rw::board::MatchConsts::POINTS_FOR_CRACK_ICE;
            tileBonus = lastLayer;
        }
        if (cell->IsChain()) {
            points += rw::board::MatchConsts::POINTS_FOR_DESTROY_CHAIN;
            // Both covers must be on their last layer for the tile to pay. Grass under Ice 1 and
            // Chain 2 earns the points for the destroyed ice and for the chain, but not the tile's
            // 5.
            tileBonus = tileBonus && cell->Chain < 2;
        }
        if (tileBonus && HasBonusTile(*cell)) {
            points += 5;
        }
    }
    return points;
}

void MatchStrategy::CheckPointsForMatch(MatchBoard& target, const CellList& group) {
    if (group.size() < 3) {
        return;
    }
    const int points = PointsForMatch(group);
    target.MatchBoardData().Match3 += 1;
    // The score is credited to the middle cell: index 1 of three, index 2 of four or five. The
    // length test above also keeps this index valid.
    target.AddScorePoints(group[group.size() / 2], points, false);
}

// ---------------------------------------------------------------- special pieces

bool MatchStrategy::IsMatchFromHuman(const MatchBoard& target, const CellList& group) const {
    // Compared by position and not by pointer, with null entries skipped. The list also holds
    // pieces that BlowBomb added, not just those of a swap.
    return std::any_of(group.begin(), group.end(), [&target](const Cell* cell) {
        return std::any_of(
            target.JustSwapedCells.begin(), target.JustSwapedCells.end(),
            [cell](const Cell* swapped) { return swapped && swapped->BoardPos == cell->BoardPos; });
    });
}

bool MatchStrategy::SetCheckSpecialChip(MatchBoard& target, CellList& aDelCell, CellList& group,
                                        bool lastMatch) {
    if (CurrentLevelNumber() < FirstLevelWithSpecialPieces || group.size() < 4 ||
        !IsMatchFromHuman(target, group)) {
        return false;
    }
    // Without the flight the group stays a plain run and is removed with the others.
    if (!SpecialActions.flyCellToCenter) {
        return false;
    }
    for (Cell* cell : group) {
        // The group's cells leave the removal list below, so their tiles are collected here. Ice
        // or a chain still shields its tile. The comparison relies on the enum order: only kinds
        // after TT_Normal_2 are collected.
        if (static_cast<int>(cell->TileType) > static_cast<int>(TileType::TT_Normal_2) && !cell->IsIce() &&
            !cell->IsChain()) {
            target.AddParalelAction(std::make_shared<rw::board::GetTileAction>(target, cell));
        }
        // Cells that fly to the centre must not also be removed with the ordinary matches, so they
        // are taken off the list.
        if (auto it = std::find(aDelCell.begin(), aDelCell.end(), cell); it != aDelCell.end()) {
            aDelCell.erase(it);
        }
    }
    // The group is handed over by move and must not be read afterwards. A null flight queues
    // nothing, yet the group still counts as taken.
    if (auto flight = SpecialActions.flyCellToCenter(target, std::move(group), lastMatch)) {
        target.AddParalelAction(flight);
    }
    return true;
}

} // namespace rw::rules
