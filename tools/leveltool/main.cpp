#include "engine/core/Log.h"
#include "tools/leveltool/LevelTool.h"

int main(int argc, char** argv) {
    // The game's warnings and errors are collected per run: `play` prints them, `check` fails
    // the level on them; on standard error they would only clutter the report.
    eng::Log::SetStderrEnabled(false);
    return rw::tools::LevelToolMain(argc, argv);
}
