#pragma once
// A separate progress screen: when it first becomes active it loads a scene in the background
// and shows the progress on a slider and as a whole percentage ("0%" ... "100%") each frame
// until the load is done.
//
// No scene of the flow uses it (the flow has no scene-to-transit name of its own): whoever
// places it names the scene in SceneToTransit before it starts. The load is not held back, so
// the scene activates as soon as it is loaded and this screen goes with the old scene;
// TransitEnable (for a button or an animation event) lets a load that someone held back
// activate. A missing scene name loads nothing and leaves the screen at "0%". Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace rw::ui {

class LoadingScene : public eng::Component {
public:
    eng::Handle<eng::Slider> Progress;
    eng::Handle<eng::Text> ProgressText;
    std::string SceneToTransit;

    const std::shared_ptr<eng::AsyncOperation>& async() const { return _async; }

    eng::Routine LoadAsynk();
    void TransitEnable();

protected:
    void Start() override;

private:
    void ShowProgress(float progress);

    std::shared_ptr<eng::AsyncOperation> _async;
};

} // namespace rw::ui
