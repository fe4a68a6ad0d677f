/*
 * Walks from the game manager to the session; a gap on the way gives null, or 0 gold.
 */
#include "hud/RunningLevel.h"

#include "board/LevelSession.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "profile/BoardRecords.h"

namespace rw::hud {

board::LevelSession* RunningLevel() {
    core::GameManager* gm = core::GameManager::Instance();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    // lock() holds the session only for this statement, so the raw pointer returned does not keep
    // it alive.
    return helper ? helper->levelSession.lock().get() : nullptr;
}

profile::MatchLevelData* CurrentMatchLevelData() {
    board::LevelSession* level = RunningLevel();
    return level ? &level->Level() : nullptr;
}

int UncreditedLevelGold() {
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    return level && !level->Settled ? level->Match3Gold : 0;
}

} // namespace rw::hud
