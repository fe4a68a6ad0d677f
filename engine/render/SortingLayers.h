#pragma once
// Sorting layers: a named, ordered list; sprites on a later layer draw over earlier ones.
//
// The default list below is the one place the game's layer names and their order are written
// down; the game may install its own with Set. An unknown name sorts as "Default" and logs
// one warning per name ("Unknown sorting layer '<name>', drawn as Default").
//
// Process-wide configuration (main thread only); tests restore it with Reset.

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
public:
    static constexpr std::string_view DefaultLayer = "Default";
    static constexpr std::string_view UnknownLayerText = "Unknown sorting layer '"; // warning

    // Back to front.
    static const std::vector<std::string>& DefaultList();

    // Replaces the list (back to front). "Default" is added first when missing, so the
    // fallback for unknown names always exists; duplicates keep their first place.
    static void Set(std::vector<std::string> names);
    static void Reset();
    static const std::vector<std::string>& Names();

    // Position in the list, 0 at the back; an unknown name gives Default's position.
    static int Order(std::string_view name);
    static bool Has(std::string_view name);
};

} // namespace eng
