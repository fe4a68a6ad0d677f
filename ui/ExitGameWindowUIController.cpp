#include "ui/ExitGameWindowUIController.h"

#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"

namespace rw::ui {

ExitGameWindowUIController::ExitGameWindowUIController() {
    RegisterCall("ButtonYesOnClick", [this] { ButtonYesOnClick(); });
    RegisterCall("ButtonNoOnClick", [this] { ButtonNoOnClick(); });
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("Quit", [this] { Quit(); });
}

void ExitGameWindowUIController::Start() {
    ReInit();
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

void ExitGameWindowUIController::ReInit() {
    BaseUIController::ReInit();
    const auto setLabel = [this](std::string_view child, std::string_view textId) {
        if (eng::GameObject* button = gameObject().FindChild(child)) {
            if (auto* uiButton = button->GetComponent<UIButton>()) {
                uiButton->SetLabel(core::Localer::GetText(textId));
            }
        }
    };
    setLabel("ButtonYes", YesTextId);
    setLabel("ButtonNo", NoTextId);
    if (eng::GameObject* text = gameObject().FindChild("ExitWindowFon/Text")) {
        if (auto* label = text->GetComponent<eng::Text>()) {
            label->text = core::Localer::GetText(ExitTextId);
        }
    }
}

bool ExitGameWindowUIController::OpenForm(const core::EventDataPtr& /*data*/) {
    return true;
}

void ExitGameWindowUIController::ButtonYesOnClick() {
    // The root object keeps no exit reminder yet, so none is ever pending and the window stays
    // on screen until the quit.
    constexpr bool reminderPending = false;
    if (reminderPending) {
        Hide();
    }
    core::EventManager::Current().CallOnNeedSaveLevelEvent(
        std::make_shared<core::EventData>("OnNeedSaveLevelEvent"));
    Invoke("Quit", QuitDelay);
}

void ExitGameWindowUIController::Quit() {
    if (auto* gm = core::GameManager::Instance()) {
        gm->TryApplicationQuit();
    }
}

} // namespace rw::ui
