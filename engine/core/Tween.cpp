#include "engine/core/Tween.h"

namespace eng {

void TweenManager::Step(float, float) {}
void TweenManager::KillAll() {}

} // namespace eng
