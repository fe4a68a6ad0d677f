// JSON texts from outside the game: nesting past the bound is refused before anything is
// built, whatever the brackets inside strings say.

#include "engine/core/OutsideJson.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using eng::OutsideJson;

// The depth is the number of brackets, whatever is put inside: Nested(2, "1") gives [[1]].
std::string Nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(OutsideJson, RefusesTextsNestedPastTheBound) {
    constexpr int bound = OutsideJson::MaxDepth;
    struct Case {
        const char* name;
        std::string text;
        bool parsed;
        bool tooDeep;
    };
    // An outer object or array adds a level of its own, so wrapping Nested(bound) makes bound + 1
    // and is refused. The two results are separate columns because a text can fail to parse
    // without being too deep, as the one cut off after "[1, 2" does.
    const Case cases[] = {
        {"at the bound", Nested(bound), true, false},
        {"one past it", Nested(bound + 1), false, true},
        {"mixed objects and arrays past it", "{\"a\":" + Nested(bound) + "}", false, true},
        {"far past it", Nested(200000), false, true},
        {"brackets in a string do not count", "{\"a\":\"" + std::string(1000, '[') + "\"}", true, false},
        {"an escaped quote keeps the string open", "[\"\\\"" + std::string(1000, '{') + "\"]", true, false},
        {"an escaped backslash ends before the quote", "[\"\\\\\"," + Nested(bound) + "]", false, true},
        {"closers past the openers never count down below none", "]]]]" + Nested(bound), false, false},
        {"broken but shallow", "{\"a\": [1, 2", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const nlohmann::json value = OutsideJson::Parse(c.text, &why);
        EXPECT_EQ(!value.is_discarded(), c.parsed);
        EXPECT_EQ(OutsideJson::DeeperThan(c.text, bound), c.tooDeep);
        // The reason is filled in for excess depth alone; a broken or empty text is discarded with
        // no reason given.
        EXPECT_EQ(why.empty(), !c.tooDeep) << why;
    }
    // A null pointer for the reason is accepted, and the raised bound lets through the very text
    // the table has refused.
    EXPECT_TRUE(OutsideJson::Parse(Nested(bound + 1), nullptr, bound + 1).is_array())
        << "a caller's own bound";
}

} // namespace
