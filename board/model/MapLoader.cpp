/*
 * Loads a level's text and builds its map under the loader's object, keeping one load alive at a
 * time. LoadMap drops the previous load first, then takes one of two paths: a missing text is
 * reported by a coroutine, a found one by the map itself through OnMapLoaded. Both end in the
 * stored callback.
 */
#include "board/model/MapLoader.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::board {

void MapLoader::LoadMap(std::string levelName, MapCallback onMapFinishedLoading) {
    LevelName = std::move(levelName);
    OnMapFinishedLoading = std::move(onMapFinishedLoading);
    // Has to run before the new load starts: a report still waiting from the last one would
    // otherwise call the new callback, as ReportMissing reads it only when it runs.
    UnloadCurrentMap();
    TiledMap = nullptr;
    LoadError.clear();
    const std::string path = MapsPath + "/" + LevelName;
    const std::optional<std::string> text = eng::Assets::LoadText(path);
    if (!text) {
        _missingReport = StartCoroutine(ReportMissing(eng::Cat(NotFoundText, path)));
        return;
    }
    // The text asset's name: the file name without folders.
    const size_t slash = LevelName.find_last_of('/');
    std::string mapName = slash == std::string::npos ? LevelName : LevelName.substr(slash + 1);
    _map = std::make_unique<Mapweave::Map>(std::move(mapName), *text, MapsPath, &gameObject(),
                                           defaultMaterial, shiningMaterial, sortingOrder, true,
                                           [this](Mapweave::Map& map) { OnMapLoaded(map); });
}

eng::Routine MapLoader::ReportMissing(std::string reason) {
    co_await eng::NextFrame{};
    eng::Log::Error(reason);
    LoadError = std::move(reason);
    MapCallback callback = OnMapFinishedLoading;
    if (callback) {
        callback(nullptr);
    }
}

void MapLoader::OnMapLoaded(Mapweave::Map& map) {
    if (IsDestroying()) {
        return;
    }
    if (map.Failed()) {
        TiledMap = nullptr;
        LoadError = map.Error();
    } else {
        TiledMap = &map;
        LoadError.clear();
    }
    // A copy: the callback may start the next load, which replaces the stored one.
    MapCallback callback = OnMapFinishedLoading;
    if (callback) {
        callback(TiledMap);
    }
}

void MapLoader::UnloadCurrentMap() {
    _missingReport.Stop();
    // The map goes first, so its build cannot report while its objects are destroyed.
    _map.reset();
    TiledMap = nullptr;
    eng::Engine& engine = eng::Engine::Current();
    // A copy, because detaching the children below changes the parent's own list.
    const std::vector<eng::GameObject*> children = gameObject().children();
    for (eng::GameObject* child : children) {
        engine.Destroy(child);
    }
    // Detached as well, so the next map is not built beside the old children.
    for (eng::GameObject* child : children) {
        child->transform().SetParent(nullptr);
    }
}

void MapLoader::OnDestroy() {
    _missingReport.Stop();
    _map.reset();
    TiledMap = nullptr;
}

} // namespace rw::board
