// The search for swaps that would match, the idle clock that runs it, the hint outlines, the end
// of possible moves, the special pieces left when a level finishes, and what the tutorials and
// the battle opponent ask of the search.
//
// The search compares chip kinds only (the patterns below), so it may report a swap the match
// rules would refuse (two special pieces, portal gems in a column); the rules decide at the
// swap itself.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "board/actions/BoardActionTools.h"
#include "board/actions/FallCellAction.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/CheckMatchMatrix.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"

namespace rw::rules {

namespace {

using rw::board::BoardValueType;
using rw::board::CheckMatchMatrix;
using rw::profile::BoardType;
using rw::profile::CellType;
using rw::profile::TileType;

// dxs and dys of the pair pattern: where a third piece may come from, along the pair's line.
constexpr int kPairDx[6] = {-2, -1, -1, 2, 2, 3};
constexpr int kPairDy[6] = {0, -1, 1, -1, 1, 0};
// Cells within this many pixels of the cave window's centre are lit with lantern level 0;
// every level adds one cell. From level 4 the whole window is lit.
constexpr float kLanternBaseRadius = 430.0f;
constexpr int kFullLanternLevel = 4;
// Rows and columns of a rectangle the scans ever walk: a damaged rectangle stays bounded.
constexpr int kMaxSpan = CheckMatchMatrix::MaxSide;

bool Ask(const std::function<bool()>& question, bool unset) {
    return question ? question() : unset;
}

bool IsFogOrWeb(const Cell& cell) {
    return cell.CellType == CellType::CT_Fog || cell.CellType == CellType::CT_SpiderWeb;
}

const rw::profile::FieldAreaData* ActiveArea(MatchBoard& board) {
    return board.MatchBoardData().ActiveAreaData();
}

BoardType ActiveBoardType(MatchBoard& board) {
    const rw::profile::FieldAreaData* area = ActiveArea(board);
    return area ? area->BoardType : BoardType::Normal;
}

// trunc toward zero, kept within the int range (and 0 for NaN).
int Trunc(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value <= -2.0e9f) {
        return -2000000000;
    }
    if (value >= 2.0e9f) {
        return 2000000000;
    }
    return static_cast<int>(value);
}

// The first position from `from` on that is not below the edge (or is at cap).
int EndBelow(float edge, int from, int cap) {
    int end = from;
    while (end < cap && static_cast<float>(end) < edge) {
        ++end;
    }
    return end;
}

// The positions strictly inside the rectangle's first row and column as the search counts
// them: from trunc(edge) + 1 while below the far edge; xEnd and yEnd are past the last.
struct Interior {
    int x0, y0, xEnd, yEnd;
};

Interior InteriorOf(const BoardRect& rect) {
    const int x0 = Trunc(rect.left) + 1;
    const int y0 = Trunc(rect.top) + 1;
    return {x0, y0, EndBelow(rect.right, x0, std::min(x0 + kMaxSpan, Trunc(rect.right) + 1)),
            EndBelow(rect.bottom, y0, std::min(y0 + kMaxSpan, Trunc(rect.bottom) + 1))};
}

// Visits the interior positions; rows outer when byRows.
template <typename Fn> void ForInterior(const BoardRect& rect, bool byRows, Fn&& fn) {
    const Interior in = InteriorOf(rect);
    if (byRows) {
        for (int y = in.y0; y < in.yEnd; ++y) {
            for (int x = in.x0; x < in.xEnd; ++x) {
                fn(x, y);
            }
        }
    } else {
        for (int x = in.x0; x < in.xEnd; ++x) {
            for (int y = in.y0; y < in.yEnd; ++y) {
                fn(x, y);
            }
        }
    }
}

// What the move search reads of one board position.
struct SearchSpot {
    Cell* cell = nullptr;
    int kind = -1;    // the chip's kind, -1 without a chip
    bool open = true; // no fog or web
    bool inRegion = false;
    bool scanned = false; // in the region, with no fog, web or obstacle art
    bool goal = false;    // a gold goal tile
};

inline SearchSpot SpotOf(Cell* cell, bool inRegion) {
    SearchSpot spot;
    spot.cell = cell;
    spot.inRegion = inRegion;
    if (!cell) {
        spot.scanned = inRegion;
        return spot;
    }
    spot.kind = cell->IsChip() ? static_cast<int>(cell->ChipType) : -1;
    spot.open = !IsFogOrWeb(*cell);
    spot.scanned = inRegion && spot.open && !cell->ContainsObstacleArt;
    spot.goal = cell->TileType == TileType::TT_LevelTile;
    return spot;
}

// The positions a search over rect reads, looked up once: its inside (as ForInterior walks
// it) and the patterns' reach around it, two positions before and three after on each axis.
class SearchWindow {
public:
    SearchWindow(rw::board::CellGrid grid, const CheckMatchMatrix& region, const BoardRect& rect)
        : _grid(grid), _region(region) {
        const Interior in = InteriorOf(rect);
        if (in.xEnd <= in.x0 || in.yEnd <= in.y0) {
            return;
        }
        _left = in.x0 - 2;
        _top = in.y0 - 2;
        _right = in.xEnd + 3;
        _bottom = in.yEnd + 3;
        _width = _right - _left;
        _spots.resize(static_cast<size_t>(_width) * static_cast<size_t>(_bottom - _top));
        SearchSpot* spot = _spots.data();
        for (int y = _top; y < _bottom; ++y) {
            for (int x = _left; x < _right; ++x) {
                *spot++ = SpotOf(_grid.At(x, y), _region.Test(x, y));
            }
        }
    }

