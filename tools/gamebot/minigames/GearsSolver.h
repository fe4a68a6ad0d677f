#pragma once
// The bot's hand on the gears board: it reads the level file's solution (where each loose gear
// belongs) and plays it as a finger would, dragging each loose gear from where it lies to its
// place. It knows nothing of the game's rules or board code: it reads the level file, and of
// the live board only the objects' names ("GearsContainer", "gear") and positions, and it acts
// only through the engine's pointer input at screen points.
//
//   GearsSolver solver(levelsText);           // GearsLevels.json
//   solver.Begin(boardRoot, level);           // the board's root object, the level shown
//   while (solver.Step(engine)) engine.Step(dt);   // one call per frame
//
// Step presses, moves and releases over a few frames per gear and waits for the pin's slide
// and the win test after each drop. Main thread only.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace rw::tools {

class GearsSolver {
public:
    explicit GearsSolver(std::string levelsText);

    // Plans the drags of `level` on the board under `boardRoot`; false (with the reason in
    // Error()) when the level file, the level or a gear is missing.
    bool Begin(eng::GameObject& boardRoot, int level);
    // Feeds this frame's pointer event; false once every drag is done.
    bool Step(eng::Engine& engine);
    const std::string& Error() const { return _error; }

private:
    struct Drag {
        eng::Vec2 from;
        eng::Vec2 to;
    };
    std::string _levelsText;
    std::vector<Drag> _drags;
    size_t _next = 0;
    int _frame = 0;
    std::string _error;
};

} // namespace rw::tools
