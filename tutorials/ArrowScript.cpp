/*
 * Drives an arrow's opacity, placement and bounce through tweens. The fades and the delayed
 * placements have the arrow's object as their target and the bounce has the picture, so stopping
 * everything takes two kills, which KillTweens does. Each fade starts from the opacity of the
 * moment and lasts in proportion to the way left, so a show that interrupts a hide goes on without
 * a jump. Both delayed modes share isShowing: the show sets it, the hide clears it, and the
 * placement tests it again after its delay. Tween callbacks hold handles, since the arrow or its
 * target may be gone when they run.
 */
#include "tutorials/ArrowScript.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::tutorials {

namespace {

using ArrowType = core::UIConsts::ArrowType;

// Sets the same alpha on the sprites of the whole tree and does not scale it, so differences in
// alpha between the sprites are lost after the first call. The other color channels stay as they
// are.
void SpritesAlpha(eng::GameObject& object, float alpha) {
    for (eng::SpriteRenderer* r : object.GetComponents<eng::SpriteRenderer>()) {
        r->color.a = alpha;
    }
    for (eng::GameObject* child : object.children()) {
        SpritesAlpha(*child, alpha);
    }
}

} // namespace

void ArrowScript::Start() {
    if (MovingOnStart) {
        Show();
    }
}

float ArrowScript::Opacity() const {
    if (IsUI) {
        return Group ? Group->alpha : 0;
    }
    if (eng::GameObject* picture = ArrowObj.Get()) {
        // One sprite stands for the whole picture, which holds once SetOpacity has written the
        // same alpha to them all. With no sprite or picture the answer is 0, as for a UI arrow
        // without a group.
        if (auto* sprite = picture->GetComponentInChildren<eng::SpriteRenderer>(true)) {
            return sprite->color.a;
        }
    }
    return 0;
}

void ArrowScript::SetOpacity(float alpha) {
    if (IsUI) {
        if (eng::CanvasGroup* group = Group.Get()) {
            group->alpha = alpha;
        }
    } else if (eng::GameObject* picture = ArrowObj.Get()) {
        SpritesAlpha(*picture, alpha);
    }
}

// Both targets are needed: killing the object's tweens alone would leave the bounce running, and
// killing the picture's alone would leave fades and pending placements.
void ArrowScript::KillTweens() {
    eng::Tweens::Kill(&gameObject());
    if (eng::GameObject* picture = ArrowObj.Get()) {
        eng::Tweens::Kill(picture);
    }
}

void ArrowScript::StartBounce() {
    eng::GameObject* picture = ArrowObj.Get();
    if (!picture) {
        return;
    }
    // With -1 loops and Yoyo the picture moves to and fro without end, until something kills the
    // tweens of the picture. That is why the target is set to the picture and not to the arrow's
    // object.
    eng::Tweens::MoveLocalY(picture->transform(), BounceDistance, BOUNCE_SPEED)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .SetTarget(picture);
}

void ArrowScript::FadeInThenBounce() {
    const float from = Opacity();
    eng::Handle<ArrowScript> self(this);
    // The time shrinks with the distance: from opacity 0.6 the fade covers 0.4 and takes 0.4 *
    // 0.25 = 0.1 seconds, while from 0 it takes the full 0.25. The speed thus stays the same
    // wherever the fade starts.
    eng::Tweens::Value<float>(from, 1, (1 - from) * SHOW_HIDE_ARROW_SPEED,
                              [self](float a) {
                                  if (ArrowScript* arrow = self.Get()) {
                                      arrow->SetOpacity(a);
                                  }
                              })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (ArrowScript* arrow = self.Get()) {
                arrow->StartBounce();
            }
        });
}

void ArrowScript::Show() {
    eng::Tweens::Kill(&gameObject());
    FadeInThenBounce();
}

