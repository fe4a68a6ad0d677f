#pragma once
// A scripted tutorial step that makes the player fire a power-up on given cells: while it shows,
// a power-up can only be fired on one of forcedCells, and the first of them carries the
// tutorial outline. Hide gives the board back and runs NextTutorial; a Hide before any Show
// does nothing.

#include <vector>

#include "engine/core/Object.h"
#include "tutorials/BaseTutorial.h"

namespace eng {
class GameObject;
}
namespace rw::board {
class Cell;
}

namespace rw::tutorials {

class ForcePowerupTutorial : public BaseTutorial {
public:
    static constexpr const char* OutlineEffect = "BaseTile_tutor_8_outlinr";

    std::vector<eng::Handle<rw::board::Cell>> forcedCells;
    eng::Handle<rw::board::Cell> cellWithSelection;
    eng::Handle<eng::GameObject> effect;

    void Show() override;
    void Hide() override;

protected:
    void OnDestroy() override;

private:
    bool _shown = false;
};

} // namespace rw::tutorials
