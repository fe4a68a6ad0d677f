/*
 * Turns the player's power-up picks and charger items into actions on the board. Picks arrive as
 * global events: one either arms a power-up, by replacing the board's mouse state until
 * ReturnPowerUp restores the matching state, or queues an action on the board's PowerUpWorker.
 * Chargers take another path: CheckForUsablePowerUps looks for one the field can use, announces
 * its use, and the event that answers the announcement queues the power-up. The handlers are
 * subscribed in OnInit and removed in OnUnInit, which also clears _board, so the event handlers
 * test that pointer before they work.
 */
#include "rules/strategies/PowerUpStrategy.h"

#include <string>

#include "board/MatchBoard.h"
#include "board/input/BoardMouseMatchingState.h"
#include "board/input/BoardMousePowerUpState.h"
#include "board/model/MatchHelperTools.h"
#include "board/powerups/MorningStar.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardValueType;
using rw::board::MatchBoard;
using rw::board::PowerUpsBase;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::ItemType;
using rw::profile::PowerUpType;
namespace Keys = rw::core::EventKeys;

constexpr std::string_view InstaPrefix = "Insta_";

} // namespace

// Covers a strategy destroyed without OnUnInit: the subscriptions hold a pointer to this object.
// After OnUnInit the call does nothing.
PowerUpStrategy::~PowerUpStrategy() {
    Unsubscribe();
}

void PowerUpStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, rw::board::BoardPos,
                              const std::vector<rw::board::Cell*>&) {}

// The timer holds the seconds since the last accepted dock click or since OnInit; OnSetValue
// compares it with ReturnGuardTime.
void PowerUpStrategy::Update(MatchBoard&, float dt) {
    _clickedPowerupTimer += dt;
#if RUNEWICK_DEV_TOOLS
    DeveloperKeys();
#endif
}

#if RUNEWICK_DEV_TOOLS
// Developer keys, in builds with the developer tools only: Ctrl with B, L or M picks the bomb,
// the lightning or the morning star as the dock's buttons would (one is granted when none is
// owned), Ctrl with J, T or F runs the boots, the tornado or the fire at once.
void PowerUpStrategy::DeveloperKeys() {
    if (!_board || !eng::Engine::HasCurrent()) {
        return;
    }
    const eng::Input& input = eng::Engine::Current().input();
    if (!input.GetKey(eng::Key::LeftCtrl) && !input.GetKey(eng::Key::RightCtrl)) {
        return;
    }
    const std::pair<eng::Key, PowerUpType> keys[] = {
        {eng::Key::B, PowerUpType::Bomb},        {eng::Key::L, PowerUpType::Lightning},
        {eng::Key::M, PowerUpType::Morningstar}, {eng::Key::J, PowerUpType::Boots},
        {eng::Key::T, PowerUpType::Tornado},     {eng::Key::F, PowerUpType::Fire},
    };
    for (const auto& [key, type] : keys) {
        if (!input.GetKeyDown(key)) {
            continue;
        }
        rw::profile::UserData* player = _board->Session().Player();
        int owned = 0;
        if (player && (!player->PowerUpCounter.TryGetValue(type, owned) || owned <= 0)) {
            player->AddPowerup(type, 1);
            EventManager::Current().CallOnPowerUpChangedEvent(
                std::make_shared<EventData>("OnPowerUpChangedEvent"));
        }
        auto data = std::make_shared<EventData>("OnPowerUpSelectedEvent");
        data->Set(Keys::type, static_cast<int>(type));
        if (type == PowerUpType::Bomb || type == PowerUpType::Lightning) {
            OnPowerUpSelectedEvent(data);
        } else if (type == PowerUpType::Morningstar) {
            // This handler toggles, so with a power-up already armed the key puts that one back
            // instead.
            OnPowerUpClickedEvent(data);
        } else {
            Use(type);
        }
        // One key is served per call, the first pressed in table order.
        return;
    }
}
#endif

void PowerUpStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    _clickedPowerupTimer = 0.0f;
    // A use still awaited from an earlier board would otherwise count against this board's
    // chargers and could keep them from starting.
    _pendingCharges.clear();
    Subscribe();
}

void PowerUpStrategy::OnUnInit() {
    Unsubscribe();
    _board = nullptr;
}

// The flag makes a repeated call harmless. Without it a second OnInit would register the handlers
// twice and each event would be handled twice.
void PowerUpStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    EventManager::OnUsePowerupAfterItemAnimEvent +=
        MethodContainer(this, &PowerUpStrategy::OnUsePowerupAfterItemAnimEvent);
    EventManager::OnPowerUpClickedEvent += MethodContainer(this, &PowerUpStrategy::OnPowerUpClickedEvent);
    EventManager::OnPowerUpSelectedEvent += MethodContainer(this, &PowerUpStrategy::OnPowerUpSelectedEvent);
}

