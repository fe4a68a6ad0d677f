/*
 * Drives a battle as a chain of events and delayed steps, with no loop of its own: the camera's
 * arrival gives the player the turn, the end of a turn schedules the change of side, and the
 * opponent's step schedules itself again when no swap is found. Attack landings run beside this
 * chain and alone decide a win or a loss. The turn, the meters and the exit lock live in the
 * active area's battle record, which delayed steps look up again when they fire. OnInit must come
 * first, because it sets the board and subscribes the handlers.
 */
#include "rules/strategies/BattleLevelStrategy.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "board/BoardShaker.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/UIConsts.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/QuestsSO.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::BattleData;
using rw::profile::BattlePlayer;
using rw::profile::BoardType;
using rw::profile::FieldAreaData;
using Quest = rw::profile::QuestsSO::QuestRequirement;
using FORM_ID = rw::core::UIConsts::FORM_ID;
namespace Keys = rw::core::EventKeys;

// The battle side of a payload value, sent as the enumeration or as its number.
std::optional<BattlePlayer> ReadPlayer(const EventDataPtr& data, const char* key) {
    // A null payload, an absent key and a value of another type all end as nullopt, so the caller
    // decides what that means.
    const rw::core::EventValue* value = data ? data->Find(key) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    if (auto side = value->TryAs<BattlePlayer>()) {
        return side;
    }
    if (auto number = value->TryAs<int32_t>()) {
        return static_cast<BattlePlayer>(*number);
    }
    return std::nullopt;
}

// Accepts a whole number as well, so a damage sent as 12 reads as 12.0. The attack handler turns
// nullopt into 0 damage.
std::optional<float> ReadFloat(const EventDataPtr& data, const char* key) {
    const rw::core::EventValue* value = data ? data->Find(key) : nullptr;
    if (!value) {
        return std::nullopt;
    }
    if (auto f = value->TryAs<float>()) {
        return f;
    }
    if (auto number = value->TryAs<int32_t>()) {
        return static_cast<float>(*number);
    }
    return std::nullopt;
}

} // namespace

// The subscribed flag makes this do nothing after OnUnInit. Without OnUnInit it removes handlers
// that would otherwise point at a destroyed strategy.
BattleLevelStrategy::~BattleLevelStrategy() {
    Unsubscribe();
}

// The flag keeps a second OnInit, with no OnUnInit between, from adding the handlers again.
void BattleLevelStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    using S = BattleLevelStrategy;
    EventManager::OnEndBattleTurn += MethodContainer(this, &S::OnEndBattleTurn);
    EventManager::OnAtackAnimationComplete += MethodContainer(this, &S::OnAtackAnimationComplete);
    EventManager::OnRestartBattleLevelConfirmClickedEvent +=
        MethodContainer(this, &S::OnRestartBattleLevelConfirmClickedEvent);
    EventManager::OnBattleWonMessageShowedEvent += MethodContainer(this, &S::OnBattleWonMessageShowedEvent);
    EventManager::OnBattleLeaveEvent += MethodContainer(this, &S::OnBattleLeaveEvent);
    _subscribed = true;
}

void BattleLevelStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    using S = BattleLevelStrategy;
    // The removals mirror the additions in Subscribe, each built from the same object and method.
    // A new event needs a line in both places.
    EventManager::OnEndBattleTurn -= MethodContainer(this, &S::OnEndBattleTurn);
    EventManager::OnAtackAnimationComplete -= MethodContainer(this, &S::OnAtackAnimationComplete);
    EventManager::OnRestartBattleLevelConfirmClickedEvent -=
        MethodContainer(this, &S::OnRestartBattleLevelConfirmClickedEvent);
    EventManager::OnBattleWonMessageShowedEvent -= MethodContainer(this, &S::OnBattleWonMessageShowedEvent);
    EventManager::OnBattleLeaveEvent -= MethodContainer(this, &S::OnBattleLeaveEvent);
    _subscribed = false;
}

// ---------------------------------------------------------------- the strategy contract

void BattleLevelStrategy::OnMatch(MatchBoard& board, rw::board::RefreshType, BoardPos,
                                  const std::vector<Cell*>&) {
    // While the battle says the player moves again, a match locks the exit. It opens again in
    // SwapPlayers or in the delayed step of OnEndBattleTurn.
    FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (area && area->BoardType == BoardType::Battle && area->BattleData.IsPlayerMovesAgain()) {
        area->BattleData.NotAllowExit();
    }
}

void BattleLevelStrategy::Update(MatchBoard&, float dt) {
    if (_actionWorker.HasActions()) {
        _actionWorker.UpdateActions(dt);
    }
}

