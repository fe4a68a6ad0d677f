// The board's areas and its camera: the active rectangle, moving the camera between areas and
// onto cells, hiding caves from the super-map, and the queries over the active rectangle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "profile/Consts.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::BoardType;
namespace Keys = rw::core::EventKeys;

// Camera targets sit on whole hundredths of a world unit (whole pixels), ties to even.
float RoundToHundredths(float v) {
    // The product is taken in double, and nearbyint follows the current rounding mode, whose
    // default sends ties to even: 1.234 becomes 123.4, then 123, and comes back as 1.23.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

void SetLayerRecursive(eng::GameObject& object, int layer) {
    object.layer = layer;
    for (eng::GameObject* child : object.children()) {
        SetLayerRecursive(*child, layer);
    }
}

// A board type read back from a snapshot may be a number no member has; the HUD picks its
// pictures by it, so such a value is passed on as a normal board.
BoardType KnownBoardType(BoardType type) {
    return rw::profile::IsKnown(type) ? type : BoardType::Normal;
}

// Column and row ranges of a loop over the map, clamped to the map so that a rectangle from a
// damaged record never turns into a loop over billions of positions.
struct Span {
    // The defaults describe an empty range: the loops run while the index is <= last, so 0 to -1
    // does no turn.
    int first = 0;
    int last = -1; // inclusive
};

// Takes 64-bit ends so that callers can widen an int edge by one without overflow. A range wholly
// off the map comes out with last below first and its loop does nothing: 12 to 15 on a map of 10
// becomes 12 to 9.
Span ClampSpan(int64_t first, int64_t last, int size) {
    Span s;
    s.first = static_cast<int>(std::max<int64_t>(first, 0));
    s.last = static_cast<int>(std::min<int64_t>(last, int64_t{size} - 1));
    return s;
}

} // namespace

// ---------------------------------------------------------------- area records

rw::profile::FieldAreaData* MatchBoard::FindArea(int areaIndex) {
    // The pointer leads into AreaData itself, so a write through it changes the level's record,
    // and it must not be held across a call that may add an area. An unknown index gives null,
    // which callers have to test.
    auto& areas = MatchBoardData().AreaData;
    return areas.ContainsKey(areaIndex) ? &areas[areaIndex] : nullptr;
}

const rw::profile::FieldAreaData* MatchBoard::FindArea(int areaIndex) const {
    // One lookup serves both overloads. The non-const one tests the key before it indexes, so
    // nothing is added to a board that is only being read.
    return const_cast<MatchBoard*>(this)->FindArea(areaIndex);
}

// The rectangle is the centre plus and minus half the area size, both scaled by
// ActiveRectExtender: a centre column of 10, a half width of 4 and an extender of 1 would give 6
// to 14. An unknown area gives a default rectangle rather than an error.
BoardRect MatchBoard::GetRectForArea(int areaIndex) const {
    const rw::profile::FieldAreaData* area = FindArea(areaIndex);
    if (!area) {
        return {};
    }
    const float e = static_cast<float>(ActiveRectExtender);
    const float cx = static_cast<float>(area->Center.x);
    const float cy = static_cast<float>(area->Center.y);
    BoardRect rect{cx - MatchConsts::HALF_AREA_SIZE.x * e, cy - MatchConsts::HALF_AREA_SIZE.y * e,
                   cx + MatchConsts::HALF_AREA_SIZE.x * e, cy + MatchConsts::HALF_AREA_SIZE.y * e};
    // A cave moves its top and bottom edges separately and leaves the columns alone. Both values
    // are added, so a negative CaveRectDyMin raises the top and a positive CaveRectDyMax lowers
    // the bottom.
    if (area->BoardType == BoardType::Cave) {
        const CaveRectModifier& modifier = BoardCameraScaler::CAVE_RECT_MODIFIER();
        rect.top += static_cast<float>(modifier.CaveRectDyMin);
        rect.bottom += static_cast<float>(modifier.CaveRectDyMax);
    }
    return rect;
}

void MatchBoard::RecalcActiveArea() {
    // ActiveRect is a copy worked out from ActiveArea, so this has to run after ActiveArea
    // changes; until then InnerActiveSpan, and the queries built on it, still look at the former
    // area.
    ActiveRect = GetRectForArea(MatchBoardData().ActiveArea);
}

// ---------------------------------------------------------------- timers of the board

void MatchBoard::AfterDelay(float seconds, std::function<void()> fn) {
    // The callback joins the board's parallel actions and sees the board as it is when the delay
    // ends, not as it was at the call. What must stay fixed, such as an area index, has to be
    // captured by value.
    AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(fn), seconds));
}