    const SearchSpot& At(int x, int y) const {
        if (x < _left || x >= _right || y < _top || y >= _bottom) {
            return Outside(x, y);
        }
        return _spots[Index(x, y)];
    }

    // The positions around an inside position (x, y), by offset within the patterns' reach.
    class Around {
    public:
        const SearchSpot& operator()(int dx, int dy) const {
            return _centre[static_cast<ptrdiff_t>(dy) * _width + dx];
        }

    private:
        friend class SearchWindow;
        Around(const SearchSpot* centre, ptrdiff_t width) : _centre(centre), _width(width) {}
        const SearchSpot* _centre;
        ptrdiff_t _width;
    };
    Around AroundInside(int x, int y) const { return {&_spots[Index(x, y)], _width}; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y - _top) * static_cast<size_t>(_width) + static_cast<size_t>(x - _left);
    }

    // A position beyond the window, looked up when asked (the patterns never reach one).
    const SearchSpot& Outside(int x, int y) const;

    rw::board::CellGrid _grid;
    const CheckMatchMatrix& _region;
    mutable SearchSpot _outside;
    int _left = 0, _top = 0, _right = 0, _bottom = 0, _width = 0;
    std::vector<SearchSpot> _spots;
};

const SearchSpot& SearchWindow::Outside(int x, int y) const {
    _outside = SpotOf(_grid.At(x, y), _region.Test(x, y));
    return _outside;
}

void SetSorting(eng::GameObject* object, std::string_view layer, int order) {
    if (!object) {
        return;
    }
    if (auto* renderer = object->GetComponent<eng::SpriteRenderer>()) {
        renderer->sortingLayerName = std::string(layer);
        renderer->sortingOrder = order;
    }
    for (eng::GameObject* child : object->children()) {
        SetSorting(child, layer, order);
    }
}

void DestroyObject(eng::Handle<eng::GameObject>& ref) {
    if (eng::GameObject* object = ref.Get(); object && eng::Engine::HasCurrent()) {
        eng::Engine::Current().Destroy(object);
    }
    ref.Reset();
}

bool HasTile(const CellList& cells, TileType tile) {
    return std::any_of(cells.begin(), cells.end(),
                       [tile](const Cell* c) { return c && c->TileType == tile; });
}

} // namespace

