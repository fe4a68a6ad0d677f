/*
 * Checks the key-value store eng::Prefs against a real file in a temporary folder: value types,
 * reopening, failed writes, damaged files, backups and the default location. Prefs is reached
 * through static calls, so its state outlives a single test and the fixture resets it before and
 * after each one. Closing and reopening separates what is only in memory from what has reached the
 * file. Failures are staged with a fault hook that picks the stage to fail, with a simulated full
 * disk, or with damaged files. Problems a test means to cause are declared on the log capture,
 * which TearDown checks.
 */
#include "engine/core/Prefs.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rwtest::ReadFile;
using rwtest::ScopedEnv;
using rwtest::WriteFile;




class Prefs : public ::testing::Test {
protected:
    // The reset comes first because an earlier user of the static store may have left it open on
    // another file.
    void SetUp() override {
        eng::Prefs::Reset();
        file = temp.path() / "prefs.db";
        ASSERT_TRUE(eng::Prefs::Open(file));
    }
    // The log is checked after the reset, so that a problem logged while closing counts too.
    void TearDown() override {
        eng::Prefs::Reset();
        log.CheckUnexpected();
    }
    // Puts the file to the test, as nothing held in memory is meant to outlast Close. The ASSERT
    // leaves only this helper when it fails; the calling test goes on.
    void Reopen() {
        eng::Prefs::Close();
        ASSERT_TRUE(eng::Prefs::Open(file));
    }

    rwtest::LogCapture log;
    rwtest::TempDir temp;
    fs::path file;
};

TEST_F(Prefs, EachTypeIsSetReadAndDeleted) {
    EXPECT_TRUE(eng::Prefs::SetInt("GDPRAccepted", 1));
    EXPECT_TRUE(eng::Prefs::SetFloat("MusicVolume", 0.35f));
    EXPECT_TRUE(eng::Prefs::SetString("SystemLanguage", "German"));
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);
    // Compared exactly, without a tolerance: a float must come back as the same value it was set
    // to.
    EXPECT_EQ(eng::Prefs::GetFloat("MusicVolume"), 0.35f);
    EXPECT_EQ(eng::Prefs::GetString("SystemLanguage"), "German");

    EXPECT_TRUE(eng::Prefs::SetInt("GDPRAccepted", -7));
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), -7);

    for (const char* key : {"GDPRAccepted", "MusicVolume", "SystemLanguage"}) {
        EXPECT_TRUE(eng::Prefs::HasKey(key)) << key;
        EXPECT_TRUE(eng::Prefs::DeleteKey(key)) << key;
        EXPECT_FALSE(eng::Prefs::HasKey(key)) << key;
    }
    // Once a key is deleted, its getter gives the caller's default and not the last value.
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted", 3), 3);
    EXPECT_EQ(eng::Prefs::GetFloat("MusicVolume", 0.5f), 0.5f);
    EXPECT_EQ(eng::Prefs::GetString("SystemLanguage", "English"), "English");
    // Deleting a key that was never stored succeeds: the result says that the store is without it,
    // not that something was removed.
    EXPECT_TRUE(eng::Prefs::DeleteKey("NeverStored"));

    eng::Prefs::SetInt("a", 1);
    eng::Prefs::SetString("b", "x");
    EXPECT_TRUE(eng::Prefs::DeleteAll());
    EXPECT_FALSE(eng::Prefs::HasKey("a"));
    EXPECT_FALSE(eng::Prefs::HasKey("b"));
    EXPECT_TRUE(eng::Prefs::Save());
}

TEST_F(Prefs, AKeyOfAnotherTypeGivesTheDefault) {
    eng::Prefs::SetInt("SettingsVersion", 4);
    EXPECT_TRUE(eng::Prefs::HasKey("SettingsVersion"));
    // The getters do not convert. HasKey is true whatever the type, but the int 4 asked for as a
    // float gives the default -1, not 4.0.
    EXPECT_EQ(eng::Prefs::GetFloat("SettingsVersion", -1.0f), -1.0f);
    EXPECT_EQ(eng::Prefs::GetString("SettingsVersion", "none"), "none");

    // The last write decides the type.
    eng::Prefs::SetString("SettingsVersion", "4");
    EXPECT_EQ(eng::Prefs::GetInt("SettingsVersion", -1), -1);
    // Asked again after reopening, to show that the file holds the new type as well.
    Reopen();
    EXPECT_EQ(eng::Prefs::GetInt("SettingsVersion", -1), -1);
    EXPECT_EQ(eng::Prefs::GetString("SettingsVersion"), "4");
}

