#include "economy/ShopPurchase.h"

// Placeholder until the store interface lands: without a test hook paid packs fail, and free
// offers are not recorded.

#include "core/GameManager.h"
#include "profile/UserData.h"

namespace rw::economy {

namespace {

ShopPurchase::StoreAnswerHook& Hook() {
    static ShopPurchase::StoreAnswerHook hook;
    return hook;
}

} // namespace

std::string ShopPurchase::ProductIdOf(profile::ShopItemType type, bool sale) {
    return std::string("runewick.") + (sale ? "sale." : "") + std::to_string(static_cast<int>(type));
}

void ShopPurchase::Buy(const profile::ShopItemData& pack, bool sale, std::function<void(PurchaseResult)> done) {
    if (Hook()) {
        profile::ShopItemData copy = pack;
        Hook()(pack, sale, [copy, done](PurchaseResult result) {
            if (result == PurchaseResult::Credited) {
                HandOver(copy);
            }
            if (done) {
                done(result);
            }
        });
        return;
    }
    if (done) {
        done(PurchaseResult::Failed);
    }
}

bool ShopPurchase::IsBuying() { return false; }

bool ShopPurchase::TakeFreeOffer(const profile::ShopItemData& pack, const std::string&) {
    HandOver(pack);
    return true;
}

bool ShopPurchase::IsFreeOfferTaken(const std::string&) { return false; }

void ShopPurchase::HandOver(const profile::ShopItemData& pack) {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    using profile::UserData;
    UserData& player = gm->Player();
    player.AddGold(pack.Gold, UserData::CurrencyBelongingType::Global, false, true);
    player.AddGems(pack.Gem, false);
    if (pack.RemoveAds) {
        player.ShowAds = false;
    }
    if (pack.Bomb > 0) {
        player.AddPowerup(profile::PowerUpType::Bomb, pack.Bomb);
    }
    if (pack.Lightning > 0) {
        player.AddPowerup(profile::PowerUpType::Lightning, pack.Lightning);
    }
    if (pack.Boots > 0) {
        player.AddPowerup(profile::PowerUpType::Boots, pack.Boots);
    }
}

void ShopPurchase::ResumePending() {}

void ShopPurchase::SetStoreAnswerForTests(StoreAnswerHook hook) { Hook() = std::move(hook); }

} // namespace rw::economy
