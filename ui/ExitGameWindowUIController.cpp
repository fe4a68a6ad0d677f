/*
 * Turns the exit window's buttons into either a plain hide or a save request followed by a delayed
 * quit, and keeps its labels in step with the loaded localization. Awake subscribes to the
 * localization event and OnDestroy unsubscribes; the event and ReInit both end in RefreshTexts.
 * The quit itself is left to the GameManager.
 */
#include "ui/ExitGameWindowUIController.h"

#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIButton.h"

namespace rw::ui {

// Callers reach these methods by text, so each name must match its user exactly; "Quit" is the
// string ButtonYesOnClick passes to Invoke.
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

void ExitGameWindowUIController::Awake() {
    BaseUIController::Awake();
    core::EventManager::OnLocalizationLoadedEvent +=
        core::MethodContainer(this, &ExitGameWindowUIController::OnLocalizationLoaded);
}

// The container is built from the same object and method as in Awake, which is how the
// subscription is identified. Left in place, it would let a later language load call into a
// destroyed window.
void ExitGameWindowUIController::OnDestroy() {
    core::EventManager::OnLocalizationLoadedEvent -=
        core::MethodContainer(this, &ExitGameWindowUIController::OnLocalizationLoaded);
    BaseUIController::OnDestroy();
}

void ExitGameWindowUIController::OnLocalizationLoaded(const core::EventDataPtr& /*data*/) {
    RefreshTexts();
}

void ExitGameWindowUIController::ReInit() {
    BaseUIController::ReInit();
    RefreshTexts();
}

// Each lookup may come back null: a layout without one of the labels simply leaves that text
// unwritten, and the others are still filled in.
void ExitGameWindowUIController::RefreshTexts() {
    const std::string font = core::Localer::GetLanguageFont(core::Localer::GetSystemLanguage());
    const auto write = [&font](eng::Text* label, std::string_view textId) {
        if (label) {
            label->text = core::Localer::GetText(textId);
            label->font = font;
        }
    };
    const auto buttonLabel = [this](std::string_view child) -> eng::Text* {
        eng::GameObject* button = gameObject().FindChild(child);
        eng::GameObject* text = button ? button->FindChild(UIButton::LabelObjectName) : nullptr;
        return text ? text->GetComponent<eng::Text>() : nullptr;
    };
    write(buttonLabel("ButtonYes"), YesTextId);
    write(buttonLabel("ButtonNo"), NoTextId);
    eng::GameObject* text = gameObject().FindChild("ExitWindowFon/Text");
    write(text ? text->GetComponent<eng::Text>() : nullptr, ExitTextId);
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
    // The save event is raised before the quit is scheduled, so its listeners are told about the
    // level while the game is still running.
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
