/*
 * Fills the game's tables from XML files and data assets and answers lookups on them. Load either
 * copies a kept snapshot or runs the loaders one after another. Each XML loader empties its table,
 * then reads entries through ReadXmlTable, where a DataError from the parsing helpers ends that
 * table and lets the next ones load. A load without logged problems becomes the snapshot, which
 * all GameData objects share. The level lookups need the loaded tables, while the name and range
 * checks work on the enumerations alone.
 */
#include "profile/GameData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "profile/Consts.h"

namespace rw::profile {

namespace {

// A malformed entry; caught by the table's step, which logs it and keeps what it had read.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result is a view into the caller's text and lives no longer than that text. The cast to
// unsigned char is needed because isspace is undefined for negative values.
std::string_view Trim(std::string_view text) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Numbers are read the same on every device: "." is the decimal point whatever the language.
template <typename N> std::optional<N> ParseNumber(std::string_view text) {
    text = Trim(text);
    // from_chars takes a leading '-' but no '+', so the plus is dropped here. "+5" reads as 5,
    // while "+-5" keeps its plus and is refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    N value{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" is refused, and so is "1.5" when an integer is
    // wanted. A value out of the type's range comes back as an error code and is refused too.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<N>) {
        // from_chars accepts "inf" and "nan" for floating-point types; neither may get into a
        // table.
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The throwing form of ParseNumber. `what` names the entry and its attribute, so the log line
// points to the place in the file.
template <typename N> N NumberOrThrow(std::string_view text, std::string_view what) {
    if (auto value = ParseNumber<N>(text)) {
        return *value;
    }
    throw DataError(eng::Cat(what, " '", text, "' is not a number"));
}

// The entry's name for the log: "item 3".
std::string EntryName(pugi::xml_node node, int index) {
    return eng::Cat(node.name(), " ", index);
}

// Throws when the attribute is absent; one that is present but blank passes and is left to the
// caller's parser. The returned pointer belongs to the document and is valid while that is loaded.
const char* RequiredAttribute(pugi::xml_node node, int index, const char* name) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        throw DataError(eng::Cat(EntryName(node, index), ": attribute '", name, "' is missing"));
    }
    return attribute.value();
}

template <typename N> N RequiredNumber(pugi::xml_node node, int index, const char* name) {
    return NumberOrThrow<N>(RequiredAttribute(node, index, name),
                            eng::Cat(EntryName(node, index), ": ", name));
}

// An optional number: the default when the attribute is absent, a data error when it is bad.
template <typename N> N OptionalNumber(pugi::xml_node node, int index, const char* name, N absent) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return absent;
    }
    return NumberOrThrow<N>(attribute.value(), eng::Cat(EntryName(node, index), ": ", name));
}

// The comparison is exact: "true" and "1" count as false. A missing attribute reads as an empty
// text in pugixml and is therefore false as well.
bool AttributeIsTrue(pugi::xml_node node, const char* name) {
    return std::strcmp(node.attribute(name).value(), "True") == 0;
}

// The parser of the enumeration is passed in as a function, so one helper serves item, shop and
// power-up names with the same error text.
template <typename E>
E EnumOrThrow(pugi::xml_node node, int index, const char* name, std::optional<E> (*parse)(std::string_view)) {
    const char* text = RequiredAttribute(node, index, name);
    if (auto value = parse(text)) {
        return *value;
    }
    throw DataError(eng::Cat(EntryName(node, index), ": ", name, " '", text, "' is not a known name"));
}

