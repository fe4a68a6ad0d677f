#include "engine/core/Log.h"
#include "tools/mapdump/MapDump.h"

int main(int argc, char** argv) {
    // The loader's own log lines would mix with the output; a failure's reason is printed by
    // the tool itself.
    eng::Log::SetStderrEnabled(false);
    return rw::tools::MapDumpMain(argc, argv);
}
