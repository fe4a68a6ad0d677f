#pragma once
// The level lists of the obstacle puzzles, index = level number, read from the shipped files
// (docs/minigames.md): the pipes and nonogram folders of one file per level, the gears layouts
// and the spot-the-difference pictures of one file each. A level file that cannot be read
// stays in its list as an empty entry, which the boards replace with entry 0, so the numbering
// of the levels after it is kept.
//
// The board scene's asset registry holds one (Shipped()); boards and the obstacles ask it for
// their levels and for how many there are. Main thread only.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "minigames/MinigameBase.h"
#include "minigames/difference/DifferencePuzzle.h"
#include "minigames/gears/GearsPuzzle.h"
#include "minigames/nonogram/InvisiblePaintingLevelData.h"
#include "minigames/pipes/PipesLevelData.h"

namespace rw::minigames {

// The spell-tracing puzzle's level; its board fills the record in.
struct SpellcastingLevelData {};

class MiniGamesLevelsContainer : public eng::Component {
public:
    static constexpr const char* PipesFolder = "Data/Minigames/Pipes";
    static constexpr const char* NonogramFolder = "Data/Minigames/Nonogram";
    static constexpr const char* GearsFile = "Data/Minigames/Gears/GearsLevels.json";
    static constexpr const char* DifferenceFile = "Data/Minigames/Difference/DifferenceLevels.json";

    int differenceMinigGameLevelsAmount = 0;
    std::vector<std::optional<PipesLevelData>> pipesLevelData;
    std::vector<std::optional<GearsLevelData>> gearsLevelData;
    std::vector<std::optional<InvisiblePaintingLevelData>> paintingLevelsData;
    std::vector<std::optional<SpellcastingLevelData>> spellcastingLevelData;

    // What the gears and difference files carry besides their levels: the gear pictures'
    // widths at scale 1, and the pictures with their items (differenceMinigGameLevelsAmount
    // is their number).
    std::vector<float> gearWidths;
    DifferenceLevelsFile differencePictures;

    // Reads every list from the asset store, replacing what was held.
    void LoadShipped();
    // The number of levels of a kind: the list's length, the difference count, 1 for the
    // merge game, 0 for None.
    int LevelsCount(EMinigameType type) const;

    // The shipped lists, read on first use and again once the asset store's cache has moved on.
    static const MiniGamesLevelsContainer& Shipped();
};

} // namespace rw::minigames
