#pragma once
// The template components of the zones panel and the repair pop-up: ZonesPanelScript and
// RestorePopupScript with the properties their shipped templates set (the repair's hammer is
// the board's HammerAnimController) (docs/castles.md, "Zones and repair").

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

void RegisterZoneRepairComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
