#include <benchmark/benchmark.h>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "tools/leveltool/LevelPlayer.h"
#include "tools/leveltool/LevelTool.h"

// Whole levels played headless by the level tool's standard player, in fast frames: every
// run builds the board scene on an engine of its own, plays to the level's end and tears it
// down, as a report over the level set does. levels_per_second is the figure a report's
// length follows from (a report of 260 levels x 20 runs is 5200 levels).

namespace {

// range(0): the level; the seed changes every run, as a report's runs do.
void BM_LevelPlayedToItsEnd(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    rw::tools::ScratchProfile profile;
    rw::tools::LevelPlayOptions options;
    options.level = static_cast<int>(state.range(0));
    int64_t levels = 0;
    int64_t moves = 0;
    int64_t wins = 0;
    for (auto _ : state) {
        options.seed = static_cast<uint64_t>(levels) + 1;
        const rw::tools::LevelPlayResult result = rw::tools::PlayLevel(options);
        if (result.outcome == rw::tools::LevelOutcome::Failed) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        ++levels;
        moves += result.movesUsed;
        wins += result.outcome == rw::tools::LevelOutcome::Won ? 1 : 0;
    }
    state.counters["levels_per_second"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
    state.counters["moves_per_level"] =
        levels > 0 ? static_cast<double>(moves) / static_cast<double>(levels) : 0.0;
    state.counters["win_rate"] = levels > 0 ? static_cast<double>(wins) / static_cast<double>(levels) : 0.0;
}
// The first level whose moves count, and the largest tutorial map; the tutorial levels are
// the ones whose maps stay put.
BENCHMARK(BM_LevelPlayedToItsEnd)->Arg(9)->Arg(13)->Unit(benchmark::kMillisecond);

// A report over the shipped level set, as `leveltool report` plays it: every ReportStride-th
// row of the balance table (early tutorial levels, mid levels, the last ones), each with
// ReportRuns seeded runs, all in one process. An iteration is the whole sweep, so the
// figure does not depend on how many iterations the library picks; levels_per_second is
// what a report of the whole table divides by.
constexpr int ReportStride = 25;
constexpr int ReportRuns = 2;

void BM_ReportOverShippedLevels(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    rw::tools::ScratchProfile profile;
    std::string error;
    const std::optional<std::vector<rw::tools::LevelRow>> rows = rw::tools::LoadLevelRows(error);
    if (!rows || rows->empty()) {
        state.SkipWithError(error.empty() ? "the balance table has no rows" : error.c_str());
        return;
    }
    int64_t levels = 0;
    int64_t failed = 0;
    for (auto _ : state) {
        for (size_t row = 0; row < rows->size(); row += ReportStride) {
            rw::tools::LevelPlayOptions options;
            options.level = (*rows)[row].level;
            const rw::tools::LevelStats stats = rw::tools::ReportLevel(options, ReportRuns);
            levels += stats.runs;
            failed += stats.failed;
        }
    }
    if (failed > 0) {
        state.SkipWithError("some runs failed");
    }
    state.counters["levels_per_second"] =
        benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReportOverShippedLevels)->Unit(benchmark::kMillisecond);

} // namespace
