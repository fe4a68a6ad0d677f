/*
 * Carries a shop pack from the tap to the player's profile, either paid through the store or free.
 * A paid purchase is held twice under one key: as a record in the profile, which can outlive the
 * run, and as an in-flight entry with the caller's callback. The store's answer removes both,
 * credits the pack if paid, saves, and only then finishes the transaction. After a restart, the
 * remaining records are matched against the store's unfinished transactions. Every credit goes
 * through the same hand-over step, which leaves saving to its caller.
 */
#include "economy/ShopPurchase.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/GameManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/StoreService.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"

namespace rw::economy {

namespace {

using eng::services::PurchaseAnswer;
using eng::services::PurchaseState;
using eng::services::StoreService;

// Returned by reference so that the test setter can replace it. An empty hook means that Buy talks
// to the real store.
ShopPurchase::StoreAnswerHook& Hook() {
    static ShopPurchase::StoreAnswerHook hook;
    return hook;
}

// A purchase waiting for the store's answer. Only the first answer finds it.
struct InFlight {
    // Compared with the store's unfinished transactions in ResumePending, to leave alone a
    // purchase whose answer is still due.
    std::string productId;
    // A copy taken at the tap, so later changes to the catalogue's record do not alter what is
    // credited.
    profile::ShopItemData pack;
    std::function<void(PurchaseResult)> done;
};

// The map's key equals the Key of the matching profile record. Buy refuses to start while the map
// holds an entry, so at most one purchase waits at a time.
struct State {
    std::map<std::string, InFlight> inFlight;
    // Tells apart purchases begun within the same second: at second 1000 the keys would be
    // "P1000-1" and then "P1000-2". The seconds part separates them from records left by earlier
    // runs, where this count also began at 1.
    long long nextKey = 1;
    // Inside Buy: an answer that comes this early waits for a later frame.
    bool buying = false;
};

State& TheState() { return eng::services::PerEngine<State>(); }

profile::UserData* Player() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

// Saves the profile; `saved` hears whether the write happened (false without a profile store).
void SaveProfile(std::function<void(bool)> saved = nullptr) {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm || !gm->Settings) {
        if (saved) {
            saved(false);
        }
        return;
    }
    gm->Settings->Save([saved](bool ok) {
        if (saved) {
            saved(ok);
        }
    });
}

void RemoveRecord(profile::UserData& player, const std::string& key) {
    std::erase_if(player.PendingPurchases, [&key](const profile::PendingPurchase& r) { return r.Key == key; });
}

// "box_of_gems" -> "Box of gems".
std::string TitleOf(profile::ShopItemType type) {
    std::string title = profile::EnumName(type);
    std::replace(title.begin(), title.end(), '_', ' ');
    if (!title.empty()) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative char
        // values.
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    }
    return title;
}

eng::services::StoreProduct ProductOf(const profile::ShopItemData& pack, bool sale) {
    eng::services::StoreProduct product;
    product.productId = ShopPurchase::ProductIdOf(pack.Id, sale);
    if (pack.Id == profile::ShopItemType::flash_sale) {
        // The flash sale is sold as the box of gems at its own price.
        product.title = TitleOf(profile::ShopItemType::box_of_gems) + " (flash sale)";
    } else {
        product.title = TitleOf(pack.Id) + (sale ? " (sale)" : "");
    }
    product.price = ShopPurchase::PriceOf(pack, sale);
    return product;
}

void Answer(const std::string& key, PurchaseResult result, const std::string& orderId) {
    State& s = TheState();
    auto it = s.inFlight.find(key);
    if (it == s.inFlight.end()) {
        eng::Log::Info(eng::Cat("ShopPurchase: a further answer for purchase ", key, " ignored"));
        return;
    }
    // The entry is moved out and erased before the callback runs, so by then IsBuying is false and
    // the callback may start another purchase.
    InFlight purchase = std::move(it->second);
    s.inFlight.erase(it);
    // The record goes whatever the result, and before the save below, so that one save holds both
    // the credit and the record's removal. Saving between the two steps could store one without
    // the other.
    if (profile::UserData* player = Player()) {
        RemoveRecord(*player, key);
    }
    if (result == PurchaseResult::Credited) {
        // Paid is paid: even when the record went with a profile adopted meanwhile (a cloud
        // copy), the pack the player saw is credited.
        ShopPurchase::HandOver(purchase.pack);
    }
    // The store forgets the transaction only once the credit is on disk: if this save fails,
    // the saved profile still holds the record and the next start credits it.
    SaveProfile([orderId](bool saved) {
        if (saved && !orderId.empty()) {
            StoreService::FinishTransaction(orderId);
        }
    });
    // The callback reports the store's result, not the outcome of the save.
    if (purchase.done) {
        purchase.done(result);
    }
}

