#pragma once
// The repair of a finished castle's zone: what it costs, whether the player can pay, and the
// repair itself. The repair pop-up greys its button with Quote and repairs with Repair, which
// asks the same question again, so a stale button, a price text edited on screen or gold spent
// in between can never take a wrong amount or push the gold below zero.

#include <string>

#include "profile/ZoneTypes.h"

namespace eng {
class Random;
}

namespace rw::profile {
struct CastleData;
class UserData;
} // namespace rw::profile

namespace rw::castles::ZoneRepair {

// Health bounds of the moves a zone gives (at or above) or takes (at or below); the profile's
// level rule uses the same.
constexpr int PLUS_MOVES_PROCENT = 60;
constexpr int MINUS_MOVES_PROCENT = 10;
constexpr int PROCENT_PRICE = 100;
// Decay per won level of a repaired zone, both ends included.
constexpr int REPAIRED_DECAY_MIN = 10;
constexpr int REPAIRED_DECAY_MAX = 14;

// factor x ((100 - health) x 100), multiplied in single precision and truncated toward zero;
// never below 0 (a full or over-full zone, or a factor of 0 or less, costs nothing).
int Price(int health, float factor);

// The moves line of a zone at that health, with colour markup: green "+N" at 60 and above,
// "NoMoveBonus" between, red "-3" at 10 and below. `movesPerPart` is the remote grant.
std::string MovesLine(int health, int movesPerPart);

struct Quote {
    bool found = false; // a finished regular castle with that zone
    int health = 100;
    int price = 0;
    bool affordable = false; // damaged, priced above 0, and the gold covers it
};

// What repairing that zone of that castle costs the player now.
Quote QuoteFor(const rw::profile::UserData& player, int castleId, rw::profile::ZoneTypes zone);

// Repairs when QuoteFor says the player can: takes the price, sets the zone to full health
// with a fresh decay (10 to 14 per level from `random`) and `graceLevels` levels before it
// decays, and stops the count of levels without a build. Anything else changes nothing and
// answers false. Saving is the caller's.
bool Repair(rw::profile::UserData& player, int castleId, rw::profile::ZoneTypes zone, int graceLevels,
            eng::Random& random);

} // namespace rw::castles::ZoneRepair