// Each pair of event and method removed here must match one added in Subscribe; a handler added
// there has to be removed here too.
void PowerUpStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    EventManager::OnUsePowerupAfterItemAnimEvent -=
        MethodContainer(this, &PowerUpStrategy::OnUsePowerupAfterItemAnimEvent);
    EventManager::OnPowerUpClickedEvent -= MethodContainer(this, &PowerUpStrategy::OnPowerUpClickedEvent);
    EventManager::OnPowerUpSelectedEvent -= MethodContainer(this, &PowerUpStrategy::OnPowerUpSelectedEvent);
}

void PowerUpStrategy::OnSetValue(MatchBoard&, BoardValueType type, int, float, rw::board::BoardPos) {
    switch (type) {
    case BoardValueType::BVT_OnUIClicked:
    case BoardValueType::BVT_ReturnPowerUp:
        // A UI click reported right after a dock click would put the power-up back as soon as it
        // was picked, so requests within ReturnGuardTime are ignored.
        if (_clickedPowerupTimer > ReturnGuardTime) {
            ReturnPowerUp();
        }
        break;
    case BoardValueType::BVT_CameraMovesToBoard:
    case BoardValueType::BVT_PowerUpCollected:
        CheckForUsablePowerUps();
        break;
    default:
        break;
    }
}

void PowerUpStrategy::OnLevelComplete(MatchBoard&) {}

// Needs a non-null _board, which both handlers that call it check. The old mouse state gets
// OnDestroy before it is replaced, and the active type and dragging flag are already set when the
// new state is built.
void PowerUpStrategy::Arm(PowerUpType type, bool dragging) {
    MatchBoard& board = *_board;
    board.ActivePowerUp = type;
    board.IsPowerupDragging = dragging;
    if (board.MouseState) {
        board.MouseState->OnDestroy();
    }
    board.MouseState = std::make_shared<rw::board::BoardMousePowerUpState>(&board);
}

void PowerUpStrategy::OnPowerUpClickedEvent(const rw::core::EventDataPtr& data) {
    if (!_board || !data || !data->Has(Keys::type)) {
        return;
    }
    // Any click while a power-up is armed only returns that one, even if another type was clicked;
    // picking the other takes a second click.
    if (_board->ActivePowerUp != PowerUpType::None) {
        ReturnPowerUp();
        return;
    }
    _clickedPowerupTimer = 0.0f;
    const auto type = static_cast<PowerUpType>(data->Get<int>(Keys::type));
    const rw::profile::GameData* gameData = _board->Session().Data();
    rw::profile::PowerUpData row;
    if (!gameData || !gameData->XMLPowerUpData.TryGetValue(type, row)) {
        return;
    }
    // The two row flags are independent: a row with both arms the cursor first, then queues its
    // action, so the active type is already set when the action is created.
    if (row.AttachIconToCursor) {
        PowerUpsBase::AttachPowerUpCursor(type, false);
        Arm(type, true);
    }
    if (row.RunWithoutClick) {
        // No cell has been chosen yet, hence the zero position.
        if (auto powerUp = PowerUpsBase::Create(type, rw::board::BoardPosZero, _board);
            powerUp && powerUp->CanRunBonus()) {
            _board->PowerUpWorker.AddParalelAction(powerUp);
        }
    }
}

// Unlike a click, a selection doesn't toggle or read the power-up's data row: it replaces whatever
// is armed, without dragging.
void PowerUpStrategy::OnPowerUpSelectedEvent(const rw::core::EventDataPtr& data) {
    if (!_board || !data || !data->Has(Keys::type)) {
        return;
    }
    Arm(static_cast<PowerUpType>(data->Get<int>(Keys::type)), false);
}

void PowerUpStrategy::ReturnPowerUp() {
    if (!_board) {
        return;
    }
    MatchBoard& board = *_board;
    const PowerUpType type = board.ActivePowerUp;
    if (type == PowerUpType::None) {
        return;
    }
    if (type == PowerUpType::Morningstar) {
        for (const auto& powerUp : PowerUpsBase::RunningOn(board)) {
            if (auto* star = dynamic_cast<rw::board::MorningStar*>(powerUp.get())) {
                // A star already used can no longer be taken back, so everything stays as it is,
                // including the armed state.
                if (star->IsUsed()) {
                    return;
                }
                star->Break();
                break;
            }
        }
        // Arming took no morning star from the count, so none goes back.
    }
    PowerUpsBase::DetachPowerUpCursor(type);
    // This copy keeps the old state alive to the end of the function, even if the call came from
    // inside that state.
    const auto old = board.MouseState;
    if (old) {
        old->OnDestroy();
    }
    // Cleared before the event goes out, so a handler that asks for a return again finds nothing
    // armed. The event uses the type saved at the top.
    board.ActivePowerUp = PowerUpType::None;
    board.MouseState = std::make_shared<rw::board::BoardMouseMatchingState>(&board);
    board.IsPowerupDragging = false;
    auto dropped = std::make_shared<EventData>("OnPowerUpDropedOnFieldEvent");
    dropped->Set(Keys::type, static_cast<int>(type)).Set(Keys::waitformouseup, true);
    EventManager::Current().CallOnPowerUpDropedOnFieldEvent(dropped);
}

