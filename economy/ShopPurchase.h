#pragma once
// How a shop pack reaches the player's wallet. Every window that sells a pack for money (the
// shop's slots, the sale window) goes through here, so a pack is credited only once the store
// has confirmed the payment, and exactly once per purchase.
//
// Paid packs: Buy asks the store (eng::services::StoreService) for the pack's product and keeps
// a pending-purchase record in the profile while the answer is out. A confirmed success hands
// the pack over, clears the record and saves the profile in one step; a cancel or a failure
// clears the record and changes nothing else. A second answer to the same purchase is ignored.
// A purchase confirmed by the store but not credited before the game stopped is credited by
// ResumePending on the next start.
//
// Free offers (a reduced price of 0, or a slot a tutorial drives) never reach the store: they
// are handed over at once, and an offer with a key is taken only once per profile.
//
// Main thread only; `done` is called once, never inside the call that started the purchase.

#include <functional>
#include <string>

#include "profile/ShopItemData.h"

namespace rw::profile {
class GameData;
}

namespace rw::economy {

enum class PurchaseResult {
    // The pack is in the wallet and the profile saved.
    Credited,
    // The player declined in the store's window; nothing changed.
    Cancelled,
    // The store could not take the payment (or is not there); nothing changed.
    Failed,
};

class ShopPurchase {
public:
    // The store's product id of a catalogue pack ("runewick.<type name>"); the sale window sells
    // its flash-sale price under a product of its own (ProductIdOf with sale true).
    static std::string ProductIdOf(profile::ShopItemType type, bool sale = false);
    // Gives the store the game's products: every catalogue pack at its `Cost`, and the flash
    // sale's price under the sale product. Called at start and whenever the figures change.
    static void OfferCatalogue(const profile::GameData& data);

    // Pays for `pack` through the store and credits it on a confirmed success. `pack` is copied
    // when the purchase starts: what was shown is what is credited. `sale` picks the sale product.
    static void Buy(const profile::ShopItemData& pack, bool sale, std::function<void(PurchaseResult)> done);
    // What the store charges for `pack` bought that way (the reduced price for a sale that has
    // one, else the list price; never below 0): the price a window shows before the purchase.
    static float PriceOf(const profile::ShopItemData& pack, bool sale);
    // True while a purchase is waiting for the store's answer (windows keep their buy buttons
    // inert meanwhile).
    static bool IsBuying();

    // Hands a free offer over at once. With a non-empty `offerKey` the offer is one-shot: a key
    // already taken hands over nothing and returns false.
    static bool TakeFreeOffer(const profile::ShopItemData& pack, const std::string& offerKey);
    static bool IsFreeOfferTaken(const std::string& offerKey);

    // Puts a pack's contents into the wallet (gold silently, gems without animation, power-ups,
    // the ad removal). The wallet's own events are not raised: callers refresh the counters.
    static void HandOver(const profile::ShopItemData& pack);

    // Credits the purchases the store confirmed while the game was not running to credit them,
    // then finishes their transactions; pending records the store never confirmed are dropped.
    // Called once the profile is loaded.
    static void ResumePending();

    // Tests of the windows that sell packs replace the store's answer: the hook receives the
    // pack and the sale flag and answers later through `answer` (Credited standing for the
    // store's confirmed success, after which the pack is credited as usual). nullptr restores
    // the store.
    using StoreAnswerHook = std::function<void(const profile::ShopItemData& pack, bool sale,
                                               std::function<void(PurchaseResult)> answer)>;
    static void SetStoreAnswerForTests(StoreAnswerHook hook);
};

} // namespace rw::economy
