#pragma once
// Connects the root object to the subsystems above core: which profile, game data, music,
// scene controllers and drawing its hooks reach. The app calls StartGame once; tests call
// InstallGameWiring (or WireGameManager on a root object of their own) with their options.

#include "core/GameManager.h"
#include "engine/core/Backend.h"

namespace eng {
class Engine;
}

namespace rw::app {

struct WiringOptions {
    // No consent window exists yet: on desktop the consent is taken as given at once, so a
    // first launch goes on. Off in tests that drive the consent themselves.
    bool acceptConsentAtOnce = true;
};

void WireGameManager(rw::core::GameManager& gm, const WiringOptions& options);
// Every root object created in the current engine gets WireGameManager with these options.
void InstallGameWiring(const WiringOptions& options);

// Registers every library's component types for templates, once per process.
void RegisterComponentTypes();

// The whole start: wiring, scene registration, and the start scene requested.
void StartGame(eng::Engine& engine);

} // namespace rw::app
