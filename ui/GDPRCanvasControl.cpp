/*
 * Runs the consent flow from the optional language panel to the accept button. Show stores the
 * handler and picks the first panel, the language panel's callback leads on to ShowGDPRWindow, and
 * AcceptOnClick ends the flow by calling the handler. The two link buttons share OpenLink and
 * leave the flow where it is.
 */
#include "ui/GDPRCanvasControl.h"

#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Templates.h"
#include "engine/services/SystemBrowser.h"
#include "profile/UserData.h"

namespace rw::ui {

namespace {

// Without a GameManager the event is dropped and the window carries on as usual.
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
    // A window with no language panel goes straight to consent and leaves the flag false, so a
    // panel assigned later would still be shown once.
    if (languagePanelIsShowed || !panel) {
        ShowGDPRWindow();
        return;
    }
    SetStateForLanguageSelectionContent(true);
    languagePanelIsShowed = true;
    // The panel keeps this callback, so it captures a handle instead of this: if the window is
    // destroyed first, Get returns null and nothing happens.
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

std::string GDPRCanvasControl::LinkNoteText(bool opened, const std::string& address) {
    std::string text = rw::core::Localer::GetText(opened ? LinkOpenedId : LinkNotOpenedId);
    // The first "{0}" is swapped for the address: "See {0}." with "abc" gives "See abc." A
    // translation without the placeholder gets a space and the address appended, so the address is
    // shown either way.
    const size_t at = text.find("{0}");
    if (at == std::string::npos) {
        return text + " " + address;
    }
    return text.replace(at, 3, address);
}

void GDPRCanvasControl::OpenLink(const char* linkId) {
    // The address is itself a localized text, so it can differ by language.
    const std::string address = rw::core::Localer::GetText(linkId);
    const bool opened = eng::services::SystemBrowser::OpenURL(address);
    // A browser may not come up even when it was started, so the address is always on screen.
    if (!linkNote) {
        // The note found here is kept in linkNote, so later clicks skip the search; if it is not
        // found, the next click looks again.
        if (eng::GameObject* panel = GDPRObject.Get()) {
            if (eng::GameObject* note = panel->FindChild(LinkNotePath)) {
                linkNote = note->GetComponent<eng::Text>();
            }
        }
    }
    if (eng::Text* note = linkNote.Get()) {
        note->text = LinkNoteText(opened, address);
        note->gameObject().SetActive(true);
    }
}

void GDPRCanvasControl::ButtonTOSOnClick() {
    OpenLink(LinkTOSId);
}

void GDPRCanvasControl::ButtonPPOnClick() {
    OpenLink(LinkPPId);
}

void GDPRCanvasControl::AcceptOnClick() {
    Record(rw::profile::AnalyticsEvent::yy_0000_030_Orlusk_terms_accept);
    // The panel is hidden before the handler runs, so whatever the handler starts does not find it
    // on screen.
    SetActive(GDPRObject, false);
    if (_callback) {
        _callback(true);
    }
}

void RegisterConsentComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<GDPRCanvasControl>("GDPRCanvasControl")
        .Property("GDPRObject", &GDPRCanvasControl::GDPRObject)
        .Property("languageSelectionWindow", &GDPRCanvasControl::languageSelectionWindow)
        .Property("backgroundObject", &GDPRCanvasControl::backgroundObject)
        .Property("linkNote", &GDPRCanvasControl::linkNote);
}

} // namespace rw::ui
