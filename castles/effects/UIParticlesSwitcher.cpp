/*
 * Puts a particle effect away while a window is shown and brings it back when the window hides.
 * Each handler tries three ways in the same order: switching the whole object, stopping and
 * playing the system, or fading the alpha of its start colour. Awake records the original colours,
 * and the fades work from that record.
 */
#include "castles/effects/UIParticlesSwitcher.h"

#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"

namespace rw::castles {

using core::EventManager;
using core::MethodContainer;

void UIParticlesSwitcher::Awake() {
    eng::ParticleSystem* system = gameObject().GetComponent<eng::ParticleSystem>();
    _particleSystem = eng::Handle<eng::ParticleSystem>(system);
    if (system) {
        _mode = system->startColorMode;
        _colorMin = system->startColor;
        _colorMax = system->startColorMax;
        _color = system->startColor;
        if (_mode == eng::ParticleColorMode::TwoColors) {
            // Splits each alpha into a hidden part and the rest. With alpha 0.8 and a coefficient
            // of 0.25, the hidden alpha is 0.2 and the difference 0.6. The coefficient is read
            // once here for two colours, but at each show for a single colour.
            _minAlpha2Colors = _colorMin.a * HidedAlphaCoeficient;
            _maxAlpha2Colors = _colorMax.a * HidedAlphaCoeficient;
            _minAlpha2ColorsDiff = _colorMin.a - _minAlpha2Colors;
            _maxAlpha2ColorsDiff = _colorMax.a - _maxAlpha2Colors;
        }
    }
    // Subscribed even without a particle system, since UseObjectActiveSelf needs only the object.
    // The subscription lasts until OnDestroy, so the hide event can still reach an object that was
    // deactivated.
    EventManager::OnShowWindowEvent += MethodContainer(this, &UIParticlesSwitcher::OnShowWindow);
    EventManager::OnHideWindowEvent += MethodContainer(this, &UIParticlesSwitcher::OnHideWindow);
    _subscribed = true;
}

void UIParticlesSwitcher::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    EventManager::OnShowWindowEvent -= MethodContainer(this, &UIParticlesSwitcher::OnShowWindow);
    EventManager::OnHideWindowEvent -= MethodContainer(this, &UIParticlesSwitcher::OnHideWindow);
    _subscribed = false;
}

// Here v is the visible share: 0 gives the hidden alphas and 1 the recorded ones. With 0.2 hidden
// and a difference of 0.6, v 0.5 gives 0.5. Red, green and blue stay as recorded.
void UIParticlesSwitcher::SetTwoColors(float v) {
    eng::ParticleSystem* system = _particleSystem.Get();
    if (!system) {
        return;
    }
    system->startColor = {_colorMin.r, _colorMin.g, _colorMin.b, _minAlpha2Colors + _minAlpha2ColorsDiff * v};
    system->startColorMax = {_colorMax.r, _colorMax.g, _colorMax.b, _maxAlpha2Colors + _maxAlpha2ColorsDiff * v};
}

eng::Tween UIParticlesSwitcher::FadeStartColor(eng::Color to, float time) {
    // Through the handle: the effect may be removed from its object while the tween runs.
    eng::Handle<eng::ParticleSystem> system = _particleSystem;
    return eng::Tweens::To<eng::Color>(
        [system] { return system ? system->startColor : eng::Color{1, 1, 1, 1}; },
        [system](eng::Color c) {
            if (eng::ParticleSystem* p = system.Get()) {
                p->startColor = c;
            }
        },
        to, time);
}

void UIParticlesSwitcher::OnShowWindow(const core::EventDataPtr&) {
    eng::ParticleSystem* system = _particleSystem.Get();
    if (UseObjectActiveSelf) {
        // Clearing the flag and killing the delayed call both keep an earlier hide from bringing
        // the object back under the window now opening.
        _mustbeShowed = false;
        _pendingShow.Kill();
        gameObject().SetActive(false);
        return;
    }
    if (!system) {
        return;
    }
    // This way switches at once; HideTime and ShowTime play no part in it.
    if (UseStopPlay) {
        system->Stop();
        return;
    }
    // Fades are bound to this object, so this ends one still running before the next starts;
    // otherwise both would write the start colour.
    eng::Tweens::Kill(&gameObject());
    eng::Handle<UIParticlesSwitcher> self(this);
    if (_mode == eng::ParticleColorMode::TwoColors) {
        eng::Tweens::Value<float>(1, 0, HideTime,
                                  [self](float v) {
                                      if (UIParticlesSwitcher* s = self.Get()) {
                                          s->SetTwoColors(v);
                                      }
                                  })
            .SetTarget(&gameObject());
    } else if (_mode == eng::ParticleColorMode::Color) {
        const eng::Color to{_color.r, _color.g, _color.b, _color.a * HidedAlphaCoeficient};
        FadeStartColor(to, HideTime).SetTarget(&gameObject());
    } else {
        // Only the single-colour and two-colour modes can be faded; another mode logs an error and
        // keeps its look.
        eng::Log::Error(OtherModesText);
    }
}

void UIParticlesSwitcher::OnHideWindow(const core::EventDataPtr&) {
    eng::ParticleSystem* system = _particleSystem.Get();
    if (UseObjectActiveSelf) {
        _mustbeShowed = true;
        // Only the last hide's call shows the object: an earlier one still pending would
        // bring it back less than ShowTime after a later window closed.
        _pendingShow.Kill();
        eng::Handle<UIParticlesSwitcher> self(this);
        // In this mode ShowTime is a delay before the object appears, not the length of a fade.
        // The flag is tested again when the call fires.
        _pendingShow = eng::Tweens::DelayedCall(ShowTime, [self] {
            UIParticlesSwitcher* s = self.Get();
            if (s && s->_mustbeShowed) {
                s->gameObject().SetActive(true);
            }
        }).SetTarget(&gameObject());
        return;
    }
    if (!system) {
        return;
    }
    if (UseStopPlay) {
        system->Play();
        return;
    }
    eng::Tweens::Kill(&gameObject());
    eng::Handle<UIParticlesSwitcher> self(this);
    if (_mode == eng::ParticleColorMode::TwoColors) {
        eng::Tweens::Value<float>(0, 1, ShowTime,
                                  [self](float v) {
                                      if (UIParticlesSwitcher* s = self.Get()) {
                                          s->SetTwoColors(v);
                                      }
                                  })
            .SetTarget(&gameObject());
    } else if (_mode == eng::ParticleColorMode::Color) {
        // Fades to the colour recorded in Awake, not to one derived from the current colour, so
        // repeated windows do not dim the effect step by step.
        FadeStartColor(_color, ShowTime).SetTarget(&gameObject());
    } else {
        eng::Log::Error(OtherModesText);
    }
}

} // namespace rw::castles
