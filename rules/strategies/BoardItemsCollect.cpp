// Finding and collecting board items: the finds, the show-and-fly road and its four routes.
// See BoardItemsStrategy.h for the timing rules.

#include <memory>
#include <optional>
#include <string>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/MatchHelperTools.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/core/Tween.h"
#include "profile/AnalyticsEvent.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/strategies/BoardItemsStrategy.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::ItemType;
using rw::profile::PowerUpType;
namespace Keys = rw::core::EventKeys;

constexpr int WoodplanksTutorialLevel = 4;

// Looks the cell up by identity among the cells of the level's chests, so any listed cell of a
// gold chest answers true, not just its first. A cell of no chest answers false.
bool IsGoldChestCell(MatchBoard& board, const Cell& cell) {
    for (const rw::profile::TreasureChest& chest : board.MatchBoardData().TreasureChestsData) {
        for (const auto& handle : chest.Cells) {
            if (handle.Get() == &cell) {
                return chest.Type == rw::profile::TreasureChestType::TCT_ItemGold;
            }
        }
    }
    return false;
}

} // namespace

// Turns the board's tile-get and collect values into a find. A cell without a hidden item stops
// here, which is also where a second value for an emptied cell ends.
void BoardItemsStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float value, BoardPos boardPos) {
    if (type != BoardValueType::BVT_TileGet && type != BoardValueType::BVT_CollectItem) {
        return;
    }
    Cell* cell = board.GetCell(boardPos);
    if (!cell || cell->HiddenItem == ItemType::None) {
        return;
    }
    const ItemType item = cell->HiddenItem;
    // For these two values the float carries a tile type; a find under TT_ItemRock is broadcast
    // with -1, other finds with 1.
    const bool underRock = static_cast<int>(value) == static_cast<int>(rw::profile::TileType::TT_ItemRock);
    board.SetBoardValue(BoardValueType::BVT_HiddenItemFound, static_cast<int>(item), underRock ? -1.0f : 1.0f,
                        cell->BoardPos);
    if (!_board) {
        return; // the broadcast tore the board down
    }
    CollectItem(board, item, boardPos, 1);
}

// Credits and announces the find, then empties the cell and starts the show. The cell is looked up
// afresh, because the broadcast in OnSetValue has run other code since it was first fetched.
void BoardItemsStrategy::CollectItem(MatchBoard& board, ItemType item, BoardPos position, int count) {
    Cell* cell = board.GetCell(position);
    if (!cell || item == ItemType::None) {
        return;
    }
    const std::string name = rw::profile::GameData::GetStringFromInventoryItem(item);
    if (cell->CellType == rw::profile::CellType::CT_TreasureChest && item != ItemType::treasure_map &&
        IsGoldChestCell(board, *cell)) {
        // Range leaves out its upper bound, as its use for list indexes in ProcessPlacementBatch
        // relies on, so a gold chest gives 1 or 2 of the item; the caller's count is dropped.
        count = _random->Range(1, 3);
    }
    rw::profile::UserData* player = Player();
    // OB_ items are left out because CollectObstacleItem credits them later, when the flight
    // starts.
    if (player && !IsObstacleItem(name)) {
        for (int i = 0; i < count; ++i) {
            player->AddItem(item, 1);
        }
    }
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    // The level's counter takes collectible items alone, the area's counter below takes any item;
    // both go up by one per find, whatever the count.
    if (CheckCollectibleItem(item)) {
        ++level.BadgeStatistic.CollectedItems;
    }
    if (level.AreaData.ContainsKey(cell->AreaIndex)) {
        ++level.AreaData[cell->AreaIndex].BadgeStatistic.CollectedItems;
    }
    if (IsObstacleItem(name) || IsInstaCharge(name) || item == ItemType::treasure_map) {
        auto info = std::make_shared<EventData>("OnObstacleItemInfoUpdateEvent");
        info->Set(Keys::itemName, name);
        EventManager::Current().CallOnObstacleItemInfoUpdateEvent(info);
    }
    rw::core::MusicManager::playSingleSound(CollectSound);
    cell->HiddenItem = ItemType::None;
    cell->UpdateItemInRock();
    CollectItemOnScreen(&cell->gameObject(), cell->transform().position(), item, count, true);
    SendAnalyticsFindsWoodplanks(item);
}

