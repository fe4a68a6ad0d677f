#pragma once
// The zones of a castle. Castles store per-zone maps by this number, so it is part of the
// save format; the castle upgrade data names its zones with the same enum.

#include "profile/RecordEnum.h"

namespace rw::profile {

#define RW_ZONE_TYPES(X) X(Entrance, 0) X(Outer_wall, 1) X(Residence, 2) X(Towers, 3) X(None, 4)

RW_RECORD_ENUM(ZoneTypes, RW_ZONE_TYPES)
RW_RECORD_ENUM_NAMES(ZoneTypes, RW_ZONE_TYPES)

} // namespace rw::profile
