#pragma once
// The bot's player of the pipes puzzle. It knows the puzzle only as a player would: the level's
// file (which piece belongs where, at which angle) and what the screen shows (the cells by their
// names "Slot [x,y]" under the board's "SlotsContainer", each cell's piece by its name
// "Pipe<Kind>", its angle and its place). It calls nothing of the board or of its rules.
//
// One Step is at most one gesture: a drag of a loose piece into a hole of its kind, or a tap on
// a piece whose openings do not yet match the file's. While a piece still turns or slides the
// step waits. Step returns false once nothing is left to do (every piece where and how the file
// has it), or when no board is on screen.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace eng {
class Engine;
class GameObject;
} // namespace eng

namespace rw::gamebot::minigames {

class PipesSolver {
public:
    // The gestures the solver makes, at screen points (window pixels, y down).
    class Finger {
    public:
        virtual ~Finger() = default;
        virtual void Tap(eng::Vec2 at) = 0;
        virtual void Drag(eng::Vec2 from, eng::Vec2 to) = 0;
    };

    // The level as its file states it; nullopt (and a message in error) when unreadable.
    static std::optional<PipesSolver> FromFile(const std::string& path, std::string* error = nullptr);
    static std::optional<PipesSolver> FromText(const std::string& text, std::string* error = nullptr);

    bool Step(eng::Engine& engine, Finger& finger);
    // Gestures made so far.
    int gestures() const { return _gestures; }

private:
    struct Wanted {
        std::string kind;           // "Line", "Corner", ...
        std::set<char> openings;    // 'R', 'L', 'U', 'D'
    };
    std::map<std::pair<int, int>, Wanted> _wanted;  // the file's pieces of the movable kinds
    int _gestures = 0;
};

} // namespace rw::gamebot::minigames
