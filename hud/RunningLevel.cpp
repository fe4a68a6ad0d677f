#include "hud/RunningLevel.h"

#include "board/LevelSession.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"

namespace rw::hud {

board::LevelSession* RunningLevel() {
    core::GameManager* gm = core::GameManager::Instance();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    return helper ? helper->levelSession.lock().get() : nullptr;
}

profile::MatchLevelData* CurrentMatchLevelData() {
    board::LevelSession* level = RunningLevel();
    return level ? &level->Level() : nullptr;
}

} // namespace rw::hud
