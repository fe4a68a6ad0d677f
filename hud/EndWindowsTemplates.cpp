/*
 * Registers the end windows' component types under their template names. Simple properties are
 * bound by member pointer, while those that need a conversion or a setter use a function that
 * returns whether the value was accepted.
 */
#include "hud/EndWindowsTemplates.h"

#include "hud/FinishLevelWindowController.h"
#include "hud/FinishLevelWindowStatistic.h"
#include "hud/LooseWindowUIController.h"
#include "hud/PopupTrigger.h"
#include "hud/StarsController.h"
#include "ui/FrameworkTemplates.h"

namespace rw::hud {

void RegisterEndWindowsComponents(eng::ComponentTypeRegistry& registry) {
    auto finish = registry.Register<FinishLevelWindowController>("FinishLevelWindowController");
    // Both windows get their shared window properties from this one helper.
    ui::WindowProperties(finish);
    auto loose = registry.Register<LooseWindowUIController>("LooseWindowUIController");
    ui::WindowProperties(loose);
    registry.Register<FinishLevelWindowStatistic>("FinishLevelWindowStatistic");
    registry.Register<StarsController>("StarsController")
        .Property("sparkleTemplate", &StarsController::sparkleTemplate)
        .Property("goldAmountTemplate", &StarsController::goldAmountTemplate);
    registry.Register<PopupTrigger>("PopupTrigger")
        .Property("active", &PopupTrigger::active)
        .Property("enabled",
                  [](PopupTrigger& t, const eng::PropertyValue& v) {
                      // A value that does not read as a bool leaves the trigger unchanged and is
                      // reported as refused.
                      auto on = v.As<bool>();
                      if (on) {
                          t.SetEnabled(*on);
                      }
                      return on.has_value();
                  })
        .Property("textId",
                  [](PopupTrigger& t, const eng::PropertyValue& v) {
                      // Any text is accepted, so this one cannot fail.
                      t.SetTextId(v.text());
                      return true;
                  })
        .Property("popupTemplate", [](PopupTrigger& t, const eng::PropertyValue& v) {
            // The template is loaded as soon as the property is applied; if the load yields null,
            // the property is reported as refused.
            t.popupTemplate = eng::Templates::Load(v.text());
            return t.popupTemplate != nullptr;
        });
    registry.Register<AutosizedPopup>("AutosizedPopup");
}

} // namespace rw::hud
