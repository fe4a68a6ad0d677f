// The one resolver of the user's folders, and the atomic file write that keeps player files.

#include "engine/core/UserFolders.h"

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServiceHost.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rwtest::ScopedEnv;

// Runs each of the three folders through each state of the environment, then checks that the other
// users of those folders reach the same answers.
TEST(UserFolders, EveryFolderFollowsTheBaseDirectoryRulesAndEveryUserAgrees) {
    rwtest::TempDir temp;
    const std::string xdg = (temp.path() / "xdg").string();
    const std::string home = (temp.path() / "home").string();
    struct Case {
        const char* xdg;
        const char* home;
        bool fromXdg; // else from home; neither when home is unset too
    };
    // Only an absolute XDG path counts. Unset, empty and relative values all fall back to HOME, so
    // "relative/dir" gives home/.local/share for the data folder. With HOME unset as well, the
    // result is an empty path.
    const Case cases[] = {
        {xdg.c_str(), home.c_str(), true},
        {nullptr, home.c_str(), false},
        {"", home.c_str(), false},
        {"relative/dir", home.c_str(), false},
        {"./here", home.c_str(), false},
        {nullptr, nullptr, false},
    };
    struct Folder {
        const char* variable;
        const char* fallback;
        fs::path (*resolve)();
    };
    const Folder folders[] = {
        {"XDG_DATA_HOME", ".local/share", &eng::UserFolders::Data},
        {"XDG_STATE_HOME", ".local/state", &eng::UserFolders::State},
        {"XDG_CACHE_HOME", ".cache", &eng::UserFolders::Cache},
    };
    for (const auto& folder : folders) {
        for (const auto& c : cases) {
            // Named locals, so the variables stay set until the end of the loop body; unnamed
            // temporaries would be gone before resolve() is called.
            ScopedEnv x(folder.variable, c.xdg);
            ScopedEnv h("HOME", c.home);
            const fs::path expected = c.fromXdg ? fs::path(xdg) / "runewick"
                                      : c.home  ? fs::path(home) / folder.fallback / "runewick"
                                                : fs::path();
            const std::string where = std::string(folder.variable) + "=" + (c.xdg ? c.xdg : "(unset)");
            EXPECT_EQ(folder.resolve(), expected) << where;
        }
    }

    // The preference store and the service stand-ins find the same folders.
    for (const auto& c : cases) {
        // The data and cache folders read different variables, so both get the same case value and
        // one loop can cover both.
        ScopedEnv d("XDG_DATA_HOME", c.xdg);
        ScopedEnv k("XDG_CACHE_HOME", c.xdg);
        ScopedEnv h("HOME", c.home);
        const std::string where = c.xdg ? c.xdg : "(unset)";
        const fs::path data = eng::UserFolders::Data();
        EXPECT_EQ(eng::services::DataFolder(), data) << where;
        // An empty data folder has to stay empty here. Appending the file name to it would give a
        // bare "prefs.db", which means a file in the current working directory.
        EXPECT_EQ(eng::Prefs::DefaultPath(), data.empty() ? fs::path() : data / "prefs.db") << where;
        EXPECT_EQ(eng::services::CacheFolder(), eng::UserFolders::Cache()) << where;
    }
}

TEST(UserFolders, RemoteAnswersAreCachedInTheCacheFolder) {
    rwtest::TempDir temp;
    // Data and cache point to different folders, so a file placed in the wrong one shows up in the
    // path comparison.
    ScopedEnv d("XDG_DATA_HOME", (temp.path() / "data").c_str());
    ScopedEnv k("XDG_CACHE_HOME", (temp.path() / "cache").c_str());
    auto& tuning = eng::services::RemoteConfigService::Tuning();
    EXPECT_EQ(tuning.CacheFile(), temp.path() / "cache/runewick/remote_tuning_cache.json");
    // What a tester edits stays with the player's data.
    EXPECT_EQ(tuning.RemoteFile().parent_path(), temp.path() / "data/runewick");
}

