#pragma once
// The screen's decoration frames: every object of Frames is shown on OnShowFrames and hidden on
// OnHideFrames (the main menu shows them, the board hides them; payloads are not read). Objects
// gone meanwhile are skipped. Handlers from Awake to OnDestroy. Main thread only.

#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::hud {

class FramesController : public eng::Component {
public:
    // Layout data; a template lists each frame with its own "Frames" reference.
    std::vector<eng::Handle<eng::GameObject>> Frames;

    void OnShowFrames(const core::EventDataPtr& data);
    void OnHideFrames(const core::EventDataPtr& data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFramesActive(bool active);
};

} // namespace rw::hud
