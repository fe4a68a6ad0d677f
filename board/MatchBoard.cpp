#include "board/MatchBoard.h"

#include <algorithm>
#include <string>

#include "board/actions/FallCellAction.h"
#include "board/actions/MouseEnterCellAction.h"
#include "board/actions/MouseLeaveCellAction.h"
#include "board/input/BoardMouseMatchingState.h"
#include "board/model/CellTremble.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::profile::BoardType;

int FallCount() {
    return FallCellAction::FallCount();
}

// The match sounds stop rising after the eighth match of a cascade.
constexpr int kLastMatchSound = 8;
constexpr float kAllChipsClearedDelay = 1.0f;

} // namespace

MatchBoard::MatchBoard() : MatchBoard(LevelSession::ForRunningGame()) {}

MatchBoard::MatchBoard(std::shared_ptr<LevelSession> session)
    : _session(session ? std::move(session) : LevelSession::ForRunningGame()) {
    MouseState = std::make_shared<BoardMouseMatchingState>(this);
    if (eng::Engine::HasCurrent()) {
        EffectsContainer = eng::Engine::Current().CreateGameObject(EffectsContainerName);
    }
}

MatchBoard::~MatchBoard() {
    // Actions ending here may still call into the board (falls lower the movement count and
    // schedule refreshes), so both runners are emptied while every member is alive. An End
    // may queue new work; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        ResetActions();
        PowerUpWorker.ResetActions();
    }
}

void MatchBoard::SetMatchBoardData(std::shared_ptr<rw::profile::MatchLevelData> data) {
    _session->SetLevel(std::move(data));
}

// --- life cycle and the frame step

void MatchBoard::UnInit() {
    if (_unInitialized) {
        return;
    }
    _unInitialized = true;
    BoardState = GameBoardState::GBS_Unloading;
    // Every timer of the board ends here: delayed finishes, refreshes and power-up steps must
    // not fire on the next level's board or after the scene is gone.
    ResetActions();
    PowerUpWorker.ResetActions();
    SetBoardValue(BoardValueType::BVT_UnloadLevel);
    for (size_t i = 0; i < _strategiesList.size(); ++i) {
        _strategiesList[i]->OnUnInit();
    }
    _selectAction.reset();
    // The rules and the strategies may be the ones that asked for the tear-down, from their
    // own call: they are kept aside, not freed, until the board goes.
    if (MatchCore) {
        _retiredMatchCore = std::move(MatchCore);
    }
    MapData = nullptr;
    MouseState.reset();
    _camera.Reset();
    _selCell.Reset();
    CellOnMouse.Reset();
    JustSwapedCells.clear();
    for (auto& strategy : _strategiesList) {
        _retiredStrategies.push_back(std::move(strategy));
    }
    _strategiesList.clear();
    _refreshBoardSchedule.clear();
    if (eng::GameObject* container = EffectsContainer.Get(); container && eng::Engine::HasCurrent()) {
        eng::Engine::Current().Destroy(container);
    }
    EffectsContainer.Reset();
    using rw::core::EventManager;
    using rw::core::MethodContainer;
    EventManager::OnBattleWonMessageShowedEvent -=
        MethodContainer(this, &MatchBoard::OnBattleWonMessageShowed);
    EventManager::OnFaderChangedEvent -= MethodContainer(this, &MatchBoard::FaderChanged);
    // Last: the unload above still saves and reports through the profile.
    _session->Retire();
}

void MatchBoard::Update(float dt) {
    if (_unInitialized) {
        return;
    }
    UpdateHover();
    if (PauseType != BoardPauseType::BPT_Strategys) {
        const int activeArea = MatchBoardData().ActiveArea;
        if (!_refreshBoardSchedule.contains(activeArea) && FallCount() > 0) {
            Refresh(activeArea);
        }
        // Taken out first: an area scheduled by one of these refreshes is kept for the next
        // frame instead of being lost when the schedule is cleared.
        std::set<int> scheduled;
        scheduled.swap(_refreshBoardSchedule);
        for (int area : scheduled) {
            if (_unInitialized) {
                return;
            }
            Refresh(area);
        }
        if (_unInitialized) {
            return;
        }
        if (MatchCore) {
            MatchCore->Update(*this, dt);
        }
        for (size_t i = 0; i < _strategiesList.size(); ++i) {
            _strategiesList[i]->Update(*this, dt);
        }
        if (_unInitialized) {
            return;
        }
        AdvanceCellAnimations(dt);
        if (PauseType == BoardPauseType::BPT_Actions) {
            return;
        }
    }
    UpdateActions(dt);
    if (_unInitialized) {
        return;
    }
    PowerUpWorker.UpdateActions(dt);
}

