/*
 * Draws a small moving placeholder scene straight through the backend. Register stores a builder
 * that captures the backend by reference; when the engine runs it, the builder creates the
 * component and hands it the backend's address. From then on Update works out each picture from
 * the clock alone, with no animation state carried between frames.
 */
#include "app/StartScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::app {

namespace {

constexpr eng::Color kDeepBlue{0.03f, 0.05f, 0.14f};
constexpr eng::Color kNightBlue{0.08f, 0.15f, 0.34f};
constexpr eng::Color kGold{0.95f, 0.74f, 0.24f};
constexpr eng::Color kPale{0.70f, 0.85f, 1.00f};
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// 0..1 and back over the period, easing at both ends.
float Wave(double time, float period) {
    // Period 4 gives 0 at time 0, 0.5 at 1, 1 at 2 and 0 again at 4. The remainder is taken in
    // double before narrowing, so the motion stays smooth after a long run.
    return 0.5f - 0.5f * std::cos(kTau * static_cast<float>(std::fmod(time, period)) / period);
}

} // namespace

void StartScene::Register(eng::Engine& engine, eng::IBackend& backend) {
    backend.SetClearColor(kDeepBlue);
    engine.RegisterScene(SceneName, [&backend](eng::Engine& e) {
        auto* scene = e.CreateGameObject("StartScene")->AddComponent<StartScene>();
        scene->_backend = &backend;
    });
}

void StartScene::Start() {
    eng::Log::Info("Runewick started");
}

void StartScene::Update() {
    eng::Engine& engine = eng::Engine::Current();
    if (engine.input().BackKeyDown()) {
        engine.MoveToBackground();
    }
    if (!_backend) {
        return;
    }
    // Unscaled time: the placeholder keeps moving whatever the game does to its time scale.
    const double t = engine.time().unscaledTime;
    _backend->SetClearColor(kDeepBlue + (kNightBlue - kDeepBlue) * Wave(t, 4.0f));

    const eng::Vec2 size = _backend->ScreenSize();
    const eng::Vec2 centre = size * 0.5f;
    const float unit = std::min(size.x, size.y);

    // The side swings between 16% and 22% of the window's shorter side: about 115 to 158 pixels at
    // 720.
    const float side = unit * (0.16f + 0.06f * Wave(t, 1.5f));
    _backend->FillRect({centre.x - side / 2, centre.y - side / 2, side, side}, kGold);

    const float angle = kTau * static_cast<float>(std::fmod(t, 3.0)) / 3.0f;
    // At 720 the orbit is 180 pixels out, clear of the gold square's corners, which reach about
    // 112.
    const float radius = unit * 0.25f;
    const float small = unit * 0.05f;
    const eng::Vec2 at = centre + eng::Vec2(std::cos(angle), std::sin(angle)) * radius;
    _backend->FillRect({at.x - small / 2, at.y - small / 2, small, small}, kPale);
}

} // namespace rw::app
