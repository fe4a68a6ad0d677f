/*
 * Runs the bag as a small state machine over _state, _currentFrame and two countdowns: _stepIn for
 * the next frame change and _timeToClose for the open time. Requests arrive as events and go
 * through OpenBag; after that Update counts down and calls Step, which swaps one frame per call
 * and settles the state when an end of the list is reached. Frames change by swapping the alpha of
 * two images, not by switching objects on or off. BindParts has to come before anything that
 * touches the groups or frames, as Awake does.
 */
#include "hud/BagOpener.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "hud/DockCounting.h"

namespace rw::hud {

namespace {

using core::EventManager;
using core::MethodContainer;

eng::CanvasGroup* GroupOf(eng::GameObject& object) {
    eng::CanvasGroup* group = object.GetComponent<eng::CanvasGroup>();
    return group ? group : object.AddComponent<eng::CanvasGroup>();
}

void SetGroupAlpha(const eng::Handle<eng::CanvasGroup>& group, float alpha) {
    if (group) {
        group->alpha = alpha;
    }
}

} // namespace

void BagOpener::Awake() {
    BindParts();
    EventManager::OnNeedAddItemToBagEvent += MethodContainer(this, &BagOpener::OnNeedAddItemToBagEvent);
    _subscribed = true;
    CloseBagForce();
}

void BagOpener::OnDestroy() {
    if (_subscribed) {
        EventManager::OnNeedAddItemToBagEvent -= MethodContainer(this, &BagOpener::OnNeedAddItemToBagEvent);
        _subscribed = false;
    }
}

void BagOpener::BindParts() {
    if (!Group) {
        Group = GroupOf(gameObject());
    }
    if (!ButtonsGroup) {
        eng::GameObject* parent = gameObject().parent();
        if (eng::GameObject* buttons = parent ? parent->FindChild(ButtonsGroupName) : nullptr) {
            ButtonsGroup = GroupOf(*buttons);
        }
    }
    // Depends on the Group bound above. Children without an image are skipped and take no frame
    // index.
    if (Frames.empty() && Group) {
        for (eng::GameObject* child : Group->gameObject().children()) {
            if (auto* image = child->GetComponent<eng::UiImage>()) {
                Frames.emplace_back(image);
            }
        }
    }
}

void BagOpener::CloseBagForce() {
    _state = BagState::Closed;
    if (ButtonsGroup) {
        eng::Tweens::Kill(ButtonsGroup);
    }
    ShowOnly(0);
    _currentFrame = 0;
    _timeToClose = 0;
    _stepIn = -1;
    SetGroupAlpha(ButtonsGroup, 1);
    SetGroupAlpha(Group, 0);
}

void BagOpener::OnNeedAddItemToBagEvent(const core::EventDataPtr& ob) {
    if (_state == BagState::Closed || _state == BagState::Closing) {
        OpenBag();
    }
    // This has to follow OpenBag, which zeroes the timer. The longer time wins: with 0.8 s left, a
    // request for 0.5 keeps 0.8 and one for 1.2 gives 1.2.
    _timeToClose = std::max(PayloadNumber(ob, core::EventKeys::time), _timeToClose);
}

void BagOpener::OpenBag() {
    _state = BagState::Opening;
    _timeToClose = 0;
    _stepIn = -1;
    // The first step is taken at once. With four frames, from frame 0 this shows frame 1 now,
    // frame 2 after Speed and frame 3, with the state Opened, one Speed later.
    Step();
    SetGroupAlpha(ButtonsGroup, 0);
    SetGroupAlpha(Group, 1);
}

void BagOpener::StartClosing() {
    _state = BagState::Closing;
    _timeToClose = 0;
    _stepIn = Speed;
}

void BagOpener::Update() {
    const float dt = eng::Time::deltaTime();
    if (_state == BagState::Opened) {
        _timeToClose -= dt;
        if (_timeToClose <= 0) {
            StartClosing();
        }
    }
    if (_stepIn >= 0) {
        _stepIn -= dt;
        if (_stepIn <= 0) {
            // Disarmed before the call because Step sets _stepIn again when more frames remain;
            // clearing it afterwards would stop the animation after one frame.
            _stepIn = -1;
            Step();
        }
    }
#if RUNEWICK_DEV_TOOLS
    if (eng::Engine::Current().input().GetKeyDown(eng::Key::T)) {
        OpenBag();
    }
#endif
}

void BagOpener::Step() {
    // An empty list gives last = 0, so opening finishes in a single Step without touching a frame.
    const int last = std::max(0, static_cast<int>(Frames.size()) - 1);
    if (_state == BagState::Opening) {
        if (_currentFrame < last) {
            SetFrameAlpha(_currentFrame, 0);
            ++_currentFrame;
            SetFrameAlpha(_currentFrame, 1);
        }
        if (_currentFrame >= last) {
            _state = BagState::Opened;
        } else {
            _stepIn = Speed;
        }
    } else if (_state == BagState::Closing) {
        if (_currentFrame > 0) {
            SetFrameAlpha(_currentFrame, 0);
            --_currentFrame;
            SetFrameAlpha(_currentFrame, 1);
        }
        if (_currentFrame <= 0) {
            _state = BagState::Closed;
            SetGroupAlpha(ButtonsGroup, 1);
            SetGroupAlpha(Group, 0);
        } else {
            _stepIn = Speed;
        }
    }
}

void BagOpener::ShowOnly(int frame) {
    for (int i = 0; i < static_cast<int>(Frames.size()); ++i) {
        if (Frames[static_cast<size_t>(i)]) {
            eng::Tweens::Kill(Frames[static_cast<size_t>(i)]);
        }
        SetFrameAlpha(i, i == frame ? 1.0f : 0.0f);
    }
}

void BagOpener::SetFrameAlpha(int frame, float alpha) {
    if (frame < 0 || frame >= static_cast<int>(Frames.size())) {
        return;
    }
    if (eng::UiImage* image = Frames[static_cast<size_t>(frame)].Get()) {
        image->color.a = alpha;
    }
}

} // namespace rw::hud
