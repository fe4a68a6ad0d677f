#pragma once
// The bouncing pointer arrow as its callers see it: a template ("SimpleArrow" for an arrow in
// the world, "SimpleUIArrow" on a canvas) whose root carries a component with this interface.
// The component itself lives with the tutorials (tutorials/ArrowScript.h); callers below them
// (the board strategies) reach it through this interface on the instantiated object.
//
// One object serves one show: Show places the arrow after a short wait and fades it in, and
// HideArrow fades it out and destroys the object. A second Show while showing changes nothing;
// HideArrow on a hidden arrow is harmless.

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace rw::core {

class ISimpleArrow {
public:
    virtual ~ISimpleArrow() = default;

    // Points at the target from the side the type names: the offset is the arrow's distance
    // from the target on that side (an up arrow sits below its target); its z is not used.
    virtual void Show(UIConsts::ArrowType type, eng::GameObject* target, eng::Vec3 offset) = 0;
    virtual void HideArrow() = 0;
    virtual bool IsShowing() const = 0;
};

} // namespace rw::core
