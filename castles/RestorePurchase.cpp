/*
 * Sells castle elements from the profile's saved states and opens them in groups of up to four.
 * BuildQueue gathers the current group, CheckBuy judges a request without changing the profile,
 * and TryBuyItem runs that check before BuyUpgrade pays, marks the element and, once the group has
 * nothing left to sell, opens the next one. BuildQueue has to run for the shown castle before the
 * first purchase, because group completion is judged from _queue.
 */
#include "castles/RestorePurchase.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace rw::castles {

using CastleData = rw::profile::CastleData;
using ElementState = CastleData::UpgradeState::ElementState;

int RestorePurchase::PairedCount() const {
    const CastleData* castle = _progress.CurrentCastleData();
    const CastleUpgradesSO* catalogue = _progress.CurrentCatalogue();
    if (castle == nullptr || catalogue == nullptr) {
        return 0;
    }
    size_t states = castle->upgradesStates.size();
    size_t items = catalogue->castleUpgradeItems.size();
    // CheckBuy comes through here for its range test, so the id of the castle last warned about is
    // kept to stop the same warning repeating on each request.
    if (states != items && _loggedMismatchCastle != castle->Id) {
        _loggedMismatchCastle = castle->Id;
        eng::Log::Warning(eng::Cat("Castle ", castle->Id, ": ", states, " saved element states for ", items,
                                   " catalogue elements; the first ", std::min(states, items), " are used"));
    }
    return static_cast<int>(std::min(states, items));
}

void RestorePurchase::BuildQueue() {
    _queue.clear();
    CastleData* castle = _progress.CurrentCastleData();
    const CastleUpgradesSO* catalogue = _progress.CurrentCatalogue();
    if (castle == nullptr || catalogue == nullptr) {
        return;
    }
    // Must come before PairedCount: with an empty list the paired length is 0 and nothing would be
    // queued.
    if (castle->upgradesStates.empty()) {
        castle->upgradesStates = CastleProgress::GetCastleUpgradeStates(*catalogue);
    }
    int paired = PairedCount();
    // Saved states of four finished, two available and one locked give the queue {4, 5}; finished
    // elements take no place among the four.
    for (int i = 0; i < paired && _queue.size() < 4; ++i) {
        ElementState state = castle->upgradesStates[static_cast<size_t>(i)].elementState;
        if (state == ElementState::available || state == ElementState::waitingForQueue) {
            _queue.push_back(i);
        }
    }
}

BuyCheck RestorePurchase::CheckBuy(int elementNumber, bool buttonsClickBlocked) const {
    if (buttonsClickBlocked) {
        return BuyCheck::Blocked;
    }
    const CastleData* castle = _progress.CurrentCastleData();
    // The range test stands before the indexing below, and PairedCount never exceeds the number of
    // saved states.
    if (castle == nullptr || elementNumber < 0 || elementNumber >= PairedCount()) {
        return BuyCheck::NoElement;
    }
    const CastleData::UpgradeState& state = castle->upgradesStates[static_cast<size_t>(elementNumber)];
    if (state.elementState == ElementState::waitingForQueue || state.elementState == ElementState::finished) {
        return BuyCheck::AlreadyBought;
    }
    if (state.elementState != ElementState::available) {
        return BuyCheck::NotAvailable;
    }
    if (!_progress.Player().CanPayGold(_progress.GetUpgradePrice(state.upgradeName))) {
        return BuyCheck::NotEnoughGold;
    }
    return BuyCheck::Ok;
}

PurchaseResult RestorePurchase::TryBuyItem(int elementNumber, bool buttonsClickBlocked) {
    BuyCheck check = CheckBuy(elementNumber, buttonsClickBlocked);
    if (check != BuyCheck::Ok) {
        PurchaseResult refused;
        refused.check = check;
        return refused;
    }
    return BuyUpgrade(elementNumber);
}

// Runs only after CheckBuy answered Ok, so the castle exists, the index is in range and the gold
// covers the price.
PurchaseResult RestorePurchase::BuyUpgrade(int elementNumber) {
    CastleData& castle = *_progress.CurrentCastleData();
    CastleData::UpgradeState& state = castle.upgradesStates[static_cast<size_t>(elementNumber)];

    PurchaseResult result;
    result.check = BuyCheck::Ok;
    result.upgradeName = state.upgradeName;
    result.castleId = castle.Id;
    result.price = _progress.GetUpgradePrice(state.upgradeName);
    _progress.Player().RemoveGoldGlobal(result.price);

    state.elementState = ElementState::waitingForQueue;
    if (std::find(_queue.begin(), _queue.end(), elementNumber) == _queue.end()) {
        _queue.push_back(elementNumber);
    }
    // Elements already waiting or finished do not hold the group open; only an available one does.
    result.groupComplete = std::none_of(_queue.begin(), _queue.end(), [&castle](int number) {
        return castle.upgradesStates[static_cast<size_t>(number)].elementState == ElementState::available;
    });
    if (!result.groupComplete) {
        return result;
    }

    // The purchase above writes waitingForQueue, while the test for final looks for finished, so
    // this call has to come first.
    _progress.ChangeUpgradesStateInUserData();
    // Final when every sellable element is built: saved states past the catalogue's end cannot
    // be bought, and waiting on them would leave the castle unfinishable.
    int paired = PairedCount();
    result.final = std::all_of(castle.upgradesStates.begin(), castle.upgradesStates.begin() + paired,
                               [](const CastleData::UpgradeState& s) { return s.elementState == ElementState::finished; });
    if (!result.final) {
        // The next group starts after the last element of this one and stops at the last
        // paired element, so a short last group (or a shorter catalogue) opens only what exists.
        _startIndex = *std::max_element(_queue.begin(), _queue.end()) + 1;
        _queue.clear();
        // With 10 paired elements and the queue {4, 5, 6, 7} bought, the start is 8 and the end
        // min(12, 10) = 10, so elements 8 and 9 open.
        int end = std::min(_startIndex + 4, paired);
        for (int i = _startIndex; i < end; ++i) {
            CastleData::UpgradeState& next = castle.upgradesStates[static_cast<size_t>(i)];
            if (next.elementState == ElementState::locked) {
                next.elementState = ElementState::available;
            }
            if (next.elementState == ElementState::available || next.elementState == ElementState::waitingForQueue) {
                _queue.push_back(i);
                result.nextGroup.push_back(i);
            }
        }
    }
    result.unlockedCastleId = _progress.CheckFinalBougthUpgrade(result.final);
    return result;
}

} // namespace rw::castles
