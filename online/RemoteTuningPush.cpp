#include "online/RemoteTuningPush.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::core {

using rw::profile::ShopItemType;

namespace {

// Overwrites the figures of the shop entry of that type; its flags stay. Answers false only
// when the name is no shop item type at all; a type the table does not list is left alone.
bool OverwriteShopEntry(
    rw::profile::GameData* data,
    rw::core::SerializableDictionary<ShopItemType, rw::profile::ShopItemData> rw::profile::GameData::*table,
    std::string_view typeName, const RS_ShopItem& value, bool flashSale) {
    const std::optional<ShopItemType> type = rw::profile::ParseShopItemType(typeName);
    if (!type) {
        return false;
    }
    if (!data || !(data->*table).ContainsKey(*type)) {
        return true;
    }
    rw::profile::ShopItemData& entry = (data->*table)[*type];
    entry.Gem = value.Gem;
    entry.Cost = value.Cost;
    if (flashSale) {
        entry.ReducedPrice = value.Cost;
    }
    entry.Gold = value.Gold;
    entry.Boots = value.Boots;
    entry.Bomb = value.Bombs;
    entry.Lightning = value.Lightnings;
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
        data.TimedSaleItems.clear();
        for (const RS_TimedSaleItem& item : items) {
            const std::optional<ShopItemType> type = rw::profile::ParseShopItemType(item.ShopItemType);
            if (!type || !data.XMLshopItemsData.ContainsKey(*type)) {
                eng::Log::Warning("ItemType=" + item.ShopItemType + " not defined");
                continue;
            }
            rw::profile::GameData::TimedSaleItem sale;
            sale.ShopItemType = *type;
            sale.MarketItemName = item.MarketItemName;
            sale.CostNew = item.CostNew;
            sale.StartTimestamp = item.StartTimestamp;
            sale.EndTimestamp = item.EndTimestamp;
            sale.Gem = item.Gem;
            sale.Gold = item.Gold;
            sale.Boots = item.Boots;
            sale.Bomb = item.Bomb;
            sale.Lightning = item.Lightning;
            data.TimedSaleItems.push_back(std::move(sale));
        }
    };
    pushes.shopItem = [gm](std::string_view type, const RS_ShopItem& value) {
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
        tuning->pushes = MakeRemoteTuningPushes(m);
        m.RemoteTuningVariables = tuning;
    };
}

} // namespace rw::core
