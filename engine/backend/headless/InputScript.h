#pragma once
// Timed input for the headless backend: what a player would have done, frame by frame.
// Built in code (tests) or read from a small text file (runewick --headless --script FILE).
//
// Text format: one event per line, "<frame> <event>". The frame counts from 1 and is the frame
// whose step first sees the event, as Time::frameCount reads during that step.
//   12 key down Escape        key names as KeyName writes them: Escape, Return, A, Num0, F1, ...
//   14 key up Escape
//   30 pointer down 100 200   window pixels, y down; an optional last number is the button
//   31 pointer move 120 200   (0 primary, the default, up to 7)
//   32 pointer up 120 200
//   40 focus lost
//   41 focus gained
//   50 pause                  the application is sent to the background and back
//   51 resume
//   90 quit                   as if the window were closed
// '#' starts a comment; blank lines are ignored. A bad line is logged as an error naming the
// source and line, and skipped: the rest of the script still runs. Lines need not be sorted;
// events of one frame are fed in the order they were written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace eng {

class Engine;

struct ScriptedEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        FocusLost,
        FocusGained,
        Pause,
        Resume,
        Quit
    };

    long long frame = 1;
    Type type = Type::Quit;
    Key key = Key::Unknown;
    Vec2 position;
    int button = 0;
};

class InputScript {
public:
    InputScript& Add(ScriptedEvent event);
    InputScript& KeyDown(long long frame, Key key);
    InputScript& KeyUp(long long frame, Key key);
    InputScript& PointerDown(long long frame, Vec2 position, int button = 0);
    InputScript& PointerMove(long long frame, Vec2 position);
    InputScript& PointerUp(long long frame, Vec2 position, int button = 0);
    InputScript& FocusLost(long long frame);
    InputScript& FocusGained(long long frame);
    InputScript& Pause(long long frame);
    InputScript& Resume(long long frame);
    InputScript& Quit(long long frame);

    // The source names the text in error lines (a file name, "test script").
    static InputScript Parse(std::string_view text, std::string_view source = "input script");
    // None (and an error in the log) when the file cannot be read.
    static std::optional<InputScript> Load(const std::string& path);

    // Sorted by frame; within a frame, in the order added.
    const std::vector<ScriptedEvent>& events() const { return _events; }
    bool empty() const { return _events.empty(); }

    // Hands one event to the engine: input to Input, focus and pause to the engine's notices.
    static void Apply(const ScriptedEvent& event, Engine& engine);

private:
    std::vector<ScriptedEvent> _events;
};

} // namespace eng
