/*
 * Lets the player pick a language and then closes the window. Buttons reach the window through
 * calls registered by name in the constructor, so a click arrives as a string message and not as a
 * direct method call. A language click is reduced to a language name, applied if it differs from
 * the current one, and ends in Hide, as do the close button, the click catcher and the back key.
 * Component registration for the language window, panel, button and button allocater sits at the
 * end.
 */
#include "ui/LanguageSelectWindowUIController.h"

#include <any>

#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Selectable.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

using core::UIConsts;

LanguageSelectWindowUIController::LanguageSelectWindowUIController() {
    FormID = UIConsts::FORM_ID::LANGUAGE_SELECT_WINDOW;
    // The payload must be a std::string: the pointer form of any_cast gives null for another type,
    // and such a message is dropped without an error. The handler is virtual, so a derived class
    // that inherits this registration gets its own version called.
    RegisterCall("LanguageButtonOnClick", [this](const std::any& arg) {
        if (const auto* name = std::any_cast<std::string>(&arg)) {
            LanguageButtonOnClick(*name);
        }
    });
    RegisterCall("ButtonCloseOnClick", [this] { ButtonCloseOnClick(); });
    RegisterCall("RaycastBlockerOnClick", [this] { RaycastBlockerOnClick(); });
}

void LanguageSelectWindowUIController::OnEnable() {
    // Hide leaves the flag set, so without this reset a window that is enabled again could not be
    // closed.
    antiMultiClick = false;
}

void LanguageSelectWindowUIController::Start() {
    FirstActivation();
}

void LanguageSelectWindowUIController::FirstActivation() {
    TryRescale();
    SetFormOrderUI(true, FormOrder);
    if (eng::GameObject* catcher = clickCatcher.Get()) {
        if (auto* button = catcher->GetComponent<eng::Button>()) {
            // The listener holds a handle and not a bare pointer, so a click that comes after the
            // window is gone finds null and does nothing.
            const eng::Handle<BaseUIController> self(this);
            _clickCatcherListener = button->onClick.AddListener([self] {
                if (auto* window = self.Get()) {
                    window->Call("ButtonCloseOnClick");
                }
            });
        }
    }
}

void LanguageSelectWindowUIController::Update() {
    if (!eng::Engine::Current().input().BackKeyDown()) {
        return;
    }
    // Without a flow the scene test is skipped and the back key closes the window.
    IWindowFlow* flow = CurrentWindowFlow();
    if (flow && flow->CurrentScene() == UIConsts::SCENE_ID::STARTSCENE) {
        return;
    }
    Hide();
}

std::string LanguageSelectWindowUIController::GetLanguageName(std::string_view buttonName) const {
    // Only the first underscore splits: "Button_Chinese_Simplified" gives "Chinese_Simplified",
    // and "English" stays "English".
    const auto underscore = buttonName.find('_');
    return std::string(underscore == std::string_view::npos ? buttonName : buttonName.substr(underscore + 1));
}

void LanguageSelectWindowUIController::ApplyLanguage(const std::string& language) {
    eng::Prefs::SetString(core::Localer::SystemLanguageKey, language);
    eng::Prefs::Save();
    // The reload comes last because the texts have to follow the language that was just stored.
    core::Localer::Init();
}

void LanguageSelectWindowUIController::LanguageButtonOnClick(const std::string& buttonNameObj) {
    const std::string language = GetLanguageName(buttonNameObj);
    eng::Log::Info(language + " button pressed");
    // Picking the current language skips the save and the text reload.
    if (language != core::Localer::GetSystemLanguage()) {
        ApplyLanguage(language);
    }
    Hide();
}

void LanguageSelectWindowUIController::Hide() {
    if (antiMultiClick) {
        return;
    }
    // Set before the slide starts, so further clicks or back presses during it return above.
    antiMultiClick = true;
    PlayUiSound(SlideSound);
    if (IWindowFlow* flow = CurrentWindowFlow()) {
        flow->RemoveActivePopUpFromList(gameObject().name());
    }
    SlideOut();
}

} // namespace rw::ui

#include "engine/core/Templates.h"
#include "ui/FrameworkTemplates.h"
#include "ui/LanguageSelectButtonsAllocater.h"
#include "ui/LanguageSelectUIButton.h"
#include "ui/LanguageSelectionWindow.h"

namespace rw::ui {

void RegisterLanguageSelectComponents(eng::ComponentTypeRegistry& registry) {
    // Templates refer to components and properties by these strings, so renaming one here breaks
    // the templates that use it.
    auto window = registry.Register<LanguageSelectWindowUIController>("LanguageSelectWindowUIController");
    WindowProperties(window);
    window.Property("clickCatcher", &LanguageSelectWindowUIController::clickCatcher);
    auto panel = registry.Register<LanguageSelectionWindow>("LanguageSelectionWindow");
    WindowProperties(panel);
    panel.Property("chooseLanguageText", &LanguageSelectionWindow::chooseLanguageText)
        .Property("changeLanguageText", &LanguageSelectionWindow::changeLanguageText);
    registry.Register<LanguageSelectUIButton>("LanguageSelectUIButton")
        .Property("ClickSound", &UIButton::ClickSound)
        .Property("CascadeLevel", &UIButton::CascadeLevel);
    registry.Register<LanguageSelectButtonsAllocater>("LanguageSelectButtonsAllocater")
        .Property("_etalonButton", &LanguageSelectButtonsAllocater::_etalonButton)
        .Property("ButtonTemplatePath", &LanguageSelectButtonsAllocater::ButtonTemplatePath);
}

} // namespace rw::ui
