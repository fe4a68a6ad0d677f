#pragma once
// Upgrade prices of a castle in upgrade order, one array per price type. A castle's upgrade
// data asset names its price type and copies its array into its upgrade items when the prices
// are re-balanced (an editing step: the running game never re-prices a castle).
//
// The upgrade data asset itself belongs to castle restoration; the copy is here, generic over
// its item type, so that the two agree on what "price i goes to item i" means.

#include <cstddef>
#include <vector>

#include "core/Record.h"
#include "profile/RecordEnum.h"

namespace rw::profile {

#define RW_UPGRADES_PRICE_TYPE(X) X(Type_A, 0) X(Type_B, 1) X(Type_C, 2)

struct CastleUpgradesPriceData {
    RW_RECORD_ENUM(UpgradesPriceType, RW_UPGRADES_PRICE_TYPE)

    std::vector<int> priceA;
    std::vector<int> priceB;
    std::vector<int> priceC;
    RW_FIELDS(priceA, priceB, priceC)

    // The array of a price type; null for a value that is no price type.
    const std::vector<int>* PricesFor(UpgradesPriceType type) const {
        switch (type) {
        case UpgradesPriceType::Type_A:
            return &priceA;
        case UpgradesPriceType::Type_B:
            return &priceB;
        case UpgradesPriceType::Type_C:
            return &priceC;
        }
        return nullptr;
    }

    // Sets items[i].price to price i of the type's array for every i below both lengths;
    // an unknown type changes nothing.
    template <typename Items> void UpdatePriceData(UpgradesPriceType type, Items& items) const {
        const std::vector<int>* prices = PricesFor(type);
        if (prices == nullptr) {
            return;
        }
        for (size_t i = 0; i < items.size() && i < prices->size(); ++i) {
            items[i].price = (*prices)[i];
        }
    }
};

RW_RECORD_ENUM_NAMES(CastleUpgradesPriceData::UpgradesPriceType, RW_UPGRADES_PRICE_TYPE)

} // namespace rw::profile