TEST_F(Prefs, ValuesSurviveCloseAndReopen) {
    // Keys and values come from outside; none of them may be read as SQL or cut short.
    const std::string hostileKey = "x'); DELETE FROM prefs; --";
    // The explicit length keeps the zero byte in the middle, where a plain C string would end
    // after "a". The rest adds bytes outside ASCII, a quote and a newline.
    const std::string binaryText = std::string("a\0b", 3) + "\xC3\xA9\"\n";
    eng::Prefs::SetInt("Max", std::numeric_limits<int>::max());
    eng::Prefs::SetInt("Min", std::numeric_limits<int>::min());
    // This lies below the smallest normal float, about 1.18e-38, and 1/3 has no exact decimal
    // form. Either would change if values were stored as shortened text or flushed to zero.
    eng::Prefs::SetFloat("Tiny", 1.0e-38f);
    eng::Prefs::SetFloat("Third", 1.0f / 3.0f);
    // SQLite turns a NaN bound as a number into NULL, so this value does not survive by itself. It
    // is checked with isnan below, since NaN does not equal even itself.
    eng::Prefs::SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    eng::Prefs::SetString(hostileKey, binaryText);
    eng::Prefs::SetString("Empty", "");
    eng::Prefs::SetString("Gone", "soon");
    eng::Prefs::DeleteKey("Gone");

    Reopen();
    EXPECT_EQ(eng::Prefs::GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(eng::Prefs::GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(eng::Prefs::GetFloat("Tiny"), 1.0e-38f);
    EXPECT_EQ(eng::Prefs::GetFloat("Third"), 1.0f / 3.0f);
    EXPECT_TRUE(std::isnan(eng::Prefs::GetFloat("NaN")));
    EXPECT_EQ(eng::Prefs::GetString(hostileKey), binaryText);
    EXPECT_TRUE(eng::Prefs::HasKey("Empty"));
    // An empty text is a stored value, not a missing one, so the default must not replace it.
    EXPECT_EQ(eng::Prefs::GetString("Empty", "default"), "");
    EXPECT_FALSE(eng::Prefs::HasKey("Gone"));

    // Reopening after this shows that the deletion reached the file, the key with SQL in it
    // included.
    eng::Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(eng::Prefs::HasKey("Max"));
    EXPECT_FALSE(eng::Prefs::HasKey(hostileKey));
}

// Fails six kinds of write at three stages, 18 rounds in all. After each, the old values must
// stand both in memory and in the reopened file, and the next write must go through.
TEST_F(Prefs, AFaultAtAnyStageLeavesThePreviousValues) {
    struct Write {
        const char* name;
        std::function<bool()> run;
    };
    // Covers changing a key, adding one and removing one or all, since each would leave a
    // different trace if only half done.
    const Write writes[] = {
        {"SetInt", [] { return eng::Prefs::SetInt("Level", 99); }},
        {"SetFloat", [] { return eng::Prefs::SetFloat("Volume", 0.0f); }},
        {"SetString new key", [] { return eng::Prefs::SetString("Fresh", "x"); }},
        {"SetString", [] { return eng::Prefs::SetString("Runewick", "overwritten"); }},
        {"DeleteKey", [] { return eng::Prefs::DeleteKey("Runewick"); }},
        {"DeleteAll", [] { return eng::Prefs::DeleteAll(); }},
    };
    // Fresh is the one key that was never stored, so finding it means a failed insert has left
    // something behind.
    auto expectPrevious = [](const std::string& where) {
        EXPECT_EQ(eng::Prefs::GetInt("Level"), 12) << where;
        EXPECT_EQ(eng::Prefs::GetFloat("Volume"), 0.8f) << where;
        EXPECT_EQ(eng::Prefs::GetString("Runewick"), "saved profile") << where;
        EXPECT_FALSE(eng::Prefs::HasKey("Fresh")) << where;
    };
    eng::Prefs::SetInt("Level", 12);
    eng::Prefs::SetFloat("Volume", 0.8f);
    eng::Prefs::SetString("Runewick", "saved profile");
    log.ExpectError(std::string(eng::Prefs::WriteFailedText));
    // Runs on through all the rounds, so each one writes a new number and a value left from the
    // round before cannot pass.
    int commits = 0;

    for (std::string_view stage : {eng::Prefs::StageBegin, eng::Prefs::StageWrite, eng::Prefs::StageCommit}) {
        for (const auto& w : writes) {
            const std::string where = std::string(w.name) + " failing at " + std::string(stage);
            int calls = 0;
            // Returning true makes the stage fail. The hook holds references to this round's
            // locals, so it has to be removed before the round ends.
            eng::Prefs::SetFaultHook([&](std::string_view at) {
                ++calls;
                return at == stage;
            });
            // Emptied for each round, so that the error looked for below cannot be one from an
            // earlier round.
            log.Clear();
            EXPECT_FALSE(w.run()) << where;
            EXPECT_TRUE(log.Contains(eng::LogLevel::Error, eng::Prefs::WriteFailedText)) << where;
            EXPECT_TRUE(log.Contains(std::string(" at ") + std::string(stage) + ": ")) << where;
            // Shows that the hook was really asked, and the write did not fail before reaching it.
            EXPECT_GE(calls, 1) << where;
            expectPrevious("in memory, " + where);

            // The failed transaction is over: a following write commits alone.
            eng::Prefs::SetFaultHook(nullptr);
            ++commits;
            EXPECT_TRUE(eng::Prefs::SetInt("Commits", commits)) << where;
            Reopen();
            expectPrevious("after reopening, " + where);
            EXPECT_EQ(eng::Prefs::GetInt("Commits"), commits) << where;
        }
    }
}

TEST_F(Prefs, AnUnreadableFileIsMovedAsideAndReplacedByAnEmptyStore) {
    eng::Prefs::SetString("Runewick", "saved profile");
    eng::Prefs::SetInt("SettingsVersion", 4);
    eng::Prefs::Close();
    std::string damagedPages = ReadFile(file);
    // Guards the line below, which would step past the end of a shorter file.
    ASSERT_GT(damagedPages.size(), 4096u);
    // The first 4096 bytes stay as they were, so the file still begins like a proper database and
    // the damage lies only further in.
    std::fill(damagedPages.begin() + 4096, damagedPages.end(), '\xAB'); // the table's pages

    struct Case {
        const char* name;
        std::string bytes;
    };
    // Three depths of damage: no database at all, the right 16-byte signature with nonsense after
    // it, and a good beginning with ruined pages.
    const Case cases[] = {
        {"not a database", "this is a text file, not a store\n"},
        {"damaged header", std::string("SQLite format 3\0", 16) + std::string(200, '\x7F')},
        {"damaged pages", damagedPages},
    };
    log.ExpectError(std::string(eng::Prefs::CorruptText));
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        WriteFile(file, c.bytes);
        log.Clear();
        // False here reports that the old values are lost, not that the store is unusable: the
        // write below goes into the fresh file.
        EXPECT_FALSE(eng::Prefs::Open(file)) << c.name;
        // The files set aside in earlier rounds stay where they are, so the number goes up by one
        // each time: .corrupt-1, .corrupt-2, .corrupt-3.
        const fs::path aside = file.string() + ".corrupt-" + std::to_string(n);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string(eng::Prefs::CorruptText) + aside.string()))
            << c.name;
        EXPECT_EQ(ReadFile(aside), c.bytes) << c.name << ": the player's file is kept as it was";
        EXPECT_FALSE(eng::Prefs::HasKey("Runewick")) << c.name;

        EXPECT_TRUE(eng::Prefs::SetString("Runewick", "new profile")) << c.name;
        log.Clear();
        Reopen();
        EXPECT_EQ(eng::Prefs::GetString("Runewick"), "new profile") << c.name;
        // Closed again so that the next round can overwrite the file while no store has it open.
        eng::Prefs::Close();
    }
}

