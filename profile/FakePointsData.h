#pragma once
// One set of fake map points, each a percentage along the map path.

#include <vector>

#include "core/Record.h"

namespace rw::profile {

struct FakePointsData {
    std::vector<float> Percentages;
    RW_FIELDS(Percentages)
};

} // namespace rw::profile
