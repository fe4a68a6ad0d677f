#pragma once
// The rules of castle progress, apart from any scene object: which castle is shown, the
// castles' records in the profile (creating them with their element states and zone data),
// prices, element states, purchases' effects on the records, completion and unlock, and the
// completion rewards. CastlesUpgradesController owns one while its scene lives; tests build one
// over a profile, catalogues and a seeded random source.
//
// Castle records are found by their Id, never by position: a profile whose list missed a castle
// (a template absent when it was made) has its later records shifted, and those records stay
// where they are. An id no record carries reads as no record. Nothing here saves the profile:
// the caller saves after the changes it asked for.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "castles/CastleUpgradesSO.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "profile/CastleData.h"
#include "profile/GameDataEnums.h"
#include "profile/UserData.h"

namespace rw::castles {

// A reward as drawn: its kind, the name of its picture in the template cache, and its amount.
struct CastleReward {
    rw::profile::CastleCompletionRewardType type = rw::profile::CastleCompletionRewardType::None;
    std::string sprite;
    int amount = 0;
};

class CastleProgress {
public:
    using CastleData = rw::profile::CastleData;
    using ElementState = CastleData::UpgradeState::ElementState;

    static constexpr float PRICE_ADJUSTMENT_CASTLE_2 = 0.75f;
    static constexpr float PRICE_ADJUSTMENT_CASTLE_3 = 0.5f;
    static constexpr int ZONE_DECAY_MIN = 10;
    static constexpr int ZONE_DECAY_MAX = 14;
    static constexpr int ZONE_GRACE_LEVELS = 3;

    CastleProgress(rw::profile::UserData& player, const CastleCatalogues& catalogues,
                   eng::Random& random = eng::Random::Rules())
        : _player(player), _catalogues(catalogues), _random(random) {}

    rw::profile::UserData& Player() { return _player; }
    const CastleCatalogues& Catalogues() const { return _catalogues; }

    // --- which castle is shown
    // `nowTicks`: the device's local time in 100-ns ticks since year 1, for the event test.
    int GetNeededCastleID(int64_t nowTicks) const;
    // At the story level: castle 3, 2 or 1, the first of them that is available.
    void CheckRiviveNewCastleDialog();

    // --- records
    // Adds the missing regular castles' records (0 to 6) and applies the story override. A
    // profile without castles starts at castle 0. Event castles are not added here.
    void CheckCastlesData();
    // Appends the record of castle `index`; `previousId` is the castle whose finish unlocks it.
    void AddCastleFromSO(int index, int previousId);
    // One state per catalogue item in order, the first four available, the rest locked.
    static std::vector<CastleData::UpgradeState> GetCastleUpgradeStates(const CastleUpgradesSO& catalogue);
    // Fills the record's empty zone dictionaries: decay 10 to 14 per zone, health 100, grace 3.
    void CreateZonesDerelictData(int castleId);

    // --- prices
    static int PriceAdjuster(int defaultPrice, int castleId);
    // The price of the first item of that name in the shown castle's catalogue; 0 for none.
    int GetUpgradePrice(std::string_view neededUpgradeName) const;
    // The shown castle's catalogue; null without a template.
    const CastleUpgradesSO* CurrentCatalogue() const;
    CastleData* CurrentCastleData() { return _player.FindCastleById(_player.CurrentCastle); }
    const CastleData* CurrentCastleData() const { return _player.FindCastleById(_player.CurrentCastle); }

    // --- purchase support, in the order the restoration panel calls them
    // Turns up to four waitingForQueue states of the shown castle into finished.
    void ChangeUpgradesStateInUserData();
    // Every state of the shown castle is finished (also for none; false without a record).
    bool CheckTheLastUpgradedCastleElement() const;
    // On a final purchase: the shown castle is finished and, for a regular castle below 6, the
    // next castle available. Returns the id of the castle unlocked, or -1.
    int CheckFinalBougthUpgrade(bool final);

    // --- queries
    ElementState GetUpgradeElementState(std::string_view neededUpgradeName) const;
    bool IsAllUpgraded() const;
    // An element of the queue (element numbers of the shown castle) is available and affordable.
    bool CheckAvailableUpgrades(const std::vector<int>& currentUpgradesQueue) const;
    int GetPercentOfAllDerelictParts(int castleID) const;

    // --- rewards (granted at once)
    // One of Gold, Gem, a power-up, a donkey food or care item, or (once tutorial 50 has been
    // shown) a phoenix feather.
    CastleReward CreateCastleCompletionReward(bool tutorial50Shown);
    // Gems, tickets, feathers, three donkey items, two power-ups: eight entries in that order.
    std::vector<CastleReward> CreateEventCastleReward();
    static std::string GetCastleRewardSprite(rw::profile::CastleCompletionRewardType rewardType);

    // --- event castles
    // Event times are the profile's copies of the remote values: ticks of the device's local
    // clock (eng::Clock::Now), the time base the remote schedule is written in. The month
    // strings ("YYMM" of this and next month) are the controller's, set by
    // ReInitEventCastleVariables before anything below reads them.
    std::string CurrentEventCastleDateStr;
    std::string NextEventCastleDateStr;
    // "YYMM" of a date and of the month after it.
    static std::string MonthCode(eng::DateTime date);
    static std::string NextMonthCode(eng::DateTime date);
    // Whether the profile's stored event values are to be replaced by the remote ones as they
    // are (-1 included): unless the stored start lies in a later (year, month) than now.
    static bool ForceEventUpdate(int64_t storedStartTicks, eng::DateTime now);
    // An event id the game can show: a monthly event castle (30 and up) with a template.
    bool IsKnownEventCastle(int id) const;
    // Replaces a current or next event id the game cannot show by "no event" (-1, with its
    // dates), with a warning: a stray remote id must neither grow the castle list nor index
    // past it. Run after every copy of the remote values into the profile.
    void DropUnknownEventIds();
    // Adds the records up to the current and next event ids (above the start level only) and
    // gives the events' records their months. `startLevel`: the remote EventCastlesStartLevel.
    void AddEventCastleIfNeeded(int startLevel);
    void SetEventCastlesAppearingDate(int id);
    // The player has had event castles and none is scheduled now.
    bool IsNeedNoCastlesDialog() const;
    // The current event is running now (after its start, before its end).
    bool IsCurrentEventRunning(int64_t nowTicks) const;
    // The first event castle's record (AppearingDate set) in list order, or null.
    const CastleData* FirstEventCastleRecord() const;

private:
    rw::profile::UserData& _player;
    const CastleCatalogues& _catalogues;
    eng::Random& _random;
};

// Regular castles are 0 to 6, retired event castles 7 to 29, monthly event castles from 30.
bool IsRetiredCastleId(int id);

} // namespace rw::castles
