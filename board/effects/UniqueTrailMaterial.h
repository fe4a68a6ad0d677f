#pragma once
// Gives the trail on its object a material of its own: when the object first becomes active the
// source material is copied and the copy handed to the TrailRenderer beside it, so a flight that
// tints or fades its trail leaves every other trail made from the same source as it was. The
// copy goes with the component; a trail still holding it keeps drawing with it.

#include <memory>

#include "board/effects/TrailRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"

namespace rw::board {

class UniqueTrailMaterial : public eng::Component {
public:
    std::shared_ptr<const TrailMaterial> SourceMaterial;

    // The copy, once made; none before the object first became active.
    TrailMaterial* material() const { return _clonedMaterial.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<TrailMaterial> _clonedMaterial;
};

// The component types "TrailRenderer" and "UniqueTrailMaterial" for templates: the trail's
// time, widths, point distance and sorting; the unique material's source from "sprite" and
// "color". Called once at start-up.
void RegisterTrailComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::board
