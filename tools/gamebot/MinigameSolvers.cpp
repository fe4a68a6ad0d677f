/*
 * Keeps one solver factory per minigame kind in a map; registering replaces or removes an entry,
 * and making a solver looks the kind up and calls its factory.
 */
#include "tools/gamebot/MinigameSolvers.h"

#include <map>

namespace rw::tools {

namespace {

// The map is a function-local static, built on the first call, so a registration made during
// static initialisation still finds it ready.
std::map<rw::minigames::EMinigameType, MinigameSolverFactory>& Solvers() {
    static std::map<rw::minigames::EMinigameType, MinigameSolverFactory> solvers;
    return solvers;
}

} // namespace

MinigameSolverFactory RegisterMinigameSolver(rw::minigames::EMinigameType type, MinigameSolverFactory factory) {
    MinigameSolverFactory previous;
    auto it = Solvers().find(type);
    if (it != Solvers().end()) {
        previous = std::move(it->second);
        Solvers().erase(it);
    }
    if (factory) {
        Solvers().emplace(type, std::move(factory));
    }
    return previous;
}

std::unique_ptr<MinigameSolver> MakeMinigameSolver(rw::minigames::EMinigameType type) {
    auto it = Solvers().find(type);
    return it != Solvers().end() && it->second ? it->second() : nullptr;
}

} // namespace rw::tools
