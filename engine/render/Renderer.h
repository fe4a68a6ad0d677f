#pragma once
// What consumes a frame's DrawList. Three implementations: HeadlessRenderer (records, draws
// nothing), SoftwareRenderer (pixels in memory, for image tests) and the SDL backend's
// renderer (the window).

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class IRenderer {
public:
    virtual ~IRenderer() = default;
    // Clears to clearColor, then draws the list in order.
    virtual void Render(const DrawList& list, Color clearColor) = 0;
};

} // namespace eng
