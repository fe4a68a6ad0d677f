#pragma once
// A rectangular mask in the world: sprite renderers with maskInteraction VisibleInsideMask
// are drawn only inside it.
//
// The mask is an axis-aligned rectangle of `size` world units, scaled by the transform's
// scale, with its centre at the transform's position plus `offset`; rotation is ignored (a
// screen clip rectangle is what every renderer can do cheaply).
//
// Which mask clips a masked renderer: the nearest enabled mask on the renderer's own object
// or an ancestor; failing that, the first enabled mask in the scene (creation order). A masked
// renderer with no mask anywhere is not drawn, as "visible inside a mask" says.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class SpriteMask : public Component {
public:
    SpriteMask();

    Vec2 size{1, 1};
    Vec2 offset;

    // The mask's rectangle in world units: x, y the bottom-left corner.
    Rect WorldRect() const;
    uint64_t creationOrder() const { return _creationOrder; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _creationOrder;
};

} // namespace eng
