#pragma once
// The match rules of one board: the object the board holds as its MatchCore. It decides what
// the player may pick up and swap, which cells form runs, what a special piece blasts, how the
// found cells group into runs and shapes, what each group scores and which group becomes a
// special piece (MatchFinding.cpp, MatchGrouping.cpp); and how the board refills, which piece
// a new cell gets, when a hint shows and when no move is left (MatchRefill.cpp,
// MatchMoves.cpp).
//
// The rules decide, the board's actions play it out: a found run is handed back to the board's
// refresh, which removes it with its own actions; a chained blast or a special piece's flight
// is an action on the board's runner. The rules object is not a board strategy and receives no
// board events.
//
// Lifetime: built by the rules factory with its board, dropped by MatchBoard::UnInit. Every
// delayed step the rules queue on the board's runner holds the rules by a weak token and the
// cell by a weak handle, so a step that fires after the rules or the cell are gone does
// nothing.
//
// Cell lists are plain pointers to the map's cells; a list is only used within the call that
// fills it (or by the action it is handed to, which the board resets before the map goes).
//
// Finding runs allocates nothing once warm: the id set of a pass keeps its storage between
// passes, and the predicates only read the cells.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/actions/GetLineAction.h"
#include "board/model/BoardPos.h"
#include "board/model/BoardRect.h"
#include "board/model/Cell.h"
#include "core/QAction.h"
#include "profile/BoardRecords.h"

namespace rw::rules {

using rw::board::BoardPos;
using rw::board::BoardRect;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::profile::ChipType;
using CellList = std::vector<Cell*>;

// The direction of a line blast: the board's own, so the rules hand it to the blast as it is.
using rw::board::BlowLineType;

// The cells already in one pass's match list, by uniqueID. Clear keeps the storage, so a set
// reused from pass to pass stops allocating once it has held the largest pass.
class CellIdSet {
public:
    void Clear() { _ids.clear(); }
    bool Contains(int uniqueId) const;
    // False when the id was already in the set.
    bool Insert(int uniqueId);
    size_t Size() const { return _ids.size(); }

private:
    std::vector<int> _ids; // sorted
};

// A 7 x 7 grid around a special piece, indexed [dx + 3][dy + 3]; 1 marks a blasted offset.
using BlastPattern = std::array<std::array<int, 7>, 7>;

// The board actions the rules start for special pieces that belong to later work: the flight
// of a special-making group to its swapped cell, and the line blasts of two swapped special
// pieces. An unset maker means the feature is not there yet: a group that would make a
// special piece is removed like any other run, and two swapped special pieces blast their own
// patterns without a line.
struct SpecialPieceActions {
    // The flight takes the group itself (it empties it when it ends).
    std::function<std::shared_ptr<rw::core::QAction>(MatchBoard& board, CellList cells, bool firstMatch)>
        flyCellToCenter;
    std::function<std::shared_ptr<rw::core::QAction>(MatchBoard& board, Cell& start, BlowLineType lineType,
                                                     bool playPanSounds)>
        lineBlast;
    std::function<std::shared_ptr<rw::core::QAction>(MatchBoard& board, Cell& start, BlowLineType lineType)>
        tripleLineBlast;
};

// What the rules ask of the tutorial director, which lives above them. Unset, no tutorial runs:
// play is never blocked, no fader shows, obstacles answer the pointer and hints are allowed.
// The wiring sets it at start-up.
struct TutorialGate {
    std::function<bool()> gameplayIsBlocked;
    std::function<bool()> faderIsActivated;
    std::function<bool()> tutorialsActivated;
    std::function<bool()> allowToShowHints;
    // A tutorial step holds the obstacles: no obstacle pop-up and no move button.
    std::function<bool()> obstaclesIsBlocked;
};

class MatchStrategy : public rw::board::IMatchCore {
public:
    // The blast of a bomb: the 3 x 3 square around it.
    static constexpr BlastPattern BombPattern = {{
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 1, 1, 0, 0},
        {0, 0, 1, 1, 1, 0, 0},
        {0, 0, 1, 1, 1, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    }};
    // The blast of an amphora: the cell and its four orthogonal neighbours.
    static constexpr BlastPattern AmphoraPattern = {{
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 1, 0, 0, 0},
        {0, 0, 1, 1, 1, 0, 0},
        {0, 0, 0, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
    }};
    // Board event ids of BVT_GlowChipExplosion.
    static constexpr int BombExplosionId = 4;
    static constexpr int AmphoraExplosionId = 3;
    // Seconds between the chained blasts of one pass.
    static constexpr float ChainedBlastDelay = 0.2f;
    // The payload of OnBlowSpecialChipEvent.
    static constexpr const char* SpecialChipEventValue = "special_chip";
    static constexpr const char* ComboSound = "combo_whoosh";
    // From this level on a swap's group of four or more becomes a special piece.
    static constexpr int FirstLevelWithSpecialPieces = 3;