TEST_F(Prefs, UnusableFolderFallsBackToAStoreInMemory) {
    eng::Prefs::Close();
    const fs::path blocked = temp.path() / "blocked";
    // A file standing where the folder should be makes creating the folder fail whatever rights
    // the test runs with.
    WriteFile(blocked, "a file where a folder should be");
    log.ExpectError(std::string(eng::Prefs::OpenFailedText));

    EXPECT_FALSE(eng::Prefs::Open(blocked / "prefs.db"));
    EXPECT_TRUE(log.Contains(eng::Prefs::OpenFailedText));
    // The failed Open still leaves a usable store. The empty path below is how a caller can tell
    // that it has no file.
    EXPECT_TRUE(eng::Prefs::IsOpen());
    EXPECT_TRUE(eng::Prefs::Path().empty());
    EXPECT_TRUE(eng::Prefs::SetInt("GDPRAccepted", 1));
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);
    EXPECT_EQ(ReadFile(blocked), "a file where a folder should be");
}

TEST_F(Prefs, ADamagedStoreGetsTheKeysOfItsBackupBack) {
    // NeverSet is listed but has no value, while NotKept is stored below but not listed. Neither
    // may come back from the backup.
    const std::string_view kept[] = {"Runewick", "GDPRAccepted", "Volume", "SystemLanguage", "NeverSet"};
    eng::Prefs::SetString("Runewick", "saved profile");
    eng::Prefs::SetInt("GDPRAccepted", 1);
    eng::Prefs::SetFloat("Volume", 0.25f);
    eng::Prefs::SetString("SystemLanguage", "German");
    eng::Prefs::SetInt("NotKept", 5);
    ASSERT_TRUE(eng::Prefs::WriteBackup(kept));
    const fs::path backup = temp.path() / "prefs.backup.json";
    EXPECT_EQ(eng::Prefs::BackupPath(), backup);
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(backup.string() + ".tmp"));
    // Written after the backup, so the restore must bring back the older "saved profile": a backup
    // gives the state at its last writing.
    eng::Prefs::SetString("Runewick", "newer, not yet copied");
    eng::Prefs::Close();

    log.ExpectError(std::string(eng::Prefs::CorruptText));
    log.ExpectError(std::string(eng::Prefs::OpenFailedText));
    log.ExpectWarning(std::string(eng::Prefs::RestoredText));
    auto expectRestored = [](const char* where) {
        EXPECT_EQ(eng::Prefs::GetString("Runewick"), "saved profile") << where;
        EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1) << where;
        EXPECT_EQ(eng::Prefs::GetFloat("Volume"), 0.25f) << where;
        EXPECT_EQ(eng::Prefs::GetString("SystemLanguage"), "German") << where;
        EXPECT_FALSE(eng::Prefs::HasKey("NotKept")) << where;
        EXPECT_FALSE(eng::Prefs::HasKey("NeverSet")) << where;
    };
    // Moved aside and replaced: the backup's keys go into the new file.
    WriteFile(file, "this is a text file, not a store\n");
    EXPECT_FALSE(eng::Prefs::Open(file));
    // Five keys are listed and NeverSet has no value, which leaves 4.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, std::string(eng::Prefs::RestoredText) + backup.string() + ": 4 keys"));
    expectRestored("restored into a new file");
    log.Clear();
    // The restored keys are now in the new file itself, so this opening finds a healthy store and
    // logs nothing.
    Reopen();
    expectRestored("after reopening");
    EXPECT_TRUE(log.lines().empty());

    // Neither writable nor readable: the backup's keys serve from memory, the file is left alone.
    eng::Prefs::Close();
    WriteFile(file, "damaged again");
    // With the open stage failing and the file damaged as well, neither writing nor reading it can
    // work, and only the backup is left.
    eng::Prefs::SetFaultHook([](std::string_view stage) { return stage == eng::Prefs::StageOpen; });
    EXPECT_FALSE(eng::Prefs::Open(file));
    EXPECT_FALSE(eng::Prefs::IsPersistent());
    expectRestored("in memory");
    EXPECT_FALSE(eng::Prefs::WriteBackup(kept)) << "nothing is copied while nothing is stored";
    EXPECT_EQ(ReadFile(file), "damaged again");

    // With the store damaged too, a backup that cannot be read (broken, or nested far deeper
    // than a backup is) restores nothing, says so, and is kept aside: the new profile's backup
    // does not overwrite it.
    eng::Prefs::SetFaultHook(nullptr);
    log.ExpectError(std::string(eng::Prefs::BackupUnreadableText));
    // The brackets are balanced, so this text is refused for its depth and not for its syntax,
    // unlike the other one, which simply breaks off.
    const std::string deep = "{\"entries\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    int damagedBackups = 0;
    for (const std::string& damaged : {std::string("{\"entries\": "), deep}) {
        SCOPED_TRACE(damaged.substr(0, 20));
        eng::Prefs::Close();
        // Each round has to damage the store again, because the one before left a healthy file and
        // the backup is turned to only when the store is lost.
        WriteFile(file, "damaged again");
        WriteFile(backup, damaged);
        log.Clear();
        EXPECT_FALSE(eng::Prefs::Open(file));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, eng::Prefs::BackupUnreadableText));
        EXPECT_FALSE(eng::Prefs::HasKey("Runewick"));
        // The first unreadable backup is kept under number 1, the second under number 2; neither
        // replaces the other.
        const fs::path aside = backup.string() + ".corrupt-" + std::to_string(++damagedBackups);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "kept as " + aside.string()));
        EXPECT_FALSE(fs::exists(backup));
        ASSERT_TRUE(eng::Prefs::SetString("Runewick", "new profile"));
        ASSERT_TRUE(eng::Prefs::WriteBackup(kept));
        EXPECT_EQ(ReadFile(aside), damaged) << "the damaged copy is kept as it was";
    }
}

