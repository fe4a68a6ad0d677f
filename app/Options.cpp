/*
 * Turns the command line into an Options value, supplies the help text and picks the folder the
 * game's data is read from. ParseOptions walks the arguments once, stops at the first bad one, and
 * after the walk checks the options that depend on each other. ChooseAssetRoot then takes those
 * Options and either accepts the --assets folder or falls back on the engine's search. Failures
 * come back as text in the result's error field, so a caller has to test that before using the
 * rest.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "engine/core/Assets.h"

namespace rw::app {

namespace {

// Below this the board and its HUD are too small to read; above it no display could show it.
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

// The whole text must be the number: "720p" parses as 720 but stops at the p, so it is refused,
// and a number too big for int fails through ec. out is written only on success.
bool ParseSide(std::string_view text, int& out) {
    int n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n < kMinWindowSide ||
        n > kMaxWindowSide) {
        return false;
    }
    out = n;
    return true;
}

} // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop's own
        // step then passes over it. An empty argument counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--help") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frames") {
            std::string text;
            if (!value(text)) {
                return result;
            }
            long long n = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // Zero is refused because Options::frames uses 0 for "no limit". Trailing text such as
            // "60fps" leaves ptr short of the end and fails too.
            if (ec != std::errc() || ptr != text.data() + text.size() || n < 1) {
                result.error = "--frames needs a whole number from 1 up, not '" + text + "'";
                return result;
            }
            // A repeated option overwrites the earlier one: "--frames 5 --frames 9" leaves 9.
            o.frames = n;
        } else if (arg == "--assets") {
            if (!value(o.assets)) {
                return result;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) {
                return result;
            }
        } else if (arg == "--window") {
            std::string text;
            if (!value(text)) {
                return result;
            }
            // The first x splits the text, so "1280x720x2" fails on its second half, "720x2". The
            // npos test has to come first: npos + 1 wraps to 0, and a plain "800" would otherwise
            // be read as 800 by 800.
            const size_t x = text.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
                !ParseSide(std::string_view(text).substr(x + 1), h)) {
                result.error = "--window needs WIDTHxHEIGHT in pixels, each from " +
                               std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                               ", not '" + text + "'";
                return result;
            }
            o.windowWidth = w;
            o.windowHeight = h;
            // Kept apart from the sizes because an explicit 1280x720 looks the same as the
            // defaults.
            o.windowSizeGiven = true;
        } else if (arg == "--cheats") {
#if RUNEWICK_DEV_TOOLS
            o.cheats = true;
#else
            result.error = "--cheats exists only in developer builds";
            return result;
#endif
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // The window reads the real keyboard and mouse; a script there would be silently ignored.
    if (!o.script.empty() && !o.headless) {
        result.error = "--script only works with --headless";
    } else if (o.windowSizeGiven && o.headless) {
        result.error = "--window only works without --headless";
    }
    return result;
}

std::string Usage() {
    // The default window size is typed out here and must be kept in step with the defaults in
    // Options. The --cheats line below depends on the same macro as its parsing.
    std::string usage = "Usage: runewick [options]\n"
           "  --help          show this help and exit\n"
           "  --version       print the version and exit\n"
           "  --headless      run without a window: fixed 1/60 s steps, input from --script;\n"
           "                  runs until --frames or a scripted quit\n"
           "  --frames N      stop after N frames\n"
           "  --assets DIR    read the game's assets from DIR\n"
           "  --window WxH    open the window at W x H pixels (default 1280x720)\n"
           "  --script FILE   headless input, one event per line, e.g. \"12 key down Escape\",\n"
           "                  \"30 pointer down 100 200\", \"40 focus lost\", \"90 quit\"\n";
#if RUNEWICK_DEV_TOOLS
    usage += "  --cheats        developer cheat mode, switched on as each board starts\n";
#endif
    return usage;
}

AssetRoot ChooseAssetRoot(const Options& options, const char* argv0) {
    AssetRoot result;
    const std::string marker = std::string(eng::Assets::MarkerFile);
    // Fills the shared result and hands back a copy with root still empty, which is how main()
    // recognises the failure.
    auto notThere = [&](const std::filesystem::path& folder, std::string_view chosenBy) {
        result.error = "the game's data was not found in '" + folder.string() + "' (" +
                       std::string(chosenBy) + "; a folder with " + marker + ")";
        result.exitCode = 1;
        return result;
    };
    if (!options.assets.empty()) {
        std::error_code ec;
        // The error_code overload reports a path that cannot be examined as false instead of
        // throwing, so it ends in the same message as a path that is no folder.
        if (!std::filesystem::is_directory(options.assets, ec)) {
            result.error = "--assets needs a folder, not '" + options.assets + "'";
            result.exitCode = 2;
            return result;
        }
        if (!eng::Assets::IsRoot(options.assets)) {
            return notThere(options.assets, "given by --assets");
        }
        result.root = options.assets;
        return result;
    }
    const eng::Assets::RootSearch search = eng::Assets::SearchRoot(argv0);
    // An empty root means the search settled on nothing, so the message lists each place it tried
    // on a line of its own.
    if (search.root.empty()) {
        result.error = "the game's data was not found (a folder with " + marker + "). Looked in:\n";
        for (const std::filesystem::path& place : search.looked) {
            result.error += "  " + place.string() + "\n";
        }
        result.error +=
            "Pass --assets FOLDER or set " + std::string(eng::Assets::RootEnvironmentVariable) + ".";
        result.exitCode = 1;
        return result;
    }
    // The search takes the environment's folder as given: it is checked here like --assets.
    if (!eng::Assets::IsRoot(search.root)) {
        return notThere(search.root, "set by " + std::string(eng::Assets::RootEnvironmentVariable));
    }
    result.root = search.root;
    return result;
}

} // namespace rw::app