// Every element below root (not root itself) in document order; fn returns false to stop.
template <typename Fn> void ForEachElement(pugi::xml_node root, Fn fn) {
    // A depth-first walk without recursion, so deep nesting costs no stack. In
    // <a><b><c/></b><d/></a> the order is a, b, c, d.
    pugi::xml_node node = root.first_child();
    while (node) {
        // Text and comment nodes are walked over but not handed to fn.
        if (node.type() == pugi::node_element && !fn(node)) {
            return;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // After a leaf, climb to the nearest ancestor that has a next sibling. Stopping at root
        // keeps the walk from running on into root's own siblings.
        while (node != root && !node.next_sibling()) {
            node = node.parent();
        }
        if (node == root) {
            return;
        }
        node = node.next_sibling();
    }
}

// Names match exactly, at any depth below root. The walk goes on after a match, so fn can end it
// early just by throwing.
template <typename Fn> void ForEachElementNamed(pugi::xml_node root, const char* name, Fn fn) {
    ForEachElement(root, [&](pugi::xml_node node) {
        if (std::strcmp(node.name(), name) == 0) {
            fn(node);
        }
        return true;
    });
}

// Loads one XML table; a data error ends it with one log line.
template <typename Fn> void ReadXmlTable(std::string_view path, Fn read) {
    // The shared pointer is held until the reading is over, because nodes and attribute texts
    // point into the document.
    std::shared_ptr<pugi::xml_document> doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return; // logged by the asset store
    }
    // The callbacks write straight into the member tables, so entries stored before the bad one
    // stay there.
    try {
        read(*doc);
    } catch (const DataError& e) {
        eng::Log::Error(
            eng::Cat(GameData::DataErrorText, path, ": ", e.what(), "; the rest of the table is skipped"));
    }
}

pugi::xml_node RootOrThrow(const pugi::xml_document& doc, const char* name) {
    // A document without any element yields a null node with an empty name, which fails the
    // comparison like a wrong root does.
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), name) != 0) {
        throw DataError(eng::Cat("the root element is '", root.name(), "', not '", name, "'"));
    }
    return root;
}

// Works byte by byte, which suits the plain ASCII names of the enumerations.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Member lists for the lower-case name lookups, from the enumerations' own lists.
#define RW_GAMEDATA_MEMBER(name, value) {#name, value},
// E is not used by the fields; it ties a list to its enumeration, so that FindLowerCase can deduce
// the type it has to return.
template <typename E> struct NamedMember {
    const char* name;
    int value;
};

// Expanded from the same macros that list the members, so the lookups follow those lists without
// an edit here.
constexpr NamedMember<ItemType> ItemTypeMembers[] = {RW_ITEM_TYPE(RW_GAMEDATA_MEMBER)};
constexpr NamedMember<ItemGroup> ItemGroupMembers[] = {RW_ITEM_GROUP(RW_GAMEDATA_MEMBER)};
constexpr NamedMember<DonkeyItems> DonkeyItemsMembers[] = {RW_DONKEY_ITEMS(RW_GAMEDATA_MEMBER)};
constexpr NamedMember<PowerUpType> PowerUpTypeMembers[] = {RW_POWER_UP_TYPE(RW_GAMEDATA_MEMBER)};
#undef RW_GAMEDATA_MEMBER

// Both sides in lower case: any spelling of a member's name finds it.
template <typename E, size_t N>
std::optional<E> FindLowerCase(const NamedMember<E> (&members)[N], std::string_view name) {
    const std::string wanted = Lower(name);
    for (const auto& member : members) {
        if (Lower(member.name) == wanted) {
            return static_cast<E>(member.value);
        }
    }
    return std::nullopt;
}

// The text as it is against the members' lower-case names: "carrots" is a donkey item,
// "Carrots" is not.
template <typename E, size_t N>
bool IsLowerCaseName(const NamedMember<E> (&members)[N], std::string_view name) {
    return std::any_of(std::begin(members), std::end(members),
                       [&](const auto& member) { return Lower(member.name) == name; });
}

// Every table Load reads, and nothing that is written while the game runs.
void CopyTables(const GameData& from, GameData& to) {
    // A table added to Load has to be added here too. Otherwise a Load served from the snapshot
    // would leave it as it was.
    to.XMLshopItemsData = from.XMLshopItemsData;
    to.FlashSaleData = from.FlashSaleData;
    to.XMLIntroOutroData = from.XMLIntroOutroData;
    to.XMLPowerUpData = from.XMLPowerUpData;
    to.XMLSplineData = from.XMLSplineData;
    to.XMLItemsData = from.XMLItemsData;
    to.XMLfakePointsData = from.XMLfakePointsData;
    to.ShowMoreGames = from.ShowMoreGames;
    to.ShowLogo = from.ShowLogo;
    to.MoreGamesLinks = from.MoreGamesLinks;
    to.LevelsData = from.LevelsData;
    to.TestLevelsData = from.TestLevelsData;
    to.QuestsData = from.QuestsData;
}

