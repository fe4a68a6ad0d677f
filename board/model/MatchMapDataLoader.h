#pragma once
// The summary reader of a level file: counts what a level holds (veins, chests, buried items,
// goal ground tiles, crates and dirt), its type, target score and fewest moves, without
// building a board. It reads the map in the parse-only form, so the whole read happens in the
// constructor, and the callback runs before the constructor returns, exactly once.
//
// A level that cannot be read (a missing asset, a map that fails to load) still calls back,
// with Failed() set and Error() giving the reason (also logged); its counts are then those of
// an empty level, and a caller keeping summaries should not store it.

#include <functional>
#include <string>
#include <string_view>

#include "profile/BoardRecords.h"

namespace rw::board {

namespace Mapweave {
class Map;
}

class MatchMapDataLoader {
public:
    using ReadCompleteCallback = std::function<void(MatchMapDataLoader&)>;

    static constexpr std::string_view LevelsFolder = "Levels/";
    // Error: the text, then the level's name.
    static constexpr std::string_view MissingLevelText = "Level file not found: ";

    MatchMapDataLoader(std::string levelName, ReadCompleteCallback readCompleteCallback, int levelNumber);
    MatchMapDataLoader(const MatchMapDataLoader&) = delete;
    MatchMapDataLoader& operator=(const MatchMapDataLoader&) = delete;

    int ResourseVeinsCount = 0;
    int RocksCount = 0;
    int GroundTilesCount = 0;
    int TreasureChestsCount = 0;
    bool IsGoldChest = false;
    int CratesAndDirts = 0;
    rw::profile::BoardType LevelType = rw::profile::BoardType::Normal;
    rw::profile::ScoresData Scores;
    int LevelNumber = 0;
    int FewestMoves = 0;

    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    const std::string& LevelName() const { return _levelName; }

    // Counts the map's contents (null: a level that could not be read), then calls back.
    void OnMapLoaded(const Mapweave::Map* map);

private:
    ReadCompleteCallback _readCompleteCallback;
    std::string _levelName;
    std::string _error;
};

} // namespace rw::board
