#pragma once
// The blur of the castle behind a story window: the main camera's CameraBlur, added to the
// camera on first use and driven by value tweens bound to the effect, so a camera that goes
// with its scene takes its tweens along.
//
// On: enabled, its size rising from 0 to 2 over 1 s. Off: its size falling from 2 to 0 over 1 s,
// then disabled. Release (a story window hiding): the size goes to 0 at once and the effect is
// disabled 1 s later, so the castle is sharp again while the window slides out. Each call stops
// the tween of the one before. Without a main camera nothing happens.

namespace eng {
class CameraBlur;
}

namespace rw::meta {

class MapBlur {
public:
    static constexpr float OnSize = 2.0f;
    static constexpr float FadeTime = 1.0f;

    static void Set(bool state);
    static void Release();
    // The main camera's effect, or null when there is no camera or it was never blurred.
    static eng::CameraBlur* Current();
};

} // namespace rw::meta
