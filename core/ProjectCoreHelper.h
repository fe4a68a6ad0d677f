#pragma once
// A component of the root object that holds the current scene's template cache and the scene
// controllers the flow and other subsystems look up (tutorial director, shop window, match
// manager, quests data), and builds a new scene's interface when the flow binds its builder.
//
// The controllers register themselves when they are created; the references are weak handles,
// so a controller that went with its scene reads as absent (the match manager also clears its
// own). The controller types belong to higher subsystems and are only declared here.

#include <memory>
#include <vector>

#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::profile {
struct QuestsSO;
}
namespace rw::tutorials {
class MainTutorialsManager;
}
namespace rw::economy {
class ShopUIController;
}
namespace rw::board {
class LevelSession;
class MatchManager;
} // namespace rw::board

namespace rw::core {

struct SceneData;
struct UIPrefabsCacheSO;
class UIPrefabCache;
class IUiCreator;

class ProjectCoreHelper : public eng::Component {
public:
    std::shared_ptr<const UIPrefabsCacheSO> currentUIPrefabCache;
    eng::Handle<UIPrefabCache> prefabCacheLoader;
    eng::Handle<rw::tutorials::MainTutorialsManager> tutorialsManager;
    eng::Handle<rw::economy::ShopUIController> shopUIController;
    eng::Handle<rw::board::MatchManager> matchManager;
    // The running level, left here by the match manager for the HUD to read; empty once the
    // level's board and manager are gone.
    std::weak_ptr<rw::board::LevelSession> levelSession;
    // The quests data asset; set once the game data are loaded.
    const rw::profile::QuestsSO* questsData = nullptr;

    void CallActivatingUICreating(IUiCreator* uiCreator, const SceneData& sceneData,
                                  const std::vector<UIConsts::POP_UP_ID>& popUps);
    // The scene's windows, then its pop-ups; then OnSceneLoadedEvent with "sceneName", then the
    // profile's level-won flag is cleared.
    void ActivateCreatingUI(IUiCreator* uiCreator, const SceneData& sceneData,
                            const std::vector<UIConsts::POP_UP_ID>& popUps);
};

} // namespace rw::core
