/*
 * Fixes the behaviour of a dictionary that keeps its entries in insertion order: error kinds and
 * texts, positions, enumeration, and a JSON form made of one list of keys and one of values. A
 * helper turns thrown exceptions into a kind and a message, so misuse can be listed in tables. The
 * fixture's log capture is checked after each test, so a test that provokes a warning has to
 * announce it. Further tests cover the code around the dictionary, namely conversions from and to
 * standard maps, a bounds check and a record with a list of text pairs.
 */
#include "core/SerializableDictionary.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/DictionaryMod.h"
#include "core/IListExtensions.h"
#include "core/KVPDictionaryExtensions.h"
#include "core/RTHelper.h"
#include "tests/support/Harness.h"

namespace dicttest {

enum class Named { Wood = 2, Gold = 3 };
// Lives in the enum's own namespace and supplies the key text in error messages, so a duplicate
// reads `Gold` and not 3. Unnamed has no such function, and its key is shown as the number 7.
std::string EnumName(Named value) {
    return value == Named::Gold ? "Gold" : value == Named::Wood ? "Wood" : "?";
}

enum class Unnamed { First = 1, Second = 7 };

struct Record {
    // The zero and the empty text are what a failed TryGetValue is expected to leave behind.
    int stars = 0;
    std::string note;
    bool operator==(const Record&) const = default;
};

// The way record owners declare their named types.
struct DictChipUpgrades : rw::core::SerializableDictionary<int, int> {
    using SerializableDictionary::SerializableDictionary;
};

} // namespace dicttest

