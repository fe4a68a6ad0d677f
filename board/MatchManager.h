#pragma once
// The board scene's match manager. For now it only registers itself with the root object's
// ProjectCoreHelper while it lives and carries the level-intro flag the window flow asks for:
// no window opens on the board before the level's start animation has finished.

#include "engine/core/Component.h"

namespace rw::board {

class MatchManager : public eng::Component {
public:
    // False until the level's start animation has finished.
    bool LevelIntroIsDone = false;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace rw::board
