#pragma once
// The frame clock of the running engine. Values are read through static accessors so that
// game code reads like "Time::deltaTime()"; they belong to Engine::Current().

namespace eng {

struct TimeState {
    float deltaTime = 0;         // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0; // clamped, not scaled
    double time = 0;             // sum of scaled deltas
    double unscaledTime = 0;     // sum of unscaled deltas
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    long long frameCount = 0;
};

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static long long frameCount();
};

} // namespace eng
