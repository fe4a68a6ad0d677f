// The director's board steps and the board's gating.
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"

namespace rw::tutorials {

void MainTutorialsManager::InitGameBoardAction(const Node::TutorialGameBoardData&) {
    CompleteAction();
}

void MainTutorialsManager::BlockGameBoardGameplayByTutorial(bool state) {
    GameplayIsBlocked = state;
}

} // namespace rw::tutorials