// ---------------------------------------------------------------- the idle clock

void MatchStrategy::Update(MatchBoard& board, float dt) {
    const TutorialGate& tutorials = Tutorials();
    const bool tutorialsActive = Ask(tutorials.tutorialsActivated, false);
    if (tutorialsActive &&
        (board.PauseType != rw::board::BoardPauseType::BPT_None || !_checkMoreMove ||
         static_cast<int>(board.BoardState) >= static_cast<int>(rw::board::GameBoardState::GBS_Failed))) {
        return;
    }
    if (rw::board::FallCellAction::FallCount() != 0) {
        _stateTime = 0.0f;
    }
    _stateTime += dt;
    _hintTimer += dt;
    const bool challenge = ActiveBoardType(board) == BoardType::Challenge;
    if (!(_stateTime > (challenge ? CheckChallengeMatchTime : CheckMatchTime))) {
        return;
    }

    CollectHintCells(board);
    if (_aHintCell.empty() && !IsFieldContainsBombsOrAmphoras(board) && !tutorialsActive) {
        NoMoreMove(board);
        _hintTimer = 0.0f;
    } else if (_hintTimer > HintTime && !challenge) {
        _hintTimer = 0.0f;
        if (_aHintCell.size() >= 2 && board.hintNeeded) {
            SelectNearestToLevelTiles(board);
            // The last few goal tiles sparkle on their own; a hint then would only distract.
            const rw::profile::FieldAreaData* area = ActiveArea(board);
            if (area && area->BadgeStatistic.TotalLevelTiles - area->BadgeStatistic.ClearedLevelTiles > 3) {
                CreateHintAroundCell(_aHintCell[0], 1, false);
                CreateHintAroundCell(_aHintCell[1], 2, false);
            }
        }
    }
    _aHintCell.clear();
    _stateTime = 0.0f;
}

void MatchStrategy::NoMoreMove(MatchBoard& board) {
    rw::core::MusicManager::playSound(NoMoreMovesSound);
    board.SetBoardValue(BoardValueType::BVT_NoMoreMove);
}

void MatchStrategy::OnSetValue(MatchBoard& /*board*/, BoardValueType type, int /*id*/, float /*value*/,
                               BoardPos /*boardPos*/) {
    if (type == BoardValueType::BVT_MovingToNewBoard) {
        _stateTime = 0.0f;
        _hintTimer = 0.0f;
    }
}

// ---------------------------------------------------------------- the search

