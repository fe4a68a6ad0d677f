#pragma once
// One shop product as the shop table file gives it; remote tuning later overwrites the
// figures of the listed products (never the flags).

#include <string>

#include "core/Record.h"
#include "profile/GameDataEnums.h"

namespace rw::profile {

struct ShopItemData {
    ShopItemType Id = ShopItemType::None;
    int Gem = 0;
    float Cost = 0;
    float ReducedPrice = 0;
    std::string ReducedMarketItem;
    bool BestDeal = false;
    bool RemoveAds = false;
    bool MostPopular = false;
    int Gold = 0;
    int Boots = 0;
    int Bomb = 0;
    int Lightning = 0;
    RW_FIELDS(Id, Gem, Cost, ReducedPrice, ReducedMarketItem, BestDeal, RemoveAds, MostPopular, Gold, Boots,
              Bomb, Lightning)
};

} // namespace rw::profile
