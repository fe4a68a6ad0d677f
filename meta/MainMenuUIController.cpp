#include "meta/MainMenuUIController.h"

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"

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
    TellIfProgressCannotBeSaved();
}

void MainMenuUIController::TellIfProgressCannotBeSaved() {
    // Once a run: the player learns it at the first menu and is not asked to confirm it again
    // at every return to the menu.
    static uint64_t toldInEngine = 0;
    const uint64_t engineSerial = eng::Engine::Current().Serial();
    if (toldInEngine == engineSerial || eng::Prefs::IsPersistent()) {
        return;
    }
    toldInEngine = engineSerial;
    namespace Keys = rw::core::EventKeys;
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, FORM_ID::CONFIRM_WINDOW)
        .Set(Keys::type, std::string("information_dialog"))
        .Set(Keys::parameter, rw::core::Localer::GetText(ProgressNotSavedTextId));
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void MainMenuUIController::ButtonExitOnClick() {
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(rw::core::EventKeys::form, FORM_ID::EXIT_GAME_WINDOW);
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

} // namespace rw::meta