void MatchStrategy::GetCanMatch(MatchBoard& board, CellList& aCell, const BoardRect& rect, bool mark,
                                bool gold) {
    if (!board.MapData) {
        return;
    }
    CheckMatchMatrix region(rect);
    const bool cave = ActiveBoardType(board) == BoardType::Cave;
    const rw::profile::UserData* player = board.Session().Player();
    const int lantern = player ? player->Lantern : 0;
    if (cave && lantern < kFullLanternLevel) {
        const float radius =
            static_cast<float>(lantern) * rw::board::MatchConsts::CELL_SIZE.x + kLanternBaseRadius;
        region.CreateCircularMatrix(radius,
                                    {0, rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER().CaveRectCircleDy});
    } else {
        region.CreateFullFieldMatrix();
    }

    // Every pattern reads its cells several times, so the cells the search may read (the
    // rectangle's inside and the pattern's reach beyond it) are looked up once, before it runs;
    // the search only reads the board, so what it sees is what the board holds.
    const SearchWindow window(board.Cells(), region, rect);
    auto cellAt = [&window](int x, int y) { return window.At(x, y).cell; };
    auto goalAt = [&window](BoardPos p) { return window.At(p.x, p.y).goal; };
    auto scanned = [&window](int x, int y) { return window.At(x, y).scanned; };
    auto inRegion = [&window](int x, int y) { return window.At(x, y).inRegion; };
    // The rectangle follows the camera, so in a cave (or while the camera moves between boards)
    // it takes in pieces of another area: a move there is no move of the board in play, and
    // counting it would keep a stuck cave from ever being reshuffled, and on a battle board it
    // would hand either side a swap on the board beside it.
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    const bool severalAreas = level.AreaData.Count() > 1;
    auto inPlay = [&](const Cell* cell) { return !severalAreas || cell->AreaIndex == level.ActiveArea; };
    // Every test here only reads the board, so the cheap ones go first: a search offers each
    // pattern to it, and most are turned down by the region, the area or the gold.
    auto accept = [&](BoardPos first, BoardPos second, BoardPos g1, BoardPos g2, BoardPos g3) {
        if (!inRegion(first.x, first.y) || !inRegion(second.x, second.y)) {
            return;
        }
        Cell* a = cellAt(first.x, first.y);
        Cell* b = cellAt(second.x, second.y);
        if (!a || !b || !inPlay(a) || !inPlay(b)) {
            return;
        }
        if (gold && !goalAt(g1) && !goalAt(g2) && !goalAt(g3)) {
            return;
        }
        if (!CanSelect(board, a) || !CanSelect(board, b)) {
            return;
        }
        aCell.push_back(a);
        aCell.push_back(b);
    };

    if (mark) {
        ForInterior(rect, true, [&](int x, int y) {
            const Cell* cell = cellAt(x, y);
            if (!cell || !scanned(x, y)) {
                return;
            }
            if (eng::GameObject* tile = cell->BaseTileObject.Get()) {
                if (auto* renderer = tile->GetComponent<eng::SpriteRenderer>()) {
                    renderer->color = eng::Color(0.0f, 1.0f, 0.0f);
                }
            }
        });
    }

    // Rows: runs along a row.
    ForInterior(rect, true, [&](int x, int y) {
        const SearchWindow::Around at = window.AroundInside(x, y);
        const int t = at(0, 0).kind;
        if (t == -1 || t == static_cast<int>(ChipType::PortalGem) || !at(0, 0).scanned) {
            return;
        }
        if (at(1, 0).inRegion && at(1, 0).open && at(1, 0).kind == t) {
            for (int i = 0; i < 6; ++i) {
                if (at(kPairDx[i], kPairDy[i]).kind != t) {
                    continue;
                }
                const BoardPos m{x + kPairDx[i], y + kPairDy[i]};
                const BoardPos target = i <= 2 ? BoardPos{x - 1, y} : BoardPos{x + 2, y};
                accept(m, target, target, {x, y}, {x + 1, y});
            }
        }
        if (at(2, 0).inRegion && at(2, 0).kind == t && at(2, 0).open) {
            std::optional<BoardPos> mover;
            if (at(1, -1).kind == t) {
                mover = BoardPos{x + 1, y - 1};
            }
            if (at(1, 1).kind == t) {
                mover = BoardPos{x + 1, y + 1};
            }
            const BoardPos target{x + 1, y};
            // The cave's top rows are still coming into the window: no swap is offered there.
            const bool belowTop =
                static_cast<float>(target.y) > rect.top && mover && static_cast<float>(mover->y) > rect.top;
            if (mover && (gold || !cave || belowTop)) {
                accept(target, *mover, target, {x, y}, {x + 2, y});
            }
        }
    });

    // Columns: runs along a column. Portal gems are not left out here.
    ForInterior(rect, false, [&](int x, int y) {
        const SearchWindow::Around at = window.AroundInside(x, y);
        const int t = at(0, 0).kind;
        if (t == -1 || !at(0, 0).scanned) {
            return;
        }
        if (at(0, 1).inRegion && at(0, 1).open && at(0, 1).kind == t) {
            for (int i = 0; i < 6; ++i) {
                if (at(kPairDy[i], kPairDx[i]).kind != t) {
                    continue;
                }
                const BoardPos m{x + kPairDy[i], y + kPairDx[i]};
                const BoardPos target = i <= 2 ? BoardPos{x, y - 1} : BoardPos{x, y + 2};
                accept(m, target, target, {x, y}, {x, y + 1});
            }
        }
        if (at(0, 2).inRegion && at(0, 2).kind == t && at(0, 2).open) {
            std::optional<BoardPos> mover;
            if (at(1, 1).kind == t) {
                mover = BoardPos{x + 1, y + 1};
            }
            if (at(-1, 1).kind == t) {
                mover = BoardPos{x - 1, y + 1};
            }
            const BoardPos target{x, y + 1};
            if (mover) {
                accept(*mover, target, target, {x, y}, {x, y + 2});
            }
        }
    });
}

