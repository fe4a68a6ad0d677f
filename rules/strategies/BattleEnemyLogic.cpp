/*
 * Picks a swap for the computer opponent of a battle and queues it on a runner. Swaps travel as
 * flat cell lists in which two neighbouring entries form one pair. The board's search supplies
 * them, Get45Matches thins them out, and DivideMatches tries each on a copy of the field and files
 * it in the member lists by length and by whether its chip is next in the sequence. ChooseMove
 * ranks those lists by skill and move count and draws one pair from the first that is not empty.
 * Each division rebuilds the lists, so they describe only the board it saw.
 */
#include "rules/strategies/BattleEnemyLogic.h"

#include <algorithm>
#include <memory>

#include "board/MatchBoard.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/QActionWorker.h"
#include "engine/core/Random.h"

namespace rw::rules {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::BattleData;
using rw::profile::BattleEnemyLogicDifficult;
using rw::profile::BattlePlayer;
using rw::profile::ChipType;
using rw::profile::EMatchType;
namespace Keys = rw::core::EventKeys;

// Null stands both for no active area and for an area without a battle. Otherwise the pointer
// leads into the board's own data, so callers read the current state.
BattleData* ActiveBattle(MatchBoard& board) {
    rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    return area && area->BattleData.IsBattle ? &area->BattleData : nullptr;
}

bool HasCandidate(const CellList& list) {
    return list.size() >= 2;
}

// Compares places, not pointers. A null cell equals nothing, not even another null.
bool SamePos(const Cell* a, const Cell* b) {
    return a && b && a->BoardPos == b->BoardPos;
}

// Whether the cell stands in the list, as either cell of any candidate.
bool StandsIn(const CellList& list, const Cell* cell) {
    return std::any_of(list.begin(), list.end(), [cell](const Cell* c) { return SamePos(c, cell); });
}

// Takes the number of a pair, not of a cell: pair 3 copies entries 6 and 7.
void AppendPair(CellList& to, const CellList& from, size_t pair) {
    to.push_back(from[2 * pair]);
    to.push_back(from[2 * pair + 1]);
}

CellList Concat(const CellList& a, const CellList& b) {
    CellList out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// Consecutive equal cells from pos in one direction, at most three.
int CountEqual(const BattleEnemyLogic::BotField& field, BattleEnemyLogic::FieldPos pos, int dRow, int dColumn,
               ChipType chip) {
    // The cell at pos is not counted here, because GetMatchType adds it once for the two
    // directions of a line.
    int n = 0;
    for (int step = 1; step <= 3; ++step) {
        if (!BattleEnemyLogic::Check(field, {pos.row + dRow * step, pos.column + dColumn * step}, chip)) {
            break;
        }
        ++n;
    }
    return n;
}

} // namespace

// ---------------------------------------------------------------- helpers

CellList BattleEnemyLogic::Get45Matches(const CellList& candidates, bool removeEqual, eng::Random& random) {
    const size_t pairs = candidates.size() / 2;
    CellList result;
    // Each pair is compared with each later one, and each comparison adds one entry. Three
    // different swaps A, B, C give A, A, B, which removeEqual reduces to A, B. Fewer than two
    // pairs give an empty result, and writing i + 1 keeps the unsigned count from wrapping at
    // zero.
    for (size_t i = 0; i + 1 < pairs; ++i) {
        for (size_t j = i + 1; j < pairs; ++j) {
            const bool same = IsSameMatch(candidates[2 * i], candidates[2 * i + 1], candidates[2 * j],
                                          candidates[2 * j + 1]);
            // A random number is drawn only when the two pairs are the same swap, where it decides
            // whose cell order is kept. Drawing it in other cases would shift every later result
            // of the generator.
            AppendPair(result, candidates, same && random.Range(0, 2) == 1 ? j : i);
        }
    }
    if (!removeEqual) {
        return result;
    }
    CellList distinct;
    for (size_t k = 0; k < result.size() / 2; ++k) {
        bool seen = false;
        for (size_t d = 0; d < distinct.size() / 2 && !seen; ++d) {
            seen = IsSameMatch(result[2 * k], result[2 * k + 1], distinct[2 * d], distinct[2 * d + 1]);
        }
        if (!seen) {
            AppendPair(distinct, result, k);
        }
    }
    return distinct;
}

void BattleEnemyLogic::MakeRandomMatch(const CellList& hitCells, CellList& cellsForMatch,
                                       eng::Random& random) {
    const int pairs = static_cast<int>(hitCells.size() / 2);
    // With nothing to draw from, the target list stays as it was; callers notice that by its
    // having fewer than two cells.
    if (pairs <= 0) {
        return;
    }
    // Range's upper bound is exclusive: 0 .. P - 2.
    const int k = pairs == 1 ? 0 : random.Range(0, pairs - 1);
    AppendPair(cellsForMatch, hitCells, static_cast<size_t>(k));
}

bool BattleEnemyLogic::IsSameMatch(const Cell* a1, const Cell* a2, const Cell* b1, const Cell* b2) {
    // Swapping a with b is the same move as swapping b with a, so both orders count.
    return (SamePos(a1, b1) && SamePos(a2, b2)) || (SamePos(a1, b2) && SamePos(a2, b1));
}

bool BattleEnemyLogic::Check(const BotField& field, FieldPos pos, ChipType chip) {
    // The negative test has to come before the casts, since a negative index turns into a huge
    // unsigned one. Rows are measured one by one and may differ in length.
    if (pos.row < 0 || pos.column < 0 || static_cast<size_t>(pos.row) >= field.size()) {
        return false;
    }
    const auto& row = field[static_cast<size_t>(pos.row)];
    if (static_cast<size_t>(pos.column) >= row.size()) {
        return false;
    }
    const MatchStrategy::CellBotInfo& info = row[static_cast<size_t>(pos.column)];
    return !info.Blocked && info.ChipType == chip;
}

EMatchType BattleEnemyLogic::GetMatchType(const BotField& field, FieldPos pos) {
    if (pos.row < 0 || pos.column < 0 || static_cast<size_t>(pos.row) >= field.size() ||
        static_cast<size_t>(pos.column) >= field[static_cast<size_t>(pos.row)].size()) {
        return EMatchType::Unknown;
    }
    const ChipType chip = field[static_cast<size_t>(pos.row)][static_cast<size_t>(pos.column)].ChipType;
    // Across rows (the same column), then along the row.
    const int v = 1 + CountEqual(field, pos, -1, 0, chip) + CountEqual(field, pos, 1, 0, chip);
    const int h = 1 + CountEqual(field, pos, 0, -1, chip) + CountEqual(field, pos, 0, 1, chip);
    // Lines through pos in both directions make a Match5: v = 3 with h = 3 counts as five, as does
    // v = 5 alone. v = 4 with h = 2 is a Match4.
    if (v >= 3) {
        if (v == 4 && h < 3) {
            return EMatchType::Match4;
        }
        if (v == 3 && h < 3) {
            return EMatchType::Match3;
        }
        return EMatchType::Match5;
    }
    // The column is shorter than three here, so only the row decides.
    if (h >= 5) {
        return EMatchType::Match5;
    }
    if (h == 4) {
        return EMatchType::Match4;
    }
    if (h == 3) {
        return EMatchType::Match3;
    }
    return EMatchType::Unknown;
}

BattleEnemyLogic::FieldPos BattleEnemyLogic::GetPosOfCellInField(const BotField& field, const Cell* cell) {
    if (!cell) {
        return {};
    }
    for (size_t r = 0; r < field.size(); ++r) {
        for (size_t c = 0; c < field[r].size(); ++c) {
            // Searched by board position because the field covers the active rectangle, so its
            // indexes need not equal board coordinates. A cell that is not found gives the default
            // position, which CheckMatchSwap recognises by its negative row.
            if (field[r][c].BoardPos == cell->BoardPos) {
                return {static_cast<int>(r), static_cast<int>(c)};
            }
        }
    }
    return {};
}

void BattleEnemyLogic::SwapChipsTypes(BotField& field, FieldPos a, FieldPos b) {
    // Only the kinds change places; Blocked and BoardPos stay with their cells, so later searches
    // by position still work. Indexes are not checked, so both positions must have been found in
    // this field.
    std::swap(field[static_cast<size_t>(a.row)][static_cast<size_t>(a.column)].ChipType,
              field[static_cast<size_t>(b.row)][static_cast<size_t>(b.column)].ChipType);
}

bool BattleEnemyLogic::IsChipNextInMySequence(MatchBoard& board, ChipType chip) const {
    const BattleData* battle = ActiveBattle(board);
    // None never counts as the next chip, even if the sequence itself yields None.
    return battle && chip != ChipType::None && battle->SequenceEnemy.Next() == chip;
}

bool BattleEnemyLogic::IsChipNextInPlayerSequence(MatchBoard& board, ChipType chip) const {
    const BattleData* battle = ActiveBattle(board);
    return battle && chip != ChipType::None && battle->SequencePlayer.Next() == chip;
}

bool BattleEnemyLogic::IsChipNextInSequence(MatchBoard& board, ChipType chip) const {
    const BattleData* battle = ActiveBattle(board);
    if (!battle) {
        return false;
    }
    return battle->ActiveBattlePlayer == BattlePlayer::Enemy ? IsChipNextInMySequence(board, chip)
                                                             : IsChipNextInPlayerSequence(board, chip);
}

// ---------------------------------------------------------------- classification

void BattleEnemyLogic::ClearLists() {
    possibleMatchList4.clear();
    possibleMatchList5.clear();
    possibleMatchList4sequence.clear();
    possibleMatchList5sequence.clear();
    nextInSequence.clear();
}

void BattleEnemyLogic::DivideMatches(MatchBoard& board, const CellList& distinct) {
    // Cleared before the early return, so that a board with other rules leaves empty lists and not
    // the cells of an earlier division.
    ClearLists();
    auto* rules = dynamic_cast<MatchStrategy*>(board.MatchCore.get());
    if (!rules) {
        return;
    }
    // The trial swaps are made in this local field and never touch the board's cells.
    BotField field = rules->GetFieldInfoForBot(board, board.ActiveRect);
    const BattleData* battle = ActiveBattle(board);
    // Without a battle this stays None: fours and fives then go to the plain lists, and threes are
    // dropped.
    ChipType next = ChipType::None;
    if (battle) {
        next = battle->ActiveBattlePlayer == BattlePlayer::Enemy ? battle->SequenceEnemy.Next()
                                                                 : battle->SequencePlayer.Next();
    }
    for (size_t k = 0; k + 1 < distinct.size(); k += 2) {
        CheckMatchSwap(field, distinct[k], distinct[k + 1], next);
    }
}

void BattleEnemyLogic::CheckMatchSwap(BotField& field, Cell* a, Cell* b, ChipType next) {
    const FieldPos pa = GetPosOfCellInField(field, a);
    const FieldPos pb = GetPosOfCellInField(field, b);
    if (pa.row < 0 || pb.row < 0) {
        return;
    }
    SwapChipsTypes(field, pa, pb);
    // Both ends are tested on their own, so one swap can be filed twice, for instance as a four at
    // a and a three at b. The cell where the line forms is stored first.
    FindMatchChain(field, pa, a, b, next);
    FindMatchChain(field, pb, b, a, next);
    // The field is shared by all candidates, so the swap is undone before the next one is tried.
    SwapChipsTypes(field, pa, pb);
}

void BattleEnemyLogic::FindMatchChain(const BotField& field, FieldPos pos, Cell* moving, Cell* other,
                                      ChipType next) {
    // Read after the trial swap, so this is the chip that has just arrived at pos.
    const ChipType chip = field[static_cast<size_t>(pos.row)][static_cast<size_t>(pos.column)].ChipType;
    const bool inSequence = next != ChipType::None && chip == next;
    CellList* list = nullptr;
    switch (GetMatchType(field, pos)) {
    case EMatchType::Match4:
        list = inSequence ? &possibleMatchList4sequence : &possibleMatchList4;
        break;
    case EMatchType::Match5:
        list = inSequence ? &possibleMatchList5sequence : &possibleMatchList5;
        break;
    case EMatchType::Match3:
        // A three is kept only when its chip is next in the sequence; other threes can still be
        // drawn from the full list.
        list = inSequence ? &nextInSequence : nullptr;
        break;
    default:
        break;
    }
    if (list) {
        list->push_back(moving);
        list->push_back(other);
    }
}

// ---------------------------------------------------------------- the choice

CellList BattleEnemyLogic::FullList(MatchBoard& board) {
    CellList full;
    if (board.MatchCore) {
        board.MatchCore->GetCanMatch(board, full, board.ActiveRect, false, false);
    }
    return full;
}

CellList BattleEnemyLogic::GetCellsForHardestDifficultLogic(MatchBoard& board, bool hintForPlayer) {
    eng::Random& random = eng::Random::Rules();
    const CellList full = FullList(board);
    const CellList distinct = Get45Matches(full, true, random);
    DivideMatches(board, distinct);

    const CellList* chosen = nullptr;
    // Length comes before sequence: a plain five beats a four of the next chip. The sequence only
    // decides between equal lengths.
    for (const CellList* list : {&possibleMatchList5sequence, &possibleMatchList5,
                                 &possibleMatchList4sequence, &possibleMatchList4}) {
        if (HasCandidate(*list)) {
            chosen = list;
            break;
        }
    }
    CellList weighted;
    if (!chosen && !hintForPlayer) {
        for (size_t k = 0; k + 1 < full.size(); k += 2) {
            // With no four or five at hand, the pairs whose first cell holds the enemy's next chip
            // are gathered.
            if (full[k] && IsChipNextInMySequence(board, full[k]->ChipType)) {
                AppendPair(weighted, full, k / 2);
            }
        }
    } else if (!chosen) {
        // The moved chip lines up at its new place: each window of the second cell that holds
        // two more of it counts once, which weighs the draw. The first cell is the one that
        // moves away, so it never counts as holding the chip.
        constexpr int Windows[3][2] = {{-2, -1}, {-1, 1}, {1, 2}};
        for (size_t k = 0; k + 1 < full.size(); k += 2) {
            const Cell* first = full[k];
            const Cell* second = full[k + 1];
            if (!first || !second || !IsChipNextInPlayerSequence(board, first->ChipType)) {
                continue;
            }
            const ChipType chip = first->ChipType;
            auto holds = [&](int x, int y) {
                const Cell* cell = board.GetCell(x, y);
                return cell && cell != first && cell->ChipType == chip;
            };
            const int x = second->BoardPos.x;
            const int y = second->BoardPos.y;
            // With the second cell at x = 5 and the chip at 3, 4 and 6 of its row, the windows (3,
            // 4) and (4, 6) hold and (6, 7) does not, so the pair is added twice and is twice as
            // heavy in the draw. Row and column together add it once per window.
            for (const auto& w : Windows) {
                if ((holds(x + w[0], y) && holds(x + w[1], y)) ||
                    (holds(x, y + w[0]) && holds(x, y + w[1]))) {
                    AppendPair(weighted, full, k / 2);
                }
            }
        }
    }
    if (!chosen) {
        chosen = HasCandidate(weighted) ? &weighted : &full;
    }
    CellList pair;
    MakeRandomMatch(*chosen, pair, random);
    return pair;
}

CellList BattleEnemyLogic::ChooseMove(MatchBoard& board) {
    using D = BattleEnemyLogicDifficult;
    eng::Random& random = eng::Random::Rules();
    const int m = _currentMove;
    // A skill outside the list gives no move, before any search or random draw is made.
    switch (Skill) {
    case D::Stupid:
    case D::Easy:
    case D::Medium:
    case D::Normal:
    case D::Strong:
    case D::Hardest:
        break;
    default:
        return {};
    }
    const CellList full = FullList(board);
    if (Skill == D::Hardest) {
        // When the move count is a multiple of 4 the pair is drawn from all swaps; on the three
        // moves between, the ranked choice is used. Both return here because the ranked choice
        // does its own dividing.
        if (m % 4 != 0) {
            return GetCellsForHardestDifficultLogic(board, false);
        }
        CellList pair;
        MakeRandomMatch(full, pair, random);
        return pair;
    }

    const CellList distinct = Get45Matches(full, true, random);
    DivideMatches(board, distinct);
    // The preferred lists of this move, best first; the full list is the last resort.
    std::vector<CellList> preferred;
    switch (Skill) {
    case D::Stupid:
        // On two moves of three nothing is preferred, and the draw goes to the full list.
        if (m % 3 == 0) {
            preferred.push_back(nextInSequence);
        }
        break;
    case D::Easy:
        if (m % 3 == 0) {
            preferred.push_back(nextInSequence);
            preferred.push_back(Concat(possibleMatchList4, possibleMatchList5));
        }
        break;
    case D::Medium:
        // The reverse rhythm of the two cases above: here two moves of three have a preference and
        // every third has none.
        if (m % 3 != 0) {
            preferred.push_back(Concat(possibleMatchList4, possibleMatchList5));
        }
        break;
    case D::Normal:
        if (m % 4 != 0) {
            CellList plainThrees;
            for (size_t k = 0; k + 1 < nextInSequence.size(); k += 2) {
                const Cell* first = nextInSequence[k];
                // Threes of the next chip whose first cell also starts or ends a four or five of
                // that chip are held back; the unfiltered list comes second, for when nothing else
                // remains.
                if (!StandsIn(possibleMatchList4sequence, first) &&
                    !StandsIn(possibleMatchList5sequence, first)) {
                    AppendPair(plainThrees, nextInSequence, k / 2);
                }
            }
            preferred.push_back(plainThrees);
            preferred.push_back(nextInSequence);
        }
        break;
    case D::Strong:
        preferred.push_back(nextInSequence);
        break;
    default:
        break;
    }
    // Points at full or into preferred, so neither may change before the draw below. Empty lists
    // are passed over.
    const CellList* chosen = &full;
    for (const CellList& list : preferred) {
        if (HasCandidate(list)) {
            chosen = &list;
            break;
        }
    }
    CellList pair;
    MakeRandomMatch(*chosen, pair, random);
    return pair;
}

bool BattleEnemyLogic::MakeMove(MatchBoard& board, rw::core::QActionWorker& runner,
                                std::function<void()> onSwapRefused) {
    const BattleData* battle = ActiveBattle(board);
    // False means that nothing was queued. True means only that the swap is on its way: whether
    // the board accepts it shows after the delay, and a refusal is reported through onSwapRefused.
    if (!battle || battle->Finished) {
        return false;
    }
    const CellList pair = ChooseMove(board);
    if (pair.size() < 2 || !pair[0] || !pair[1]) {
        return false;
    }
    // Counted when the move is queued, even if the swap is refused later. ChooseMove takes its
    // rhythm from this count.
    ++_currentMove;
    // The cells may be destroyed during the delay; the handles then give null, and the move counts
    // as refused. The board is held by a plain pointer, so it must outlive the queued action.
    eng::Handle<Cell> first(pair[0]);
    eng::Handle<Cell> second(pair[1]);
    MatchBoard* target = &board;
    runner.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [target, first, second, refused = std::move(onSwapRefused)] {
            Cell* a = first.Get();
            Cell* b = second.Get();
            // The order matters: SwapCell is reached only on a board still initialized and with
            // both cells alive.
            if (target->IsUnInitialized() || !a || !b || !target->SwapCell(a, b)) {
                if (refused) {
                    refused();
                }
            }
        },
        SwapDelay));
    // Sent now, not with the swap, so listeners receive the screen positions of both cells while
    // the delay is still running.
    auto data = std::make_shared<EventData>("OnShowEnemyCursorMove");
    data->Set(Keys::from, board.ConvertPositionFromLocalToScreenSpace(pair[0]->transform().position()))
        .Set(Keys::to, board.ConvertPositionFromLocalToScreenSpace(pair[1]->transform().position()));
    EventManager::Current().CallOnShowEnemyCursorMove(data);
    return true;
}

} // namespace rw::rules
