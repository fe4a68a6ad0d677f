#pragma once
// The board shaker: the component on the board's scene object that jolts the whole board for
// hits and explosions. A shake moves the object's local position to a fresh random offset at
// every tween step and puts it back at rest when the tween ends.
//
// Only one shake runs at a time: a new shake cancels the running one where it stands, so the
// board comes back to rest only when the last shake ends. The shake is a tween bound to this
// component; it ends silently with it. The offsets are cosmetic draws, never the rules' own.

#include "engine/core/Component.h"
#include "engine/core/Tween.h"

namespace rw::board {

class MatchBoardShaker : public eng::Component {
public:
    // strength: the largest offset on each axis, in world units; time: seconds.
    void ShakeBoard(float strength, float time);

    bool IsShaking() const { return _shake.IsActive(); }

private:
    eng::Tween _shake;
};

} // namespace rw::board
