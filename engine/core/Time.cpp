/*
 * Static accessors that read the clock of the engine current at each call, so nothing is cached
 * here and replacing that engine switches the clock.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace eng {

float Time::deltaTime() {
    return Engine::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Current().time().unscaledDeltaTime;
}
float Time::time() {
    return static_cast<float>(Engine::Current().time().time);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().time().unscaledTime);
}
double Time::realtimeSinceStartup() {
    return Engine::Current().time().realtimeSinceStartup;
}
float Time::timeScale() {
    return Engine::Current().time().timeScale;
}
// Negative scales are stored as 0, so -0.5 freezes scaled time instead of running it backwards.
void Time::SetTimeScale(float scale) {
    Engine::Current().time().timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return Engine::Current().time().fixedDeltaTime;
}
long long Time::frameCount() {
    return Engine::Current().time().frameCount;
}

} // namespace eng