// The tables of the last load that logged nothing, and the asset generation they were read in.
struct LoadedTables {
    // Compared only when tables is set, so the starting value 0 cannot pass for a real match.
    uint64_t generation = 0;
    std::unique_ptr<const GameData> tables;
};

// Built on the first call, so it does not depend on the order in which static objects are set up.
LoadedTables& Loaded() {
    static LoadedTables loaded;
    return loaded;
}

} // namespace

void GameData::Load() {
    LoadedTables& loaded = Loaded();
    // Taken before the files are read. If the generation moves on during the load, the snapshot
    // carries the older number and the next Load reads again.
    const uint64_t generation = eng::Assets::CacheGeneration();
    if (loaded.tables && loaded.generation == generation) {
        CopyTables(*loaded.tables, *this);
        return;
    }
    // Compared with the count after the last loader. A problem logged in between keeps the result
    // out of the snapshot, so a later Load tries the files again instead of repeating a partial
    // table.
    const uint64_t problems = eng::Log::ProblemCount();
    LoadShopItems();
    LoadIntroOutro();
    LoadPowerUps();
    LoadSplines();
    LoadItems();
    LoadFakePoints();
    LoadMoreGames();
    // Reset to defaults first, so that no row of an earlier load can remain, whatever the loader
    // manages to read.
    LevelsData = Match3Balance{};
    LoadDataAsset(BalancePath, LevelsData);
    TestLevelsData = Match3TestLevelsData{};
    LoadDataAsset(TestLevelsPath, TestLevelsData);
    QuestsData = QuestsSO{};
    LoadDataAsset(QuestsPath, QuestsData);
    if (eng::Log::ProblemCount() == problems) {
        // The snapshot is a GameData of its own, filled through CopyTables. Whatever that function
        // leaves out stays at its defaults there.
        auto tables = std::make_unique<GameData>();
        CopyTables(*this, *tables);
        loaded = {generation, std::move(tables)};
    }
}

void GameData::LoadShopItems() {
    XMLshopItemsData.Clear();
    ReadXmlTable(ShopItemsPath, [this](const pugi::xml_document& doc) {
        int index = 0;
        // The document itself is the start, so "item" tags count at any depth. The index is
        // 1-based and serves the error text.
        ForEachElementNamed(doc, "item", [&](pugi::xml_node node) {
            ++index;
            ShopItemData item;
            item.Id = EnumOrThrow<ShopItemType>(node, index, "id", &ParseShopItemType);
            item.Cost = RequiredNumber<float>(node, index, "cost");
            item.Gem = RequiredNumber<int>(node, index, "gem");
            item.Bomb = RequiredNumber<int>(node, index, "bomb");
            item.Boots = RequiredNumber<int>(node, index, "boots");
            item.Lightning = RequiredNumber<int>(node, index, "lightning");
            item.Gold = RequiredNumber<int>(node, index, "gold");
            // Presence alone counts: bestdeal="false" is a best deal all the same.
            item.BestDeal = !node.attribute("bestdeal").empty();
            // empty() asks whether the attribute is absent, not whether its text is blank, so
            // removead="" sets the flag too.
            item.RemoveAds = !node.attribute("removead").empty();
            item.MostPopular = !node.attribute("popular").empty();
            item.ReducedPrice = -1;
            // Stored after the required numbers have been read: an item with a bad attribute does
            // not get in half filled.
            XMLshopItemsData.Set(item.Id, item);
        });
    });

    // The flash sale is not in the file: its figures come from the constants until remote
    // tuning replaces them.
    ShopItemData flashSale;
    flashSale.Id = ShopItemType::flash_sale;
    flashSale.Gem = Consts::FLASH_SALE_AMOUNT;
    flashSale.Cost = Consts::FLASH_SALE_COST;
    flashSale.ReducedPrice = 0;
    // Done outside ReadXmlTable, so the flash sale exists even when the shop file is missing or
    // broken.
    FlashSaleData.Clear();
    FlashSaleData.Set(ShopItemType::flash_sale, flashSale);
}

