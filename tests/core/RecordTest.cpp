/*
 * Checks how structs declared with RW_FIELDS are written to JSON and read back. The tests fill an
 * Outer or parse literal text, convert it and compare members or dumped text, and a log capture
 * counts the warnings where a value cannot be stored or read as it is. A member that cannot be
 * read keeps its default, so the defaults in Outer and Inner double as expected values, and
 * changing one means changing the assertions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "tests/support/Harness.h"

namespace {

// Sad is 2 although it is second in the list, so a stored value can be told from a position.
enum class Mood { Happy = 0, Sad = 2 };

struct Inner {
    int x = 7;
    std::string label = "in";
    RW_FIELDS(x, label)
};

struct Outer {
    std::string Name = "Player";
    int Level = 1;
    float Volume = 0.6f;
    int64_t Ticks = -1;
    Mood mood = Mood::Happy;
    bool flag = true;
    std::vector<int> list;
    Inner inner;
    std::vector<Inner> inners;
    rw::core::SerializableDictionary<int, int> map;
    // Left out of RW_FIELDS, so it appears neither in the written text nor in what is read.
    int notStored = 99;
    RW_FIELDS(Name, Level, Volume, Ticks, mood, flag, list, inner, inners, map)
};

using Json = nlohmann::ordered_json;

TEST(Record, WritesMembersInDeclarationOrderWithShortFloatsAndEnumsAsIntegers) {
    Outer o;
    o.mood = Mood::Sad;
    o.list = {3, 1};
    o.map.Add(3, 10);
    o.map.Add(1, 20);
    o.inners.push_back(Inner{});
    Json j = o;
    // Widened to double, 0.6f would print as 0.6000000238418579, so the text shows that floats are
    // written in their short form. The map's key 3 stays ahead of 1, which shows insertion order
    // and not sorting.
    EXPECT_EQ(j.dump(), R"({"Name":"Player","Level":1,"Volume":0.6,"Ticks":-1,"mood":2,"flag":true,"list":[3,1],)"
                        R"("inner":{"x":7,"label":"in"},"inners":[{"x":7,"label":"in"}],"map":{"keys":[3,1],"values":[10,20]}})");
    Outer back = Json::parse(j.dump()).get<Outer>();
    EXPECT_EQ(Json(back).dump(), j.dump());
    EXPECT_FLOAT_EQ(back.Volume, 0.6f);
}

TEST(Record, ReadingIsTolerant) {
    rwtest::LogCapture log;
    // Missing members keep defaults, unknown ones are ignored, a wrongly typed one keeps its
    // default with a warning, an unknown enum value is kept as its number.
    auto j = Json::parse(R"({"Level":12,"Extra":{"a":1},"Volume":"loud","mood":77,"inner":null,"list":null})");
    Outer o = j.get<Outer>();
    EXPECT_EQ(o.Name, "Player");
    EXPECT_EQ(o.Level, 12);
    EXPECT_FLOAT_EQ(o.Volume, 0.6f);
    // A scoped enum has int as its underlying type, so 77 is a valid value even without an
    // enumerator.
    EXPECT_EQ(static_cast<int>(o.mood), 77);
    EXPECT_EQ(o.inner.x, 7);
    EXPECT_TRUE(o.list.empty());
    EXPECT_EQ(o.notStored, 99);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Stored member 'Volume' could not be read"));
}

TEST(Record, ANestedMemberThatIsNotAnObjectKeepsItsDefault) {
    rwtest::LogCapture log;
    auto j = Json::parse(R"({"inner":[1,2],"inners":[{"x":1},5,{"x":3}]})");
    Outer o = j.get<Outer>();
    EXPECT_EQ(o.inner.x, 7);
    EXPECT_TRUE(o.inners.empty()) << "a list with a broken element is not half-read";
    // One warning is for the array given as inner, the other for the 5 among the inners.
    EXPECT_EQ(log.Count("could not be read"), 2);
}

TEST(Record, ANumberThatDoesNotFitItsMemberKeepsTheDefault) {
    struct Case {
        const char* json;
        const char* member; // named in the warning
    };
    // Each of these once went through an unchecked conversion (undefined behaviour; an int
    // came back as -2147483648 and was saved so).
    const Case cases[] = {
        {R"({"Level":1e10})", "Level"},
        {R"({"Level":2147483648})", "Level"},
        {R"({"Level":-2147483649})", "Level"},
        {R"({"Level":18446744073709551615})", "Level"},
        {R"({"Level":2.5})", "Level"},
        {R"({"Level":true})", "Level"},
        {R"({"Ticks":9223372036854775808})", "Ticks"},
        {R"({"Ticks":1e19})", "Ticks"},
        {R"({"Volume":1e39})", "Volume"},
        {R"({"Volume":-1e300})", "Volume"},
        {R"({"mood":1e10})", "mood"},
        {R"({"list":[1,4294967296]})", "list"},
        {R"({"map":{"keys":[1],"values":[1e10]}})", "map"},
        {R"({"inner":{"x":-1e10}})", "x"},
        {R"({"inners":[{"x":1},{"x":1e10}]})", "x"},
    };
    // Several inputs sit just past a limit: 2147483648 is one above the largest int,
    // 9223372036854775808 one above the largest int64_t, and 4294967296 would become 0 if cut to
    // 32 bits. Others are within range but of the wrong form, such as 2.5 and true for an int.
    // Each case checks the other members too, so a failed read must not disturb its neighbours.
    for (const auto& c : cases) {
        rwtest::LogCapture log;
        log.ExpectWarning("could not be read");
        Outer o = Json::parse(c.json).get<Outer>();
        EXPECT_EQ(o.Level, 1) << c.json;
        EXPECT_EQ(o.Ticks, -1) << c.json;
        EXPECT_FLOAT_EQ(o.Volume, 0.6f) << c.json;
        EXPECT_EQ(o.mood, Mood::Happy) << c.json;
        EXPECT_TRUE(o.list.empty()) << c.json;
        EXPECT_EQ(o.map.Count(), 0) << c.json;
        EXPECT_EQ(o.inner.x, 7) << c.json;
        // In the inners case the bad number is handled inside the element, so the warning names x
        // and the list may still hold elements; what is ruled out is the value of an unchecked
        // conversion.
        for (const Inner& inner : o.inners) {
            EXPECT_NE(inner.x, -2147483648) << c.json;
        }
        // Exactly one: a failure inside a nested record is not reported again by the record around
        // it.
        EXPECT_EQ(log.Count("could not be read"), 1) << c.json;
        EXPECT_TRUE(log.Contains(std::string("Stored member '") + c.member + "'")) << c.json;
        log.CheckUnexpected();
    }

    // What does fit is taken, however it is written.
    rwtest::LogCapture log;
    // 1e3 and 2.0 are parsed as floating-point numbers but are whole, so integer and enum members
    // accept them.
    auto j = Json::parse(R"({"Level":1e3,"Ticks":-9223372036854775808,"Volume":3.4028235e38,)"
                         R"("list":[-2147483648,2147483647],"mood":2.0})");
    Outer o = j.get<Outer>();
    EXPECT_EQ(o.Level, 1000);
    EXPECT_EQ(o.Ticks, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(o.Volume, std::numeric_limits<float>::max());
    EXPECT_EQ(o.list, (std::vector<int>{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}));
    EXPECT_EQ(o.mood, Mood::Sad);
    log.CheckUnexpected();
}

TEST(Record, AFloatThatIsNotFiniteIsStoredAsTheLargestFiniteValue) {
    rwtest::LogCapture log;
    log.ExpectWarning("Stored member 'Volume' is not a finite number");
    const float inf = std::numeric_limits<float>::infinity();
    const float max = std::numeric_limits<float>::max();
    // Infinity keeps its sign, while NaN becomes the positive maximum.
    const std::pair<float, float> cases[] = {{inf, max}, {-inf, -max}, {std::numeric_limits<float>::quiet_NaN(), max}};
    for (const auto& [stored, expected] : cases) {
        Outer o;
        o.Volume = stored;
        o.inners.push_back(Inner{});
        rw::core::SerializableDictionary<std::string, std::vector<float>> nested;
        nested.Add("a", {stored});
        const Json written = o;
        const std::string text = written.dump() + Json(nested).dump();
        // JSON has no notation for infinity or NaN, and nlohmann::json dumps them as null, so a
        // null in the text would betray a value that was not replaced, in the nested dictionary as
        // well.
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        EXPECT_EQ(Json::parse(written.dump()).get<Outer>().Volume, expected) << text;
        EXPECT_EQ((Json::parse(Json(nested).dump()).get<decltype(nested)>().GetValueAt(0)),
                  std::vector<float>{expected});
    }
    EXPECT_EQ(log.Count("is not a finite number"), 3);
}

} // namespace
