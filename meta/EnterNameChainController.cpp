/*
 * Gates the start-up chain through one flag, link.runNextChain. Awake decides whether the gate
 * starts closed, Handle tries to open the window, and the coroutine Handle starts passes the
 * flag's state on to the next link. Awake must run before Handle, since it alone closes the gate
 * and subscribes to the event that reopens it.
 */
#include "meta/EnterNameChainController.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "meta/ChainController.h"
#include "profile/UserData.h"

namespace rw::meta {

using rw::core::EventManager;
using rw::core::MethodContainer;

// The level is compared for equality, so a player who reaches 14 without having seen the window is
// no longer asked.
bool EnterNameChainController::NameWindowDue() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    if (!gm || !gm->Settings) {
        return false;
    }
    const rw::profile::UserData& player = gm->Player();
    return player.CurrentLevelNumber == NameEntryLevel && !player.changeUserWindowShowed;
}

void EnterNameChainController::Awake() {
    if (auto* runner = gameObject().GetComponent<ChainController>()) {
        runner->ChangeUserNameHandler = rw::core::ChainLinkRef(this);
    }
    link.runNextChain = true;
    if (NameWindowDue()) {
        EventManager::OnUpdateEnterNameChainNeeded +=
            MethodContainer(this, &EnterNameChainController::OnUpdateEnterNameChainNeeded);
        // Remembered because NameWindowDue can answer differently by the time of OnDestroy, once
        // the window has marked itself shown.
        _subscribed = true;
        link.runNextChain = false;
    }
}

void EnterNameChainController::OnDestroy() {
    if (_subscribed) {
        EventManager::OnUpdateEnterNameChainNeeded -=
            MethodContainer(this, &EnterNameChainController::OnUpdateEnterNameChainNeeded);
    }
}

void EnterNameChainController::Handle() {
    if (NameWindowDue()) {
        rw::core::GameManager* gm = rw::core::GameManager::Instance();
        eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
        if (eng::Assets::Exists(WindowTemplatePath) && canvas) {
            eng::Templates::Instantiate(WindowTemplatePath, canvas);
        } else {
            eng::Log::Info(NoWindowText);
            link.runNextChain = true;
        }
    }
    eng::Log::Info(HandlingText);
    // Started in both cases: an open flag lets the chain go on, a closed one holds it until the
    // event arrives.
    StartCoroutine(rw::core::WaitAndRunNextChain(link));
}

void EnterNameChainController::OnUpdateEnterNameChainNeeded(const rw::core::EventDataPtr& e) {
    if (e && e->Has(rw::core::EventKeys::stopQueue)) {
        link.runNextChain = true;
    }
}

} // namespace rw::meta