int MatchStrategy::CalculateDistance(const Cell* cell1, const Cell* cell2) {
    if (!cell1 || !cell2) {
        return 0;
    }
    const long long dx = std::llabs(static_cast<long long>(cell1->BoardPos.x) - cell2->BoardPos.x);
    const long long dy = std::llabs(static_cast<long long>(cell1->BoardPos.y) - cell2->BoardPos.y);
    return static_cast<int>(std::min(dx + dy, 2000000000LL));
}

void MatchStrategy::CollectHintCells(MatchBoard& board) {
    _aHintCell.clear();
    GetCanMatch(board, _aHintCell, board.ActiveRect, false, true);
    if (_aHintCell.empty()) {
        GetCanMatch(board, _aHintCell, board.ActiveRect, false, false);
    }
}

bool MatchStrategy::FindHintMove(MatchBoard& board, BoardPos& first, BoardPos& second) {
    CollectHintCells(board);
    const bool found = _aHintCell.size() >= 2 && _aHintCell[0] && _aHintCell[1];
    if (found) {
        SelectNearestToLevelTiles(board);
        first = _aHintCell[0]->BoardPos;
        second = _aHintCell[1]->BoardPos;
    }
    _aHintCell.clear();
    return found;
}

void MatchStrategy::SelectNearestToLevelTiles(MatchBoard& board) {
    if (_aHintCell.size() < 2) {
        return;
    }
    auto isGoal = [](const Cell* c) { return c && c->TileType == TileType::TT_LevelTile; };
    if (isGoal(_aHintCell[0]) || isGoal(_aHintCell[1])) {
        return;
    }
    const rw::profile::FieldAreaData* area = ActiveArea(board);
    if (!area || !(area->BadgeStatistic.ClearedLevelTiles < area->BadgeStatistic.TotalLevelTiles)) {
        return;
    }
    CellList goals;
    ForInterior(board.ActiveRect, true, [&](int x, int y) {
        if (Cell* cell = board.GetCell(x, y); isGoal(cell)) {
            goals.push_back(cell);
        }
    });
    const size_t pairs = _aHintCell.size() / 2;
    size_t best = 0;
    int bestDistance = -1;
    for (size_t g = 0; g < goals.size(); ++g) {
        for (size_t p = 0; p < pairs; ++p) {
            const int d = CalculateDistance(goals[g], _aHintCell[p * 2 + 1]);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = g * pairs + p;
            }
        }
    }
    if (bestDistance < 0) {
        return;
    }
    const size_t chosen = best % pairs;
    std::swap(_aHintCell[0], _aHintCell[chosen * 2]);
    std::swap(_aHintCell[1], _aHintCell[chosen * 2 + 1]);
}

// ---------------------------------------------------------------- hint outlines

void MatchStrategy::CreateHintAroundCell(Cell* cell, int hintNumber, bool fromTutorial) {
    if (fromTutorial) {
        if (hintEffect1 && hintEffect2) {
            DestroyHints();
        }
    } else if (!Ask(Tutorials().allowToShowHints, true)) {
        return;
    }
    ShowHintOutline(hintNumber == 1 ? hintEffect1 : hintEffect2, cell);
}

