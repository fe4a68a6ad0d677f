#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"

namespace rw::minigames {

void RegisterMinigamesModule() {
    [[maybe_unused]] eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window

    // the puzzles' boards, one call each
}

} // namespace rw::minigames