// First half of the road: announces the show at a screen position and books the flight for its
// end. With `convert` off, or with no board to convert by, the position is taken as a screen
// position already.
void BoardItemsStrategy::CollectItemOnScreen(eng::GameObject* host, eng::Vec3 position, ItemType item, int count,
                                             bool convert) {
    const eng::Vec3 canvas = convert && _board ? _board->ConvertPositionFromLocalToScreenSpace(position) : position;
    auto show = std::make_shared<EventData>("OnItemCollectedShowAnimaion");
    show->Set(Keys::x, canvas.x)
        .Set(Keys::y, canvas.y)
        .Set(Keys::item, item)
        .Set(Keys::moveup, true)
        .Set(Keys::count, static_cast<int32_t>(count));
    EventManager::Current().CallOnItemCollectedShowAnimaion(show);
    const eng::Handle<eng::GameObject> hostHandle(host);
    // The wait is 0.001 s short of the show time, so the flight is due just before that time is
    // up. The host goes in as a handle since it may be gone by then; After accepts a null host.
    After(host, COLLECT_ANIMATION_TIME - 0.001f, [this, hostHandle, item, canvas, count] {
        StartFlyItemToPanel(hostHandle.Get(), item, {canvas.x, canvas.y + MIN_ITEM_POSITION_TO_FLY, canvas.z}, count);
    });
}

void BoardItemsStrategy::StartFlyItemToPanel(eng::GameObject* host, ItemType item, eng::Vec3 position, int count) {
    // OnUnInit clears _board without ending the strategy's life, so a step still waiting then has
    // to test the board for itself.
    After(host, StatisticUpdateDelay, [this] {
        if (_board) {
            _board->UpdateBoardStatistic(false);
        }
    });
    const std::string name = rw::profile::GameData::GetStringFromInventoryItem(item);
    if (IsObstacleItem(name)) {
        CollectObstacleItem(name, position);
    } else if (item == ItemType::Insta_bomb) {
        // Insta_bomb has to be asked about before the Insta_ prefix, or the wider test could claim
        // it and credit it by the other route.
        CollectBombCharger(host, name, position, count);
    } else if (IsInstaCharge(name) || item == ItemType::treasure_map) {
        CollectInstaCharger(host, name, position, count);
    } else {
        CollectInventoryItem(name, position);
    }
}

void BoardItemsStrategy::CollectObstacleItem(const std::string& name, eng::Vec3 position) {
    if (rw::profile::UserData* player = Player()) {
        player->AddObstacleItem(rw::profile::GameData::GetInventoryItemByString(name), 1);
    }
    auto data = std::make_shared<EventData>("OnObstacleItemCollectedEvent");
    data->Set(Keys::x, position.x).Set(Keys::y, position.y).Set(Keys::itemName, name);
    EventManager::Current().CallOnObstacleItemCollectedEvent(data);
}

void BoardItemsStrategy::CollectBombCharger(eng::GameObject* host, const std::string& name, eng::Vec3 position,
                                            int count) {
    CollectObstacleItem(name, position);
    After(host, PowerUpCreditDelay, [this, count] { AddBombPowerUpFromInstacharge(count); });
}

void BoardItemsStrategy::CollectInstaCharger(eng::GameObject* host, const std::string& name, eng::Vec3 position,
                                             int count) {
    CollectObstacleItem(name, position);
    const PowerUpType powerUp =
        rw::board::MatchHelperTools::GetPowerUpForInsta(rw::profile::GameData::GetInventoryItemByString(name));
    After(host, PowerUpCreditDelay, [this, powerUp, count] { AddPowerUpFromInstacharge(powerUp, count); });
}

