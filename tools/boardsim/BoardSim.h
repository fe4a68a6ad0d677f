#pragma once
// boardsim: one level's board played headless, from a script of swaps, with a readable trace
// of everything the board did. The maintainers' program and the golden-trace tests share it,
// so a trace printed by the tool is the trace the tests compare.
//
// The board is built as the game's board scene builds it: the root object with the game's
// wiring and game data, the board scene's own objects (camera, asset cache, map loader,
// MatchManager with the rules' factory), a bare "UICanvas" for the manager to find, and the
// level map loaded through the asset store by the level number the player is on. A map file
// outside the assets is reached through a temporary asset folder that links to the real one
// and adds the map to its Levels folder, under the balance table's row of the level it is
// played as; nothing of the game is changed for it.
//
// What the trace shows, frame by frame in the order it happened:
//   event NAME [id N] [value V] [at x,y]  every board event, as the strategies receive it
//   match TYPE last x,y: x,y ...           every match broadcast
//   score +P total T                       every score report to the HUD, with the level's total
//   move used x,y x,y                      every accepted swap, as the HUD hears of it
//   swap and back x,y x,y                  a swap that matched nothing (the cells stay)
//   swap / removed / fall / new / changed  the pieces, from the cells' state at each frame's end
//   state / pause                          changes of the board's state and pause
//   rest moves N used M                    the board has come to rest
// and a picture of the board (one letter per piece kind, with its legend) at the start and at
// the end. Nothing in it depends on the wall clock or on frame numbers.
//
// The trace is recorded through a board strategy put in front of the rules' twenty (so events
// appear in the order they are sent), the bus's score event (the total is the running level's,
// LevelSession::Score: the harness keeps no tally of its own), and a comparison of the cells at
// the end of every frame: a piece keeps its art object when it moves, so a moved object is a
// fall and an unknown one a new piece. Warnings and errors of the log are part of the trace.
//
// Timing: frames of 1/60 s, or, in fast mode, frames of FastStep seconds (the engine's delta
// clamp and fixed step raised for the run), so every animation ends within a frame or two and
// a move with its cascade needs no waiting; the game's decisions do not depend on the step.
//
// One BoardSim at a time, on an engine of its own: none may be running when it starts (the
// root object is a one-per-engine singleton, so a board can never be built twice on one
// engine). It sets its own manual clock and seeds; on destruction it ends the engine and
// restores the asset root, the board factory and the system clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rw::board {
class MatchBoard;
class MatchManager;
} // namespace rw::board
namespace rw::profile {
class UserData;
}

namespace rw::tools {

struct BoardSimOptions {
    // A level map file to play; empty: the balance table's map of `level`.
    std::string mapFile;
    // The player's level number; with a map file, the level whose balance row it is played
    // under (moves, score, chip set), which must exist in the table.
    int level = 12;
    // Seeds both random streams, the rules' and the cosmetic one.
    uint64_t seed = 1;
    bool fast = false;
    // Frames of this many seconds instead of 1/60 s when above 0 and not fast (at most the
    // engine's clamp of 1/3 s): a slower machine's frame rate.
    float frameStep = 0;
    // Off: no trace at all and no comparison of the cells, only the rest detection (for the
    // benchmarks, which measure the board and not the harness).
    bool record = true;
    // Runs on the new player before the level is built, for what the level reads at its start
    // (the player's quests, items, settings).
    std::function<void(rw::profile::UserData&)> preparePlayer;
};

class BoardSim {
public:
    static constexpr float FrameStep = 1.0f / 60.0f;
    static constexpr float FastStep = 1.0f;
    // Game time a wait (for the build, or for rest) may take before it fails.
    static constexpr float MaxWaitSeconds = 120.0f;

    explicit BoardSim(BoardSimOptions options);
    ~BoardSim();
    BoardSim(const BoardSim&) = delete;
    BoardSim& operator=(const BoardSim&) = delete;

    // Builds the board scene and waits until the level is built and at rest. False with the
    // reason in Error(): the map fails to load, the level has no balance row, no rest.
    bool Start();
    // One script line, played when the board rests, then waits for rest again:
    //   "x1 y1 x2 y2"  swap the two cells as the player would (refused swaps fail)
    //   "hint"         swap the move the hint would show (fails without a move)
    //   "wait S"       let S seconds of game time pass (the move search runs after 3.5 s)
    //   "reshuffle"    reshuffle the board as the level's answer to no more moves does
    // Blank lines and '#' comments do nothing. False with the reason in Error().
    bool Play(std::string_view line);
    // Every line of a script; stops at the first failing line.
    bool PlayScript(std::string_view script);
    // Steps until the board is at rest; false (with Error) after MaxWaitSeconds.
    bool WaitForRest();
    // Appends the final picture; the trace is complete after it.
    void Finish();

    // The board being played; null before Start and after a failed one.
    rw::board::MatchBoard* Board() const;
    rw::board::MatchManager* Manager() const;
    const std::string& Trace() const;
    const std::string& Error() const;
    // The board now: one row per map row ('#' edge, ' ' no cell, '.' empty cell, a letter per
    // piece kind, see the legend in the trace).
    std::string Picture() const;
    // The level's score so far (LevelSession::Score of the board being played).
    int Score() const;
    // Swaps accepted as moves so far (as the HUD hears of them; also where moves do not count).
    int UsedMoves() const;
    // Frames stepped so far.
    int Frames() const;
    // The letter of a piece kind in pictures.
    static char KindLetter(int chipType);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

struct BoardSimRun {
    bool ok = false;
    std::string trace;
    std::string error;
};

// Start, the script, Finish: the whole trace, or the trace up to the failure and its reason.
BoardSimRun RunBoardSim(const BoardSimOptions& options, std::string_view script);

// The program's command line; returns the process exit code.
int BoardSimMain(int argc, char** argv);

} // namespace rw::tools
