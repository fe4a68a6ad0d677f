#pragma once
// One castle on screen. For now only the two operations the window flow calls: whether the
// castle is fully restored, and the zone click that, with zone None and hideZones, turns every
// zone outline off and clears the selection.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "profile/ZoneTypes.h"

namespace rw::castles {

class RestoreScript : public eng::Component {
public:
    bool IsAllUpgraded() const { return _allUpgraded; }
    void SetAllUpgraded(bool allUpgraded) { _allUpgraded = allUpgraded; }

    void onZoneClicked(rw::profile::ZoneTypes zone, eng::Color color, bool hideZones, bool spriteFilling);

    // The zone selected by the last click; None when the selection is clear.
    rw::profile::ZoneTypes SelectedZone() const { return _selectedZone; }

private:
    bool _allUpgraded = false;
    rw::profile::ZoneTypes _selectedZone = rw::profile::ZoneTypes::None;
};

} // namespace rw::castles
