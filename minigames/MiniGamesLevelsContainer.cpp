/*
 * Fills the level list of each puzzle kind from the asset store and answers how many levels a kind
 * has. LoadShipped reads two folders through LoadFolder and two single files through their
 * parsers, replacing what the container held. Shipped() keeps one static container and runs
 * LoadShipped again when the asset cache's generation number differs from the one it last loaded
 * under.
 */
#include "minigames/MiniGamesLevelsContainer.h"

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::minigames {

namespace {

// Files named level_NN.json of a folder, in number order; a gap in the numbering is an empty
// entry, so the levels after it keep their numbers.
template <typename T, typename Parse>
std::vector<std::optional<T>> LoadFolder(const char* folder, Parse parse) {
    std::vector<std::optional<T>> levels;
    for (const std::string& name : eng::Assets::List(folder)) {
        // The length test comes first, so the substr calls here and below stay inside the name.
        // "level_07.json" gives the digits "07" and index 7; "level_7.json" is too short and is
        // skipped.
        if (name.size() != std::string("level_00.json").size() || name.rfind("level_", 0) != 0 ||
            name.substr(name.size() - 5) != ".json") {
            continue;
        }
        const std::string digits = name.substr(6, 2);
        // std::stoi throws on text such as "ab", so anything but two digits is skipped before it
        // is called.
        if (digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const size_t index = static_cast<size_t>(std::stoi(digits));
        // The list grows to the highest number met, whatever order the names come in: files 00 and
        // 03 alone give four entries, with 1 and 2 empty.
        if (levels.size() <= index) {
            levels.resize(index + 1);
        }
        const std::string path = std::string(folder) + "/" + name;
        if (const auto text = eng::Assets::LoadText(path)) {
            levels[index] = parse(*text, path);
        }
    }
    return levels;
}

} // namespace

void MiniGamesLevelsContainer::LoadShipped() {
    pipesLevelData = LoadFolder<PipesLevelData>(PipesFolder, ParsePipesLevel);
    paintingLevelsData = LoadFolder<InvisiblePaintingLevelData>(NonogramFolder, ParseInvisiblePaintingLevel);
    // Cleared before the read, so a file that is absent or refused by its parser leaves no levels
    // of an earlier load behind.
    gearsLevelData.clear();
    gearWidths.clear();
    if (const auto text = eng::Assets::LoadText(GearsFile)) {
        if (auto file = ParseGearsLevels(*text, GearsFile)) {
            gearWidths = std::move(file->GearWidths);
            gearsLevelData = std::move(file->Levels);
        }
    }
    differencePictures = DifferenceLevelsFile{};
    if (const auto text = eng::Assets::LoadText(DifferenceFile)) {
        if (auto file = ParseDifferenceLevels(*text, DifferenceFile)) {
            differencePictures = std::move(*file);
        }
    }
    differenceMinigGameLevelsAmount = static_cast<int>(differencePictures.DifferenceLevels.size());
    spellcastingLevelData.clear();
    eng::Log::Info("[Minigames] levels: pipes " + std::to_string(pipesLevelData.size()) + ", difference " +
                   std::to_string(differenceMinigGameLevelsAmount) + ", gears " +
                   std::to_string(gearsLevelData.size()) + ", nonogram " + std::to_string(paintingLevelsData.size()));
}

int MiniGamesLevelsContainer::LevelsCount(EMinigameType type) const {
    switch (type) {
    case EMinigameType::Pipes:
        return static_cast<int>(pipesLevelData.size());
    case EMinigameType::Difference:
        return differenceMinigGameLevelsAmount;
    case EMinigameType::Gears:
        return static_cast<int>(gearsLevelData.size());
    case EMinigameType::InvisiblePainting:
        return static_cast<int>(paintingLevelsData.size());
    case EMinigameType::Spellcasting:
        return static_cast<int>(spellcastingLevelData.size());
    case EMinigameType::Ruvureduv:
        return 1;
    case EMinigameType::None:
        break;
    }
    return 0;
}

const MiniGamesLevelsContainer& MiniGamesLevelsContainer::Shipped() {
    // A reload refills this same object, so a returned reference stays good, but pointers into its
    // lists must not be kept across a later call.
    static MiniGamesLevelsContainer shipped;
    static uint64_t generation = 0;
    static bool loaded = false;
    if (!loaded || generation != eng::Assets::CacheGeneration()) {
        shipped.LoadShipped();
        generation = eng::Assets::CacheGeneration();
        loaded = true;
    }
    return shipped;
}

} // namespace rw::minigames
