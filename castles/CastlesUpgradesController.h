#pragma once
// The castle scene's controller. For now it registers itself with the root object when created
// and names the castle on screen, which the window flow asks about in the main menu.

#include "castles/RestoreScript.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::castles {

class CastlesUpgradesController : public eng::Component {
public:
    eng::Handle<RestoreScript> currentCastle;

protected:
    void Awake() override;
};

} // namespace rw::castles
