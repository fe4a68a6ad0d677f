#include "engine/core/Log.h"
#include "tools/boardsim/BoardSim.h"

int main(int argc, char** argv) {
    // The game's warnings and errors are part of the trace; on standard error they would only
    // be printed twice.
    eng::Log::SetStderrEnabled(false);
    return rw::tools::BoardSimMain(argc, argv);
}
