#pragma once
// gamebot: plays the shipped game headless through its own interface, from a fresh profile,
// round the game's loop, and says where it stopped and why.
//
// The bot sees the game only as a player would: which scene is up, which objects are shown.
// It recognises the game's state by a table (GameBotStates.cpp, docs/gamebot.md): each row
// names the objects that must be shown (a window by its object name, a panel) and what the
// bot does there. It presses a button as a finger would: a pointer down and up at the centre
// of the button's rectangle on the screen, fed by the headless backend's scripted input, so
// the press goes through the UI's hit testing and event system like a real one (a covered or
// disabled button is never pressed). On the board it swaps pieces with a finger drag from one
// cell to its neighbour, choosing the moves as leveltool's level player does
// (tools/leveltool/LevelMoves.h).
//
// After every step (a press, a move, a wait) it checks, and stops at the first failure:
//   - the game reached one of the states the row says may follow, within the row's bound of
//     game time (a soft-lock is a step that never gets there);
//   - the run is not going round in circles (steps without a level started, won or lost);
//   - the game logged no warning and no error (but for the art known to be missing, which
//     the report counts and names);
//   - the profile, saved by the game's own save (to a preference file of the bot's, so the
//     game's store holds only what the game saved) and read back from that file on the disk,
//     equals the profile in memory; and at a row marked `settled` reached after a level, the
//     game's own store read from the disk equals it too (the game has saved by itself there).
// A stop names the state and the reason: "stopped at <state>: <reason>". When every state
// that could have followed is marked pending (its window is not built yet), the stop says so;
// with `allowPending` such a stop counts as the end of what the game can do today.
//
// One run at a time, on an engine of its own: none may be running when it starts. It sets a
// manual clock, seeds both random streams, points the user folders at a fresh profile folder
// and restores all of it when it ends.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/gamebot/GameBotStates.h"
#include "tools/gamebot/MinigameSolvers.h"

namespace eng {
class Engine;
}

namespace rw::profile {
class UserData;
}

namespace rw::tools {

struct GameBotOptions {
    // The levels to play: the run ends once the last one is won and the game has moved on.
    int firstLevel = 1;
    int lastLevel = 1;
    uint64_t seed = 1;
    // The level player's share of random moves (the rest are the hint's).
    float randomShare = 0.2f;
    // Frames of 1/12 s (the level player's fast frames); off: 1/60 s frames, as the game runs.
    bool fast = true;
    // The player gives up a level after this many moves (levels whose moves are not counted).
    int maxMoves = 300;
    // A level lost this many times stops the run.
    int maxAttempts = 3;
    // At or above 0: the run is done once this castle is restored and the game is back at the
    // main menu (the level range then only bounds it; it must not end first).
    int untilCastle = -1;
    // At or above 0: the profile's gold is set to this before the start (a player who has
    // saved up, to reach a castle's end or its repairs in a short run).
    int startGold = -1;
    // The profile's first N regular castles are restored (every element bought, their zones
    // whole) and castle N is open when the game starts: a player who has got as far, whose
    // zones can decay in the run.
    int restoredCastles = 0;
    // The simulated calendar. The run starts on startDate (the game's clock, local and universal
    // alike); after each won level the clock jumps daysPerLevel days on (0: only the frames move
    // it), so a run of levels can live through a month of events.
    int startYear = 2026;
    int startMonth = 1;
    int startDay = 1;
    double daysPerLevel = 0;
    // The run is done once an event castle (id 30 and up) is restored and the game is back at the
    // main menu (the level range then only bounds it).
    bool untilEventCastle = false;
    // "bomb" or "lightning": once per attempt of a level whose dock has that power-up unlocked,
    // after the first move, the bot buys one when none is owned and fires it; empty: never.
    std::string powerUp;
    // Every puzzle that opens from an obstacle is skipped through the minigame window's skip
    // button (gems, or the stand-in ad when they are short), solver or not.
    bool skipMinigames = false;
    // A stop at a state whose possible next states are all pending ends the run as done.
    bool allowPending = false;
    // At a settled row after a level, the game's own store must equal memory (off: only the
    // bot's own round trip is checked).
    bool checkSettled = true;
    // The profile round trip runs after every N-th step and at every settled state (1: after
    // every step). It saves and reads back a file, so a run of a month of levels takes it less often.
    int checkEvery = 1;
    // Warnings and errors containing one of these texts do not stop the run.
    std::vector<std::string> allowedLog;
    // The art known to be missing (core/MissingArt.h entries): its warnings do not stop the run,
    // and the report names the ones met.
    std::set<std::string> knownMissingArt;
    // The profile folder (XDG_DATA_HOME of the run); empty: a fresh temporary folder, removed
    // at the end.
    std::string dataDir;
    // The asset root; empty: the one already set (eng::Assets::Root).
    std::string assets;
    // The state table; empty: DefaultBotStates().
    std::vector<BotState> states;
    // Starts the game on the bot's engine; empty: the game's own start (rw::app::StartGame).
    std::function<void(eng::Engine&)> start;
    // Called as the bot enters each state, before it acts there (to watch the game, or for a
    // test to break something).
    std::function<void(eng::Engine&, const std::string& state)> onEnter;
    // Called with each line of the report; verbose adds one line per move.
    std::function<void(const std::string&)> onLine;
    bool verbose = false;
};

struct GameBotResult {
    // The run did what it was asked (or stopped where the game ends today, with allowPending).
    bool ok = false;
    // Every level of the range was played and the game moved on after the last.
    bool finished = false;
    // Stopped at a state whose next states are not built yet.
    bool pendingStop = false;
    std::string stoppedAt;
    std::string reason;
    int levelsWon = 0;
    int levelsLost = 0;
    int moves = 0;
    int presses = 0;
    int steps = 0;
    // Castle elements bought (buy presses the game took), and the gold the player held when
    // the run ended.
    int castleElementsBought = 0;
    // Zone repairs the game took (the repair pop-up's button pressed and the zone made whole).
    int zonesRepaired = 0;
    // Event castles (id 30 and up) restored when the run ended, and the days the calendar moved.
    int eventCastlesRestored = 0;
    double daysAdvanced = 0;
    // Power-ups bought in the buy window and fired on the board (--power-up).
    int powerUpsBought = 0;
    // Packs of gems bought in the shop (a trip there from the power-up buy window).
    int packsBought = 0;
    int powerUpsFired = 0;
    int goldLeft = 0;
    // The obstacle puzzles of the run, per kind (BotMinigameKinds).
    std::map<rw::minigames::EMinigameType, MinigameCounts> minigames;
    // Entries of the known-missing art the game warned about.
    std::set<std::string> missingArtSeen;
    long long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    // Profile round trips checked (one per step).
    int profileChecks = 0;
    // The states in the order the bot went through them, one entry per step.
    std::vector<std::string> trail;
    // "stopped at <state>: <reason>" or "done", then the figures line.
    std::string Summary() const;
};

GameBotResult RunGameBot(const GameBotOptions& options);

// Restores the first `count` regular castles of the profile (records made where missing, every
// element bought, zones whole, the repair price drawn) and opens the castle after them.
void RestoreCastlesInProfile(rw::profile::UserData& player, int count);

// The program's command line; returns the process exit code (0 done, 1 stopped, 2 usage).
int GameBotMain(int argc, char** argv);

} // namespace rw::tools
