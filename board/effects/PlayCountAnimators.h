#pragma once
// One-shot board animations that play their clip a few times and then remove themselves: the
// hammer that knocks at an obstacle (HammerAnimController) and the unlock burst over an opened
// obstacle (UnlockObstacleAnimController). Both play "clip1" Count times, Delay seconds apart
// after each end, then fade their object's sprites to alpha 0 in 0.35 s and destroy their
// object's parent: the hammer 10 s after the fade (its dust still settling; its dust emitters
// stop emitting at once), the unlock burst right after it.
//
// Our engine has no animation state machine: "clip1" is the FrameAnimator on the same object
// (`Anim`), restarted by each play and lasting its pictures' time, or, without one, a timed play
// of ClipLength seconds. Its end calls OnEndAnimation, as a clip's end event would, and a
// non-negative EmitTime (seconds into a play) calls EmitParticle, as a clip's strike event
// would; a template may call Play, PlayAnim, EmitParticle and OnEndAnimation by name as well.
// Every timer is a tween bound to the component's object: they end with it.

#include <string>
#include <vector>

#include "board/effects/FrameAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"

namespace rw::board {

class PlayCountAnimator : public eng::Component {
public:
    static constexpr const char* ClipName = "clip1";
    static constexpr float HIDE_TWEEN_TIME = 0.35f;

    int EmitCount = 20;
    int Count = 3;
    float Delay = 0.3f;
    bool PlayOnStart = true;
    eng::Handle<FrameAnimator> Anim;
    // Seconds of one play of the clip when there is no Anim.
    float ClipLength = 0.5f;
    // Seconds into a play at which the bursts fire; negative: only when called.
    float EmitTime = -1.0f;
    int _count = 0;

    void Play();
    void PlayAnim();
    void EmitParticle();
    void OnEndAnimation();

    int Plays() const { return _plays; }
    bool IsPlaying() const { return _clip.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    virtual std::vector<eng::Handle<eng::ParticleSystem>>& Bursts() = 0;
    virtual void StopDust() {}
    virtual float RemovalDelay() const = 0;

private:
    void Finish();

    int _plays = 0;
    eng::Tween _clip;
    eng::Tween _strike;
};

class HammerAnimController : public PlayCountAnimator {
public:
    static constexpr float DESTROT_DELAY = 10.0f;

    std::vector<eng::Handle<eng::ParticleSystem>> EmitedParticles;
    std::vector<eng::Handle<eng::ParticleSystem>> DustParticles;

protected:
    std::vector<eng::Handle<eng::ParticleSystem>>& Bursts() override { return EmitedParticles; }
    void StopDust() override;
    float RemovalDelay() const override { return DESTROT_DELAY; }
};

class UnlockObstacleAnimController : public PlayCountAnimator {
public:
    std::vector<eng::Handle<eng::ParticleSystem>> Particles;

protected:
    std::vector<eng::Handle<eng::ParticleSystem>>& Bursts() override { return Particles; }
    float RemovalDelay() const override { return 0.0f; }
};

// The chest at the bottom of a cave: closed when the cave opens (every time the component is
// enabled), opened when the cave's reward is collected.
class CaveBottomAnimator : public eng::Component {
public:
    eng::Handle<eng::GameObject> ChestClosed;
    eng::Handle<eng::GameObject> ChestOpened;

    void Init();
    void PlayCollectPlantAnimation();

protected:
    void Awake() override;
    void OnEnable() override { Init(); }
};

} // namespace rw::board
