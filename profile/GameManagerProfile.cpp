// The root object's profile accessor lives with the profile, so core declares it without
// knowing the profile's types.

#include "core/GameManager.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"

namespace rw::core {

rw::profile::UserData& GameManager::Player() {
    // Callers may ask before start-up has made the settings (tools, tests); they get a new
    // profile rather than a crash.
    if (!Settings) {
        Settings = std::make_shared<rw::profile::PlayerSettings>();
    }
    return Settings->User;
}

} // namespace rw::core