bool MatchBoard::IsHoverable(const Cell* cell) const {
    return cell && !cell->Locked && cell->Enabled && cell->IsChip() && !cell->IsIce() && !cell->IsChain();
}

void MatchBoard::UpdateHover() {
    Cell* now = GetCellOnPoint(eng::Vec2{MousePos.x, MousePos.y});
    Cell* before = CellOnMouse.Get();
    if (now == before) {
        return;
    }
    if (before) {
        SetBoardValue(BoardValueType::BVT_OnCellMouseLeave, 0, 0.0f, before->BoardPos);
        if (IsHoverable(before) && !MousePressed) {
            if (before->MouseOverAction) {
                before->MouseOverAction->SetComplete();
            }
            AddParalelAction(std::make_shared<MouseLeaveCellAction>(before));
        }
    }
    CellOnMouse = now;
    if (now && IsHoverable(now) && !MousePressed) {
        if (now->MouseOverAction) {
            now->MouseOverAction->SetComplete();
        }
        AddParalelAction(std::make_shared<MouseEnterCellAction>(now));
    }
    SetBoardValue(BoardValueType::BVT_OnCellMouseEnter, 0, 0.0f, now ? now->BoardPos : BoardPos{-1, -1});
}

void MatchBoard::StartTremble(Cell& cell, float strength, float time) {
    cell.ChipTremble = std::make_unique<CellTremble>();
    cell.ChipTremble->StartTremble(strength, time);
    const eng::Handle<Cell> handle(&cell);
    if (std::find(_trembling.begin(), _trembling.end(), handle) == _trembling.end()) {
        _trembling.push_back(handle);
    }
}

void MatchBoard::AdvanceCellAnimations(float dt) {
    // Only the trembling cells need a step: walking the whole rectangle for them every frame
    // cost more than most frames' rules.
    std::erase_if(_trembling, [](const eng::Handle<Cell>& handle) {
        const Cell* cell = handle.Get();
        return !cell || !cell->ChipTremble;
    });
    if (_trembling.empty()) {
        return;
    }
    // Column by column, each from the top: a tremble draws from the cosmetic stream, so the
    // cells take their draws in that order. One row above the rectangle too: new pieces drop
    // in from there.
    std::sort(_trembling.begin(), _trembling.end(),
              [](const eng::Handle<Cell>& a, const eng::Handle<Cell>& b) {
                  const BoardPos pa = a.Get()->BoardPos;
                  const BoardPos pb = b.Get()->BoardPos;
                  return pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y;
              });
    const int x0 = static_cast<int>(ActiveRect.left);
    const int y0 = static_cast<int>(ActiveRect.top) - 1;
    for (const eng::Handle<Cell>& handle : _trembling) {
        Cell* cell = handle.Get();
        const BoardPos at = cell->BoardPos;
        if (at.x >= x0 && static_cast<float>(at.x) <= ActiveRect.right && at.y >= y0 &&
            static_cast<float>(at.y) <= ActiveRect.bottom) {
            cell->UpdateAnimations(dt);
        }
    }
}

// --- refreshes

void MatchBoard::SetMustRefresh(int areaIndex, rw::board::RefreshType type) {
    if (areaIndex == -1) {
        areaIndex = MatchBoardData().ActiveArea;
    }
    if (RefreshType != rw::board::RefreshType::RT_Humman) {
        RefreshType = type;
    }
    _refreshBoardSchedule.insert(areaIndex);
}

void MatchBoard::Refresh(int areaIndex) {
    rw::profile::MatchLevelData& data = MatchBoardData();
    const int remembered = data.ActiveArea;
    // Whatever happens inside (a strategy may throw), the real active area comes back.
    struct RestoreArea {
        MatchBoard& board;
        int area;
        ~RestoreArea() {
            board.MatchBoardData().ActiveArea = area;
            board.RecalcActiveArea();
        }
    } restore{*this, remembered};
    data.ActiveArea = areaIndex;
    RecalcActiveArea();

    std::vector<Cell*> aDelCell;
    if (MatchCore) {
        MatchCore->CheckBoard(*this, aDelCell);
    }
    if (!aDelCell.empty()) {
        OnMatch(RefreshType, _lastSelCel, aDelCell);
        if (RefreshType == rw::board::RefreshType::RT_Humman) {
            MatchHandled = true;
        }
    } else if (areaIndex == remembered && FallCount() == 0) {
        OnBoardSettled();
    }
    if (areaIndex == remembered) {
        RefreshType = rw::board::RefreshType::RT_None;
        _prevFallCount = FallCount();
    }
}

