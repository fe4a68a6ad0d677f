#pragma once
// The dialogue director. For now only its registration: it writes itself into
// GameManager::dialoguesController when created; readers in other scenes find it absent.

#include "engine/core/Component.h"

namespace rw::meta {

class DialoguesController : public eng::Component {
protected:
    void Awake() override;
};

} // namespace rw::meta
