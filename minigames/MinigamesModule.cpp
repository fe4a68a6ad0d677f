#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"
#include "minigames/nonogram/InvisiblePaintingBoard.h"

namespace rw::minigames {

void RegisterMinigamesModule() {
    [[maybe_unused]] eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window

    // the puzzles' boards, one call each
    RegisterInvisiblePaintingBoardComponents(registry);
}

} // namespace rw::minigames
