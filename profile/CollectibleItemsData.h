#pragma once
// The collectible item table: one record per item kind, and per place (silver and gold
// treasure chests, ground tiles, rocks, crates) the kinds that can be found there, in the order
// the item file lists them. The board's item strategies draw from the per-place lists.

#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "profile/GameDataEnums.h"

namespace rw::profile {

struct CollectibleItemData {
    rw::profile::ItemType ItemType = rw::profile::ItemType::None;
    bool InSilverTreasureChests = false;
    bool InGoldTreasureChests = false;
    bool InGroundTiles = false;
    bool InRocks = false;
    bool InCrates = false;
    bool IsCanSell = false;
    int Cost = 0;
    RW_FIELDS(ItemType, InSilverTreasureChests, InGoldTreasureChests, InGroundTiles, InRocks, InCrates,
              IsCanSell, Cost)
};

class CollectibleItemsData {
public:
    rw::core::SerializableDictionary<ItemType, CollectibleItemData> ItemsData;
    std::vector<ItemType> ItemsInSilverTreasureChest;
    std::vector<ItemType> ItemsInGoldTreasureChest;
    std::vector<ItemType> ItemsInGroundTiles;
    std::vector<ItemType> ItemsInRocks;
    std::vector<ItemType> ItemsInCrates;

    // Stores the record under its kind and appends the kind to the list of every place whose
    // flag is set (silver chest, gold chest, ground tiles, rocks, crates). A record that
    // replaces an earlier one of the same kind first takes that kind off every place list, so
    // the lists always agree with the stored record and never hold a kind twice.
    void AddItem(const CollectibleItemData& item);

    // The record of a kind, or null when the table has none (any value, known or not).
    const CollectibleItemData* Find(ItemType type) const;
};

} // namespace rw::profile
