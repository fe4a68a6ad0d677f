#pragma once
// What gamebot does when the minigame window opens during a run: one solver per minigame kind,
// which plays the board as a player would, through a finger.
//
// A solver gets the live window and board objects (to read what the player sees: the pieces'
// places on the screen) and a MinigameFinger, which taps and drags at screen points through the
// headless backend's scripted input, the same input a player's touches go through; the board
// learns of the finger only through the engine's pointer events. A solver never calls the
// board's or the model's operations itself.
//
// The bot asks the solver for one step at a time while the board takes input; the step returns
// whether the solver still has a plan (false: it gives up, and the bot skips the puzzle through
// the window's skip button). A kind with no solver, or every kind with --skip-minigames, is
// skipped through the skip button, paying gems as a player would (or watching the stand-in ad
// when the gems are short).
//
// The boards' solvers register themselves in RegisterMinigameSolver before a run (the program's
// main and the tests do it once). Main thread only.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "minigames/MinigameBase.h"

namespace rw::minigames {
class MinigameWindow;
}

namespace rw::tools {

// A finger on the screen (window pixels, y down). Each call plays the whole gesture over as
// many frames as it needs and returns false when the run ended meanwhile.
class MinigameFinger {
public:
    virtual ~MinigameFinger() = default;
    // Down and up at one point.
    virtual bool Tap(eng::Vec2 at) = 0;
    // Down at `from`, moved to `to` over `frames` frames, up there.
    virtual bool Drag(eng::Vec2 from, eng::Vec2 to, int frames) = 0;
    // Lets `frames` frames go by with the finger lifted (an animation plays out).
    virtual bool Wait(int frames) = 0;
};

class MinigameSolver {
public:
    virtual ~MinigameSolver() = default;
    // One step on the board (a tap, a drag); false: no plan left, the bot skips the puzzle.
    virtual bool Step(rw::minigames::MinigameWindow& window, rw::minigames::MinigameBase& board,
                      MinigameFinger& finger) = 0;
};

// Makes a fresh solver for one opening of the window.
using MinigameSolverFactory = std::function<std::unique_ptr<MinigameSolver>()>;

// Sets (or with an empty factory, removes) the solver of a kind; returns the one it replaces.
MinigameSolverFactory RegisterMinigameSolver(rw::minigames::EMinigameType type, MinigameSolverFactory factory);
// A new solver for the kind, or null when the kind has none.
std::unique_ptr<MinigameSolver> MakeMinigameSolver(rw::minigames::EMinigameType type);

// The four obstacle puzzles, in the order the run's summary lists them.
inline constexpr rw::minigames::EMinigameType BotMinigameKinds[] = {
    rw::minigames::EMinigameType::Pipes, rw::minigames::EMinigameType::Difference,
    rw::minigames::EMinigameType::Gears, rw::minigames::EMinigameType::InvisiblePainting};

// What a run did with the puzzles of one kind: windows opened on a board, puzzles won by the
// solver, puzzles skipped (through the skip button, or opened as solved with content missing).
struct MinigameCounts {
    int played = 0;
    int won = 0;
    int skipped = 0;
};

} // namespace rw::tools
