#pragma once
// The sparkle on one of the last few goal tiles of an area: when it first runs it puts the
// board effect "LastLevelTileEffect" under its own object (the goal tile's art). The board adds
// it to every remaining goal tile once three or fewer are left; it goes with the tile's art.
// Without the board's asset cache (outside the board scene) it makes nothing.

#include "engine/core/Component.h"

namespace rw::board {

class LastLevelTilesParticleSpawner : public eng::Component {
public:
    static constexpr const char* EffectName = "LastLevelTileEffect";

protected:
    void Start() override;
};

} // namespace rw::board
