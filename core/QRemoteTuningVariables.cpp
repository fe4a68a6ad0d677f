/*
 * Fills the game's tunable numbers from the remote config service, with a built-in default behind
 * each key, and hands some of them on to the root object and to optional push callbacks. Start
 * subscribes to finished fetches, requests one and reads at once, so the fields have values before
 * an answer comes; an answer from the server then runs the whole read again. Numbers pass a range
 * check or a clamp, while shop and sale records are JSON texts in which one malformed field drops
 * its record with a log line. The order inside the read matters, because the shop gems are scaled
 * by a multiplier that must be settled first.
 */
#include "core/QRemoteTuningVariables.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"

namespace rw::core {

using eng::services::DeviceFacts;
using eng::services::RemoteConfigService;
using nlohmann::json;

namespace {

// What a value read from the service may be; anything else falls back to its default.
enum class Range {
    // Negative numbers pass too; used for start levels and similar thresholds.
    Any,
    NotNegative, // prices, multipliers and amounts granted
    AtLeastOne,  // divisors and periods
};

// Takes a long long, so an int argument widens without loss.
bool InRange(long long value, Range range) {
    switch (range) {
    case Range::Any:
        return true;
    case Range::NotNegative:
        return value >= 0;
    case Range::AtLeastOne:
        return value >= 1;
    }
    // Reached only with a value that is none of the enumerators.
    return true;
}

RemoteConfigService& Service() {
    return RemoteConfigService::Tuning();
}

// The root object if one runs; never creates one (the holder may run on its own in tests).
GameManager* Root() {
    // HasCurrent is asked before Current, so without an engine the result is null; callers test
    // for that and skip their push.
    return eng::Engine::HasCurrent() ? eng::Engine::Current().FindObjectOfType<GameManager>(true) : nullptr;
}

// The fallback serves twice: as the service's default and as the replacement for a value out of
// range. A FirstBombCost of -3 therefore becomes 6, not 0. The fallback is returned even if it
// lies outside the range itself, so pick one that fits.
int ReadInt(std::string_view key, int fallback, Range range) {
    const int value = Service().GetInt(key, fallback);
    if (InRange(value, range)) {
        return value;
    }
    eng::Log::Warning(
        eng::Cat("Remote value ", key, "=", value, " is out of range; using the default ", fallback));
    return fallback;
}

// Move counts and gem prices of the extra-moves offers: a stray value would give a lost level
// endless moves, make the gem offer free, or price it out of reach. Out of its bounds the
// value is clamped to the nearest one, and the log says so.
int ReadClampedInt(std::string_view key, int fallback, int low, int high) {
    // Unlike ReadInt, a stray value moves to the nearer bound and not to the default: with bounds
    // of 1 and 100, 500 would become 100 and -5 would become 1. The default goes through the same
    // clamp. Low must not exceed high, as std::clamp requires.
    const long long value = Service().GetInt(key, fallback);
    const int clamped = static_cast<int>(std::clamp<long long>(value, low, high));
    if (clamped != value) {
        eng::Log::Warning(eng::Cat("Remote value ", key, "=", value, " is out of range ", low, "..", high,
                                   "; clamped to ", clamped));
    }
    return clamped;
}

// Event-castle ids other than "no event" (-1) must stay inside the window above the first
// event castle: the castle list is filled up to an event castle's id, so a stray large id
// would grow it without bound.
int ReadEventCastleId(const std::string& key) {
    const int value = Service().GetInt(key, -1);
    // The last accepted id, inclusive: a first id of 100 with a window of 10 would give 109.
    const int top =
        QRemoteTuningVariables::FirstEventCastleId + QRemoteTuningVariables::EventCastleIdWindow - 1;
    if (value >= -1 && value <= top) {
        return value;
    }
    eng::Log::Warning(eng::Cat("Remote value ", key, "=", value, " is out of range; using the default -1"));
    return -1;
}

// Reads an int field of a remote record: absent counts as 0; a field of another kind or a
// negative amount makes the record malformed.
bool IntField(const json& record, const char* name, int& out, std::string& error) {
    auto it = record.find(name);
    // An explicit null counts as absent, so a record may name a field and leave it unset.
    if (it == record.end() || it->is_null()) {
        out = 0;
        return true;
    }
    // The kind is tested first because get throws on a text or an object. A number written as 15.0
    // is stored as floating point and is refused. An unsigned value too large for long long turns
    // negative in the conversion and is caught by the first comparison.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > INT_MAX) {
        error = eng::Cat(name, " is not a whole number of 0 or more");
        return false;
    }
    out = it->get<int>();
    return true;
}

// Same contract as IntField, but negative numbers pass and the range is 64 bits; used for the
// timestamps of timed sales.
bool LongField(const json& record, const char* name, int64_t& out, std::string& error) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) {
        out = 0;
        return true;
    }
    // The parser stores non-negative literals as unsigned, so these alone can exceed INT64_MAX and
    // need the extra comparison before the conversion to a signed type.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX)) {
        error = eng::Cat(name, " is not a whole number");
        return false;
    }
    out = it->get<int64_t>();
    return true;
}

