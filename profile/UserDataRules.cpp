// The profile's rules for levels won, currencies, items, castles, the donkey, timed sales,
// event castles and the sign-in reward button. They change the record and raise the events
// that the HUD docks and the shop panels follow; saving is the caller's business.

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/QRemoteTuningVariables.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/services/RemoteConfigService.h"
#include "profile/Consts.h"
#include "profile/Match3Balance.h"
#include "profile/UserData.h"

#include <utility>

namespace rw::profile {

// Turns level wins, purchases and remote tuning into changes on the player's record: wallet and
// item counts, castle zone health, donkey meters, sale marks and event castle dates. Added amounts
// go through AddedCount, which stops at the int limits, and currency changes can raise an
// EventManager event once the new balance is stored. OnWinLevel raises the level number first, so
// its later steps already see the next level, then runs zone decay and donkey energy.
// ChangeMovesByDerelict turns zone health into moves. RemoteTuning may return null, so its users
// carry a fallback.
std::function<void(const std::string& id, bool flag)> UserData::OnSendProgressionEvent;

namespace {

using rw::core::EventData;
namespace EventKeys = rw::core::EventKeys;
using rw::core::EventManager;

// Calling an empty std::function throws, so without a handler the event is simply dropped. The
// flag passed on from here is false for every id.
void SendProgression(const std::string& id) {
    if (UserData::OnSendProgressionEvent) {
        UserData::OnSendProgressionEvent(id, false);
    }
}

// held + amount for a count the player holds. A sum past the largest int would wrap to a
// negative balance (a long-kept wallet credited once more), so it stays at the largest value,
// logged as WalletFullText; a sum below the smallest (only from a damaged save) stays there.
int AddedCount(std::string_view operation, int held, int amount) {
    int sum = 0;
    // The builtin returns true when the exact sum does not fit an int, so the plain sum is
    // returned only when it is correct.
    if (!__builtin_add_overflow(held, amount, &sum)) {
        return sum;
    }
    // A sum can only overflow in the direction of the amount, so its sign alone tells which limit
    // was passed.
    if (amount < 0) {
        return INT_MIN;
    }
    eng::Log::Warning(eng::Cat(operation, ": ", held, " + ", amount, UserData::WalletFullText, INT_MAX));
    return INT_MAX;
}

// The repair factor's range per castle position: the later castles are cheaper to repair.
struct FactorRange {
    float min, max;
};
// Indexed by the castle's position in CastlesData. RandomValuesCostRepair stops at the seventh
// entry, so a castle further back draws no factor.
constexpr std::array<FactorRange, 7> kRepairFactorRanges = {{
    {0.70f, 0.80f},
    {0.60f, 0.70f},
    {0.50f, 0.60f},
    {0.40f, 0.50f},
    {0.30f, 0.40f},
    {0.25f, 0.35f},
    {0.25f, 0.35f},
}};

bool IsFinished(const CastleData& castle) {
    return castle.castleState == CastleData::CastleUpgradeState::finished;
}

// The remote tuning holder while the root object has one (not in tools, nor before start-up).
const rw::core::QRemoteTuningVariables* RemoteTuning() {
    // Both the root object and its tuning holder can be absent. Callers must test the result for
    // null before reading a value.
    rw::core::GameManager* root = rw::core::GameManager::Instance();
    return root ? root->RemoteTuningVariables.Get() : nullptr;
}

// The moves a healthy castle zone adds: the tuning value, else its default.
int RemoteMovesPerCastlePart() {
    if (const rw::core::QRemoteTuningVariables* tuning = RemoteTuning()) {
        return tuning->MovesPerCastlePart;
    }
    // A default-constructed holder supplies the fallback, so the default number is kept in one
    // place and cannot drift from the one used here.
    return rw::core::QRemoteTuningVariables{}.MovesPerCastlePart;
}

// The donkey's warning thresholds, from the mildest to the last.
constexpr std::array<int, 3> kDonkeyWarningThresholds = {60, 25, 0};

} // namespace

// --- level won

void UserData::OnWinLevel() {
    // Raised before everything else: the energy rule below compares the new number, the level to
    // be played next, and not the one just won.
    CurrentLevelNumber += 1;

    // Counts wins while the second castle is available. A negative counter is left alone, so it
    // works as an off switch for this count.
    if (CastlesData.size() > 1 && CastlesData[1].castleState == CastleData::CastleUpgradeState::available &&
        WithoutBuiltUpgradesCounter >= 0) {
        WithoutBuiltUpgradesCounter += 1;
    }

    SendProgression("level_completed");
    const bool extraMovesBought = MatchBoardData && (MatchBoardData->ResurrectionsWithAds > 0 ||
                                                     MatchBoardData->ResurrectionsWithGems > 0);
    SendProgression(extraMovesBought ? "level_completed_out_of_moves_limit"
                                     : "level_completed_in_moves_limit");

    // Both castle steps run on each win, whether or not the level had the donkey. Passing true
    // makes each zone lose its own decay value instead of the flat 1.
    RandomValuesCostRepair();
    ChangeDerelict(true);

    // The stored level is dropped before the donkey check below, because that check returns early
    // and a level without the donkey must clear it too.
    SavedLevel = -1;
    SavedLevelData = {};
    FlippedLevel = false;
    IsCurrentLevelTested = false;

    if (LevelWithoutDonkey) {
        return;
    }
    // The refill clock starts only when the meter is still full, so this test has to come before
    // the energy is spent. A refill already under way keeps its start time.
    if (DonkeyEnergy == Consts::MAX_DONKEY_ENERGY) {
        DonkeyEnergyRefillStartTime = eng::Clock::Now().ticks;
    }
    // The tutorial levels and the first one after them are free; an exhausted donkey (no food,
    // no health) spends nothing. The meter has no cell below empty.
    if (CurrentLevelNumber > Match3Balance::TUTOR_LEVELS_AMOUNT + 1 && (DonkeyFood > 0 || DonkeyHealth > 0)) {
        DonkeyEnergy = std::max(0, DonkeyEnergy - 1);
    }
}

// The number comes from the root object's player. Without a root it stays 0, and the text ends in
// 0.
std::string UserData::GetLevelName() {
    int level = 0;
    if (rw::core::GameManager* root = rw::core::GameManager::Instance()) {
        level = root->Player().CurrentLevelNumber;
    }
    return rw::core::Localer::GetText("LevelName") + " " + std::to_string(level);
}

// Scores the board from 0 to 100, or gives -1 when there is no board or nothing to clear. Each
// kind present weighs the same, whatever its tile count. Example: one kind done, a second half
// done and 1 of 2 chests opened give 4 + 92 / 2 * 1.5 = 73.
float UserData::GetBadgePoints() const {
    if (!MatchBoardData) {
        return -1.0f;
    }
    const BadgeStatistic& stat = MatchBoardData->BadgeStatistic;
    int kinds = 0;
    float cleared = 0.0f;
    auto count = [&](int done, int total) {
        // A kind with a total of 0 is not on this level. It is left out of the divisor, so it
        // neither lowers the score nor causes a division by zero.
        if (total > 0) {
            ++kinds;
            // A counter past its total (a damaged save) still fills its kind only once.
            cleared += std::min(1.0f, static_cast<float>(done) / static_cast<float>(total));
        }
    };
    count(stat.ClearedCratesAndDirt, stat.TotalCratesAndDirt);
    count(stat.clearedFogTiles, stat.totalFogTiles);
    count(stat.GroundTilesCollected, stat.GroundTilesTotal);
    count(stat.ItemsInStonesCollected, stat.ItemsInStonesTotal);
    count(stat.ClearedChains, stat.TotalChains);
    count(stat.CavesClered, stat.CavesTotal);
    count(stat.ClearedIronBars, stat.TotalIronBars);
    for (const FieldAreaData& area : MatchBoardData->AreaData.Values()) {
        // A battle is all or nothing, and only the first battle area found counts. The break keeps
        // several battles from weighing as several kinds.
        if (area.BattleData.IsBattle) {
            ++kinds;
            cleared += area.BattleData.Finished ? 1.0f : 0.0f;
            break;
        }
    }

    float chestPart = 0.0f;
    float share = 100.0f;
    // Chests take 8 of the 100 points only on levels that have them. Otherwise the cleared kinds
    // share the full 100.
    if (stat.TrasureChestsTotal > 0) {
        chestPart = 8.0f * std::min(1.0f, static_cast<float>(stat.TrasureChestsOpened) /
                                              static_cast<float>(stat.TrasureChestsTotal));
        share = 92.0f;
    }
    // Chests alone make no score: with no kind counted the result is -1 even if chests were
    // opened. The test also guards the division below.
    if (kinds == 0) {
        return -1.0f;
    }
    return chestPart + share / static_cast<float>(kinds) * cleared;
}

// --- currencies

void UserData::AddGold(int amount, CurrencyBelongingType currencyType, bool force, bool silent) {
    // Only additions are accepted here. Taking gold goes through RemoveGoldGlobal, which checks
    // the balance first.
    if (amount < 0) {
        eng::Log::Warning(eng::Cat("AddGold: negative amount ", amount, " ignored"));
        return;
    }
    switch (currencyType) {
    case CurrencyBelongingType::InLevel: {
        // Gold in a level belongs to the board, so without one the amount is logged and dropped.
        // It is not moved to the global wallet.
        if (!MatchBoardData) {
            eng::Log::Warning(eng::Cat("AddGold: no level on the board for ", amount, " gold"));
            return;
        }
        MatchBoardData->Match3Gold = AddedCount("AddGold", MatchBoardData->Match3Gold, amount);
        if (!silent) {
            auto data = std::make_shared<EventData>("OnResourceCollectedInMatch3Event");
            // The event carries the board's new total, not the amount just added. With 40 held and
            // 10 added, listeners receive 50.
            data->Set(EventKeys::type, "Gold").Set(EventKeys::amount, MatchBoardData->Match3Gold);
            // The force key is set only when true, so listeners have to treat a missing key as
            // false.
            if (force) {
                data->Set(EventKeys::force, true);
            }
            EventManager::Current().CallOnResourceCollectedInMatch3Event(data);
        }
        return;
    }
    case CurrencyBelongingType::Global: {
        // Stored before the event is raised, so a listener that reads Gold sees the new balance.
        // This event carries no amount.
        Gold = AddedCount("AddGold", Gold, amount);
        if (!silent) {
            auto data = std::make_shared<EventData>("OnResourceCollectedGlobalEvent");
            data->Set(EventKeys::type, "Gold");
            if (force) {
                data->Set(EventKeys::force, true);
            }
            EventManager::Current().CallOnResourceCollectedGlobalEvent(data);
        }
        return;
    }
    case CurrencyBelongingType::none:
        return;
    }
}

// All or nothing: if CanPayGold refuses, the balance stays as it was, no event is raised and false
// is returned. Callers must check the result before handing over what was bought.
bool UserData::RemoveGoldGlobal(int amount) {
    if (!CanPayGold(amount)) {
        eng::Log::Error(
            eng::Cat("RemoveGoldGlobal: cannot take ", amount, " gold of ", Gold, "; nothing taken"));
        return false;
    }
    Gold -= amount;
    auto data = std::make_shared<EventData>("OnResourceCollectedGlobalEvent");
    data->Set(EventKeys::type, "Gold");
    EventManager::Current().CallOnResourceCollectedGlobalEvent(data);
    return true;
}

// Zero is a silent no-op, unlike in AddGold, where a zero amount still raises the event. With
// showAnim false the balance changes but no event tells the listeners.
void UserData::AddGems(int amount, bool showAnim) {
    if (amount == 0) {
        return;
    }
    if (amount < 0) {
        eng::Log::Warning(eng::Cat("AddGems: negative amount ", amount, " ignored"));
        return;
    }
    Gem = AddedCount("AddGems", Gem, amount);
    if (showAnim) {
        EventManager::Current().CallOnGemsCountChangedEvent(
            std::make_shared<EventData>("OnGemsCountChangedEvent"));
    }
}

// Follows the same all-or-nothing rule as RemoveGoldGlobal. A successful payment also reports a
// progression event, after the balance has changed.
bool UserData::RemoveGems(int amount) {
    if (!CanPayGems(amount)) {
        eng::Log::Error(eng::Cat("RemoveGems: cannot take ", amount, " gems of ", Gem, "; nothing taken"));
        return false;
    }
    Gem -= amount;
    EventManager::Current().CallOnGemsCountChangedEvent(
        std::make_shared<EventData>("OnGemsCountChangedEvent"));
    SendProgression("gems_010_all");
    return true;
}

// --- items and power-ups

void UserData::AddItem(ItemType type, int count) {
    int held = 0;
    InventoryItems.TryGetValue(type, held);
    InventoryItems.Set(type, AddedCount("AddItem", held, count));
}

int UserData::GetItemsCount(ItemType type) const {
    int held = 0;
    InventoryItems.TryGetValue(type, held);
    return held;
}

void UserData::AddPowerup(PowerUpType type, int count) {
    // Refused instead of subtracted, so this method can only raise a power-up's count or leave it
    // as it is.
    if (count < 0) {
        eng::Log::Warning(eng::Cat("AddPowerup: negative count ", count, " ignored"));
        return;
    }
    int held = 0;
    PowerUpCounter.TryGetValue(type, held);
    PowerUpCounter.Set(type, AddedCount("AddPowerup", held, count));
}

void UserData::AddDonkeyItem(rw::profile::DonkeyItems item, int count) {
    int held = 0;
    DonkeyItems.TryGetValue(item, held);
    DonkeyItems.Set(item, AddedCount("AddDonkeyItem", held, count));
}

void UserData::AddObstacleItem(ItemType item, int count) {
    int held = 0;
    ObstacleItems.TryGetValue(item, held);
    ObstacleItems.Set(item, AddedCount("AddObstacleItem", held, count));
}

void UserData::RemoveObstacleItem(ItemType item) {
    int held = 0;
    // Removing from a missing or empty entry does nothing, so this method cannot push a count
    // below zero. The last item leaves an entry of 0 behind instead of erasing it.
    if (ObstacleItems.TryGetValue(item, held) && held > 0) {
        ObstacleItems.Set(item, held - 1);
    }
}

int UserData::GetObstcleItemsCount(ItemType type) const {
    int held = 0;
    ObstacleItems.TryGetValue(type, held);
    return held;
}

// --- castles

float UserData::RoundFactor(float value) {
    // nearbyint follows the default rounding mode, which is to nearest with ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

// There is one factor for all castles, and each finished castle overwrites it, so the last
// finished one in the list decides. With the first two finished, the result lies between 0.60 and
// 0.70, rounded to two decimals.
void UserData::RandomValuesCostRepair(eng::Random& random) {
    const size_t count = std::min(CastlesData.size(), kRepairFactorRanges.size());
    for (size_t i = 0; i < count; ++i) {
        if (IsFinished(CastlesData[i])) {
            const FactorRange range = kRepairFactorRanges[i];
            REPAIR_COST_FACTOR_CASTLE = RoundFactor(random.Range(range.min, range.max));
        }
    }
}

// Returns a reference to one process-wide switch, so a caller can change it by assignment. It
// starts true, is shared by every UserData object and is not part of the record.
bool& UserData::ZonesCanBeRepaired() {
    static bool repairable = true;
    return repairable;
}

// Ages the zones of finished castles. A zone with grace left uses up one unit and keeps its
// health; only at 0 does it decay. With a grace of 2, the first two calls leave the health alone
// and the third lowers it.
void UserData::ChangeDerelict(bool winLevel) {
    if (!ZonesCanBeRepaired()) {
        return;
    }
    for (CastleData& castle : CastlesData) {
        if (!IsFinished(castle) || castle._zonesState.Count() == 0 || castle._zonesDerelict.Count() == 0 ||
            castle._notDerelictCounter.Count() == 0) {
            continue;
        }
        // Walk by position: a stored map whose two lists differ in length was repaired on load,
        // and a zone missing from the other maps counts as no grace and no decay.
        const std::vector<ZoneTypes> zones = castle._zonesState.Keys();
        for (size_t i = 0; i < zones.size() && i < castle._zonesState.Values().size(); ++i) {
            const ZoneTypes zone = zones[i];
            int grace = 0;
            castle._notDerelictCounter.TryGetValue(zone, grace);
            if (grace >= 1) {
                castle._notDerelictCounter.Set(zone, grace - 1);
                continue;
            }
            // Outside a level win every zone loses a flat 1. On a win the zone's own
            // _zonesDerelict value applies.
            int decay = 1;
            if (winLevel) {
                decay = 0;
                castle._zonesDerelict.TryGetValue(zone, decay);
            }
            castle._zonesState.Values()[i] -= decay;
        }
    }
    // The loop above may take health below zero, for example 3 - 5 = -2. This call brings it back
    // to 0 before anyone reads it.
    CheckProcent();
}

void UserData::CheckProcent() {
    for (CastleData& castle : CastlesData) {
        for (int& health : castle._zonesState.Values()) {
            health = std::max(0, health);
        }
    }
}

// The id is used as a position in CastlesData, not compared with the castle's Id field. A position
// outside the list counts as not upgraded.
bool UserData::IsCastleUpgraded(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= CastlesData.size()) {
        return false;
    }
    return IsFinished(CastlesData[static_cast<size_t>(id)]);
}

const CastleData* UserData::FindCastleById(int id) const {
    if (id < 0) {
        return nullptr;
    }
    // Quick path for a list in which the castle sits at the position equal to its Id. The scan
    // below covers a list that is ordered differently or has gaps.
    if (static_cast<size_t>(id) < CastlesData.size() && CastlesData[static_cast<size_t>(id)].Id == id) {
        return &CastlesData[static_cast<size_t>(id)];
    }
    for (const CastleData& castle : CastlesData) {
        if (castle.Id == id) {
            return &castle;
        }
    }
    // Callers must handle null for an unknown id. A found pointer leads into CastlesData, so do
    // not keep it across changes to that list.
    return nullptr;
}

CastleData* UserData::FindCastleById(int id) {
    // as_const picks the const overload; without it this method would call itself without end.
    // Casting const away is allowed because this object is not const here.
    return const_cast<CastleData*>(std::as_const(*this).FindCastleById(id));
}

void UserData::ChangeMovesByDerelict() {
    // Rebuilt from scratch on each call, so moves from an earlier state of the zones cannot pile
    // up.
    CastleMoves = DictChipUpgrades();
    for (int id = 0; id < Consts::CASTLES_AMOUNT; ++id) {
        CastleMoves.Add(id, START_MOVES);
    }
    // A remote value is a grant: a healthy zone never takes moves away.
    const int movesPerPart = std::max(0, RemoteMovesPerCastlePart());
    for (const CastleData& castle : CastlesData) {
        // A castle that is not finished, or that has an AppearingDate, gets no moves from its
        // zones. Ids seeded above keep START_MOVES.
        if (!IsCastleUpgraded(castle.Id) || !castle.AppearingDate.empty()) {
            continue;
        }
        int moves = 0;
        for (int health : castle._zonesState.Values()) {
            // Both limits are inclusive, and a zone between them adds nothing. With a tuning value
            // of 2, three zones at PLUS_PERCENT and the rest in between, the castle gives 6.
            if (health <= MINUS_PERCENT) {
                moves += MINUS_MOVES_CASTLE_PART;
            } else if (health >= PLUS_PERCENT) {
                moves += movesPerPart;
            }
        }
        // Replaces the seeded START_MOVES instead of adding to it, so a finished castle's moves
        // come from its zones alone.
        CastleMoves.Set(castle.Id, moves);
    }
}

// --- donkey

void UserData::UpdateDonkeyState(int moves, int gold, eng::Random& random) {
    if (!LevelWithoutDonkey) {
        // The values from before the losses are kept, because the warning check at the end looks
        // for a threshold crossed during this update.
        const int food0 = DonkeyFood;
        const int health0 = DonkeyHealth;

        // A one-time waiver: it skips a single health loss and clears itself. The food flag below
        // works the same way, independently of this one.
        if (NotDepreciateDonkeyHealth) {
            NotDepreciateDonkeyHealth = false;
        } else {
            int loss = 0;
            // From level 10 on the loss grows with the moves and the fraction is cut off: 30 moves
            // cost 3 or 4 health. Below that level the moves do not matter.
            if (CurrentLevelNumber >= 10) {
                const float r = random.Range(1.0f, 1.5f);
                loss = static_cast<int>(static_cast<float>(moves) * 0.1f * r);
            } else {
                loss = random.Range(6, 10);
            }
            DonkeyHealth = std::max(0, DonkeyHealth - loss);
        }

        // The level that introduces the donkey hands it over fed and groomed.
        if (CurrentLevelNumber == 4) {
            // Placed between the two losses: the health loss above is overwritten, but the food
            // loss below still applies. With 300 gold and no waiver, food ends at 77.
            DonkeyFood = 80;
            DonkeyHealth = 100;
        }

        if (NotDepreciateDonkeyFood) {
            NotDepreciateDonkeyFood = false;
        } else {
            // Whole hundreds only: 250 gold costs 2 food and 99 gold costs none.
            DonkeyFood = std::max(0, DonkeyFood - gold / 100);
        }

        for (int t : kDonkeyWarningThresholds) {
            // The popup is armed again only when both meters were above the threshold and at least
            // one has now reached it. Food falling from 61 to 58 with health at 90 crosses 60; the
            // next drop to 55 does not.
            if (food0 > t && health0 > t && (DonkeyFood <= t || DonkeyHealth <= t)) {
                DonkeyPopupShowed = false;
            }
        }
    }
    // Runs on levels without the donkey too, so the mood always matches the stored meters after an
    // update.
    CheckDonkeyState();
}

void UserData::CheckDonkeyState() {
    struct Mood {
        int threshold;
        DonkeyStates state;
    };
    constexpr Mood moods[] = {
        {100, DonkeyStates::Happy}, {60, DonkeyStates::Neutral}, {25, DonkeyStates::Sad}};
    // The thresholds must stay in falling order, because the last match wins and the lower meter
    // decides. Food 70 with health 20 passes all three and ends as Sad. If both meters were above
    // 100, the state would not change.
    for (const Mood& mood : moods) {
        if (mood.threshold >= DonkeyFood || mood.threshold >= DonkeyHealth) {
            donkeyState = mood.state;
        }
    }
}

// --- sales

bool UserData::IsTimedSaleShown(const std::string& itemName) const {
    return std::find(TimedSalesShown.begin(), TimedSalesShown.end(), itemName) != TimedSalesShown.end();
}

void UserData::SetTimedSaleShowed(const std::string& itemName) {
    // Keeps each name in the list once, however often the sale is shown.
    if (!IsTimedSaleShown(itemName)) {
        TimedSalesShown.push_back(itemName);
    }
}

// --- event castles

void UserData::UpdateEventCastleVariables(bool forceChange) {
    // Without a holder the remote values are the service's "no event" answers.
    const rw::core::QRemoteTuningVariables* tuning = RemoteTuning();
    const int currentId = tuning ? tuning->CastleEventCurrentId : -1;
    const int nextId = tuning ? tuning->CastleEventNextId : -1;
    // The pointer to member lets one helper read all four dates and give -1 for each when there is
    // no holder.
    auto date = [tuning](int64_t rw::core::QRemoteTuningVariables::*member) -> int64_t {
        return tuning ? tuning->*member : -1;
    };

    if (currentId > 0 || forceChange) {
        CastleEventCurrentId = currentId;
    }
    auto take = [forceChange](int64_t& into, int64_t remote) {
        // Without forceChange a negative remote date keeps the stored one; with it, even -1 is
        // copied, which clears old dates. A stored 500 against a remote -1 stays 500, or becomes
        // -1 when forced.
        if (remote >= 0 || forceChange) {
            into = remote;
        }
    };
    take(CastleEventCurrentStartDate, date(&rw::core::QRemoteTuningVariables::CastleEventCurrentStartDate));
    take(CastleEventCurrentEndDate, date(&rw::core::QRemoteTuningVariables::CastleEventCurrentEndDate));
    take(CastleEventNextStartDate, date(&rw::core::QRemoteTuningVariables::CastleEventNextStartDate));
    take(CastleEventNextEndDate, date(&rw::core::QRemoteTuningVariables::CastleEventNextEndDate));
    if (nextId >= 0 || forceChange) {
        CastleEventNextId = nextId;
    }

    // Ids below the first event castle name no castle of their own: they stand for the first
    // one, whose dates live under its own month's keys.
    const std::string month =
        eng::Cat(Consts::AVAILABLE_EVENT_YEAR, Consts::AVAILABLE_EVENT_MONTH < 10 ? "0" : "",
                 Consts::AVAILABLE_EVENT_MONTH);
    const eng::services::RemoteConfigService& service = eng::services::RemoteConfigService::Tuning();
    auto fallBack = [&](int& id, int64_t& start, int64_t& end) {
        // Negative ids mean no event and are left alone. This works on the stored values, so it
        // also covers an id that was kept because the remote one was not taken.
        if (id >= 0 && id < Consts::AVAILABLE_EVENT_START_ID) {
            id = Consts::AVAILABLE_EVENT_START_ID;
            start = service.GetLong("CastleEvent" + month + "StartDate", -1);
            end = service.GetLong("CastleEvent" + month + "EndDate", -1);
        }
    };
    // Must follow the copying above, which would otherwise overwrite the dates set here with those
    // of the remote id.
    fallBack(CastleEventCurrentId, CastleEventCurrentStartDate, CastleEventCurrentEndDate);
    fallBack(CastleEventNextId, CastleEventNextStartDate, CastleEventNextEndDate);
}

bool UserData::CanShowAuthButton() const {
    const rw::core::QRemoteTuningVariables* tuning = RemoteTuning();
    const int appearingLevel = tuning ? tuning->SignInButtonAppearingLvl
                                      : rw::core::QRemoteTuningVariables{}.SignInButtonAppearingLvl;
    const rw::core::GameManager* root = rw::core::GameManager::Instance();
    // The hook is tested before the call because an empty one must not be invoked. Without a root
    // or a hook the player counts as not logged in to Facebook.
    const bool facebookUser = root && root->hooks.isFacebookLoggedIn && root->hooks.isFacebookLoggedIn();
    // The comparison is strict: with an appearing level of 5, the button can show from level 6 on.
    // Once the link reward was given, or a Google user id is stored in the preferences, it stays
    // hidden.
    return CurrentLevelNumber > appearingLevel && !LinkRewardWasGiven && !eng::Prefs::HasKey(GoogleLoginUserIDKey) &&
           !facebookUser;
}

} // namespace rw::profile
