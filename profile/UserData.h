#pragma once
// The player's whole persistent profile. There is one current profile per run; nearly every
// subsystem reads and writes its members directly and then asks for a save. The record is
// stored whole as JSON: RW_FIELDS lists the stored members in their stored order and the
// member names are the JSON names, so neither may change.
//
// Records inside the profile are held by value: a record absent from a save reads back as a
// default record, which is exactly what a value member holds, so the live profile always
// equals its stored form. The level in progress is no exception: SavedLevel -1 says there is
// none, whatever SavedLevelData holds.
//
// A new profile is a constructed UserData (the construction values below) followed by
// SetDefaults. Members not listed in RW_FIELDS (MatchBoardData, RestorePanelArrowId) live only
// for the run.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "engine/core/Random.h"
#include "profile/AnalyticsEvent.h"
#include "profile/BoardRecords.h"
#include "profile/CastleData.h"
#include "profile/GameDataEnums.h"
#include "profile/QuestRecords.h"
#include "profile/QuestsSO.h"
#include "profile/RecordEnum.h"
#include "profile/SavedLevelData.h"
#include "profile/SavingRecords.h"
#include "profile/ShopItemData.h"

namespace rw::profile {

class GameData;

#define RW_EINTRO_OUTRO_STATE(X) X(IntroNeeded, 0) X(IntroShowed, 1) X(OutroNeeded, 2) X(OutroShowed, 3)

// Progress of the story intro and outro.
RW_RECORD_ENUM(EIntroOutroState, RW_EINTRO_OUTRO_STATE)
RW_RECORD_ENUM_NAMES(EIntroOutroState, RW_EINTRO_OUTRO_STATE)

// A pack paid for through the store whose answer has not been credited yet: written before the
// store is asked, removed in the save that credits the pack (or that records a cancel or a
// failure), so a payment confirmed while the game stopped is credited on the next start.
struct PendingPurchase {
    // The game's own id of the purchase (the store's order id comes with its answer).
    std::string Key;
    std::string ProductId;
    // What the player was shown, and what is credited.
    ShopItemData Pack;
    RW_FIELDS(Key, ProductId, Pack)
};

class UserData {
public:
    // The named maps of the profile; each stores as its key and value lists.
    struct DictPowerUpCounter : rw::core::SerializableDictionary<rw::profile::PowerUpType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictPowerUpsState : rw::core::SerializableDictionary<rw::profile::PowerUpType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictPowerUpsUpgradeLevel : rw::core::SerializableDictionary<rw::profile::PowerUpType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictInventoryItems : rw::core::SerializableDictionary<rw::profile::ItemType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictObstacleItems : rw::core::SerializableDictionary<rw::profile::ItemType, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictChipUpgrades : rw::core::SerializableDictionary<int, int> {
        using SerializableDictionary::SerializableDictionary;
    };
    struct DictDonkeyItems : rw::core::SerializableDictionary<rw::profile::DonkeyItems, int> {
        using SerializableDictionary::SerializableDictionary;
    };

    // Moves a castle zone adds to or takes from a level.
    static constexpr int START_MOVES = 0;
    static constexpr int MINUS_MOVES_CASTLE_PART = -3;

    // Hooks of subsystems that come after the profile, set by them at start-up; each does
    // nothing while unset. Tests reset them.
    // Lets the localisation pick the device's language for a new profile.
    static std::function<void()> OnPickDeviceLanguage;
    // Sends a once-per-player analytics event (its name and the caller's flag) the first time
    // it is recorded.
    static std::function<void(const std::string& eventName, bool flag)> OnSendAnalyticsEvent;