    explicit MatchStrategy(MatchBoard* board = nullptr);
    ~MatchStrategy() override;

    // --- selecting and swapping (MatchFinding.cpp)
    bool CanSelect(MatchBoard& board, Cell* cell) override;
    bool CanSwap(MatchBoard& board, Cell* cell1, Cell* cell2) override;

    // --- match finding (MatchFinding.cpp)
    // Appends every matched cell of the active rectangle. In test mode only the runs are found
    // and nothing changes; otherwise the swapped special pieces go off and the cells are
    // grouped, scored and made into special pieces.
    void GetMachedCells(MatchBoard& board, CellList& aCell, bool bTestCheck) override;
    // May the cell be part of a run: it exists, is enabled, holds a chip and is not locked.
    static bool CanGet(const Cell* cell);
    // Same kind, and neither a portal gem nor a special piece.
    static bool EqualCell(const Cell& cell1, const Cell& cell2);
    // Appends the cell unless its uniqueID is already in ids; false then.
    static bool AddUniqueCell(CellList& list, CellIdSet& ids, Cell* cell);
    void CheckDoubleSpecialChips(MatchBoard& board, const CellList& specialCells);
    void SendAnalyticsMatchExplode(const Cell& cell);

    // --- blasts, grouping, special pieces and scoring (MatchGrouping.cpp)
    void CheckSpecialChips(MatchBoard& board, CellList& aDelCell, CellIdSet& ids);
    bool CheckSpecialChip(MatchBoard& board, CellList& aDelCell, CellIdSet& ids, Cell* cell);
    // setBlowOnBomb has no effect.
    void BlowChipsInPattern(MatchBoard& board, CellList& aDelCell, CellIdSet& ids, BoardPos pos,
                            const BlastPattern& pattern, bool setBlowOnBomb);
    // Sets off a special piece hit by another blast: the next refresh finds it among the
    // swapped special pieces.
    void BlowBomb(MatchBoard& board, Cell* cell);
    void SetCheckSpecialChips(MatchBoard& board, CellList& aDelCell);
    // Merges each vertical run with the first horizontal run it crosses into a shaped group;
    // merged runs are left empty in their lists. True when a shaped group was made.
    static bool CheckForTMatch(std::vector<CellList>& vertical, std::vector<CellList>& horizontal,
                               std::vector<CellList>& shaped);
    // The points of one group (0 below three cells).
    static int PointsForMatch(const CellList& group);
    void CheckPointsForMatch(MatchBoard& board, const CellList& group);
    bool SetCheckSpecialChip(MatchBoard& board, CellList& aDelCell, CellList& group, bool lastMatch);
    bool IsMatchFromHuman(const MatchBoard& board, const CellList& group) const;
    void SendBlowSpecialChipEvent();
    bool CheckPowerUpChips(MatchBoard& board, CellList& aCell) override;
    void BlowSpecialChips(MatchBoard& board, CellList& aCell) override;

    // While set, matched cells are removed without grouping, scoring or special pieces.
    bool DisableSpecialChips = false;
    SpecialPieceActions SpecialActions;

    // The tutorial director's answers; shared by every rules object.
    static void SetTutorialGate(TutorialGate gate);
    static const TutorialGate& Tutorials();

    // --- refill, generation, move search and hints
    // (MatchRefill.cpp, MatchMoves.cpp)
    //
    // One refresh step (CheckBoard) removes the matches, lets pieces fall straight down, drops
    // new pieces in below the sources above each column and lets pieces slide diagonally only
    // in a step where nothing fell straight. Every fall, removal and new piece it starts
    // schedules the next refresh when it ends, so repeated steps run the board to rest. The
    // actions move the pieces in the model as they start, which is why a later cell of the same
    // pass already sees where an earlier one landed.
    //
    // Every draw of a kind goes through eng::Random::Rules().