void GameData::LoadIntroOutro() {
    XMLIntroOutroData.Clear();
    ReadXmlTable(IntroOutroPath, [this](const pugi::xml_document& doc) {
        int index = 0;
        ForEachElementNamed(doc, "subtitles", [&](pugi::xml_node node) {
            ++index;
            std::string name = RequiredAttribute(node, index, "name");
            // Collected apart from the table, so a bad delay leaves out this whole occurrence and
            // not just its tail.
            std::vector<float> delays;
            int line = 0;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                ++line;
                // Child elements count whatever their name. One without the attribute gets 2.0,
                // delay="0.5" gets 0.5, and a blank delay ends the table.
                delays.push_back(OptionalNumber<float>(child, line, "delay", 2.0f));
            }
            // A second sequence of the same name continues the first.
            if (!XMLIntroOutroData.ContainsKey(name)) {
                XMLIntroOutroData.Add(name, {});
            }
            auto& list = XMLIntroOutroData[name];
            // Two lines under a name and one more in a later element of that name make three
            // delays, in document order.
            list.insert(list.end(), delays.begin(), delays.end());
        });
    });
}

void GameData::LoadPowerUps() {
    XMLPowerUpData.Clear();
    ReadXmlTable(PowerUpsPath, [this](const pugi::xml_document& doc) {
        // Read forward like a stream: every powerup tag after the opening powerups tag counts.
        bool afterRoot = false;
        int index = 0;
        ForEachElement(doc, [&](pugi::xml_node node) {
            if (!afterRoot) {
                // The opening tag just sets the flag; a powerup met before it is passed over
                // without an error.
                afterRoot = std::strcmp(node.name(), "powerups") == 0;
                return true;
            }
            if (std::strcmp(node.name(), "powerup") != 0) {
                return true;
            }
            ++index;
            PowerUpData powerUp;
            powerUp.Type = EnumOrThrow<PowerUpType>(node, index, "type", &ParsePowerUpType);
            powerUp.AttachIconToCursor = AttributeIsTrue(node, "attachIconToCursor");
            // No gemsCosts means a cost of 0, while a value that is not a number ends the table.
            powerUp.GemsCost = OptionalNumber<int>(node, index, "gemsCosts", 0);
            powerUp.RunWithoutClick = AttributeIsTrue(node, "runWithoutClick");
            XMLPowerUpData.Set(powerUp.Type, powerUp);
            return true;
        });
        // Known only after the whole walk. The table is empty in this case, and the throw makes
        // sure that the log says why.
        if (!afterRoot) {
            throw DataError("no 'powerups' element");
        }
    });
}

void GameData::LoadSplines() {
    XMLSplineData.Clear();
    ReadXmlTable(SplinesPath, [this](const pugi::xml_document& doc) {
        pugi::xml_node root = RootOrThrow(doc, "ASpline");
        int index = 0;
        for (pugi::xml_node spline : root.children("Spline")) {
            ++index;
            pugi::xml_node name = spline.child("Name");
            // The element must exist, but it may be blank: the spline is then stored under an
            // empty name.
            if (!name) {
                throw DataError(eng::Cat(EntryName(spline, index), ": element 'Name' is missing"));
            }
            std::vector<eng::Vec3> points;
            int pointIndex = 0;
            // Just the first APoint is read. If there is none, pugixml gives an empty range and
            // the spline is kept without points.
            for (pugi::xml_node point : spline.child("APoint").children("PointF")) {
                ++pointIndex;
                std::string what = eng::Cat(EntryName(spline, index), " ", EntryName(point, pointIndex));
                pugi::xml_node x = point.child("X");
                pugi::xml_node y = point.child("Y");
                if (!x || !y) {
                    throw DataError(eng::Cat(what, ": element 'X' or 'Y' is missing"));
                }
                // The file holds flat points, so the third coordinate is fixed at 0.
                points.emplace_back(NumberOrThrow<float>(x.child_value(), what + ": X"),
                                    NumberOrThrow<float>(y.child_value(), what + ": Y"), 0.0f);
            }
            XMLSplineData.Set(name.child_value(), std::move(points));
        }
    });
}

