#pragma once
// The game's static tables: shop products and the flash-sale product, power-up settings,
// collectible items and where they are found, motion paths of flying effects, subtitle timings
// of the story intro and outro, the more-games links, the level balance and test-level tables,
// and the timed sales. One instance exists, owned by the root object; Load runs once at start,
// before the local profile is loaded. Afterwards the tables are read directly, and two writers
// change a few entries while the game runs: remote tuning (the timed sales and the figures of
// shop products) and the experiment values (the level-testing and move-experiment fields).
// Main thread only.
//
// Loading. Every table is read from its own file by Load, in a fixed order. The files ship
// with the game and are trusted: nothing beyond the documented defaults is checked. A missing
// file leaves its table empty (the asset store logs it). A malformed entry (a missing required
// attribute, a number that does not parse, a name that is no member of its enumeration) stops
// its table with one error line starting with DataErrorText; the entries read before it stay,
// and the later tables are loaded as usual. The file formats are in docs/data-formats.md.
//
// The tables of a load that logged no warning or error are kept for the process, unchanged,
// as long as the asset store keeps the texts they came from (Assets::CacheGeneration); a later
// Load copies them instead of reading the files again (the level tool builds a root object
// for every level it plays). A load that logged a problem is not kept, so each load of a
// faulty file reports it. A table added to Load is added to CopyTables (GameData.cpp) too.
//
// Lookups by an enumeration value never index anything with it: a value no member has (from a
// save, a data file or a tuning value) is simply not found.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "profile/CollectibleItemsData.h"
#include "profile/FakePointsData.h"
#include "profile/GameDataEnums.h"
#include "profile/Match3Balance.h"
#include "profile/PowerUpData.h"
#include "profile/QuestsSO.h"
#include "profile/ShopItemData.h"

namespace rw::profile {

class GameData {
public:
    using PowerUpType = rw::profile::PowerUpType;
    using RewardType = rw::profile::RewardType;
    using DailyRewardType = rw::profile::DailyRewardType;
    using ShopItemType = rw::profile::ShopItemType;
    using ItemGroup = rw::profile::ItemGroup;
    using CollectibleItems = rw::profile::CollectibleItems;
    using DonkeyItems = rw::profile::DonkeyItems;
    using DonkeyStates = rw::profile::DonkeyStates;
    using CastleCompletionRewardType = rw::profile::CastleCompletionRewardType;
    using ItemType = rw::profile::ItemType;

    // A sale of a shop product at a new price for a window of universal time.
    struct TimedSaleItem {
        rw::profile::ShopItemType ShopItemType = rw::profile::ShopItemType::None;
        std::string MarketItemName;
        float CostNew = 0;
        int64_t StartTimestamp = 0; // ticks, universal time
        int64_t EndTimestamp = 0;   // ticks, universal time
        int Gem = 0;
        int Gold = 0;
        int Boots = 0;
        int Bomb = 0;
        int Lightning = 0;
        RW_FIELDS(ShopItemType, MarketItemName, CostNew, StartTimestamp, EndTimestamp, Gem, Gold, Boots, Bomb,
                  Lightning)
    };

    // Paths of the files Load reads, in the order it reads them.
    static constexpr std::string_view ShopItemsPath = "Data/Shop/shopitemsdata";
    static constexpr std::string_view IntroOutroPath = "Data/Dialogs/introoutrodata";
    static constexpr std::string_view PowerUpsPath = "Data/PowerUps";
    static constexpr std::string_view SplinesPath = "Data/Splines";
    static constexpr std::string_view ItemsPath = "Data/ItemsData";
    static constexpr std::string_view FakePointsPath = "Data/Map/fakepointsdata";
    static constexpr std::string_view MoreGamesPath = "Data/Splash/more_games";
    static constexpr std::string_view BalancePath = "Data/Match3Balance";
    static constexpr std::string_view TestLevelsPath = "Data/Match3TestLevelsData";
    static constexpr std::string_view QuestsPath = "Data/QuestsData";

    // Error lines of the loader: DataErrorText, the file's path, ": " and what is wrong.
    static constexpr std::string_view DataErrorText = "Data error in ";
    // Error of GetDonkeyItemByString: DonkeyItemNotFoundText, the name, DonkeyItemNotFoundEnd.
    static constexpr std::string_view DonkeyItemNotFoundText = "DonkeyItem with name ";
    static constexpr std::string_view DonkeyItemNotFoundEnd = " not found";
    // Error of the move and score lookups for a level no table has: the text, then the level.
    static constexpr std::string_view NoBalanceRowText = "No balance row for level ";
    // The element state of an upgrade that has been restored.
    static constexpr int UpgradeRestoredState = 4;

