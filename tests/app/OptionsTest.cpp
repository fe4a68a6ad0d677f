/*
 * Checks how command-line arguments become options and how those options, or an environment
 * variable, lead to the folder the game's data is read from. Parsing is tested on argument lists
 * alone: good ones are compared field by field, and bad ones run through a table of expected error
 * texts. The folder choice is tested on real files in a temporary directory, by its root, exit
 * code and error text. The tests share no state of their own, but the last one changes the process
 * environment, so its order of steps matters.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"

namespace {

using rw::app::ParseOptions;

TEST(AppOptions, GoodCommandLines) {
    auto none = ParseOptions({});
    ASSERT_TRUE(none.ok()) << none.error;
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.frames, 0) << "no limit unless asked";

    // Every option that takes a value is given together with --headless here except --window,
    // which is refused beside it and so gets its own call below.
    auto all = ParseOptions({"--headless", "--frames", "120", "--assets", "/tmp/a", "--script", "in.txt"});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.frames, 120);
    EXPECT_EQ(all.options.assets, "/tmp/a");
    EXPECT_EQ(all.options.script, "in.txt");
    EXPECT_FALSE(all.options.help);

    // --help comes after a complete option and its value, so parsing has to carry on past the 5 to
    // see it.
    EXPECT_TRUE(ParseOptions({"--frames", "5", "--help"}).options.help);
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
    EXPECT_EQ(ParseOptions({"--frames", "5", "--frames", "7"}).options.frames, 7) << "the last one counts";

#if RUNEWICK_DEV_TOOLS
    EXPECT_FALSE(none.options.cheats);
    EXPECT_TRUE(ParseOptions({"--cheats"}).options.cheats);
    EXPECT_NE(rw::app::Usage().find("--cheats"), std::string::npos);
#else
    EXPECT_FALSE(ParseOptions({"--cheats"}).ok()) << "a player's build has no cheats";
#endif

    EXPECT_EQ(none.options.windowWidth, 1280);
    EXPECT_EQ(none.options.windowHeight, 720);
    auto window = ParseOptions({"--window", "1920x1080"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.windowWidth, 1920);
    EXPECT_EQ(window.options.windowHeight, 1080);
}

// Each row must fail with an error that contains the given text. The rows cover unknown options,
// missing or empty values, malformed or out-of-range numbers, and pairs of options that contradict
// each other.
TEST(AppOptions, BadCommandLinesAreErrors) {
    const struct {
        std::vector<std::string> args;
        // Looked for anywhere in the message, so a row may hold just its telling part: "not '12x'"
        // proves that the rejected value is quoted back whole.
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--help", "extra"}, "unknown option 'extra'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", ""}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 up, not '0'"},
        {{"--frames", "-4"}, "not '-4'"},
        {{"--frames", "12x"}, "not '12x'"},
        {{"--frames", "1.5"}, "not '1.5'"},
        {{"--frames", "99999999999999999999"}, "not '99999999999999999999'"},
        {{"--assets"}, "--assets needs a value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--script", "in.txt"}, "--script only works with --headless"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "1920"}, "not '1920'"},
        {{"--window", "1920x"}, "not '1920x'"},
        {{"--window", "x1080"}, "not 'x1080'"},
        {{"--window", "1920X1080"}, "not '1920X1080'"},
        {{"--window", "1920x1080x2"}, "not '1920x1080x2'"},
        {{"--window", "-1280x720"}, "not '-1280x720'"},
        {{"--window", "0x0"}, "not '0x0'"},
        {{"--window", "99999999999x720"}, "not '99999999999x720'"},
        {{"--headless", "--window", "1920x1080"}, "--window only works without --headless"},
    };
    for (const auto& c : cases) {
        auto parsed = ParseOptions(c.args);
        // front() needs at least one argument, so a row with an empty list must not be added.
        EXPECT_FALSE(parsed.ok()) << c.args.front();
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

// A folder the player names must hold the game's data, as the default search demands: a game
// started on an empty folder could only show an empty window and would still exit 0.
TEST(AppOptions, TheAssetFolderMustHoldTheGamesData) {
    rwtest::TempDir temp;
    const std::filesystem::path data = temp.path() / "data";
    const std::filesystem::path empty = temp.path() / "empty";
    std::filesystem::create_directories(empty);
    // The marker file is what sets this folder apart from the empty one; its contents are not
    // compared here.
    rwtest::WriteFile(data / std::string(eng::Assets::MarkerFile), "runewick\n");
    rwtest::WriteFile(temp.path() / "file.txt", "not a folder");
    auto with = [](const std::filesystem::path& assets) {
        rw::app::Options options;
        options.assets = assets.string();
        return rw::app::ChooseAssetRoot(options, nullptr);
    };

    const rw::app::AssetRoot good = with(data);
    EXPECT_EQ(good.root, data);
    EXPECT_EQ(good.exitCode, 0);

    // An existing folder without the marker gives exit code 1 and an empty root, while a path that
    // is not a folder gives 2 below.
    const rw::app::AssetRoot refused = with(empty);
    EXPECT_TRUE(refused.root.empty());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.error.find("data was not found in '" + empty.string() + "'"), std::string::npos)
        << refused.error;

    const rw::app::AssetRoot file = with(temp.path() / "file.txt");
    EXPECT_EQ(file.exitCode, 2) << "a bad command line";
    EXPECT_NE(file.error.find("--assets needs a folder"), std::string::npos);

    // The environment's folder is the player's choice too, and checked the same way.
    rwtest::ScopedEnv env(eng::Assets::RootEnvironmentVariable, empty.c_str());
    // With no folder in the options, the variable decides. The error has to name both the folder
    // and the variable, so that the player can tell where the bad path came from.
    const rw::app::AssetRoot fromEnv = rw::app::ChooseAssetRoot({}, nullptr);
    EXPECT_EQ(fromEnv.exitCode, 1);
    EXPECT_NE(fromEnv.error.find(empty.string()), std::string::npos);
    EXPECT_NE(fromEnv.error.find(eng::Assets::RootEnvironmentVariable), std::string::npos);
    // Sets the same variable again while env is still alive. Locals are destroyed in reverse
    // order, so envData goes first, then env, and the temporary folder last.
    rwtest::ScopedEnv envData(eng::Assets::RootEnvironmentVariable, data.c_str());
    EXPECT_EQ(rw::app::ChooseAssetRoot({}, nullptr).root, data);
}

} // namespace