    // How a tutorial step picks the cells it points at.
    enum class TutorialGameBoardCondition : int {
        Match3 = 0,
        Match4 = 1,
        Match5 = 2,
        MatchGoldTiles = 3,
        MatchAmphora = 4,
        MatchBomb = 5,
        MatchChains = 6,
        MatchNearFog = 7,
        MatchRocks = 8,
        ObstaclePopUp = 9,
        ObstacleUnlock = 10,
        CollectItem = 11,
        WithoutMatchedTiles = 12,
        NotClearedGoldTilesOnSpecificArea = 13,
        WithoutGridDestroyed = 14,
        CaveUnlocked = 15,
        PortalUnlocked = 16,
        TreasureChest = 17,
        GemOnBoard = 18,
        BattleMatch4 = 19,
        WithoutClearedCells = 20,
        WithoutClearedIce = 21,
    };
    // The match a scripted tutorial forces.
    enum class ForceMatchChipCondition : int {
        Any = 0,
        NotGold = 1,
        Chain = 2,
        Match4 = 3,
        Match5 = 4,
        ItemInRock = 5,
        BlowBomb = 6,
        BlowAmphora = 7,
    };
    // One cell of the grid handed to the battle opponent.
    struct CellBotInfo {
        rw::profile::BoardPos BoardPos;
        rw::profile::ChipType ChipType = rw::profile::ChipType::None;
        bool Blocked = false;
    };

    // Seconds of stillness before a move search; on challenge boards the search is sooner.
    static constexpr float CheckMatchTime = 3.5f;
    static constexpr float CheckChallengeMatchTime = 1.5f;
    // Seconds between two hints.
    static constexpr float HintTime = 3.5f;
    static constexpr const char* HintOutlineName = "BaseTile_1_outline";
    static constexpr int HintSortingOrder = 5;
    static constexpr const char* NoMoreMovesSound = "no_more_moves";
    static constexpr const char* BombAmphoraParameter = "bomb+amphora";
    // Seconds between the special pieces set off before a level finishes.
    static constexpr float BlowBeforeFinishInterval = 0.25f;
    // Re-draws of a new kind against its left and upper neighbours.
    static constexpr int NextChipRedraws = 10;
    static constexpr int ExistingNextChipRedraws = 20;

    // The refresh step and its parts.
    void CheckBoard(MatchBoard& board, CellList& aDelCell) override;
    void CheckMatch(MatchBoard& board, CellList& aDelCell);
    bool CheckFallStraightDown(MatchBoard& board);
    void CheckNewChip(MatchBoard& board);
    void FillEmptyCellsutsideActiveRect(MatchBoard& board);
    void CheckFallDiagonal(MatchBoard& board);
    void CheckFallDiagonalChallenge(MatchBoard& board);
    // Starts a fall from one cell straight to the target and keeps the cells it passes locked
    // until the piece is past them; false when the piece may not move now.
    bool FallCellDiagonal(MatchBoard& board, Cell* from, Cell* to, const CellList& path);

    // Cell tests of the refill.
    static bool CanFall(const Cell* cell);
    static bool CanFallIn(const Cell* cell);
    static bool CellAvailableForChipButEmpty(const Cell* cell);
    static bool CouldFallFromCell(const Cell* cell);
    static bool CouldGenerateFromCell(const Cell* cell, bool top);
    static bool CheckFallingAction(const Cell* cell);
    bool CheckCanFallDiagonal(MatchBoard& board, Cell* bottom, Cell* side);
    bool CouldFallFromTop(MatchBoard& board, const Cell* cell);

    // The kind of a new piece. An area the level record does not hold, or a chips set outside
    // the table, draws from set 0.
    ChipType GetNextChip(MatchBoard& board, int areaIndex) override;
    ChipType GetNextChipId(MatchBoard& board, int xPos, int yPos, int areaIndex) override;
    ChipType GetNextChipIdNoForced(MatchBoard& board, int xPos, int yPos, int areaIndex) override;
    ChipType GetRandomChipIdExcept(MatchBoard& board, int areaIndex,
                                   const std::vector<ChipType>& excluded) override;
    ChipType GetExcistingNextChipId(MatchBoard& board, int xPos, int yPos, int areaIndex);
    void FillEmptyCellAtArea(MatchBoard& board, int areaIndex);
    void InitChipAsFalling(MatchBoard& board, Cell* cell) override;
    // How many leading kinds of a set are drawn; fixed when the rules object is built.
    int ChipTypesCount() const { return _chipTypesCount; }
    void SetChipTypesCount(int count);

    // The tutorial groups of cells that share one kind, and the kind chosen per group. Shared
    // by every rules object of the running engine (a new engine starts them empty).
    static std::vector<std::vector<BoardPos>>& ForcedSameType();
    static std::vector<ChipType>& ForcedType();
    std::vector<std::vector<BoardPos>>& ForcedSameTypeList() override { return ForcedSameType(); }
    std::vector<ChipType>& ForcedTypeList() override { return ForcedType(); }