// Resets only the strategy's own state. The turn and the opponent's skill are set on arrival at a
// battle board, and the opponent's move counter is deliberately left out of any reset here.
void BattleLevelStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    _active = false;
    _noMoveTries = 0;
    board.SetPlayerMadeMoveInBattle(false);
    Subscribe();
}

void BattleLevelStrategy::OnUnInit() {
    Unsubscribe();
    _actionWorker.ResetActions();
    _active = false;
}

void BattleLevelStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos) {
    switch (type) {
    case BoardValueType::BVT_CameraMovesToBoard: {
        FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
        // FinishLevel changes a won area's type to None, so moving the camera back to it starts no
        // new turn.
        _active = area && area->BoardType == BoardType::Battle;
        if (_active) {
            ArriveOnBattleBoard(*area);
        }
        break;
    }
    case BoardValueType::BVT_RestoreLevel: {
        // A won battle stays closed, and the level goes on where the player came from.
        bool anyWon = false;
        // Reads the battle record and not the area's type, since a win has changed that type to
        // None. Each won battle gets its fog again, but the camera moves once, after the loop.
        for (FieldAreaData& area : board.MatchBoardData().AreaData.Values()) {
            if (area.BattleData.IsBattle && area.BattleData.Finished) {
                CreateFog(board.GetCell(area.Center));
                anyWon = true;
            }
        }
        if (anyWon) {
            board.MoveCameraToArea(board.MatchBoardData().PrevArea, true, MatchBoard::BOARD_MOVE_TIME);
        }
        break;
    }
    default:
        break;
    }
}

void BattleLevelStrategy::OnLevelComplete(MatchBoard&) {}

// ---------------------------------------------------------------- helpers

FieldAreaData* BattleLevelStrategy::ActiveBattleArea() {
    // The common gate of the turn and attack handlers. A win sets the area's type to None, so from
    // then on this returns null and steps still waiting end here, before they look at Finished.
    if (!_board || _board->IsUnInitialized()) {
        return nullptr;
    }
    FieldAreaData* area = _board->MatchBoardData().ActiveAreaData();
    return area && area->BoardType == BoardType::Battle && area->BattleData.IsBattle ? area : nullptr;
}

// The pointer leads into the record of the area active at this moment. Delayed steps must call
// this again and not capture the result, because the active area can change while they wait.
BattleData* BattleLevelStrategy::ActiveBattle() {
    FieldAreaData* area = ActiveBattleArea();
    return area ? &area->BattleData : nullptr;
}

// Steps are added in parallel, so their delays run side by side: after a first arrival the intro
// window comes at 1 s and the hints at 2 s, not at 3 s.
void BattleLevelStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

bool BattleLevelStrategy::TutorialWindowShowing() const {
    const rw::core::GameManager* root = _board ? _board->Session().Root() : nullptr;
    return root && root->GameFlow && root->GameFlow->showingTutorialWindow;
}

void BattleLevelStrategy::RaiseChangeBattlePlayer(BattlePlayer player) {
    auto data = std::make_shared<EventData>("OnChangeBattlePlayer");
    data->Set(Keys::Player, player);
    EventManager::Current().CallOnChangeBattlePlayer(data);
}

// An ordinary update carries a null payload, so listeners must accept one. Only a restart sends
// data, with the isrestart key.
void BattleLevelStrategy::RaiseUpdateBattleProgress(bool restart) {
    EventDataPtr data;
    if (restart) {
        data = std::make_shared<EventData>("OnUpdateBattleProgress");
        data->Set(Keys::isrestart, true);
    }
    EventManager::Current().CallOnUpdateBattleProgress(data);
}

// The need for hints and the tutorial window are judged now. Whose turn it is and whether the
// battle is over are judged when the delay ends, since both can change meanwhile.
void BattleLevelStrategy::ScheduleHints() {
    const BattleData* battle = ActiveBattle();
    if (!battle || !battle->needHints || TutorialWindowShowing()) {
        return;
    }
    After(HintsDelay, [this] {
        const BattleData* now = ActiveBattle();
        if (now && !now->Finished && now->ActiveBattlePlayer == BattlePlayer::Player) {
            CreateHints();
        }
    });
}

// ---------------------------------------------------------------- arrival and turns

