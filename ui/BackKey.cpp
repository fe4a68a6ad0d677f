#include "ui/BackKey.h"

#include <cstdint>
#include <string>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "ui/BaseUIController.h"

namespace rw::ui {

namespace {

// The frame of the last window change, with the engine run it belongs to: a new engine (every
// test builds one) restarts its frame count, and must not read an old run's stamp.
struct ChangeStamp {
    uint64_t engineSerial = 0;
    int64_t frame = -1;
};

ChangeStamp& Stamp() {
    static ChangeStamp stamp;
    return stamp;
}

BaseUIController* ControllerOf(eng::GameObject* window) {
    if (!window) {
        return nullptr;
    }
    if (auto* own = window->GetComponent<BaseUIController>()) {
        return own;
    }
    return window->GetComponentInChildren<BaseUIController>(true);
}

} // namespace

void BackKey::NoteWindowChange() {
    if (!eng::Engine::HasCurrent()) {
        return;
    }
    auto& engine = eng::Engine::Current();
    Stamp() = {engine.Serial(), static_cast<int64_t>(engine.time().frameCount)};
}

bool BackKey::WindowChangedThisFrame() {
    if (!eng::Engine::HasCurrent()) {
        return false;
    }
    auto& engine = eng::Engine::Current();
    const ChangeStamp& stamp = Stamp();
    return stamp.engineSerial == engine.Serial() && stamp.frame == static_cast<int64_t>(engine.time().frameCount);
}

bool BackKey::Dispatch() {
    core::GameManager* gm = core::GameManager::Instance();
    core::GameFlow* flow = gm ? gm->GameFlow.get() : nullptr;
    if (!flow) {
        return false;
    }
    if (WindowChangedThisFrame() || flow->IsTransitPending()) {
        return true;
    }
    if (flow->IsConfirmWindow()) {
        return true;
    }
    eng::GameObject* base = core::GameFlow::BaseWindow().Get();
    eng::GameObject* top = core::GameFlow::CurrentActiveWindow().Get();
    if (top && top != base && top->activeInHierarchy()) {
        if (BaseUIController* window = ControllerOf(top)) {
            if (!window->isHiding()) {
                window->OnBackKey();
            }
            return true;
        }
    }
    bool popUpOpen = false;
    for (const std::string& name : flow->openedPopUps) {
        // The background window registers itself as shown like any window.
        popUpOpen |= !base || name != base->name();
    }
    if (flow->IsSomeForm() || popUpOpen) {
        // Something is open that is not the flow's current window (a pop-up, a window over
        // another): it answers the key itself, or the key means nothing now.
        return true;
    }
    BaseUIController* background = base && base->activeInHierarchy() ? ControllerOf(base) : nullptr;
    return background && background->OnBackKey();
}

} // namespace rw::ui
