/*
 * Runs eng::Assets against real folders: lookup by extension, caching, refusal of unsafe paths,
 * parse errors, listing and the search for a default root. Root and cache are shared by the whole
 * process, so the fixture swaps the root in for each test and puts the old one back. Tests that
 * write files point the root at their own temporary folder first. Log output is captured too, and
 * a test announces the warnings and errors it provokes before it provokes them.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using rwtest::ReadFile;
using rwtest::ScopedEnv;
using rwtest::WriteFile;



class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before SetRoot replaces it, or TearDown would restore the test data folder instead
        // of the earlier root.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(fs::path(RUNEWICK_TEST_DATA) / "assets");
    }
    void TearDown() override {
        // The root goes back before the log check, so a log failure cannot leave later tests on
        // this test's folder.
        eng::Assets::SetRoot(_savedRoot);
        log.CheckUnexpected();
    }

    rwtest::LogCapture log;
    rwtest::TempDir temp;

private:
    fs::path _savedRoot;
};

TEST_F(Assets, LookupTriesTheExactPathThenEachExtensionInOrder) {
    struct Case {
        const char* path;
        const char* content; // each fixture holds its own file name
    };
    // Order/exact has a file without extension, which beats exact.xml beside it. Order/both has
    // two candidates, and .xml is tried before .json. In Order/level.1 the ".1" does not count as
    // an extension, so .tmx is still appended.
    const Case cases[] = {
        {"Order/exact", "exact"},         {"Order/exact.xml", "exact.xml"}, {"Order/both", "both.xml"},
        {"Order/both.json", "both.json"}, {"Order/data", "data.json"},      {"Order/text", "text.txt"},
        {"Order/map", "map.tmx"},         {"Order/blob", "blob.bytes"},     {"Order/level.1", "level.1.tmx"},
        {"Order/dir", "dir.json"}, // a folder of that name is not an asset
        {"Order/dir/inner", "inner.txt"}, {"./Order/both", "both.xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::Assets::LoadText(c.path).value_or("<none>"), c.content) << c.path;
        EXPECT_TRUE(eng::Assets::Exists(c.path)) << c.path;
    }
    auto file = eng::Assets::ResolvePath("Order/map");
    ASSERT_TRUE(file);
    // Compares the identity of the files and not the spelling of the paths, so a relative or
    // differently written result passes too.
    EXPECT_TRUE(fs::equivalent(*file, fs::path(RUNEWICK_TEST_DATA) / "assets/Order/map.tmx"));
}

TEST_F(Assets, XmlAndJsonLoadByPathWithoutExtension) {
    auto flow = eng::Assets::LoadXml("Data/GameFlow");
    ASSERT_TRUE(flow);
    EXPECT_STREQ(flow->child("flow").attribute("start").value(), "Splash");
    EXPECT_STREQ(flow->child("flow").child("scene").next_sibling("scene").attribute("name").value(),
                 "MainMenu");

    auto balance = eng::Assets::LoadJson("Data/Balance");
    ASSERT_TRUE(balance);
    EXPECT_EQ((*balance)["startGems"], 25);
    EXPECT_EQ((*balance)["levels"].size(), 3u);
}

TEST_F(Assets, SecondLoadIsServedFromTheCacheUntilCleared) {
    eng::Assets::SetRoot(temp.path());
    WriteFile(temp.path() / "Data/Shop.xml", "<shop items=\"1\"/>");
    EXPECT_EQ(eng::Assets::LoadText("Data/Shop"), "<shop items=\"1\"/>");

    // Changed on disk and then removed: the cache still answers, for text and parsed loads.
    WriteFile(temp.path() / "Data/Shop.xml", "<shop items=\"2\"/>");
    EXPECT_EQ(eng::Assets::LoadText("Data/Shop"), "<shop items=\"1\"/>");
    fs::remove(temp.path() / "Data/Shop.xml");
    // This is the first XML load of the shop, and its file is already gone, so the document can
    // only be built from the text that LoadText cached.
    auto doc = eng::Assets::LoadXml("Data/Shop");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->child("shop").attribute("items").as_int(), 1);

    eng::Assets::ClearCache();
    // Announced before the load, and only reachable because ClearCache dropped the text: the file
    // was removed above.
    log.ExpectWarning("Asset not found: Data/Shop");
    EXPECT_FALSE(eng::Assets::LoadText("Data/Shop"));

    // A missing asset is not remembered as missing.
    WriteFile(temp.path() / "Data/Shop.xml", "<shop items=\"3\"/>");
    EXPECT_EQ(eng::Assets::LoadText("Data/Shop"), "<shop items=\"3\"/>");
    // The path is the same as before, yet the call still empties the cache: items="3" was cached
    // by the load above, and the next load must read 4 from disk.
    eng::Assets::SetRoot(temp.path());
    WriteFile(temp.path() / "Data/Shop.xml", "<shop items=\"4\"/>");
    EXPECT_EQ(eng::Assets::LoadText("Data/Shop"), "<shop items=\"4\"/>") << "a new root starts a new cache";
}

TEST_F(Assets, MissingAssetGivesNothingAndOneWarningPerLoad) {
    const std::string expected = std::string(eng::Assets::NotFoundText) + "Data/Nope";
    log.ExpectWarning(expected);
    EXPECT_FALSE(eng::Assets::LoadText("Data/Nope"));
    EXPECT_EQ(log.Count(expected), 1);
    EXPECT_EQ(eng::Assets::LoadXml("Data/Nope"), nullptr);
    EXPECT_FALSE(eng::Assets::LoadJson("Data/Nope"));
    EXPECT_FALSE(eng::Assets::ResolvePath("Data/Nope"));
    // One warning from LoadText, then one each from LoadXml, LoadJson and ResolvePath: 1 + 3 = 4.
    // The text is identical each time and the single ExpectWarning covers them all.
    EXPECT_EQ(log.Count(expected), 4);
    EXPECT_FALSE(eng::Assets::Exists("Data/Nope"));
    EXPECT_EQ(log.lines().size(), 4u) << "Exists is a quiet question";
}

TEST_F(Assets, PathsLeavingTheRootAreRefused) {
    // A real file sits just outside the root, so a path that slipped through would load it.
    eng::Assets::SetRoot(temp.path() / "root");
    WriteFile(temp.path() / "root/Data/..notes.txt", "inside");
    WriteFile(temp.path() / "outside.txt", "secret");
    log.ExpectError(std::string(eng::Assets::UnsafePathText));

    // "Data/.." is refused although it would only lead back to the root itself. The last entry is
    // joined from pieces because a literal converted to std::string would end at its first NUL.
    const std::string unsafe[] = {
        "../outside",
        "Data/../../outside",
        "..",
        "Data/..",
        (temp.path() / "outside").string(),
        "/etc/hostname",
        // Cut at the NUL by the file system, this would name a file that exists.
        std::string("Data/..notes.txt") + '\0' + ".png",
    };
    for (const auto& path : unsafe) {
        // Empties the captured lines so that the count below belongs to this path alone.
        log.Clear();
        EXPECT_FALSE(eng::Assets::LoadText(path)) << path;
        EXPECT_FALSE(eng::Assets::Exists(path)) << path;
        EXPECT_FALSE(eng::Assets::ResolvePath(path)) << path;
        // LoadText, Exists and ResolvePath each log the refusal once. Exists is quiet about an
        // absent asset but not about an unsafe path.
        EXPECT_EQ(log.Count(eng::Assets::UnsafePathText), 3) << path;
        // A refused path must not also be reported as not found; the two outcomes stay distinct in
        // the log.
        EXPECT_FALSE(log.Contains(eng::Assets::NotFoundText)) << path;
    }
    EXPECT_TRUE(eng::Assets::List("../").empty());

    // Names that merely start with dots are ordinary files.
    EXPECT_EQ(eng::Assets::LoadText("Data/..notes"), "inside");
}

TEST_F(Assets, ParseErrorsAreLoggedWithPathAndDetail) {
    log.ExpectError(std::string(eng::Assets::XmlParseErrorText) + "Broken/Bad: ");
    // The extension is needed here: the bare name Broken/Bad resolves to the file that LoadXml
    // reads. Messages repeat the path as the caller wrote it, so the XML one has no extension.
    log.ExpectError(std::string(eng::Assets::JsonParseErrorText) + "Broken/Bad.json: ");
    EXPECT_EQ(eng::Assets::LoadXml("Broken/Bad"), nullptr);
    // The offset, and the line and column further down, depend on the fixture files byte by byte;
    // editing the text ahead of the fault moves them.
    EXPECT_TRUE(log.Contains("XML parse error in Broken/Bad: Start-end tags mismatch at offset 29"));
    EXPECT_FALSE(eng::Assets::LoadJson("Broken/Bad.json"));
    EXPECT_TRUE(log.Contains("JSON parse error in Broken/Bad.json: "));
    EXPECT_TRUE(log.Contains("parse error at line 1, column 20"));
}

TEST_F(Assets, ListGivesTheSortedNamesOfAFolder) {
    eng::Assets::SetRoot(temp.path());
    for (const char* name : {"b.tmx", "a.tmx", "10.tmx", "B.tmx", ".keep", "sub/x.txt"}) {
        WriteFile(temp.path() / "Levels" / name, "x");
    }
    // Names sort by character code, so digits come before capitals and capitals before small
    // letters, and "10.tmx" leads. The dot file .keep is left out, while the subfolder appears by
    // its bare name.
    EXPECT_EQ(eng::Assets::List("Levels"),
              (std::vector<std::string>{"10.tmx", "B.tmx", "a.tmx", "b.tmx", "sub"}));
    // A trailing slash is accepted, and the names are relative to the listed folder, not to the
    // root.
    EXPECT_EQ(eng::Assets::List("Levels/sub/"), std::vector<std::string>{"x.txt"});
    EXPECT_EQ(eng::Assets::List(""), std::vector<std::string>{"Levels"});

    log.ExpectWarning("Asset not found: Missing");
    EXPECT_TRUE(eng::Assets::List("Missing").empty());
}

TEST_F(Assets, DefaultRootIsTheEnvironmentThenTheNearestMarkedDataFolderAboveTheExecutable) {
    WriteFile(temp.path() / "game/bin/runewick", "");
    const std::string exe = (temp.path() / "game/bin/runewick").string();
    {
        ScopedEnv env(eng::Assets::RootEnvironmentVariable, "/somewhere/assets");
        // The variable's value comes back as given; nothing in this test creates that folder or
        // puts a marker in it.
        EXPECT_EQ(eng::Assets::FindDefaultRoot(exe.c_str()), fs::path("/somewhere/assets"));
    }
    ScopedEnv env(eng::Assets::RootEnvironmentVariable, nullptr);
    // Searches afresh on each call, since the test adds folders and markers between calls.
    const auto found = [&] { return eng::Assets::SearchRoot(exe.c_str()); };
    // fs::equivalent can throw for a path that does not exist, so an empty root and an absent
    // folder are ruled out first. A false result means only "not this folder": the search might
    // still find a root somewhere higher up.
    const auto isFoundAt = [&](const fs::path& expected) {
        const fs::path root = found().root;
        return !root.empty() && fs::exists(expected) && fs::equivalent(root, expected);
    };

    // A folder named "assets" without the marker (a build folder, say) is passed over.
    fs::create_directories(temp.path() / "game/bin/assets");
    EXPECT_FALSE(isFoundAt(temp.path() / "game/bin/assets"));
    // The list holds rejected candidates as well: bin/assets exists without a marker, and
    // share/runewick does not exist yet. They are compared by spelling, so the search must build
    // its paths from the executable path as given.
    const std::vector<fs::path> looked = found().looked;
    EXPECT_NE(std::find(looked.begin(), looked.end(), temp.path() / "game/bin/assets"), looked.end());
    EXPECT_NE(std::find(looked.begin(), looked.end(), temp.path() / "game/share/runewick"), looked.end());

    // An installed copy keeps its data in <prefix>/share/runewick; the nearest marked folder wins.
    WriteFile(temp.path() / "game/share/runewick" / eng::Assets::MarkerFile, "");
    EXPECT_TRUE(isFoundAt(temp.path() / "game/share/runewick"));
    // The marker in share/runewick stays in place, so both folders now qualify and the one closer
    // to the executable has to win.
    WriteFile(temp.path() / "game/bin/assets" / eng::Assets::MarkerFile, "");
    EXPECT_TRUE(isFoundAt(temp.path() / "game/bin/assets"));

    // The shipped data carries its marker, so a build tree finds it.
    EXPECT_TRUE(eng::Assets::IsRoot(RUNEWICK_SOURCE_ASSETS));
}

} // namespace
