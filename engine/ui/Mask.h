#pragma once
// Clipping of a subtree to an element's rectangle. The children draw inside the screen bounds
// of the rect (axis-aligned; a rotated mask clips to its bounding box) and can be hit by the
// pointer only inside the rect itself.
//
// Mask needs a Graphic on the same object (its shape); showMaskGraphic false hides that
// graphic but keeps it hit-testable. RectMask2D clips by the rect alone.
// A nested canvas with overrideSorting draws in its own batch and escapes the clip.

#include "engine/core/Component.h"

namespace eng {

class Mask final : public Component {
public:
    bool showMaskGraphic = true;
};

class RectMask2D final : public Component {};

} // namespace eng
