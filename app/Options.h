#pragma once
// The command line of `runewick`, parsed without side effects so it can be tested: main()
// prints, exits and starts the game from the result.

#include <filesystem>
#include <string>
#include <vector>

namespace rw::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    long long frames = 0;   // stop after this many frames; 0 runs until the game quits
    std::string assets;     // the asset root; empty picks the default
    std::string script;     // input script for the headless backend
    int windowWidth = 1280; // the window's first size, in pixels (--window)
    int windowHeight = 720;
    bool windowSizeGiven = false; // the headless backend has no window to size
    bool cheats = false;          // developer builds: each board scene switches cheat mode on
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line was good
    bool ok() const { return error.empty(); }
};

// The arguments after the program name. The first unknown option, missing or bad value ends
// parsing with an error; help and version are only honoured on a good command line.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

std::string Usage();

// The folder the game reads its data from: --assets DIR when given, else the default search
// ($RUNEWICK_ASSETS, then beside the executable). Whichever it is must hold the game's data
// (its marker file): a folder without it would start a game with nothing to show. On failure
// root is empty and error names the folder (or where the search looked); exitCode is 2 for an
// --assets that is no folder (a bad command line) and 1 when the data is not there.
struct AssetRoot {
    std::filesystem::path root;
    std::string error;
    int exitCode = 0;
};
AssetRoot ChooseAssetRoot(const Options& options, const char* argv0);

} // namespace rw::app
