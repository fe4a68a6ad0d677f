#include "economy/ShopPurchase.h"

// Placeholder until the store interface lands: paid packs fail, free offers are not recorded.

namespace rw::economy {

std::string ShopPurchase::ProductIdOf(profile::ShopItemType type, bool sale) {
    return std::string("runewick.") + (sale ? "sale." : "") + std::to_string(static_cast<int>(type));
}

void ShopPurchase::Buy(const profile::ShopItemData&, bool, std::function<void(PurchaseResult)> done) {
    if (done) {
        done(PurchaseResult::Failed);
    }
}

bool ShopPurchase::IsBuying() { return false; }

bool ShopPurchase::TakeFreeOffer(const profile::ShopItemData&, const std::string&) { return true; }

bool ShopPurchase::IsFreeOfferTaken(const std::string&) { return false; }

void ShopPurchase::HandOver(const profile::ShopItemData&) {}

void ShopPurchase::ResumePending() {}

} // namespace rw::economy