TEST_F(Prefs, AStoreThatCannotBeWrittenIsReadAndPlayedOnInMemory) {
    eng::Prefs::SetString("Runewick", "saved profile");
    eng::Prefs::SetInt("GDPRAccepted", 1);
    eng::Prefs::Close();
    // Taken after Close, as the state the file must still have at the end, byte for byte.
    const std::string bytes = ReadFile(file);

    log.ExpectError(std::string(eng::Prefs::OpenFailedText));
    log.ExpectWarning(std::string(eng::Prefs::ReadOnlyText));
    // The file itself is healthy here and only the opening fails, so its two keys are read into
    // memory and play goes on from there.
    eng::Prefs::SetFaultHook([](std::string_view stage) { return stage == eng::Prefs::StageOpen; });
    EXPECT_FALSE(eng::Prefs::Open(file));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, std::string(eng::Prefs::ReadOnlyText) + file.string() + ": 2 keys"));
    EXPECT_FALSE(eng::Prefs::IsPersistent());
    EXPECT_EQ(eng::Prefs::GetString("Runewick"), "saved profile");
    EXPECT_EQ(eng::Prefs::GetInt("GDPRAccepted"), 1);
    EXPECT_TRUE(eng::Prefs::SetString("Runewick", "played on"));
    EXPECT_EQ(eng::Prefs::GetString("Runewick"), "played on");
    // Even deleting everything touches only the copy in memory, as the comparison after Close
    // shows.
    EXPECT_TRUE(eng::Prefs::DeleteAll());
    eng::Prefs::Close();
    EXPECT_EQ(ReadFile(file), bytes) << "the file is never touched";

    eng::Prefs::SetFaultHook(nullptr);
    Reopen();
    EXPECT_TRUE(eng::Prefs::IsPersistent());
    // "played on" is gone, since it was never more than a value in memory.
    EXPECT_EQ(eng::Prefs::GetString("Runewick"), "saved profile");
}

