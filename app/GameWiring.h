#pragma once
// Connects the root object to the subsystems above core: which profile, game data, music,
// scene controllers and drawing its hooks reach. The app calls StartGame once; tests call
// InstallGameWiring (or WireGameManager on a root object of their own) with their options.

#include <string_view>

#include "core/GameManager.h"
#include "engine/core/Backend.h"

namespace eng {
class Engine;
}

namespace rw::app {

struct WiringOptions {
    // Consent is taken as given at once, for wirings without a start scene (and so without the
    // consent window). The game itself turns it off: the player answers the window.
    bool acceptConsentAtOnce = true;
};

// The published schedule of the monthly event castles: it seeds the tuning stand-in's server
// file when the data folder has none.
inline constexpr std::string_view EventScheduleAsset = "Data/EventSchedule.json";

void WireGameManager(rw::core::GameManager& gm, const WiringOptions& options);
// Every root object created in the current engine gets WireGameManager with these options.
void InstallGameWiring(const WiringOptions& options);

// Registers every library's component types for templates, once per process.
void RegisterComponentTypes();

// The whole start: wiring, scene registration, and the start scene requested.
void StartGame(eng::Engine& engine);

} // namespace rw::app
