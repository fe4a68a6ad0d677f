/*
 * Turns key, pointer and touch events into state that can be queried for one frame. Held keys and
 * buttons persist across frames, while edges, scroll and text gather until EndFrame empties them.
 * A press or release edge is recorded only when the held state really changes, so repeated presses
 * and stray releases add none. Button 0 also drives a single touch, whose phase is moved on by the
 * pointer calls, ReleaseAll and EndFrame together.
 */
#include "engine/core/Input.h"

namespace eng {

namespace {
// Out-of-range buttons map to an empty mask, so queries answer false and presses set no button
// state: button 2 gives 4, button 8 gives 0.
unsigned Bit(int button) {
    return (button >= 0 && button < 8) ? (1u << button) : 0u;
}

// In enumerator order, so a key's name is found by its value.
// clang-format off
constexpr const char* kKeyNames[] = {
    "Unknown",
    "Escape", "Return", "Space", "Backspace", "Tab", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
constexpr size_t kKeyCount = sizeof(kKeyNames) / sizeof(kKeyNames[0]);
static_assert(static_cast<size_t>(Key::F12) + 1 == kKeyCount, "every key needs a name");
} // namespace

const char* KeyName(Key key) {
    // A negative value becomes a huge index here and fails the bounds check.
    auto index = static_cast<size_t>(key);
    return index < kKeyCount ? kKeyNames[index] : "Unknown";
}

Key KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (name == kKeyNames[i]) {
            return static_cast<Key>(i);
        }
    }
    return Key::Unknown;
}

bool Input::GetMouseButton(int button) const {
    return (_buttonsHeld & Bit(button)) != 0;
}
bool Input::GetMouseButtonDown(int button) const {
    return (_buttonDown & Bit(button)) != 0;
}
bool Input::GetMouseButtonUp(int button) const {
    return (_buttonUp & Bit(button)) != 0;
}

void Input::KeyDown(Key key) {
    if (!_held.contains(key)) {
        _down.insert(key);
    }
    _held.insert(key);
}

void Input::KeyUp(Key key) {
    if (_held.erase(key) > 0) {
        _up.insert(key);
    }
}

void Input::PointerMove(Vec2 position) {
    _pointer = position;
    UpdateTouch();
}

void Input::PointerDown(int button, Vec2 position) {
    _pointer = position;
    if ((_buttonsHeld & Bit(button)) == 0) {
        _buttonDown |= Bit(button);
    }
    _buttonsHeld |= Bit(button);
    if (button == 0) {
        _touchActive = true;
        _touchEndPending = false;
        _touches.clear();
        _touches.push_back(Touch{0, position, {}, TouchPhase::Began});
        // Movement counts from the press point, not from where the pointer stood when the frame
        // began.
        _pointerAtFrameStart = position;
    }
}

void Input::PointerUp(int button, Vec2 position) {
    _pointer = position;
    if ((_buttonsHeld & Bit(button)) != 0) {
        _buttonUp |= Bit(button);
    }
    _buttonsHeld &= ~Bit(button);
    if (button == 0 && _touchActive) {
        // Must run before _touchActive is cleared, as UpdateTouch does nothing for an inactive
        // touch.
        UpdateTouch();
        // A press and release within one frame still shows Began first; Ended follows.
        if (!_touches.empty() && _touches.front().phase == TouchPhase::Began) {
            _touchEndPending = true;
        } else if (!_touches.empty()) {
            _touches.front().phase = TouchPhase::Ended;
        }
        _touchActive = false;
    }
}

void Input::UpdateTouch() {
    if (!_touchActive || _touches.empty()) {
        return;
    }
    Touch& t = _touches.front();
    t.position = _pointer;
    // Measured from the frame's baseline, not the previous event, so moves add up: x going from 10
    // to 12 and then 15 gives 5, not 3.
    t.deltaPosition = _pointer - _pointerAtFrameStart;
    // Began must survive moves in the same frame, or the step would miss the press.
    if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended) {
        t.phase = (t.deltaPosition == Vec2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void Input::ReleaseAll() {
    for (Key k : _held) {
        _up.insert(k);
    }
    _held.clear();
    _buttonUp |= _buttonsHeld;
    _buttonsHeld = 0;
    if (!_touches.empty()) {
        // The canceled touch stays readable until the next EndFrame removes it.
        _touches.front().phase = TouchPhase::Canceled;
    }
    _touchActive = false;
    _touchEndPending = false;
}

void Input::EndFrame() {
    _down.clear();
    _up.clear();
    _buttonDown = 0;
    _buttonUp = 0;
    _scroll = {};
    _text.clear();
    _pointerAtFrameStart = _pointer;
    if (_touches.empty()) {
        return;
    }
    Touch& t = _touches.front();
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        _touches.clear();
    } else if (_touchEndPending) {
        // The delayed Ended lasts through the next frame; the EndFrame after that removes the
        // touch.
        t.phase = TouchPhase::Ended;
        t.deltaPosition = {};
        _touchEndPending = false;
    } else {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

} // namespace eng
