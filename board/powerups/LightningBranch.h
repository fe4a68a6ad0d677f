#pragma once
// The branching bolt the lightning stands above its target: a jagged main line from the start
// point to the end point with a few side branches, re-rolled every RerollInterval seconds
// (cosmetic random stream) so that it flickers, for Lifetime seconds. Its owner advances it
// once per frame and destroys its object once it has finished.
//
// The bolt is drawn with thin stretched sprites, children of its object: they go with it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rw::board {

class LightningBranch : public eng::Component {
public:
    static constexpr const char* ObjectName = "LightningBranch";
    static constexpr float Lifetime = 1.0f;
    static constexpr float RerollInterval = 0.05f;
    static constexpr int MainSegments = 12;
    static constexpr int SideBranches = 3;
    // World units of the bolt's width and of its sideways jitter per unit of length.
    static constexpr float Width = 0.05f;
    static constexpr float Jitter = 0.12f;

    void Init(eng::Vec2 start, eng::Vec2 end);
    void Advance(float dt);
    bool IsFinished() const { return _time >= Lifetime; }

    // The polylines of the current look: the main line first, then the side branches.
    const std::vector<std::vector<eng::Vec2>>& Lines() const { return _lines; }

private:
    void Reroll();
    void Draw();

    eng::Vec2 _start{0, 0};
    eng::Vec2 _end{0, 0};
    float _time = 0.0f;
    float _sinceReroll = 0.0f;
    std::vector<std::vector<eng::Vec2>> _lines;
    std::vector<eng::Handle<eng::GameObject>> _segments;
};

} // namespace rw::board
