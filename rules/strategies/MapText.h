#pragma once
// Reading the numbers that map layer properties carry in their names ("putitem[3,4]").

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace rw::rules {

// The whole number the text holds, spaces round it allowed; none for anything else (a sign
// alone, a fraction, trailing letters), independent of the locale.
inline std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// What the bracket of a name such as "putitem[3,4]" holds: whether the name has a bracket at all,
// and the two whole numbers in it; none when the bracket is unclosed or holds anything else.
struct BracketPair {
    bool present = false;
    std::optional<std::pair<int, int>> value;
};

inline BracketPair ReadBracketPair(std::string_view name) {
    const size_t open = name.find('[');
    if (open == std::string_view::npos) {
        return {};
    }
    const size_t close = name.find(']', open);
    if (close == std::string_view::npos) {
        return {true, std::nullopt};
    }
    const std::string_view inside = name.substr(open + 1, close - open - 1);
    const size_t comma = inside.find(',');
    if (comma == std::string_view::npos || inside.find(',', comma + 1) != std::string_view::npos) {
        return {true, std::nullopt};
    }
    const std::optional<int> x = WholeNumber(inside.substr(0, comma));
    const std::optional<int> y = WholeNumber(inside.substr(comma + 1));
    if (!x || !y) {
        return {true, std::nullopt};
    }
    return {true, std::pair{*x, *y}};
}

} // namespace rw::rules