void MatchBoard::OnBoardSettled() {
    if (_unInitialized) {
        return;
    }
    rw::profile::MatchLevelData& data = MatchBoardData();
    data.CheckBadge([this](bool global) { return IsClearedAll(global); }, true);
    rw::profile::FieldAreaData* area = data.ActiveAreaData();
    if (area) {
        rw::profile::BadgeStatistic& badge = area->BadgeStatistic;
        if (badge.TriggeredBadge) {
            badge.TriggeredBadge = false;
            badge.TriggeredLevelTilesCleared = false;
            UpdateBoardStatistic(true);
        } else if (badge.TriggeredLevelTilesCleared) {
            badge.TriggeredLevelTilesCleared = false;
            UpdateBoardStatistic(true);
        }
    }
    // The statistics update may have moved to another area.
    area = data.ActiveAreaData();
    const BoardType boardType = area ? area->BoardType : BoardType::Normal;
    rw::profile::BadgeStatistic& levelBadge = data.BadgeStatistic;

    if (BoardState == GameBoardState::GBS_BlowingAllBeforeFinish) {
        if (MatchCore && MatchCore->IsFieldContainsBombsOrAmphoras(*this)) {
            MatchCore->BlowAllBombsBeforeFinish(*this);
        } else {
            FinishLevel(_finishBoardCommand);
        }
    } else if (levelBadge.AllCleared) {
        if (levelBadge.CaveState != rw::profile::ECaveState::Completed) {
            levelBadge.AllCleared = false;
            levelBadge.TriggeredLevelTilesCleared = false;
        } else if (boardType == BoardType::Normal) {
            levelBadge.AllCleared = false;
            levelBadge.TriggeredLevelTilesCleared = false;
            FinishLevel(BoardValueType::BVT_AllLevelStuffCleared);
        }
    } else if (levelBadge.ClearedLevelTiles < levelBadge.TotalLevelTiles ||
               BoardState != GameBoardState::GBS_Normal) {
        if (_cascadeCounter > 0) {
            SetBoardValue(BoardValueType::BVT_CascadesFinished);
            CheckOutOfMoves();
            _cascadeCounter = 0;
        }
    } else if (boardType == BoardType::Normal) {
        BoardState = GameBoardState::GBS_LevelTilesCleared;
        UpdateBoardStatistic(true);
        SetBoardValue(BoardValueType::BVT_AllLevelTilesCleared);
    }
    if (_unInitialized) {
        return;
    }

    if (boardType == BoardType::Challenge) {
        for (int x = static_cast<int>(ActiveRect.left); static_cast<float>(x) < ActiveRect.right; ++x) {
            for (int y = static_cast<int>(ActiveRect.top); static_cast<float>(y) < ActiveRect.bottom; ++y) {
                const Cell* cell = GetCell(x, y);
                if (cell && cell->IsChip()) {
                    return;
                }
            }
        }
        PauseType = BoardPauseType::BPT_Input;
        BoardState = GameBoardState::GBS_Win;
        AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this] { SetBoardValue(BoardValueType::BVT_AllChipsCleared); }, kAllChipsClearedDelay));
    } else if (boardType == BoardType::Battle && _prevFallCount != 0) {
        // The first settled refresh after a fall ends the battle move.
        if (MatchCore && MatchCore->IsFieldContainsBombsOrAmphoras(*this)) {
            MatchCore->BlowAllBombsBeforeFinish(*this);
        } else if (_changePlayerTriggered) {
            _changePlayerTriggered = false;
            rw::core::EventManager::Current().CallOnEndBattleTurn(
                std::make_shared<rw::core::EventData>("OnEndBattleTurn"));
        } else if (area && area->BattleData.IsPlayerMovesAgain()) {
            // The player's extra move has settled: the player may leave the battle again.
            area->BattleData.AllowExit();
        }
    }
}

// --- strategies and board events

