/*
 * Turns board messages into a level result. OnInit counts the goals into the level data and
 * subscribes one global event. OnSetValue then routes the messages it knows to the win,
 * out-of-moves or no-more-move path, and each path starts by putting away an active power-up. A
 * win sets a flag and tries to open the summary; Update repeats that try through _summaryRetryLeft
 * while something holds it back. Shared hooks, which may be empty, carry the figures out to the
 * statistics record. OnUnInit removes the subscription and the pending retry before it drops the
 * board pointer.
 */
#include "rules/strategies/StatisticStrategy.h"

#include <memory>
#include <string>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Blocker.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UiInterfaces.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/Reshuffle.h"

namespace rw::rules {

namespace {

using rw::board::BoardValueType;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::MethodContainer;
using FORM_ID = rw::core::UIConsts::FORM_ID;
namespace Keys = rw::core::EventKeys;

// The hooks live in a function-local static, so they are built on the first call and are ready
// even if another static object's constructor asks for them. SetLevelStatistics writes through
// this same reference.
StatisticStrategy::LevelStatistics& StatisticsHooks() {
    static StatisticStrategy::LevelStatistics hooks;
    return hooks;
}

void BindStatistics() {
    // An empty std::function tests false, so an unwired hook is skipped; calling it without the
    // test would throw std::bad_function_call.
    if (const auto& bind = StatisticsHooks().bindStatisticToServerStats) {
        bind();
    }
}

void SetSessionData(std::string_view key, std::string_view value) {
    if (const auto& set = StatisticsHooks().setSessionData) {
        set(key, value);
    }
}

// The window of that form among the object and everything below it, hidden ones included.
rw::core::IWindow* FindWindow(eng::GameObject* object, FORM_ID form) {
    // Ends the search for a null canvas, which TryToOpenLevelSummary passes when neither the board
    // nor the engine supplies one.
    if (!object) {
        return nullptr;
    }
    // The object itself is tested before its children, and the search goes depth first, so a
    // window nearer the root on the same branch wins over one nested inside it.
    if (rw::core::IWindow* window = rw::core::WindowOf(object); window && window->FormID == form) {
        return window;
    }
    for (eng::GameObject* child : object->children()) {
        if (rw::core::IWindow* window = FindWindow(child, form)) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

// Replaces both hooks together: a hook left empty in the argument becomes unset, whatever was
// there before. Passing a default LevelStatistics clears them.
void StatisticStrategy::SetLevelStatistics(LevelStatistics statistics) {
    StatisticsHooks() = std::move(statistics);
}

const StatisticStrategy::LevelStatistics& StatisticStrategy::Statistics() {
    return StatisticsHooks();
}

StatisticStrategy::~StatisticStrategy() {
    Unsubscribe();
}

void StatisticStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                                const std::vector<rw::board::Cell*>&) {}

void StatisticStrategy::Update(MatchBoard&, float dt) {
    _worker.UpdateActions(dt);
    // Counted here, once a frame, and not as an action that queues its own retry: the runner
    // updates an action added during its step in that same step, so with a frame as long as the
    // retry delay the retry would fire again and again within one frame and never return.
    if (_summaryRetryLeft > 0) {
        // With the delay of 0.1 s and frames of 0.04 s the rest goes 0.06, 0.02, -0.02, so the
        // third frame tries again. The rest is put to 0 before the try, because the try may set it
        // to the full delay once more; zeroing it afterwards would cancel that next retry.
        _summaryRetryLeft -= dt;
        if (_summaryRetryLeft <= 0) {
            _summaryRetryLeft = 0;
            TryToOpenLevelSummary();
        }
    }
}

void StatisticStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    CalculateTilesToClearCount(board);
    // The flag keeps a second OnInit without a tear-down from adding the handler twice, which
    // would ask for the window twice per event.
    if (!_subscribed) {
        _subscribed = true;
        EventManager::OnNeedOpenRESURRECTEvent +=
            MethodContainer(this, &StatisticStrategy::OnNeedOpenRESURRECTEvent);
    }
}

// Adds to the counters and does not zero them first, so they must start at zero: a second run over
// the same level data would count every goal twice. The level total and the area's own record are
// filled in one pass over the map's width and height.
void StatisticStrategy::CalculateTilesToClearCount(rw::board::MatchBoard& board) {
    using rw::profile::CellType;
    using rw::profile::TileType;
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    rw::profile::BadgeStatistic& total = level.BadgeStatistic;
    const rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            const rw::board::Cell* cell = board.GetCell(x, y);
            // Cells of an area without an entry in AreaData are left out of the level totals as
            // well, not just out of the per-area figures.
            if (!cell || !level.AreaData.ContainsKey(cell->AreaIndex)) {
                continue;
            }
            rw::profile::FieldAreaData& area = level.AreaData[cell->AreaIndex];
            rw::profile::BadgeStatistic& local = area.BadgeStatistic;
            const bool underBlocker = cell->ContainsUnderBlockerTile;
            // A level tile counts whether it lies open or under a blocker. A cell whose blocker
            // hides a TT_LevelTile therefore adds one to TotalLevelTiles, and being in the first
            // branch it is not counted as ground too.
            if (cell->TileType == TileType::TT_LevelTile ||
                (underBlocker && cell->UnderBlockerTileType == TileType::TT_LevelTile)) {
                ++total.TotalLevelTiles;
                ++local.TotalLevelTiles;
            } else if (cell->TileType == TileType::TT_Ground || cell->TileType == TileType::TT_Grass ||
                       cell->TileType == TileType::TT_Sand || underBlocker) {
                ++total.GroundTilesTotal;
                ++local.GroundTilesTotal;
                if (cell->TileType == TileType::TT_Sand) {
                    ++total.TotalSand;
                } else if (cell->TileType == TileType::TT_Grass) {
                    ++total.TotalGrass;
                } else if (cell->TileType == TileType::TT_Ground) {
                    ++total.TotalCratesAndDirt;
                }
            }
            // Cave areas contribute their tiles above, but none of the fog, iron bars, chains and
            // crates below.
            if (area.BoardType == rw::profile::BoardType::Cave) {
                continue;
            }
            if (cell->CellType == CellType::CT_Fog) {
                ++total.totalFogTiles;
            } else if (cell->CellType == CellType::CT_IronBars) {
                ++total.TotalIronBars;
                ++local.TotalIronBars;
            }
            // Chains are summed by their value, not by cell: a cell with Chain 2 adds 2 to both
            // totals.
            if (cell->Chain > 0) {
                total.TotalChains += cell->Chain;
                local.TotalChains += cell->Chain;
            }
            const bool crateTile = cell->TileType == TileType::TT_Crate ||
                                   cell->TileType == TileType::TT_Dirt ||
                                   cell->TileType == TileType::TT_TopDirt;
            const eng::GameObject* blockerObject = cell->BlockerObject.Get();
            const rw::board::Blocker* blocker =
                blockerObject ? blockerObject->GetComponent<rw::board::Blocker>() : nullptr;
            // Both tests share one condition, so a crate cell that also carries a crate blocker
            // still counts once. A crate or dirt tile alone is not enough; the cell type must be
            // CT_Crate too.
            if ((crateTile && cell->CellType == CellType::CT_Crate) ||
                (blocker && blocker->BlockerType == TileType::TT_Crate)) {
                ++total.TotalCratesAndDirt;
                ++local.TotalCratesAndDirt;
            }
        }
    }
}

