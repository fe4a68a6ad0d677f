#pragma once
// The step of a custom tutorial action: it hands the action's custom record to the director,
// whose custom operations (MainTutorialsManagerCustom.cpp) do the work and end the step. What
// they put up for the step (listeners, the power-up tutorial object, a shop slot's look) is
// registered with the runner and goes when the step ends or is interrupted.

#include "tutorials/TutorialAction.h"

namespace rw::tutorials {

class CustomTutorialAction : public TutorialAction {
public:
    void Start() override;
};

} // namespace rw::tutorials
