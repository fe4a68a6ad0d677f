#pragma once
// Input state for one frame: keys, pointer buttons, touches and typed text.
// A backend (SDL events, or a headless script) feeds events before the frame step; game code
// queries during the step; EndFrame clears the per-frame edges afterwards.
//
// Positions are window pixels with the origin at the top-left corner, y pointing down.
// The primary pointer button is also reported as touch 0, so touch-driven code runs on a
// desktop: Began on press, Moved or Stationary while held, Ended in the frame after release.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class Key {
    Unknown,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// A key's name as scripts and logs write it: the enumerator's own name ("Escape", "A", "Num0",
// "F1"). KeyFromName answers Key::Unknown for a name no key has (matching is exact).
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- Queries for the current frame.
    bool GetKey(Key key) const { return _held.contains(key); }
    bool GetKeyDown(Key key) const { return _down.contains(key); }
    bool GetKeyUp(Key key) const { return _up.contains(key); }
    // The platform's back key; Escape on a desktop.
    bool BackKeyDown() const { return GetKeyDown(Key::Escape); }

    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return _pointer; }
    Vec2 mouseScrollDelta() const { return _scroll; }

    int touchCount() const { return static_cast<int>(_touches.size()); }
    const Touch& GetTouch(int index) const { return _touches.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return _touches; }

    const std::string& inputString() const { return _text; }
    bool anyKeyDown() const { return !_down.empty() || _buttonDown != 0; }

    // --- Feeding, by a backend or a test script.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PointerMove(Vec2 position);
    void PointerDown(int button, Vec2 position);
    void PointerUp(int button, Vec2 position);
    void Scroll(Vec2 delta) { _scroll = _scroll + delta; }
    void TextInput(const std::string& text) { _text += text; }
    // Releases everything held (focus lost).
    void ReleaseAll();

    // Called after each frame step: edges are cleared and touch phases move on.
    void EndFrame();

private:
    void UpdateTouch();

    std::unordered_set<Key> _held, _down, _up;
    unsigned _buttonsHeld = 0, _buttonDown = 0, _buttonUp = 0;
    Vec2 _pointer;
    Vec2 _pointerAtFrameStart;
    Vec2 _scroll;
    std::string _text;
    std::vector<Touch> _touches;
    bool _touchActive = false;
    bool _touchEndPending = false;
};

} // namespace eng