namespace {

using rw::core::KeyNotFound;
using rw::core::SerializableDictionary;
using Dict = SerializableDictionary<int, std::string>;

class SerializableDictionaryTest : public ::testing::Test {
protected:
    // Runs after every test of the fixture, even those that never touch the log, so an unexpected
    // warning fails them too.
    void TearDown() override { log.CheckUnexpected(); }
    rwtest::LogCapture log;
};

enum class Kind { None, Index, InvalidArgument, NotFound, Other };

// Runs the call and tells which error kind it raised, with its message.
std::pair<Kind, std::string> Raised(const std::function<void()>& call) {
    // The std::exception handler has to stay last: it is the base of the standard types caught
    // above it and would otherwise take their place. Anything not derived from it passes through
    // and fails the test.
    try {
        call();
    } catch (const KeyNotFound& e) {
        return {Kind::NotFound, e.what()};
    } catch (const std::out_of_range& e) {
        return {Kind::Index, e.what()};
    } catch (const std::invalid_argument& e) {
        return {Kind::InvalidArgument, e.what()};
    } catch (const std::exception& e) {
        return {Kind::Other, e.what()};
    }
    return {Kind::None, ""};
}

TEST_F(SerializableDictionaryTest, MisuseRaisesTheFixedErrorAndChangesNothing) {
    struct Case {
        const char* what;
        bool empty;
        std::function<void(Dict&)> call;
        Kind kind;
        std::string message;
    };
    const std::string dup2 = "There's already a key `2` defined in the dictionary";
    // Unless `empty` is set, each call works on the entries 1 with "a" and 2 with "b". Index 2 is
    // thus the first one past the end, key 2 sits at index 1, and key 7 is absent. Two calls
    // expect no error: Set overwrites the value of key 2, and SetKeyAt(1, 2) writes the key that
    // is already there.
    const std::vector<Case> cases = {
        {"GetKeyAt(Count)", false, [](Dict& d) { d.GetKeyAt(2); }, Kind::Index, "i"},
        {"GetKeyAt(-1)", false, [](Dict& d) { d.GetKeyAt(-1); }, Kind::Index, "i"},
        {"SetKeyAt(Count)", false, [](Dict& d) { d.SetKeyAt(2, 9); }, Kind::Index, "i"},
        {"GetValueAt(Count)", false, [](Dict& d) { d.GetValueAt(2); }, Kind::Index, "i"},
        {"SetValueAt(-1)", false, [](Dict& d) { d.SetValueAt(-1, "x"); }, Kind::Index, "i"},
        {"GetPairAt(Count)", false, [](Dict& d) { d.GetPairAt(2); }, Kind::Index, "i"},
        {"RemoveAt(Count)", false, [](Dict& d) { d.RemoveAt(2); }, Kind::Index, "i"},
        {"RemoveLast on empty", true, [](Dict& d) { d.RemoveLast(); }, Kind::Index, "i"},
        {"RemoveFirst on empty", true, [](Dict& d) { d.RemoveFirst(); }, Kind::Index, "i"},
        {"Add of a present key", false, [](Dict& d) { d.Add(2, "x"); }, Kind::InvalidArgument, dup2},
        {"Insert first of a present key", false, [](Dict& d) { d.Insert(2, "x"); }, Kind::InvalidArgument,
         dup2},
        {"Insert at of a present key", false, [](Dict& d) { d.Insert(1, 2, "x"); }, Kind::InvalidArgument,
         dup2},
        {"Set of a present key", false, [](Dict& d) { d.Set(2, "x"); }, Kind::None, ""},
        {"SetKeyAt to a key elsewhere", false, [](Dict& d) { d.SetKeyAt(0, 2); }, Kind::InvalidArgument,
         dup2},
        {"SetKeyAt to its own key", false, [](Dict& d) { d.SetKeyAt(1, 2); }, Kind::None, ""},
        {"indexer get of a missing key", false, [](Dict& d) { (void)d[7]; }, Kind::NotFound, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dictionary for each case, so a call that succeeds cannot affect the next one.
        Dict d;
        if (!c.empty) {
            d.Add(1, "a");
            d.Add(2, "b");
        }
        // Copies, since a reference would show the state after the call and the comparison would
        // prove nothing.
        const auto keysBefore = d.Keys();
        const auto valuesBefore = d.Values();
        auto [kind, message] = Raised([&] { c.call(d); });
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(message, c.message);
        // Successful calls may change the content, so only the failing ones are held to the
        // earlier state.
        if (kind != Kind::None) {
            EXPECT_EQ(d.Keys(), keysBefore);
            EXPECT_EQ(d.Values(), valuesBefore);
        }
    }
}

TEST_F(SerializableDictionaryTest, KeyTextsNameEnumMembersAndRefuseNullKeys) {
    SerializableDictionary<dicttest::Named, int> named;
    named.Add(dicttest::Named::Gold, 1);
    // The duplicate message puts the key text between backquotes, while the missing-key error
    // below consists of the key text alone.
    EXPECT_EQ(Raised([&] { named.Add(dicttest::Named::Gold, 2); }),
              std::make_pair(Kind::InvalidArgument,
                             std::string("There's already a key `Gold` defined in the dictionary")));
    EXPECT_EQ(Raised([&] { (void)named[dicttest::Named::Wood]; }),
              std::make_pair(Kind::NotFound, std::string("Wood")));

    SerializableDictionary<dicttest::Unnamed, int> unnamed;
    EXPECT_EQ(Raised([&] { (void)unnamed[dicttest::Unnamed::Second]; }),
              std::make_pair(Kind::NotFound, std::string("7")));

    // Key types that can be null, here a shared pointer and an optional, are refused with one
    // common text, whether the key comes through Add or through either form of Insert.
    const auto nullKey = std::make_pair(Kind::InvalidArgument, std::string("Dictionary key cannot be null"));
    SerializableDictionary<std::shared_ptr<int>, int> pointers;
    EXPECT_EQ(Raised([&] { pointers.Add(nullptr, 1); }), nullKey);
    EXPECT_EQ(Raised([&] { pointers.Insert(nullptr, 1); }), nullKey);
    SerializableDictionary<std::optional<int>, int> optionals;
    EXPECT_EQ(Raised([&] { optionals.Insert(0, std::nullopt, 1); }), nullKey);
    // The refused insert must not leave a half-made entry.
    EXPECT_EQ(optionals.Count(), 0);

    SerializableDictionary<std::string, int> texts;
    texts.Add("", 1); // the empty text is an ordinary key
    EXPECT_EQ(Raised([&] { texts.Add("", 2); }),
              std::make_pair(Kind::InvalidArgument,
                             std::string("There's already a key `` defined in the dictionary")));
}

TEST_F(SerializableDictionaryTest, EntriesKeepInsertionOrderThroughSetInsertAndRemove) {
    Dict d;
    d.Add(1, "a");
    d.Add(2, "b");
    d.Add(3, "c");
    d.Set(2, "B");
    d.Set(4, "d");
    EXPECT_EQ(d.Keys(), (std::vector<int>{1, 2, 3, 4})) << "set replaces in place, appends a new key";
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"a", "B", "c", "d"}));

    // With two arguments the first is the key, not an index: this puts key 0 at the front. The
    // form with an index takes three arguments.
    d.Insert(0, "z");
    EXPECT_EQ(d.GetKeyAt(0), 0) << "Insert without an index goes first";

    EXPECT_TRUE(d.Remove(2));
    // The result tells whether a key was found; a second removal is no error.
    EXPECT_FALSE(d.Remove(2));
    EXPECT_EQ(d.Keys(), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(d.Values(), (std::vector<std::string>{"z", "a", "c", "d"}));
    // Removes key 0 from the front and key 4 from the back, which leaves 1 and 3 and makes 3 the
    // entry at index 1.
    d.RemoveFirst();
    d.RemoveLast();
    EXPECT_EQ(d.Keys(), (std::vector<int>{1, 3}));
    EXPECT_EQ(d.GetPairAt(1), std::make_pair(3, std::string("c")));
}

