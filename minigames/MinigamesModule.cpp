#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"
#include "minigames/pipes/PipesBoard.h"

namespace rw::minigames {

void RegisterMinigamesModule() {
    [[maybe_unused]] eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window

    // the puzzles' boards, one call each
    RegisterPipesBoardComponents(registry);
}

} // namespace rw::minigames
