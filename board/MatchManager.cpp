#include "board/MatchManager.h"

#include <algorithm>
#include <limits>

#include "board/model/Cell.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

rw::core::ProjectCoreHelper* Helper() {
    // Not while the root object is going: Instance would warn at quit.
    if (rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm ? gm->projectHelper.Get() : nullptr;
}

} // namespace

bool MatchManager::_lastLoadFailed = false;

void MatchManager::Awake() {
    if (auto* helper = Helper()) {
        helper->matchManager = this;
    }
}

void MatchManager::Start() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    if (gm) {
        gm->Player().LastLevelWinTrigger = false;
    }
    MapLoader* loader = Map.Get();
    if (!loader) {
        eng::Log::Error(std::string(MapNotSetText));
        return;
    }
    std::string level;
    if (gm && gm->GameData) {
        level = gm->Player().GetNextLevelToPlay(*gm->GameData);
    }
    loader->LoadMap(level, [this](Mapweave::Map* map) { OnMapLoaded(map); });
}

Mapweave::Map* MatchManager::LoadedMap() const {
    const MapLoader* loader = Map.Get();
    return loader ? loader->TiledMap : nullptr;
}

void MatchManager::OnMapLoaded(Mapweave::Map* map) {
    if (!map) {
        const MapLoader* loader = Map.Get();
        eng::Log::Error(eng::Cat(MapFailedText, loader ? loader->LoadError : std::string()));
        // The flow sends a player on the first level straight back to the board, so a second
        // failure in a row stays here instead of going round in circles.
        const bool again = _lastLoadFailed;
        _lastLoadFailed = true;
        if (rw::core::GameManager* gm = rw::core::GameManager::Instance(); !again && gm && gm->GameFlow) {
            gm->GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::MAINMENU);
        } else {
            StartCoroutine(HideLoaderSoon());
        }
        return;
    }
    _lastLoadFailed = false;
    FrameBoard(*map);
    StartCoroutine(HideLoaderSoon());
}

eng::Routine MatchManager::HideLoaderSoon() {
    co_await eng::WaitSeconds{0.1f};
    rw::core::EventManager::Current().CallOnHideLoaderEvent(nullptr);
}

void MatchManager::FrameBoard(const Mapweave::Map& map) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return;
    }
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (int y = 0; y < map.Height; ++y) {
        for (int x = 0; x < map.Width; ++x) {
            const Cell* cell = map.GetCell(x, y);
            if (!cell || cell->CellType == rw::profile::CellType::CT_Empty) {
                continue;
            }
            const eng::Vec3 p = cell->gameObject().transform().position();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (minX > maxX) {
        return;
    }
    eng::Transform& t = camera->gameObject().transform();
    const eng::Vec3 at = t.position();
    t.SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, at.z});
}

void MatchManager::OnDestroy() {
    if (auto* helper = Helper(); helper && helper->matchManager == this) {
        helper->matchManager = nullptr;
    }
}

} // namespace rw::board
