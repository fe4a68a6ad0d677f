#pragma once
// The board scene's match manager: it registers itself with the root object's
// ProjectCoreHelper while it lives, carries the level-intro flag the window flow asks for (no
// window opens on the board before the level's start animation has finished) and, when the
// scene starts, loads the map of the level the player is to play.
//
// A map that fails to load never leaves the player on an empty board: the error is logged and
// the flow goes back to the main menu (once: a second failure in a row stays on the board).

#include <string_view>

#include "board/model/MapLoader.h"
#include "engine/core/Component.h"

namespace rw::board {

class MatchManager : public eng::Component {
public:
    static constexpr std::string_view MapNotSetText = "Map is not set to MatchManager component!";
    static constexpr std::string_view MapFailedText = "Level map failed to load, back to the main menu: ";

    eng::Handle<MapLoader> Map;
    eng::Handle<eng::GameObject> boardObject;
    eng::Handle<eng::GameObject> backgroundObject;

    // False until the level's start animation has finished.
    bool LevelIntroIsDone = false;

    // The loaded level's map, or null while loading and after a failure.
    Mapweave::Map* LoadedMap() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnMapLoaded(Mapweave::Map* map);
    // Centres the main camera on the map's playing cells.
    void FrameBoard(const Mapweave::Map& map);
    // The board is ready a moment after it is built: the loading overlay goes.
    eng::Routine HideLoaderSoon();

    // Whether the last board scene's map failed to load (kept across scenes).
    static bool _lastLoadFailed;
};

} // namespace rw::board
