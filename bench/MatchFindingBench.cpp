#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ShippedLevels.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "rules/MatchStrategy.h"

// Match finding on a full board: every swap the player tries and every candidate a search
// tests runs the test-mode scan, so the scan and the selection predicates must not allocate.
// The benchmarks count the allocations made inside their timed loops and fail when there is
// any once the storage has warmed up.

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

} // namespace

// A sanitised build keeps the sanitizer's own allocator, which reports memory it handed out
// and ours freed (or the other way round) as a mismatch and stops: allocations are counted only
// in an ordinary build.
#if defined(__SANITIZE_ADDRESS__)
#define RW_COUNT_ALLOCATIONS 0
#else
#define RW_COUNT_ALLOCATIONS 1
#endif

#if RW_COUNT_ALLOCATIONS
// The replacements below pair malloc with free throughout; GCC sees an inlined `new` meeting
// `free` and cannot tell that both are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts while a benchmark asks; otherwise the plain allocator. Replacing the global operator
// is the one way to see allocations made deep inside the code under test.
void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The array forms too: left to the runtime, they would pair its allocator with ours.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

namespace mw = rw::board::Mapweave;
using rw::profile::ChipType;

// The largest shipped level, built into cells, with pieces laid in a pattern that holds some
// runs of three (so the scan also appends) but mostly mixed kinds.
struct FullBoard {
    eng::Engine engine;
    std::unique_ptr<mw::Map> map;
    std::unique_ptr<rw::board::MatchBoard> board;
    rw::rules::MatchStrategy* rules = nullptr;
    bool ok = false;

    FullBoard() {
        const std::string text = rwbench::LargestShippedLevelText();
        if (text.empty()) {
            return;
        }
        bool done = false;
        map = std::make_unique<mw::Map>(
            "bench", text, "Levels", nullptr, nullptr, nullptr, 0, true, [&](mw::Map&) { done = true; },
            mw::Map::PlayerView{1, false});
        for (int frame = 0; frame < 1000 && !done; ++frame) {
            engine.Step(engine.time().fixedDeltaTime);
        }
        if (!done || map->Failed()) {
            return;
        }
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                rw::board::Cell* cell = map->GetCell(x, y);
                if (cell && cell->Enabled) {
                    cell->Locked = false;
                    cell->ChipType = static_cast<ChipType>(1 + (x / 3 + 2 * y) % 4);
                }
            }
        }
        board = std::make_unique<rw::board::MatchBoard>();
        auto strategy = std::make_unique<rw::rules::MatchStrategy>(board.get());
        rules = strategy.get();
        board->MatchCore = std::move(strategy);
        board->MapData = map.get();
        board->ActiveRect = {0.0f, 0.0f, static_cast<float>(map->Width - 1),
                             static_cast<float>(map->Height - 1)};
        ok = true;
    }
    ~FullBoard() {
        board.reset();
        map.reset();
    }
};

void CountAllocations(benchmark::State& state, long allocations) {
    if (!RW_COUNT_ALLOCATIONS) {
        state.SetLabel("allocations not counted in a sanitised build");
        return;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations > 0) {
        state.SkipWithError("match finding allocated inside the timed loop");
    }
}

// One test-mode scan of the whole board, as a tried swap runs it.
void BM_GetMachedCellsTestMode(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    FullBoard full;
    eng::Log::SetStderrEnabled(true);
    if (!full.ok) {
        state.SkipWithError("the level did not build");
        return;
    }
    rw::rules::CellList found;
    found.reserve(4096);
    full.rules->GetMachedCells(*full.board, found, true); // warms the pass's id set
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) {
        found.clear();
        full.rules->GetMachedCells(*full.board, found, true);
        benchmark::DoNotOptimize(found.data());
    }
    gCounting = false;
    state.counters["matched"] = static_cast<double>(found.size());
    CountAllocations(state, gAllocations.load());
}
BENCHMARK(BM_GetMachedCellsTestMode)->Unit(benchmark::kMicrosecond);

// The selection and swap predicates over every horizontal neighbour pair of the board.
void BM_CanSwapEveryPair(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    FullBoard full;
    eng::Log::SetStderrEnabled(true);
    if (!full.ok) {
        state.SkipWithError("the level did not build");
        return;
    }
    gAllocations = 0;
    gCounting = true;
    long pairs = 0;
    for (auto _ : state) {
        for (int y = 0; y < full.map->Height; ++y) {
            for (int x = 0; x + 1 < full.map->Width; ++x) {
                rw::board::Cell* a = full.map->GetCell(x, y);
                rw::board::Cell* b = full.map->GetCell(x + 1, y);
                const bool swap = full.rules->CanSwap(*full.board, a, b);
                const bool get =
                    rw::rules::MatchStrategy::CanGet(a) && b && rw::rules::MatchStrategy::EqualCell(*a, *b);
                benchmark::DoNotOptimize(swap);
                benchmark::DoNotOptimize(get);
                ++pairs;
            }
        }
    }
    gCounting = false;
    state.SetItemsProcessed(pairs);
    CountAllocations(state, gAllocations.load());
}
BENCHMARK(BM_CanSwapEveryPair)->Unit(benchmark::kMicrosecond);

} // namespace
