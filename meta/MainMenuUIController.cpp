#include "meta/MainMenuUIController.h"

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"

namespace rw::meta {

MainMenuUIController::MainMenuUIController() {
    RegisterCall("ButtonExitOnClick", [this] { ButtonExitOnClick(); });
}

void MainMenuUIController::Awake() {
    BaseUIController::Awake();
    if (auto* gm = rw::core::GameManager::Instance()) {
        gm->mainMenuUIController = this;
    }
}

void MainMenuUIController::Start() {
    rw::core::EventManager::Current().CallOnHideLoaderEvent(nullptr);
}

void MainMenuUIController::ButtonExitOnClick() {
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, FORM_ID::EXIT_GAME_WINDOW);
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

} // namespace rw::meta
