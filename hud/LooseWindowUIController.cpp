/*
 * Takes a lost level either on into relaxed play or back to the main menu. OpenForm stores the
 * board handle that EnterRelaxedMode resolves later, and both ways change the player profile
 * reached through GameManager, doing nothing to it when there is no manager.
 */
#include "hud/LooseWindowUIController.h"

#include <memory>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/input/BoardMouseMatchingState.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/core/Tween.h"
#include "hud/RunningLevel.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

using core::UIConsts;

LooseWindowUIController::LooseWindowUIController() {
    RegisterCall("ButtonRelaxOnClick", [this] { ButtonRelaxOnClick(); });
    RegisterCall("ButtonExitOnClick", [this] { ButtonExitOnClick(); });
}

void LooseWindowUIController::Start() {
    ReInit();
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

bool LooseWindowUIController::OpenForm(const core::EventDataPtr& data) {
    BaseUIController::OpenForm(data);
    // Data without a board, or with a value of another type, leaves the earlier handle in place,
    // and the form still reports that it opened.
    if (data && data->Has(core::EventKeys::board)) {
        if (auto manager = data->Find(core::EventKeys::board)->TryAs<board::MatchManager*>()) {
            board = *manager;
        }
    }
    return true;
}

void LooseWindowUIController::ButtonRelaxOnClick() {
    ui::PlayUiSound(ClickSound);
    Hide();
    const eng::Handle<LooseWindowUIController> self(this);
    eng::Tweens::DelayedCall(UIConsts::HIDE_TWEEN_TIME, [self] {
        if (LooseWindowUIController* window = self.Get()) {
            window->EnterRelaxedMode();
        }
    }).SetTarget(this);
}

void LooseWindowUIController::EnterRelaxedMode() {
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    // The flag does not depend on the board: relaxed mode is turned on even when the handle is
    // empty or the manager has no MatchBoard.
    gm->Player().RelaxedMode = true;
    board::MatchManager* manager = board.Get();
    if (board::MatchBoard* matchBoard = manager ? manager->GetBoard() : nullptr) {
        matchBoard->BoardState = board::GameBoardState::GBS_Normal;
        matchBoard->MouseState = std::make_shared<board::BoardMouseMatchingState>(matchBoard);
    }
    if (profile::MatchLevelData* level = CurrentMatchLevelData()) {
        level->MoveCount = 1;
    }
    // Raised last, so a handler that looks at the profile, the board or the move count finds the
    // new values.
    auto data = std::make_shared<core::EventData>("OnChangeMovesEvent");
    data->Set(core::EventKeys::relax, true);
    core::EventManager::Current().CallOnChangeMovesEvent(data);
}

void LooseWindowUIController::ButtonExitOnClick() {
    ui::PlayUiSound(ClickSound);
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return;
    }
    // The profile is changed first, then saved, and only then does the scene change.
    gm->Player().ClearSavedLevel();
    gm->Player().LastLevelWinTrigger = false;
    if (gm->Settings) {
        gm->Settings->Save(nullptr, false, false);
    }
    if (gm->GameFlow) {
        gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);
    }
}

} // namespace rw::hud
