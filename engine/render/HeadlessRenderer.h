#pragma once
// The renderer without pixels: keeps the last frame's draw list and counts what it was asked
// to draw, so tests can assert on the commands a scene produces.

#include <cstddef>

#include "engine/render/Renderer.h"

namespace eng {

class HeadlessRenderer : public IRenderer {
public:
    struct Counts {
        int quads = 0;
        int fills = 0;
        int texts = 0;
        int clips = 0; // pushes
    };

    void Render(const DrawList& list, Color clearColor) override;

    const DrawList& lastFrame() const { return _last; }
    Color lastClearColor() const { return _clearColor; }
    const Counts& lastCounts() const { return _counts; }
    long long frames() const { return _frames; }
    long long totalCommands() const { return _totalCommands; }

private:
    DrawList _last;
    Color _clearColor;
    Counts _counts;
    long long _frames = 0;
    long long _totalCommands = 0;
};

} // namespace eng