void GameData::LoadItems() {
    XMLItemsData = CollectibleItemsData{};
    ReadXmlTable(ItemsPath, [this](const pugi::xml_document& doc) {
        pugi::xml_node root = RootOrThrow(doc, "Items");
        int index = 0;
        // Unlike the walks by name above, this takes only direct children of the root; an Item
        // nested deeper is not read.
        for (pugi::xml_node node : root.children("Item")) {
            ++index;
            CollectibleItemData item;
            item.ItemType = EnumOrThrow<ItemType>(node, index, "type", &ParseItemType);
            item.InSilverTreasureChests = AttributeIsTrue(node, "silvertc");
            item.InGoldTreasureChests = AttributeIsTrue(node, "goldtc");
            item.InGroundTiles = AttributeIsTrue(node, "ground");
            item.InRocks = AttributeIsTrue(node, "rocks");
            item.InCrates = AttributeIsTrue(node, "crates");
            item.Cost = OptionalNumber<int>(node, index, "cost", 0);
            // Whether an item can be sold follows from its cost: cost="25" makes it sellable,
            // while no cost, 0 or a negative one does not.
            item.IsCanSell = item.Cost > 0;
            XMLItemsData.AddItem(item);
        }
    });
}

void GameData::LoadFakePoints() {
    XMLfakePointsData.clear();
    ReadXmlTable(FakePointsPath, [this](const pugi::xml_document& doc) {
        int index = 0;
        ForEachElementNamed(doc, "i", [&](pugi::xml_node node) {
            ++index;
            FakePointsData points;
            int pointIndex = 0;
            for (pugi::xml_node child : node.children()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                ++pointIndex;
                // A bad point drops its whole set: a set is only kept complete.
                points.Percentages.push_back(RequiredNumber<float>(child, pointIndex, "perc"));
            }
            // Reached after the whole set has been read. Sets before a bad one stay, and the ones
            // after it are skipped with the rest of the table.
            XMLfakePointsData.push_back(std::move(points));
        });
    });
}

void GameData::LoadMoreGames() {
    // The defaults hold when the file cannot be loaded: nothing is shown and there are no links.
    ShowMoreGames = false;
    ShowLogo = false;
    MoreGamesLinks.clear();
    ReadXmlTable(MoreGamesPath, [this](const pugi::xml_document& doc) {
        ForEachElementNamed(doc, "show", [&](pugi::xml_node node) {
            // The text must be exactly "true" in lower case, unlike the "True" of the attributes
            // above. If the element occurs more than once, the last one decides.
            ShowMoreGames = std::strcmp(node.child_value(), "true") == 0;
        });
        ForEachElementNamed(doc, "showlogo", [&](pugi::xml_node node) {
            ShowLogo = std::strcmp(node.child_value(), "true") == 0;
        });
        // The links come last, so one without a path cannot undo the two flags; the links before
        // it stay as well.
        int index = 0;
        ForEachElementNamed(doc, "link_win", [&](pugi::xml_node node) {
            ++index;
            MoreGamesLinks.emplace_back(RequiredAttribute(node, index, "path"));
        });
    });
}

const Match3BalanceData* GameData::RowForLevel(int level, bool isCurrentLevelTested) const {
    const Match3BalanceData* row =
        isCurrentLevelTested ? TestLevelsData.GetLevelById(level) : LevelsData.RowAt(level - 1);
    if (row == nullptr) {
        eng::Log::Error(eng::Cat(NoBalanceRowText, level, isCurrentLevelTested ? " (test levels)" : ""));
    }
    return row;
}