void MatchStrategy::ShowHintOutline(eng::Handle<eng::GameObject>& outline, Cell* cell) {
    if (!cell || !eng::Engine::HasCurrent()) {
        return;
    }
    eng::GameObject* parent = &cell->gameObject();
    eng::GameObject* shown = outline.Get();
    // An outline kept from an earlier hint belongs to that hint's cell; pointing at a cell that
    // is no longer the swap would mislead, so it goes and a new one is made.
    if (shown && shown->transform().parent() != &parent->transform()) {
        DestroyObject(outline);
        shown = nullptr;
    }
    if (shown) {
        shown->SetActive(true);
    } else {
        rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
        shown = cache ? cache->InstantiateBoardEffect(HintOutlineName, parent)
                      : eng::Engine::Current().CreateGameObject(HintOutlineName, parent);
        outline = shown;
    }
    SetSorting(shown, rw::profile::Consts::TUTORIAL_HINT_SORTING_LAYER, HintSortingOrder);
}

void MatchStrategy::DestroyHints() {
    DestroyObject(hintEffect1);
    DestroyObject(hintEffect2);
}

void MatchStrategy::TryToDisableHintsAroundCells() {
    if (Ask(Tutorials().allowToShowHints, true)) {
        return;
    }
    for (eng::Handle<eng::GameObject>* outline : {&hintEffect1, &hintEffect2}) {
        if (eng::GameObject* object = outline->Get()) {
            object->SetActive(false);
        }
    }
}

// ---------------------------------------------------------------- special pieces

void MatchStrategy::GetBombsInActiveArea(MatchBoard& board, CellList& list) {
    // The interior row by row, as ForInterior walks it: every refresh asks, so the rows are
    // stepped through directly, and positions off the map hold nothing.
    const rw::board::CellGrid grid = board.Cells();
    const Interior in = InteriorOf(board.ActiveRect);
    const int x0 = std::max(in.x0, 0);
    const int xEnd = std::min(in.xEnd, grid.Columns());
    for (int y = in.y0; y < in.yEnd; ++y) {
        Cell* const* row = grid.Row(y);
        for (int x = x0; row && x < xEnd; ++x) {
            if (Cell* cell = row[x]; cell && cell->IsGlowingChip()) {
                list.push_back(cell);
            }
        }
    }
    if (list.size() >= 2 && !_bombAmphoraShowed) {
        DefineAdjacentBombAmphora(list);
    }
}

void MatchStrategy::DefineAdjacentBombAmphora(const CellList& list) {
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        Cell* a = list[i];
        Cell* b = list[i + 1];
        if (!a || !b || CalculateDistance(a, b) != 1) {
            continue;
        }
        _bombAmphoraShowed = true;
        auto data = std::make_shared<rw::core::EventData>("OnBombAmphoraCreated");
        data->Set(rw::core::EventKeys::parameter, BombAmphoraParameter);
        data->Set(rw::core::EventKeys::cell1, a);
        data->Set(rw::core::EventKeys::cell2, b);
        rw::core::EventManager::Current().CallOnBombAmphoraCreated(data);
        return;
    }
}

void MatchStrategy::NoteAdjacentSpecialPieces(MatchBoard& board) {
    // Once the event has been raised the scan has nothing left to tell.
    if (_bombAmphoraShowed) {
        return;
    }
    _specialPieces.clear();
    GetBombsInActiveArea(board, _specialPieces);
}

bool MatchStrategy::IsFieldContainsBombsOrAmphoras(MatchBoard& board) {
    CellList list;
    GetBombsInActiveArea(board, list);
    return !list.empty();
}