    CollectibleItemsData XMLItemsData;
    rw::core::SerializableDictionary<std::string, std::vector<eng::Vec3>> XMLSplineData;
    rw::core::SerializableDictionary<PowerUpType, PowerUpData> XMLPowerUpData;
    rw::core::SerializableDictionary<ShopItemType, ShopItemData> XMLshopItemsData;
    rw::core::SerializableDictionary<ShopItemType, ShopItemData> FlashSaleData; // one entry, under flash_sale
    std::vector<FakePointsData> XMLfakePointsData;                              // loaded, read by nothing
    rw::core::SerializableDictionary<std::string, std::vector<float>> XMLIntroOutroData; // delays in seconds
    bool ShowMoreGames = false; // loaded, read by nothing
    bool ShowLogo = false;      // loaded, read by nothing
    std::vector<std::string> MoreGamesLinks;
    std::vector<TimedSaleItem> TimedSaleItems; // filled by remote tuning
    Match3Balance LevelsData;
    Match3TestLevelsData TestLevelsData;
    // Experiment values, written by the analytics facade when they arrive.
    bool LevelTestingEnabled = false;
    std::string ABTestingLevels; // the level numbers under test; empty for none
    bool ResurrectAdsTestingEnabled = false;
    int MovesNewStartLevel = 31;
    int MovesNewLevelFrequency = 2;
    int MovesNewOriginalAmount = 100;
    int MovesNewAmountNew = 0; // per cent of the move limit
    // The quests data asset; the root object's helper takes it from here as its questsData.
    QuestsSO QuestsData;

    // Reads every table, in the order of the paths above. Each table is rebuilt by its step.
    void Load();

    // The target score and the move limit of a level (from 1): from the test-level row of that
    // id while the player's current level is a tested one, else from the balance row. A level
    // that the table in use lacks logs an error and answers 0.
    int GetScoresForLevel(int level, bool isCurrentLevelTested) const;
    int GetMovesForLevel(int level, bool isCurrentLevelTested) const;

    // Name lookups. The By-string lookups compare both sides in lower case (no match: None,
    // -1); IsDonkeyItem and IsPowerUp take the text as it is against the lower-case names.
    static ItemType GetInventoryItemByString(std::string_view name);
    static ItemGroup GetInventoryGroupByString(std::string_view name);
    // No item belongs to a group.
    std::vector<ItemType> GetItemsByGroup(ItemGroup group) const;
    // The member's name (a value no member has: its number).
    static std::string GetStringFromInventoryItem(ItemType item);
    static bool IsItemInstaCharger(ItemType item); // the six Insta_ items
    static bool IsTreasurePack(ShopItemType item); // the four treasure packs
    static bool IsDonkeyItem(std::string_view name);
    // No match: logs an error and answers Carrots.
    static DonkeyItems GetDonkeyItemByString(std::string_view name);
    static bool IsPowerUp(std::string_view name); // "none" included
    static bool IsDonkeyFoodItem(DonkeyItems item);

    // Upgrade lookups over the profile's castle list, where castle i sits at position i and
    // holds upgradesStates entries with upgradeName and elementState. Passed in so that the
    // tables do not depend on the profile's record.
    //
    // Position of the first element of that name in the castle's list; the list's length when
    // none has it (0 for a castle the list lacks).
    template <typename Castles>
    static int GetUpgradeElementIndex(std::string_view upgradeName, int castleId,
                                      const Castles& castlesData) {
        const auto* castle = CastleAt(castlesData, castleId);
        if (castle == nullptr) {
            return 0;
        }
        const auto& states = castle->upgradesStates;
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].upgradeName == upgradeName) {
                return static_cast<int>(i);
            }
        }
        return static_cast<int>(states.size());
    }
    // Castle 0 counts as restored; otherwise whether that element is in the restored state
    // (false for an element or a castle the list lacks).
    template <typename Castles>
    bool IsUpgradeWasRestored(int castleId, std::string_view upgradeName, const Castles& castlesData) const {
        if (castleId == 0) {
            return true;
        }
        const auto* castle = CastleAt(castlesData, castleId);
        if (castle == nullptr) {
            return false;
        }
        for (const auto& state : castle->upgradesStates) {
            if (state.upgradeName == upgradeName) {
                return static_cast<int>(state.elementState) == UpgradeRestoredState;
            }
        }
        return false;
    }

    // The timed sales, in list order, running at the current universal time plus the hours:
    // start < t < end, both bounds strict.
    std::vector<TimedSaleItem> GetActiveTimedSales(int hours) const;

    // Reads a data asset (a JSON record) into `into`; on any failure `into` is unchanged and
    // the failure is logged. The record's own reader tolerates bad members with a warning.
    template <typename T> static bool LoadDataAsset(std::string_view path, T& into) {
        std::optional<nlohmann::json> json = eng::Assets::LoadJson(path);
        if (!json) {
            return false;
        }
        try {
            T value{};
            json->get_to(value);
            into = std::move(value);
            return true;
        } catch (const std::exception& e) {
            eng::Log::Error(eng::Cat(DataErrorText, path, ": ", e.what()));
            return false;
        }
    }

private:
    template <typename Castles> static const auto* CastleAt(const Castles& castlesData, int castleId) {
        using Castle = std::remove_cvref_t<decltype(castlesData[0])>;
        if (castleId < 0 || static_cast<size_t>(castleId) >= castlesData.size()) {
            return static_cast<const Castle*>(nullptr);
        }
        return &castlesData[static_cast<size_t>(castleId)];
    }

    const Match3BalanceData* RowForLevel(int level, bool isCurrentLevelTested) const;

    void LoadShopItems();
    void LoadIntroOutro();
    void LoadPowerUps();
    void LoadSplines();
    void LoadItems();
    void LoadFakePoints();
    void LoadMoreGames();
};

} // namespace rw::profile