TEST(UserFolders, AnAtomicWriteReplacesTheFileWholeOrNotAtAll) {
    rwtest::TempDir temp;
    const fs::path file = temp.path() / "profile.txt";
    std::string reason;
    ASSERT_TRUE(eng::UserFolders::WriteFileAtomic(file, "first", &reason)) << reason;
    // The length is given because the text holds a zero byte: built from the literal alone, the
    // string would stop after "sec". The write must keep all 7 bytes.
    ASSERT_TRUE(eng::UserFolders::WriteFileAtomic(file, std::string("sec\0ond", 7), &reason)) << reason;
    EXPECT_EQ(rwtest::ReadFile(file), std::string("sec\0ond", 7));
    // The suffix goes after the full name, as in profile.txt.tmp. A file left there would mean the
    // temporary copy was not moved into place.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // A folder where the file should be: the write fails and says why.
    const fs::path blocked = temp.path() / "blocked";
    // The inner folder serves as a witness: if the failed write had removed or replaced the
    // blocking folder, it would be gone.
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(eng::UserFolders::WriteFileAtomic(blocked, "x", &reason));
    EXPECT_NE(reason.find(blocked.string()), std::string::npos) << reason;
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // A failed write also has to clear up its temporary file.
    EXPECT_FALSE(fs::exists(blocked.string() + ".tmp"));
}

// A throwaway profile (the level tool's) writes without waiting for the disk: a file still
// reads back as last written, however its length changed, and the preference store keeps
// its values across a reopen.
TEST(UserFolders, WritesThatDoNotWaitForTheDiskReadBackTheSame) {
    // The durable setting and the preference store are static state shared with other tests, so a
    // destructor restores them even when an ASSERT leaves the test early. Being declared first, it
    // runs last, after the environment guard and the temporary folder have ended.
    struct DurableAgain {
        ~DurableAgain() {
            eng::Prefs::Reset();
            eng::UserFolders::SetDurableWrites(true);
        }
    } durableAgain;
    rwtest::TempDir temp;
    ScopedEnv d("XDG_DATA_HOME", (temp.path() / "data").c_str());
    eng::UserFolders::SetDurableWrites(false);
    const fs::path file = temp.path() / "notices.json";
    std::string reason;
    // The lengths go 19, 5, 0, 7. Bytes left over from a longer text would show after a shorter
    // one, and the empty text must give an empty file, not keep the old content.
    for (const std::string& text : {std::string("a longer first text"), std::string("short"), std::string(),
                                     std::string("sec\0ond", 7)}) {
        ASSERT_TRUE(eng::UserFolders::WriteFileAtomic(file, text, &reason)) << reason;
        EXPECT_EQ(rwtest::ReadFile(file), text);
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    // The blocked case is repeated because giving up the wait for the disk must not give up error
    // reporting.
    const fs::path blocked = temp.path() / "blocked";
    fs::create_directories(blocked / "inside");
    EXPECT_FALSE(eng::UserFolders::WriteFileAtomic(blocked, "x", &reason));
    EXPECT_NE(reason.find(blocked.string()), std::string::npos) << reason;

    // Drops any store opened earlier, so that the next use opens one under the temporary data
    // folder set above.
    eng::Prefs::Reset();
    ASSERT_TRUE(eng::Prefs::SetInt("level", 12));
    ASSERT_TRUE(eng::Prefs::SetString("name", "scratch"));
    // Closing the store between writing and reading makes the values below come from the file, not
    // from memory.
    eng::Prefs::Reset();
    // Checked first, so that a store which could not use its file is told apart from one that lost
    // its values.
    EXPECT_TRUE(eng::Prefs::IsPersistent());
    EXPECT_EQ(eng::Prefs::GetInt("level"), 12);
    EXPECT_EQ(eng::Prefs::GetString("name"), "scratch");
}

} // namespace
