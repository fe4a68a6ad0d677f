// One frame of particles: a step of every live particle and the world pass that turns them
// into draw commands. Its cost should grow with the live particles, about linearly.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr eng::Vec2 kScreen{1280, 720};

// range(0) live particles in one looping system, held steady by rate x lifetime.
void BM_ParticleFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::GameObject* cameraObject = engine.CreateGameObject("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<eng::Camera>()->orthographicSize = 5;
    auto* system = engine.CreateGameObject("Sparks")->AddComponent<eng::ParticleSystem>();
    system->playOnAwake = false;
    system->randomSeed = 1;
    system->maxParticles = static_cast<int>(state.range(0));
    system->startLifetime = 2;
    system->rateOverTime = static_cast<float>(state.range(0)) / 2;
    system->startSpeed = 1;
    system->colorOverLifetime = *eng::ColorGradient::Parse("0:1,1,1,1;0.5:1,0.5,0,1;1:1,0,0,0");
    system->sizeOverLifetime = *eng::FloatCurve::Parse("0:1;1:0.2");
    system->Play();
    for (int i = 0; i < 180; ++i) {
        system->Simulate(1.0f / 60);
    }
    eng::DrawList list;
    for (auto _ : state) {
        system->Simulate(1.0f / 60);
        list.Clear();
        eng::RenderSystem::Current().BuildWorld(list, kScreen);
        benchmark::DoNotOptimize(list.commands().size());
    }
    state.SetItemsProcessed(state.iterations() * system->particleCount());
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Arg(5000)->ArgNames({"particles"});

} // namespace
