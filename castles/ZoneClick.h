#pragma once
// The hit areas of a finished castle. A ZoneClick is one zone's box (or, with zone None, the
// castle's background, where a tap deselects); a tap inside it selects the zone on its castle.
// CastleDerelictOutline marks a zone's outline drawing in the castle template, with the offset
// the repair pop-up is placed at.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/ZoneTypes.h"

namespace rw::castles {

class RestoreScript;

class ZoneClick : public eng::Component {
public:
    rw::profile::ZoneTypes zone = rw::profile::ZoneTypes::None;
    eng::Color color{1, 1, 1, 1};
    eng::Vec2 size{1, 1}; // the box, centred on the object, in its local units
    // The castle told about taps; null: the castle the object sits in.
    eng::Handle<RestoreScript> owner;

    // The world point lies inside the box (the object's scale applied).
    bool Contains(eng::Vec3 world) const;
    // A tap on the area: the castle selects (or deselects) the zone.
    void OnClick();
};

class CastleDerelictOutline : public eng::Component {
public:
    rw::profile::ZoneTypes zone = rw::profile::ZoneTypes::None;
    eng::Vec2 popUpOffset;
};

} // namespace rw::castles
