#pragma once
// The template components of the zones panel, the repair pop-up and the repair's hammer:
// ZonesPanelScript, RestorePopupScript and HammerAnimation with the properties their shipped
// templates set (docs/castles.md, "Zones and repair").

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

void RegisterZoneRepairComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
