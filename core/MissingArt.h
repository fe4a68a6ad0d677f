#pragma once
// Art the game asks for by name and the assets lack: a picture of a scene's template cache or
// of the board's asset cache, a board template or animation. The lookup that gives up goes on
// with its stand-in (an empty object, a white or an invisible picture) and reports the name
// here, which logs one warning per name for the whole process:
//   "Missing art: <kind> <name>"       e.g. "Missing art: board-animation SunburstCursor"
// The text after the prefix is also the entry of the list of names known to be missing
// (tests/data/known_missing_art.txt, one entry a line), so the tests and the game bot tell a
// gap the looks step has still to fill from a new one.
//
// Kinds name where the game looked: the scene's template cache (scene-*), the board's asset
// cache (board-*), a file under the asset root (template, picture, sound, music).
//
// Report may be called from any thread; the rest is plain functions.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rw::core {

class MissingArt {
public:
    static constexpr std::string_view Prefix = "Missing art: "; // warning

    static constexpr std::string_view SceneSprite = "scene-sprite";
    static constexpr std::string_view SceneTemplate = "scene-template";
    static constexpr std::string_view BoardSprite = "board-sprite";
    static constexpr std::string_view BoardPrefab = "board-prefab";
    static constexpr std::string_view BoardAnimation = "board-animation";
    static constexpr std::string_view BoardParticle = "board-particle";
    static constexpr std::string_view BoardBackground = "board-background";
    static constexpr std::string_view BoardChip = "board-chip";
    static constexpr std::string_view Template = "template";
    static constexpr std::string_view Picture = "picture";
    static constexpr std::string_view Sound = "sound";
    static constexpr std::string_view Music = "music";

    // "<kind> <name>": a list entry, and the tail of the warning.
    static std::string Entry(std::string_view kind, std::string_view name);
    // Logs the warning the first time this process meets the entry. An empty name asks for
    // nothing and is not reported.
    static void Report(std::string_view kind, std::string_view name);
    // The entry a log line reports, or nothing when the line is about something else.
    static std::optional<std::string> EntryOf(std::string_view logText);
    // The entries of a list file; blank lines and lines starting with '#' are skipped, and so
    // is white space at either end. Nothing when the file cannot be read.
    static std::optional<std::set<std::string>> ReadList(const std::filesystem::path& file);
};

} // namespace rw::core