void MatchStrategy::BlowAllBombsBeforeFinish(MatchBoard& board) {
    CellList list;
    GetBombsInActiveArea(board, list);
    // Which piece goes first changes what the others still hit: a rules draw.
    eng::Random& random = eng::Random::Rules();
    for (size_t i = list.size(); i > 1; --i) {
        std::swap(list[i - 1], list[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const eng::Handle<Cell> cell(list[i]);
        MatchBoard* target = &board;
        ScheduleOnBoard(board, static_cast<float>(i) * BlowBeforeFinishInterval,
                        [cell, target](MatchStrategy& self) {
                            if (Cell* c = cell.Get()) {
                                self.BlowBomb(*target, c);
                            }
                        });
    }
}

bool MatchStrategy::IsFieldContainsPortalGems(MatchBoard& board) {
    bool found = false;
    ForInterior(board.ActiveRect, true, [&](int x, int y) {
        const Cell* cell = board.GetCell(x, y);
        found = found || (cell && cell->IsGem());
    });
    return found;
}

// ---------------------------------------------------------------- tutorials and the opponent

std::optional<CellList> MatchStrategy::GetSpecialChipMoves(ChipType type) {
    if (!board) {
        return std::nullopt;
    }
    const BoardRect& rect = board->ActiveRect;
    const int x0 = Trunc(rect.left);
    const int y0 = Trunc(rect.top);
    for (int y = y0; static_cast<float>(y) < rect.bottom && y - y0 < kMaxSpan; ++y) {
        for (int x = x0; static_cast<float>(x) < rect.right && x - x0 < kMaxSpan; ++x) {
            Cell* cell = board->GetCell(x, y);
            if (!cell || !cell->Visible || cell->ChipType != type) {
                continue;
            }
            CellList moves{cell};
            for (const BoardPos step : {BoardPos{-1, 0}, BoardPos{0, -1}, BoardPos{0, 1}, BoardPos{1, 0}}) {
                if (Cell* neighbour = board->GetCell(x + step.x, y + step.y)) {
                    moves.push_back(neighbour);
                }
            }
            return moves;
        }
    }
    return std::nullopt;
}

void MatchStrategy::FindSwapForCondition(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                                         const std::function<bool(const CellList& match)>& passes,
                                         bool markSelected) {
    CellList pairs;
    GetCanMatch(board, pairs, rect, false, false);
    Cell* first = nullptr;
    Cell* second = nullptr;
    CellList match;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        Cell* a = pairs[i];
        Cell* b = pairs[i + 1];
        CellList tried;
        std::swap(a->ChipType, b->ChipType);
        GetMachedCells(board, tried, true);
        std::swap(a->ChipType, b->ChipType);
        if (passes(tried)) {
            first = a;
            second = b;
            match = std::move(tried);
            break;
        }
    }
    if (!first && pairs.size() >= 2) {
        first = pairs[pairs.size() - 2];
        second = pairs.back();
    }
    aCell.clear();
    if (!first) {
        return;
    }
    for (Cell* cell : {first, second}) {
        if (markSelected) {
            cell->selectedToMatch = true;
        }
        if (std::find(match.begin(), match.end(), cell) == match.end()) {
            match.push_back(cell);
        }
    }
    aCell = std::move(match);
}

void MatchStrategy::GetCellsByTutorialCondition(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                                                TutorialGameBoardCondition condition) {
    using C = TutorialGameBoardCondition;
    auto fixedCells = [&](std::initializer_list<BoardPos> positions) {
        aCell.clear();
        for (const BoardPos p : positions) {
            if (Cell* cell = board.GetCell(p)) {
                aCell.push_back(cell);
            }
        }
    };
    auto everyCell = [&](const std::function<bool(const Cell&)>& wanted) {
        aCell.clear();
        if (!board.MapData) {
            return;
        }
        for (int x = 0; x < board.MapData->Width; ++x) {
            for (int y = 0; y < board.MapData->Height; ++y) {
                if (Cell* cell = board.GetCell(x, y); cell && wanted(*cell)) {
                    aCell.push_back(cell);
                }
            }
        }
    };
    switch (condition) {
    case C::Match4:
        fixedCells({{2, 5}, {3, 5}, {3, 4}, {3, 6}, {3, 7}});
        return;
    case C::Match5:
        fixedCells({{10, 6}, {11, 6}, {11, 4}, {11, 5}, {11, 7}, {11, 8}});
        return;
    case C::BattleMatch4:
        fixedCells({{53, 4}, {54, 4}, {54, 3}, {54, 5}, {54, 6}});
        return;
    case C::MatchAmphora:
    case C::MatchBomb:
        if (auto moves =
                GetSpecialChipMoves(condition == C::MatchAmphora ? ChipType::Amphora : ChipType::Bomb)) {
            aCell = std::move(*moves);
        }
        return;
    case C::CaveUnlocked:
        everyCell([](const Cell& c) { return c.CellType == CellType::CT_SecretCaveEntrance; });
        return;
    case C::PortalUnlocked:
        everyCell([](const Cell& c) { return c.CellType == CellType::CT_Obstacle; });
        return;
    case C::TreasureChest:
        everyCell([](const Cell& c) { return static_cast<bool>(c.ChestObject); });
        return;
    case C::GemOnBoard:
        everyCell([](const Cell& c) { return c.ChipType == ChipType::OrangeGemBlocker; });
        return;
    default:
        break;
    }
    FindSwapForCondition(
        board, aCell, rect,
        [condition](const CellList& match) {
            switch (condition) {
            case C::Match3:
                return match.size() == 3;
            case C::MatchGoldTiles:
                return HasTile(match, TileType::TT_LevelTile);
            case C::MatchChains:
                return std::any_of(match.begin(), match.end(),
                                   [](const Cell* c) { return c && c->IsChain(); });
            case C::MatchRocks:
                return HasTile(match, TileType::TT_ItemRock);
            default:
                return false;
            }
        },
        true);
}

void MatchStrategy::GetCellsUsedInMatch(MatchBoard& board, CellList& aCell, const BoardRect& rect,
                                        ForceMatchChipCondition condition) {
    using C = ForceMatchChipCondition;
    if (condition == C::BlowBomb || condition == C::BlowAmphora) {
        if (auto moves = GetSpecialChipMoves(condition == C::BlowBomb ? ChipType::Bomb : ChipType::Amphora)) {
            aCell = std::move(*moves);
        }
        return;
    }
    FindSwapForCondition(
        board, aCell, rect,
        [condition](const CellList& match) {
            switch (condition) {
            case C::NotGold:
                return !HasTile(match, TileType::TT_LevelTile);
            case C::Chain:
                return std::any_of(match.begin(), match.end(),
                                   [](const Cell* c) { return c && c->IsChain(); });
            case C::Match4:
                return match.size() == 4;
            case C::Match5:
                return match.size() == 5 || match.size() >= 7;
            case C::ItemInRock:
                return HasTile(match, TileType::TT_ItemRock);
            case C::Any:
                return true;
            default:
                return false;
            }
        },
        false);
}

std::vector<std::vector<MatchStrategy::CellBotInfo>>
MatchStrategy::GetFieldInfoForBot(MatchBoard& board, const BoardRect& rect) {
    std::vector<std::vector<CellBotInfo>> grid;
    int lastRow = 0;
    ForInterior(rect, true, [&](int x, int y) {
        if (grid.empty() || y != lastRow) {
            grid.emplace_back();
            lastRow = y;
        }
        CellBotInfo info;
        info.BoardPos = {x, y};
        const Cell* cell = board.GetCell(x, y);
        const int kind = cell ? static_cast<int>(cell->ChipType) : -1;
        info.Blocked =
            !cell || IsFogOrWeb(*cell) || kind == -1 || kind == 0 || cell->ChipType == ChipType::PortalGem;
        info.ChipType = info.Blocked ? ChipType::None : cell->ChipType;
        grid.back().push_back(info);
    });
    return grid;
}

} // namespace rw::rules
