/*
 * Runs a counted chain of timed plays, and switches a chest between two objects. PlayAnim
 * schedules OnEndAnimation, which either schedules the next PlayAnim after a pause or goes to
 * Finish to fade and remove the piece. Subclasses supply the emitters to burst, the dust to stop
 * and the wait before removal.
 */
#include "board/effects/PlayCountAnimators.h"

#include "board/model/MatchHelperTools.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rw::board {

void PlayCountAnimator::Awake() {
    if (!Anim) {
        Anim = gameObject().GetComponent<FrameAnimator>();
    }
    RegisterCall("Play", [this] { Play(); });
    RegisterCall("PlayAnim", [this] { PlayAnim(); });
    RegisterCall("EmitParticle", [this] { EmitParticle(); });
    RegisterCall("OnEndAnimation", [this] { OnEndAnimation(); });
}

void PlayCountAnimator::Start() {
    _count = Count;
    if (PlayOnStart) {
        PlayAnim();
    }
}

void PlayCountAnimator::Play() {
    _count = Count;
    PlayAnim();
}

// Does not refill _count, so a direct call plays within the current count, while Play starts a
// full one.
void PlayCountAnimator::PlayAnim() {
    ++_plays;
    // _clip holds either the clip's end or the pause before the next play, so killing it cancels
    // whichever is pending. A strike that has not fired yet is dropped too.
    _clip.Kill();
    _strike.Kill();
    float length = ClipLength;
    if (FrameAnimator* anim = Anim.Get()) {
        anim->Restart();
        length = anim->Length();
    }
    _clip = eng::Tweens::DelayedCall(length, [this] { OnEndAnimation(); }).SetTarget(&gameObject());
    if (EmitTime >= 0) {
        _strike = eng::Tweens::DelayedCall(EmitTime, [this] { EmitParticle(); }).SetTarget(&gameObject());
    }
}

void PlayCountAnimator::EmitParticle() {
    for (const auto& handle : Bursts()) {
        if (eng::ParticleSystem* p = handle.Get()) {
            p->Emit(EmitCount);
        }
    }
}

void PlayCountAnimator::OnEndAnimation() {
    // The count drops before the test: 3 gives three plays, and 0 or 1 still gives one. With 0.5 s
    // clips and 0.3 s pauses, the ends fall at 0.5, 1.3 and 2.1 s.
    --_count;
    if (_count > 0) {
        _clip = eng::Tweens::DelayedCall(Delay, [this] { PlayAnim(); }).SetTarget(&gameObject());
        return;
    }
    Finish();
}

void PlayCountAnimator::Finish() {
    StopDust();
    MatchHelperTools::LeanTweenAlphaRecursive(&gameObject(), 0.0f, HIDE_TWEEN_TIME);
    const eng::Handle<eng::GameObject> self(&gameObject());
    const float removal = RemovalDelay();
    // The wait covers the fade as well: 0.35 + 10 s for the hammer, 0.35 s for the unlock burst.
    eng::Tweens::DelayedCall(HIDE_TWEEN_TIME + removal, [self] {
        if (eng::GameObject* me = self.Get()) {
            eng::Engine::Current().Destroy(me->parent() ? me->parent() : me);
        }
    }).SetTarget(&gameObject());
}

void HammerAnimController::StopDust() {
    for (const auto& handle : DustParticles) {
        if (eng::ParticleSystem* p = handle.Get()) {
            // A zero rate stops new dust but leaves the live particles to finish.
            p->rateOverTime = 0.0f;
        }
    }
}

void CaveBottomAnimator::Awake() {
    RegisterCall("PlayCollectPlantAnimation", [this] { PlayCollectPlantAnimation(); });
}

void CaveBottomAnimator::Init() {
    if (eng::GameObject* closed = ChestClosed.Get()) {
        closed->SetActive(true);
    }
    if (eng::GameObject* opened = ChestOpened.Get()) {
        opened->SetActive(false);
    }
}

void CaveBottomAnimator::PlayCollectPlantAnimation() {
    if (eng::GameObject* opened = ChestOpened.Get()) {
        opened->SetActive(true);
    }
    if (eng::GameObject* closed = ChestClosed.Get()) {
        closed->SetActive(false);
    }
}

} // namespace rw::board
