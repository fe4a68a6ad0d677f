#pragma once
// What the remote tuning values change above core: the game data's timed sales and shop
// tables, and the profile's event castles. InstallRemoteTuning makes the root object's
// start-up step add the holder (GameManager::RemoteTuningVariables) with these pushes wired.

#include "core/QRemoteTuningVariables.h"

namespace rw::core {

class GameManager;

// Sets root.hooks.addRemoteTuning.
void InstallRemoteTuning(GameManager& root);
// The pushes into the root object's game data and profile (read at each push, so a game data
// or profile replaced later is the one changed).
QRemoteTuningVariables::Pushes MakeRemoteTuningPushes(GameManager& root);

} // namespace rw::core