// The seam for tests that cannot fill a disk: writes fail as SQLite reports a full disk, the
// values stay as they were, and the first write after it goes through.
TEST_F(Prefs, AFullDiskFailsEveryWriteUntilSpaceReturns) {
    const std::string_view kept[] = {"Runewick"};
    ASSERT_TRUE(eng::Prefs::SetString("Runewick", "saved profile"));
    log.ExpectError(std::string(eng::Prefs::WriteFailedText));
    log.ExpectError(std::string(eng::Prefs::BackupFailedText));
    eng::Prefs::SimulateFullDisk(true);
    EXPECT_FALSE(eng::Prefs::SetString("Runewick", "lost"));
    EXPECT_FALSE(eng::Prefs::DeleteKey("Runewick"));
    EXPECT_FALSE(eng::Prefs::WriteBackup(kept));
    // Two texts because there are two writers: this one is SQLite's own for the store, the next is
    // the system's for the backup, which is a plain file.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "database or disk is full"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No space left on device"));
    EXPECT_EQ(eng::Prefs::GetString("Runewick"), "saved profile");
    EXPECT_TRUE(eng::Prefs::IsPersistent()) << "the store keeps its file and tries it again";

    // No reopening is needed once there is space: the same open store takes the next write.
    eng::Prefs::SimulateFullDisk(false);
    EXPECT_TRUE(eng::Prefs::SetString("Runewick", "kept"));
    Reopen();
    EXPECT_EQ(eng::Prefs::GetString("Runewick"), "kept");
}

