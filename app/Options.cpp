#include "app/Options.h"

#include <charconv>

namespace rw::app {

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
            if (ec != std::errc() || ptr != text.data() + text.size() || n < 1) {
                result.error = "--frames needs a whole number from 1 up, not '" + text + "'";
                return result;
            }
            o.frames = n;
        } else if (arg == "--assets") {
            if (!value(o.assets)) {
                return result;
            }
        } else if (arg == "--script") {
            if (!value(o.script)) {
                return result;
            }
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // The window reads the real keyboard and mouse; a script there would be silently ignored.
    if (!o.script.empty() && !o.headless) {
        result.error = "--script only works with --headless";
    }
    return result;
}

std::string Usage() {
    return "Usage: runewick [options]\n"
           "  --help          show this help and exit\n"
           "  --version       print the version and exit\n"
           "  --headless      run without a window: fixed 1/60 s steps, input from --script;\n"
           "                  runs until --frames or a scripted quit\n"
           "  --frames N      stop after N frames\n"
           "  --assets DIR    read the game's assets from DIR\n"
           "  --script FILE   headless input, one event per line, e.g. \"12 key down Escape\",\n"
           "                  \"30 pointer down 100 200\", \"40 focus lost\", \"90 quit\"\n";
}

} // namespace rw::app
