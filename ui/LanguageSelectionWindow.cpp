/*
 * Applies a language on click while staying open, then hands control on when OK is pressed. The
 * choice is kept in selectedLanguage between the two steps.
 */
#include "ui/LanguageSelectionWindow.h"

#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rw::ui {

LanguageSelectionWindow::LanguageSelectionWindow() {
    // Both message names lead to the same handler, so a button may send either one.
    RegisterCall("OkButtonOnClick", [this] { OkButtonOnClick(); });
    RegisterCall("ButtonOkOnClick", [this] { OkButtonOnClick(); });
}

void LanguageSelectionWindow::Awake() {
    // The base window's subscriptions are not wanted: the panel is no window of the flow.
    TryRescale();
}

std::string LanguageSelectionWindow::GetLanguageName(std::string_view buttonName) const {
    return LanguageSelectWindowUIController::GetLanguageName(buttonName);
}

void LanguageSelectionWindow::LanguageButtonOnClick(const std::string& buttonNameObj) {
    selectedLanguage = GetLanguageName(buttonNameObj);
    // Applied before the labels are set, since GetText must already answer in the new language.
    ApplyLanguage(selectedLanguage);
    if (auto* text = chooseLanguageText.Get()) {
        text->text = core::Localer::GetText(ChooseLanguageId);
    }
    if (auto* text = changeLanguageText.Get()) {
        text->text = core::Localer::GetText(ChangeLanguageId);
    }
}

void LanguageSelectionWindow::OkButtonOnClick() {
    // An empty selectedLanguage means no language was clicked; the current one then stays, and the
    // callback still runs.
    if (!selectedLanguage.empty() && selectedLanguage != core::Localer::GetSystemLanguage()) {
        eng::Log::Info(selectedLanguage + " selected language");
        ApplyLanguage(selectedLanguage);
    }
    if (callback) {
        callback();
    }
}

} // namespace rw::ui