// Whole numbers are accepted as well as fractions, so both 5 and 4.99 are prices.
bool PriceField(const json& record, const char* name, float& out, std::string& error) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) {
        out = 0;
        return true;
    }
    // Written as not (value >= 0) so that a NaN is refused too; a plain value < 0 would let it
    // through.
    if (!it->is_number() || !(it->get<double>() >= 0) || it->get<double>() > 1e9) {
        error = eng::Cat(name, " is not a price of 0 or more");
        return false;
    }
    out = it->get<float>();
    return true;
}

// Absent or null gives an empty text, while a number is refused and not converted. On failure out
// keeps what it had.
bool TextField(const json& record, const char* name, std::string& out, std::string& error) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) {
        error = eng::Cat(name, " is not a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The key's shop item type: the part after the one ".", or empty when the key has not
// exactly two parts.
std::string ShopTypeOfKey(const std::string& key) {
    // "Shop_v1.bag_of_gems" gives "bag_of_gems"; "bag_of_gems" and "a.b.c" give an empty text. So
    // does "Shop_v1.", since substr at the very end is allowed and returns nothing.
    const size_t dot = key.find('.');
    if (dot == std::string::npos || key.find('.', dot + 1) != std::string::npos) {
        return {};
    }
    return key.substr(dot + 1);
}

} // namespace

// Pairs of service key and fallback record. The table is built on the first call and lives to the
// end of the program, so the returned reference stays valid. An amount missing from a record is
// read as 0, and Gem is the amount before gems_get_shop is applied.
const std::vector<std::pair<std::string, std::string>>& QRemoteTuningVariables::ShopItems() {
    static const std::vector<std::pair<std::string, std::string>> items = {
        {"Shop_v1.bag_of_gems", R"({"Cost":0.99, "Gem":15})"},
        {"Shop_v1.satchel_of_gems", R"({"Cost":4.99, "Gem":50})"},
        {"Shop_v1.box_of_gems", R"({"Cost":4.99, "Gem":100})"},
        {"Shop_v1.crate_of_gems", R"({"Cost":9.99, "Gem":250})"},
        {"Shop_v1.trunk_of_gems", R"({"Cost":14.99, "Gem":400})"},
        {"Shop_v1.chest_of_gold", R"({"Cost":19.99, "Gold":150000})"},
        {"Shop_v1.vault_of_gems", R"({"Cost":29.99, "Gem":1000})"},
        {"Shop_v1.storehouse_of_gems", R"({"Cost":49.99, "Gem":1800})"},
        {"Shop_v1.apprentice_treasure_pack",
         R"({"Cost":7.99, "Gem":80, "Gold":10000, "Lightnings":7, "Boots":7, "Bombs":7})"},
        {"Shop_v1.journeyman_treasure_pack",
         R"({"Cost":17.99, "Gem":300, "Gold":20000, "Lightnings":15, "Boots":15, "Bombs":15})"},
        {"Shop_v1.adventurer_treasure_pack",
         R"({"Cost":39.99, "Gem":1100, "Gold":40000, "Lightnings":20, "Boots":20, "Bombs":20})"},
        {"Shop_v1.champion_treasure_pack",
         R"({"Cost":79.99, "Gem":3000, "Gold":80000, "Lightnings":25, "Boots":25, "Bombs":25})"},
        {"Shop_v1.satchel_of_gold", R"({"Cost":1.99, "Gold":10000})"},
    };
    return items;
}

// Kept out of ShopItems because it goes to a different push and its gems are not multiplied.
const std::pair<std::string, std::string>& QRemoteTuningVariables::FlashSale() {
    static const std::pair<std::string, std::string> flashSale = {"Shop_v1.flash_sale",
                                                                  R"({"Cost":0.99,"Gem":100})"};
    return flashSale;
}

void QRemoteTuningVariables::Start() {
    // Must be set before the read below, which uses it as the default of most gem multipliers.
    gemsMultiplier = 1;
    InitVariables();
}

void QRemoteTuningVariables::OnDestroy() {
    // Zero stands for no registered listener; resetting the id makes a second call do nothing.
    if (_fetchListener != 0) {
        Service().RemoveFetchCompleted(_fetchListener);
        _fetchListener = 0;
    }
}

void QRemoteTuningVariables::InitVariables() {
    // The service outlives the holder: the listener holds it weakly.
    _fetchListener = Service().AddFetchCompleted([self = eng::Handle<QRemoteTuningVariables>(this)](
                                                     const RemoteConfigService::FetchResponse& response) {
        // An empty handle means the holder is gone, and the answer is then ignored.
        if (self) {
            self->ApplyRemoteSettings(response);
        }
    });
    // Requested after the listener was added, so even an answer delivered during this call reaches
    // ApplyRemoteSettings.
    Service().Fetch();
    // Does not wait for the fetch: the fields and pushes get what the service can give now, and a
    // server answer overwrites them later.
    UpdateVariables();
}

void QRemoteTuningVariables::ApplyRemoteSettings(const RemoteConfigService::FetchResponse& response) {
    // A server answer is the one case that reads the values again; for the other two the fields
    // keep what InitVariables read.
    switch (response.origin) {
    case RemoteConfigService::Origin::Defaults:
        eng::Log::Info("No Setting Loaded this session; using default values");
        break;
    case RemoteConfigService::Origin::Cached:
        eng::Log::Info("No settings loaded this session; using cached values from a previous session.");
        break;
    case RemoteConfigService::Origin::Server:
        eng::Log::Info("New Settings loaded this session; update values accordingly");
        UpdateVariables();
        break;
    }
}

// Runs at start and again after a server answer. Repeating it does not pile up, because the
// amounts are worked out from the service's texts each time and not from the previous result.
// Steps that use a field must stay below the line that reads it.
void QRemoteTuningVariables::UpdateVariables() {
    RemoteConfigService& s = Service();
    // The holder's own TimedSales text is the default; the answer is parsed and pushed without
    // being stored in that field.
    UpdateTimedSales(s.GetString("TimedSales", TimedSales));
    UpdateFreeSpinTime();

    SignInButtonAppearingLvl = ReadInt("SignInButtonAppearingLvl", 10, Range::Any);
    FirstBombCost = ReadInt("FirstBombCost", 6, Range::NotNegative);
    FirstLightningCost = ReadInt("FirstLightningCost", 4, Range::NotNegative);
    PowerupBombCost = ReadInt("PowerUp.Bomb", 6, Range::NotNegative);
    PowerupLightningCost = ReadInt("PowerUp.Lightning", 4, Range::NotNegative);
    PowerupBootsCost = ReadInt("PowerUp.Boots", 5, Range::NotNegative);
    LevelToReviewGame = ReadInt("LevelToReviewGame", 15, Range::Any);
    OutOfMoves01Ads1 = ReadClampedInt("OutOfMoves01Ads1", 20, MinExtraMoves, MaxExtraMoves);
    OutOfMoves01Ads2 = ReadClampedInt("OutOfMoves01Ads2", 25, MinExtraMoves, MaxExtraMoves);
    OutOfMoves01Ads3Plus = ReadClampedInt("OutOfMoves01Ads3Plus", 30, MinExtraMoves, MaxExtraMoves);
    OutOfMoves02Gems = ReadClampedInt("OutOfMoves02Gems", 60, MinExtraMoves, MaxExtraMoves);
    OutOfMoves02GemsCost = ReadClampedInt("OutOfMoves02GemsCost", 10, MinExtraMovesCost, MaxExtraMovesCost);
    OutOfMoves02Boots = ReadClampedInt("OutOfMoves02Boots", 30, MinExtraMoves, MaxExtraMoves);
    // Flags have no range to check, so they are read from the service directly.
    TimedSalesBonus = s.GetBool("TimedSalesBonus", false);
    MineCartFeatureActive = s.GetBool("MineCartFeatureActive", true);
    // Raised after the flag above is read, so a handler sees its new value. The fields read
    // further down still hold their earlier values at this moment.
    EventManager::Current().CallOnMineCartButtonNeeded(nullptr);

    Quest59StartLevel = ReadInt("Quest59StartLevel", 15, Range::Any);
    Quest60StartLevel = ReadInt("Quest60StartLevel", 30, Range::Any);
    MineBlockDiggedGoldNeeded = ReadInt("MineBlockDiggedGoldNeeded", 60000, Range::NotNegative);
    MineBlockDiggedGoldNeededFirst = ReadInt("MineBlockDiggedGoldNeededFirst", 60000, Range::NotNegative);
    DonkeyEnergyTimer = ReadInt("DonkeyEnergyTimer", 60, Range::AtLeastOne);
    // The key differs from the field name here; changing the key to match would lose the remote
    // value.
    BingoStartLevel = ReadInt("Quest62StartLevel", 22, Range::Any);
    BingoFreePlays = ReadInt("BingoFreePlays", 3, Range::NotNegative);
    BingoFreePlaysResetTime = ReadInt("BingoFreePlaysResetTime", 24, Range::AtLeastOne);
    SudokuFreePlaysResetTime = ReadInt("SudokuFreePlaysResetTime", 24, Range::AtLeastOne);
    SudokuHintCost = ReadInt("SudokuHintCost", 1, Range::NotNegative);
    bingo_interstitials = s.GetBool("bingo_interstitials", true);
    SudokuStartLevel = ReadInt("SudokuStartLevel", 28, Range::Any);
    RuvureduvStartLevel = ReadInt("RuvureduvStartLevel", 36, Range::Any);
    RuvureduvResetTime = ReadInt("RuvureduvResetTime", 6, Range::AtLeastOne);

    // The default for the multipliers below. It is 1 after Start, so a missing key leaves amounts
    // as they are.
    const int m = gemsMultiplier;
    gems_get_daily_rewards = ReadInt("gems_get_daily_rewards", m, Range::NotNegative);
    gems_get_sale = ReadInt("gems_get_sale", m, Range::NotNegative);
    gems_get_login_bonus = ReadInt("gems_get_login_bonus", m, Range::NotNegative);
    gems_get_achieved_badges = ReadInt("gems_get_achieved_badges", m, Range::NotNegative);
    // Another key that differs from its field: the service's name contains 30.
    gems_get_gathered_stars = ReadInt("gems_get_gathered_30_stars", m, Range::NotNegative);
    gems_get_quests_reward = ReadInt("gems_get_quests_reward", m, Range::NotNegative);
    gems_get_slot_machine = ReadInt("gems_get_slot_machine", m, Range::NotNegative);
    gems_get_shop = ReadInt("gems_get_shop", m, Range::NotNegative);
    gems_bingo_cell = ReadInt("gems_bingo_cell", m, Range::NotNegative);
    gems_bingo_line = ReadInt("gems_bingo_line", m, Range::NotNegative);
    gems_bingo_chest = ReadInt("gems_bingo_chest", m, Range::NotNegative);
    // Has its own default of 12, not m, and is left out of the offline reset in SetDefaultValues.
    gems_castle_part = ReadInt("gems_castle_part", 12, Range::NotNegative);
    gems_use_daily_rewards_another_box = ReadInt("gems_use_daily_rewards_another_box", m, Range::NotNegative);
    gems_use_skip_puzzle_minigame = ReadInt("gems_use_skip_puzzle_minigame", m, Range::NotNegative);
    gems_use_slot_machine = ReadInt("gems_use_slot_machine", m, Range::NotNegative);
    gems_use_donkey_items = ReadInt("gems_use_donkey_items", m, Range::NotNegative);
    gems_phoenix_feather = ReadInt("gems_phoenix_feather", m, Range::NotNegative);
    gems_use_buy_powerup = ReadInt("gems_use_buy_powerup", m, Range::NotNegative);
    // Clamped where its neighbours fall back: a negative value lands on MinGemsMultiplier here,
    // while in the lines around it the result would be m.
    gems_use_buy_moves = ReadClampedInt("gems_use_buy_moves", m, MinGemsMultiplier, MaxGemsMultiplier);
    gems_bingo_tickets = ReadInt("gems_bingo_tickets", m, Range::NotNegative);

    Lvl_Interstitial_NonOrganic_GP = ReadInt("Lvl_Interstitial_NonOrganic_GP", 4, Range::Any);
    Lvl_Interstitial_Organic_GP = ReadInt("Lvl_Interstitial_Organic_GP", 4, Range::Any);
    Lvl_Interstitial_NonOrganic_Ios = ReadInt("Lvl_Interstitial_NonOrganic_Ios", 4, Range::Any);
    Lvl_Interstitial_Organic_Ios = ReadInt("Lvl_Interstitial_Organic_Ios", 4, Range::Any);
    Lvl_Interstitial_NonOrganic_Amazon = ReadInt("Lvl_Interstitial_NonOrganic_Amazon", 4, Range::Any);
    Lvl_Interstitial_Organic_Amazon = ReadInt("Lvl_Interstitial_Organic_Amazon", 4, Range::Any);
    MinerSecondsForOneGold = ReadInt("MinerSecondsForOneGold", 4, Range::AtLeastOne);
    MinerSecondsForOneGoldCartFull = ReadInt("MinerSecondsForOneGoldCartFull", 30, Range::AtLeastOne);
    RuvureduvExtraGamePrice = ReadInt("RuvureduvExtraGamePrice", 10, Range::NotNegative);
    MovesPerCastlePart = ReadInt("MovesPerCastlePart", 2, Range::NotNegative);

    ReadEventCastlesData();
    UpdateLevelToStartInterstitials();
    // Has to come after the multipliers are read, or they would overwrite the reset, and before
    // InitShopData, which multiplies gems_get_shop into the pushed items. Swapped with that call,
    // an offline start would push shop gems scaled by the cached multiplier.
    SetDefaultValues();
    InitShopData();
}

void QRemoteTuningVariables::UpdateFreeSpinTime() {
    // Read before the root object is looked up, so a bad value is logged even when there is nobody
    // to receive it.
    const int seconds = ReadInt("FreeSpinTimerLength", FreeSpeenTimeLength, Range::AtLeastOne);
    if (GameManager* gm = Root()) {
        gm->FreeSpinTimeSeconds = seconds;
    }
}

// Copies fields, so it must run after the interstitial values are read. Without a root object
// nothing is copied and the fields keep their values.
void QRemoteTuningVariables::UpdateLevelToStartInterstitials() {
    if (GameManager* gm = Root()) {
        gm->LevelInterstitialRemoteNonOrganic = Lvl_Interstitial_NonOrganic_GP;
        gm->LevelInterstitialRemoteOrganic = Lvl_Interstitial_Organic_GP;
    }
}

void QRemoteTuningVariables::SetDefaultValues() {
    // Offline the service can only offer an old answer; gem offers are not to be boosted or
    // cut on the strength of it.
    if (DeviceFacts::NetworkReachable()) {
        return;
    }
    // Pointers let one loop reset separate fields: offline, a cached gems_get_sale of 3 goes back
    // to 1. SudokuHintCost is in the list because its default equals the multiplier that Start
    // sets. A new gem multiplier has to be added here as well, or it would keep its cached value
    // offline.
    for (int* multiplier : {&gems_get_daily_rewards,
                            &gems_get_sale,
                            &gems_get_login_bonus,
                            &gems_get_achieved_badges,
                            &gems_get_gathered_stars,
                            &gems_get_quests_reward,
                            &gems_get_slot_machine,
                            &gems_get_shop,
                            &gems_bingo_cell,
                            &gems_bingo_line,
                            &gems_bingo_chest,
                            &gems_use_daily_rewards_another_box,
                            &gems_use_skip_puzzle_minigame,
                            &gems_use_slot_machine,
                            &gems_use_donkey_items,
                            &gems_phoenix_feather,
                            &gems_use_buy_powerup,
                            &gems_use_buy_moves,
                            &gems_bingo_tickets,
                            &SudokuHintCost}) {
        *multiplier = gemsMultiplier;
    }
}

// The built-in record is the default for its key, so one entry in ShopItems supplies both the key
// to ask for and the item to fall back on.
void QRemoteTuningVariables::InitShopData() {
    RemoteConfigService& s = Service();
    for (const auto& [key, text] : ShopItems()) {
        UpdateShopItemsData(key, s.GetString(key, text));
    }
    UpdateFlashSaleData(FlashSale().first, s.GetString(FlashSale().first, FlashSale().second));
}

bool QRemoteTuningVariables::ParseShopItem(const std::string& text, RS_ShopItem& out, std::string& error) {
    std::string why;
    const json record = eng::OutsideJson::Parse(text, &why);
    // Also refuses well-formed JSON of another kind, such as a list; the parser then has no
    // complaint of its own, and the general message is used.
    if (!record.is_object()) {
        error = why.empty() ? "not a JSON object" : why;
        return false;
    }
    // Filled apart from out, so a failure halfway leaves the caller's item untouched. The checks
    // stop at the first bad field, which is the one the error names. Fields with other names are
    // ignored.
    RS_ShopItem item;
    if (!PriceField(record, "Cost", item.Cost, error) || !IntField(record, "Gem", item.Gem, error) ||
        !IntField(record, "Gold", item.Gold, error) || !IntField(record, "Boots", item.Boots, error) ||
        !IntField(record, "Bombs", item.Bombs, error) ||
        !IntField(record, "Lightnings", item.Lightnings, error)) {
        return false;
    }
    out = item;
    return true;
}

namespace {

// A shop or flash-sale value: the item type its key names and the parsed item. False (with a
// line for a malformed value) when there is nothing to apply.
bool ReadShopValue(const std::string& key, const std::string& text, std::string& type, RS_ShopItem& item) {
    // An empty text means there is nothing to apply, so it is passed over without a log line. A
    // key without a usable type is passed over just as quietly below.
    if (text.empty()) {
        return false;
    }
    type = ShopTypeOfKey(key);
    if (type.empty()) {
        return false;
    }
    std::string error;
    if (!QRemoteTuningVariables::ParseShopItem(text, item, error)) {
        eng::Log::Warning(eng::Cat("Remote shop value ", key, " skipped: ", error));
        return false;
    }
    return true;
}

} // namespace

void QRemoteTuningVariables::UpdateShopItemsData(const std::string& key, const std::string& text) {
    std::string type;
    RS_ShopItem item;
    if (!ReadShopValue(key, text, type, item)) {
        return;
    }
    // Widened before multiplying: 3000 gems times 1000000 is 3000000000, above the int limit of
    // 2147483647, and would overflow as an int. Neither factor can be negative after its checks,
    // so the upper limit is the one to test. Gold and the power-ups are not scaled.
    const long long gems = static_cast<long long>(item.Gem) * gems_get_shop;
    if (gems > INT_MAX) {
        eng::Log::Warning(
            eng::Cat("Remote shop value ", key, " skipped: gems x ", gems_get_shop, " too large"));
        return;
    }
    item.Gem = static_cast<int>(gems);
    // The receiver answers false for a type it does not know, and that is logged. With no receiver
    // set, the item is dropped without a line.
    if (pushes.shopItem && !pushes.shopItem(type, item)) {
        eng::Log::Warning(
            eng::Cat("Remote shop value ", key, " skipped: ", type, " is not a shop item type"));
    }
}

void QRemoteTuningVariables::UpdateFlashSaleData(const std::string& key, const std::string& text) {
    std::string type;
    RS_ShopItem item;
    if (!ReadShopValue(key, text, type, item)) {
        return;
    }
    // The gems go out as written: a record with 100 stays 100 whatever gems_get_shop is.
    if (pushes.flashSale && !pushes.flashSale(type, item)) {
        eng::Log::Warning(
            eng::Cat("Remote shop value ", key, " skipped: ", type, " is not a shop item type"));
    }
}

// The text is a comma-separated run of objects without brackets: {"Gem":5},{"Gem":7} is wrapped
// into a list of two. An empty text gives an empty list and no error. A syntax error loses the
// whole list, while a bad field loses just its own record.
RS_TimedSales QRemoteTuningVariables::ParseTimedSales(const std::string& text,
                                                      std::vector<std::string>& errors) {
    RS_TimedSales sales;
    // The list is wrapped in two levels of its own.
    std::string why;
    const json parsed =
        eng::OutsideJson::Parse("{\"TimedSaleItems\":[" + text + "]}", &why, eng::OutsideJson::MaxDepth + 2);
    if (parsed.is_discarded()) {
        errors.push_back(why.empty() ? std::string("TimedSales is not well-formed JSON")
                                     : "TimedSales is " + why);
        return sales;
    }
    size_t index = 0;
    for (const json& record : parsed["TimedSaleItems"]) {
        // Counted before the checks, so messages number the records from 1 and skipped ones keep
        // their place: a bad second record of three is reported as timed sale 2.
        ++index;
        std::string error;
        RS_TimedSaleItem item;
        // Amounts here are named Bomb and Lightning, in the singular, where shop items use Bombs
        // and Lightnings. A record using the other form parses without error but reads those
        // amounts as 0.
        const bool ok =
            record.is_object() && TextField(record, "ShopItemType", item.ShopItemType, error) &&
            TextField(record, "MarketItemName", item.MarketItemName, error) &&
            PriceField(record, "CostNew", item.CostNew, error) &&
            LongField(record, "StartTimestamp", item.StartTimestamp, error) &&
            LongField(record, "EndTimestamp", item.EndTimestamp, error) &&
            IntField(record, "Gem", item.Gem, error) && IntField(record, "Gold", item.Gold, error) &&
            IntField(record, "Boots", item.Boots, error) && IntField(record, "Bomb", item.Bomb, error) &&
            IntField(record, "Lightning", item.Lightning, error);
        if (!ok) {
            // The field readers set the error when they refuse a value, so an empty one here means
            // the record was not an object.
            errors.push_back(eng::Cat("timed sale ", index, " skipped: ",
                                      error.empty() ? std::string("not a JSON object") : error));
            continue;
        }
        sales.TimedSaleItems.push_back(std::move(item));
    }
    return sales;
}

void QRemoteTuningVariables::UpdateTimedSales(const std::string& text) {
    std::vector<std::string> errors;
    RS_TimedSales sales = ParseTimedSales(text, errors);
    // Logged before the check for an empty list, so a text in which every record was bad still
    // leaves its reasons in the log.
    for (const std::string& error : errors) {
        eng::Log::Warning(error);
    }
    // No usable item (the default "" included): the game data keeps the sales it has.
    if (sales.TimedSaleItems.empty()) {
        return;
    }
    if (pushes.timedSales) {
        // Sends the usable items as one list, even when some records of the text were skipped.
        pushes.timedSales(sales.TimedSaleItems);
    }
}

std::string QRemoteTuningVariables::EventMonthCode(eng::DateTime localDate) {
    // Two digits of the year, then two of the month, written one by one to keep leading zeros:
    // March 2025 has yy 25 and mm 3 and gives "2503".
    const int yy = localDate.Year() % 100;
    const int mm = localDate.Month();
    return eng::Cat(yy / 10, yy % 10, mm / 10, mm % 10);
}

std::string QRemoteTuningVariables::NextEventMonthCode(eng::DateTime localDate) {
    int year = localDate.Year();
    int month = localDate.Month() + 1;
    // December rolls into January of the following year: December 2025 gives "2601".
    if (month > 12) {
        month = 1;
        ++year;
    }
    // Built on day 1, which exists in every month; carrying over the day would turn January 31
    // into a February 31.
    return EventMonthCode(eng::DateTime::FromDate(year, month, 1));
}

void QRemoteTuningVariables::ReadEventCastlesData() {
    RemoteConfigService& s = Service();
    EventCastlesStartLevel = ReadInt("EventCastlesStartLevel", 40, Range::Any);

    // The clock is read once, so both codes come from the same moment even when the month changes
    // during the call.
    const eng::DateTime now = eng::Clock::Now();
    const std::string current = EventMonthCode(now);
    const std::string next = NextEventMonthCode(now);
    // The month code is part of the key: in March 2025 this reads "CastleEvent2503StartDate", and
    // the next event's keys contain 2504. A default of -1 stands for no event.
    CastleEventCurrentStartDate = s.GetLong("CastleEvent" + current + "StartDate", -1);
    CastleEventCurrentEndDate = s.GetLong("CastleEvent" + current + "EndDate", -1);
    CastleEventCurrentId = ReadEventCastleId("CastleEvent" + current + "Id");
    CastleEventNextStartDate = s.GetLong("CastleEvent" + next + "StartDate", -1);
    CastleEventNextEndDate = s.GetLong("CastleEvent" + next + "EndDate", -1);
    CastleEventNextId = ReadEventCastleId("CastleEvent" + next + "Id");

    // Called after the start level and both events' fields are set, so the receiver can read them
    // together. It does not depend on a root object or on the dates.
    if (pushes.eventCastles) {
        pushes.eventCastles();
    }

    // The castle controller lives above core: reach it by its named call.
    GameManager* gm = Root();
    // A start date of 0 or less counts as no event. One positive start date, of this month or the
    // next, is enough to go on.
    if (!gm || (CastleEventCurrentStartDate <= 0 && CastleEventNextStartDate <= 0)) {
        return;
    }
    // A dynamic_cast of a null pointer gives null, so a controller that cannot be resolved, or is
    // no component, skips the call.
    if (auto* castles =
            dynamic_cast<eng::Component*>(eng::ResolveObject(gm->castlesUpgradesController.Id()))) {
        // The text must match the name the controller answers to; the compiler cannot notice a
        // rename on either side.
        castles->Call("ReInitEventCastleVariables");
    }
}

} // namespace rw::core
