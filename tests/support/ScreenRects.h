#pragma once
// Screen rectangles as the layout tests compare them: overlap and containment with half a pixel
// of slack (rounding in the canvas scale), and a short text for failure messages.

#include <algorithm>
#include <string>

#include "engine/core/Math.h"

namespace rwtest {

// A window size the layout tests run at, and its name in a case's name ("1280x720").
struct ScreenSize {
    int width;
    int height;
};

inline std::string Name(const ScreenSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// Overlap deeper than half a pixel both ways.
inline bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

inline bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

inline std::string Describe(const eng::Rect& r) {
    return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

} // namespace rwtest
