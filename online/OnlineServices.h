#pragma once
// Puts the online facades into the root object's start-up: which component each start-up
// step adds, and what the lower libraries' hooks call up here. app/ calls it from its wiring.

namespace rw::core {

class GameManager;

void InstallOnlineServices(GameManager& root);

} // namespace rw::core
