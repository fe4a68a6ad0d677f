#include "minigames/MinigamesModule.h"

#include "engine/core/Templates.h"
#include "minigames/difference/DifferenceBoard.h"
#include "minigames/gears/GearsBoard.h"
#include "minigames/nonogram/InvisiblePaintingBoard.h"
#include "minigames/pipes/PipesBoard.h"

namespace rw::minigames {

void RegisterMinigamesModule() {
    eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // the window and its skip window

    // the puzzles' boards, one call each
    RegisterGearsBoardComponents(registry);
    RegisterPipesBoardComponents(registry);
    RegisterInvisiblePaintingBoardComponents(registry);
    RegisterDifferenceBoardComponents(registry);
}

} // namespace rw::minigames
