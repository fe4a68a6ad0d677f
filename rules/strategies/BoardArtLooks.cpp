/*
 * Lets a sprite's present look linger and fade while the art itself goes on to another picture. A
 * sibling clone carries the copied look, and a tween feeds falling alpha values to the recursive
 * setter until the clone is destroyed.
 */
#include "rules/strategies/BoardArtLooks.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::rules {

void SetSpriteAlpha(eng::GameObject& object, float alpha) {
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
    for (eng::GameObject* child : object.children()) {
        SetSpriteAlpha(*child, alpha);
    }
}

void FadeOutOldLook(eng::GameObject& art, const eng::SpriteRenderer& renderer, float seconds, int orderOffset) {
    if (!art.parent()) {
        return;
    }
    // The clone hangs under the same parent so that the copied local position, scale and rotation
    // put it exactly where the art stands.
    eng::GameObject* clone = eng::Engine::Current().CreateGameObject("cloneObj", art.parent());
    clone->transform().localPosition = art.transform().localPosition;
    clone->transform().localScale = art.transform().localScale;
    clone->transform().localRotation = art.transform().localRotation;
    clone->SetActive(art.activeSelf());
    auto* copy = clone->AddComponent<eng::SpriteRenderer>();
    copy->sprite = renderer.sprite;
    copy->sortingLayerName = renderer.sortingLayerName;
    copy->sortingOrder = renderer.sortingOrder + orderOffset;
    copy->flipX = renderer.flipX;
    copy->flipY = renderer.flipY;
    copy->color = renderer.color;
    // The tween may outlive the clone, for instance when the parent goes first, so both callbacks
    // ask the handle and do nothing on null.
    eng::Handle<eng::GameObject> held(clone);
    eng::Tweens::Value(1.0f, 0.0f, seconds,
                       [held](float a) {
                           if (eng::GameObject* c = held.Get()) {
                               SetSpriteAlpha(*c, a);
                           }
                       })
        .SetTarget(clone)
        .OnComplete([held] {
            if (eng::GameObject* c = held.Get()) {
                eng::Engine::Current().Destroy(c);
            }
        });
}

} // namespace rw::rules
