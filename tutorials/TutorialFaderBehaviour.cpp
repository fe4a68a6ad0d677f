/*
 * Fades a sprite in or out by tweening its alpha. FadeIn and FadeOut both run through Fade, which
 * kills the object's earlier tween first, so the latest call decides the outcome; only a fade-out
 * ends by destroying the object.
 */
#include "tutorials/TutorialFaderBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"

namespace rw::tutorials {

eng::SpriteRenderer* TutorialFaderBehaviour::FaderSpriteRenderer() {
    if (!faderSpriteRenderer) {
        faderSpriteRenderer = gameObject().GetComponent<eng::SpriteRenderer>();
    }
    return faderSpriteRenderer.Get();
}

void TutorialFaderBehaviour::setSpriteAlpha(float alpha) {
    if (eng::SpriteRenderer* sprite = FaderSpriteRenderer()) {
        sprite->color = {mainColor.r, mainColor.g, mainColor.b, alpha};
    }
}

void TutorialFaderBehaviour::FadeIn() {
    _fadingOut = false;
    Fade(0.0f, faderAlpha, false);
}

void TutorialFaderBehaviour::FadeOut() {
    _fadingOut = true;
    Fade(faderAlpha, 0.0f, true);
}

void TutorialFaderBehaviour::Fade(float from, float to, bool destroyAtEnd) {
    eng::GameObject* object = &gameObject();
    // A fade-out replaces a fade-in still running, and the other way round.
    eng::Tweens::Kill(object);
    // Each fade starts from its fixed end, whatever alpha is showing: with the default faderAlpha,
    // a FadeOut called at 0.3 starts again from 0.6.
    setSpriteAlpha(from);
    // The callbacks hold handles, not raw pointers, because the component or its object can be
    // gone when a tween calls back.
    const eng::Handle<TutorialFaderBehaviour> self(this);
    auto tween = eng::Tweens::Value(from, to, fadeTime,
                                    [self](float alpha) {
                                        if (TutorialFaderBehaviour* fader = self.Get()) {
                                            fader->setSpriteAlpha(alpha);
                                        }
                                    })
                     .SetTarget(object);
    if (destroyAtEnd) {
        const eng::Handle<eng::GameObject> handle(object);
        tween.OnComplete([handle] {
            // Both the object and a current engine are needed here, as Destroy goes through the
            // engine.
            if (eng::GameObject* o = handle.Get(); o && eng::Engine::HasCurrent()) {
                eng::Engine::Current().Destroy(o);
            }
        });
    }
}

void RegisterTutorialFaderComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<TutorialFaderBehaviour>("TutorialFaderBehaviour")
        .Property("mainColor", &TutorialFaderBehaviour::mainColor)
        .Property("faderAlpha", &TutorialFaderBehaviour::faderAlpha)
        .Property("fadeTime", &TutorialFaderBehaviour::fadeTime);
}

} // namespace rw::tutorials
