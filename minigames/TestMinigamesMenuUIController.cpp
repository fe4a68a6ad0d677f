/*
 * Turns the test menu's actions into events and scene changes: picking a minigame raises an
 * open-form event, starting the window raises the hide-loader event, and the exit button asks the
 * game flow for the main menu. Showing and hiding move the object between two fixed positions and
 * leave it active.
 */
#include "minigames/TestMinigamesMenuUIController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/ui/RectTransform.h"

namespace rw::minigames {

namespace Keys = core::EventKeys;
using core::UIConsts;

TestMinigamesMenuUIController::TestMinigamesMenuUIController() {
    RegisterCall("ButtonExitOnClick", [this] { ButtonExitOnClick(); });
}

void TestMinigamesMenuUIController::OpenMinigame(EMinigameType mgType, int level) {
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, UIConsts::FORM_ID::MINIGAME_WINDOW)
        .Set(Keys::scene, std::string(SceneName))
        .Set(Keys::type, static_cast<int>(mgType))
        .Set(Keys::level, level);
    core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void TestMinigamesMenuUIController::Start() {
    core::EventManager::Current().CallOnHideLoaderEvent(nullptr);
}

void TestMinigamesMenuUIController::Show() {
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D(UIConsts::STOP_POSITION);
}

void TestMinigamesMenuUIController::Hide() {
    eng::RectTransform::Of(gameObject())->SetAnchoredPosition3D(UIConsts::START_POSITION);
}

// Without a game manager, or before it has a game flow, the click does nothing.
void TestMinigamesMenuUIController::ButtonExitOnClick() {
    core::GameManager* gm = core::GameManager::Instance();
    if (gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
    }
}

} // namespace rw::minigames
