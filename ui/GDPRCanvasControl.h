#pragma once
// The consent window of the start scene. Opened by the ads facade (Show): the first time in a
// run it shows the language panel over its background, and the panel's OK leads on to the
// consent panel; later openings go straight to the consent panel. The consent panel links to
// the terms of service and the privacy policy (opened in the system browser, the window
// stays, and the address is written under the links for when no browser comes up) and has one
// way out, the accept button, which hides the panel and hands true to the handler. Showing and accepting are recorded in the profile's once-per-player analytics list.
//
// Template: "Prefabs/UI/gdpr_window/GDPRCanvas" (a canvas of its own with an event system, as
// the start scene has none). Its buttons reach this component by name ("ButtonTOSOnClick",
// "ButtonPPOnClick", "AcceptOnClick"). Main thread only.

#include <functional>
#include <string>

#include "core/KorvaneAdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/LanguageSelectionWindow.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::ui {

class GDPRCanvasControl : public rw::core::IConsentWindow {
public:
    static constexpr const char* TemplatePath = "Prefabs/UI/gdpr_window/GDPRCanvas";
    static constexpr const char* LinkTOSId = "UI.GDPR.LinkTOS";
    static constexpr const char* LinkPPId = "UI.GDPR.LinkPP";
    static constexpr const char* LinkOpenedId = "UI.GDPR.LinkOpened";
    static constexpr const char* LinkNotOpenedId = "UI.GDPR.LinkNotOpened";
    // Under the consent panel, found there when the template does not set linkNote.
    static constexpr const char* LinkNotePath = "Frame/LinkNote";

    GDPRCanvasControl();

    // The consent panel.
    eng::Handle<eng::GameObject> GDPRObject;
    eng::Handle<LanguageSelectionWindow> languageSelectionWindow;
    // Shown behind the language panel, with it.
    eng::Handle<eng::GameObject> backgroundObject;
    // The line under the links that names the address last opened.
    eng::Handle<eng::Text> linkNote;
    std::function<void(bool)> _callback;
    bool languagePanelIsShowed = false;

    void Show(std::function<void(bool)> callback) override;
    void ShowGDPRWindow();
    void SetStateForLanguageSelectionContent(bool state);

    void ButtonTOSOnClick();
    void ButtonPPOnClick();
    void AcceptOnClick();

    // The note under the links for an address: started in the browser or not.
    static std::string LinkNoteText(bool opened, const std::string& address);

private:
    void OpenLink(const char* linkId);
};

void RegisterConsentComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
