#include "tutorials/GameBoardTutorialActionsController.h"

namespace rw::tutorials {

void GameBoardTutorialActionsController::Initialize(const BoardData&, MainTutorialsManager& director,
                                                    std::function<void()> callback) {
    mainTutorialsManager = &director;
    callbackAction = std::move(callback);
    SendCallback();
}

void GameBoardTutorialActionsController::SendCallback() {
    if (auto callback = callbackAction) {
        callback();
    }
}

} // namespace rw::tutorials