void StatisticStrategy::OnUnInit() {
    Unsubscribe();
    _worker.ResetActions();
    // Clearing the rest stops Update from trying to open a summary for a board that is gone.
    _summaryRetryLeft = 0;
    _board = nullptr;
}

void StatisticStrategy::Unsubscribe() {
    if (_subscribed) {
        _subscribed = false;
        EventManager::OnNeedOpenRESURRECTEvent -=
            MethodContainer(this, &StatisticStrategy::OnNeedOpenRESURRECTEvent);
    }
}

void StatisticStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, rw::board::BoardPos) {
    // Three different messages mean a win, and more than one of them can arrive for the same
    // board; OnWin lets only the first through.
    switch (type) {
    case BoardValueType::BVT_AllLevelStuffCleared:
    case BoardValueType::BVT_AllChipsCleared:
    case BoardValueType::BVT_BattleLevelFinished:
        OnWin(board);
        break;
    case BoardValueType::BVT_OutOfMoves:
        OnOutOfMoves(board);
        break;
    case BoardValueType::BVT_NoMoreMove:
        OnNoMoreMove(board);
        break;
    default:
        break;
    }
}

void StatisticStrategy::OnWin(MatchBoard& board) {
    if (_statisticWindowShowed) {
        return;
    }
    _board = &board;
    HidePowerUpCursor(board);
    BindStatistics();
    SetSessionData(WinKey, WinValue);
    if (rw::profile::UserData* player = board.Session().Player()) {
        player->LastLevelWinTrigger = true;
        ++player->AdShowLevelCounter;
        player->IsLevelWin = true;
    }
    // State and flag are set before the summary is tried, since the try may only arm a retry: a
    // repeated win message during the wait must already find the win handled.
    board.BoardState = rw::board::GameBoardState::GBS_Win;
    _statisticWindowShowed = true;
    TryToOpenLevelSummary();
}

