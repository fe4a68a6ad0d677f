/*
 * Fills a fresh player profile, picks the map file for the next level and records one-time
 * analytics events, all by writing profile members directly. SetDefaults goes through
 * ResetInventory and AddAnalyticsEvent, so the hooks must be set before it runs for a new player's
 * language and first events to reach them. GetNextLevelToPlay turns the ever-growing level number
 * into a table row through GetRealLevelNumber, then decides with IsCurrentLevelSaved and
 * ClearSavedLevel whether a board in progress may survive. SavedLevel, FlippedLevel and
 * IsCurrentLevelTested are the state these level methods share.
 */
#include "profile/UserData.h"

#include <numeric>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "profile/Consts.h"
#include "profile/GameData.h"

namespace rw::profile {

std::function<void()> UserData::OnPickDeviceLanguage;
std::function<void(const std::string& eventName, bool flag)> UserData::OnSendAnalyticsEvent;

namespace {

// The board's number of ordinary chip kinds (its MatchConsts::MaxChipsCount); the board sits
// above the profile, so the profile keeps its own copy of the fixed value.
constexpr int kMaxChipsCount = 13;

// The inventory of a fresh profile: gold_nugget (6) to RuneOfArcadia (23).
constexpr int kFirstInventoryItem = static_cast<int>(ItemType::gold_nugget);
// Both ends are included, and ResetInventory casts each number between them to an ItemType.
constexpr int kLastInventoryItem = static_cast<int>(ItemType::RuneOfArcadia);

// Expands the enumeration's own list into an array of its values, so a newly added kind gets its
// starting entry in SetDefaults without an edit here.
#define RW_LIST_VALUE(name, value) PowerUpType::name,
constexpr PowerUpType kPowerUpTypes[] = {RW_POWER_UP_TYPE(RW_LIST_VALUE)};
#undef RW_LIST_VALUE
#define RW_LIST_VALUE(name, value) DonkeyItems::name,
constexpr DonkeyItems kDonkeyItems[] = {RW_DONKEY_ITEMS(RW_LIST_VALUE)};
#undef RW_LIST_VALUE

// Fisher-Yates: walking down from the last position, swap each with a uniformly drawn
// position at or below it, so every order is equally likely and the draws come from the
// game-rule stream (a seeded test sees a fixed order).
void Shuffle(std::vector<int>& list, eng::Random& random) {
    // The size becomes an int before the subtraction, so an empty list starts at -1 and skips the
    // loop; unsigned arithmetic would wrap. The loop stops above 0 because the first position has
    // nothing left to swap with.
    for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) {
        const int j = random.Range(0, i + 1);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

} // namespace

void UserData::SetDefaults() {
    // Read once, so every start time set below holds the same instant.
    const eng::DateTime now = eng::Clock::Now();

    AdShowLevelCounter = 0;
    // The constructed value is 0; -1 is the agreed mark for no level in progress.
    SavedLevel = -1;
    CurrentLevelNumber = 1;
    RelaxedMode = false;
    Gem = Consts::START_GEMS_COUNT;

    ChipUpgrades = DictChipUpgrades();
    Lantern = 0;
    AvatarId = 1;
    ShowAnimations = true;
    CurrentCastle = 0;
    // Keys 0 to 12, each not upgraded.
    for (int chip = 0; chip < kMaxChipsCount; ++chip) {
        ChipUpgrades.Add(chip, 0);
    }

    CurrentQuests.clear();
    QuestsQueue.clear();
    ObstacleItems = DictObstacleItems();
    GemBlockerItems.clear();
    InventoryItems = DictInventoryItems();
    PowerUpCounter = DictPowerUpCounter();
    PowerUpsState = DictPowerUpsState();
    PowerUpsUpgradeLevel = DictPowerUpsUpgradeLevel();

    ResetInventory();
    BluePotionsMeter = 0;

    lastLoginDateTicks = now.ticks;
    Tutorials = true;
    MusicVolume = 0.5f;
    SoundVolume = 0.5f;
    VoiceVolume = 0.6f;
    AmbientVolume = 0.3f;
    SkipMinigames = false;
    LastMatch3Track.clear();

    for (PowerUpType type : kPowerUpTypes) {
        PowerUpCounter.Set(type, Consts::START_POWERUP_COUNT);
        PowerUpsState.Set(type, -1);
        PowerUpsUpgradeLevel.Set(type, 0);
    }

    BadgesStage = 0;
    IntroOutroState = EIntroOutroState::IntroNeeded;
    FlippedLevel = false;
    tutorialsSavingData.clear();
    dialoguesSavingData.clear();
    bubbleMessagesShow = 1;
    DonkeyFood = 100;
    DonkeyHealth = 100;
    DonkeyPopupShowed = true;
    ShowDonkeyPanel = false;
    NotDepreciateDonkeyFood = false;
    NotDepreciateDonkeyHealth = false;
    DonkeyItems = DictDonkeyItems();
    donkeyState = DonkeyStates::Happy;

    // The member DonkeyItems hides the enumeration of the same name inside the class, hence the
    // qualified type.
    for (rw::profile::DonkeyItems item : kDonkeyItems) {
        DonkeyItems.Set(item, 3);
    }
    // Must follow the loop, which would otherwise put the carrots back to 3.
    DonkeyItems.Set(rw::profile::DonkeyItems::Carrots, 1);

    RestorePanelArrowId = -1;
    // The list gets its full length first because iota only overwrites existing elements. The
    // result is a permutation of 0 to PUSH_NOTIFICATIONS_COUNT - 1, so no index repeats.
    RandomizedPushNotifications.assign(static_cast<size_t>(Consts::PUSH_NOTIFICATIONS_COUNT), 0);
    std::iota(RandomizedPushNotifications.begin(), RandomizedPushNotifications.end(), 0);
    Shuffle(RandomizedPushNotifications, eng::Random::Rules());

    ShowAds = true;
    slotMachineIntroduced = false;
    TimeStop = false;
    LinkRewardWasGiven = false;
    PreviousEnemy = BattleEnemyLogicDifficult::None;

    MinigamesLevels = {0, 0, 0, 0, 0};
    ReviewRequestShowed = false;
    DonkeyFeededFirstTime = false;
    FirstStarsRewardClaimed = false;
    FirstBadgesRewardClaimed = false;
    openedRewardIDs.clear();
    FlashSaleEndTime = 0;
    IsAllowedGiftOpening = true;
    DonkeyDailyDealItems = DictDonkeyItems();
    ChangeDonkeyDailyDealTime = 0;
    DonkeyDailyDealDiscount = 0;
    BoughtUpgradesCounter = 0;
    FlashSaleShown = false;
    TimedSalesShown.clear();
    LoginDaysCount = 0;

    // One day ahead of the creation time, unlike the other start times.
    LastLoginDateTicksForEvents = now.AddDays(1).ticks;
    CartMiningStartTime = now.ticks;

    // Calling an empty std::function throws, so an unset hook has to be skipped.
    if (OnPickDeviceLanguage) {
        OnPickDeviceLanguage();
    }

    AddAnalyticsEvent(AnalyticsEvent::yy_0000_010_first_open, false, false);
    AddAnalyticsEvent(AnalyticsEvent::yy_0000_020_splash, false, false);

    ShowMineCart = false;
    MiningSpeedReduced = false;
    AlreadyMinedGold = 0;
    FirstMineBlockTriggered = false;
    MinedGoldTotal = 0;
    MiningCartsCurrentGold = 0;
    IsCurrentLevelTested = false;
    MiningCartsCount = 1;

    DonkeyEnergy = Consts::MAX_DONKEY_ENERGY;
    DonkeyEnergyRefillStartTime = now.ticks;
    LevelWithoutDonkey = false;
    ABExperimentActive = false;
    BingoFreePlays = 0;
    BingoTickets = 0;
    PhoenixFeathersCount = 0;
    RandomLevelNumber = 0;
    BingoWindowIntroduced = false;
    BingoIsActive = false;
    LastBingoResetTicks = now.ticks;
    RuvureduvIsActive = false;
    RuvureduvResetTicks = now.ticks;
    RuvureduvExtraGame = false;

    CastleEventCurrentStartDate = 0;
    CastleEventCurrentEndDate = 0;
    CastleEventCurrentId = 0;
    CastleEventNextStartDate = 0;
    CastleEventNextEndDate = 0;
    CastleEventNextId = 0;
    ExpirationDialogueNeeded = false;
    CastlesPanelOpened = false;
    EventCastlesDialogueNotShowed = false;
    LastExpiredCastleId = Consts::CASTLES_AMOUNT - 1;
}

int UserData::GetRealLevelNumber() const {
    constexpr int levels = 260; // one cycle of the levels after the tutorials
    constexpr int tutorials = Match3Balance::TUTOR_LEVELS_AMOUNT;
    const int n = CurrentLevelNumber;
    // With 15 tutorial levels, 275 gives 260 and is still returned as it is.
    if (n - tutorials <= levels) {
        return n;
    }
    // Level 276 gives 261 % 260 = 1 and so row 16. Level 535 gives 520 % 260 = 0, which stands for
    // the end of a cycle, so it maps to 275 and not to tutorial level 15.
    const int r = (n - tutorials) % levels;
    return r != 0 ? tutorials + r : levels + tutorials;
}

bool UserData::IsCurrentLevelSaved() const {
    // The test above 0 matters for a profile that is only constructed: both numbers are 0 there
    // and would compare equal.
    return SavedLevel > 0 && SavedLevel == CurrentLevelNumber;
}

void UserData::ClearSavedLevel() {
    // Frees the stored cells too; setting SavedLevel to -1 is what makes IsCurrentLevelSaved
    // answer false.
    SavedLevelData = {};
    SavedLevel = -1;
    FlippedLevel = false;
}

std::string UserData::GetNextLevelToPlay(const GameData& data, eng::Random& random) {
    const int realLevel = GetRealLevelNumber();
    // When testing is on but no test row fits this level, control falls through to the balance
    // table.
    if (data.LevelTestingEnabled) {
        if (const Match3BalanceData* row =
                data.TestLevelsData.GetABTestLevel(realLevel, data.ABTestingLevels, ABExperimentActive)) {
            // A level in progress saved from the balance row does not fit the test map. The
            // flag follows the table in use even without a save to drop, so that a test
            // level's own save is kept when it resumes and its score comes from its own row.
            if (!IsCurrentLevelTested && IsCurrentLevelSaved()) {
                ClearSavedLevel();
            }
            IsCurrentLevelTested = true;
            // Set after the possible ClearSavedLevel, which resets this flag to false.
            FlippedLevel = row->flipped;
            return row->filename;
        }
    }
    // Passed to GetLevel and read again afterwards: it carries the stored random level and whether
    // a save exists, and brings back the level to remember and whether to drop the save.
    Match3Balance::LevelChoice choice{RandomLevelNumber, IsCurrentLevelSaved(), false};
    // The table is asked by zero-based index, so level 1 is row 0.
    const std::optional<Match3BalanceData> row = data.LevelsData.GetLevel(realLevel - 1, choice, random);
    RandomLevelNumber = choice.RandomLevelNumber;
    if (choice.ClearSavedLevel) {
        ClearSavedLevel();
    }
    // IsCurrentLevelTested still describes the previous choice here, so a save made on a test row
    // is dropped before the flag is cleared below. If the step above already cleared the save,
    // this does nothing.
    if (IsCurrentLevelTested && IsCurrentLevelSaved()) {
        ClearSavedLevel();
    }
    IsCurrentLevelTested = false;
    if (!row) {
        return {};
    }
    FlippedLevel = row->flipped;
    return row->filename;
}

void UserData::ResetInventory() {
    InventoryItems.Clear();
    // Gives 18 entries, so these items are present as keys even at a count of 0.
    for (int item = kFirstInventoryItem; item <= kLastInventoryItem; ++item) {
        InventoryItems.Add(static_cast<ItemType>(item), 0);
    }
}

void UserData::AddAnalyticsEvent(AnalyticsEvent eventName, bool flag, bool justAdd) {
    if (eventName == AnalyticsEvent::none) {
        eng::Log::Error("Something is wrong with parsing to enum");
    }
    for (AnalyticsEvent recorded : AnalyticEvents) {
        if (recorded == eventName) {
            return;
        }
    }
    // Recorded before sending, and also when justAdd is set or no hook is there; such an event is
    // not sent by a later call, since the search above then finds it.
    AnalyticEvents.push_back(eventName);
    if (justAdd) {
        return;
    }
    if (OnSendAnalyticsEvent) {
        OnSendAnalyticsEvent(EnumName(eventName), flag);
    }
}

} // namespace rw::profile
