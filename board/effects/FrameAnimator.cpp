/*
 * Plays a list of sprites on a sprite renderer or a UI image, and registers the board's animator
 * components for use in templates. Update turns elapsed time into frame steps, and Show alone
 * writes the sprite. A run that does not loop disables the component at its end, and Restart makes
 * it playable again. The registration ties property names to fields, so renaming one of those
 * strings breaks the templates that use it.
 */
#include "board/effects/FrameAnimator.h"

#include "board/effects/ChipAnimators.h"
#include "board/effects/PlayCountAnimators.h"
#include "board/model/TileAreaClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

namespace rw::board {

// Splits the text at semicolons and skips empty entries: "a;;b;" gives two frames, a and b. The
// old list is cleared first, so a text without paths leaves no frames and returns false.
bool FrameAnimator::SetFrames(std::string_view paths) {
    frames.clear();
    while (!paths.empty()) {
        const size_t cut = paths.find(';');
        const std::string_view path = paths.substr(0, cut);
        if (!path.empty()) {
            frames.push_back(eng::Sprite::FromTexture(path));
        }
        paths = cut == std::string_view::npos ? std::string_view{} : paths.substr(cut + 1);
    }
    return !frames.empty();
}

void FrameAnimator::Awake() {
    // A sprite renderer takes precedence; the UI image is looked up only when there is none.
    _renderer = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!_renderer) {
        _image = gameObject().GetComponent<eng::UiImage>();
    }
    Show(0);
}

void FrameAnimator::Show(int frame) {
    // The number is stored even when the list has no such frame; the sprite then stays as it was.
    // Only the upper end is checked, so callers must not pass a negative number.
    _frame = frame;
    if (frame >= static_cast<int>(frames.size())) {
        return;
    }
    if (eng::SpriteRenderer* renderer = _renderer.Get()) {
        renderer->sprite = frames[static_cast<size_t>(frame)];
    } else if (eng::UiImage* image = _image.Get()) {
        image->sprite = frames[static_cast<size_t>(frame)];
    }
}

void FrameAnimator::Restart() {
    _time = 0;
    _ended = false;
    // A run with hideAtEnd finishes by disabling the renderer or image, so it has to be enabled
    // again here.
    if (eng::SpriteRenderer* renderer = _renderer.Get()) {
        renderer->SetEnabled(true);
    } else if (eng::UiImage* image = _image.Get()) {
        image->SetEnabled(true);
    }
    SetEnabled(true);
    Show(0);
}

void FrameAnimator::Update() {
    // A frame time of zero or less must stop here, since the loop below would never end with it.
    if (_ended || frames.empty() || frameTime <= 0) {
        return;
    }
    _time += eng::Time::deltaTime();
    int frame = _frame;
    // A long update can skip frames and the remainder is carried over: with a frameTime of 0.1, a
    // step of 0.25 from zero advances two frames and leaves 0.05.
    while (_time >= frameTime) {
        _time -= frameTime;
        ++frame;
    }
    const int count = static_cast<int>(frames.size());
    if (frame >= count && !loop) {
        _ended = true;
        // The step may have jumped past the last frame, so that one is shown explicitly.
        if (!hideAtEnd) {
            Show(count - 1);
        } else if (eng::SpriteRenderer* renderer = _renderer.Get()) {
            renderer->SetEnabled(false);
        } else if (eng::UiImage* image = _image.Get()) {
            image->SetEnabled(false);
        }
        SetEnabled(false);
        return;
    }
    if (frame != _frame) {
        // Wraps a looping run: with 4 frames, two steps from frame 3 give 5, which shows frame 1.
        Show(frame % count);
    }
}

namespace {

// A list of emitters in a template: one reference a line, each adding its emitter.
template <typename T>
auto AddEmitter(std::vector<eng::Handle<eng::ParticleSystem>> T::*list) {
    return [list](T& owner, eng::GameObject& target) {
        // The emitter must sit on the referenced object itself; without one nothing is added and
        // the setter returns false.
        auto* emitter = target.GetComponent<eng::ParticleSystem>();
        if (emitter) {
            (owner.*list).emplace_back(emitter);
        }
        return emitter != nullptr;
    };
}

// Works for a component type that has all of these fields; a missing one fails at compile time.
template <typename T> void PlayCountProperties(eng::ComponentTypeRegistry::TypeBuilder<T> type) {
    type.Property("EmitCount", &T::EmitCount)
        .Property("Count", &T::Count)
        .Property("Delay", &T::Delay)
        .Property("PlayOnStart", &T::PlayOnStart)
        .Property("ClipLength", &T::ClipLength)
        .Property("EmitTime", &T::EmitTime);
}

} // namespace

void RegisterBoardAnimatorComponents(eng::ComponentTypeRegistry& registry) {
    // The frames text needs parsing, so it goes through SetFrames, whose result tells the registry
    // whether any frame came out of it.
    registry.Register<FrameAnimator>("FrameAnimator")
        .Property("frames", [](FrameAnimator& a, const eng::PropertyValue& v) { return a.SetFrames(v.text()); })
        .Property("frameTime", &FrameAnimator::frameTime)
        .Property("loop", &FrameAnimator::loop)
        .Property("hideAtEnd", &FrameAnimator::hideAtEnd);
    registry.Register<ChipAnimationController>("ChipAnimationController")
        .Reference("particleSystem", AddEmitter(&ChipAnimationController::_particleSystems));
    // The type is named explicitly because the list is inherited: the member pointer has the base
    // class type, and deduction would give a setter for ChipAnimationController instead of
    // CrowHeadChanger.
    registry.Register<CrowHeadChanger>("CrowHeadChanger")
        .Reference("particleSystem", AddEmitter<CrowHeadChanger>(&CrowHeadChanger::_particleSystems))
        .Property("renderer1", &CrowHeadChanger::_renderer1)
        .Property("renderer2", &CrowHeadChanger::_renderer2)
        .Property("MinDelay", &CrowHeadChanger::MinDelay)
        .Property("MaxDelay", &CrowHeadChanger::MaxDelay);
    registry.Register<OwlEyesBlinker>("OwlEyesBlinker")
        .Reference("particleSystem", AddEmitter<OwlEyesBlinker>(&OwlEyesBlinker::_particleSystems))
        .Property("ARenderer", &OwlEyesBlinker::ARenderer);
    PlayCountProperties(
        registry.Register<HammerAnimController>("HammerAnimController")
            .Reference("EmitedParticle", AddEmitter(&HammerAnimController::EmitedParticles))
            .Reference("DustParticle", AddEmitter(&HammerAnimController::DustParticles)));
    PlayCountProperties(registry.Register<UnlockObstacleAnimController>("UnlockObstacleAnimController")
                            .Reference("Particle", AddEmitter(&UnlockObstacleAnimController::Particles)));
    registry.Register<CaveBottomAnimator>("CaveBottomAnimator")
        .Property("ChestClosed", &CaveBottomAnimator::ChestClosed)
        .Property("ChestOpened", &CaveBottomAnimator::ChestOpened);
    registry.Register<TileAreaClip>("TileAreaClip");
}

} // namespace rw::board
