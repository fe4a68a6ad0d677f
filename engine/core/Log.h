#pragma once
// The engine's log: info, warning and error lines to standard error, an optional log file,
// and any number of sinks (tests capture lines through a sink).
//
// Many log texts are part of the game's contract, so lines are passed through unchanged:
// the level is a separate field, never a prefix written into the text a sink receives.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Builds a string from any streamable pieces: Cat("level ", 3, " done").
template <typename... Args> std::string Cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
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
};

} // namespace eng
