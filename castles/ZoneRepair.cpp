/*
 * Prices and carries out the repair of one castle zone, working directly on the player's profile.
 * QuoteFor finds the castle and zone and has Price turn the missing health into gold. Repair
 * decides from a fresh quote, takes the gold and only then writes the zone's new state.
 */
#include "castles/ZoneRepair.h"

#include "core/Localer.h"
#include "engine/core/Random.h"
#include "profile/CastleData.h"
#include "profile/UserData.h"

namespace rw::castles::ZoneRepair {

using rw::profile::CastleData;
using rw::profile::UserData;
using rw::profile::ZoneTypes;

// Health 40 at factor 0.5 costs 0.5 x 60 x 100 = 3000.
int Price(int health, float factor) {
    const float cost = factor * static_cast<float>((PROCENT_PRICE - health) * 100);
    // Negated so that a NaN cost ends here too.
    if (!(cost > 0.0f)) {
        return 0;
    }
    // Truncation toward zero; a factor so large that the price leaves the integer range is
    // held at its top rather than wrapping.
    if (cost >= 2147483647.0f) {
        // As a float the bound rounds up to 2147483648, so every cost that gets past it fits the
        // cast below.
        return 2147483647;
    }
    return static_cast<int>(cost);
}

std::string MovesLine(int health, int movesPerPart) {
    if (health >= PLUS_MOVES_PROCENT) {
        return "<color=#00FF00>+" + std::to_string(movesPerPart) + " </color>" +
               rw::core::Localer::GetText("Moves_restore");
    }
    if (health > MINUS_MOVES_PROCENT) {
        return rw::core::Localer::GetText("NoMoveBonus");
    }
    // The loss is a fixed 3; movesPerPart only feeds the bonus line.
    return "<color=#FF0000>-3 </color>" + rw::core::Localer::GetText("Moves_restore");
}

namespace {

// A castle that carries an AppearingDate is refused even when it is finished.
const CastleData* RepairableCastle(const UserData& player, int castleId) {
    const CastleData* castle = player.FindCastleById(castleId);
    if (!castle || castle->castleState != CastleData::CastleUpgradeState::finished || !castle->AppearingDate.empty()) {
        return nullptr;
    }
    return castle;
}

bool IsZone(ZoneTypes zone) {
    return zone == ZoneTypes::Entrance || zone == ZoneTypes::Outer_wall || zone == ZoneTypes::Residence ||
           zone == ZoneTypes::Towers;
}

} // namespace

Quote QuoteFor(const UserData& player, int castleId, ZoneTypes zone) {
    Quote quote;
    const CastleData* castle = RepairableCastle(player, castleId);
    if (!castle || !IsZone(zone) || !castle->_zonesState.TryGetValue(zone, quote.health)) {
        return quote;
    }
    quote.found = true;
    quote.price = Price(quote.health, player.REPAIR_COST_FACTOR_CASTLE);
    // The price test matters for tiny factors: a cost of 0.8 truncates to 0, and the zone is then
    // not repairable rather than free.
    quote.affordable = quote.health < PROCENT_PRICE && quote.price > 0 && player.CanPayGold(quote.price);
    return quote;
}

bool Repair(UserData& player, int castleId, ZoneTypes zone, int graceLevels, eng::Random& random) {
    const Quote quote = QuoteFor(player, castleId, zone);
    // The gold goes first, so a refused payment leaves the zone untouched.
    if (!quote.affordable || !player.RemoveGoldGlobal(quote.price)) {
        return false;
    }
    // An affordable quote implies that this lookup succeeds, hence no null test.
    CastleData& castle = *player.FindCastleById(castleId);
    castle._zonesState.Set(zone, PROCENT_PRICE);
    // The upper end of Range is exclusive, so the + 1 lets 14 come up.
    castle._zonesDerelict.Set(zone, random.Range(REPAIRED_DECAY_MIN, REPAIRED_DECAY_MAX + 1));
    castle._notDerelictCounter.Set(zone, graceLevels);
    player.WithoutBuiltUpgradesCounter = -1;
    return true;
}

} // namespace rw::castles::ZoneRepair