    // --- Stored members, in stored order.
    std::string Name;
    int AvatarId = 0;
    int CurrentLevelNumber = 0;
    bool isLoggedIn = false;
    int64_t LastSaveTime = -1;
    bool IsLevelWin = false;
    int AdShowLevelCounter = 0;
    bool RelaxedMode = false;
    DictPowerUpCounter PowerUpCounter;
    DictPowerUpsState PowerUpsState;
    DictPowerUpsUpgradeLevel PowerUpsUpgradeLevel;
    float MapLastPosX = 0.0f;
    float MapLastPosY = 0.0f;
    DictInventoryItems InventoryItems;
    DictObstacleItems ObstacleItems;
    std::vector<rw::profile::ItemType> GemBlockerItems;
    int Gem = 0;
    int Gold = 0;
    int SlotTokens = 0;
    int BluePotionsMeter = 0;
    DictChipUpgrades ChipUpgrades;
    bool LastLevelWinTrigger = false;
    int GoldChestPointsCount = 0;
    int SilverChestPointsCount = 0;
    float REPAIR_COST_FACTOR_CASTLE = 0.0f;
    bool Tutorials = false;
    float MusicVolume = 0.0f;
    float SoundVolume = 0.0f;
    float VoiceVolume = 0.0f;
    float AmbientVolume = 0.0f;
    bool SkipMinigames = false;
    std::string LastMatch3Track;
    int BadgesStage = 0;
    int64_t lastLoginDateTicks = 0;
    bool DailyRewardWindowShowed = false;
    std::vector<int> openedRewardIDs;
    bool IsAllowedGiftOpening = false;
    DailyQuest CurrentDailyQuest;
    std::vector<DailyQuest> DailyQuestsQueue;
    int Lantern = 0;
    int SavedLevel = 0;
    rw::profile::SavedLevelData SavedLevelData;
    bool changeUserWindowShowed = false;
    std::vector<CastleData> CastlesData;
    int CurrentCastle = 0;
    int WithoutBuiltUpgradesCounter = 0;
    DictChipUpgrades CastleMoves;
    bool ShowAnimations = false;
    EIntroOutroState IntroOutroState = EIntroOutroState::IntroNeeded;
    bool FlippedLevel = false;
    MedallionSavingData medallionSavingData;
    bool ReceivedMedallionsReward = false;
    std::vector<UserTutorialsSavingData> tutorialsSavingData;
    std::vector<QuestsSO::QuestName> QuestsQueue;
    std::vector<Quest> CurrentQuests;
    std::vector<QuestsSO::QuestName> CompletedQuests;
    std::vector<Quest> CurrentRandomQuests;
    bool AllRegularQuestsUsed = false;
    std::vector<QuestsSO::QuestName> CompletedRandomQuests;
    std::vector<DialoguesSavingData> dialoguesSavingData;
    int bubbleMessagesShow = 1;
    int DonkeyFood = 0;
    int DonkeyHealth = 0;
    bool DonkeyPopupShowed = false;
    bool ShowDonkeyPanel = false;
    bool NotDepreciateDonkeyFood = false;
    bool NotDepreciateDonkeyHealth = false;
    DictDonkeyItems DonkeyItems;
    DonkeyStates donkeyState = DonkeyStates::Happy;
    bool ShowAds = false;
    int64_t NextFreeSpinTimeTicks = 0;
    int SpinCounter = 0;
    bool RewardedAdSpin = false;
    bool slotMachineIntroduced = false;
    bool TimeStop = false;
    BattleEnemyLogicDifficult PreviousEnemy = BattleEnemyLogicDifficult::Stupid;
    bool LinkRewardWasGiven = false;
    std::vector<int> MinigamesLevels;
    bool ReviewRequestShowed = false;
    int AdsShowed = 0;
    std::vector<AnalyticsEvent> AnalyticEvents;
    int64_t LastLoginDateTicksForEvents = 0;
    int LoginDaysCount = 0;
    int RiviveDialogLevelNumber = 0;
    bool DonkeyFeededFirstTime = false;
    bool FirstStarsRewardClaimed = false;
    bool FirstBadgesRewardClaimed = false;
    int64_t FlashSaleEndTime = 0;
    std::vector<int> RandomizedPushNotifications;
    DictDonkeyItems DonkeyDailyDealItems;
    int64_t ChangeDonkeyDailyDealTime = 0;
    int DonkeyDailyDealDiscount = 0;
    int BoughtUpgradesCounter = 0;
    bool FlashSaleShown = false;
    std::vector<std::string> TimedSalesShown;
    int64_t CartMiningStartTime = 0;
    int MiningCartsCount = 0;
    bool ShowMineCart = false;
    bool MiningSpeedReduced = false;
    int AlreadyMinedGold = 0;
    bool FirstMineBlockTriggered = false;
    int MinedGoldTotal = 0;
    int MiningCartsCurrentGold = 0;
    bool IsCurrentLevelTested = false;
    bool ABExperimentActive = false;
    int DonkeyEnergy = 4;
    int64_t DonkeyEnergyRefillStartTime = 0;
    bool LevelWithoutDonkey = false;
    int PhoenixFeathersCount = 0;
    int RandomLevelNumber = 0;
    bool BingoWindowIntroduced = false;
    bool BingoIsActive = false;
    int BingoFreePlays = 0;
    int BingoTickets = 0;
    int64_t LastBingoResetTicks = 0;
    bool SudokuIsActive = false;
    int64_t LastSudokuResetTicks = 0;
    int CurrentSudokuLevel = 0;
    bool RuvureduvIsActive = false;
    int64_t RuvureduvResetTicks = 0;
    bool RuvureduvExtraGame = false;
    int64_t CastleEventCurrentStartDate = 0;
    int64_t CastleEventCurrentEndDate = 0;
    int CastleEventCurrentId = 0;
    int64_t CastleEventNextStartDate = 0;
    int64_t CastleEventNextEndDate = 0;
    int CastleEventNextId = 0;
    bool ExpirationDialogueNeeded = false;
    int LastExpiredCastleId = 0;
    bool CastlesPanelOpened = false;
    bool EventCastlesDialogueNotShowed = false;
    std::vector<PendingPurchase> PendingPurchases;
    // The keys of the one-shot free offers the player has taken.
    std::vector<std::string> FreeOffersTaken;