void MatchBoard::AddBoardStrategy(std::unique_ptr<IBoardStrategy> strategy) {
    if (strategy) {
        _strategiesList.push_back(std::move(strategy));
    }
}

void MatchBoard::SetBoardValue(BoardValueType type) {
    SetBoardValue(type, 0, 0.0f, BoardPosZero);
}

void MatchBoard::SetBoardValue(BoardValueType type, int id, float value, BoardPos boardPos) {
    _currentBoardValue = type;
    // By position: a tear-down from inside a handler empties the list and ends the walk.
    for (size_t i = 0; i < _strategiesList.size(); ++i) {
        _strategiesList[i]->OnSetValue(*this, type, id, value, boardPos);
    }
}

void MatchBoard::OnMatch(rw::board::RefreshType type, BoardPos lastCell,
                         const std::vector<Cell*>& aDellCell) {
    for (size_t i = 0; i < _strategiesList.size(); ++i) {
        _strategiesList[i]->OnMatch(*this, type, lastCell, aDellCell);
    }
    if (MatchCore) {
        MatchCore->DestroyHints();
    }
    ++_cascadeCounter;
    rw::core::MusicManager::playSound(eng::Cat("match_create_", std::min(_cascadeCounter, kLastMatchSound)));
}

// --- cell queries

Cell* MatchBoard::GetCellOnPoint(eng::Vec2 screenPos) const {
    const eng::Camera* camera = _camera.Get();
    if (!camera || !MapData) {
        return nullptr;
    }
    // The board's screen positions grow upward from the bottom left; the camera's downward.
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    const eng::Vec3 world = camera->ScreenToWorldPoint({screenPos.x, screen.y - screenPos.y}, screen);
    const float column = (world.x * 100.0f + MatchConsts::HALF_CELL_SIZE.x) / MatchConsts::CELL_SIZE.x;
    const float row = (world.y * -100.0f - MatchConsts::HALF_CELL_SIZE.y) / MatchConsts::CELL_SIZE.y;
    // Far off the board (the pointer before the first press) must not overflow the cast.
    if (!(column > -2.0e9f && column < 2.0e9f && row > -2.0e9f && row < 2.0e9f)) {
        return nullptr;
    }
    return GetCell(static_cast<int>(column), static_cast<int>(row));
}

int MatchBoard::GetCellId(int x, int y) const {
    const Cell* cell = GetCell(x, y);
    if (cell && cell->IsChip()) {
        return static_cast<int>(cell->ChipType);
    }
    return static_cast<int>(rw::profile::ChipType::Reserved);
}

rw::profile::ChipType MatchBoard::GetRandomChipForCell(const Cell& cell) {
    if (!MatchCore) {
        return rw::profile::ChipType::None;
    }
    return MatchCore->GetNextChipId(*this, cell.BoardPos.x, cell.BoardPos.y, cell.AreaIndex);
}

eng::Vec3 MatchBoard::GetBoardPos() const {
    const eng::Camera* camera = _camera.Get();
    if (!camera) {
        return {0, 0, 0};
    }
    const eng::Vec3 p = camera->gameObject().transform().position();
    return {p.x * 100.0f, p.y * 100.0f, p.z * 100.0f};
}

eng::Camera* MatchBoard::GetCamera() const {
    return _camera.Get();
}

eng::Canvas* MatchBoard::GetCanvas() const {
    return _canvas.Get();
}

void MatchBoard::UpdateAnimationsShowing() {
    if (!MapData) {
        return;
    }
    const rw::profile::UserData* player = _session->Player();
    const bool show = player && player->ShowAnimations;
    for (int y = 0; y < MapData->Height; ++y) {
        for (int x = 0; x < MapData->Width; ++x) {
            Cell* cell = GetCell(x, y);
            if (cell && cell->AreaIndex >= 0 && cell->IsChip()) {
                cell->UpdateAnimationShowing(show);
            }
        }
    }
}

void MatchBoard::FaderChanged(const rw::core::EventDataPtr& data) {
    if (data && data->Has(rw::core::EventKeys::hint)) {
        hintNeeded = data->Get<bool>(rw::core::EventKeys::hint);
    }
}

void MatchBoard::InitChipForChallenge(Cell& cell) {
    if (cell.ChipType == rw::profile::ChipType::AvailableForPlacement) {
        cell.ChipType = rw::profile::ChipType::Reserved;
    }
}

} // namespace rw::board
