/*
 * Builds a scene's interface through the creator it is handed, then announces the scene as loaded,
 * so handlers of that event run after the windows and pop-ups were requested.
 */
#include "core/ProjectCoreHelper.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UiInterfaces.h"

namespace rw::core {

void ProjectCoreHelper::CallActivatingUICreating(IUiCreator* uiCreator, const SceneData& sceneData,
                                                 const std::vector<UIConsts::POP_UP_ID>& popUps) {
    ActivateCreatingUI(uiCreator, sceneData, popUps);
}

void ProjectCoreHelper::ActivateCreatingUI(IUiCreator* uiCreator, const SceneData& sceneData,
                                           const std::vector<UIConsts::POP_UP_ID>& popUps) {
    // Without a creator the whole sequence is dropped, the loaded event and the hook included.
    if (!uiCreator) {
        return;
    }
    // Copied: a handler of the scene-loaded event may change the flow's tables.
    const std::string sceneName = sceneData.Name;
    uiCreator->CreateUIs(sceneData);
    uiCreator->CreatePopUps(popUps);
    auto data = std::make_shared<EventData>("CallOnSceneLoadedEvent");
    data->Set(EventKeys::sceneName, sceneName);
    EventManager::Current().CallOnSceneLoadedEvent(data);
    // Both the root component and its hook are optional; lacking either, the flag is left alone.
    if (auto* root = gameObject().GetComponent<GameManager>(); root && root->hooks.clearLevelWin) {
        root->hooks.clearLevelWin();
    }
}

} // namespace rw::core
