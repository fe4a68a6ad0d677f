#pragma once
// The tutorial director. For now it registers itself with the root object's ProjectCoreHelper
// when created and answers whether windows may open: while a linear tutorial runs, that
// tutorial decides (allowShowingWindowByTutorials); otherwise windows are allowed.

#include "engine/core/Component.h"

namespace rw::tutorials {

class MainTutorialsManager : public eng::Component {
public:
    bool allowShowingWindowByTutorials = true;
    // A linear (step-by-step) tutorial is running.
    bool linearTutorialRunning = false;

    bool GetAllowToOpenWindow() const { return linearTutorialRunning ? allowShowingWindowByTutorials : true; }

protected:
    void Awake() override;
};

} // namespace rw::tutorials