bool PowerUpStrategy::IsFieldContainsSpiderWebs() const {
    return _board && _board->IsBoardContainCells(rw::profile::CellType::CT_SpiderWeb);
}

bool PowerUpStrategy::IsFieldContainsIcePieces() const {
    return _board && _board->IsBoardContainIce();
}

// Uses announced to the dock and not yet answered; an item without an entry counts as zero.
int PowerUpStrategy::PendingCharges(ItemType item) const {
    auto it = _pendingCharges.find(item);
    return it == _pendingCharges.end() ? 0 : it->second;
}

void PowerUpStrategy::CheckForUsablePowerUps() {
    if (!_board) {
        return;
    }
    rw::profile::UserData* player = _board->Session().Player();
    if (!player) {
        return;
    }
    // A copy: using a charger changes the profile's list.
    const auto items = player->ObstacleItems.Keys();
    for (const ItemType item : items) {
        int count = 0;
        // Read again for each item, because a use started earlier in this loop may have changed
        // the counts.
        if (!player->ObstacleItems.TryGetValue(item, count) || count < 1) {
            continue;
        }
        const std::string name = rw::profile::EnumName(item);
        if (name.starts_with(InstaPrefix)) {
            const PowerUpType powerUp = rw::board::MatchHelperTools::GetPowerUpForInsta(item);
            // With two chargers and one use pending, 1 < 2 starts another; with two pending,
            // nothing starts. One call starts at most one use per item type.
            const bool wanted = (powerUp == PowerUpType::Tornado && IsFieldContainsSpiderWebs()) ||
                                (powerUp == PowerUpType::Fire && IsFieldContainsIcePieces());
            // The dock takes a charger only when its use ends: one under way is still counted.
            if (wanted && PendingCharges(item) < count) {
                // Set before the use starts: without a dock the power-up is tried inside the next
                // call, and a failure there clears the flag again.
                _board->MatchBoardData().IsPowerupWorks = true;
                PlayUseItemAnimation(item);
            }
        } else if (item == ItemType::treasure_map) {
            _board->SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, rw::board::BoardPosZero);
            // Setting a board value may run code that ends this strategy's board and clears
            // _board, which the next pass would dereference.
            if (!_board) {
                return;
            }
        }
    }
}

void PowerUpStrategy::PlayUseItemAnimation(ItemType item) {
    if (EventManager::OnObstacleItemUsedEvent.HandlerCount() == 0) {
        // No dock plays the use: the charger is spent and its power-up starts now.
        if (rw::profile::UserData* player = _board->Session().Player()) {
            // Taken before the attempt, so that UseCharger's refund on failure balances it: one
            // charger goes to zero and back to one.
            player->RemoveObstacleItem(item);
        }
        UseCharger(item);
        return;
    }
    // Counted before the event is sent, since a handler may answer at once and the answer lowers
    // this count.
    ++_pendingCharges[item];
    auto data = std::make_shared<EventData>("OnObstacleItemUsedEvent");
    data->Set(Keys::itemName, rw::profile::EnumName(item)).Set(Keys::handled_by_powerup, true);
    EventManager::Current().CallOnObstacleItemUsedEvent(data);
}

void PowerUpStrategy::OnUsePowerupAfterItemAnimEvent(const rw::core::EventDataPtr& data) {
    if (!_board || !data || !data->Has(Keys::instaPowerupItem)) {
        return;
    }
    const std::optional<ItemType> item =
        rw::profile::ParseItemType(data->Get<std::string>(Keys::instaPowerupItem));
    if (!item) {
        return;
    }
    // Two pending uses become one and the entry stays; the last one erases it. An answer with no
    // entry skips the count but still uses the charger.
    if (auto it = _pendingCharges.find(*item); it != _pendingCharges.end() && --it->second <= 0) {
        _pendingCharges.erase(it);
    }
    UseCharger(*item);
}

// Callers must have checked _board, since the failure path dereferences it.
void PowerUpStrategy::UseCharger(ItemType item) {
    const PowerUpType powerUp = rw::board::MatchHelperTools::GetPowerUpForInsta(item);
    if (Use(powerUp)) {
        return;
    }
    // The power-up cannot start now: the level is not left busy, and the charger is not lost.
    _board->MatchBoardData().IsPowerupWorks = false;
    if (rw::profile::UserData* player = _board->Session().Player()) {
        player->AddObstacleItem(item, 1);
    }
}

// True means the action was queued, not that it has finished; false means there is no board or no
// action could be created for the type.
bool PowerUpStrategy::Use(PowerUpType type) {
    if (!_board) {
        return false;
    }
    auto powerUp = PowerUpsBase::Create(type, rw::board::BoardPosZero, _board);
    if (!powerUp) {
        return false;
    }
    _board->PowerUpWorker.AddParalelAction(powerUp);
    return true;
}

} // namespace rw::rules
