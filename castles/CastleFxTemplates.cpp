/*
 * Registers five component types with the template registry, so that template text can create them
 * and fill their fields. Property handlers turn the text into values; the AfterProperties steps
 * come once those are set and gather parts from the object's tree.
 */
#include "castles/CastleFxTemplates.h"

#include <string>
#include <string_view>
#include <vector>

#include "castles/EventCastleRewardPopupScript.h"
#include "castles/FireworksController.h"
#include "castles/effects/DerelictController.h"
#include "engine/core/GameObject.h"
#include "ui/FrameworkTemplates.h"

namespace rw::castles {

void RegisterCastleFxComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<FireworksController>("FireworksController")
        .Property("explodeSounds",
                  [](FireworksController& c, const eng::PropertyValue& v) {
                      // Emptied first, so applying the property again replaces the names instead
                      // of adding to them.
                      c.explodeSounds.clear();
                      for (std::string_view name : eng::SplitPropertyList(v.text(), ',')) {
                          c.explodeSounds.emplace_back(name);
                      }
                  })
        .Property("RestoreNightToDayTemplate", &FireworksController::RestoreNightToDayTemplate)
        .AfterProperties([](FireworksController& c) {
            // Rebuilt from the children on each run. Children without a Firework component are
            // passed over, and without a "Fireworks" child the list is left empty.
            c.fireworks.clear();
            if (eng::GameObject* list = c.gameObject().FindChild("Fireworks")) {
                for (eng::GameObject* child : list->children()) {
                    if (Firework* firework = child->GetComponent<Firework>()) {
                        c.fireworks.emplace_back(firework);
                    }
                }
            }
        });

    registry.Register<Firework>("Firework")
        .Property("distances",
                  [](Firework& f, const eng::PropertyValue& v) {
                      std::vector<int32_t> speeds;
                      for (std::string_view part : eng::SplitPropertyList(v.text(), ',')) {
                          auto speed = eng::ParsePropertyText<int>(part);
                          // One bad part rejects the whole property: "7,x,9" returns false and
                          // leaves distances as they were, because the speeds are collected in a
                          // local list first.
                          if (!speed) {
                              return false;
                          }
                          speeds.push_back(*speed);
                      }
                      f.distances = std::move(speeds);
                      return true;
                  })
        .Property("gradients", [](Firework& f, const eng::PropertyValue& v) {
            std::vector<eng::ColorGradient> schemes;
            // Split at '|' because a gradient's own text contains commas and semicolons. As with
            // distances, the old gradients stay unless every part parses.
            for (std::string_view part : eng::SplitPropertyList(v.text(), '|')) {
                auto gradient = eng::ColorGradient::Parse(part);
                if (!gradient) {
                    return false;
                }
                schemes.push_back(std::move(*gradient));
            }
            f.gradients = std::move(schemes);
            return true;
        });

    registry.Register<RestoreNightToDayEffect>("RestoreNightToDayEffect");

    registry.Register<DerelictController>("DerelictController")
        .AfterProperties([](DerelictController& d) { d.CollectParticles(); });

    auto popup = registry.Register<EventCastleRewardPopupScript>("EventCastleRewardPopupScript");
    // The popup gets the shared window properties and adds none of its own here.
    ui::WindowProperties(popup);
}

} // namespace rw::castles