void ArrowScript::Hide() {
    FadeOutThen([](ArrowScript& arrow) {
        if (arrow.NextTutorial) {
            // The call goes through a copy, because the next tutorial may replace NextTutorial or
            // destroy this arrow while the function is still running.
            std::function<void()> next = arrow.NextTutorial;
            next();
        }
    });
}

void ArrowScript::FadeOutThen(std::function<void(ArrowScript&)> done) {
    // The kill comes before the opacity is read, so no older fade changes the value while this one
    // runs down from it. The bounce stops here too, and the picture fades where it stands.
    KillTweens();
    const float from = Opacity();
    eng::Handle<ArrowScript> self(this);
    eng::Tweens::Value<float>(from, 0, from * SHOW_HIDE_ARROW_SPEED,
                              [self](float a) {
                                  if (ArrowScript* arrow = self.Get()) {
                                      arrow->SetOpacity(a);
                                  }
                              })
        .SetTarget(&gameObject())
        .OnComplete([self, done = std::move(done)] {
            if (ArrowScript* arrow = self.Get()) {
                done(*arrow);
            }
        });
}

void ArrowScript::ShowForce() {
    eng::Tweens::Kill(&gameObject());
    SetOpacity(1);
    StartBounce();
}

// Takes effect at once, without a fade, and does not run NextTutorial as Hide does. isShowing is
// left alone.
void ArrowScript::HideForce() {
    KillTweens();
    SetOpacity(0);
}

// Rotation 0 is the arrow pointing down; the other three setters turn it from there, by 180 for
// up, 90 for right and -90 for left.
void ArrowScript::SetFromTopToBottom() {
    transform().localRotation = 0;
}
void ArrowScript::SetFromBottomToTop() {
    transform().localRotation = 180;
}
void ArrowScript::SetFromLeftToRight() {
    transform().localRotation = 90;
}
void ArrowScript::SetFromRightToLeft() {
    transform().localRotation = -90;
}

void ArrowScript::ShowArrowAsSimple(ArrowType type, eng::GameObject* target, float offset) {
    if (isShowing) {
        return;
    }
    // Set before the delay, so a second call during the wait is ignored and a hide during the wait
    // is accepted.
    isShowing = true;
    if (!ArrowObj && !Group) {
        return;
    }
    eng::Handle<ArrowScript> self(this);
    // The target can be destroyed during the delay. The handle then yields null, and
    // PlaceAndFadeIn fades the arrow in where it already stands.
    eng::Handle<eng::GameObject> targetHandle(target);
    // Owned by the arrow's object: a hide's kill cancels it along with the fades.
    eng::Tweens::DelayedCall(SIMPLE_SHOW_DELAY, [self, type, targetHandle, offset] {
        if (ArrowScript* arrow = self.Get()) {
            arrow->PlaceAndFadeIn(type, targetHandle, offset);
        }
    }).SetTarget(&gameObject());
}

void ArrowScript::PlaceAndFadeIn(ArrowType type, eng::Handle<eng::GameObject> target, float offset) {
    // A hide came first: placing now would fade in an arrow that no hide can take away.
    if (!isShowing || !Group) {
        return;
    }
    const float from = Group->alpha;
    if (eng::GameObject* t = target.Get()) {
        const eng::Vec3 local = t->transform().localPosition;
        const eng::Vec3 world = t->transform().position();
        switch (type) {
        case ArrowType::Up:
            SetFromBottomToTop();
            transform().SetPosition({local.x, local.y - offset, 0});
            break;
        case ArrowType::Down:
            SetFromTopToBottom();
            transform().SetPosition({world.x, world.y + offset, 0});
            break;
        case ArrowType::Left:
            SetFromRightToLeft();
            transform().SetPosition({local.x - offset, local.y, 0});
            break;
        case ArrowType::Right:
            SetFromLeftToRight();
            transform().SetPosition({local.x + offset, local.y, 0});
            break;
        }
    }
    eng::Handle<ArrowScript> self(this);
    eng::Tweens::Value<float>(from, 1, (1 - from) * SHOW_HIDE_ARROW_SPEED,
                              [self](float a) {
                                  if (ArrowScript* arrow = self.Get(); arrow && arrow->Group) {
                                      arrow->Group->alpha = a;
                                  }
                              })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (ArrowScript* arrow = self.Get()) {
                arrow->StartBounce();
            }
        });
}

