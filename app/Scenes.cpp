#include "app/Scenes.h"

#include <string>

#include "board/MatchManager.h"
#include "core/StartGamePoint.h"
#include "engine/core/Engine.h"
#include "ui/IntroScene.h"

namespace rw::app {

using rw::core::UIConsts;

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
                e.CreateGameObject("MatchManager")->AddComponent<rw::board::MatchManager>();
            }
            if (id == UIConsts::SCENE_ID::INTRO_SCENE) {
                rw::ui::BuildIntroScene(e);
            }
            if (options.buildSceneInterface) {
                options.buildSceneInterface(e, id);
            }
        });
    }
}

} // namespace rw::app
