#include "app/Scenes.h"

#include <string>

#include "board/MatchManager.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/MapLoader.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "castles/CastleScene.h"
#include "core/StartGamePoint.h"
#include "core/UIPrefabCache.h"
#include "economy/EconomyModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "hud/HudModule.h"
#include "meta/ChainController.h"
#include "minigames/MinigamesModule.h"
#include "profile/PlayerSettings.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/IntroScene.h"
#include "tutorials/TutorFramedAnimator.h"
#include "ui/UICreator.h"

namespace rw::app {

using rw::core::UIConsts;

namespace {

// The scene's tutorial director; it registers itself with the root object and loads the
// scene's tutorial asset as it is created.
bool g_tutorialsInScenes = true;

void AddTutorialsDirector(eng::Engine& e) {
    if (!g_tutorialsInScenes) {
        return;
    }
    e.CreateGameObject("MainTutorialsManager")->AddComponent<rw::tutorials::MainTutorialsManager>();
}

// The board scene's fixed objects: the board camera, the board's asset registry, the map
// loader, and the match manager that drives the level with them.
void BuildBoardScene(eng::Engine& e) {
    eng::GameObject* cameraObject = e.CreateGameObject("Main Camera");
    cameraObject->tag = eng::Camera::MainCameraTag;
    cameraObject->transform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<eng::Camera>();
    cameraObject->AddComponent<rw::board::BoardCameraScaler>();

    e.CreateGameObject("MatchPrefabsCache")
        ->AddComponent<rw::board::MatchPrefabsCache>(rw::board::MatchPrefabsCacheSO::Load());
    auto* loader = e.CreateGameObject("MapLoader")->AddComponent<rw::board::MapLoader>();
    auto* manager = e.CreateGameObject("MatchManager")->AddComponent<rw::board::MatchManager>();
    manager->Map = loader;
    manager->boardObject = e.CreateGameObject("Board");
    manager->backgroundObject = e.CreateGameObject("Background");
    // The board's tutorial director: it reads the board's tutorial asset and starts the level's
    // tutorials once the level-start animation has played.
    AddTutorialsDirector(e);
}

// The board scene's interface, once the scene's interface builder has had its turn: a builder
// that made a UI canvas of its own (tools, simulations) keeps it; otherwise the HUD and the
// board's windows come from the scene's template cache and window factory. Without any
// builder (bare tests) a plain canvas stands in, so the board still finds the canvas it waits
// for before it builds the level.
void BuildBoardInterface(eng::Engine& e, bool hasInterfaceBuilder) {
    if (e.Find("UICanvas") || e.Find("UICreator")) {
        return;
    }
    if (!hasInterfaceBuilder) {
        e.CreateGameObject("UICanvas")->AddComponent<eng::Canvas>();
        return;
    }
    rw::hud::RegisterHudModule();
    rw::economy::RegisterEconomyModule();
    rw::minigames::RegisterMinigamesModule();
    const std::string cachePath =
        "Data/UIPrefabs/" + std::string(UIConsts::SceneName(UIConsts::SCENE_ID::MATCH3));
    if (eng::Assets::Exists(cachePath)) {
        e.CreateGameObject("UIPrefabCache")
            ->AddComponent<rw::core::UIPrefabCache>(rw::core::UIPrefabsCacheSO::Load(cachePath),
                                                     rw::tutorials::TutorFramedAnimator::SceneFramePacks());
    }
    auto* creator = e.CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
    creator->ClicksCatcherPrefab = eng::Templates::Load(rw::ui::UICreator::ClicksCatcherPath);
}

} // namespace

void SetTutorialsInScenes(bool on) {
    g_tutorialsInScenes = on;
}

bool TutorialsInScenes() {
    return g_tutorialsInScenes;
}

void RegisterScenes(eng::Engine& engine, SceneOptions options) {
    for (size_t i = 0; i < UIConsts::SCENE_NAMES.size(); ++i) {
        const auto id = static_cast<UIConsts::SCENE_ID>(i);
        engine.RegisterScene(std::string(UIConsts::SCENE_NAMES[i]), [id, options](eng::Engine& e) {
            if (id == UIConsts::SCENE_ID::STARTSCENE) {
                if (options.buildStartScene) {
                    options.buildStartScene(e);
                }
                e.CreateGameObject("StartGamePoint")
                    ->AddComponent<rw::core::StartGamePoint>(options.startingScene);
                return;
            }
            if (id == UIConsts::SCENE_ID::MATCH3) {
                BuildBoardScene(e);
            }
            if (id == UIConsts::SCENE_ID::INTRO_SCENE) {
                rw::ui::BuildIntroScene(e);
            }
            if (id == UIConsts::SCENE_ID::MAINMENU) {
                // Before the chain: the chain takes the director as its tutorials link.
                AddTutorialsDirector(e);
                // Before the interface: the menu's elements register with the runner's
                // element-set manager as they are built.
                e.CreateGameObject("ChainController")->AddComponent<rw::meta::ChainController>();
                // The castle behind the menu, and its controller before the interface: the
                // restoration panel registers with the controller when it is built.
                rw::castles::BuildMainMenuCastle(e);
            }
            if (options.buildSceneInterface) {
                options.buildSceneInterface(e, id);
            }
            if (id == UIConsts::SCENE_ID::MATCH3) {
                BuildBoardInterface(e, static_cast<bool>(options.buildSceneInterface));
            }
        });
    }
}

} // namespace rw::app
