#pragma once
// The language window (form LANGUAGE_SELECT_WINDOW), a template-cache window opened from the
// options window. A click on a language applies it (stored under "SystemLanguage", the
// preference store saved, the texts reloaded: every LocalizedText follows at once) and closes
// the window. Clicking the language already in use only closes it.
//
// Its hide is its own: unlike the base hide it neither takes the window off the flow's open
// window stack nor raises the hide-window event (the flow never put it there), and a second
// hide while it slides out is ignored (antiMultiClick, cleared each time it is enabled).
//
// First activation: rescale, a canvas of its own (layer "UI", order 2), and the click
// catcher's button closes it. The back key closes it, except in the start scene. Main thread
// only.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "ui/BaseUIController.h"

namespace rw::ui {

class LanguageSelectWindowUIController : public BaseUIController {
public:
    static constexpr int FormOrder = 2;

    LanguageSelectWindowUIController();

    // Scene object whose button closes the window.
    eng::Handle<eng::GameObject> clickCatcher;
    bool antiMultiClick = false;

    virtual void LanguageButtonOnClick(const std::string& buttonNameObj);
    // The part of the name after its first underscore; the whole name without one.
    virtual std::string GetLanguageName(std::string_view buttonName) const;
    void ButtonCloseOnClick() { Hide(); }
    void RaycastBlockerOnClick() { Hide(); }
    void Hide() override;

    // Stores the language, saves the preference store and reloads the texts.
    static void ApplyLanguage(const std::string& language);

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Runs on the window's first activation (Start); the consent panel replaces it.
    virtual void FirstActivation();

private:
    int _clickCatcherListener = -1;
};

} // namespace rw::ui

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::ui {

// "LanguageSelectWindowUIController", "LanguageSelectionWindow", "LanguageSelectUIButton" and
// "LanguageSelectButtonsAllocater" for templates.
void RegisterLanguageSelectComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