// Needs a non-null _board; TryToOpenLevelSummary checks that before it calls.
bool StatisticStrategy::MustWaitForLevelSummary() const {
    const rw::core::GameManager* root = _board->Session().Root();
    if (root && root->GameFlow && root->GameFlow->IsSomeWindow()) {
        return true;
    }
    const rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (level.FlyingItemToInventory) {
        return true;
    }
    const rw::profile::BadgeStatistic& goals = level.BadgeStatistic;
    const bool bannerDue = goals.TotalLevelTiles > 0 && goals.GetResultOfClearedGoldTiles();
    return bannerDue && !level.GoldTilesClearedAnimShowed;
}

void StatisticStrategy::TryToOpenLevelSummary() {
    if (!_board) {
        return;
    }
    if (MustWaitForLevelSummary()) {
        _summaryRetryLeft = SummaryRetryDelay;
        return;
    }
    // The save event and the settings save come once the waiting is over and before the window
    // opens, so a held-back try does not save at every retry.
    EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
    rw::core::GameManager* root = _board->Session().Root();
    if (root && root->Settings) {
        root->Settings->Save();
    }
    // The board's own canvas is preferred; the look-up by name is the fallback for a board without
    // one, and it runs only when an engine exists.
    eng::GameObject* canvas = nullptr;
    if (const eng::Canvas* boardCanvas = _board->GetCanvas()) {
        canvas = &boardCanvas->gameObject();
    } else if (eng::Engine::HasCurrent()) {
        canvas = eng::Engine::Current().Find(rw::board::MatchManager::CanvasObjectName);
    }
    if (rw::core::IWindow* summary = FindWindow(canvas, FORM_ID::STATISTIC_WINDOW)) {
        summary->OpenForm(nullptr);
    }
    // Set even when no summary window was found, so the board is held after the win either way.
    _board->DoNotUpdate = true;
}

// Records the loss only and opens no window; the offer of more moves comes through
// OnNeedOpenRESURRECTEvent.
void StatisticStrategy::OnOutOfMoves(MatchBoard& board) {
    HidePowerUpCursor(board);
    if (rw::profile::UserData* player = board.Session().Player()) {
        player->LastLevelWinTrigger = false;
    }
    SetSessionData(WinKey, LossValue);
    BindStatistics();
}

void StatisticStrategy::OnNoMoreMove(MatchBoard& board) {
    HidePowerUpCursor(board);
    const TutorialGate& tutorials = MatchStrategy::Tutorials();
    // An unset hook counts as no tutorial fader, so the reshuffle goes ahead.
    if (tutorials.faderIsActivated && tutorials.faderIsActivated()) {
        return;
    }
    // A challenge board keeps its pieces: running out of moves there is its own end.
    if (const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
        area && area->BoardType == rw::profile::BoardType::Challenge) {
        return;
    }
    // Input is held before the notice is raised, as the board stays on screen for ReshuffleDelay
    // before its pieces change.
    board.PauseType = rw::board::BoardPauseType::BPT_Input;
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::RESHUFFLE_ANIMATION);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
    // On the board's own runner, so a board torn down meanwhile never reshuffles.
    MatchBoard* target = &board;
    board.AddParalelAction(
        std::make_shared<rw::core::ExecuteAction>([target] { Reshuffle(*target); }, ReshuffleDelay));
}

void StatisticStrategy::HidePowerUpCursor(MatchBoard& board) {
    using rw::profile::PowerUpType;
    // With no active power-up there is no cursor to remove, and the event is not raised.
    if (board.ActivePowerUp == PowerUpType::None) {
        return;
    }
    // The runner has no way to break its actions from outside: ending them stops them too.
    board.PowerUpWorker.ResetActions();
    // What the power-ups' own cursor detach raises.
    auto data = std::make_shared<EventData>("OnRemoveMatch3Cursor");
    // The cursor is named after the active power-up, so ActivePowerUp must still hold its value
    // here.
    data->Set(Keys::cursor, rw::profile::EnumName(board.ActivePowerUp));
    if (board.ActivePowerUp == PowerUpType::Morningstar) {
        data->Set(Keys::show_original, true);
    }
    EventManager::Current().CallOnRemoveMatch3Cursor(data);
    board.IsPowerupDragging = false;
}

void StatisticStrategy::OnNeedOpenRESURRECTEvent(const rw::core::EventDataPtr&) {
    // Moves added since the counter asked (boots, a purchase) leave nothing to offer.
    if (!_board || _board->MatchBoardData().MoveCount != 0) {
        return;
    }
    // The manager is optional: if a link from the root to it is absent, the window is still asked
    // for, only without the board key.
    rw::board::MatchManager* manager = nullptr;
    if (rw::core::GameManager* root = _board->Session().Root()) {
        if (rw::core::ProjectCoreHelper* helper = root->projectHelper.Get()) {
            manager = helper->matchManager.Get();
        }
    }
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::RESURRECT_WINDOW);
    if (manager) {
        data->Set(Keys::board, manager);
    }
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void StatisticStrategy::OnLevelComplete(MatchBoard&) {}

} // namespace rw::rules
