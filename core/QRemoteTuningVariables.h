#pragma once
// The game's tunable numbers: prices, gem multipliers, feature start levels, timers, the moves
// of the extra-moves window, ad thresholds and the monthly event castles. Every value has its
// default here and may be overridden by the tuning service (eng::services::RemoteConfigService::
// Tuning()). Everything else reaches the holder as GameManager::RemoteTuningVariables and reads
// the properties directly; the properties hold their defaults from construction, so a reader
// that comes before the holder's first start never sees a zero divisor.
//
// Life cycle: the root object adds the holder during Initialize; in its Start (first frame,
// after the profile's load) it subscribes to the service's fetch completion, asks one fetch and
// applies the service's current values (the previous run's cache or the defaults) at once. A
// server answer applies everything again; a failed fetch only logs. Values thus change at most
// twice a run, plus the event-castle values whenever ReadEventCastlesData runs.
//
// Validation: a value read from the service that is out of its range (divisors and periods
// below 1, prices, multipliers and granted amounts below 0, an event-castle id outside the
// window above the first event id) falls back to its default with a warning. A malformed shop
// entry or timed sale is skipped with a warning; the rest of the update still applies.
//
// The game data and the profile live above core: what the holder pushes into them (timed
// sales, shop entries, the profile's event castles) goes through `pushes`, set by the online
// library when the root object adds the holder (online/RemoteTuningPush.h).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/services/RemoteConfigService.h"

namespace rw::core {

// One shop entry as the tuning service sends it; an absent field counts as 0.
struct RS_ShopItem {
    float Cost = 0;
    int Gem = 0;
    int Gold = 0;
    int Boots = 0;
    int Bombs = 0;
    int Lightnings = 0;
};

// One timed sale as the tuning service sends it (singular power-up names here). Timestamps are
// ticks of universal time; absent fields count as 0 or "".
struct RS_TimedSaleItem {
    std::string ShopItemType;
    std::string MarketItemName;
    float CostNew = 0;
    int64_t StartTimestamp = 0;
    int64_t EndTimestamp = 0;
    int Gem = 0;
    int Gold = 0;
    int Boots = 0;
    int Bomb = 0;
    int Lightning = 0;
};

struct RS_TimedSales {
    std::vector<RS_TimedSaleItem> TimedSaleItems;
};

class QRemoteTuningVariables : public eng::Component {
public:
    // What the holder changes above core. Unset members do nothing.
    struct Pushes {
        // Replaces the game data's timed sales (called only with at least one item). Items
        // whose type the shop table lacks are skipped there with a warning.
        std::function<void(const std::vector<RS_TimedSaleItem>&)> timedSales;
        // Overwrites the shop entry of the named shop item type (gems already multiplied);
        // false when the type is not a shop item type (the holder then logs a warning).
        std::function<bool(std::string_view type, const RS_ShopItem&)> shopItem;
        std::function<bool(std::string_view type, const RS_ShopItem&)> flashSale;
        // UserData::UpdateEventCastleVariables(false).
        std::function<void()> eventCastles;
    };
    Pushes pushes;

    // The event-castle ids the holder accepts: -1 (no event) up to the top of a window above
    // the first event castle id; the profile maps small ids to the first event castle.
    static constexpr int FirstEventCastleId = 30;
    static constexpr int EventCastleIdWindow = 64;

    // --- tuning values (key: the property's name unless noted)
    int SignInButtonAppearingLvl = 10;
    int FirstBombCost = 6;
    int FirstLightningCost = 4;
    int PowerupBombCost = 6;      // "PowerUp.Bomb"
    int PowerupLightningCost = 4; // "PowerUp.Lightning"
    int PowerupBootsCost = 5;     // "PowerUp.Boots"
    int LevelToReviewGame = 15;
    // Bounds of the extra-moves values (moves of one extension, the gem price before its
    // multiplier, the multiplier); the service's values are clamped into them.
    static constexpr int MinExtraMoves = 1;
    static constexpr int MaxExtraMoves = 100;
    static constexpr int MinExtraMovesCost = 1;
    static constexpr int MaxExtraMovesCost = 1000;
    static constexpr int MinGemsMultiplier = 1;
    static constexpr int MaxGemsMultiplier = 10;
    int OutOfMoves01Ads1 = 20;
    int OutOfMoves01Ads2 = 25;
    int OutOfMoves01Ads3Plus = 30;
    int OutOfMoves02Gems = 60;
    int OutOfMoves02GemsCost = 10;
    int OutOfMoves02Boots = 30;
    bool TimedSalesBonus = false;
    bool MineCartFeatureActive = true;
    int Quest59StartLevel = 15;
    int Quest60StartLevel = 30;
    int MineBlockDiggedGoldNeeded = 60000;
    int MineBlockDiggedGoldNeededFirst = 60000;
    int DonkeyEnergyTimer = 60;
    int BingoStartLevel = 22; // "Quest62StartLevel"
    int BingoFreePlays = 3;
    int BingoFreePlaysResetTime = 24;
    int SudokuFreePlaysResetTime = 24;
    int SudokuHintCost = 1;
    bool bingo_interstitials = true;
    int SudokuStartLevel = 28;
    int RuvureduvStartLevel = 36;
    int RuvureduvResetTime = 6;