TEST_F(Prefs, ABackupThatCannotBeWrittenIsReportedAndDeleteAllTakesItAlong) {
    const std::string_view kept[] = {"Runewick"};
    eng::Prefs::SetString("Runewick", "saved profile");
    ASSERT_TRUE(eng::Prefs::WriteBackup(kept));
    const std::string before = ReadFile(eng::Prefs::BackupPath());

    log.ExpectError(std::string(eng::Prefs::BackupFailedText));
    // Changed after the first backup, so a second one that went through would differ from it and
    // the comparison below would notice.
    eng::Prefs::SetString("Runewick", "newer");
    eng::Prefs::SetFaultHook([](std::string_view stage) { return stage == eng::Prefs::StageBackup; });
    EXPECT_FALSE(eng::Prefs::WriteBackup(kept));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, eng::Prefs::BackupFailedText));
    // A failed backup must leave the earlier one whole, so there is still a copy to restore from.
    EXPECT_EQ(ReadFile(eng::Prefs::BackupPath()), before);
    eng::Prefs::SetFaultHook(nullptr);

    // Deleting everything (the player deletes the account) leaves no copy to come back from.
    EXPECT_TRUE(eng::Prefs::DeleteAll());
    EXPECT_FALSE(fs::exists(eng::Prefs::BackupPath()));
}

TEST_F(Prefs, DefaultFileIsFoundFromTheDataFolderAtOpenTime) {
    // Kept in named strings because the table below holds only pointers into them.
    const std::string xdg = (temp.path() / "xdg").string();
    const std::string home = (temp.path() / "home").string();
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over for .local/share
    // under HOME, and with neither variable set the path is empty.
    const Case cases[] = {
        {xdg.c_str(), home.c_str(), fs::path(xdg) / "runewick/prefs.db"},
        {nullptr, home.c_str(), fs::path(home) / ".local/share/runewick/prefs.db"},
        {"", home.c_str(), fs::path(home) / ".local/share/runewick/prefs.db"},
        {"relative/dir", home.c_str(), fs::path(home) / ".local/share/runewick/prefs.db"},
        {nullptr, nullptr, fs::path()},
    };
    for (const auto& c : cases) {
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        EXPECT_EQ(eng::Prefs::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }

    // The first use after a reset opens the default file, creating its folders.
    eng::Prefs::Reset();
    // Set before the first use, because the default path is looked up when the store opens.
    ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
    EXPECT_TRUE(eng::Prefs::SetString("SystemLanguage", "French"));
    EXPECT_EQ(eng::Prefs::Path(), fs::path(xdg) / "runewick/prefs.db");
    eng::Prefs::Reset();
    // Opened by its full path after another reset, to show that the value really went into that
    // file.
    ASSERT_TRUE(eng::Prefs::Open(fs::path(xdg) / "runewick/prefs.db"));
    EXPECT_EQ(eng::Prefs::GetString("SystemLanguage"), "French");
}

} // namespace
