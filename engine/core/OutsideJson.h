#pragma once
// Reading a JSON text that comes from outside the game: the network (remote answers) or a file
// in the user's folders that anyone may have edited or damaged (the service stand-ins' records,
// the preference store's backup).
//
// The parser copes with any nesting, but much of what the game then does with a value is
// recursive: copying it, comparing it, writing it out again. An answer nested a few thousand
// levels deep would overflow the stack there, at every start, until the file is removed. None
// of these texts needs more than a handful of levels, so a text nested deeper than the bound is
// refused before any tree is built, exactly as a text that is not JSON is: the caller logs it
// and falls back as it does for a broken file.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace eng {

class OutsideJson {
public:
    // The deepest nesting of arrays and objects accepted; the texts read this way need 4 or 5.
    static constexpr int MaxDepth = 32;

    // The parsed value; a discarded value (is_discarded()) when the text is not JSON or is
    // nested deeper than maxDepth. For the latter, why (optional) is set to a few words for the
    // caller's log line ("nested deeper than 32 levels"); a text that is not JSON leaves it as
    // it was, the caller having its own words for a broken file.
    static nlohmann::json Parse(std::string_view text, std::string* why = nullptr, int maxDepth = MaxDepth);

    // Whether arrays and objects nest deeper than maxDepth anywhere in the text, brackets in
    // strings not counted. Cheap, and safe on any bytes.
    static bool DeeperThan(std::string_view text, int maxDepth);
};

} // namespace eng
