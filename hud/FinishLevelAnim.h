#pragma once
// A board layout's goal-achieved overlay. When it starts it hides its finish button and
// stretches itself over its parent; nothing in the game plays its animation, so that is all it
// does. The button is FinishButton, or the child "FinishButton" when unset.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::hud {

class FinishLevelAnim : public eng::Component {
public:
    eng::Handle<eng::GameObject> FinishButton;

protected:
    void Start() override;
};

} // namespace rw::hud
