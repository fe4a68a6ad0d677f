#pragma once
// The preference store: the game's small key-value store (settings, the saved profile, login
// ids) with int, float and text values, kept in one SQLite file in the user's data folder.
//
// Durability: every write (set, delete, delete-all) is one transaction (BEGIN IMMEDIATE ...
// COMMIT) in a WAL journal with synchronous FULL, so a write that returns true survives a
// crash and Save has nothing left to flush. A write that fails is rolled back: the previous
// value stays, in the file and in the in-memory mirror that serves reads (the mirror is only
// changed after the commit succeeded). The setter returns false and logs WriteFailedText.
//
// Types: each key holds one type, the type of its last write. Getting it as another type
// gives the default, as if the key were absent; HasKey is true whatever the type.
//
// The file: Open(path) uses an explicit file; otherwise the first use opens DefaultPath(),
// computed at that moment from $XDG_DATA_HOME (else $HOME/.local/share) as
// ".../runewick/prefs.db", folders created as needed. A file that is not a readable database
// is moved aside as "prefs.db.corrupt-<n>" (with its journal files) and an empty store takes
// its place: nothing the player owned is deleted. When no file can be used at all, the store
// runs in memory for the session (logged as OpenFailedText).
//
// Tests: Reset() closes the store and drops the fault hook, so the next use opens the default
// file again (the test harness points XDG_DATA_HOME at a fresh folder per test).
// SetFaultHook makes a chosen stage of the next writes fail as a disk failure would.
//
// Main thread only: the facade's state is unguarded.

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    // Log texts, each followed by details.
    // "Preference write failed: <operation> \"<key>\" at <stage>: <reason>" (error); DeleteAll
    // has no key.
    static constexpr std::string_view WriteFailedText = "Preference write failed: ";
    // "Preference store unreadable, moved aside as <file>: <reason>" (error)
    static constexpr std::string_view CorruptText = "Preference store unreadable, moved aside as ";
    // "Preference store could not be opened, keeping preferences in memory: <file>: <reason>"
    static constexpr std::string_view OpenFailedText =
        "Preference store could not be opened, keeping preferences in memory: ";

    // Stages of a write transaction passed to the fault hook, in order.
    static constexpr std::string_view StageBegin = "begin";
    static constexpr std::string_view StageWrite = "write";
    static constexpr std::string_view StageCommit = "commit";

    // Returns true to make that stage fail.
    using FaultHook = std::function<bool(std::string_view stage)>;

    // Opens (creating if needed) this file, closing any open store first. False when the file
    // could not be used as it was (corrupt and replaced, or in-memory fallback); the store is
    // usable either way.
    static bool Open(const std::filesystem::path& file);
    static void Close();
    static void Reset();
    static bool IsOpen();
    // The open file; empty when closed or in memory.
    static std::filesystem::path Path();
    // ".../runewick/prefs.db" under $XDG_DATA_HOME or $HOME/.local/share; empty when neither
    // is set.
    static std::filesystem::path DefaultPath();

    static bool SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static bool SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Deletes every key but the given ones, in one transaction.
    static bool DeleteAllExcept(std::span<const std::string_view> keep);
    // Every write is already durable; kept for callers that flush after a batch of writes.
    static bool Save();

    static void SetFaultHook(FaultHook hook);
};

} // namespace eng