TEST_F(SerializableDictionaryTest, PairOperationsGoByKeyAndPairAddSkipsTheChecks) {
    Dict d;
    d.Add(1, "a");
    // The braces select the overload that takes a pair. It does not look for an existing key, so
    // key 1 is now held twice, which Add(1, "dup") would refuse.
    d.Add({1, "dup"});
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d[1], "a") << "the first entry wins";
    // The value in the pair is ignored: key 1 is found despite "whatever", and {2, "a"} is not
    // found although "a" is a stored value.
    EXPECT_TRUE(d.Contains({1, "whatever"}));
    EXPECT_FALSE(d.Contains({2, "a"}));
    // Removes the first entry with key 1, whatever its value. The second one then becomes visible
    // to the indexer.
    EXPECT_TRUE(d.Remove(Dict::KeyValuePair{1, "other"}));
    EXPECT_EQ(d[1], "dup");
    EXPECT_FALSE(d.IsReadOnly());
}

TEST_F(SerializableDictionaryTest, CopyToFillsFromTheIndexAndRefusesAShortArray) {
    Dict d;
    d.Add(1, "a");
    d.Add(2, "b");
    d.Add(3, "c");
    std::array<Dict::KeyValuePair, 5> out;
    out.fill({-1, "untouched"});
    // Five slots less an offset of 2 leave exactly three for the three entries; an offset of 3
    // leaves only two and is refused.
    d.CopyTo(out, 2);
    EXPECT_EQ(out, (std::array<Dict::KeyValuePair, 5>{
                       {{-1, "untouched"}, {-1, "untouched"}, {1, "a"}, {2, "b"}, {3, "c"}}}));

    out.fill({-1, "untouched"});
    EXPECT_EQ(Raised([&] { d.CopyTo(out, 3); }).first, Kind::Index);
    // The room is checked before the first pair is copied, so a refused call leaves the array
    // untouched.
    EXPECT_EQ(out[3].first, -1) << "nothing written";
}

TEST_F(SerializableDictionaryTest, EnumerationGoesByPositionAndCannotRestart) {
    Dict d;
    d.Add(1, "a");
    d.Add(2, "b");
    std::vector<int> seen;
    // The walk starts with two entries. Key 3 is added at position 0 and reached at position 2;
    // removing the first entry there leaves a count of 2, so the next position, 3, is past the end
    // and the loop stops.
    for (const auto& [key, value] : d) {
        seen.push_back(key);
        if (key == 1) {
            d.Add(3, "c"); // reached, as Count is read at every step
        }
        if (key == 3) {
            d.RemoveFirst(); // the walk goes on by position, with no error
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

    // The loop left keys 2 and 3. A new enumerator stands before the first entry, so MoveNext has
    // to succeed once before Current is read.
    auto e = d.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), std::make_pair(2, std::string("b")));
    ASSERT_TRUE(e.MoveNext());
    EXPECT_FALSE(e.MoveNext());
    // Gives the dictionary a third entry, which a finished enumerator must not pick up.
    d.Add(9, "late");
    EXPECT_FALSE(e.MoveNext()) << "a failed step stays failed";
    EXPECT_THROW(e.Reset(), std::logic_error);
}

