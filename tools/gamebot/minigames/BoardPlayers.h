#pragma once
// Gives the bot's minigame dispatch a player for each of the four obstacle puzzles: the
// pipes, spot-the-difference, gears and nonogram solvers, each behind the MinigameSolver
// contract and the bot's finger. Called once before a run (the bot's main, the tests).

namespace rw::tools {

void RegisterBoardPlayers();

} // namespace rw::tools