// Runs an answer now, or on a later frame when it came inside Buy.
void AnswerLater(const std::string& key, PurchaseResult result, const std::string& orderId) {
    // While Buy is still on the stack the answer is posted with copies of its arguments, so the
    // caller's callback does not run before Buy has returned.
    if (TheState().buying) {
        eng::services::ServiceHost::Post([key, result, orderId] { Answer(key, result, orderId); }, 1);
        return;
    }
    Answer(key, result, orderId);
}

} // namespace

// A box_of_gems pack gives "runewick.box_of_gems", or "runewick.sale.box_of_gems" on sale. The id
// is also kept in saved records and compared as text after a restart, so a changed format would no
// longer match them.
std::string ShopPurchase::ProductIdOf(profile::ShopItemType type, bool sale) {
    return std::string("runewick.") + (sale ? "sale." : "") + profile::EnumName(type);
}

float ShopPurchase::PriceOf(const profile::ShopItemData& pack, bool sale) {
    // With Cost 4.99 and ReducedPrice 1.99 a sale charges 1.99. With ReducedPrice 0 it charges
    // 4.99, since zero counts here as no reduction; free offers go through TakeFreeOffer instead.
    // A negative cost becomes 0.
    return std::max(0.0f, sale && pack.ReducedPrice > 0 ? pack.ReducedPrice : pack.Cost);
}

void ShopPurchase::OfferCatalogue(const profile::GameData& data) {
    std::vector<eng::services::StoreProduct> products;
    for (const auto& [type, pack] : data.XMLshopItemsData) {
        products.push_back(ProductOf(pack, false));
    }
    // The "sale." part of the id keeps these apart from the ordinary products, even when both
    // tables hold the same pack type.
    for (const auto& [type, pack] : data.FlashSaleData) {
        products.push_back(ProductOf(pack, true));
    }
    StoreService::SetProducts(std::move(products));
}

void ShopPurchase::Buy(const profile::ShopItemData& pack, bool sale, std::function<void(PurchaseResult)> done) {
    State& s = TheState();
    profile::UserData* player = Player();
    if (!player || !s.inFlight.empty()) {
        eng::Log::Warning(player ? "ShopPurchase: a purchase is already waiting for the store"
                                 : "ShopPurchase: no profile to credit");
        // A refusal is posted as well, so the caller hears it after Buy has returned, as with any
        // other answer.
        eng::services::ServiceHost::Post(
            [done] {
                if (done) {
                    done(PurchaseResult::Failed);
                }
            },
            1);
        return;
    }
    const eng::services::StoreProduct product = ProductOf(pack, sale);
    const std::string key = eng::Cat("P", eng::Clock::UtcNow().ToUnixSeconds(), "-", s.nextKey++);
    // The record carries the whole pack, so a restart can credit it without looking it up in the
    // catalogue.
    player->PendingPurchases.push_back({key, product.productId, pack});
    // The entry must exist before the store is asked, because Answer ignores a key it cannot find.
    // The callback is moved into it and must not be used further down.
    s.inFlight[key] = InFlight{product.productId, pack, std::move(done)};
    // The record is on disk before the store can take the money.
    SaveProfile();

    s.buying = true;
    if (Hook()) {
        // The hook's answer has no order id, so no transaction is finished for it.
        Hook()(pack, sale, [key](PurchaseResult result) { AnswerLater(key, result, {}); });
    } else {
        // The store charges what the player saw: remote tuning and sales change the figures
        // after the catalogue went to the store at start.
        StoreService::SetProduct(product);
        StoreService::Purchase(product.productId, [key](const PurchaseAnswer& answer) {
            // Any state other than Purchased or Cancelled counts as Failed, so only an explicit
            // purchase leads to a credit.
            const PurchaseResult result = answer.state == PurchaseState::Purchased   ? PurchaseResult::Credited
                                          : answer.state == PurchaseState::Cancelled ? PurchaseResult::Cancelled
                                                                                     : PurchaseResult::Failed;
            if (answer.state == PurchaseState::Failed) {
                eng::Log::Info(eng::Cat("ShopPurchase: the store failed ", answer.productId, ": ", answer.error));
            }
            AnswerLater(key, result, answer.orderId);
        });
    }
    s.buying = false;
}

