#pragma once
// The obstacles' data file ("Data/Obstacles", assets/Data/Obstacles.xml): per obstacle type, how
// it is opened, the item that opens it, its sound and its decorative effects.
//
//   <Obstacles>
//     <Obstacle type="lians" required="Item" itemName="OB_machete" unlockSound="vines_cut"
//               particles="LastLevelTileEffect 0 0.4 l 0 0/Portal 0 0 u 0 0"/>
//   </Obstacles>
//
// The root's children named Obstacle are read in file order; a type listed twice is applied
// twice (the later element's fields win, the effects of both add up). Every element carries all
// five attributes; an element that lacks one is skipped with a warning naming the element and
// the attribute. `particles` is a "/"-separated list of entries of six blank-separated fields:
// template, x, y, phase ("l" locked only, "u" opened only, anything else both), xf, yf. The
// numbers are read with a '.' decimal point whatever the process locale; an entry that does not
// have six fields or whose number does not parse is skipped with a warning, the rest of the
// element is kept. An empty or blank list means no effects.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/BoardRecords.h"

namespace rw::rules {

struct ObstacleTypeData {
    std::string Type;
    std::string Required;
    std::string ItemName;
    std::string UnlockSound;
    std::vector<rw::profile::ObstaclesParticlesData> Particles;
};

struct ObstaclesData {
    static constexpr std::string_view Path = "Data/Obstacles";
    // Warnings, followed by what was skipped.
    static constexpr std::string_view MissingAttributeText = "Data/Obstacles: skipped an Obstacle element without ";
    static constexpr std::string_view BadEntryText = "Data/Obstacles: skipped the effect entry ";
    static constexpr std::string_view UnreadableText = "Data/Obstacles: the file cannot be read: ";

    // The elements of the file's text, in file order; nothing for a text that is no XML.
    static std::vector<ObstacleTypeData> Parse(std::string_view text);
    // The effect list of one element.
    static std::vector<rw::profile::ObstaclesParticlesData> ParseParticles(std::string_view list);
    // A number written with a '.' decimal point, whole text; nullopt otherwise.
    static std::optional<float> ParseFloat(std::string_view text);
    // The shipped file, read through the asset store; nothing (and a warning) when missing.
    static std::vector<ObstacleTypeData> Load();
};

} // namespace rw::rules