void BattleLevelStrategy::ArriveOnBattleBoard(FieldAreaData& area) {
    BattleData& battle = area.BattleData;
    // Every arrival gives the turn to the player, also when the last visit ended during the
    // opponent's turn.
    _board->SetPlayerMadeMoveInBattle(false);
    battle.ActiveBattlePlayer = BattlePlayer::Player;
    battle.AllowExit();
    _noMoveTries = 0;
    // Raised after the record is updated, so a listener that reads the battle finds the player's
    // turn already set.
    RaiseChangeBattlePlayer(BattlePlayer::Player);
    ScheduleHints();
    RaiseUpdateBattleProgress(false);
    _enemyLogic.Skill = battle.EnemySkill;
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    // The flag belongs to the level, not the area, so the window opens for the first battle board
    // visited only. It is set before the delay, so a second arrival within that second schedules
    // no second window.
    if (!level.BattleWasVisited) {
        level.BattleWasVisited = true;
        After(IntroWindowDelay, [this] { ShowWindowBeforeBattle(); });
    }
}

void BattleLevelStrategy::OnEndBattleTurn(const EventDataPtr&) {
    BattleData* battle = ActiveBattle();
    if (!battle || battle->Finished) {
        return;
    }
    if (!battle->OpponentSkipsNextMove) {
        After(SwapPlayersDelay, [this] { SwapPlayers(); });
        return;
    }
    // The last attack stunned: the side that made it moves again, without a turn notice.
    _board->SetPlayerMadeMoveInBattle(false);
    // Cleared as soon as it is used, so one stun gives one extra move. Left set, it would keep the
    // turn on the same side at every end of turn.
    battle->OpponentSkipsNextMove = false;
    // The exit stays locked while the extra move is pending. For the player the delayed step below
    // opens it again.
    battle->NotAllowExit();
    if (battle->ActiveBattlePlayer == BattlePlayer::Enemy) {
        After(EnemyMoveDelay, [this] { MakeEnemyMatch(); });
    } else {
        After(PlayerAgainDelay, [this] {
            BattleData* now = ActiveBattle();
            if (!now || now->Finished || now->ActiveBattlePlayer != BattlePlayer::Player) {
                return;
            }
            now->AllowExit();
            // Hints are drawn directly, because the 2 s wait has already passed. ScheduleHints
            // would add its own 2 s and show them after 4 s.
            if (now->needHints) {
                CreateHints();
            }
        });
    }
}

// Flips the side from the one now recorded, so it must run once per finished turn. OnNoEnemyMove
// also calls it to hand the turn back.
void BattleLevelStrategy::SwapPlayers() {
    BattleData* battle = ActiveBattle();
    if (!battle || battle->Finished) {
        return;
    }
    if (battle->IsPlayerMovesAgain()) {
        battle->AllowExit();
    }
    if (battle->ActiveBattlePlayer == BattlePlayer::Enemy) {
        _board->SetPlayerMadeMoveInBattle(false);
        battle->ActiveBattlePlayer = BattlePlayer::Player;
        battle->AllowExit();
        ScheduleHints();
    } else {
        battle->NotAllowExit();
        battle->ActiveBattlePlayer = BattlePlayer::Enemy;
        // Each opponent turn starts with its full number of retries.
        _noMoveTries = 0;
        // From the board coming to rest, the opponent's swap follows after 0.5 + 1.0 + 0.4 = 1.9
        // s.
        After(EnemyMoveDelay, [this] { MakeEnemyMatch(); });
    }
    // Comes after both branches, so the notice names the side that moves next, not the one that
    // has finished.
    RaiseChangeBattlePlayer(battle->ActiveBattlePlayer);
}

void BattleLevelStrategy::MakeEnemyMatch() {
    BattleData* battle = ActiveBattle();
    // A step left over from an earlier visit finds the player's turn: it must not move.
    if (!battle || battle->Finished || battle->ActiveBattlePlayer != BattlePlayer::Enemy) {
        return;
    }
    battle->NotAllowExit();
    // True means only that a swap was chosen. A refusal by the board comes later through the
    // callback, which leads to the same retry path as finding no swap.
    if (_enemyLogic.MakeMove(*_board, _actionWorker, [this] { OnNoEnemyMove(); })) {
        _noMoveTries = 0;
        return;
    }
    OnNoEnemyMove();
}

void BattleLevelStrategy::OnNoEnemyMove() {
    BattleData* battle = ActiveBattle();
    if (!battle || battle->Finished || battle->ActiveBattlePlayer != BattlePlayer::Enemy) {
        return;
    }
    // The board's own search reshuffles a board without moves after its still spell; try
    // again until then, and give the turn back rather than stall.
    if (++_noMoveTries <= NoMoveRetries) {
        After(NoMoveRetryDelay, [this] { MakeEnemyMatch(); });
        return;
    }
    eng::Log::Info(std::string(NoEnemyMoveText));
    _noMoveTries = 0;
    // The guard above ensures that the side is still the opponent, so this call passes the turn to
    // the player and raises the usual notice.
    SwapPlayers();
}

