#pragma once
// Developer keys of the item dock, the obstacle pop-up, the move button and the bag, in builds
// with the developer tools only, so their looks can be checked on a level that has neither
// obstacles nor items. With Ctrl held:
//   I  finds the next of a few items (obstacle tools, a charger, the treasure map) at the
//      pointer, as the items strategy would: one more held, the tally, the collected event
//   O  opens the obstacle pop-up for the level's first obstacle at the pointer; a level without
//      any gets a stand-in locked obstacle (id 1, opened by the pickaxe) for this purpose
//   N  shows the move button beside the pointer for that obstacle; Shift+N hides it
//   G  puts a few of every treasure and rune into the player's inventory (the bag's window)
// The HUD window adds this component to itself. Main thread only.

#include "engine/core/Component.h"

namespace rw::hud {

class ObstaclesHudDeveloperKeys : public eng::Component {
protected:
    void Update() override;

private:
    int _nextItem = 0;
};

} // namespace rw::hud
