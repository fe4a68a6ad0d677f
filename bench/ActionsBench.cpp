#include <benchmark/benchmark.h>
#include <memory>

#include "core/QActionWorker.h"
#include "core/WaitAction.h"

namespace {

// One runner step over N running actions; the waits are long enough never to complete.
void BM_UpdateActionsStep(benchmark::State& state) {
    rw::core::QActionWorker worker;
    for (int64_t i = 0; i < state.range(0); ++i) {
        worker.AddParalelAction(std::make_shared<rw::core::WaitAction>(1.0e9f));
    }
    for (auto _ : state) {
        worker.UpdateActions(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateActionsStep)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
