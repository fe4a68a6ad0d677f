// The director's board steps and the board's gating.
#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tutorials/GameBoardTutorialActionsController.h"
#include "tutorials/MainTutorialsManager.h"

namespace rw::tutorials {

namespace {

// The board steps that force a match: while one is still to come, the board stays untouchable
// between two of them.
bool IsForcedMatch(const TutorialStep& step) {
    using C = TutorialNodeData::TutorialGameBoardData::TutorialGameBoardCondition;
    // Only board steps carry a condition that counts here. Without this test a UI or custom step
    // would be judged by whatever its unused gameBoardData holds.
    if (step.tutorialActionType != TutorialActionType::gameBoard) {
        return false;
    }
    switch (step.gameBoardData.condition) {
    case C::Match3:
    case C::Match4:
    case C::Match5:
    case C::MatchAmphora:
    case C::MatchBomb:
    case C::BattleMatch4:
        return true;
    default:
        return false;
    }
}

} // namespace

// The controller is stored in GBTutorialController before Initialize, so the callback finds it
// there even if it fires at once. The callback holds a handle rather than the raw pointer, because
// the controller may be gone by the time it runs.
void MainTutorialsManager::InitGameBoardAction(const Node::TutorialGameBoardData& data) {
    auto* controller = gameObject().AddComponent<GameBoardTutorialActionsController>();
    GBTutorialController = controller;
    const eng::Handle<GameBoardTutorialActionsController> handle(controller);
    controller->Initialize(data, *this, [this, handle] {
        if (GameBoardTutorialActionsController* done = handle.Get()) {
            done->TearDown();
            if (eng::Engine::HasCurrent()) {
                eng::Engine::Current().Destroy(done);
            }
            // Cleared only while it still refers to this controller, so one installed by another
            // step is kept. CompleteAction comes last because it can start the next step, which
            // may add its own controller.
            if (GBTutorialController.Get() == done) {
                GBTutorialController.Reset();
            }
        }
        CompleteAction();
    });
}

void MainTutorialsManager::BlockGameBoardGameplayByTutorial(bool state) {
    bool blocked = false;
    if (state) {
        blocked = std::any_of(currentActionsQueue.begin(), currentActionsQueue.end(),
                              [](const TutorialStep* step) { return step && IsForcedMatch(*step); });
        if (!blocked) {
            blocked = std::any_of(tutorialsQueueList.begin(), tutorialsQueueList.end(), [](const Node* node) {
                return node && std::any_of(node->tutorialsActions.begin(), node->tutorialsActions.end(),
                                           [](const TutorialStep& step) { return IsForcedMatch(step); });
            });
        }
    }
    // The flag is worked out afresh on each call, so passing true also lifts an earlier block once
    // no forced match is left. One Match3 step in currentActionsQueue is enough to block, and the
    // queued tutorials are then not searched.
    GameplayIsBlocked = blocked;
    eng::Log::Info(std::string("GamePLayIsBlocked: ") + (blocked ? "True" : "False"));
}

} // namespace rw::tutorials
