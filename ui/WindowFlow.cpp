/*
 * Decides which window flow callers get and holds what was installed for the running engine.
 * CurrentWindowFlow tries the installed flow first, then a shared adapter that forwards to
 * core::GameFlow. The installed flow and the sound player share one static record, which State()
 * empties when it sees a new engine serial.
 */
#include "ui/WindowFlow.h"

#include <cstdint>
#include <utility>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"

namespace rw::ui {

namespace {

// The root object's flow, found afresh on every call, so a pointer to the adapter never
// outlives what it talks to: once the flow is gone, the calls do nothing.
core::GameFlow* RootFlow() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    // A lookup, not GameManager::Instance(): asking must never create a root object.
    auto* manager = eng::Engine::Current().FindObjectOfType<core::GameManager>(true);
    // A manager whose GameFlow is still empty also gives null, so callers need only one check.
    return manager ? manager->GameFlow.get() : nullptr;
}

class GameFlowAdapter final : public IWindowFlow {
public:
    SCENE_ID CurrentScene() const override {
        core::GameFlow* f = RootFlow();
        return f ? f->CurrentScene() : SCENE_ID::NONE;
    }
    void AddActivePopupToList(std::string_view name) override {
        if (core::GameFlow* f = RootFlow()) {
            f->AddActivePopupToList(name);
        }
    }
    void RemoveActivePopUpFromList(std::string_view name) override {
        if (core::GameFlow* f = RootFlow()) {
            f->RemoveActivePopUpFromList(name);
        }
    }
    void RemoveWindowFromOpenedList(std::string_view windowName) override {
        if (core::GameFlow* f = RootFlow()) {
            f->RemoveWindowFromOpenedList(windowName);
        }
    }
    void OnDestroyWindow(FORM_ID id) override {
        if (core::GameFlow* f = RootFlow()) {
            f->OnDestroyWindow(id);
        }
    }
    bool IsClickAllowed(std::string_view objectName) const override {
        core::GameFlow* f = RootFlow();
        return !f || f->IsClickAllowed(objectName);
    }
    void ClickCatcherOnClick() override {
        if (core::GameFlow* f = RootFlow()) {
            f->ClickCatcherOnClick();
        }
    }
    // The three window accessors use GameFlow's static members, so they skip RootFlow() and do not
    // need a live flow.
    eng::GameObject* CurrentActiveWindow() const override {
        return core::GameFlow::CurrentActiveWindow().Get();
    }
    void SetCurrentActiveWindow(eng::GameObject* window) override {
        core::GameFlow::CurrentActiveWindow() = window;
    }
    eng::GameObject* BaseWindow() const override { return core::GameFlow::BaseWindow().Get(); }
};

struct RunState {
    uint64_t engineSerial = 0;
    IWindowFlow* installed = nullptr;
    UiSoundPlayer soundPlayer;
};

RunState& State() {
    static RunState s;
    // With serial 3 stored and engine 4 running, the first call clears both installations and
    // stores 4; later calls match and keep what was set since. With no current engine the record
    // is returned as it stands, so anything installed then is dropped once an engine with another
    // serial runs.
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = RunState{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

} // namespace

IWindowFlow* CurrentWindowFlow() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    if (IWindowFlow* installed = State().installed) {
        return installed;
    }
    // The adapter holds no state, so one instance can serve every engine run. RootFlow() here only
    // tests that a flow exists now; the adapter looks it up again on use.
    static GameFlowAdapter adapter;
    return RootFlow() ? &adapter : nullptr;
}

void SetWindowFlow(IWindowFlow* flow) {
    State().installed = flow;
}

void PlayUiSound(std::string_view soundName) {
    auto& s = State();
    if (s.soundPlayer) {
        s.soundPlayer(soundName);
    }
}

void SetUiSoundPlayer(UiSoundPlayer player) {
    State().soundPlayer = std::move(player);
}

} // namespace rw::ui
