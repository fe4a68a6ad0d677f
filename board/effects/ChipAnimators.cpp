/*
 * Switches the idle animation of pieces on and off and runs the extra movements of two kinds of
 * piece. A named call registered in Awake leads to UpdateAnimationsState, which switches particles
 * and extra animations together. The derived classes plug in through the virtual start and stop
 * hooks, each with one endless coroutine that toggles sprite renderers.
 */
#include "board/effects/ChipAnimators.h"

#include <any>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "profile/UserData.h"

namespace rw::board {

// Without a GameManager the answer is false, so extra animations are not started.
bool ChipAnimationController::ShowAnimations() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm && gm->Player().ShowAnimations;
}

void ChipAnimationController::Awake() {
    RegisterCall(UpdateCallName, [this](const std::any& arg) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an int
        // argument, for example, is ignored.
        if (const bool* state = std::any_cast<bool>(&arg)) {
            UpdateAnimationsState(*state);
        }
    });
}

void ChipAnimationController::Start() {
    if (!ShowAnimations()) {
        SetParticlesActive(false);
        StopExtraAnimations();
    }
}

void ChipAnimationController::SetParticlesActive(bool active) {
    for (const auto& handle : _particleSystems) {
        if (eng::ParticleSystem* p = handle.Get()) {
            // This switches the whole object that carries the emitter, along with whatever else
            // sits on it.
            p->gameObject().SetActive(active);
        }
    }
}

void ChipAnimationController::UpdateAnimationsState(bool state) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (state) {
        TurnOnAllAnimations();
    } else {
        TurnOffAllAnimations();
    }
}

void ChipAnimationController::TurnOnAllAnimations() {
    SetParticlesActive(true);
    StartExtraAnimations();
}

void ChipAnimationController::TurnOffAllAnimations() {
    SetParticlesActive(false);
    StopExtraAnimations();
}

// ---------------------------------------------------------------- crow

void CrowHeadChanger::TurnOn1() {
    if (auto* r = _renderer1.Get()) {
        r->SetEnabled(true);
    }
    if (auto* r = _renderer2.Get()) {
        r->SetEnabled(false);
    }
}

void CrowHeadChanger::TurnOn2() {
    if (auto* r = _renderer1.Get()) {
        r->SetEnabled(false);
    }
    if (auto* r = _renderer2.Get()) {
        r->SetEnabled(true);
    }
}

void CrowHeadChanger::Start() {
    // A draw above 50 starts with the second head, so about half the crows begin in each pose.
    if (eng::Random::Cosmetic().Range(0, 100) > 50) {
        TurnOn2();
    } else {
        TurnOn1();
    }
    if (ShowAnimations()) {
        StartExtraAnimations();
    }
}

void CrowHeadChanger::StopExtraAnimations() {
    // Stops all coroutines of this component, so one added later for another purpose would end
    // here too.
    StopAllCoroutines();
    _routines = 0;
}

void CrowHeadChanger::StartExtraAnimations() {
    StopExtraAnimations();
    _routines = 1;
    StartCoroutine(Blink());
}

eng::Routine CrowHeadChanger::Blink() {
    while (true) {
        co_await eng::WaitSeconds{eng::Random::Cosmetic().Range(MinDelay, MaxDelay)};
        // The pose is read from the first renderer alone. If that one is gone, TurnOn1 is chosen
        // on each pass and the second stays disabled.
        const eng::SpriteRenderer* first = _renderer1.Get();
        if (first && first->enabled()) {
            TurnOn2();
        } else {
            TurnOn1();
        }
    }
}

// ---------------------------------------------------------------- owl

void OwlEyesBlinker::Start() {
    if (auto* eyes = ARenderer.Get()) {
        // Only a draw above 80 enables the renderer, so roughly one owl in five starts with its
        // eyes open.
        eyes->SetEnabled(eng::Random::Cosmetic().Range(0, 100) > 80);
    }
    if (ShowAnimations()) {
        StartExtraAnimations();
    }
}

void OwlEyesBlinker::StopExtraAnimations() {
    StopAllCoroutines();
    _routines = 0;
}

void OwlEyesBlinker::StartExtraAnimations() {
    StopExtraAnimations();
    _routines = 1;
    StartCoroutine(Blink());
}

eng::Routine OwlEyesBlinker::Blink() {
    while (true) {
        eng::SpriteRenderer* eyes = ARenderer.Get();
        if (!eyes) {
            co_return;
        }
        // Read before the wait, because it selects the length of the pause and its opposite is
        // written afterwards.
        const bool open = eyes->enabled();
        eng::Random& random = eng::Random::Cosmetic();
        co_await eng::WaitSeconds{open ? random.Range(0.1f, 0.5f) : random.Range(3.0f, 10.0f)};
        // The renderer may be destroyed during the wait, so the handle is resolved again; the
        // pointer taken before co_await must not be used here.
        if (eng::SpriteRenderer* live = ARenderer.Get()) {
            live->SetEnabled(!open);
        }
    }
}

} // namespace rw::board
