/*
 * Runs the notice's timed stay as one routine: Show sets the request flag that Start checks, then
 * replaces the running routine, so two stays never overlap.
 */
#include "hud/ReshuffleAnimationController.h"

#include "engine/core/GameObject.h"

namespace rw::hud {

void ReshuffleAnimationController::Start() {
    ReInit();
    if (!_showRequested) {
        gameObject().SetActive(false);
    }
}

void ReshuffleAnimationController::Show() {
    _showRequested = true;
    StopCoroutine(_sequence);
    _sequence = StartCoroutine(ShowSequence());
}

eng::Routine ReshuffleAnimationController::ShowSequence() {
    BaseUIController::Show();
    co_await eng::WaitSeconds{SHOW_TIME};
    BaseUIController::Hide();
}

} // namespace rw::hud