    RW_FIELDS(Name, AvatarId, CurrentLevelNumber, isLoggedIn, LastSaveTime, IsLevelWin, AdShowLevelCounter,
              RelaxedMode, PowerUpCounter, PowerUpsState, PowerUpsUpgradeLevel, MapLastPosX, MapLastPosY,
              InventoryItems, ObstacleItems, GemBlockerItems, Gem, Gold, SlotTokens, BluePotionsMeter,
              ChipUpgrades, LastLevelWinTrigger, GoldChestPointsCount, SilverChestPointsCount,
              REPAIR_COST_FACTOR_CASTLE, Tutorials, MusicVolume, SoundVolume, VoiceVolume, AmbientVolume,
              SkipMinigames, LastMatch3Track, BadgesStage, lastLoginDateTicks, DailyRewardWindowShowed,
              openedRewardIDs, IsAllowedGiftOpening, CurrentDailyQuest, DailyQuestsQueue, Lantern, SavedLevel,
              SavedLevelData, changeUserWindowShowed, CastlesData, CurrentCastle, WithoutBuiltUpgradesCounter,
              CastleMoves, ShowAnimations, IntroOutroState, FlippedLevel, medallionSavingData,
              ReceivedMedallionsReward, tutorialsSavingData, QuestsQueue, CurrentQuests, CompletedQuests,
              CurrentRandomQuests, AllRegularQuestsUsed, CompletedRandomQuests, dialoguesSavingData,
              bubbleMessagesShow, DonkeyFood, DonkeyHealth, DonkeyPopupShowed, ShowDonkeyPanel,
              NotDepreciateDonkeyFood, NotDepreciateDonkeyHealth, DonkeyItems, donkeyState, ShowAds,
              NextFreeSpinTimeTicks, SpinCounter, RewardedAdSpin, slotMachineIntroduced, TimeStop,
              PreviousEnemy, LinkRewardWasGiven, MinigamesLevels, ReviewRequestShowed, AdsShowed,
              AnalyticEvents, LastLoginDateTicksForEvents, LoginDaysCount, RiviveDialogLevelNumber,
              DonkeyFeededFirstTime, FirstStarsRewardClaimed, FirstBadgesRewardClaimed, FlashSaleEndTime,
              RandomizedPushNotifications, DonkeyDailyDealItems, ChangeDonkeyDailyDealTime,
              DonkeyDailyDealDiscount, BoughtUpgradesCounter, FlashSaleShown, TimedSalesShown,
              CartMiningStartTime, MiningCartsCount, ShowMineCart, MiningSpeedReduced, AlreadyMinedGold,
              FirstMineBlockTriggered, MinedGoldTotal, MiningCartsCurrentGold, IsCurrentLevelTested,
              ABExperimentActive, DonkeyEnergy, DonkeyEnergyRefillStartTime, LevelWithoutDonkey,
              PhoenixFeathersCount, RandomLevelNumber, BingoWindowIntroduced, BingoIsActive, BingoFreePlays,
              BingoTickets, LastBingoResetTicks, SudokuIsActive, LastSudokuResetTicks, CurrentSudokuLevel,
              RuvureduvIsActive, RuvureduvResetTicks, RuvureduvExtraGame, CastleEventCurrentStartDate,
              CastleEventCurrentEndDate, CastleEventCurrentId, CastleEventNextStartDate,
              CastleEventNextEndDate, CastleEventNextId, ExpirationDialogueNeeded, LastExpiredCastleId,
              CastlesPanelOpened, EventCastlesDialogueNotShowed, PendingPurchases, FreeOffersTaken)

