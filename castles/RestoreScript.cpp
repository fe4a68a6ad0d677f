#include "castles/RestoreScript.h"

namespace rw::castles {

void RestoreScript::onZoneClicked(rw::profile::ZoneTypes zone, eng::Color, bool hideZones, bool) {
    if (zone == rw::profile::ZoneTypes::None && hideZones) {
        _selectedZone = rw::profile::ZoneTypes::None;
        return;
    }
    // Selecting a zone shows the restore pop-up; that belongs to the castle's own work.
    if (_allUpgraded) {
        _selectedZone = zone;
    }
}

} // namespace rw::castles
