/*
 * Tests a world point against a zone's box and hands a tap to the castle: the linked owner first,
 * otherwise one found up the hierarchy.
 */
#include "castles/ZoneClick.h"

#include <cmath>

#include "castles/RestoreScript.h"
#include "engine/core/GameObject.h"

namespace rw::castles {

bool ZoneClick::Contains(eng::Vec3 world) const {
    const eng::Vec3 local = transform().InverseTransformPoint(world);
    // A size of 2 accepts local x from -1 to 1, edges included; depth is ignored.
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f;
}

void ZoneClick::OnClick() {
    RestoreScript* castle = owner.Get();
    if (!castle) {
        castle = gameObject().GetComponentInParent<RestoreScript>();
    }
    if (castle) {
        castle->onZoneClicked(zone, color, false, false);
    }
}

} // namespace rw::castles
