/*
 * Pushes drawn quads outward in a ring that grows from a centre point. Awake registers Apply as a
 * world post effect, StartIt sets the centre and strength and starts the radius tween, and Apply
 * shifts each quad by what Displacement returns for its midpoint. When the tween completes, Finish
 * removes the component, and OnDestroy then unregisters the effect.
 */
#include "board/effects/WaveExploPostProcessing.h"

#include <cmath>
#include <variant>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace rw::board {

// Adds a component to the camera's object, so a caller that wants to control a wave must keep the
// returned pointer.
WaveExploPostProcessing* WaveExploPostProcessing::Get(eng::Camera* camera) {
    return camera ? camera->gameObject().AddComponent<WaveExploPostProcessing>() : nullptr;
}

void WaveExploPostProcessing::Awake() {
    _mat = std::make_unique<Material>();
    _mat->shader = ShaderName;
    _postEffect = eng::RenderSystem::Current().AddWorldPostEffect(
        [this](eng::DrawList& list, size_t first, eng::Vec2 screen) { Apply(list, first, screen); });
}

// The registered callback captures this object, so it must be removed before the object goes.
// Destroying the auxiliary object also ends a wave cut short, because the tween is bound to it.
void WaveExploPostProcessing::OnDestroy() {
    if (_postEffect) {
        eng::RenderSystem::Current().RemoveWorldPostEffect(_postEffect);
        _postEffect = 0;
    }
    if (eng::GameObject* aux = _auxiliary.Get()) {
        eng::Engine::Current().Destroy(aux);
    }
}

void WaveExploPostProcessing::SetRadius(float radius) {
    _radius = radius;
    if (_mat) {
        _mat->_Radius = radius;
    }
}

void WaveExploPostProcessing::StartIt(eng::Vec2 center, float strange) {
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    if (_mat && screen.x > 0 && screen.y > 0) {
        // The centre is given relative to the middle of the screen: on a 1000-pixel width, x = 250
        // becomes 0.75.
        _mat->_CenterX = (center.x + screen.x * 0.5f) / screen.x;
        _mat->_CenterY = (center.y + screen.y * 0.5f) / screen.y;
    }
    if (_mat) {
        _mat->_Amplitude = strange;
    }
    SetRadius(0.0f);
    eng::GameObject* aux = eng::Engine::Current().CreateGameObject(AuxiliaryName);
    _auxiliary = aux;
    const eng::Handle<WaveExploPostProcessing> self(this);
    _tween = eng::Tweens::Value(0.0f, EndRadius, WaveTime,
                                [self](float r) {
                                    if (WaveExploPostProcessing* wave = self.Get()) {
                                        wave->SetRadius(r);
                                    }
                                })
                 .SetTarget(aux)
                 .OnComplete([self] {
                     if (WaveExploPostProcessing* wave = self.Get()) {
                         wave->Finish();
                     }
                 });
}

void WaveExploPostProcessing::Finish() {
    // Without the material, Displacement returns zero, so nothing is shifted while the component
    // awaits its removal.
    _mat.reset();
    if (eng::GameObject* aux = _auxiliary.Get()) {
        eng::Engine::Current().Destroy(aux);
    }
    _auxiliary.Reset();
    eng::Engine::Current().Destroy(this);
}

eng::Vec2 WaveExploPostProcessing::Displacement(eng::Vec2 point, eng::Vec2 screen) const {
    if (!_mat || screen.y <= 0 || _mat->_Amplitude == 0.0f) {
        return {0, 0};
    }
    // _CenterY counts upward and draw coordinates run downward, hence the flip.
    const eng::Vec2 c{_mat->_CenterX * screen.x, (1.0f - _mat->_CenterY) * screen.y};
    const float dx = point.x - c.x;
    const float dy = point.y - c.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A point exactly on the centre has no direction, and dividing by its length would fail.
    if (length <= 0.0f) {
        return {0, 0};
    }
    // Distance is in screen heights on both axes, which keeps the ring round at any aspect ratio.
    // On a 1080-pixel height, a point 540 pixels away lies at 0.5 and gets the full ring strength
    // when the radius is 0.5.
    const float distance = length / screen.y;
    const float ring = 1.0f - std::fabs(distance - _radius) / RingHalfWidth;
    if (ring <= 0.0f) {
        return {0, 0};
    }
    // The push weakens linearly as the ring grows, to half at half of EndRadius and to nothing at
    // the end.
    const float fade = 1.0f - _radius / EndRadius;
    const float push = _mat->_Amplitude * screen.y * ring * fade;
    return {dx / length * push, dy / length * push};
}

void WaveExploPostProcessing::Apply(eng::DrawList& list, size_t first, eng::Vec2 screen) const {
    auto& commands = list.mutableCommands();
    // Commands before first are left alone, as are those that are not quads.
    for (size_t i = first; i < commands.size(); ++i) {
        if (auto* quad = std::get_if<eng::QuadCommand>(&commands[i])) {
            const eng::Vec2 mid{quad->dst.x + quad->dst.width * 0.5f, quad->dst.y + quad->dst.height * 0.5f};
            const eng::Vec2 d = Displacement(mid, screen);
            quad->dst.x += d.x;
            quad->dst.y += d.y;
            // The quad's centre moves with its rectangle so that the two stay aligned; the quad is
            // shifted whole, not bent.
            quad->center.x += d.x;
            quad->center.y += d.y;
        }
    }
}

} // namespace rw::board
