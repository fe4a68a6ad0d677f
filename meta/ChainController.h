#pragma once
// The start-up chain of pop-ups. For now only its registration: it writes itself into
// GameManager::ChainController when created; readers in other scenes find it absent.

#include "engine/core/Component.h"

namespace rw::meta {

class ChainController : public eng::Component {
protected:
    void Awake() override;
};

} // namespace rw::meta
