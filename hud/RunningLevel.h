#pragma once
// How the HUD finds the level it shows: the LevelSession the match manager left with the root
// object's ProjectCoreHelper. The HUD reads the level through it (record, score, stars, the
// profile the level plays for) and keeps no rule of its own; what it may change is said in
// docs/level.md.

namespace rw::board {
class LevelSession;
}
namespace rw::profile {
struct MatchLevelData;
}

namespace rw::hud {

// The running level, or null when no level is on the board.
board::LevelSession* RunningLevel();
// The running level's record, or null when no level is on the board.
profile::MatchLevelData* CurrentMatchLevelData();
// The gold the running level has collected and the wallet does not hold yet: its Match3Gold
// until the level summary pays it in, 0 with no level on the board. Every gold counter of the
// board scene shows the wallet plus this, so the HUD and a shop opened over it agree.
int UncreditedLevelGold();

} // namespace rw::hud
