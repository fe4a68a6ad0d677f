// One frame's UI pass (canvas update, layout, drawing) over the same number of objects laid
// out flat under the canvas or as one deep chain: its cost should grow with the objects, not
// with how deep they sit: doubling the chain about doubles the time.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Ui.h"

namespace {

constexpr eng::Vec2 kScreen{1280, 720};

// range(0) objects with an image each; range(1) 1: each under the previous, 0: all under the
// canvas. range(0) stays within the template depth bound, as any tree the game builds does.
void BM_UiFramePass(benchmark::State& state) {
    eng::Engine engine;
    eng::UiSystem::SetScreenSize(kScreen);
    eng::GameObject* canvasObject = engine.CreateGameObject("UICanvas");
    canvasObject->AddComponent<eng::Canvas>();
    canvasObject->AddComponent<eng::GraphicRaycaster>();
    eng::GameObject* parent = canvasObject;
    for (int64_t i = 0; i < state.range(0); ++i) {
        eng::GameObject* o = engine.CreateGameObject("o", parent);
        auto* rect = eng::RectTransform::Of(*o);
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition({1, 1});
        o->AddComponent<eng::UiImage>();
        if (state.range(1)) {
            parent = o;
        }
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) {
        eng::DrawList list;
        eng::UiSystem::Draw(list, kScreen);
        benchmark::DoNotOptimize(list.commands().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiFramePass)->ArgsProduct({{16, 32, 64, 128}, {0, 1}})->ArgNames({"objects", "chain"});

} // namespace
