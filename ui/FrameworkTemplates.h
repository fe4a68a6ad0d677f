#pragma once
// Makes the window framework's components available to templates: "UIButton",
// "ClicksCatcherButton", "UIFader", "CheckScreenSafeArea", "CorrectCanvasAspectRatio" and the
// framework's own window class "TutorUIController". The app calls it once at start-up on
// ComponentTypeRegistry::Global(), after the engine's registrations.
//
// Window classes of other subsystems register with WindowProperties so every window template
// writes the same properties: FormID (a number or a FORM_ID member name, "TUTOR"), Dynamic,
// mainForm, needFader, autoCreating, NeedRescale, ClickOutside, RootUIController, BaseScale
// and _delayBeforeShow. A UIButton takes ClickSound, CascadeLevel and _disableAfterClick; a
// UIFader its "fader" image by reference; CheckScreenSafeArea its offsetType (Move_X, Move_Y,
// Move_X_Y).

#include <optional>

#include "core/UIConsts.h"
#include "engine/core/Templates.h"
#include "ui/BaseUIController.h"

namespace rw::ui {

// A FORM_ID from a number or a member name; nothing for other text.
std::optional<core::UIConsts::FORM_ID> ParseFormId(std::string_view text);

template <typename T> void WindowProperties(eng::ComponentTypeRegistry::TypeBuilder<T>& b) {
    static_assert(std::is_base_of_v<BaseUIController, T>, "window classes derive from BaseUIController");
    b.Property("FormID",
               [](T& w, const eng::PropertyValue& v) {
                   auto id = ParseFormId(v.text());
                   if (id) {
                       w.FormID = *id;
                   }
                   return id.has_value();
               })
        .Property("Dynamic", &core::IWindow::Dynamic)
        .Property("mainForm", &core::IWindow::mainForm)
        .Property("needFader", &core::IWindow::needFader)
        .Property("autoCreating", &BaseUIController::autoCreating)
        .Property("NeedRescale", &BaseUIController::NeedRescale)
        .Property("ClickOutside", &BaseUIController::ClickOutside)
        .Property("RootUIController", &BaseUIController::RootUIController)
        .Property("BaseScale", &BaseUIController::BaseScale)
        .Property("_delayBeforeShow", &BaseUIController::SetDelayBeforeShow);
}

void RegisterWindowFrameworkComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::ui
