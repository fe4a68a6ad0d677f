#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "tests/support/Harness.h"

namespace {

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
    EXPECT_EQ(log.Count("could not be read"), 2);
}

} // namespace