    // --- Members that live only for the run.
    // The data of the level on the board; set by the board when a level is set up.
    std::shared_ptr<MatchLevelData> MatchBoardData;
    // The castle restoration panel's element that shows the pointer arrow; -1 for none.
    int RestorePanelArrowId = -1;

    // Gives a newly constructed profile the values of a new player. Called only when a
    // profile is created; the order of the steps fixes the order of the maps' entries and of
    // AnalyticEvents.
    void SetDefaults();

    // Empties InventoryItems, then lists item types 6 to 23 (gold_nugget to RuneOfArcadia) at 0.
    void ResetInventory();

    // --- level progression
    // The balance-table level for CurrentLevelNumber: itself up to the tutorials plus a full
    // cycle (275); beyond that the levels cycle through the rows after the tutorial levels.
    int GetRealLevelNumber() const;
    // The map file name of the level to play next (empty when the tables have no row for it);
    // sets FlippedLevel from the row, IsCurrentLevelTested to whether the row is a test row, and
    // drops a level in progress that belongs to the other table (test rows and balance rows do
    // not share their saved boards).
    std::string GetNextLevelToPlay(const GameData& data, eng::Random& random = eng::Random::Rules());
    // A level in progress exists for the current level.
    bool IsCurrentLevelSaved() const;
    // Drops the level in progress.
    void ClearSavedLevel();

    // --- sign-in
    // The preference holding the Google user id of a player signed in that way.
    static constexpr std::string_view GoogleLoginUserIDKey = "GoogleLoginUserIDKey";
    // Whether the sign-in reward button may be offered: the level is past the remote tuning's
    // SignInButtonAppearingLvl, the one-time link reward has not been given, and the player is
    // signed in with neither account (no stored Google user id, no Facebook user logged in,
    // as the root object's hook answers).
    bool CanShowAuthButton() const;

    // Records a once-per-player analytics event and sends it the first time (unless justAdd).
    // `flag` is handed to the sender unchanged.
    void AddAnalyticsEvent(AnalyticsEvent eventName, bool flag = false, bool justAdd = false);

    // --- rules: levels, currencies, items, castles, donkey, sales
    // None of these saves the profile; the caller saves when it needs to. Random draws come from
    // the game-rule stream, times from the injected clock.

    // Which purse a gold change goes to.
    enum class CurrencyBelongingType { none = 0, Global = 1, InLevel = 2 };

    // Sends a progression event (an id and a flag without effect) to the analytics facade every
    // time it is called; unset, nothing is sent. Tests reset it.
    static std::function<void(const std::string& id, bool flag)> OnSendProgressionEvent;

    // The profile changes of a won level: the next level, the castle counter, the completion
    // events, the castles' repair price and decay, the level in progress dropped, and the
    // donkey's energy (unless the level was played without the donkey). Called once per won
    // level.
    void OnWinLevel();
    // The localised "LevelName", a blank and the current profile's level number.
    static std::string GetLevelName();
    // The level's badge score in percent (0 to 100) from the board's level data; -1 when the
    // level has nothing to count or no level is on the board.
    float GetBadgePoints() const;

    // Gold and gems. A negative amount is refused with a warning, so a gain can never take.
    // Every addition here (gold, gems, items, power-ups) stops at the largest int instead of
    // wrapping to a negative count: "<operation>: <held> + <amount> passes the largest count,
    // kept at 2147483647" (warning).
    static constexpr std::string_view WalletFullText = " passes the largest count, kept at ";
    // The removals take only what the player holds: a spender asks CanPayGold / CanPayGems (the
    // rule its button greys by) first; a removal the balance cannot cover logs an error, changes
    // nothing and answers false.
    void AddGold(int amount, CurrencyBelongingType currencyType, bool force = false, bool silent = false);
    bool RemoveGoldGlobal(int amount);
    void AddGems(int amount, bool showAnim);
    bool RemoveGems(int amount);
    bool CanPayGold(int amount) const { return amount >= 0 && Gold >= amount; }
    bool CanPayGems(int amount) const { return amount >= 0 && Gem >= amount; }

