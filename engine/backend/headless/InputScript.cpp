/*
 * Builds, parses and replays timed input. Scripts come from the builder methods or from text,
 * which Load reads and Parse splits into lines and tokens; both ways end in Add, which keeps the
 * events sorted by frame. The headless backend relies on that order, walking the list with one
 * index and passing each due event to Apply.
 */
#include "engine/backend/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using Type = ScriptedEvent::Type;

// Splits on spaces, tabs and carriage returns; runs of them give no empty tokens. The tokens are
// views into the line, so they must not outlive its text.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// The whole token has to be the number: "12" passes, while "12x" stops early with ptr short of the
// end and fails. An empty token or a value out of T's range fails too.
template <typename T> bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Fills the event from the tokens after the frame; answers the reason when they are wrong.
std::string ParseEvent(const std::vector<std::string_view>& t, ScriptedEvent& e) {
    // Needs at least two tokens, the frame at t[0] and the event word at t[1]; Parse checks this
    // before calling. The counts below therefore include the frame, so "12 key down A" has n = 4.
    // After an error the event may be partly filled, and Parse drops it.
    const size_t n = t.size();
    const std::string_view what = t[1];
    if (what == "key") {
        if (n != 4 || (t[2] != "down" && t[2] != "up")) {
            return "expected \"key down <Key>\" or \"key up <Key>\"";
        }
        e.type = t[2] == "down" ? Type::KeyDown : Type::KeyUp;
        e.key = KeyFromName(t[3]);
        if (e.key == Key::Unknown) {
            return Cat("unknown key '", t[3], "'");
        }
        return {};
    }
    if (what == "pointer") {
        if (n < 5 || (t[2] != "down" && t[2] != "move" && t[2] != "up")) {
            return "expected \"pointer down|move|up <x> <y> [button]\"";
        }
        e.type = t[2] == "down" ? Type::PointerDown : t[2] == "move" ? Type::PointerMove : Type::PointerUp;
        // from_chars accepts "inf" and "nan" as floating-point numbers, hence the separate test
        // for finite values.
        if (!ParseNumber(t[3], e.position.x) || !ParseNumber(t[4], e.position.y) ||
            !std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
            return "the position must be two numbers";
        }
        // A move takes no button, so "31 pointer move 120 200 0" is refused, while a down or up
        // may have a sixth token. Without one the event keeps its default button, 0.
        const size_t maxTokens = e.type == Type::PointerMove ? 5 : 6;
        if (n > maxTokens) {
            return "too many values";
        }
        if (n == 6 && (!ParseNumber(t[5], e.button) || e.button < 0 || e.button > 7)) {
            return "the button must be a number from 0 to 7";
        }
        return {};
    }
    struct Word {
        std::string_view first, second;
        Type type;
    };
    // Events made of fixed words. An empty second word means the event stands alone.
    static constexpr Word kWords[] = {
        {"focus", "lost", Type::FocusLost}, {"focus", "gained", Type::FocusGained},
        {"pause", "", Type::Pause},         {"resume", "", Type::Resume},
        {"quit", "", Type::Quit},
    };
    for (const Word& w : kWords) {
        if (what != w.first) {
            continue;
        }
        // A mismatch goes on to the next entry, not straight to an error: "focus gained" fails the
        // "focus lost" entry and matches the one after it. "pause now" has 3 tokens where 2 are
        // expected, so it matches none and gets its message below.
        const size_t expected = w.second.empty() ? 2 : 3;
        if (n == expected && (w.second.empty() || t[2] == w.second)) {
            e.type = w.type;
            return {};
        }
    }
    if (what == "focus") {
        return "expected \"focus lost\" or \"focus gained\"";
    }
    if (what == "pause" || what == "resume" || what == "quit") {
        return Cat("\"", what, "\" takes no values");
    }
    return Cat("unknown event '", what, "'");
}

} // namespace

InputScript& InputScript::Add(ScriptedEvent event) {
    // upper_bound finds the place after the last event of the same frame, which keeps events of
    // one frame in the order added. Adding frame 3 to frames 1, 3, 5 puts it between the old 3 and
    // the 5.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.frame,
                               [](long long frame, const ScriptedEvent& e) { return frame < e.frame; });
    _events.insert(at, event);
    return *this;
}

