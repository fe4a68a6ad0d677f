// The level snapshot: the level in progress is written into the profile so that it survives
// leaving the board scene. The board starts a fresh record and the strategies fill it; the
// restore is theirs too (BVT_RestoreLevel, sent by the scene controller).

#include "board/MatchBoard.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "profile/UserData.h"

namespace rw::board {

void MatchBoard::SaveCurrentLevel() {
    rw::profile::UserData* profile = _session->Player();
    if (!profile) {
        return;
    }
    rw::profile::UserData& player = *profile;
    // A level that is over keeps whatever was saved before: there is nothing to resume.
    if (player.IsLevelWin || BoardState == GameBoardState::GBS_Failed ||
        BoardState == GameBoardState::GBS_Win || BoardState == GameBoardState::GBS_BlowingAllBeforeFinish) {
        return;
    }
    player.SavedLevel = player.CurrentLevelNumber;
    player.SavedLevelData = {};
    SetBoardValue(BoardValueType::BVT_SaveLevel);
}

} // namespace rw::board
