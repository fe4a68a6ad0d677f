/*
 * Loads one level's text, parses it in the map's parse-only form and reduces the layers to a
 * handful of totals. The constructor drives everything: it reads the asset, lets the map parse it,
 * and each of its paths ends in OnMapLoaded, which fills the public fields and then hands the
 * object to the callback. A failure travels the same road with a null map, after the reason has
 * been stored, so the callback can tell it from an empty level.
 */
#include "board/model/MatchMapDataLoader.h"

#include <optional>

#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace rw::board {

namespace {

constexpr std::string_view VeinTypeProperty = "veintype";
constexpr std::string_view GoldenKeyValue = "goldenkey";
constexpr std::string_view ScoresProperty = "scores";
constexpr std::string_view FewestMovesProperty = "fewestmoves";
constexpr std::string_view LevelTypeProperty = "leveltype";
constexpr std::string_view CaveValue = "cave";
constexpr std::string_view ChallengeValue = "challenge";

// Visits the cells row by row and skips those without a tile, so the callbacks below get a
// reference and need no null check.
template <typename Fn> void ForEachTile(const Mapweave::TileLayer& layer, Fn&& fn) {
    const Mapweave::TileGrid& grid = layer.Tiles;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (const Mapweave::Tile* tile = grid(x, y)) {
                fn(*tile);
            }
        }
    }
}

bool IsOneOf(const std::string& value, std::initializer_list<std::string_view> values) {
    for (std::string_view v : values) {
        if (value == v) {
            return true;
        }
    }
    return false;
}

} // namespace

// The callback runs while this object is still being constructed, so a caller's own variable for
// the loader is not set yet; the callback should work through the reference it receives.
MatchMapDataLoader::MatchMapDataLoader(std::string levelName, ReadCompleteCallback readCompleteCallback,
                                       int levelNumber)
    : LevelNumber(levelNumber), _readCompleteCallback(std::move(readCompleteCallback)),
      _levelName(std::move(levelName)) {
    // The member is read here, not the parameter, which has been moved from. A level named "a" is
    // looked up as "Levels/a".
    const std::optional<std::string> text = eng::Assets::LoadText(eng::Cat(LevelsFolder, _levelName));
    if (!text) {
        _error = eng::Cat(MissingLevelText, _levelName);
        // The error is stored before OnMapLoaded runs, since the callback asks Failed(), which
        // only tests whether this text is empty.
        eng::Log::Error(_error);
        OnMapLoaded(nullptr);
        // Without this return the text would be dereferenced while empty, and the callback could
        // run a second time.
        return;
    }
    // The parse-only map reports before its constructor returns, so it need not outlive it.
    Mapweave::Map map(_levelName, *text, true, [this](Mapweave::Map& loaded) {
        if (loaded.Failed()) {
            // The map has logged its reason already.
            _error = loaded.Error();
            OnMapLoaded(nullptr);
        } else {
            OnMapLoaded(&loaded);
        }
    });
}

// The totals are added to the fields and not reset first, so this is meant to run once per object;
// a second call would count on top of the first.
void MatchMapDataLoader::OnMapLoaded(const Mapweave::Map* map) {
    using rw::profile::BoardType;
    LevelType = BoardType::Normal;
    // Set for a null map too, so a level that could not be read carries a score record built from
    // 0.
    Scores = rw::profile::ScoresData(map ? map->GetPropertyAsInt(ScoresProperty) : 0);
    if (map) {
        // Without the property the field keeps its initial 0.
        if (map->HasProperty(FewestMovesProperty)) {
            FewestMoves = map->GetPropertyAsInt(FewestMovesProperty);
        }
        const std::string levelType = map->GetPropertyAsString(LevelTypeProperty);
        // The comparison is exact, letter case included; a value that is neither "cave" nor
        // "challenge" leaves the type Normal.
        if (levelType == CaveValue) {
            LevelType = BoardType::Cave;
        } else if (levelType == ChallengeValue) {
            LevelType = BoardType::Challenge;
        }

        for (const auto& layerPtr : map->Layers) {
            // The map's list can hold other kinds of layer; those give null here and are passed
            // over.
            const auto* layer = dynamic_cast<const Mapweave::TileLayer*>(layerPtr.get());
            if (!layer) {
                continue;
            }
            // Several layers may share this name, and their tiles then add up in the same total.
            const std::string& name = layer->NameWithoutIndex;
            if (name == MatchConsts::CELL_RESOURCE_VEINS) {
                ForEachTile(*layer, [&](const Mapweave::Tile& tile) {
                    ResourseVeinsCount += tile.HasProperty(VeinTypeProperty) ? 1 : 0;
                });
            } else if (name == MatchConsts::CELL_TREASURECHESTS) {
                ForEachTile(*layer, [&](const Mapweave::Tile& tile) {
                    if (tile.HasProperty(MatchConsts::CELL_CHESTTYPE)) {
                        ++TreasureChestsCount;
                        // Once true it stays true: with two chests, the first "goldenkey" and the
                        // second something else, the count is 2 and the flag is still set.
                        IsGoldChest = IsGoldChest ||
                                      tile.GetPropertyAsString(MatchConsts::CELL_CHESTTYPE) == GoldenKeyValue;
                    }
                });
            } else if (name == MatchConsts::CELL_ITEMS) {
                ForEachTile(*layer, [&](const Mapweave::Tile& tile) {
                    RocksCount += tile.HasProperty(MatchConsts::CELL_RUNE) ? 1 : 0;
                });
            } else if (name == MatchConsts::CELL_MAIN || name == MatchConsts::CELL_NEW) {
                ForEachTile(*layer, [&](const Mapweave::Tile& tile) {
                    const std::string type = tile.GetPropertyAsString(MatchConsts::CELL_TYPE);
                    GroundTilesCount += IsOneOf(type, {MatchConsts::CELL_DIRT, MatchConsts::CELL_GRASS,
                                                       MatchConsts::CELL_SAND})
                                            ? 1
                                            : 0;
                });
            } else if (name == MatchConsts::CELL_BLOCKERS) {
                ForEachTile(*layer, [&](const Mapweave::Tile& tile) {
                    const std::string type = tile.GetPropertyAsString(MatchConsts::CELL_TYPE);
                    CratesAndDirts += IsOneOf(type, {MatchConsts::CELL_CRATE, MatchConsts::CELL_GROUND,
                                                     MatchConsts::CELL_TOPGROUND})
                                          ? 1
                                          : 0;
                });
            }
        }
    }
    // Calling an empty std::function throws, so a loader made without a callback just keeps its
    // totals for the caller to read.
    if (_readCompleteCallback) {
        _readCompleteCallback(*this);
    }
}

} // namespace rw::board
