// Start-up, headless, with the shipped assets: wall time from engine creation to the first
// stepped frame (the start scene's creation: root object, game data, profile), and to the
// first frame of the main menu. Frames are stepped back to back with a fixed 1/60 s delta, so
// the game's own waits (the start routine's frame, the 0.5 s before the scene load) cost no
// wall time: what is measured is the work alone. The target is under 400 ms to the first
// frame; "game_s" reports the game time the run to the main menu spans.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/GameWiring.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "profile/UserData.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Never the real user's data: the preference store lives in a folder of the benchmark's own.
class BenchData {
public:
    BenchData() {
        _dir = std::filesystem::temp_directory_path() / ("runewick-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        setenv("XDG_DATA_HOME", _dir.c_str(), 1);
        setenv("XDG_CACHE_HOME", (_dir / "cache").c_str(), 1);
        eng::Prefs::Reset();
        eng::Log::SetStderrEnabled(false);
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    }
    ~BenchData() {
        eng::Prefs::Reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

private:
    std::filesystem::path _dir;
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    BenchData data;
    for (auto _ : state) {
        auto engine = std::make_unique<eng::Engine>();
        eng::Prefs::SetInt("GDPRAccepted", 1); // a returning player: no consent window
        rw::app::StartGame(*engine);
        engine->Step(kFrame);
        benchmark::DoNotOptimize(rw::core::GameManager::Instance());
        state.PauseTiming();
        engine.reset();
        rw::core::GameManager::SetWiring(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartupToMainMenu(benchmark::State& state) {
    BenchData data;
    double gameSeconds = 0;
    for (auto _ : state) {
        auto owned = std::make_unique<eng::Engine>();
        eng::Engine& engine = *owned;
        eng::Prefs::SetInt("GDPRAccepted", 1);
        rw::app::StartGame(engine);
        engine.Step(kFrame);
        // Past the first level, so the first scene is the main menu and not the board.
        rw::core::GameManager::Instance()->Player().CurrentLevelNumber = 2;
        long long frames = 1;
        while (engine.ActiveSceneName() != "MainMenu" && frames < 600) {
            engine.Step(kFrame);
            ++frames;
        }
        engine.Step(kFrame); // the main menu's first frame
        gameSeconds = engine.time().time;
        state.PauseTiming();
        if (engine.ActiveSceneName() != "MainMenu") {
            state.SkipWithError("the main menu was not reached");
        }
        owned.reset();
        rw::core::GameManager::SetWiring(nullptr);
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds;
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

} // namespace