    // Items and power-ups; absent keys count as 0 and are created by the additions. A negative
    // power-up count is refused with a warning; a negative item count takes (a key used up).
    void AddItem(ItemType type, int count);
    int GetItemsCount(ItemType type) const;
    void AddPowerup(PowerUpType type, int count);
    void AddDonkeyItem(rw::profile::DonkeyItems item, int count);
    void AddObstacleItem(ItemType item, int count);
    // One fewer of the item when some are held; otherwise nothing.
    void RemoveObstacleItem(ItemType item);
    int GetObstcleItemsCount(ItemType type) const;

    // Castles. Castle i sits at position i of CastlesData; castles whose zone maps are missing
    // or empty do not age.
    // Redraws REPAIR_COST_FACTOR_CASTLE from the range of the last finished castle among
    // positions 0 to 6, rounded to cents; unchanged when none is finished.
    void RandomValuesCostRepair(eng::Random& random = eng::Random::Rules());
    // Ages every finished castle by one level: a zone in its grace levels uses one up, any
    // other loses its per-level decay (after a won level) or 1 (a level given up). Nothing
    // ages while ZonesCanBeRepaired is off.
    void ChangeDerelict(bool winLevel);
    // Whether the game can repair a castle's zones. Decay, and the choice to show a damaged
    // castle for its repair, are only fair to the player when it can: a game without the
    // repair turns both off (on by default).
    static bool& ZonesCanBeRepaired();
    // Raises every zone health below 0 to 0.
    void CheckProcent();
    // The castle at that position is finished.
    bool IsCastleUpgraded(int id) const;
    // The record whose Id is `id`: the one at position id when its Id agrees, else the first
    // with that Id in list order; null when none has it (a list that missed a castle has its
    // later records shifted, and a position alone would name the wrong castle).
    CastleData* FindCastleById(int id);
    const CastleData* FindCastleById(int id) const;
    // Recomputes CastleMoves: keys 0 to 6, each finished regular castle summing -3 per ruined
    // zone and the remote moves per healthy zone.
    void ChangeMovesByDerelict();
    // Two decimals, ties to even: the repair factor's rounding.
    static float RoundFactor(float value);

    // Donkey. `moves` is the level's moves used plus moves left, `gold` the level's gold.
    void UpdateDonkeyState(int moves, int gold, eng::Random& random = eng::Random::Rules());
    // The mood from food and health: Sad at 25 or less, Neutral at 60 or less, Happy at 100
    // or less (unchanged above).
    void CheckDonkeyState();

    // Sales and event castles.
    bool IsTimedSaleShown(const std::string& itemName) const;
    void SetTimedSaleShowed(const std::string& itemName);
    // Takes the event-castle ids and dates of the remote tuning values; an id below the first
    // available event castle becomes that castle, with its dates from the tuning service.
    void UpdateEventCastleVariables(bool forceChange);

    // --- rules: quests
    // Quests are found by name. Misuse is only logged and changes nothing. The definitions
    // come from the loaded quests data asset (Quest::QuestsAsset); none of these saves.

    // Gives the quest of that name (from the queue only when fromQueue): false when it is
    // current already, or waiting in the queue and not taken from it.
    bool AddQuest(QuestsSO::QuestName id, bool fromQueue);
    // Queues the quest: false when it is current or queued already.
    bool AddQuestToQueue(QuestsSO::QuestName id);
    // Starts what is due when the main menu's quest link runs: the scripted quests the player's
    // level has passed are queued, then at most one regular (of a giver without a current
    // quest) and one feature quest start; once every scripted quest is done, now and then a
    // random quest from level 66 on.
    void CheckForNewQuests(eng::Random& random = eng::Random::Rules());
    // Credits a won level's collected items and board gold to the current quests' item
    // requirements (without completing them: the level summary's merge does), and completes
    // the tutorial quests on their levels. Called before OnWinLevel.
    void QuestsProgressUpdate(const MatchLevelData& data);
    // Moves a rewarded quest from the current quests to the completed ones.
    void CompleteQuest(const Quest& quest);
    // Every definition of that type is completed (false without the quests data).
    bool CheckQuestsCompleted(QuestsSO::QuestType type) const;
    // The current quests, a feature quest not counted.
    int GetCurrentQuestsCount() const;
    // Feature quests after the others; the rest keep their order.
    void SortQuests();
    bool IsNewFeatureQuestInCurrent() const;
    // Some current quest counts cleared pieces of a kind, so the board must count them.
    bool NeedCheckClearedChips() const;

private:
    static constexpr int PLUS_PERCENT = 60;
    static constexpr int MINUS_PERCENT = 10;
};

} // namespace rw::profile
