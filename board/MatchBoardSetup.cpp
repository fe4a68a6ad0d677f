// Level set-up: a freshly loaded map becomes a playable level (move limit and target score,
// areas and their bounds, first pieces, no runs of three at the start, strategies, camera).

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/MatchBoard.h"
#include "board/model/BoardCameraScaler.h"
#include "board/BoardClip.h"
#include "board/model/Cell.h"
#include "board/model/LevelRecords.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::profile::ChipType;

bool IsOrdinaryPiece(ChipType type) {
    const int value = static_cast<int>(type);
    return value >= 1 && value <= MatchConsts::MaxChipsCount;
}

// One edge layer frames every area of the map, so its art starts in area 0 and shows at once.
// An edge position that frames only cells of later areas belongs to the lowest of them: it
// stays hidden with them and is shown when that area opens (which shows its cells).
void GiveEdgesTheirArea(Mapweave::Map& map) {
    for (int y = 0; y < map.Height; ++y) {
        for (int x = 0; x < map.Width; ++x) {
            Cell* cell = map.GetCell(x, y);
            if (!cell || cell->AreaIndex != 0 || BoardClip::IsPlayingCell(*cell) ||
                (cell->BorderObjects.empty() && cell->BorderEmbelishmentObjects.empty())) {
                continue;
            }
            // The cells beside it first; a corner piece goes by the cells at its corners.
            int area = -1;
            for (const bool corners : {false, true}) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if ((dx == 0 && dy == 0) || ((dx != 0 && dy != 0) != corners)) {
                            continue;
                        }
                        const Cell* next = map.GetCell(x + dx, y + dy);
                        if (next && BoardClip::IsPlayingCell(*next) && (area < 0 || next->AreaIndex < area)) {
                            area = next->AreaIndex;
                        }
                    }
                }
                if (area >= 0) {
                    break;
                }
            }
            if (area < 1) {
                continue;
            }
            cell->AreaIndex = area;
            cell->Visible = false;
            for (const auto* refs : {&cell->BorderObjects, &cell->BorderEmbelishmentObjects}) {
                for (const auto& ref : *refs) {
                    if (eng::GameObject* art = ref.Get()) {
                        art->SetActive(false);
                    }
                }
            }
        }
    }
}

} // namespace

const std::vector<MatchBoard::ForcedGroup>& MatchBoard::ForcedGroups() {
    // The tutorials ask the player for one particular swap on these levels; the pieces around
    // it must be of one kind for that swap to make its line.
    static const std::vector<ForcedGroup> groups = {
        {3, {{3, 4}, {2, 5}, {3, 6}, {3, 7}}},      {3, {{11, 4}, {11, 5}, {11, 7}, {11, 8}, {10, 6}}},
        {5, {{23, 4}, {24, 3}, {25, 4}}},           {6, {{12, 14}, {11, 15}, {13, 15}}},
        {13, {{53, 4}, {54, 3}, {54, 5}, {54, 6}}},
    };
    return groups;
}

int MatchBoard::CutMoves(int levelNumber, int moves, int startLevel, int frequency, int originalAmount,
                         int amountNew) {
    // A frequency of 0 selects no level (and must not divide).
    if (levelNumber < startLevel || frequency == 0 || levelNumber % frequency != 0 ||
        moves < originalAmount) {
        return moves;
    }
    const float cut = static_cast<float>(amountNew) / 100.0f * static_cast<float>(moves);
    return moves - static_cast<int>(std::floor(cut));
}