TEST_F(SerializableDictionaryTest, TryGetValueOfAMissingKeyGivesADefaultRecord) {
    SerializableDictionary<int, dicttest::Record> d;
    d.Add(1, {3, "won"});
    // Filled beforehand to show that a miss overwrites the output with a default record and does
    // not leave the old content.
    dicttest::Record out{9, "stale"};
    EXPECT_TRUE(d.TryGetValue(1, out));
    EXPECT_EQ(out, (dicttest::Record{3, "won"}));
    EXPECT_FALSE(d.TryGetValue(2, out));
    EXPECT_EQ(out, dicttest::Record{});
    d[1].stars = 2; // the indexer hands out the stored record
    EXPECT_EQ(d.GetValueAt(0).stars, 2);
    // Values are compared whole, so the record is found with the star count just changed through
    // the indexer.
    EXPECT_TRUE(d.ContainsValue({2, "won"}));
}

TEST_F(SerializableDictionaryTest, JsonRoundTripKeepsTheTextOrderAndDuplicates) {
    const std::string text = R"({"keys":[3,1],"values":[10,20]})";
    auto d = nlohmann::ordered_json::parse(text).get<SerializableDictionary<int, int>>();
    EXPECT_EQ(d.GetPairAt(0), std::make_pair(3, 10));
    EXPECT_EQ(d.GetPairAt(1), std::make_pair(1, 20));
    EXPECT_EQ(nlohmann::ordered_json(d).dump(), text);
    // The sorting json type gives the same text as the ordered one because "keys" comes before
    // "values" alphabetically.
    EXPECT_EQ(nlohmann::json(d).dump(), text);

    // Named types store as their two lists too, enumerations as integers.
    auto named = nlohmann::json::parse(R"({"keys":[5,5],"values":[1,2]})").get<dicttest::DictChipUpgrades>();
    EXPECT_EQ(named.Count(), 2) << "duplicates are read as stored";
    EXPECT_EQ(nlohmann::ordered_json(named).dump(), R"({"keys":[5,5],"values":[1,2]})");
    SerializableDictionary<dicttest::Named, std::string> byEnum;
    byEnum.Add(dicttest::Named::Gold, "g");
    // The enum's name is used in error texts only; the stored form is the number.
    EXPECT_EQ(nlohmann::ordered_json(byEnum).dump(), R"({"keys":[3],"values":["g"]})");
}

TEST_F(SerializableDictionaryTest, StoredListsOfDifferentLengthsAreCutToTheShorter) {
    struct Case {
        const char* text;
        std::vector<int> keys;
        const char* warning; // nullptr: none
    };
    // A missing or null list counts as having no entries. If only one list is missing, the lengths
    // differ and everything is cut with a warning; if both are, the result is empty without one.
    const std::vector<Case> cases = {
        {R"({"keys":[1,2,3],"values":[10,20]})",
         {1, 2},
         "SerializableDictionary: 3 keys but 2 values, cut to 2"},
        {R"({"keys":[1],"values":[10,20]})", {1}, "SerializableDictionary: 1 keys but 2 values, cut to 1"},
        {R"({"keys":[1,2]})", {}, "SerializableDictionary: 2 keys but 0 values, cut to 0"},
        {R"({"values":[1,2]})", {}, "SerializableDictionary: 0 keys but 2 values, cut to 0"},
        {R"({})", {}, nullptr},
        {R"({"keys":null,"values":null})", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The capture is shared by all cases, so earlier lines would otherwise spoil the check for
        // an empty log.
        log.Clear();
        auto d = nlohmann::json::parse(c.text).get<SerializableDictionary<int, int>>();
        EXPECT_EQ(d.Keys(), c.keys);
        EXPECT_EQ(d.Values().size(), c.keys.size());
        if (c.warning) {
            EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.warning));
            // Announcing the warning after it was logged is enough, because the check for
            // unexpected ones runs in TearDown.
            log.ExpectWarning(c.warning);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }

    SerializableDictionary<int, int> kept;
    kept.Add(1, 1);
    // Differing lengths are repaired, but a document that is not an object or an element of the
    // wrong type throws. Reading into a filled dictionary shows that nothing is replaced before
    // the whole read has succeeded.
    EXPECT_THROW(nlohmann::json::parse("[1,2]").get_to(kept), nlohmann::json::type_error);
    EXPECT_THROW(nlohmann::json::parse(R"({"keys":["x"],"values":[1]})").get_to(kept),
                 nlohmann::json::type_error);
    EXPECT_EQ(kept.Keys(), (std::vector<int>{1})) << "a failed read leaves the dictionary as it was";
}

