#pragma once
// The board scene's level map loader: loads "Levels/<name>" through the asset store, builds the
// map under its own object and reports the finished map to the caller.
//
// The callback runs exactly once per LoadMap, one frame later at the earliest, never inside
// LoadMap: with the built map, or with nullptr when the load failed (missing asset, unreadable
// map); LoadError then holds the reason, which is also logged. A new LoadMap (or
// UnloadCurrentMap) first drops the previous map and its objects; the callback of a load
// replaced that way never runs. The callback may start the next load itself.

#include <functional>
#include <memory>
#include <string>

#include "board/model/Mapweave.h"
#include "engine/core/Component.h"

namespace rw::board {

class MapLoader : public eng::Component {
public:
    using MapCallback = std::function<void(Mapweave::Map* map)>;

    // "Level map not found: <path>"
    static constexpr std::string_view NotFoundText = "Level map not found: ";

    // --- fields (the first three are set up with the scene)
    Mapweave::MaterialPtr defaultMaterial;
    Mapweave::MaterialPtr shiningMaterial;
    int sortingOrder = 0;
    Mapweave::Map* TiledMap = nullptr; // the loaded map; null while loading or after a failure
    std::string MapsPath = "Levels";
    std::string LevelName;
    MapCallback OnMapFinishedLoading;
    std::string LoadError; // why the last load failed; empty after a success

    void LoadMap(std::string levelName, MapCallback onMapFinishedLoading);
    void OnMapLoaded(Mapweave::Map& map);
    void UnloadCurrentMap();
    void TestLoadMap(MapCallback /*callback*/) {}

    // The map being loaded or loaded last (also a failed one), owned by the loader.
    Mapweave::Map* CurrentMap() const { return _map.get(); }

protected:
    void OnDestroy() override;

private:
    eng::Routine ReportMissing(std::string reason);

    std::unique_ptr<Mapweave::Map> _map;
    eng::RoutineHandle _missingReport;
};

} // namespace rw::board