void MatchBoard::Init(Mapweave::Map* map, eng::Camera* camera, eng::Canvas* canvas) {
    DoNotUpdate = false;
    _prevFallCount = 0;
    _camera = camera;
    _canvas = canvas;
    MapData = map;
    if (!map) {
        eng::Log::Error("MatchBoard.Init without a map: the level is not set up");
        return;
    }
    BoardSize = {static_cast<float>(map->Width), static_cast<float>(map->Height)};

    rw::profile::UserData* player = _session->Player();
    const rw::profile::GameData* gameData = _session->Data();
    const int levelNumber = player ? player->CurrentLevelNumber : 0;

    // Outside the game (tools, tests without tables) the level keeps the record's unset limit.
    int balanceMoves = rw::profile::MatchLevelData::UnsetMoveCount;
    int scores = 0;
    if (player && gameData) {
        const int realLevel = player->GetRealLevelNumber();
        balanceMoves = gameData->GetMovesForLevel(realLevel, player->IsCurrentLevelTested);
        scores = gameData->GetScoresForLevel(realLevel, player->IsCurrentLevelTested);
    }
    rw::profile::MatchLevelData& level = MatchBoardData();
    level.InitData(scores, player && player->NeedCheckClearedChips());

    if (player) {
        player->ObstacleItems.Clear();
        player->GemBlockerItems.clear();
    }

    int moves = balanceMoves;
    if (gameData) {
        moves = CutMoves(levelNumber, balanceMoves, gameData->MovesNewStartLevel,
                         gameData->MovesNewLevelFrequency, gameData->MovesNewOriginalAmount,
                         gameData->MovesNewAmountNew);
    }
    eng::Log::Info(eng::Cat(balanceMoves, MovesArrowText, moves));

    level.MoveCount = moves;
    level.MovesUsedCave = 0;
    level.MovesUsedBattle = 0;
    level.BadgeStatistic.CaveState = rw::profile::ECaveState::Completed;

    FillForcedGroups(levelNumber);
    GiveEdgesTheirArea(*map);
    for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
            // Every position of a built map holds a cell; a gap is skipped rather than read.
            Cell* cell = map->GetCell(x, y);
            if (!cell) {
                continue;
            }
            if (cell->AreaIndex >= 0 &&
                (cell->IsChip() || cell->IsBlocker() || cell->TileType != rw::profile::TileType::TT_None)) {
                AddCellToArea(*cell, levelNumber);
            }
            if (MatchCore) {
                MatchCore->InitChipAsFalling(*this, cell);
            }
        }
    }

    BreakStartRuns();
    FitCameraToWidestArea();

    // The pieces are drawn inside the board's frame only.
    if (eng::GameObject* cells = map->CellsObject.Get()) {
        BoardClip* clip = cells->GetComponent<BoardClip>();
        if (!clip) {
            clip = cells->AddComponent<BoardClip>();
        }
        clip->Bind(map, _session);
    }

    for (size_t i = 0; i < _strategiesList.size(); ++i) {
        _strategiesList[i]->OnInit(*this);
    }

    // A restored level places the camera itself.
    if (!player || !player->IsCurrentLevelSaved()) {
        MoveCameraToPos(StartCameraCell, false, {0.0f, 0.0f, 0.0f}, 1.0f);
        MoveCameraToArea(MatchBoardData().ActiveArea, true, BOARD_MOVE_TIME);
    }

    // Copied: hiding touches only cells, but the strategies' handlers may add areas meanwhile.
    const std::vector<rw::profile::FieldAreaData> areas = MatchBoardData().AreaData.Values();
    for (const rw::profile::FieldAreaData& area : areas) {
        if (area.BoardType == rw::profile::BoardType::Cave) {
            HideAreaFromSuperMap(area);
        }
    }

    SetBoardValue(BoardValueType::BVT_CheckLevel);

    using rw::core::EventManager;
    using rw::core::MethodContainer;
    EventManager::OnBattleWonMessageShowedEvent +=
        MethodContainer(this, &MatchBoard::OnBattleWonMessageShowed);
    EventManager::OnFaderChangedEvent += MethodContainer(this, &MatchBoard::FaderChanged);

    hintNeeded = true;
}

void MatchBoard::FitCameraToWidestArea() {
    eng::Camera* camera = GetCamera();
    if (!camera) {
        return;
    }
    int widest = 0;
    // The frame's columns, an edge obstacle's included, must fit the room; only the cells count
    // toward zooming out a wide level.
    int framed = 0;
    for (const rw::profile::FieldAreaData& area : MatchBoardData().AreaData.Values()) {
        // A cave is framed by its own rules, not by the side panels.
        if (area.BoardType != rw::profile::BoardType::Cave && area.BoundRectRB.x >= area.BoundRectTL.x) {
            widest = std::max(widest, area.BoundRectRB.x - area.BoundRectTL.x + 1);
            const auto [left, right] = FrameColumns(area);
            framed = std::max(framed, right - left + 1);
        }
    }
    // Only a wide level zooms out; a narrow one keeps the zoom the screen's profile gave
    // unless the screen's room between the HUD's side columns is too narrow for it at that zoom.
    float size = camera->orthographicSize;
    if (widest > BoardCameraScaler::FULL_VIEW_COLUMNS) {
        size = BoardCameraScaler::CameraSizeForColumns(widest);
    }
    camera->orthographicSize = std::max(size, BoardCameraScaler::CameraSizeToFit(framed));
}

