#pragma once
// Idle life of the pieces: their idle particles and extra animations follow the player's
// show-animations setting (UserData::ShowAnimations). The cell forwards a change of the setting
// by name ("UpdateAnimationShowing", a bool) to its piece's object, where the controller
// answers it.
//
// CrowHeadChanger turns a crow's head between two poses at random pauses (MinDelay..MaxDelay
// seconds); OwlEyesBlinker opens an owl's eyes for 0.1-0.5 s every 3-10 s. Their waits are
// routines of the component: StopExtraAnimations stops them, StartExtraAnimations starts one
// (never two: a running one is stopped first), and they end with the component. Draws come
// from the cosmetic random source.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

class ChipAnimationController : public eng::Component {
public:
    static constexpr const char* UpdateCallName = "UpdateAnimationShowing";

    std::vector<eng::Handle<eng::ParticleSystem>> _particleSystems;

    // The setting changed: nothing while the object is inactive.
    void UpdateAnimationsState(bool state);
    void TurnOnAllAnimations();
    void TurnOffAllAnimations();
    virtual void StopExtraAnimations() {}
    virtual void StartExtraAnimations() {}

protected:
    void Awake() override;
    void Start() override;
    static bool ShowAnimations();
    void SetParticlesActive(bool active);
};

class CrowHeadChanger : public ChipAnimationController {
public:
    eng::Handle<eng::SpriteRenderer> _renderer1;
    eng::Handle<eng::SpriteRenderer> _renderer2;
    float MinDelay = 5.0f;
    float MaxDelay = 8.0f;

    void TurnOn1();
    void TurnOn2();
    void StopExtraAnimations() override;
    void StartExtraAnimations() override;
    int Routines() const { return _routines; }

protected:
    void Start() override;

private:
    eng::Routine Blink();
    int _routines = 0;
};

class OwlEyesBlinker : public ChipAnimationController {
public:
    eng::Handle<eng::SpriteRenderer> ARenderer;

    void StopExtraAnimations() override;
    void StartExtraAnimations() override;
    int Routines() const { return _routines; }

protected:
    void Start() override;

private:
    eng::Routine Blink();
    int _routines = 0;
};

} // namespace rw::board
