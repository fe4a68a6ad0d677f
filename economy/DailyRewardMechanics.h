#pragma once
// The daily-gift timer, a component of the root object added at start-up. It has no behaviour
// yet; it exists so that start-up adds it in its place.

#include "engine/core/Component.h"

namespace rw::economy {

class DailyRewardMechanics : public eng::Component {};

} // namespace rw::economy