bool ShopPurchase::IsBuying() { return !TheState().inFlight.empty(); }

bool ShopPurchase::TakeFreeOffer(const profile::ShopItemData& pack, const std::string& offerKey) {
    profile::UserData* player = Player();
    if (!player) {
        return false;
    }
    // An empty key means the offer has no once-only limit: nothing is noted and each call hands
    // the pack over.
    if (!offerKey.empty()) {
        if (IsFreeOfferTaken(offerKey)) {
            return false;
        }
        // The key is noted before the single save below, which therefore covers both the key and
        // the pack's contents.
        player->FreeOffersTaken.push_back(offerKey);
    }
    HandOver(pack);
    SaveProfile();
    return true;
}

bool ShopPurchase::IsFreeOfferTaken(const std::string& offerKey) {
    const profile::UserData* player = Player();
    if (!player || offerKey.empty()) {
        return false;
    }
    const auto& taken = player->FreeOffersTaken;
    return std::find(taken.begin(), taken.end(), offerKey) != taken.end();
}

void ShopPurchase::HandOver(const profile::ShopItemData& pack) {
    profile::UserData* found = Player();
    if (!found) {
        return;
    }
    using profile::UserData;
    UserData& player = *found;
    player.AddGold(pack.Gold, UserData::CurrencyBelongingType::Global, false, true);
    player.AddGems(pack.Gem, false);
    // A pack can only switch ads off; one without RemoveAds leaves an earlier choice as it is.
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

// Works in two passes: first each unfinished transaction looks for its record, then records that
// no transaction claimed are dropped. Purchases in flight are left out of both, since Answer will
// settle them.
void ShopPurchase::ResumePending() {
    profile::UserData* player = Player();
    if (!player) {
        return;
    }
    const State& s = TheState();
    auto& records = player->PendingPurchases;
    std::vector<std::string> credited;
    std::vector<std::string> alreadyCredited;
    for (const eng::services::StoreTransaction& t : StoreService::UnfinishedTransactions()) {
        const bool answerOnItsWay = std::any_of(s.inFlight.begin(), s.inFlight.end(),
                                                [&t](const auto& f) { return f.second.productId == t.productId; });
        if (answerOnItsWay) {
            continue;
        }
        auto it = std::find_if(records.begin(), records.end(), [&](const profile::PendingPurchase& r) {
            return r.ProductId == t.productId && !s.inFlight.contains(r.Key);
        });
        if (it == records.end()) {
            // Credited in a save whose transaction was not finished before the game stopped.
            alreadyCredited.push_back(t.orderId);
            continue;
        }
        eng::Log::Info(eng::Cat("ShopPurchase: crediting ", t.productId, " (order ", t.orderId,
                                ") confirmed by the store before the game stopped"));
        HandOver(it->Pack);
        // Erasing the record at once stops a second transaction for the same product from being
        // credited from it.
        records.erase(it);
        credited.push_back(t.orderId);
    }
    // Counted after the credited records are gone, so the later comparison shows only dropped
    // ones. With three records and one credited this is 2; if both others are dropped the size is
    // 0 and a save follows.
    const auto before = records.size();
    std::erase_if(records, [&](const profile::PendingPurchase& r) {
        if (s.inFlight.contains(r.Key)) {
            return false;
        }
        eng::Log::Info(eng::Cat("ShopPurchase: ", r.ProductId, " was never confirmed by the store; nothing credited"));
        return true;
    });
    // These add nothing to the profile, so they need not wait for a save.
    for (const std::string& orderId : alreadyCredited) {
        StoreService::FinishTransaction(orderId);
    }
    if (credited.empty() && records.size() == before) {
        return;
    }
    // If the save fails, the credited transactions stay unfinished and the store can list them
    // again at the next resume.
    SaveProfile([credited](bool saved) {
        if (!saved) {
            return;
        }
        for (const std::string& orderId : credited) {
            StoreService::FinishTransaction(orderId);
        }
    });
}

// Passing an empty hook brings back the real store.
void ShopPurchase::SetStoreAnswerForTests(StoreAnswerHook hook) { Hook() = std::move(hook); }

} // namespace rw::economy
