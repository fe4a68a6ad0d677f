/*
 * Fills the item table and the per-place lists in one step and looks records up by kind. The lists
 * hold kinds, not records, so details come from Find.
 */
#include "profile/CollectibleItemsData.h"

#include <algorithm>

namespace rw::profile {

void CollectibleItemsData::AddItem(const CollectibleItemData& item) {
    // Old places are cleared before the new flags are read: a kind moved from rocks to crates
    // would otherwise stay in both lists.
    if (ItemsData.ContainsKey(item.ItemType)) {
        for (auto* list : {&ItemsInSilverTreasureChest, &ItemsInGoldTreasureChest, &ItemsInGroundTiles,
                           &ItemsInRocks, &ItemsInCrates}) {
            std::erase(*list, item.ItemType);
        }
    }
    ItemsData.Set(item.ItemType, item);
    if (item.InSilverTreasureChests) {
        ItemsInSilverTreasureChest.push_back(item.ItemType);
    }
    if (item.InGoldTreasureChests) {
        ItemsInGoldTreasureChest.push_back(item.ItemType);
    }
    if (item.InGroundTiles) {
        ItemsInGroundTiles.push_back(item.ItemType);
    }
    if (item.InRocks) {
        ItemsInRocks.push_back(item.ItemType);
    }
    if (item.InCrates) {
        ItemsInCrates.push_back(item.ItemType);
    }
}

const CollectibleItemData* CollectibleItemsData::Find(ItemType type) const {
    const auto& keys = ItemsData.Keys();
    auto it = std::find(keys.begin(), keys.end(), type);
    if (it == keys.end()) {
        return nullptr;
    }
    // Keys and values share positions. The pointer leads into the table, so do not keep it across
    // AddItem.
    return &ItemsData.Values()[static_cast<size_t>(it - keys.begin())];
}

} // namespace rw::profile
