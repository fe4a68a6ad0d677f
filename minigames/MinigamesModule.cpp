#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"
#include "minigames/difference/DifferenceBoard.h"

namespace rw::minigames {

void RegisterMinigamesModule() {
    eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window

    // the puzzles' boards, one call each
    RegisterDifferenceBoardComponents(registry);
}

} // namespace rw::minigames
