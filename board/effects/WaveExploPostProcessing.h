#pragma once
// The screen shock wave after a blast: a ring that runs out from the blast over the whole
// picture of the board camera, pushing what it passes outwards, its radius growing from 0 to
// 1.34 (in screen heights) in one second.
//
// Each wave is its own component on the camera's object (Get adds a new one), with its own
// values ("_CenterX", "_CenterY" in 0..1 of the screen, y up; "_Amplitude"; "_Radius") and an
// auxiliary object "tgo" that carries the radius tween. When the tween completes the values,
// the auxiliary object and the component itself go.
//
// Our renderer has no full-screen shader pass: while the component lives it is a post-effect of
// the world pass (RenderSystem::AddWorldPostEffect) that moves every sprite quad near the ring
// outwards along the ray from the centre, by up to amplitude x screen height pixels, fading as
// the ring grows. Cosmetic only: nothing of the board's state is read or written.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace eng {
class Camera;
class DrawList;
} // namespace eng

namespace rw::board {

class WaveExploPostProcessing : public eng::Component {
public:
    static constexpr float EndRadius = 1.34f;
    static constexpr float WaveTime = 1.0f;
    // Half the ring's width, in screen heights.
    static constexpr float RingHalfWidth = 0.12f;
    static constexpr const char* ShaderName = "Custom/WaveExplo";
    static constexpr const char* AuxiliaryName = "tgo";

    // The values the wave's material reads.
    struct Material {
        std::string shader;
        float _CenterX = 0.5f;
        float _CenterY = 0.5f;
        float _Amplitude = 0.0f;
        float _Radius = 0.0f;
    };

    // A new wave component on the camera's object; null without a camera.
    static WaveExploPostProcessing* Get(eng::Camera* camera);

    // center: a position relative to the screen's centre in screen pixels, y up (the UI
    // canvas's coordinates on a canvas the size of the screen); strange: the amplitude.
    void StartIt(eng::Vec2 center, float strange);

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    const Material* material() const { return _mat.get(); }
    bool HasAuxiliary() const { return static_cast<bool>(_auxiliary.Get()); }

    // The wave's push at one screen point (pixels, y down) for a screen of that size.
    eng::Vec2 Displacement(eng::Vec2 point, eng::Vec2 screenSize) const;
    // Moves the quads of the list from `first` on.
    void Apply(eng::DrawList& list, size_t first, eng::Vec2 screenSize) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Finish();

    std::unique_ptr<Material> _mat;
    float _radius = 0.0f;
    int _postEffect = 0;
    eng::Handle<eng::GameObject> _auxiliary;
    eng::Tween _tween;
};

} // namespace rw::board
