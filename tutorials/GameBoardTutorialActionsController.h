#pragma once
// One board step of a tutorial: picks the cells the step is about, dims the board with the
// tutorial fader, lifts those cells above it and lets only them be touched, and reports
// completion through its callback when the board event it waits for comes.

#include <functional>

#include "engine/core/Component.h"
#include "tutorials/TutorialData.h"
#include "ui/TutorialCallback.h"

namespace rw::tutorials {

class MainTutorialsManager;

class GameBoardTutorialActionsController : public eng::Component, public ui::ITutorialCallback {
public:
    using BoardData = TutorialNodeData::TutorialGameBoardData;

    void Initialize(const BoardData& data, MainTutorialsManager& director, std::function<void()> callback);

    // ui::ITutorialCallback
    const std::function<void()>& ActionCallback() const override { return callbackAction; }
    void SetActionCallback(std::function<void()> action) override { callbackAction = std::move(action); }
    void SendCallback() override;

    std::function<void()> callbackAction;
    MainTutorialsManager* mainTutorialsManager = nullptr;
};

} // namespace rw::tutorials
