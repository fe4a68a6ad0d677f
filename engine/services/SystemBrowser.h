#pragma once
// Opens a web address in the user's browser, as the game's links to its terms and privacy
// policy need. The address goes to the desktop's opener ("xdg-open") as one argument of a
// separate process, never through a shell, and only http and https addresses are opened: the
// text comes from the translation tables, which a translator edits.
//
// Tests switch the launch off (behaviour().launch) and read Opened(); a new engine and
// ResetAll switch it on again. Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace eng::services {

class SystemBrowser {
public:
    struct Behaviour {
        // false: addresses are recorded but no browser is started.
        bool launch = true;
    };
    static Behaviour& behaviour();

    // False when the address is refused or the opener could not be started (both logged).
    static bool OpenURL(std::string_view url);
    // Addresses accepted in this engine, oldest first.
    static const std::vector<std::string>& Opened();
};

} // namespace eng::services