void ArrowScript::HideArrowAsSimple() {
    if (!isShowing) {
        return;
    }
    isShowing = false;
    // The kill also drops a placement still waiting for its delay. No completion follows this
    // fade: the object stays, and ShowArrowAsSimple can use it again.
    KillTweens();
    if (!Group) {
        return;
    }
    const float from = Group->alpha;
    eng::Handle<ArrowScript> self(this);
    eng::Tweens::Value<float>(from, 0, from * SHOW_HIDE_ARROW_SPEED,
                              [self](float a) {
                                  if (ArrowScript* arrow = self.Get(); arrow && arrow->Group) {
                                      arrow->Group->alpha = a;
                                  }
                              })
        .SetTarget(&gameObject());
}

// ---------------------------------------------------------------- pointer mode

bool ArrowScript::CanFade() const {
    // A UI arrow needs both parts, since its opacity lives in the group while the bounce moves the
    // picture; a scene arrow needs just the picture.
    return ArrowObj && (!IsUI || Group);
}

void ArrowScript::Show(ArrowType type, eng::GameObject* target, eng::Vec3 offset) {
    if (!IsUI) {
        BounceDistance = WORLD_BOUNCE_DISTANCE;
    }
    if (isShowing) {
        return;
    }
    isShowing = true;
    _target = eng::Handle<eng::GameObject>(target);
    eng::Handle<ArrowScript> self(this);
    eng::Handle<eng::GameObject> targetHandle(target);
    eng::Tweens::DelayedCall(POINTER_SHOW_DELAY, [self, type, targetHandle, offset] {
        if (ArrowScript* arrow = self.Get()) {
            arrow->PointAndFadeIn(type, targetHandle, offset);
        }
    }).SetTarget(&gameObject());
}

void ArrowScript::PointAndFadeIn(ArrowType type, eng::Handle<eng::GameObject> target, eng::Vec3 offset) {
    if (!isShowing || !CanFade()) {
        return;
    }
    const eng::GameObject* t = target.Get();
    // A target that has gone counts as the origin, so the arrow then stands at the offset itself.
    // For a target at (3, 5) and offset (1, 2), Left and Down give (4, 7), Up gives (4, 3) and
    // Right gives (2, 7): Up subtracts y and Right subtracts x.
    const eng::Vec3 at = t ? t->transform().position() : eng::Vec3{};
    switch (type) {
    case ArrowType::Left:
        SetFromRightToLeft();
        transform().SetPosition({at.x + offset.x, at.y + offset.y, 0});
        break;
    case ArrowType::Up:
        SetFromBottomToTop();
        transform().SetPosition({at.x + offset.x, at.y - offset.y, 0});
        break;
    case ArrowType::Right:
        SetFromLeftToRight();
        transform().SetPosition({at.x - offset.x, at.y + offset.y, 0});
        break;
    case ArrowType::Down:
        SetFromTopToBottom();
        transform().SetPosition({at.x + offset.x, at.y + offset.y, 0});
        break;
    }
    FadeInThenBounce();
}

void ArrowScript::HideArrow() {
    if (!isShowing) {
        return;
    }
    // Cleared before the fade, so a second HideArrow during it returns early and does not start
    // another. FadeOutThen destroys the object at the end and not now, so that the fade can be
    // seen.
    isShowing = false;
    if (!CanFade()) {
        return;
    }
    FadeOutThen([](ArrowScript& arrow) { eng::Engine::Current().Destroy(&arrow.gameObject()); });
}

} // namespace rw::tutorials
