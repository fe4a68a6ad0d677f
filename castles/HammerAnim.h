#pragma once
// The hammer that swings over a repaired zone: the scene template "HammerAnim", made by the
// repair pop-up under the zone's first decay point. It shows the frames "<framePrefix><n>"
// (n = 1..frameCount, pictures of the scene's template cache) in turn, `loops` times, then
// destroys its object. A frame missing from the cache is missing art (one warning per name) and
// the hammer draws nothing, but it still lives its time and goes.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace rw::castles {

class HammerAnimation : public eng::Component {
public:
    std::string framePrefix = "hammer_anim_";
    int frameCount = 6;
    float frameTime = 0.08f;
    int loops = 3;

    // The time the swing lasts before the object goes.
    float Duration() const { return frameTime * static_cast<float>(frameCount * loops); }
    bool HasFrames() const { return !_frames.empty(); }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<eng::Sprite> _frames;
    float _time = 0;
    int _shown = -1;
};

} // namespace rw::castles
