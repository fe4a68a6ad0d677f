#pragma once
// Tag on a blocker's art: the cell's tile type when the blocker was placed, which the
// strategies read back to restore a crate's tile.

#include "engine/core/Component.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Blocker : public eng::Component {
public:
    rw::profile::TileType BlockerType = rw::profile::TileType::TT_None;
};

} // namespace rw::board
