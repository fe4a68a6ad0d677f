#pragma once
// The restoration panel's purchase rule on the profile's records, without the panel: the
// current queue of up to four elements, the checks a purchase must pass, and what a purchase
// changes (gold, element states, the next group, the castle's completion and the next castle's
// unlock). The panel asks CheckBuy to grey its button and calls TryBuyItem for the buy button
// and for a confirmed purchase alike, so both pass the same checks; it then plays, raises its
// events and saves from the PurchaseResult.
//
// Saved element states and catalogue items pair by position up to the shorter list: a profile
// saved with a longer catalogue keeps its extra states untouched, and catalogue items without
// a state are not sold. Element numbers are positions in the castle's saved states.

#include <string>
#include <vector>

#include "castles/CastleProgress.h"

namespace rw::castles {

enum class BuyCheck {
    Ok,
    Blocked,       // the menu's buttons are blocked (a purchase or castle switch plays)
    NoElement,     // no such element on the shown castle, or no record for it
    AlreadyBought, // waitingForQueue or finished
    NotAvailable,  // still locked (its group is not open yet)
    NotEnoughGold,
};

struct PurchaseResult {
    BuyCheck check = BuyCheck::NoElement;
    bool bought() const { return check == BuyCheck::Ok; }
    std::string upgradeName;
    int price = 0;
    bool groupComplete = false; // the queue has no available element left
    bool final = false;         // every element of the castle is finished
    int castleId = -1;
    int unlockedCastleId = -1;  // the castle the final purchase unlocked; -1 for none
    std::vector<int> nextGroup; // element numbers made available by a completed group
};

class RestorePurchase {
public:
    explicit RestorePurchase(CastleProgress& progress) : _progress(progress) {}

    // Fills an empty state list from the catalogue, then collects the first four available or
    // waiting elements (within the paired length) into the queue.
    void BuildQueue();
    // Saved states and catalogue items paired by position (the shorter length); a mismatch is
    // logged once per castle.
    int PairedCount() const;

    BuyCheck CheckBuy(int elementNumber, bool buttonsClickBlocked) const;
    // Checks, then buys: takes the gold, marks the element waiting, completes its group (the
    // next group opens, or the castle is finished and the next one unlocked).
    PurchaseResult TryBuyItem(int elementNumber, bool buttonsClickBlocked);

    const std::vector<int>& currentUpgradesQueue() const { return _queue; }
    int startIndexOfUpgradeElementQueue() const { return _startIndex; }

private:
    PurchaseResult BuyUpgrade(int elementNumber);

    CastleProgress& _progress;
    std::vector<int> _queue;
    int _startIndex = 0;
    mutable int _loggedMismatchCastle = -1;
};

} // namespace rw::castles
