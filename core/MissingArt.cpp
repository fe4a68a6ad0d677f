/*
 * Logs each missing picture once per process and turns such log lines back into entries that can
 * be compared with a list read from a file. Entry, Report and EntryOf share one form, the prefix
 * followed by kind, space and name.
 */
#include "core/MissingArt.h"

#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace rw::core {

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::string MissingArt::Entry(std::string_view kind, std::string_view name) {
    return eng::Cat(kind, " ", name);
}

void MissingArt::Report(std::string_view kind, std::string_view name) {
    if (name.empty()) {
        return; // no picture asked for (a quest whose reward has none)
    }
    static std::mutex guard;
    static std::set<std::string, std::less<>> told;
    std::string entry = Entry(kind, name);
    {
        // The lock covers only the set, so of several threads reporting the same entry one logs
        // it, and logging happens after the lock is released.
        std::lock_guard lock(guard);
        if (!told.insert(entry).second) {
            return;
        }
    }
    eng::Log::Warning(eng::Cat(Prefix, entry));
}

std::optional<std::string> MissingArt::EntryOf(std::string_view logText) {
    if (!logText.starts_with(Prefix)) {
        return std::nullopt;
    }
    return std::string(logText.substr(Prefix.size()));
}

std::optional<std::set<std::string>> MissingArt::ReadList(const std::filesystem::path& file) {
    std::ifstream in(file);
    // No value means the file could not be opened; an opened file without entries gives an empty
    // set.
    if (!in) {
        return std::nullopt;
    }
    std::set<std::string> entries;
    for (std::string line; std::getline(in, line);) {
        const std::string_view entry = Trimmed(line);
        // Trimming comes first, so an indented "#" line is still a comment and a trailing carriage
        // return does not become part of an entry.
        if (!entry.empty() && entry.front() != '#') {
            entries.emplace(entry);
        }
    }
    return entries;
}

} // namespace rw::core