void BattleLevelStrategy::AllowExit() {
    if (BattleData* battle = ActiveBattle()) {
        battle->AllowExit();
    }
}

// ---------------------------------------------------------------- attacks, win and loss

void BattleLevelStrategy::OnAtackAnimationComplete(const EventDataPtr& data) {
    BattleData* battle = ActiveBattle();
    // A landing after the battle is decided changes nothing: no second window, prize or count.
    if (!battle || battle->Finished) {
        return;
    }
    const std::optional<BattlePlayer> attacker = ReadPlayer(data, Keys::atacker);
    // Negative damage becomes 0, so an attack can never refill a meter.
    const float damage = std::max(0.0f, ReadFloat(data, Keys::damage).value_or(0.0f));
    if (attacker == BattlePlayer::Player) {
        if (battle->EnemyMeter <= 0.0f) {
            return;
        }
        // Stops at 0: a meter of 10 hit for 25 ends at 0, not -15, and the test below then sees
        // the win.
        battle->EnemyMeter = std::max(0.0f, battle->EnemyMeter - damage);
        if (battle->EnemyMeter <= 0.0f) {
            rw::profile::MatchLevelData& level = _board->MatchBoardData();
            // The limits are strict and add up: a win with 60 left counts for both health quests,
            // one with exactly 50 only for the first, and one with 30 for neither.
            if (battle->PlayerMeter > 30.0f) {
                rw::board::ActionTools::AddQuestCounter(level, Quest::WinBattleHealth30);
            }
            if (battle->PlayerMeter > 50.0f) {
                rw::board::ActionTools::AddQuestCounter(level, Quest::WinBattleHealth50);
            }
            rw::board::ActionTools::AddQuestCounter(level, Quest::WinBattles);
            FinishLevel(GameBoardState::GBS_Win);
        }
    } else {
        if (battle->PlayerMeter <= 0.0f) {
            return;
        }
        battle->PlayerMeter = std::max(0.0f, battle->PlayerMeter - damage);
        if (battle->PlayerMeter <= 0.0f) {
            FinishLevel(GameBoardState::GBS_Failed);
        }
    }
    // Also runs after a deciding hit, so listeners get the window's event first and the progress
    // update after it.
    RaiseUpdateBattleProgress(false);
    if (rw::board::MatchBoardShaker* shaker = _board ? _board->BoardShaker.Get() : nullptr) {
        shaker->ShakeBoard(ShakeStrength, ShakeTime);
    }
}

void BattleLevelStrategy::FinishLevel(GameBoardState state) {
    FieldAreaData* area = ActiveBattleArea();
    if (!area) {
        return;
    }
    // Any state other than a win is treated as a loss. Finished and the area's type stay as they
    // are, so the restart handler can still find this battle.
    if (state != GameBoardState::GBS_Win) {
        rw::core::MusicManager::playSound(LoseSound);
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::form, FORM_ID::CONFIRM_WINDOW)
            .Set(Keys::type, std::string("confirm_replay_battle"))
            .Set(Keys::parameter, std::string("battle"));
        EventManager::Current().CallOnOpenFormNeededEvent(data);
        return;
    }
    rw::core::MusicManager::playSound(WinSound);
    // From here on ActiveBattleArea returns null, so the rest of the method works through the area
    // pointer taken at the start.
    area->BoardType = BoardType::None;
    area->BattleData.Finished = true;
    // Kept for OnBattleWonMessageShowedEvent, which pays the gold at this cell once the window has
    // been shown.
    ABoardPos = area->Center;
    Cell* centre = _board->GetCell(area->Center);
    CreateFog(centre);
    auto ui = std::make_shared<EventData>("OnChangeBoardUIEvent");
    ui->Set(Keys::chipsSet, static_cast<int32_t>(area->ChipsSet))
        .Set(Keys::UpdateBoardUI, true)
        .Set(Keys::BoardType, BoardType::None);
    EventManager::Current().CallOnChangeBoardUIEvent(ui);
    CallBattleWonWindow();
    AddCheckMarkToWonBattleBoard();
}

// Shared by a fresh win and a restored level, so a closed battle looks the same in both. The
// effect hangs under the cell's object, and the zero local position puts it on the cell.
void BattleLevelStrategy::CreateFog(Cell* cell) {
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (!cell || !cache) {
        return;
    }
    if (eng::GameObject* effect = cache->InstantiateBoardEffect(BlockedEffect, &cell->gameObject())) {
        effect->transform().localPosition = {0, 0, 0};
    }
}