void MatchBoard::AddCellToArea(Cell& cell, int levelNumber) {
    const int index = cell.AreaIndex;
    rw::profile::MatchLevelData& level = MatchBoardData();
    rw::profile::FieldAreaData* area = FindArea(index);
    if (!area) {
        const std::string layerName =
            index == 0 ? std::string(MatchConsts::CELL_MAIN) : eng::Cat(MatchConsts::CELL_NEW, "-", index);
        const Mapweave::Layer* layer = MapData ? MapData->GetLayer(layerName) : nullptr;
        // Cells take their area from these layers, so the layer is there; a plain one stands in
        // should a map ever lack it.
        Mapweave::Layer plain;
        plain.Name = layerName;
        // A battle area meets the opponent the battle rules choose for the player's level.
        rw::profile::UserData* player = _session->Player();
        const LevelRecords::EnemySkillFn enemySkill = [player] {
            return player ? rw::profile::BattleData::GetEnemySkillByLevel(*player, eng::Random::Rules())
                          : rw::profile::BattleEnemyLogicDifficult::Normal;
        };
        level.AreaData.Add(index, LevelRecords::MakeFieldAreaData(layer ? *layer : plain, index, levelNumber,
                                                                  level, enemySkill));
        area = FindArea(index);
    }
    const BoardPos pos = cell.BoardPos;
    area->BoundRectTL = {std::min(area->BoundRectTL.x, pos.x), std::min(area->BoundRectTL.y, pos.y)};
    area->BoundRectRB = {std::max(area->BoundRectRB.x, pos.x), std::max(area->BoundRectRB.y, pos.y)};
    area->CalcCenter();
}

void MatchBoard::FillForcedGroups(int levelNumber) {
    if (!MatchCore) {
        return;
    }
    std::vector<std::vector<BoardPos>>& sameType = MatchCore->ForcedSameTypeList();
    std::vector<ChipType>& types = MatchCore->ForcedTypeList();
    sameType.clear();
    types.clear();
    for (const ForcedGroup& group : ForcedGroups()) {
        if (group.level != levelNumber) {
            continue;
        }
        sameType.push_back(group.positions);
        // One unchosen entry per position, not per group: the rules read entry i for group i.
        types.insert(types.end(), group.positions.size(), ChipType::Reserved);
    }
}

void MatchBoard::BreakStartRuns() {
    if (!MapData || !MatchCore) {
        return;
    }
    const int width = MapData->Width;
    const int height = MapData->Height;
    // One pass along a line: the third equal ordinary piece of a run is re-rolled and the run
    // starts again after it.
    auto scanLine = [this](int count, auto cellAt) {
        ChipType runType = ChipType::None;
        int runLength = 0;
        for (int i = 0; i < count; ++i) {
            Cell* cell = cellAt(i);
            const ChipType type = cell ? cell->ChipType : ChipType::None;
            if (!IsOrdinaryPiece(type)) {
                runType = ChipType::None;
                runLength = 0;
            } else if (type == runType && runLength == 2) {
                BreakRunAt(*cell);
                runType = ChipType::None;
                runLength = 0;
            } else if (type == runType) {
                ++runLength;
            } else {
                runType = type;
                runLength = 1;
            }
        }
    };
    for (int y = 0; y < height; ++y) {
        scanLine(width, [this, y](int x) { return GetCell(x, y); });
    }
    for (int x = 0; x < width; ++x) {
        scanLine(height, [this, x](int y) { return GetCell(x, y); });
    }
}

void MatchBoard::BreakRunAt(Cell& cell) {
    const BoardPos pos = cell.BoardPos;
    std::vector<ChipType> excluded;
    for (const BoardPos step : {BoardPos{0, -1}, BoardPos{0, 1}, BoardPos{-1, 0}, BoardPos{1, 0}}) {
        if (const Cell* neighbour = GetCell(pos + step); neighbour && neighbour->IsChip()) {
            excluded.push_back(neighbour->ChipType);
        }
    }
    const ChipType before = cell.ChipType;
    ChipType chosen = MatchCore->GetRandomChipIdExcept(*this, cell.AreaIndex, excluded);
    if (std::find(excluded.begin(), excluded.end(), chosen) != excluded.end()) {
        // Every kind of the area's set is next to the cell (a set of four kinds or fewer): a
        // kind other than the run's own still breaks the run, which matters more here than
        // matching some other neighbour.
        chosen = MatchCore->GetRandomChipIdExcept(*this, cell.AreaIndex, {before});
    }
    if (!IsOrdinaryPiece(chosen)) {
        return;
    }
    cell.ChipType = chosen;
    cell.UpdateChipObject();
}

} // namespace rw::board
