#pragma once
// Reading the numbers that map layer properties carry in their names ("putitem[3,4]").

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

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

} // namespace rw::rules