void BattleLevelStrategy::CallBattleWonWindow() {
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::CONFIRM_WINDOW)
        .Set(Keys::type, std::string("battle_won"))
        .Set(Keys::parameter, std::string());
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void BattleLevelStrategy::CallReplayWindow() {
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::RESURRECT_WINDOW).Set(Keys::battle, true);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// Names the battle type outright, because the area's own type is already None when this is sent.
void BattleLevelStrategy::AddCheckMarkToWonBattleBoard() {
    auto data = std::make_shared<EventData>("OnShowLevelTilesClearedNotify");
    data->Set(Keys::Type, MatchBoard::ClearedTilesNotifyType::BoardCleared)
        .Set(Keys::BoardType, BoardType::Battle)
        .Set(Keys::mark_minimap, true);
    EventManager::Current().CallOnShowLevelTilesClearedNotify(data);
}

void BattleLevelStrategy::ShowWindowBeforeBattle() {
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::CAVE_BATTLE_WINDOW)
        .Set(Keys::setting, std::string("battle"))
        .Set(Keys::prize, static_cast<int32_t>(rw::profile::Consts::GOLD_PER_BATTLE))
        .Set(Keys::ailevel, _enemyLogic.Skill);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void BattleLevelStrategy::CreateHints() {
    if (!_board || !_board->MatchCore) {
        return;
    }
    // Old outlines go before the search, so none of them stay on the board when no pair is found.
    _board->MatchCore->DestroyHints();
    // Outlines are drawn by MatchStrategy, so a board with another kind of match core shows none.
    auto* rules = dynamic_cast<MatchStrategy*>(_board->MatchCore.get());
    if (!rules) {
        return;
    }
    const CellList pair = _enemyLogic.GetCellsForHardestDifficultLogic(*_board, true);
    if (pair.size() < 2) {
        return;
    }
    rules->CreateHintAroundCell(pair[0], 1, false);
    rules->CreateHintAroundCell(pair[1], 2, false);
}

// ---------------------------------------------------------------- the windows' answers

void BattleLevelStrategy::OnBattleWonMessageShowedEvent(const EventDataPtr&) {
    // Checks the board and not the active battle: the area stopped counting as a battle board when
    // it was won, so ActiveBattle would be null here.
    if (!_board || _board->IsUnInitialized()) {
        return;
    }
    _board->SetBoardValue(BoardValueType::BVT_WonGold, rw::profile::Consts::GOLD_PER_BATTLE, 0.0f, ABoardPos);
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    // Counts the entries of the list, not their amounts: one item stolen three times adds 1. It
    // must run before the list is cleared below.
    rw::board::ActionTools::AddQuestCounter(level, Quest::StealInBattles, level.BattleStolenItems.Count());
    if (rw::profile::UserData* player = _board->Session().Player()) {
        for (int i = 0; i < level.BattleStolenItems.Count(); ++i) {
            player->AddItem(level.BattleStolenItems.GetKeyAt(i), level.BattleStolenItems.GetValueAt(i));
        }
    }
    level.BattleStolenItems.Clear();
}

void BattleLevelStrategy::OnRestartBattleLevelConfirmClickedEvent(const EventDataPtr& data) {
    FieldAreaData* area = ActiveBattleArea();
    if (!area) {
        return;
    }
    // Done before the answer is read, so the battle starts over whether the player stays or
    // leaves.
    area->BattleData.Restart();
    RaiseUpdateBattleProgress(true);
    // Only the text "yes" counts as consent. A null payload, an absent result or a value of
    // another type is taken as no and sends the camera back to the previous area.
    const bool yes = data && data->Has(Keys::result) && data->Find(Keys::result)->TryAs<std::string>() &&
                     *data->Find(Keys::result)->TryAs<std::string>() == "yes";
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    if (!yes) {
        _board->MoveCameraToArea(level.PrevArea, true, MatchBoard::BOARD_MOVE_TIME);
    }
    // What was stolen in a lost battle is gone.
    level.BattleStolenItems.Clear();
}

// The target area comes from the event and not from the level's PrevArea. No active battle is
// required, so leaving also works after a win; a value that is not a 32-bit integer moves nothing.
void BattleLevelStrategy::OnBattleLeaveEvent(const EventDataPtr& data) {
    if (!_board || _board->IsUnInitialized() || !data || !data->Has(Keys::prevArea)) {
        return;
    }
    const rw::core::EventValue* value = data->Find(Keys::prevArea);
    if (auto area = value->TryAs<int32_t>()) {
        _board->MoveCameraToArea(*area, true, MatchBoard::BOARD_MOVE_TIME);
    }
}

} // namespace rw::rules