    // The idle clock: after a still spell, searches the active rectangle for a move; without
    // one (and no special piece to fire) declares that no move is left, otherwise refreshes
    // the hint.
    void Update(MatchBoard& board, float dt) override;
    void NoMoreMove(MatchBoard& board);
    // Appends every swap candidate of rect as pairs of cells; with gold only those whose match
    // covers a gold goal tile.
    void GetCanMatch(MatchBoard& board, CellList& aCell, const BoardRect& rect, bool mark,
                     bool gold) override;
    void SelectNearestToLevelTiles(MatchBoard& board);
    // The move the hint would show now: over a gold goal tile if one can be, else the one
    // nearest to a gold tile still to clear. False without a move.
    bool FindHintMove(MatchBoard& board, BoardPos& first, BoardPos& second);
    void CreateHintAroundCell(Cell* cell, int hintNumber, bool fromTutorial);
    void DestroyHints() override;
    void TryToDisableHintsAroundCells();
    void SetCheckNoMoreMove(bool value) override { _checkMoreMove = value; }
    void ResetHintValue() override {}
    void OnSetValue(MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    BoardPos boardPos);
    static int CalculateDistance(const Cell* cell1, const Cell* cell2);
    // The swap candidates of the last search, as pairs.
    const CellList& HintCells() const { return _aHintCell; }

    // Special pieces of the active area.
    bool IsFieldContainsBombsOrAmphoras(MatchBoard& board) override;
    void GetBombsInActiveArea(MatchBoard& board, CellList& list);
    void DefineAdjacentBombAmphora(const CellList& list);
    void BlowAllBombsBeforeFinish(MatchBoard& board) override;
    bool IsFieldContainsPortalGems(MatchBoard& board);

    // What the tutorials and the battle opponent ask of the search.
    void GetCellsByTutorialCondition(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                                     TutorialGameBoardCondition condition);
    void GetCellsUsedInMatch(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                             ForceMatchChipCondition condition);
    // The first visible piece of that kind in the active rectangle and its neighbours (left,
    // up, down, right); none without such a piece.
    std::optional<CellList> GetSpecialChipMoves(ChipType type);
    std::vector<std::vector<CellBotInfo>> GetFieldInfoForBot(MatchBoard& board, const BoardRect& rect);

    // The two outlines of the current hint, or none.
    eng::Handle<eng::GameObject> hintEffect1;
    eng::Handle<eng::GameObject> hintEffect2;

private:
    static int InitialChipTypesCount();
    // The hint's candidates into _aHintCell: the swaps over gold goal tiles, else every swap.
    void CollectHintCells(MatchBoard& board);
    // The area's row of the chips table.
    const std::array<int, 8>& ChipsSetRow(MatchBoard& board, int areaIndex);
    // The first passing swap of rect as its match's cells and the swap's two cells; the last
    // swap without its match when none passes; nothing without a swap.
    void FindSwapForCondition(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                              const std::function<bool(const CellList& match)>& passes, bool markSelected);
    void ShowHintOutline(eng::Handle<eng::GameObject>& outline, Cell* cell);
    // The refresh's look for two special pieces side by side (the one-time event).
    void NoteAdjacentSpecialPieces(MatchBoard& board);

    float _stateTime = 0.0f;
    float _hintTimer = HintTime;
    bool _checkMoreMove = false;
    CellList _aHintCell;
    bool _bombAmphoraShowed = false;
    // The special pieces found by NoteAdjacentSpecialPieces and the column CheckNewChip fills,
    // kept between refreshes so the lists are not allocated again every frame.
    CellList _specialPieces;
    CellList _newColumn;
    int _chipTypesCount = InitialChipTypesCount();
    bool _chipsSetWarned = false;

public:
    // --- end of refill, generation, move search and hints

    // The board that built the rules object.
    MatchBoard* board = nullptr;

protected:
    // Queues fn on the board's runner after delay seconds; it runs only while this rules
    // object lives.
    void ScheduleOnBoard(MatchBoard& board, float delay, std::function<void(MatchStrategy&)> fn);
    // The player's current level, 0 without a profile.
    static int CurrentLevelNumber();

    int _bombCounter = 0;

private:
    // Reentrant passes (a strategy asking for a test match from inside a flight's report)
    // get a set of their own instead of the shared one.
    CellIdSet _aGetCell;
    // The chip kinds the outermost pass reads the board into, kept for the next pass.
    std::vector<int> _runKinds;
    int _passDepth = 0;
    // Held by every delayed step; gone with the rules object.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace rw::rules
