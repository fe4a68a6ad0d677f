#include "app/Options.h"

#include <gtest/gtest.h>

namespace {

using rw::app::ParseOptions;

TEST(AppOptions, GoodCommandLines) {
    auto none = ParseOptions({});
    ASSERT_TRUE(none.ok()) << none.error;
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.frames, 0) << "no limit unless asked";

    auto all = ParseOptions({"--headless", "--frames", "120", "--assets", "/tmp/a", "--script", "in.txt"});
    ASSERT_TRUE(all.ok()) << all.error;
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.frames, 120);
    EXPECT_EQ(all.options.assets, "/tmp/a");
    EXPECT_EQ(all.options.script, "in.txt");
    EXPECT_FALSE(all.options.help);

    EXPECT_TRUE(ParseOptions({"--frames", "5", "--help"}).options.help);
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
    EXPECT_EQ(ParseOptions({"--frames", "5", "--frames", "7"}).options.frames, 7) << "the last one counts";

    EXPECT_EQ(none.options.windowWidth, 1280);
    EXPECT_EQ(none.options.windowHeight, 720);
    auto window = ParseOptions({"--window", "1920x1080"});
    ASSERT_TRUE(window.ok()) << window.error;
    EXPECT_EQ(window.options.windowWidth, 1920);
    EXPECT_EQ(window.options.windowHeight, 1080);
}

TEST(AppOptions, BadCommandLinesAreErrors) {
    const struct {
        std::vector<std::string> args;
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
        EXPECT_FALSE(parsed.ok()) << c.args.front();
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

} // namespace
