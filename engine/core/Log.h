#pragma once
// The engine's log: info, warning and error lines to standard error, an optional log file,
// and any number of sinks (tests capture lines through a sink).
//
// Many log texts are part of the game's contract, so lines are passed through unchanged:
// the level is a separate field, never a prefix written into the text a sink receives.

#include <charconv>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace detail {

// Pieces Cat appends itself, as a stream would write them: texts, characters and whole numbers
// (the game never changes the global locale, so numbers have no digit grouping). A stream costs
// more than the rest of a short Cat together, and Cat builds names on the board's every move.
template <typename T>
concept CatText = std::is_convertible_v<const T&, std::string_view>;
template <typename T>
concept CatCharPointer = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;
template <typename T>
concept CatChar = std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>;
template <typename T>
concept CatNumber = std::is_integral_v<T> && !CatChar<T> && !std::is_same_v<T, char8_t> &&
                    !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;
template <typename T>
concept CatSimple = CatCharPointer<T> || CatText<T> || CatChar<T> || CatNumber<T>;

// False once a null text was appended: a stream fails there and writes nothing more.
template <typename T> bool CatAppend(std::string& out, const T& piece) {
    if constexpr (CatCharPointer<T>) {
        if (piece == nullptr) {
            return false;
        }
        out += piece;
    } else if constexpr (CatText<T>) {
        out += std::string_view(piece);
    } else if constexpr (CatChar<T>) {
        out += static_cast<char>(piece);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += piece ? '1' : '0';
    } else {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, piece).ptr;
        out.append(digits, end);
    }
    return true;
}

} // namespace detail

// Builds a string from any streamable pieces: Cat("level ", 3, " done"). The text is the one
// a std::ostringstream would make of them.
template <typename... Args> std::string Cat(const Args&... args) {
    if constexpr ((detail::CatSimple<std::remove_cvref_t<Args>> && ...)) {
        std::string out;
        (void)(detail::CatAppend(out, args) && ...);
        return out;
    } else {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
}

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks get every line; the id removes it again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Standard error output can be muted (tests keep it quiet unless a line is unexpected).
    static void SetStderrEnabled(bool enabled);
    // Appends every line to this file; an empty path closes it.
    static bool SetFile(const std::string& path);

    // Warning and error lines written so far in the process. A cache of what was read from a
    // file compares it before and after the read, and keeps only what came without a problem,
    // so that a faulty file is reported again on every read, as it would be uncached.
    static uint64_t ProblemCount();
};

} // namespace eng
