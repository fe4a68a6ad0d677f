#pragma once
// mapdump: a level map, or the board built from it, as one JSON object. The command line tool
// and the tests share these functions, so the tool prints what the game's own loader reads.
//
//   mapdump FILE                    the map (parse-only): its attributes, tile sets, and per
//                                   layer its name, index, depth, properties and raw ids
//   mapdump --board FILE --level N  the board: one entry per cell, row by row
//
// A failed load gives no JSON: ok is false and error holds the loader's reason. Names and
// other text are printed as the map holds them, except that a byte that is not part of
// well-formed UTF-8 is shown as \xNN (JSON can hold nothing else). The tool exits 1 with a
// message on any failure, an unexpected exception included.

#include <string>
#include <string_view>

namespace rw::tools {

struct DumpResult {
    bool ok = false;
    std::string json; // pretty-printed, ends with a newline
    std::string error;
};

// Parse-only; needs no engine.
DumpResult DumpMap(std::string_view mapName, std::string_view mapText);
// Builds the board with the given level number (not mirrored) on the current engine, or on a
// headless engine of its own when none runs, and steps frames until the build reports.
DumpResult DumpBoard(std::string_view mapName, std::string_view mapText, int levelNumber);

// The tool's command line; returns the process exit code.
int MapDumpMain(int argc, char** argv);

} // namespace rw::tools
