#pragma once
// The asset store: game files (data, layouts, level maps, images, sounds) addressed by a path
// relative to one root folder, usually without the extension: "Data/GameFlow" finds
// "Data/GameFlow.xml".
//
// Lookup tries the path exactly as given, then with each of Extensions appended in order; the
// first regular file wins. A path that already ends in an extension is found by the exact try.
// Paths often come from data files, so an absolute path, a ".." component or an embedded NUL
// is refused (error logged, nothing returned) and nothing outside the root is ever read.
//
// Text is cached by the requested path: a second load of the same path does not touch the
// disk until ClearCache or SetRoot. Missing assets are not cached, and each failed load writes
// exactly one log line.
//
// The root is chosen once at start-up (SetRoot, normally with FindDefaultRoot or the app's
// --assets option); until then the first lookup uses FindDefaultRoot(nullptr).
//
// Main thread only: the cache and the root are unguarded statics.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Assets {
public:
    // Log texts; each is followed by the requested path (and, for parse errors, the details).
    static constexpr std::string_view NotFoundText = "Asset not found: ";             // warning
    static constexpr std::string_view UnsafePathText = "Unsafe asset path refused: "; // error
    static constexpr std::string_view ReadFailedText = "Asset could not be read: ";   // error
    // "XML parse error in <path>: <description> at offset <n>"
    static constexpr std::string_view XmlParseErrorText = "XML parse error in "; // error
    // "JSON parse error in <path>: <description>"
    static constexpr std::string_view JsonParseErrorText = "JSON parse error in "; // error

    // Tried in this order after the exact path.
    static constexpr std::array<std::string_view, 5> Extensions = {".xml", ".json", ".txt", ".tmx", ".bytes"};

    // Name of the environment variable that overrides the default root.
    static constexpr const char* RootEnvironmentVariable = "RUNEWICK_ASSETS";

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file every asset root carries at its top. A folder is taken for the game's data by
    // this file, not by its name: a build folder that happens to be called "assets" is not one.
    static constexpr std::string_view MarkerFile = "runewick-data.txt";
    static bool IsRoot(const std::filesystem::path& folder);

    // Where the automatic search looked, and what it found (empty when nothing).
    struct RootSearch {
        std::filesystem::path root;
        std::vector<std::filesystem::path> looked;
    };
    // The root a build or an installed copy should use: $RUNEWICK_ASSETS if set (taken as
    // given, the user asked for it); else, from the executable's folder and up to four folders
    // above it, the first "assets" or "share/runewick" folder that carries the marker (a build
    // tree keeps the executable a few folders below the source's assets, an installed copy
    // keeps its data in <prefix>/share/runewick); else, in developer builds only, the source
    // tree's assets. argv0 may be null or a bare name found through PATH, in which case
    // /proc/self/exe locates the executable.
    static RootSearch SearchRoot(const char* argv0);
    // SearchRoot's answer alone: an empty path when no data was found.
    static std::filesystem::path FindDefaultRoot(const char* argv0);

    // Full path of an asset's file, for assets read by other libraries (images, sounds).
    // Logs like a load when the asset is missing.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view path);
    // A quiet lookup: no warning when the asset is missing.
    static bool Exists(std::string_view path);

    static std::optional<std::string> LoadText(std::string_view path);
    // nullptr when missing or malformed.
    static std::shared_ptr<pugi::xml_document> LoadXml(std::string_view path);
    static std::optional<nlohmann::json> LoadJson(std::string_view path);

    // Names of the entries of a folder under the root (files with their extension, and
    // sub-folders), sorted by byte order; hidden entries (a leading '.') are left out. An
    // empty path lists the root. A missing folder logs NotFoundText and gives an empty list.
    static std::vector<std::string> List(std::string_view folder);

    static void ClearCache();

    // Counts the times the cached texts were dropped (ClearCache, SetRoot). What is made from
    // assets and kept beyond one use (a parsed table, an atlas) is kept with the generation it
    // was read in, and read again once the generation has moved on: it lives exactly as long
    // as the texts it came from would.
    static uint64_t CacheGeneration();
};

} // namespace eng
