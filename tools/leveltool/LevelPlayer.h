#pragma once
// leveltool's headless player: one level played to its end on the board harness (BoardSim),
// by a seeded player that takes the hint's move, or with a given probability a seeded random
// one of the legal moves the rules' search finds.
//
// The run ends when the level is won (every gold goal tile cleared and the finish played out),
// lost (moves used up), when the board has no move left even after the rules' own reshuffle,
// or when the player gives up after a move cap on the levels whose moves are not counted. On a
// board of several areas the player uses the item a locked obstacle needs once it holds it,
// and moves on through an opened obstacle from a cleared area (NextObstacleStep). A
// board that fails to build or to rest ends the run as failed, with the reason.
//
// The player's choices come from a random stream of its own, seeded from the run's seed, so
// the same seed replays the same run; the board's random streams are seeded by the harness.
// Fast frames (FastFrameStep) are the default; docs/leveltool.md tells how their results were
// compared with the game's 1/60 s frames.
//
// A run builds an engine of its own (BoardSim's rule): none may be running when it starts.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rw::tools {

enum class LevelOutcome { Won, Lost, NoMove, Stopped, Failed };

// "won", "lost", "no-move", "stopped", "failed": the words of the tool's output.
const char* OutcomeName(LevelOutcome outcome);

struct LevelPlayOptions {
    static constexpr float DefaultRandomShare = 0.2f;
    static constexpr int DefaultMaxMoves = 300;
    // Five times the game's frame step, and below the shortest delay the game retries at
    // (the level summary's 0.1 s): an action runner gives an action added during its pass the
    // whole frame at once, so with longer frames such a retry fires again within the same
    // frame, for ever. Runs of one seed may differ from 1/60 s runs (pieces are drawn in
    // another order when cells refill in other frames); the distributions agree.
    static constexpr float FastFrameStep = 1.0f / 12.0f;

    // The player's level; its balance row gives the map, the move limit and the target score.
    int level = 16;
    // A map file played under the balance row of `level` instead of the row's own map.
    std::string mapFile;
    uint64_t seed = 1;
    // The chance of each move being a random legal move rather than the hint's.
    float randomShare = DefaultRandomShare;
    // Frames of FastFrameStep seconds; off: 1/60 s frames, as the game runs.
    bool fast = true;
    // Above 0: the move limit instead of the row's (for trying a limit before writing it).
    int moves = 0;
    // The player gives up after this many moves (levels whose moves are not counted).
    int maxMoves = DefaultMaxMoves;
    // Power-ups fired before the first move, in order: "KIND x y" (the boardsim script's
    // power command without its word, e.g. "bomb 4 5").
    std::vector<std::string> powers;
    // Called with a line per move and one for each reshuffle, as `leveltool play` prints them.
    std::function<void(const std::string&)> onLine;
};

struct LevelPlayResult {
    LevelOutcome outcome = LevelOutcome::Failed;
    // Failed: why.
    std::string error;
    // The board had a legal move when the level started.
    bool moveAtStart = false;
    // Moves count on this level (they do not on the first levels).
    bool movesCount = true;
    // The move limit at the start (the row's, or the options' override).
    int moveLimit = 0;
    // Accepted moves the player made, but for those in a cave.
    int movesUsed = 0;
    // Accepted moves made in a secret cave: the board counts them apart, never against the
    // limit, so they are not in movesUsed (whose wins the tuning reads).
    int caveMoves = 0;
    // The player's swaps on battle boards: the board counts them apart, never against the
    // limit, so they are not in movesUsed; the move cap (maxMoves) counts them. Battles won,
    // and lost (every loss is replayed).
    int battleMoves = 0;
    int battlesWon = 0;
    int battlesLost = 0;
    // Moves left at the end (the limit when moves do not count).
    int movesLeft = 0;
    int goalTiles = 0;
    int goalTilesLeft = 0;
    int score = 0;
    // The thresholds of stars 1, 2 and 3.
    std::array<int, 3> starPoints{};
    // Stars the run earns: those whose threshold the score reaches, and none on a level not won.
    int stars = 0;
    int randomMoves = 0;
    // Obstacle items the player used, board items found and runes freed, over every area.
    int itemsUsed = 0;
    int itemsFound = 0;
    int runesFreed = 0;
    // Times the board was left without a move and the game reshuffled it.
    int reshuffles = 0;
    int frames = 0;
    // Warnings and errors the game logged during the run, as "warning TEXT" / "error TEXT".
    std::vector<std::string> problems;
};

LevelPlayResult PlayLevel(const LevelPlayOptions& options);

} // namespace rw::tools
