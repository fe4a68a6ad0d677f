/*
 * Checks an address, records it and hands it to the desktop's opener in a child process. A refused
 * address is logged and leaves no record, while an accepted one is recorded even when launching is
 * switched off or then fails. Process ids are kept between calls so that finished openers can be
 * collected.
 */
#include "engine/services/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceHost.h"

extern char** environ;

namespace eng::services {

namespace {

struct State {
    std::vector<std::string> opened;
};

State& TheState() { return PerEngine<State>(); }

SystemBrowser::Behaviour& Switches() {
    static SystemBrowser::Behaviour behaviour;
    return behaviour;
}

// The switches are a static that outlives an engine, so a reset has to put launch back to true.
const bool kResetRegistered = [] {
    RegisterReset([] { Switches() = {}; });
    return true;
}();

bool IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) {
            for (char c : url) {
                // Control characters and blanks have no place in an address.
                if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
                    return false;
                }
            }
            return true;
        }
    }
    return false;
}

// Openers that finished are collected on the next call, so none stays a zombie for long.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    // With WNOHANG, waitpid returns 0 while the child still runs, so only those ids stay; a
    // finished child or an error drops the id.
    std::erase_if(Children(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace

SystemBrowser::Behaviour& SystemBrowser::behaviour() {
    return Switches();
}

bool SystemBrowser::OpenURL(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Warning(Cat("Not a web address, not opened: ", url));
        return false;
    }
    const std::string address(url);
    TheState().opened.push_back(address);
    Log::Info(Cat("Opening in the browser: ", address));
    if (!Switches().launch) {
        return true;
    }
    ReapChildren();
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // Success means that the opener was started, not that it managed to show the page.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(Cat("The browser could not be started for ", address, " (error ", error, ")"));
        return false;
    }
    Children().push_back(pid);
    return true;
}

const std::vector<std::string>& SystemBrowser::Opened() {
    return TheState().opened;
}

} // namespace eng::services
