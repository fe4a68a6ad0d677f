#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "core/EventManager.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;

struct Counter {
    int calls = 0;
    void On(const EventDataPtr& ob) {
        ++calls;
        benchmark::DoNotOptimize(ob.get());
    }
};

// One raise of one event to N handlers: range(0) handlers, range(1) 1 with a payload, 0 without.
// The payload is built once, as a raiser keeping its payload would; the raise itself must not
// allocate.
void BM_RaiseEvent(benchmark::State& state) {
    std::vector<Counter> handlers(static_cast<size_t>(state.range(0)));
    for (Counter& h : handlers) {
        EventManager::OnChangeMovesEvent += MethodContainer(&h, &Counter::On);
    }
    EventDataPtr data;
    if (state.range(1)) {
        data = std::make_shared<EventData>("OnChangeMovesEvent");
        data->Set(rw::core::EventKeys::relax, true);
    }
    EventManager bus;
    for (auto _ : state) {
        bus.CallOnChangeMovesEvent(data);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EventManager::ClearAllSubscriptions();
}
BENCHMARK(BM_RaiseEvent)->ArgsProduct({{1, 10, 100}, {0, 1}})->ArgNames({"handlers", "payload"});

} // namespace
