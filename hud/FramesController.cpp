/*
 * Switches a list of objects on and off together in answer to two global events; both handlers end
 * in SetFramesActive and differ only in the flag they pass.
 */
#include "hud/FramesController.h"

#include "core/EventManager.h"
#include "engine/core/GameObject.h"

namespace rw::hud {

using core::EventManager;
using core::MethodContainer;

void FramesController::Awake() {
    EventManager::OnShowFrames += MethodContainer(this, &FramesController::OnShowFrames);
    EventManager::OnHideFrames += MethodContainer(this, &FramesController::OnHideFrames);
}

// Removal builds the same object and method pairs as Awake did, so the two lists must be changed
// together, or the event would keep a handler for a destroyed controller.
void FramesController::OnDestroy() {
    EventManager::OnShowFrames -= MethodContainer(this, &FramesController::OnShowFrames);
    EventManager::OnHideFrames -= MethodContainer(this, &FramesController::OnHideFrames);
}

void FramesController::OnShowFrames(const core::EventDataPtr& /*data*/) {
    SetFramesActive(true);
}

void FramesController::OnHideFrames(const core::EventDataPtr& /*data*/) {
    SetFramesActive(false);
}

void FramesController::SetFramesActive(bool active) {
    for (const eng::Handle<eng::GameObject>& frame : Frames) {
        if (eng::GameObject* object = frame.Get()) {
            object->SetActive(active);
        }
    }
}

} // namespace rw::hud
