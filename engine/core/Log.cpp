/*
 * Sends each log line to standard error, an optional file and the registered sinks, all held in
 * one process-wide state. Info, Warning and Error funnel into Write, which does the stream output
 * under the mutex and calls copies of the sinks after releasing it. Sinks and output settings
 * change under the same mutex, while the problem count is atomic and needs no lock.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
    std::ofstream file;
    std::atomic<uint64_t> problems{0};
};

LogState& State() {
    // Built on first use, so logging also works from other static initialisers.
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    std::string line(text);
    std::vector<Sink> sinks;
    {
        auto& s = State();
        if (level != LogLevel::Info) {
            ++s.problems;
        }
        std::lock_guard lock(s.mutex);
        if (s.stderrEnabled) {
            std::cerr << "[" << LogLevelName(level) << "] " << line << '\n';
        }
        if (s.file.is_open()) {
            s.file << "[" << LogLevelName(level) << "] " << line << '\n';
            // Flushed per line, so lines already written are not lost in the stream's buffer if
            // the process crashes.
            s.file.flush();
        }
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) {
            // A sink removed by another thread after this copy may still receive this one line.
            sinks.push_back(sink);
        }
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) {
        sink(level, line);
    }
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderrEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) {
        // An open stream refuses a second open, so the old file is closed first; it stays closed
        // even if the new one fails.
        s.file.close();
    }
    if (path.empty()) {
        return true;
    }
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

uint64_t Log::ProblemCount() {
    return State().problems.load();
}

} // namespace eng
