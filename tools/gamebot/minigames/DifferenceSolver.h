#pragma once
// The bot's player of the spot-the-difference board. It knows what a player who looks at the
// two pictures knows: where each item of a picture stands (the level file's rectangles), which
// picture is on the screen (the live items' names), where the two pictures are (their screen
// rectangles) and how many differences are found (the counter's "n / m"). It calls nothing of
// the board or its rules; it taps like a finger, one find per step, alternating between the
// left and the right copy.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace rw::gamebot {

// What a solver needs of the bot: a tap at a screen point (window pixels, y down), done by the
// time Tap returns (the frames it takes have run).
class Finger {
public:
    virtual ~Finger() = default;
    virtual void Tap(eng::Vec2 at) = 0;
};

class DifferenceSolver {
public:
    static constexpr const char* BoardName = "Differenceminigame";

    // Reads the pictures' items from the level file's text; false when it cannot be read.
    bool LoadLevels(const std::string& jsonText);
    // Reads "Data/Minigames/Difference/DifferenceLevels.json" from the asset store.
    bool LoadShippedLevels();

    // One tap on a difference not yet found; false when there is no board on the screen, its
    // picture is not one of the file's, or every difference is found.
    bool Step(eng::Engine& engine, Finger& finger);
    // Steps until the counter shows every difference found; false when it gets stuck.
    bool Solve(eng::Engine& engine, Finger& finger, int maxTaps = 64);

private:
    struct Item {
        std::string name;
        float x = 0, y = 0, w = 0, h = 0;
    };
    struct Picture {
        std::vector<Item> items;
    };

    float _width = 0, _height = 0;
    std::vector<Picture> _pictures;
    std::set<std::string> _tapped;
    int _taps = 0;
};

} // namespace rw::gamebot