// Sends the event alone: an item found in a cell was added to the player earlier, in CollectItem.
void BoardItemsStrategy::CollectInventoryItem(const std::string& name, eng::Vec3 position) {
    auto data = std::make_shared<EventData>("OnInvenoryItemCollectedEvent");
    data->Set(Keys::x, position.x).Set(Keys::y, position.y).Set(Keys::itemName, name);
    EventManager::Current().CallOnInvenoryItemCollectedEvent(data);
}

void BoardItemsStrategy::AddBombPowerUpFromInstacharge(int count) {
    // What was found is added: bombs the player bought are never taken away.
    if (rw::profile::UserData* player = Player(); player && count > 0) {
        player->AddPowerup(PowerUpType::Bomb, count);
    }
    EventManager::Current().CallOnPowerUpChangedEvent(std::make_shared<EventData>("OnPowerUpChangedEvent"));
}

void BoardItemsStrategy::AddPowerUpFromInstacharge(PowerUpType powerUp, int count) {
    // The treasure map charges no power-up; the board still hears of it (the portal gems use it).
    if (rw::profile::UserData* player = Player(); player && powerUp != PowerUpType::None && count > 0) {
        player->AddPowerup(powerUp, count);
    }
    // The credit above can still land after the board is gone, as Player falls back to the root's;
    // the board value cannot, and is skipped.
    if (_board) {
        _board->SetBoardValue(BoardValueType::BVT_PowerUpCollected, static_cast<int>(powerUp), 0.0f,
                              rw::board::BoardPosZero);
    }
}

void BoardItemsStrategy::SendAnalyticsFindsWoodplanks(ItemType item) {
    rw::profile::UserData* player = Player();
    if (item == ItemType::OB_woodplanks && player && player->CurrentLevelNumber == WoodplanksTutorialLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0004_020_find_obstacle_item);
    }
}

// Shows an item that comes from no cell, going straight to CollectItemOnScreen; the inventory
// credit and the counters of CollectItem are not touched.
void BoardItemsStrategy::OnCollectItemWithoutCellEvent(const rw::core::EventDataPtr& data) {
    if (!data) {
        return;
    }
    // Read leniently: a payload that lacks a key or gives it another type shows nothing.
    const rw::core::EventValue* positionValue = data->Find(Keys::Position);
    const rw::core::EventValue* itemValue = data->Find(Keys::Item);
    const std::optional<eng::Vec3> position = positionValue ? positionValue->TryAs<eng::Vec3>() : std::nullopt;
    std::optional<ItemType> item = itemValue ? itemValue->TryAs<ItemType>() : std::nullopt;
    // The item may also come as a plain number. The cast accepts any value, so the IsKnown test
    // below has to turn away numbers outside the enum.
    if (!item && itemValue) {
        if (const std::optional<int32_t> number = itemValue->TryAs<int32_t>()) {
            item = static_cast<ItemType>(*number);
        }
    }
    if (!position || !item || !rw::profile::IsKnown(*item) || *item == ItemType::None) {
        return;
    }
    const rw::core::EventValue* countValue = data->Find(Keys::Count);
    const rw::core::EventValue* convertValue = data->Find(Keys::ConvertPos);
    // Unlike position and item, these two are optional: a missing key and a wrong type both fall
    // back to count 1 and conversion on.
    const int count = countValue ? countValue->TryAs<int32_t>().value_or(1) : 1;
    const bool convert = convertValue ? convertValue->TryAs<bool>().value_or(true) : true;
    rw::core::GameManager* root = _root.Get();
    CollectItemOnScreen(root ? &root->gameObject() : nullptr, *position, *item, count, convert);
}

// Runs a step later, provided the strategy still exists. The steps capture `this`, and the tween
// holds just a weak reference to _life, so once the strategy has let go of it the step is skipped.
void BoardItemsStrategy::After(eng::GameObject* host, float seconds, std::function<void()> step) {
    const std::weak_ptr<bool> life = _life;
    auto call = eng::Tweens::DelayedCall(seconds, [life, step = std::move(step)] {
        if (!life.expired()) {
            step();
        }
    });
    if (host) {
        call.SetTarget(host);
    }
}

} // namespace rw::rules