// ---------------------------------------------------------------- area changes

void MatchBoard::MoveCameraToArea(int area, bool animated, float moveTime, float offsetX, float offsetY) {
    // With moving between areas switched off, the request is dropped before ActiveArea or the
    // camera is touched.
    if (!activeMovingThroughAreas) {
        return;
    }
    const rw::profile::FieldAreaData* target = FindArea(area);
    if (!target) {
        eng::Log::Warning(eng::Cat(UnknownAreaText, area));
        return;
    }
    // Copied now: the strategies below may add areas, and the record moves when they do.
    const BoardType boardType = KnownBoardType(target->BoardType);
    const BoardPos center = target->Center;
    const eng::Vec3 frame = AreaFrameOffset(*target);

    rw::profile::MatchLevelData& level = MatchBoardData();
    // PrevArea is the place OnBattleWonMessageShowed returns to. Placing the camera without
    // animation leaves it as it was.
    if (animated) {
        level.PrevArea = level.ActiveArea;
    }
    level.ActiveArea = area;
    RecalcActiveArea();

    auto changeUi = std::make_shared<EventData>("OnChangeBoardUIEvent");
    changeUi->Set(Keys::areaIndex, area);
    changeUi->Set(Keys::UpdateBoardUI, true);
    changeUi->Set(Keys::BoardType, boardType);
    // An animated move tells the HUD at once; a placed one waits a quarter of a second. The lambda
    // holds its own shared pointer, which keeps the event data alive until then.
    if (animated) {
        EventManager::Current().CallOnChangeBoardUIEvent(changeUi);
    } else {
        AfterDelay(0.25f, [changeUi] { EventManager::Current().CallOnChangeBoardUIEvent(changeUi); });
    }

    // Sent before MoveCameraToPos sends BVT_CameraMoves. For a cave it is the only one of the two,
    // because the branch below does not call MoveCameraToPos.
    SetBoardValue(BoardValueType::BVT_CameraMovesToBoard, animated ? 1 : 0, moveTime, BoardPosZero);

    if (boardType == BoardType::Cave) {
        // The cave is drawn by the board camera only; the super-map must not show it.
        for (eng::Camera* camera : eng::Engine::Current().FindObjectsOfType<eng::Camera>(true)) {
            if (camera->gameObject().tag == SuperMapCameraTag) {
                camera->SetEnabled(false);
            }
        }
    } else {
        // The caller's offset is added to the framing offset, so a zero offset still centres the
        // area's columns, not merely its Center cell.
        MoveCameraToPos(center, animated, {offsetX + frame.x, offsetY + frame.y, 0.0f}, moveTime);
    }

    const bool farAway = boardType == BoardType::Cave || boardType == BoardType::Battle;
    // The wait depends on the kind of area and not on moveTime. The statistics are then taken for
    // whichever area is active at that moment, and false keeps the goal-tiles notice from being
    // raised by the mere arrival.
    AfterDelay(farAway ? 4.0f : 1.0f, [this, area] {
        auto moved = std::make_shared<EventData>("OnMoveToBoardEvent");
        moved->Set(Keys::BoardId, area);
        EventManager::Current().CallOnMoveToBoardEvent(moved);
        UpdateBoardStatistic(false);
    });
}

eng::Vec3 MatchBoard::AreaFrameOffset(const rw::profile::FieldAreaData& area) const {
    // Cell sizes are in pixels, a hundred to a world unit. The x part centres the framed columns,
    // the y part lowers the view by half a cell.
    return {FrameMiddleDx(area), -MatchConsts::HALF_CELL_SIZE.y / 100.0f, 0.0f};
}

void MatchBoard::FrameActiveArea(bool animated, float moveTime) {
    if (const rw::profile::FieldAreaData* area = FindArea(MatchBoardData().ActiveArea)) {
        MoveCameraToPos(area->Center, animated, AreaFrameOffset(*area), moveTime);
    }
}

void MatchBoard::MoveCameraToSee(BoardPos pos, bool animated, float moveTime) {
    const rw::profile::FieldAreaData* area = FindArea(MatchBoardData().ActiveArea);
    // A cell inside the framed columns and bound rows brings the whole area into view; one outside
    // them is centred by itself. Caves, and areas without a playing cell (right bound below left),
    // take the second way too. The columns come from FrameColumns, so a cell of an obstacle that
    // overhangs the bounds still counts as inside.
    if (area && area->BoardType != BoardType::Cave && area->BoundRectRB.x >= area->BoundRectTL.x) {
        const auto [left, right] = FrameColumns(*area);
        if (pos.x >= left && pos.x <= right && pos.y >= area->BoundRectTL.y && pos.y <= area->BoundRectRB.y) {
            FrameActiveArea(animated, moveTime);
            return;
        }
    }
    MoveCameraToPos(pos, animated, {0.0f, 0.0f, 0.0f}, moveTime);
}