    int gemsMultiplier = 1;
    // Gem multipliers: default gemsMultiplier, set back to it offline.
    int gems_get_daily_rewards = 1;
    int gems_get_sale = 1;
    int gems_get_login_bonus = 1;
    int gems_get_achieved_badges = 1;
    int gems_get_gathered_stars = 1; // "gems_get_gathered_30_stars"
    int gems_get_quests_reward = 1;
    int gems_get_slot_machine = 1;
    int gems_get_shop = 1;
    int gems_bingo_cell = 1;
    int gems_bingo_line = 1;
    int gems_bingo_chest = 1;
    int gems_castle_part = 12; // gems given, not a multiplier
    int gems_use_daily_rewards_another_box = 1;
    int gems_use_skip_puzzle_minigame = 1;
    int gems_use_slot_machine = 1;
    int gems_use_donkey_items = 1;
    int gems_phoenix_feather = 1;
    int gems_use_buy_powerup = 1;
    int gems_use_buy_moves = 1;
    int gems_bingo_tickets = 1;

    int Lvl_Interstitial_NonOrganic_GP = 4;
    int Lvl_Interstitial_Organic_GP = 4;
    int Lvl_Interstitial_NonOrganic_Ios = 4;
    int Lvl_Interstitial_Organic_Ios = 4;
    int Lvl_Interstitial_NonOrganic_Amazon = 4;
    int Lvl_Interstitial_Organic_Amazon = 4;
    int MinerSecondsForOneGold = 4;
    int MinerSecondsForOneGoldCartFull = 30;
    int RuvureduvExtraGamePrice = 10;
    int MovesPerCastlePart = 2;
    int EventCastlesStartLevel = 40;

    // --- event castles of this month and the next (ticks of local time; -1: no event)
    int64_t CastleEventCurrentStartDate = -1;
    int64_t CastleEventCurrentEndDate = -1;
    int CastleEventCurrentId = -1;
    int64_t CastleEventNextStartDate = -1;
    int64_t CastleEventNextEndDate = -1;
    int CastleEventNextId = -1;

    // --- passed on at once rather than kept
    int FreeSpeenTimeLength = 21600; // default of "FreeSpinTimerLength"
    std::string TimedSales;          // default of "TimedSales"

    // --- the shop catalogue: key ("Shop_v1." + shop item type) -> default JSON text, in order
    static const std::vector<std::pair<std::string, std::string>>& ShopItems();
    static const std::pair<std::string, std::string>& FlashSale();

    // --- operations
    // Re-reads the event start level and the six event-castle values for the present local
    // date, pushes them into the profile and, when either start date is set, asks the castle
    // scene's controller (call by name "ReInitEventCastleVariables") to refresh.
    void ReadEventCastlesData();
    // The four-digit year-and-month of a date's event keys ("2412") and of the month after.
    static std::string EventMonthCode(eng::DateTime localDate);
    static std::string NextEventMonthCode(eng::DateTime localDate);

    void InitVariables();
    void UpdateVariables();
    void UpdateTimedSales(const std::string& text);
    void UpdateFreeSpinTime();
    void UpdateLevelToStartInterstitials();
    void SetDefaultValues();
    void InitShopData();
    void UpdateShopItemsData(const std::string& key, const std::string& json);
    void UpdateFlashSaleData(const std::string& key, const std::string& json);

    // Parses a shop value; false with the reason when it is malformed or holds a negative.
    static bool ParseShopItem(const std::string& json, RS_ShopItem& out, std::string& error);
    // Parses the inside of a timed-sales array; malformed items are reported in `errors`
    // and left out, a text that is not JSON gives no items and one error.
    static RS_TimedSales ParseTimedSales(const std::string& text, std::vector<std::string>& errors);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyRemoteSettings(const eng::services::RemoteConfigService::FetchResponse& response);
    int _fetchListener = 0;
};

} // namespace rw::core
