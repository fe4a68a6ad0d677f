#pragma once
// The computer opponent of a battle board: which swap it makes on its turn, and the player's
// best move that the level teaching battles outlines.
//
// It plays by the board's own rules: it picks one of the swaps the move search offers for the
// active area and makes it through the board's swap, as the player's swaps are made. Its
// strength is only in which candidate it prefers (matches of four or five, which attack and may
// stun, and matches of the next chip of its sequence) and in how often it looks for one instead
// of playing any candidate: by its skill and its move counter.
//
// Candidate lists are flat lists of cells: elements 2k and 2k+1 are pair k (first, second).
//
// Lifetime: the battle strategy owns one for the whole level, so the move counter runs on over
// every battle of the level and over a replay. The delayed swap is an action on the runner it
// is given (the strategy's), holding both cells by weak handle: it ends with the runner and
// does nothing once a cell is gone. Every draw comes from the rules' random stream.

#include <functional>
#include <vector>

#include "board/model/BoardPos.h"
#include "board/model/Cell.h"
#include "profile/BoardRecords.h"
#include "rules/MatchStrategy.h"

namespace eng {
class Random;
}
namespace rw::core {
class QActionWorker;
}

namespace rw::rules {

class BattleEnemyLogic {
public:
    using BotField = std::vector<std::vector<MatchStrategy::CellBotInfo>>;
    // Row-list index and index within the row of a cell of the bot grid.
    struct FieldPos {
        int row = -1;
        int column = -1;
    };

    // Seconds between the choice (the overlay shows the cursor at once) and the swap.
    static constexpr float SwapDelay = 0.4f;

    rw::profile::BattleEnemyLogicDifficult Skill = rw::profile::BattleEnemyLogicDifficult::None;

    // Chooses the opponent's swap, raises OnShowEnemyCursorMove {from, to} at once and makes
    // the swap SwapDelay later on `runner`. False when no swap was chosen: a finished battle, a
    // skill that is none of the six, or no candidate on the board (the caller decides how the
    // turn goes on then). `onSwapRefused` is called when the board refuses the delayed swap.
    bool MakeMove(MatchBoard& board, rw::core::QActionWorker& runner,
                  std::function<void()> onSwapRefused = nullptr);
    // The chosen pair of the best-move rule (empty when the board offers no swap); with
    // hintForPlayer it is the player's best move, for the hint outlines.
    CellList GetCellsForHardestDifficultLogic(MatchBoard& board, bool hintForPlayer);

    // The pair MakeMove would make now by the skill and the move counter (empty when none);
    // it draws, but counts no move.
    CellList ChooseMove(MatchBoard& board);

    int CurrentMove() const { return _currentMove; }

    // --- the helpers of the choice
    // Every distinct swap of the list once, in the order of its first listing. Kept as the
    // opponent has always played it: a swap listed only once and last is dropped (a single
    // candidate gives an empty list), and where the next candidate is the same swap, which of
    // the two is kept is a coin flip.
    static CellList Get45Matches(const CellList& candidates, bool removeEqual, eng::Random& random);
    // One pair of hitCells appended to cellsForMatch. Kept as the opponent has always played
    // it: the pair is drawn from 0 to P - 2, so with two or more pairs the last one is never
    // taken; one pair is taken as it is; an empty list appends nothing.
    static void MakeRandomMatch(const CellList& hitCells, CellList& cellsForMatch, eng::Random& random);
    static bool IsSameMatch(const Cell* a1, const Cell* a2, const Cell* b1, const Cell* b2);
    // The match a chip makes at a position of the bot grid: Match5 also for two crossing lines.
    static rw::profile::EMatchType GetMatchType(const BotField& field, FieldPos pos);
    static bool Check(const BotField& field, FieldPos pos, rw::profile::ChipType chip);
    static FieldPos GetPosOfCellInField(const BotField& field, const Cell* cell);
    static void SwapChipsTypes(BotField& field, FieldPos a, FieldPos b);
    // Classifies the distinct candidates into the five lists below, by the sequence of the
    // side whose turn it is.
    void DivideMatches(MatchBoard& board, const CellList& distinct);
    bool IsChipNextInSequence(MatchBoard& board, rw::profile::ChipType chip) const;
    bool IsChipNextInMySequence(MatchBoard& board, rw::profile::ChipType chip) const;
    bool IsChipNextInPlayerSequence(MatchBoard& board, rw::profile::ChipType chip) const;

    CellList possibleMatchList4;
    CellList possibleMatchList5;
    CellList possibleMatchList4sequence;
    CellList possibleMatchList5sequence;
    CellList nextInSequence;

private:
    void ClearLists();
    void CheckMatchSwap(BotField& field, Cell* a, Cell* b, rw::profile::ChipType next);
    void FindMatchChain(const BotField& field, FieldPos pos, Cell* moving, Cell* other,
                        rw::profile::ChipType next);
    // The candidate swaps of the active area, in the move search's order.
    static CellList FullList(MatchBoard& board);

    // 1 when made, once per level; one more after each move the opponent makes.
    int _currentMove = 1;
};

} // namespace rw::rules
