#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "profile/BoardRecords.h"
#include "tools/boardsim/BoardSim.h"

// The board at play on a 15 x 12 area, built as the board scene builds it and run headless
// with frames of a whole second, so no animation is waited for: one move (the hint's swap)
// with its whole cascade until the board rests. Aim: at least 10,000 moves a second on one
// core (moves_per_second). The match-finding pass over the rested board is measured beside it.
//
// The board's only goal tile sits under a blocker that no move clears, so the level never
// ends and every iteration plays an accepted move with its cascade: a won level would refuse
// every later swap and leave only the hint search to be measured.

namespace {

const std::filesystem::path kBoard =
    std::filesystem::path(RUNEWICK_SOURCE_ASSETS).parent_path() / "tests/data/maps/boards/endless_15x12.tmx";

// The game's board on the benchmark's map, at rest; null (and the benchmark skipped) when it
// cannot be built.
std::unique_ptr<rw::tools::BoardSim> StartBoard(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    rw::tools::BoardSimOptions options;
    options.mapFile = kBoard.string();
    options.level = 12;
    options.seed = 2024;
    options.fast = true;
    options.record = false;
    auto sim = std::make_unique<rw::tools::BoardSim>(options);
    if (!sim->Start()) {
        state.SkipWithError(sim->Error().c_str());
        return nullptr;
    }
    return sim;
}

void BM_BoardMoveWithCascade(benchmark::State& state) {
    std::unique_ptr<rw::tools::BoardSim> sim = StartBoard(state);
    if (!sim) {
        return;
    }
    int64_t reshuffles = 0;
    const int framesBefore = sim->Frames();
    const int movesBefore = sim->UsedMoves();
    for (auto _ : state) {
        rw::board::MatchBoard& board = *sim->Board();
        if (board.BoardState == rw::board::GameBoardState::GBS_Win ||
            board.BoardState == rw::board::GameBoardState::GBS_Failed ||
            board.BoardState == rw::board::GameBoardState::GBS_BlowingAllBeforeFinish) {
            state.SkipWithError("the level ended: the benchmark would measure refused swaps");
            break;
        }
        // The level's move limit would end the run long before the benchmark does.
        board.MatchBoardData().MoveCount = 1000;
        if (sim->Play("hint")) {
            continue;
        }
        // No move left: the level's reshuffle, not counted.
        state.PauseTiming();
        ++reshuffles;
        if (!sim->Play("reshuffle")) {
            state.SkipWithError(sim->Error().c_str());
            break;
        }
        state.ResumeTiming();
    }
    // Accepted moves as the HUD hears of them: a swap sent back would not count.
    const int64_t moves = sim->UsedMoves() - movesBefore;
    state.counters["moves_per_second"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["frames_per_move"] =
        moves > 0 ? static_cast<double>(sim->Frames() - framesBefore) / static_cast<double>(moves) : 0.0;
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["reshuffles"] = static_cast<double>(reshuffles);
}
BENCHMARK(BM_BoardMoveWithCascade)->Unit(benchmark::kMicrosecond);

void BM_BoardMatchFindingPass(benchmark::State& state) {
    std::unique_ptr<rw::tools::BoardSim> sim = StartBoard(state);
    if (!sim) {
        return;
    }
    rw::board::MatchBoard& board = *sim->Board();
    std::vector<rw::board::Cell*> found;
    found.reserve(64);
    for (auto _ : state) {
        found.clear();
        board.MatchCore->GetMachedCells(board, found, true);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_BoardMatchFindingPass)->Unit(benchmark::kMicrosecond);

} // namespace
