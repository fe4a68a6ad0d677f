/*
 * Carries remote tuning values into the game data and the profile through four callbacks.
 * InstallRemoteTuning sets the hook that adds the tuning component and gives it the callbacks from
 * MakeRemoteTuningPushes. Each callback holds a handle to the root object and does nothing to the
 * data when the root is gone; prices and amounts pass through AtLeastZero on their way in.
 */
#include "online/RemoteTuningPush.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::core {

using rw::profile::ShopItemType;

namespace {

// A price or an amount from remote tuning below 0 (or not a number) is taken as 0: a negative
// pack would take gems from the wallet, a negative price would pay the player.
template <typename T>
T AtLeastZero(T value, std::string_view pack, std::string_view field) {
    // Not a number fails this comparison and falls through to 0, which a test for value < 0 would
    // miss. 0 itself passes without a warning.
    if (value >= 0) {
        return value;
    }
    eng::Log::Warning(eng::Cat("Remote shop value ", pack, " ", field, "=", value, " is below 0; using 0"));
    return T{0};
}

// Overwrites the figures of the shop entry of that type; its flags stay. Answers false only
// when the name is no shop item type at all; a type the table does not list is left alone.
bool OverwriteShopEntry(
    rw::profile::GameData* data,
    rw::core::SerializableDictionary<ShopItemType, rw::profile::ShopItemData> rw::profile::GameData::*table,
    std::string_view typeName, const RS_ShopItem& value, bool flashSale) {
    // The name is judged before the data is looked at, so an unknown name answers false even when
    // there is no game data.
    const std::optional<ShopItemType> type = rw::profile::ParseShopItemType(typeName);
    if (!type) {
        return false;
    }
    // A valid name without a place to write to still counts as accepted.
    if (!data || !(data->*table).ContainsKey(*type)) {
        return true;
    }
    rw::profile::ShopItemData& entry = (data->*table)[*type];
    entry.Gem = AtLeastZero(value.Gem, typeName, "Gem");
    entry.Cost = AtLeastZero(value.Cost, typeName, "Cost");
    // Has to follow the Cost line, as it copies the figure already raised to 0: a Cost of -2
    // leaves both at 0. For an ordinary shop item ReducedPrice keeps its old value.
    if (flashSale) {
        entry.ReducedPrice = entry.Cost;
    }
    entry.Gold = AtLeastZero(value.Gold, typeName, "Gold");
    entry.Boots = AtLeastZero(value.Boots, typeName, "Boots");
    entry.Bomb = AtLeastZero(value.Bombs, typeName, "Bombs");
    entry.Lightning = AtLeastZero(value.Lightnings, typeName, "Lightnings");
    return true;
}

} // namespace

QRemoteTuningVariables::Pushes MakeRemoteTuningPushes(GameManager& root) {
    QRemoteTuningVariables::Pushes pushes;
    eng::Handle<GameManager> gm(&root);
    pushes.timedSales = [gm](const std::vector<RS_TimedSaleItem>& items) {
        if (!gm || !gm->GameData) {
            return;
        }
        rw::profile::GameData& data = *gm->GameData;
        // Each push replaces the whole list, so an empty one ends all timed sales.
        data.TimedSaleItems.clear();
        for (const RS_TimedSaleItem& item : items) {
            const std::optional<ShopItemType> type = rw::profile::ParseShopItemType(item.ShopItemType);
            // A sale needs a type that the shop table lists. One that fails is left out and the
            // rest still go in.
            if (!type || !data.XMLshopItemsData.ContainsKey(*type)) {
                eng::Log::Warning("ItemType=" + item.ShopItemType + " not defined");
                continue;
            }
            rw::profile::GameData::TimedSaleItem sale;
            sale.ShopItemType = *type;
            sale.MarketItemName = item.MarketItemName;
            const std::string& name = item.MarketItemName;
            sale.CostNew = AtLeastZero(item.CostNew, name, "CostNew");
            sale.StartTimestamp = item.StartTimestamp;
            sale.EndTimestamp = item.EndTimestamp;
            sale.Gem = AtLeastZero(item.Gem, name, "Gem");
            sale.Gold = AtLeastZero(item.Gold, name, "Gold");
            sale.Boots = AtLeastZero(item.Boots, name, "Boots");
            sale.Bomb = AtLeastZero(item.Bomb, name, "Bomb");
            sale.Lightning = AtLeastZero(item.Lightning, name, "Lightning");
            data.TimedSaleItems.push_back(std::move(sale));
        }
    };
    pushes.shopItem = [gm](std::string_view type, const RS_ShopItem& value) {
        // A root object that is gone becomes a null data pointer, so the name still gets its
        // answer.
        return OverwriteShopEntry(gm ? gm->GameData.get() : nullptr, &rw::profile::GameData::XMLshopItemsData,
                                  type, value, false);
    };
    pushes.flashSale = [gm](std::string_view type, const RS_ShopItem& value) {
        return OverwriteShopEntry(gm ? gm->GameData.get() : nullptr, &rw::profile::GameData::FlashSaleData,
                                  type, value, true);
    };
    pushes.eventCastles = [gm] {
        if (gm) {
            gm->Player().UpdateEventCastleVariables(false);
        }
    };
    return pushes;
}

void InstallRemoteTuning(GameManager& root) {
    root.hooks.addRemoteTuning = [](GameManager& m) {
        auto* tuning = m.gameObject().AddComponent<QRemoteTuningVariables>();
        // The callbacks are wired before the root object's pointer is set, so whoever reaches the
        // component through RemoteTuningVariables finds them in place.
        tuning->pushes = MakeRemoteTuningPushes(m);
        m.RemoteTuningVariables = tuning;
    };
}

} // namespace rw::core