InputScript& InputScript::KeyDown(long long frame, Key key) {
    return Add({frame, Type::KeyDown, key, {}, 0});
}
InputScript& InputScript::KeyUp(long long frame, Key key) {
    return Add({frame, Type::KeyUp, key, {}, 0});
}
InputScript& InputScript::PointerDown(long long frame, Vec2 position, int button) {
    return Add({frame, Type::PointerDown, Key::Unknown, position, button});
}
InputScript& InputScript::PointerMove(long long frame, Vec2 position) {
    return Add({frame, Type::PointerMove, Key::Unknown, position, 0});
}
InputScript& InputScript::PointerUp(long long frame, Vec2 position, int button) {
    return Add({frame, Type::PointerUp, Key::Unknown, position, button});
}
InputScript& InputScript::FocusLost(long long frame) {
    return Add({frame, Type::FocusLost, Key::Unknown, {}, 0});
}
InputScript& InputScript::FocusGained(long long frame) {
    return Add({frame, Type::FocusGained, Key::Unknown, {}, 0});
}
InputScript& InputScript::Pause(long long frame) {
    return Add({frame, Type::Pause, Key::Unknown, {}, 0});
}
InputScript& InputScript::Resume(long long frame) {
    return Add({frame, Type::Resume, Key::Unknown, {}, 0});
}
InputScript& InputScript::Quit(long long frame) {
    return Add({frame, Type::Quit, Key::Unknown, {}, 0});
}

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
    InputScript script;
    int lineNumber = 0;
    size_t pos = 0;
    // The <= gives the text after the last line break a turn even when it is empty. That turn has
    // no tokens and adds nothing, and pos then passes the size and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Keeps the carriage return of a Windows line ending out of the error message, which
        // quotes the raw line.
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        // With no '#', find gives npos and substr takes the whole line. A line holding only a
        // comment yields no tokens and counts as blank, but it still counts in lineNumber.
        auto tokens = Tokens(raw.substr(0, raw.find('#')));
        if (tokens.empty()) {
            continue;
        }
        ScriptedEvent event;
        std::string error;
        // ParseNumber reads into a long long, so "1.5" stops at the point and is refused, as are 0
        // and negative frames.
        if (!ParseNumber(tokens[0], event.frame) || event.frame < 1) {
            error = "the frame must be a whole number from 1 up";
        } else if (tokens.size() < 2) {
            error = "an event must follow the frame";
        } else {
            error = ParseEvent(tokens, event);
        }
        if (!error.empty()) {
            Log::Error(
                Cat(source, " line ", lineNumber, ": ", error, " in \"", raw, "\"; the line is skipped"));
            continue;
        }
        script.Add(event);
    }
    return script;
}

// An empty file gives an empty script, not nullopt, and bad lines do not make the load fail.
std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Cat("Input script '", path, "' cannot be read"));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Key and pointer events change the Input state, while focus, pause and quit go to the engine
// itself. Fields that do not belong to the type, such as the button of a move, are ignored.
void InputScript::Apply(const ScriptedEvent& e, Engine& engine) {
    Input& input = engine.input();
    switch (e.type) {
    case Type::KeyDown:
        input.KeyDown(e.key);
        break;
    case Type::KeyUp:
        input.KeyUp(e.key);
        break;
    case Type::PointerDown:
        input.PointerDown(e.button, e.position);
        break;
    case Type::PointerMove:
        input.PointerMove(e.position);
        break;
    case Type::PointerUp:
        input.PointerUp(e.button, e.position);
        break;
    case Type::FocusLost:
        engine.SetFocus(false);
        break;
    case Type::FocusGained:
        engine.SetFocus(true);
        break;
    case Type::Pause:
        engine.SetPause(true);
        break;
    case Type::Resume:
        engine.SetPause(false);
        break;
    case Type::Quit:
        engine.RequestQuit();
        break;
    }
}

} // namespace eng
