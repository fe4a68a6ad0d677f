#pragma once
// The main menu. For now only its registration: it writes itself into
// GameManager::mainMenuUIController when created; readers in other scenes find it absent.

#include "engine/core/Component.h"

namespace rw::meta {

class MainMenuUIController : public eng::Component {
protected:
    void Awake() override;
};

} // namespace rw::meta
