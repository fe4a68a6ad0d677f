#pragma once
// The preference store: the game's small key-value store (settings, the saved profile, login
// ids) with int, float and text values, kept in one SQLite file in the user's data folder.
//
// Durability: every write (set, delete, delete-all) is one transaction (BEGIN IMMEDIATE ...
// COMMIT) in a WAL journal with synchronous FULL, so a write that returns true survives a
// crash and Save has nothing left to flush (unless a tool on a throwaway profile turned the
// waits for the disk off before the store opened: UserFolders::DurableWrites). A write that
// fails is rolled back: the previous value stays, in the file and in the in-memory mirror that
// serves reads (the mirror is only changed after the commit succeeded). The setter returns
// false and logs WriteFailedText.
//
// Types: each key holds one type, the type of its last write. Getting it as another type
// gives the default, as if the key were absent; HasKey is true whatever the type.
//
// The file: Open(path) uses an explicit file; otherwise the first use opens DefaultPath(),
// computed at that moment from $XDG_DATA_HOME (else $HOME/.local/share) as
// ".../runewick/prefs.db", folders created as needed. A file that is not a readable database
// is moved aside as "prefs.db.corrupt-<n>" (with its journal files) and an empty store takes
// its place: nothing the player owned is deleted. When no file can be used at all, the store
// runs in memory for the session (logged as OpenFailedText); IsPersistent() then says so, for
// the game to tell the player that progress cannot be saved.
//
// A damaged or unwritable store still keeps the player's values where it can:
//   - the backup: WriteBackup(keys) copies the given keys (the game names the few it cannot
//     do without: its last good save, consent, language) to "<stem>.backup.json" beside the
//     file, written atomically (a temporary file flushed to the disk, then renamed). When the
//     file had to be moved aside, or cannot be used at all, the backup's keys are put back
//     (logged as RestoredText); a backup that cannot be read restores nothing (logged as
//     BackupUnreadableText) and is moved aside as "<stem>.backup.json.corrupt-<n>", so the
//     next backup does not overwrite what may be the last copy of the player's values.
//     DeleteAll deletes the backup too; DeleteAllExcept leaves it.
//   - a file that can be read but not written (a folder the game may not write to) is read
//     as it is and the store plays on in memory with its values (logged as ReadOnlyText);
//     the file is left untouched. Its backup is only used when the file cannot be read.
//
// Tests: Reset() closes the store and drops the fault hook, so the next use opens the default
// file again (the test harness points XDG_DATA_HOME at a fresh folder per test).
// SetFaultHook makes a chosen stage of the next writes fail as a disk failure would; StageOpen
// makes Open fail to open the file for writing, as an unwritable folder would, and StageBackup
// makes the backup's write fail. SimulateFullDisk makes every write fail as it does when the
// data folder's disk is full (for tests that cannot fill a disk of their own).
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
    // "Preference store read without writing, its values are kept in memory: <file>: <n> keys"
    // (warning)
    static constexpr std::string_view ReadOnlyText =
        "Preference store read without writing, its values are kept in memory: ";
    // "Preference store restored from its backup <file>: <n> keys" (warning)
    static constexpr std::string_view RestoredText = "Preference store restored from its backup ";
    // "Preference backup unreadable, nothing restored: <file>: <reason>; kept as <file>.corrupt-<n>"
    // (error)
    static constexpr std::string_view BackupUnreadableText = "Preference backup unreadable, nothing restored: ";
    // "Preference backup not written: <file>: <reason>" (error)
    static constexpr std::string_view BackupFailedText = "Preference backup not written: ";

    // Stages of a write transaction passed to the fault hook, in order.
    static constexpr std::string_view StageBegin = "begin";
    static constexpr std::string_view StageWrite = "write";
    static constexpr std::string_view StageCommit = "commit";
    static constexpr std::string_view StageOpen = "open";
    static constexpr std::string_view StageBackup = "backup";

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
    // Whether writes reach a file; false while the store runs in memory.
    static bool IsPersistent();
    // "<stem>.backup.json" beside the file opened (or meant to be); empty without one.
    static std::filesystem::path BackupPath();
    // Copies the keys that are set to the backup; false (logged as BackupFailedText) when the
    // write failed, false without a word while the store runs in memory.
    static bool WriteBackup(std::span<const std::string_view> keys);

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
    // While on, every write fails as on a full disk: a transaction at its write stage with
    // SQLite's own error for it (SQLITE_FULL, "database or disk is full"), the backup with
    // "No space left on device". Off again, the next write goes through. Reset turns it off.
    static void SimulateFullDisk(bool full);
};

} // namespace eng
