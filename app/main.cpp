// runewick: picks the window or the headless backend, sets up the engine and runs it.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "app/Options.h"
#include "core/MatchCheats.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Runner.h"

namespace {

// Exit code 2 marks a bad command line, while 1 is left for missing data or a backend that does
// not start. The text goes to stderr, so stdout carries only help or version output that was asked
// for.
int UsageError(const std::string& message) {
    std::cerr << "runewick: " << message << "\n\n" << rw::app::Usage();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const rw::app::ParsedOptions parsed =
        rw::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        return UsageError(parsed.error);
    }
    const rw::app::Options& options = parsed.options;
    // Help and version are answered before the asset check, so they work even where the game's
    // data is absent.
    if (options.help) {
        std::cout << rw::app::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "runewick " << RUNEWICK_VERSION << "\n";
        return 0;
    }

    // Without its data the game could only show an empty window: say where it looked.
    const rw::app::AssetRoot assets = rw::app::ChooseAssetRoot(options, argc > 0 ? argv[0] : nullptr);
    // An --assets path that is no folder is a mistake in the command line, so it gets the usage
    // text; data that was merely not found does not.
    if (assets.exitCode == 2) {
        return UsageError(assets.error);
    }
    if (assets.root.empty()) {
        std::cerr << "runewick: " << assets.error << "\n";
        return assets.exitCode;
    }
    eng::Assets::SetRoot(assets.root);

    // The backend outlives the engine: components draw through it until they are destroyed.
    std::unique_ptr<eng::IBackend> backend;
    if (options.headless) {
        // Without --script the headless backend gets a default-made, unfilled script.
        eng::InputScript script;
        if (!options.script.empty()) {
            auto loaded = eng::InputScript::Load(options.script);
            if (!loaded) {
                return UsageError("--script needs a readable file, not '" + options.script + "'");
            }
            script = std::move(*loaded);
        }
        backend = std::make_unique<eng::HeadlessBackend>(std::move(script));
    } else {
        backend = std::make_unique<eng::SdlBackend>(options.windowWidth, options.windowHeight);
    }
    if (!backend->Init()) {
        return 1;
    }
    {
        // This inner block ends before Shutdown, so the runner and then the engine are destroyed
        // while the backend is still up. Moving Shutdown inside would pull it away from components
        // that still hold it.
        eng::Engine engine;
        engine.targetFrameRate = 60;
        // Set before StartGame so that whatever it sets up already sees the flag.
        rw::core::MatchCheats::RunsInEditor = options.cheats;
        rw::app::StartGame(engine);
        eng::Runner runner(engine, *backend);
        runner.Run(options.frames);
    }
    backend->Shutdown();
    return 0;
}
