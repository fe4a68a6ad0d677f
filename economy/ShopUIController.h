#pragma once
// The shop window. For now only its registration: it writes itself into the root object's
// ProjectCoreHelper::shopUIController when created.

#include "engine/core/Component.h"

namespace rw::economy {

class ShopUIController : public eng::Component {
protected:
    void Awake() override;
};

} // namespace rw::economy
