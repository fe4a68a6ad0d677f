#include "ui/GDPRCanvasControl.h"

#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Templates.h"
#include "engine/services/SystemBrowser.h"
#include "profile/UserData.h"

namespace rw::ui {

namespace {

void Record(rw::profile::AnalyticsEvent event) {
    if (rw::core::GameManager* gm = rw::core::GameManager::Instance()) {
        gm->Player().AddAnalyticsEvent(event);
    }
}

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
    if (eng::GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

} // namespace

GDPRCanvasControl::GDPRCanvasControl() {
    RegisterCall("ButtonTOSOnClick", [this] { ButtonTOSOnClick(); });
    RegisterCall("ButtonPPOnClick", [this] { ButtonPPOnClick(); });
    RegisterCall("AcceptOnClick", [this] { AcceptOnClick(); });
}

void GDPRCanvasControl::Show(std::function<void(bool)> callback) {
    _callback = std::move(callback);
    LanguageSelectionWindow* panel = languageSelectionWindow.Get();
    if (languagePanelIsShowed || !panel) {
        ShowGDPRWindow();
        return;
    }
    SetStateForLanguageSelectionContent(true);
    languagePanelIsShowed = true;
    eng::Handle<GDPRCanvasControl> self(this);
    panel->InitCallback([self] {
        if (GDPRCanvasControl* window = self.Get()) {
            window->SetStateForLanguageSelectionContent(false);
            window->ShowGDPRWindow();
        }
    });
}

void GDPRCanvasControl::ShowGDPRWindow() {
    SetActive(GDPRObject, true);
    Record(rw::profile::AnalyticsEvent::yy_0000_025_Orlusk_gdpr_terms_appear);
}

void GDPRCanvasControl::SetStateForLanguageSelectionContent(bool state) {
    if (LanguageSelectionWindow* panel = languageSelectionWindow.Get()) {
        panel->gameObject().SetActive(state);
    }
    SetActive(backgroundObject, state);
}

void GDPRCanvasControl::ButtonTOSOnClick() {
    eng::services::SystemBrowser::OpenURL(rw::core::Localer::GetText(LinkTOSId));
}

void GDPRCanvasControl::ButtonPPOnClick() {
    eng::services::SystemBrowser::OpenURL(rw::core::Localer::GetText(LinkPPId));
}

void GDPRCanvasControl::AcceptOnClick() {
    Record(rw::profile::AnalyticsEvent::yy_0000_030_Orlusk_terms_accept);
    SetActive(GDPRObject, false);
    if (_callback) {
        _callback(true);
    }
}

void RegisterConsentComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<GDPRCanvasControl>("GDPRCanvasControl")
        .Property("GDPRObject", &GDPRCanvasControl::GDPRObject)
        .Property("languageSelectionWindow", &GDPRCanvasControl::languageSelectionWindow)
        .Property("backgroundObject", &GDPRCanvasControl::backgroundObject);
}

} // namespace rw::ui
