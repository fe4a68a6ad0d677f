#pragma once
// The bag on the inventory button of the board HUD. While items fly into the inventory the
// resting button (ButtonsGroup) is hidden and the animated bag (Group) opens frame by frame; it
// stays open at least as long as the latest request asks (counted only once fully open), then
// closes frame by frame back to the resting button. A request while it closes opens it again
// from the frame it has reached.
//
// Template parts: ButtonsGroup and Group (CanvasGroups; when unset, the sibling named
// "ButtonInventory" and the bag's own object), Frames (the images of the bag from closed to
// open; when unset, every image child of Group in sibling order), Speed (seconds per frame).
//
// Life cycle: Awake binds the parts, subscribes and closes the bag at once; OnDestroy removes the
// handler. Frame steps and the open time run in Update, so they stop with the bag. In developer
// builds the key T opens the bag. Main thread only.

#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

namespace rw::hud {

enum class BagState {
    Closed = 0,
    Opening = 1,
    Closing = 2,
    Opened = 3,
};

class BagOpener : public eng::Component {
public:
    static constexpr const char* ButtonsGroupName = "ButtonInventory";

    std::vector<eng::Handle<eng::UiImage>> Frames;
    float Speed = 0.025f;
    eng::Handle<eng::CanvasGroup> ButtonsGroup;
    eng::Handle<eng::CanvasGroup> Group;

    void OnNeedAddItemToBagEvent(const core::EventDataPtr& ob);
    void OpenBag();
    void CloseBagForce();

    BagState state() const { return _state; }
    int currentFrame() const { return _currentFrame; }
    float timeToClose() const { return _timeToClose; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void StartClosing();
    void Step();
    void ShowOnly(int frame);
    void SetFrameAlpha(int frame, float alpha);

    BagState _state = BagState::Closed;
    int _currentFrame = 0;
    float _timeToClose = 0;
    // Seconds until the next frame step; negative while no step is pending.
    float _stepIn = -1;
    bool _subscribed = false;
};

} // namespace rw::hud