float MatchBoard::AreaMiddleDx(const rw::profile::FieldAreaData& area) {
    if (area.BoundRectRB.x < area.BoundRectTL.x) {
        return 0.0f; // no playing cell yet
    }
    // The cast comes before the sum, so the bounds are added in double and the half column
    // survives: bounds 2 and 7 give 4.5, and with a Center.x of 4 the shift is half a cell to the
    // right.
    const double middle = (static_cast<double>(area.BoundRectTL.x) + area.BoundRectRB.x) * 0.5;
    return static_cast<float>((middle - area.Center.x) * MatchConsts::CELL_SIZE.x / 100.0);
}

std::pair<int, int> MatchBoard::FrameColumns(const rw::profile::FieldAreaData& area) const {
    // Starts from the playing bounds and widens them in two passes: first the obstacles standing
    // on the two edge columns are noted, then the map is searched for the rest of their cells.
    // With bounds 3 to 8 and an obstacle on columns 8 and 9 the result is 3 to 9.
    std::pair<int, int> columns{area.BoundRectTL.x, area.BoundRectRB.x};
    if (!MapData || area.BoundRectRB.x < area.BoundRectTL.x) {
        return columns;
    }
    std::vector<int> obstacles;
    for (int y = area.BoundRectTL.y; y <= area.BoundRectRB.y; ++y) {
        // In an area one column wide both values are the same and an id is noted twice, which does
        // no harm since the list is only searched for membership.
        for (const int x : {area.BoundRectTL.x, area.BoundRectRB.x}) {
            const Cell* cell = GetCell(x, y);
            // The area test keeps a neighbour's obstacle inside the same bounds from widening this
            // frame. The second pass leaves that test out, because the overhanging cells may carry
            // another area index.
            if (cell && cell->Obstacleid >= 0 && cell->AreaIndex == area.Index) {
                obstacles.push_back(cell->Obstacleid);
            }
        }
    }
    if (obstacles.empty()) {
        return columns;
    }
    for (int y = 0; y < MapData->Height; ++y) {
        for (int x = 0; x < MapData->Width; ++x) {
            const Cell* cell = GetCell(x, y);
            if (cell && cell->Obstacleid >= 0 &&
                std::find(obstacles.begin(), obstacles.end(), cell->Obstacleid) != obstacles.end()) {
                columns.first = std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
    }
    return columns;
}

float MatchBoard::FrameMiddleDx(const rw::profile::FieldAreaData& area) const {
    const auto [left, right] = FrameColumns(area);
    // FrameColumns hands back reversed bounds unchanged when the area has no playing cell; such an
    // area gets no shift.
    if (right < left) {
        return 0.0f;
    }
    const double middle = (static_cast<double>(left) + right) * 0.5;
    return static_cast<float>((middle - area.Center.x) * MatchConsts::CELL_SIZE.x / 100.0);
}

void MatchBoard::MoveCameraToPos(BoardPos pos, bool animated, eng::Vec3 offset, float moveTime, float arrivalSize) {
    eng::Vec3 cellPosition{0.0f, 0.0f, 0.0f};
    // Without a cell and without a map the position stays at the world's origin, and the move
    // still runs its course.
    if (const Cell* cell = GetCell(pos)) {
        cellPosition = cell->gameObject().transform().position();
    } else if (MapData) {
        // A position off the map still has its place in the map's grid.
        cellPosition = MapData->GetCellWorldPosition(pos.x, pos.y);
        if (const eng::GameObject* mapObject = MapData->MapObject.Get()) {
            // The grid position is local to the map object, so it has to pass through that
            // object's transform to become a world position.
            cellPosition = mapObject->transform().TransformPoint(cellPosition);
        }
    }
    eng::Camera* camera = GetCamera();
    // The room between the HUD's side columns lies off the screen's middle: the camera stands
    // that far the other way, so the board is seen in the room's middle.
    const float size = arrivalSize > 0.0f ? arrivalSize : (camera ? camera->orthographicSize : 0.0f);
    const float roomDx = BoardCameraScaler::CAVE_RECT_MODIFIER().RoomShift * size;
    const eng::Vec3 target{RoundToHundredths(cellPosition.x + offset.x - roomDx),
                           RoundToHundredths(cellPosition.y + offset.y), CameraDepth};

    if (camera) {
        // A move cut short this way never reports its arrival.
        eng::Tweens::Kill(&camera->gameObject());
    }
    if (animated && camera) {
        // The tween belongs to the camera and may end after the board is gone. The weak pointer is
        // tested before the board is touched through this.
        std::weak_ptr<bool> life = _cameraLife;
        eng::Tweens::Move(camera->gameObject().transform(), target, moveTime)
            .SetEase(eng::Ease::InOutSine)
            .OnComplete([this, life] {
                if (!life.expired()) {
                    CameraMovedToBoard();
                }
            });
    } else {
        if (camera) {
            camera->gameObject().transform().SetPosition(target);
        }
        // Without a camera the arrival is reported all the same, after the time the move would
        // have taken, so IsCameraMoving does not stay set.
        AfterDelay(animated ? moveTime : PlacedCameraArrivalTime, [this] { CameraMovedToBoard(); });
    }

    // CameraMovedToBoard is the counterpart: it clears the flag and asks for a draw without the
    // cameraMoves mark.
    IsCameraMoving = true;
    NeedSuperMapCameraDrawEvent(true);
    SetBoardValue(BoardValueType::BVT_CameraMoves, animated ? 1 : 0, moveTime, pos);
}

void MatchBoard::CameraMovedToBoard() {
    // An arrival can fall due after the board was uninitialised; it then changes no state and
    // sends no event.
    if (IsUnInitialized()) {
        return;
    }
    IsCameraMoving = false;
    SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    NeedSuperMapCameraDrawEvent(false);
}

void MatchBoard::NeedSuperMapCameraDrawEvent(bool cameraMoves) {
    auto data = std::make_shared<EventData>("OnNeedCameraDraw");
    data->Set(Keys::dirty, true);
    // The key is left out rather than set to false, so listeners tell a resting camera by its
    // absence.
    if (cameraMoves) {
        data->Set(Keys::cameraMoves, true);
    }
    EventManager::Current().CallOnNeedCameraDraw(data);
}

void MatchBoard::GoToNextArea() {
    const rw::profile::MatchLevelData& level = MatchBoardData();
    int next = level.ActiveArea + 1;
    // Area indexes are taken to run from 0 without gaps: with three areas, 2 leads to 3 and wraps
    // to 0. The test for a negative value covers an ActiveArea below -1. An index with no record
    // ends in MoveCameraToArea's warning.
    if (next >= level.AreaData.Count() || next < 0) {
        next = 0;
    }
    MoveCameraToArea(next, true, BOARD_MOVE_TIME);
}

void MatchBoard::OnBattleWonMessageShowed(const std::shared_ptr<rw::core::EventData>& /*data*/) {
    // Goes back to the area left by the last animated move. This move is animated as well, so
    // PrevArea then names the area being left.
    MoveCameraToArea(MatchBoardData().PrevArea, true, BOARD_MOVE_TIME);
    EventManager::Current().CallOnHideObstacleMoveButtonEvent(nullptr);
}

void MatchBoard::HideAreaFromSuperMap(const rw::profile::FieldAreaData& fad) {
    if (!MapData) {
        return;
    }
    // The rectangle is widened by one cell on each side before clamping, so bounds 5 to 8 cover
    // columns 4 to 9 and the cells around the cave are hidden with it.
    const Span columns =
        ClampSpan(int64_t{fad.BoundRectTL.x} - 1, int64_t{fad.BoundRectRB.x} + 1, MapData->Width);
    const Span rows =
        ClampSpan(int64_t{fad.BoundRectTL.y} - 1, int64_t{fad.BoundRectRB.y} + 1, MapData->Height);
    for (int y = rows.first; y <= rows.last; ++y) {
        for (int x = columns.first; x <= columns.last; ++x) {
            if (Cell* cell = GetCell(x, y)) {
                SetLayerRecursive(cell->gameObject(), rw::profile::Consts::CAVE_MAP_LAYER);
            }
        }
    }
}

// ---------------------------------------------------------------- queries

MatchBoard::InnerSpan MatchBoard::InnerActiveSpan() const {
    // The result is half open: x0 and y0 belong to it, x1 and y1 do not. Without a map it stays at
    // its defaults.
    InnerSpan span;
    if (!MapData) {
        return span;
    }
    // Strictly inside: from the cell after the first edge (truncated toward zero) up to, not
    // including, the last edge.
    const double left = ActiveRect.left, right = ActiveRect.right;
    const double top = ActiveRect.top, bottom = ActiveRect.bottom;
    // The edge is clamped before the cast because converting a double too large for the integer
    // type is undefined. Edges 2.5 and 7.5 give columns 3 to 7, and so do 2 and 8; an edge of -0.5
    // truncates to 0 and starts at column 1.
    const int64_t firstColumn = static_cast<int64_t>(std::trunc(std::clamp(left, -1.0e9, 1.0e9))) + 1;
    const int64_t firstRow = static_cast<int64_t>(std::trunc(std::clamp(top, -1.0e9, 1.0e9))) + 1;
    const Span columns = ClampSpan(firstColumn, MapData->Width - 1, MapData->Width);
    const Span rows = ClampSpan(firstRow, MapData->Height - 1, MapData->Height);
    // Both ends start at the first column, so a rectangle beyond the map or without width leaves
    // an empty span instead of a reversed one.
    span.x0 = span.x1 = columns.first;
    while (span.x1 <= columns.last && static_cast<double>(span.x1) < right) {
        ++span.x1;
    }
    span.y0 = span.y1 = rows.first;
    while (span.y1 <= rows.last && static_cast<double>(span.y1) < bottom) {
        ++span.y1;
    }
    return span;
}

bool MatchBoard::IsBoardContainGrid() const {
    // The visitor answers true on a match, which settles the question, and false to let the walk
    // go on.
    return VisitInnerActiveCells([](Cell& cell) { return cell.IsIronBars(); });
}

bool MatchBoard::IsBoardContainCells(rw::profile::CellType cellType) const {
    return VisitInnerActiveCells([cellType](Cell& cell) { return cell.CellType == cellType; });
}

bool MatchBoard::IsBoardContainIce() const {
    return VisitInnerActiveCells([](Cell& cell) { return cell.IsIce(); });
}

std::vector<Cell*> MatchBoard::FindAllIceCellsOnBoard() const {
    std::vector<Cell*> found;
    VisitInnerActiveCells([&found](Cell& cell) {
        if (cell.IsIce()) {
            found.push_back(&cell);
        }
        // False keeps the walk going after a find, so the list covers the whole inner rectangle.
        // It holds pointers to the board's own cells, not copies.
        return false;
    });
    return found;
}

std::vector<Cell*> MatchBoard::FindAllCellsOnBoardWithType(rw::profile::CellType cellType) const {
    std::vector<Cell*> found;
    // A missing map is logged as an error here, while FindAllIceCellsOnBoard hands back an empty
    // list quietly.
    if (!MapData) {
        eng::Log::Error(std::string(NoMapDataText));
        return found;
    }
    VisitInnerActiveCells([&found, cellType](Cell& cell) {
        if (cell.CellType == cellType) {
            found.push_back(&cell);
        }
        return false;
    });
    return found;
}

std::vector<Cell*> MatchBoard::GetNearbyCellsSameType(BoardPos pos, rw::profile::ChipType chipType) const {
    // The fill of a recursive walk (right, left, down, up from every cell), kept on a stack of
    // its own: a large board of one kind would run a recursive walk out of stack.
    static constexpr BoardPos kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Stands for one call of the walk: the cell it is at and the next of the four directions to
    // try when control comes back to it.
    struct Frame {
        BoardPos at;
        int nextStep = 0;
    };
    std::vector<Cell*> collected;
    std::unordered_set<const Cell*> seen;
    auto take = [&](BoardPos p) {
        Cell* cell = GetCell(p);
        // The cell is marked as seen in the last test, so only cells of the right kind enter the
        // set; a cell met again is refused there, which ends the walk on loops.
        if (!cell || cell->ChipType != chipType || !seen.insert(cell).second) {
            return false;
        }
        collected.push_back(cell);
        return true;
    };
    // The starting cell is neither tested nor collected up front. It gets in when a matching
    // neighbour steps back onto it: for a pair side by side the result is the neighbour, then the
    // start, while a lone cell gives an empty list.
    std::vector<Frame> stack{{pos, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.nextStep == 4) {
            stack.pop_back();
            continue;
        }
        // The direction is advanced and the neighbour worked out before the push below, since
        // growing the stack may move its frames and leave the reference dangling.
        const BoardPos next = frame.at + kSteps[frame.nextStep++];
        if (take(next)) {
            stack.push_back({next, 0});
        }
    }
    return collected;
}

} // namespace rw::board
