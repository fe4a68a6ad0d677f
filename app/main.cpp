// runewick: picks the window or the headless backend, sets up the engine and runs it.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "app/Options.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Runner.h"

namespace {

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
    if (options.help) {
        std::cout << rw::app::Usage();
        return 0;
    }
    if (options.version) {
        std::cout << "runewick " << RUNEWICK_VERSION << "\n";
        return 0;
    }

    std::error_code ec;
    if (!options.assets.empty() && !std::filesystem::is_directory(options.assets, ec)) {
        return UsageError("--assets needs a folder, not '" + options.assets + "'");
    }
    if (!options.assets.empty()) {
        eng::Assets::SetRoot(options.assets);
    } else {
        // Without its data the game could only show an empty window: say where it looked.
        const eng::Assets::RootSearch search = eng::Assets::SearchRoot(argc > 0 ? argv[0] : nullptr);
        if (search.root.empty()) {
            std::cerr << "runewick: the game's data was not found (a folder with "
                      << eng::Assets::MarkerFile << "). Looked in:\n";
            for (const std::filesystem::path& place : search.looked) {
                std::cerr << "  " << place.string() << "\n";
            }
            std::cerr << "Pass --assets FOLDER or set " << eng::Assets::RootEnvironmentVariable << ".\n";
            return 1;
        }
        eng::Assets::SetRoot(search.root);
    }

    // The backend outlives the engine: components draw through it until they are destroyed.
    std::unique_ptr<eng::IBackend> backend;
    if (options.headless) {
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
        eng::Engine engine;
        engine.targetFrameRate = 60;
        rw::app::StartGame(engine);
        eng::Runner runner(engine, *backend);
        runner.Run(options.frames);
    }
    backend->Shutdown();
    return 0;
}
