#pragma once
// The base of the components that carry a custom tutorial step's own code (the power-up
// tutorials and the like). The step hands it a completion through SetCallbackAction and the
// component calls SendCallback when its part is over.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tutorials/TutorialData.h"

namespace rw::tutorials {

class BaseCustomTutorial : public eng::Component {
public:
    std::function<void()> callbackAction;
    // The slot of the power-up button in the dock (the button's parent): where the power-up
    // tutorials take their start positions from.
    eng::Handle<eng::GameObject> originalPowerUpTransform;

    virtual void SetCallbackAction(std::function<void()> action) { callbackAction = std::move(action); }
    virtual void SendCallback() {
        if (callbackAction) {
            callbackAction();
        }
    }
    virtual void InitTutorial(TutorialNodeData::CustomActionType /*type*/) {}
};

} // namespace rw::tutorials