// A missing row gives 0, which a caller cannot tell from a row whose score is 0. The error logged
// by RowForLevel is the only difference.
int GameData::GetScoresForLevel(int level, bool isCurrentLevelTested) const {
    const Match3BalanceData* row = RowForLevel(level, isCurrentLevelTested);
    return row ? row->score : 0;
}

int GameData::GetMovesForLevel(int level, bool isCurrentLevelTested) const {
    const Match3BalanceData* row = RowForLevel(level, isCurrentLevelTested);
    return row ? row->moves : 0;
}

// Ignores case. An unknown name gives None without a log line, in contrast to
// GetDonkeyItemByString.
ItemType GameData::GetInventoryItemByString(std::string_view name) {
    return FindLowerCase(ItemTypeMembers, name).value_or(ItemType::None);
}

ItemGroup GameData::GetInventoryGroupByString(std::string_view name) {
    return FindLowerCase(ItemGroupMembers, name).value_or(ItemGroup::None);
}

std::vector<ItemType> GameData::GetItemsByGroup(ItemGroup) const {
    return {};
}

std::string GameData::GetStringFromInventoryItem(ItemType item) {
    return EnumName(item);
}

// A range check on the numeric values, both ends included. It relies on the charger items lying
// together: a member given a value between the two would count as a charger.
bool GameData::IsItemInstaCharger(ItemType item) {
    const int id = static_cast<int>(item);
    return id >= static_cast<int>(ItemType::Insta_bomb) && id <= static_cast<int>(ItemType::Insta_fire);
}

// Depends on the numeric order of the enumeration in the same way, so renumbering the shop items
// can change the answer.
bool GameData::IsTreasurePack(ShopItemType item) {
    const int id = static_cast<int>(item);
    return id >= static_cast<int>(ShopItemType::apprentice_treasure_pack) &&
           id <= static_cast<int>(ShopItemType::champion_treasure_pack);
}

// Stricter than GetDonkeyItemByString: a name accepted here is found there, but "Carrots" is found
// there and refused here.
bool GameData::IsDonkeyItem(std::string_view name) {
    return IsLowerCaseName(DonkeyItemsMembers, name);
}

DonkeyItems GameData::GetDonkeyItemByString(std::string_view name) {
    if (auto item = FindLowerCase(DonkeyItemsMembers, name)) {
        return *item;
    }
    // An unknown name still yields a usable item, so callers who must know whether the name was
    // valid need to ask first.
    eng::Log::Error(eng::Cat(DonkeyItemNotFoundText, name, DonkeyItemNotFoundEnd));
    return DonkeyItems::Carrots;
}

// Follows the rule of IsDonkeyItem: the name must already be in lower case.
bool GameData::IsPowerUp(std::string_view name) {
    return IsLowerCaseName(PowerUpTypeMembers, name);
}

bool GameData::IsDonkeyFoodItem(DonkeyItems item) {
    return item == DonkeyItems::Carrots || item == DonkeyItems::Apples || item == DonkeyItems::Hay;
}

std::vector<GameData::TimedSaleItem> GameData::GetActiveTimedSales(int hours) const {
    // Far beyond any sale window either way; keeps the sum inside 64 bits for any hours.
    const int64_t clamped = std::clamp<int64_t>(hours, -1'000'000, 1'000'000);
    // The moment to test: 0 hours is now, a positive value looks ahead and a negative one looks
    // back.
    const int64_t t = eng::Clock::UtcNow().ticks + clamped * eng::DateTime::TicksPerHour;
    std::vector<TimedSaleItem> active;
    // Both ends are exclusive: a sale from 100 to 200 is active at 101 and 199, but not at 100 or
    // 200. The result holds copies, so changing it leaves TimedSaleItems as it is.
    std::copy_if(TimedSaleItems.begin(), TimedSaleItems.end(), std::back_inserter(active),
                 [t](const TimedSaleItem& sale) { return sale.StartTimestamp < t && t < sale.EndTimestamp; });
    return active;
}

} // namespace rw::profile