TEST_F(SerializableDictionaryTest, HashMapHelpersFailOnDuplicatesAndShortValueLists) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    auto map = rw::core::KVPDictionaryExtensions::ToDictionary(d);
    EXPECT_EQ(map, (std::unordered_map<std::string, int>{{"a", 1}, {"b", 2}}));

    // The pair form of Add skips the duplicate check, which is the way to get a dictionary that
    // cannot become a hash map.
    d.Add({"a", 3});
    EXPECT_EQ(Raised([&] { rw::core::KVPDictionaryExtensions::ToDictionary(d); }).first,
              Kind::InvalidArgument);
    // Two keys but one value: the second key has no value to take, and the call fails with an
    // index error.
    EXPECT_EQ(Raised([&] {
                  rw::core::RTHelper::CreateDictionary(std::vector<int>{1, 2}, std::vector<int>{5});
              }).first,
              Kind::Index);

    // std::map iterates in ascending key order, so the list comes out as 1, 2 although 2 is
    // written first here.
    const std::map<int, std::string> ordered{{2, "b"}, {1, "a"}};
    auto list = rw::core::KVPDictionaryExtensions::ToKVPList(ordered);
    EXPECT_EQ(list.Keys(), (std::vector<int>{1, 2}));
    EXPECT_EQ(list.Values(), (std::vector<std::string>{"a", "b"}));

    const std::vector<int> three{1, 2, 3};
    EXPECT_TRUE(rw::core::IListExtensions::InBounds(three, 0));
    EXPECT_TRUE(rw::core::IListExtensions::InBounds(three, 2));
    EXPECT_FALSE(rw::core::IListExtensions::InBounds(three, 3));
    EXPECT_FALSE(rw::core::IListExtensions::InBounds(three, -1));
}

TEST_F(SerializableDictionaryTest, DictionaryModStoresItsPairListAndMayHaveNone) {
    rw::core::DictionaryMod fresh;
    EXPECT_FALSE(fresh.DictList.has_value());
    // An unset list is still written, as an empty array, while reading an object without the
    // member leaves it unset.
    EXPECT_EQ(nlohmann::ordered_json(fresh).dump(), R"({"DictList":[]})");
    EXPECT_FALSE(nlohmann::json::parse("{}").get<rw::core::DictionaryMod>().DictList.has_value());

    const std::string text =
        R"({"DictList":[{"Key":"b","Value":"2"},{"Key":"a","Value":"1"},{"Key":"b","Value":"3"}]})";
    auto mod = nlohmann::ordered_json::parse(text).get<rw::core::DictionaryMod>();
    ASSERT_TRUE(mod.DictList.has_value());
    // The pairs stay a plain list and are not merged by key, so "b" may occur twice and the text
    // survives a round trip.
    EXPECT_EQ(mod.DictList->size(), 3u) << "order and duplicates as listed";
    EXPECT_EQ(mod.DictList->at(2), (rw::core::DictionaryPair{"b", "3"}));
    EXPECT_EQ(nlohmann::ordered_json(mod).dump(), text);
}

} // namespace
