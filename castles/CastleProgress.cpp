/*
 * Keeps the player's castle records in step with the castle catalogues, chooses the castle to
 * show, prices upgrades and pays rewards. The shared state is the profile in _player, above all
 * its CastlesData list; catalogues are found by castle id. AddCastleFromSO adds the records,
 * called by CheckCastlesData for regular castles and by AddEventCastleIfNeeded for event castles.
 * Bought upgrades go from waiting to finished, and finishing a castle opens the one after it. A
 * non-empty AppearingDate is what tells an event castle from a regular one in these methods.
 */
#include "castles/CastleProgress.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/QRemoteTuningVariables.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"

namespace rw::castles {

using rw::profile::CastleCompletionRewardType;
using rw::profile::Consts;
using rw::profile::DonkeyItems;
using rw::profile::PowerUpType;
using rw::profile::UserData;
using rw::profile::ZoneTypes;
using rw::profile::CastleData;
using CastleUpgradeState = CastleData::CastleUpgradeState;

namespace {

// CreateZonesDerelictData walks the zones in this order, so changing it changes which zone gets
// which random draw.
constexpr std::array<ZoneTypes, 4> kZones{ZoneTypes::Entrance, ZoneTypes::Outer_wall, ZoneTypes::Residence,
                                          ZoneTypes::Towers};

bool IsAvailable(const CastleData& castle) { return castle.castleState == CastleUpgradeState::available; }
bool IsFinished(const CastleData& castle) { return castle.castleState == CastleUpgradeState::finished; }

int ZoneHealthSum(const CastleData& castle) {
    int sum = 0;
    for (int health : castle._zonesState.Values()) {
        sum += health;
    }
    return sum;
}

// A castle without zone data counts as undamaged. That keeps its health sum of 0 from making it
// the most damaged castle in GetNeededCastleID.
bool HasDamagedZone(const CastleData& castle) {
    for (int health : castle._zonesState.Values()) {
        if (health < Consts::ZONE_100_PERCENT) {
            return true;
        }
    }
    return false;
}

// Both ends included.
int Draw(eng::Random& random, int min, int max) { return random.Range(min, max + 1); }

} // namespace

// The ids between the regular castles and the first event castle. GetNeededCastleID falls back on
// such a castle only when it finds no castle in progress.
bool IsRetiredCastleId(int id) { return id >= Consts::CASTLES_AMOUNT && id < Consts::AVAILABLE_EVENT_START_ID; }

// Tries its rules from top to bottom and returns at the first that fits, so their order is their
// priority. It only reads the profile; setting CurrentCastle is left to the caller.
int CastleProgress::GetNeededCastleID(int64_t nowTicks) const {
    const std::vector<CastleData>& castles = _player.CastlesData;

    // The story dialogue about the next castle is due: the newest unlocked regular castle.
    if (_player.CurrentLevelNumber == _player.RiviveDialogLevelNumber) {
        // Walks from the back, where the latest records are. If the first match is castle 0 or a
        // retired id, the search stops there and the rules below decide.
        for (auto it = castles.rbegin(); it != castles.rend(); ++it) {
            if (IsAvailable(*it) && it->AppearingDate.empty()) {
                if ((it->Id >= 1 && it->Id < Consts::CASTLES_AMOUNT) || it->Id >= Consts::AVAILABLE_EVENT_START_ID) {
                    return it->Id;
                }
                break;
            }
        }
    }

    // Castle 1 neglected for five won levels.
    const CastleData* castle1 = _player.FindCastleById(1);
    // Fires at exactly 5; at 4 or 6 the rule is passed over.
    if (castle1 != nullptr && IsAvailable(*castle1) && _player.WithoutBuiltUpgradesCounter == 5) {
        return 1;
    }

    // The most damaged finished regular castle; the first in list order wins a tie. Only when
    // the game can repair it: otherwise the player would be kept from the castle in progress.
    const CastleData* damaged = nullptr;
    // A start value that the first real sum should fall below. With sums of 350, 320 and 320 the
    // second castle is chosen, as an equal sum does not replace it.
    int lowestSum = 999;
    for (const CastleData& castle : castles) {
        if (!rw::profile::UserData::ZonesCanBeRepaired() || !IsFinished(castle) || !castle.AppearingDate.empty() || !HasDamagedZone(castle)) {
            continue;
        }
        int sum = ZoneHealthSum(castle);
        if (sum < lowestSum) {
            lowestSum = sum;
            damaged = &castle;
        }
    }
    // A retired castle is held back here and gets its turn further down, after the castle in
    // progress.
    if (damaged != nullptr && !IsRetiredCastleId(damaged->Id)) {
        return damaged->Id;
    }

    // The castle in progress: the running event's castle at once, else the last unlocked one.
    bool eventRunning = nowTicks > _player.CastleEventCurrentStartDate && nowTicks < _player.CastleEventCurrentEndDate;
    const CastleData* candidate = nullptr;
    for (const CastleData& castle : castles) {
        if (!IsAvailable(castle)) {
            continue;
        }
        // Returning from inside the loop lets the running event's castle win over regular ones
        // wherever it stands in the list.
        if (castle.Id == _player.CastleEventCurrentId && !castle.AppearingDate.empty() &&
            castle.Id >= Consts::AVAILABLE_EVENT_START_ID && eventRunning) {
            return castle.Id;
        }
        // Overwritten at each match, so the last one in the list remains. An event castle whose
        // event is not running carries an AppearingDate and is left out.
        if (castle.AppearingDate.empty() && !IsRetiredCastleId(castle.Id)) {
            candidate = &castle;
        }
    }
    if (candidate != nullptr) {
        return candidate->Id;
    }
    // Only a retired castle can be left in damaged here; any other has been returned above.
    if (damaged != nullptr) {
        return damaged->Id;
    }

    // With nothing in progress and nothing to repair, the choice is the last regular castle unless
    // it is still locked, and then castle 0.
    const CastleData* castle6 = _player.FindCastleById(Consts::CASTLES_AMOUNT - 1);
    if (castle6 != nullptr && castle6->castleState != CastleUpgradeState::locked) {
        return Consts::CASTLES_AMOUNT - 1;
    }
    return 0;
}

// Uses the same level test as the first rule of GetNeededCastleID, but writes CurrentCastle and
// looks only at castles 3, 2 and 1, the highest first.
void CastleProgress::CheckRiviveNewCastleDialog() {
    if (_player.CurrentLevelNumber != _player.RiviveDialogLevelNumber) {
        return;
    }
    for (int id : {3, 2, 1}) {
        const CastleData* castle = _player.FindCastleById(id);
        if (castle != nullptr && IsAvailable(*castle)) {
            _player.CurrentCastle = id;
            return;
        }
    }
}

// Adds missing regular castles in rising id order and leaves existing records alone, so a second
// call adds nothing. The dialogue check comes last because it may choose a castle that was just
// added.
void CastleProgress::CheckCastlesData() {
    if (_player.CastlesData.empty()) {
        _player.CurrentCastle = 0;
    }
    // Each new castle looks at the one added just before it, so a run of missing castles
    // unlocks no further than the finished castle before them.
    for (int id = 0; id < Consts::CASTLES_AMOUNT; ++id) {
        if (_player.FindCastleById(id) == nullptr) {
            AddCastleFromSO(id, id - 1);
        }
    }
    CheckRiviveNewCastleDialog();
}

// Adds one record, unlocked if it is castle 0 or if the castle before it is finished. It does not
// look for a record with the same id, so callers must do that or the castle would be listed twice.
void CastleProgress::AddCastleFromSO(int index, int previousId) {
    CastleData castle;
    castle.Id = index;
    castle.SetState(rw::profile::EDerelictionState::None);
    const CastleData* previous = _player.FindCastleById(previousId);
    // This is the last use of previous: it points into the list, and push_back below may move the
    // list's elements.
    bool unlocked = index == 0 || (previous != nullptr && IsFinished(*previous));
    castle.castleState = unlocked ? CastleUpgradeState::available : CastleUpgradeState::locked;

    const CastleTemplate* castleTemplate = _catalogues.Find(index);
    if (castleTemplate == nullptr) {
        // A regular castle keeps its place in the list even without content; an event castle
        // without a template does not exist.
        if (index < Consts::CASTLES_AMOUNT) {
            _player.CastlesData.push_back(std::move(castle));
        }
        return;
    }
    castle.upgradesStates = GetCastleUpgradeStates(castleTemplate->upgradesData);
    _player.CastlesData.push_back(std::move(castle));
    // The record must be in the list by now, since this call and the next find it by id and do
    // nothing without it.
    if (castleTemplate->isEventCastle) {
        SetEventCastlesAppearingDate(index);
    }
    CreateZonesDerelictData(index);
}

// Keeps the catalogue's order, which matters because CheckAvailableUpgrades addresses the states
// by index.
std::vector<CastleData::UpgradeState> CastleProgress::GetCastleUpgradeStates(const CastleUpgradesSO& catalogue) {
    std::vector<CastleData::UpgradeState> states;
    states.reserve(catalogue.castleUpgradeItems.size());
    for (const CastleUpgradeItemSOData& item : catalogue.castleUpgradeItems) {
        CastleData::UpgradeState state;
        state.upgradeName = item.upgradeName;
        // The size is read before the push, so items 0 to 3 start available and item 4 and later
        // ones locked.
        state.elementState = states.size() < 4 ? ElementState::available : ElementState::locked;
        states.push_back(std::move(state));
    }
    return states;
}

// Fills each of the three tables only while it is empty, so calling it again keeps the values a
// castle already has. The decay is drawn per zone and can differ within one castle, while health
// and grace start equal.
void CastleProgress::CreateZonesDerelictData(int castleId) {
    CastleData* castle = _player.FindCastleById(castleId);
    if (castle == nullptr) {
        return;
    }
    if (castle->_zonesDerelict.Count() == 0) {
        for (ZoneTypes zone : kZones) {
            castle->_zonesDerelict.Add(zone, Draw(_random, ZONE_DECAY_MIN, ZONE_DECAY_MAX));
        }
    }
    if (castle->_zonesState.Count() == 0) {
        for (ZoneTypes zone : kZones) {
            castle->_zonesState.Add(zone, Consts::ZONE_100_PERCENT);
        }
    }
    if (castle->_notDerelictCounter.Count() == 0) {
        for (ZoneTypes zone : kZones) {
            castle->_notDerelictCounter.Add(zone, ZONE_GRACE_LEVELS);
        }
    }
}

// Castle ids count from 0 and the constants' names from 1, so id 1 uses PRICE_ADJUSTMENT_CASTLE_2
// and id 2 uses PRICE_ADJUSTMENT_CASTLE_3. All other castles pay the catalogue price.
int CastleProgress::PriceAdjuster(int defaultPrice, int castleId) {
    // Single precision, rounded down: 999 costs 749 in castle 1 (749.25).
    if (castleId == 1) {
        return static_cast<int>(std::floor(static_cast<float>(defaultPrice) * PRICE_ADJUSTMENT_CASTLE_2));
    }
    if (castleId == 2) {
        return static_cast<int>(std::floor(static_cast<float>(defaultPrice) * PRICE_ADJUSTMENT_CASTLE_3));
    }
    return defaultPrice;
}

// Null when the current castle has no template, which is possible because a regular castle is
// listed even without content.
const CastleUpgradesSO* CastleProgress::CurrentCatalogue() const {
    const CastleTemplate* castleTemplate = _catalogues.Find(_player.CurrentCastle);
    return castleTemplate == nullptr ? nullptr : &castleTemplate->upgradesData;
}

// Searches the current castle's catalogue only and adjusts the price for that castle. A missing
// template or a name the catalogue does not list gives 0.
int CastleProgress::GetUpgradePrice(std::string_view neededUpgradeName) const {
    const CastleUpgradesSO* catalogue = CurrentCatalogue();
    if (catalogue == nullptr) {
        return 0;
    }
    const CastleUpgradeItemSOData* item = catalogue->FindItem(neededUpgradeName);
    return item == nullptr ? 0 : PriceAdjuster(item->price, _player.CurrentCastle);
}

// Finishes waiting upgrades in list order, at most four per call. With six waiting, two are still
// waiting afterwards and need another call.
void CastleProgress::ChangeUpgradesStateInUserData() {
    CastleData* castle = CurrentCastleData();
    if (castle == nullptr) {
        return;
    }
    int changed = 0;
    for (CastleData::UpgradeState& state : castle->upgradesStates) {
        if (state.elementState == ElementState::waitingForQueue) {
            state.elementState = ElementState::finished;
            if (++changed == 4) {
                return;
            }
        }
    }
}

// A castle whose upgrade list is empty passes as well, since the loop then finds nothing
// unfinished.
bool CastleProgress::CheckTheLastUpgradedCastleElement() const {
    const CastleData* castle = CurrentCastleData();
    if (castle == nullptr) {
        return false;
    }
    for (const CastleData::UpgradeState& state : castle->upgradesStates) {
        if (state.elementState != ElementState::finished) {
            return false;
        }
    }
    return true;
}

// Finishes the current castle and opens the one after it. Returns that castle's id, or -1 when
// final is false, there is no current record, the castle is the last regular one or an event
// castle, or the next castle has no record.
int CastleProgress::CheckFinalBougthUpgrade(bool final) {
    if (!final) {
        return -1;
    }
    CastleData* castle = CurrentCastleData();
    if (castle == nullptr) {
        eng::Log::Warning(eng::Cat("CheckFinalBougthUpgrade: no record for castle ", _player.CurrentCastle));
        return -1;
    }
    // Set before the checks below, so the castle counts as finished even when none follows it.
    castle->castleState = CastleUpgradeState::finished;
    int id = castle->Id;
    if (id == Consts::CASTLES_AMOUNT - 1 || !castle->AppearingDate.empty()) {
        return -1;
    }
    CastleData* next = _player.FindCastleById(id + 1);
    if (next == nullptr) {
        return -1;
    }
    // Only a locked castle changes, so one that is already finished does not fall back to
    // available. Its id is returned either way.
    if (next->castleState == CastleUpgradeState::locked) {
        next->castleState = CastleUpgradeState::available;
    }
    return id + 1;
}

// Searches the upgrades of all castles, not just the current one. If two castles used the same
// name, the earlier one in the list would answer; an unknown name counts as locked.
CastleProgress::ElementState CastleProgress::GetUpgradeElementState(std::string_view neededUpgradeName) const {
    for (const CastleData& castle : _player.CastlesData) {
        for (const CastleData::UpgradeState& state : castle.upgradesStates) {
            if (state.upgradeName == neededUpgradeName) {
                return state.elementState;
            }
        }
    }
    return ElementState::locked;
}

// Event castles count too, and an empty list gives true.
bool CastleProgress::IsAllUpgraded() const {
    for (const CastleData& castle : _player.CastlesData) {
        if (!IsFinished(castle)) {
            return false;
        }
    }
    return true;
}

// The queue holds indexes into the current castle's upgradesStates. The answer is true as soon as
// one of them is available and its adjusted price can be paid.
bool CastleProgress::CheckAvailableUpgrades(const std::vector<int>& currentUpgradesQueue) const {
    const CastleData* castle = CurrentCastleData();
    if (castle == nullptr) {
        return false;
    }
    for (int number : currentUpgradesQueue) {
        // An index outside the list is skipped and does not end the search.
        if (number < 0 || static_cast<size_t>(number) >= castle->upgradesStates.size()) {
            continue;
        }
        const CastleData::UpgradeState& state = castle->upgradesStates[static_cast<size_t>(number)];
        if (state.elementState == ElementState::available && _player.CanPayGold(GetUpgradePrice(state.upgradeName))) {
            return true;
        }
    }
    return false;
}

// The result is the mean zone health, so a higher number means less damage. Zones at 80, 60, 100
// and 43 sum to 283, and 283 / 4 gives 70 with the fraction dropped. No record, no zones or a sum
// below 1 gives 0.
int CastleProgress::GetPercentOfAllDerelictParts(int castleID) const {
    const CastleData* castle = _player.FindCastleById(castleID);
    if (castle == nullptr || castle->_zonesState.Count() == 0) {
        return 0;
    }
    int sum = ZoneHealthSum(*castle);
    if (sum < 1) {
        return 0;
    }
    return std::min(sum / castle->_zonesState.Count(), Consts::ZONE_100_PERCENT);
}

// Draws one reward, adds it to the profile at once and returns it with its sprite. The caller must
// not pay it out again.
CastleReward CastleProgress::CreateCastleCompletionReward(bool tutorial50Shown) {
    CastleReward reward;
    // The phoenix feather needs k = 5, so it can come up only when tutorial50Shown is true;
    // otherwise the draw ends at 4.
    int k = Draw(_random, 0, tutorial50Shown ? 5 : 4);
    switch (k) {
    case 0:
        reward.type = CastleCompletionRewardType::Gold;
        reward.amount = Draw(_random, 3000, 5000);
        _player.AddGold(reward.amount, UserData::CurrencyBelongingType::Global, false, true);
        break;
    case 1:
        reward.type = CastleCompletionRewardType::Gem;
        reward.amount = Draw(_random, 5, 9);
        _player.AddGems(reward.amount, false);
        break;
    case 2: {
        static constexpr std::array<std::pair<CastleCompletionRewardType, PowerUpType>, 3> kPowerUps{
            {{CastleCompletionRewardType::Bomb_PowerUp, PowerUpType::Bomb},
             {CastleCompletionRewardType::Boots_PowerUp, PowerUpType::Boots},
             {CastleCompletionRewardType::Lightning_PowerUp, PowerUpType::Lightning}}};
        // A single draw picks the pair, so the reward type returned and the power-up added always
        // match.
        const auto& choice = kPowerUps[static_cast<size_t>(Draw(_random, 0, 2))];
        reward.type = choice.first;
        reward.amount = Draw(_random, 1, 2);
        _player.AddPowerup(choice.second, reward.amount);
        break;
    }
    case 3:
    case 4: {
        static constexpr std::array<std::pair<CastleCompletionRewardType, DonkeyItems>, 3> kFood{
            {{CastleCompletionRewardType::Carrot, DonkeyItems::Carrots},
             {CastleCompletionRewardType::Apple, DonkeyItems::Apples},
             {CastleCompletionRewardType::Hay, DonkeyItems::Hay}}};
        static constexpr std::array<std::pair<CastleCompletionRewardType, DonkeyItems>, 3> kCare{
            {{CastleCompletionRewardType::Brush, DonkeyItems::Brush},
             {CastleCompletionRewardType::Horseshoe, DonkeyItems::Horseshoe},
             {CastleCompletionRewardType::BucketOfWater, DonkeyItems::BucketOfWater}}};
        // Cases 3 and 4 share this code: 3 takes from kFood with an amount of 2 to 4, and 4 from
        // kCare with 1 to 3.
        const auto& choice = (k == 3 ? kFood : kCare)[static_cast<size_t>(Draw(_random, 0, 2))];
        reward.type = choice.first;
        reward.amount = k == 3 ? Draw(_random, 2, 4) : Draw(_random, 1, 3);
        _player.AddDonkeyItem(choice.second, reward.amount);
        break;
    }
    default:
        reward.type = CastleCompletionRewardType::PhoenixFeather;
        reward.amount = 1;
        _player.PhoenixFeathersCount += 1;
        break;
    }
    reward.sprite = GetCastleRewardSprite(reward.type);
    return reward;
}

// Returns eight rewards: gems, tickets, feathers, three different donkey items and two different
// power-ups. All of them are added to the profile here, so the list must not be paid out again.
std::vector<CastleReward> CastleProgress::CreateEventCastleReward() {
    std::vector<CastleReward> rewards;
    auto add = [&rewards](CastleCompletionRewardType type, int amount) {
        rewards.push_back(CastleReward{type, GetCastleRewardSprite(type), amount});
    };
    // Gives 15, 20, 25 or 30 gems. These three amounts are drawn and listed first but reach the
    // profile only at the end of the method.
    int gems = 5 * Draw(_random, 3, 6);
    int tickets = Draw(_random, 2, 4);
    int feathers = Draw(_random, 1, 2);
    add(CastleCompletionRewardType::Gem, gems);
    add(CastleCompletionRewardType::BingoTickets, tickets);
    add(CastleCompletionRewardType::PhoenixFeather, feathers);

    // A walk with skips: with as many skips as items to spare, one pass always gives the count.
    static constexpr std::array<std::pair<CastleCompletionRewardType, DonkeyItems>, 6> kDonkey{
        {{CastleCompletionRewardType::Carrot, DonkeyItems::Carrots},
         {CastleCompletionRewardType::Apple, DonkeyItems::Apples},
         {CastleCompletionRewardType::Hay, DonkeyItems::Hay},
         {CastleCompletionRewardType::Brush, DonkeyItems::Brush},
         {CastleCompletionRewardType::Horseshoe, DonkeyItems::Horseshoe},
         {CastleCompletionRewardType::BucketOfWater, DonkeyItems::BucketOfWater}}};
    // Three of six items are wanted, which leaves three to spare. If carrot, apple and hay are all
    // skipped, the skips are used up and brush, horseshoe and bucket are all taken.
    int skips = 3;
    int added = 0;
    for (const auto& [type, item] : kDonkey) {
        if (added == 3) {
            break;
        }
        // Range leaves out its upper end, so this draws 0 or 1. The draw comes before the skips
        // test and happens even with no skips left; swapping the two conditions would change the
        // random sequence for all later draws.
        if (_random.Range(0, 2) == 1 && skips > 0) {
            --skips;
            continue;
        }
        int amount = Draw(_random, 1, 2);
        _player.AddDonkeyItem(item, amount);
        add(type, amount);
        ++added;
    }

    static constexpr std::array<std::pair<CastleCompletionRewardType, PowerUpType>, 3> kPowerUps{
        {{CastleCompletionRewardType::Bomb_PowerUp, PowerUpType::Bomb},
         {CastleCompletionRewardType::Boots_PowerUp, PowerUpType::Boots},
         {CastleCompletionRewardType::Lightning_PowerUp, PowerUpType::Lightning}}};
    // Two of three power-ups are wanted, so one may be skipped: if Bomb is, Boots and Lightning
    // are both taken.
    skips = 1;
    added = 0;
    for (const auto& [type, powerUp] : kPowerUps) {
        if (added == 2) {
            break;
        }
        if (_random.Range(0, 2) == 1 && skips > 0) {
            --skips;
            continue;
        }
        int amount = Draw(_random, 1, 3);
        _player.AddPowerup(powerUp, amount);
        add(type, amount);
        ++added;
    }

    _player.AddGems(gems, false);
    _player.BingoTickets += tickets;
    _player.PhoenixFeathersCount += feathers;
    return rewards;
}

std::string CastleProgress::GetCastleRewardSprite(CastleCompletionRewardType rewardType) {
    switch (rewardType) {
    case CastleCompletionRewardType::Gold:
        return "DR_Gold";
    case CastleCompletionRewardType::Bomb_PowerUp:
        return "Bomb";
    case CastleCompletionRewardType::Boots_PowerUp:
        return "PowerUpBoots_big";
    case CastleCompletionRewardType::Lightning_PowerUp:
        return "PowerUpLightning_big";
    case CastleCompletionRewardType::Carrot:
        return "carrot";
    case CastleCompletionRewardType::Apple:
        return "apple";
    case CastleCompletionRewardType::Hay:
        return "hay";
    case CastleCompletionRewardType::Brush:
        return "brush";
    case CastleCompletionRewardType::Horseshoe:
        return "horseshoe";
    case CastleCompletionRewardType::BucketOfWater:
        return "bucket";
    case CastleCompletionRewardType::PhoenixFeather:
        return "PhoenixFeather";
    case CastleCompletionRewardType::BingoTickets:
        return "ticket";
    // Gem has no case of its own and gets its sprite here, as would any new type added without a
    // case.
    default:
        return "icon_gem";
    }
}

// ---------------------------------------------------------------------------------------------
// Event castles

std::string CastleProgress::MonthCode(eng::DateTime date) {
    return rw::core::QRemoteTuningVariables::EventMonthCode(date);
}

std::string CastleProgress::NextMonthCode(eng::DateTime date) {
    return rw::core::QRemoteTuningVariables::NextEventMonthCode(date);
}

// True when the stored start is unset (negative) or lies in the current month or an earlier one.
// December of year 10 counts as 10 * 12 + 12 = 132 and the January after it as 11 * 12 + 1 = 133,
// so that start is still ahead and gives false.
bool CastleProgress::ForceEventUpdate(int64_t storedStartTicks, eng::DateTime now) {
    if (storedStartTicks < 0) {
        return true;
    }
    // Year and month together: a stored start in January of next year is later than this
    // December, though its month number is smaller.
    const eng::DateTime stored = eng::DateTime::FromTicks(storedStartTicks);
    const int storedMonth = stored.Year() * 12 + stored.Month();
    const int nowMonth = now.Year() * 12 + now.Month();
    return storedMonth <= nowMonth;
}

// An id needs both to pass: a place in the event range and a template. A regular castle fails on
// the range even if it has a template.
bool CastleProgress::IsKnownEventCastle(int id) const {
    if (id < Consts::AVAILABLE_EVENT_START_ID) {
        return false;
    }
    const CastleTemplate* castleTemplate = _catalogues.Find(id);
    return castleTemplate != nullptr;
}

// Clears an event's id and both its dates together. The id of -1 makes AddEventCastleIfNeeded skip
// it, and with both dates at -1 IsCurrentEventRunning is false at any time.
void CastleProgress::DropUnknownEventIds() {
    auto drop = [this](int& id, int64_t& start, int64_t& end, const char* which) {
        if (id == -1 || IsKnownEventCastle(id)) {
            return;
        }
        // 0 is a new profile's "nothing yet", not a stray id.
        if (id != 0) {
            eng::Log::Warning(eng::Cat("Event castle ", id, " (", which, " event) has no castle template; no event"));
        }
        id = -1;
        start = -1;
        end = -1;
    };
    drop(_player.CastleEventCurrentId, _player.CastleEventCurrentStartDate, _player.CastleEventCurrentEndDate,
         "current");
    drop(_player.CastleEventNextId, _player.CastleEventNextStartDate, _player.CastleEventNextEndDate, "next");
}

// Both ends are excluded. GetNeededCastleID makes the same test on its own for eventRunning, so a
// change here is needed there too.
bool CastleProgress::IsCurrentEventRunning(int64_t nowTicks) const {
    return nowTicks > _player.CastleEventCurrentStartDate && nowTicks < _player.CastleEventCurrentEndDate;
}

// Sees to it that the castles of the current and the next event have records marked with an
// AppearingDate. Castles already listed are kept, so it can be called repeatedly.
void CastleProgress::AddEventCastleIfNeeded(int startLevel) {
    // The start level itself is still too early: with startLevel 10 the work begins at level 11.
    if (_player.CurrentLevelNumber <= startLevel) {
        return;
    }
    // Comes before DropUnknownEventIds, so that ids set by this update are checked against the
    // templates as well.
    if (_player.CastleEventCurrentId <= 0) {
        _player.UpdateEventCastleVariables(false);
    }
    DropUnknownEventIds();
    for (int id : {_player.CastleEventCurrentId, _player.CastleEventNextId}) {
        if (id < 0) {
            continue;
        }
        if (const CastleData* existing = _player.FindCastleById(id)) {
            // A record that was added while its event was neither running nor next has no mark yet
            // and gets its chance here.
            if (id >= Consts::CASTLES_AMOUNT && existing->AppearingDate.empty()) {
                SetEventCastlesAppearingDate(id);
            }
            continue;
        }
        // Fill the list up to the event's id, each new record after the last one. The id has
        // a template (DropUnknownEventIds), so the walk ends at a known, bounded castle.
        int highest = 0;
        for (const CastleData& castle : _player.CastlesData) {
            highest = std::max(highest, castle.Id);
        }
        for (int next = highest + 1; next <= id; ++next) {
            // Past the regular castles an id without a template adds no record, so next - 1 may
            // not be in the list. The last record takes the part of the castle before.
            const int previous = _player.CastlesData.empty() ? 0 : _player.CastlesData.back().Id;
            AddCastleFromSO(next, previous);
        }
    }
}

// Marks a listed castle as belonging to the current or the next event and leaves it unchanged if
// it fits neither. An existing mark is replaced but never removed here.
void CastleProgress::SetEventCastlesAppearingDate(int id) {
    CastleData* castle = _player.FindCastleById(id);
    if (castle == nullptr || id < 1) {
        return;
    }
    const int64_t now = eng::Clock::Now().ticks;
    // Tested first, so a castle that is in both events is marked as current while that event runs.
    // The running event also unlocks its castle, whether or not the castle before it is finished.
    if (_player.CastleEventCurrentStartDate > 0 && IsCurrentEventRunning(now) && id == _player.CastleEventCurrentId) {
        if (castle->castleState == CastleUpgradeState::locked) {
            castle->castleState = CastleUpgradeState::available;
        }
        castle->AppearingDate = CurrentEventCastleDateStr;
    } else if (_player.CastleEventNextStartDate > 0 && now < _player.CastleEventNextEndDate &&
               id == _player.CastleEventNextId) {
        // The next event's castle is marked even before its start, but its lock state is left as
        // it is.
        castle->AppearingDate = NextEventCastleDateStr;
    }
}

// Takes the first match in list order, which need not be the current event's castle; null when no
// record carries an AppearingDate.
const CastleData* CastleProgress::FirstEventCastleRecord() const {
    for (const CastleData& castle : _player.CastlesData) {
        if (castle.Id >= 1 && !castle.AppearingDate.empty()) {
            return &castle;
        }
    }
    return nullptr;
}

// True when no event is current or coming but an unlocked event castle is still in the list. Start
// dates of 0 and -1 both count as no event, because only values above 0 are taken as set.
bool CastleProgress::IsNeedNoCastlesDialog() const {
    if (_player.CastlesData.size() <= static_cast<size_t>(Consts::CASTLES_AMOUNT) ||
        _player.CastleEventCurrentStartDate > 0 || _player.CastleEventNextStartDate > 0) {
        return false;
    }
    for (const CastleData& castle : _player.CastlesData) {
        if (castle.Id >= 1 && !castle.AppearingDate.empty() && castle.castleState != CastleUpgradeState::locked) {
            return true;
        }
    }
    return false;
}

} // namespace rw::castles
