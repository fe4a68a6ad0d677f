/*
 * Animates and queries interface objects without keeping state of its own: what has to outlast a
 * call lives in tween callbacks or in a routine's frame. The alpha tweens all narrow down to
 * FadeValue, with FadeGroup and FadeImage supplying the start value and a setter for their kind of
 * element. The routine fades do the same work frame by frame for callers that wait on them. The
 * flights move clones and leave the source image in place, and FlyEffect_2 hands its second leg to
 * FlyEffect. The remaining functions compute a name, object, position or rectangle, or set a
 * layer, directly.
 */
#include "ui/UIHelper.h"

#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Consts.h"

namespace rw::ui {

using core::UIConsts;

namespace {

// Fades a value reached through get and set towards end, owned by owner.
eng::Tween FadeValue(eng::GameObject* owner, float start, float end, float time, bool autoTime,
                     std::function<void(float)> set) {
    // Time is scaled by the alpha distance: from 0.5 to 0 with time 0.4 the fade lasts 0.2, and
    // from 0 to 1 it keeps the full 0.4. With start equal to end it becomes 0.
    if (autoTime) {
        time *= end > start ? end - start : start - end;
    }
    return eng::Tweens::Value<float>(start, end, time, set).SetTarget(owner).OnComplete([set, end] {
        set(end);
    });
}

eng::Tween FadeGroup(eng::GameObject* owner, eng::CanvasGroup* group, float end, float time, bool autoTime) {
    // Without a group no tween is started and the caller gets a default Tween, so nothing must
    // depend on this fade completing.
    if (!group) {
        return {};
    }
    // The start is the alpha at the moment of the call, so a partly faded group continues from
    // where it is.
    return FadeValue(owner, group->alpha, end, time, autoTime,
                     [g = eng::Handle<eng::CanvasGroup>(group)](float a) {
                         if (auto* live = g.Get()) {
                             live->alpha = a;
                         }
                     });
}

eng::Tween FadeImage(eng::GameObject* owner, eng::UiImage* image, float end, float time, bool autoTime) {
    if (!image) {
        return {};
    }
    // Only the alpha channel is read and written; the image's red, green and blue stay as they
    // are.
    return FadeValue(owner, image->color.a, end, time, autoTime,
                     [i = eng::Handle<eng::UiImage>(image)](float a) {
                         if (auto* live = i.Get()) {
                             live->color.a = a;
                         }
                     });
}

} // namespace

void Helpers::SetAlpha(eng::GameObject* object, float alpha) {
    if (!object) {
        return;
    }
    if (auto* renderer = object->GetComponent<eng::SpriteRenderer>()) {
        renderer->color.a = alpha;
    }
}

void Helpers::SetImageAlpha(eng::UiImage* image, float alpha) {
    if (image) {
        image->color.a = alpha;
    }
}

eng::Tween Helpers::FadeOutCanvasGroup(eng::GameObject* owner, eng::CanvasGroup* group, float time,
                                       bool autoTime) {
    return FadeGroup(owner, group, 0, time, autoTime);
}

eng::Tween Helpers::FadeInCanvasGroup(eng::GameObject* owner, eng::CanvasGroup* group, float time,
                                      bool autoTime) {
    return FadeGroup(owner, group, 1, time, autoTime);
}

eng::Tween Helpers::FadeOutImage(eng::GameObject* owner, eng::UiImage* image, float time, bool autoTime) {
    return FadeImage(owner, image, 0, time, autoTime);
}

eng::Tween Helpers::FadeInImage(eng::GameObject* owner, eng::UiImage* image, float time, bool autoTime) {
    return FadeImage(owner, image, 1, time, autoTime);
}

eng::Routine Helpers::FadeOutCanvasGroup(eng::CanvasGroup* group, float time) {
    const eng::Handle<eng::CanvasGroup> handle(group);
    while (true) {
        // Looked up again on every pass, because the group can be destroyed while the routine is
        // suspended; a raw pointer must not be carried across co_await.
        eng::CanvasGroup* g = handle.Get();
        if (!g) {
            co_return;
        }
        // Tested before the step, so a group already at 0 is not changed further, and an overshoot
        // below 0 from the last step is corrected on the next pass.
        if (g->alpha <= 0) {
            g->alpha = 0;
            break;
        }
        // With time 0.5 and frames of 0.1 s, each pass takes off 0.2, so a full fade needs about
        // five steps. A time of 0 or less takes off the whole alpha in one step, which also avoids
        // dividing by zero.
        g->alpha -= time > 0 ? eng::Time::deltaTime() / time : g->alpha;
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
}

eng::Routine Helpers::FadeInCanvasGroup(eng::CanvasGroup* group, float time) {
    const eng::Handle<eng::CanvasGroup> handle(group);
    while (true) {
        eng::CanvasGroup* g = handle.Get();
        if (!g) {
            co_return;
        }
        if (g->alpha >= 1) {
            g->alpha = 1;
            break;
        }
        // Mirrors the fade-out: with time 0 and alpha 0.3 the step is 0.7, reaching 1 at once, and
        // the next pass ends the loop.
        g->alpha += time > 0 ? eng::Time::deltaTime() / time : 1 - g->alpha;
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
}

void Helpers::PulsatingEffect(eng::Button* button) {
    if (!button) {
        return;
    }
    eng::Transform& t = button->transform();
    // An earlier pulse is killed before the scale is reset; otherwise it could write the scale
    // again, and a repeated call would leave two pulses on one object. The reset makes the new
    // swing start from 1 even if the old one stopped midway.
    eng::Tweens::Kill(&button->gameObject());
    t.localScale = eng::Vec3::One();
    const eng::Handle<eng::GameObject> object(&button->gameObject());
    // Yoyo loops run 1 to 1.3 and then back, each way taking PulseTime, so one full beat lasts 2
    // s. The loop count of -1 means endless.
    eng::Tweens::Scale(t, {PulseScale, PulseScale, PulseScale}, PulseTime)
        .SetEase(eng::Ease::InOutElastic)
        .SetLoops(-1, eng::LoopType::Yoyo)
        .OnComplete([object] {
            // Reached only when the endless loop is ended by completing it.
            if (auto* o = object.Get()) {
                eng::Tweens::Scale(o->transform(), eng::Vec3::One(), PulseTime)
                    .SetEase(eng::Ease::InOutElastic);
            }
        });
}

void Helpers::CancelPulsatingEffect(eng::Button* button) {
    if (button) {
        // Kill works by object, not by effect: an LTSetFillAmount tween of an image on the same
        // object ends as well.
        eng::Tweens::Kill(&button->gameObject());
    }
}

void Helpers::FlyEffect(eng::UiImage* image, eng::Vec3 target, eng::GameObject* parent,
                        std::function<void()> callback, bool needDisableImage, bool needSetUI) {
    if (!image) {
        return;
    }
    // Taken in world space and applied with SetPosition, so the path does not depend on which
    // parent the copy gets.
    const eng::Vec3 start = image->transform().position();
    eng::GameObject* copy = eng::Templates::Clone(image->gameObject(), parent);
    // Hidden only after cloning, so the copy is made from the source as it was. The source is
    // hidden even if the clone failed.
    if (needDisableImage) {
        image->gameObject().SetActive(false);
    }
    if (!copy) {
        // Nothing can fly; whoever waits for the landing is still told.
        if (callback) {
            callback();
        }
        return;
    }
    if (needSetUI) {
        if (auto* copyImage = copy->GetComponent<eng::UiImage>()) {
            copyImage->color = {1, 1, 1, 1};
        }
        auto* canvas = copy->GetComponent<eng::Canvas>();
        if (!canvas) {
            canvas = copy->AddComponent<eng::Canvas>();
        }
        canvas->overrideSorting = true;
        canvas->sortingOrder = 1;
        canvas->sortingLayerName = std::string(profile::Consts::SORTING_LAYER_UI);
    }
    const eng::Handle<eng::GameObject> flying(copy);
    eng::Tweens::Value<eng::Vec3>(start, target, UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME,
                                  [flying](eng::Vec3 p) {
                                      if (auto* o = flying.Get()) {
                                          o->transform().SetPosition(p);
                                          o->transform().localScale = eng::Vec3::One();
                                      }
                                  })
        .SetEase(UIConsts::EFFECTS_FLY_OBSTACLE_EASE)
        .SetTarget(copy)
        .OnComplete([flying, callback = std::move(callback)] {
            // The callback runs while the copy still exists. It may itself destroy the copy, so
            // the handle is looked up afterwards.
            if (callback) {
                callback();
            }
            if (auto* o = flying.Get()) {
                eng::Engine::Current().Destroy(o);
            }
        });
}

void Helpers::FlyEffect_2(eng::UiImage* image, eng::Vec3 firstTarget, eng::Vec3 secondTarget,
                          eng::GameObject* parent, eng::Sprite picture, std::function<void()> callback) {
    if (!image) {
        return;
    }
    const eng::Vec3 start = image->transform().position();
    eng::GameObject* copy = eng::Templates::Clone(image->gameObject(), parent);
    if (!copy) {
        if (callback) {
            callback();
        }
        return;
    }
    if (auto* copyImage = copy->GetComponent<eng::UiImage>()) {
        copyImage->sprite = picture;
    }
    const eng::Handle<eng::GameObject> flying(copy);
    // InOutBack overshoots at both ends: the copy first backs away from the start a little and
    // later passes firstTarget before settling on it.
    eng::Tweens::Value<eng::Vec3>(start, firstTarget, FlyFirstLegTime,
                                  [flying](eng::Vec3 p) {
                                      if (auto* o = flying.Get()) {
                                          o->transform().SetPosition(p);
                                          o->transform().localScale = eng::Vec3::One();
                                      }
                                  })
        .SetEase(eng::Ease::InOutBack)
        .SetTarget(copy)
        .OnComplete([flying, secondTarget, callback = std::move(callback)] {
            if (callback) {
                callback();
            }
            // Checked after the callback, which may have removed the copy; then there is no second
            // leg.
            eng::GameObject* o = flying.Get();
            if (!o) {
                return;
            }
            // Bound to the copy, so destroying the copy during the pause cancels the second leg
            // too.
            eng::Tweens::DelayedCall(FlySecondLegDelay, [flying, secondTarget] {
                eng::GameObject* first = flying.Get();
                if (!first) {
                    return;
                }
                // The first copy now acts as the source: it is hidden, and its clone flies on from
                // there under the same parent. The callback was already called after the first
                // leg, so none is passed.
                FlyEffect(first->GetComponent<eng::UiImage>(), secondTarget, first->parent(), nullptr, true,
                          true);
            }).SetTarget(o);
        });
}

void Helpers::LTSetFillAmount(eng::UiImage* image, float from, float to, float time) {
    if (!image) {
        return;
    }
    // Bound to the image's object, so killing that object's tweens stops the fill at its current
    // amount.
    eng::Tweens::Value<float>(from, to, time, [i = eng::Handle<eng::UiImage>(image)](float amount) {
        if (auto* live = i.Get()) {
            live->SetFillAmount(amount);
        }
    }).SetTarget(&image->gameObject());
}

std::string HelperFunctions::GetCurrentMethod(const char* caller) {
    std::string_view name = caller ? caller : "";
    // Most compilers give the bare name; a decorated one such as
    // "std::string rw::ui::Window::Title(int) const [with T = int]" -> "Title": drop the
    // template note, then the last parameter list (an enclosing function's may come before it).
    if (auto with = name.rfind(" [with "); with != std::string_view::npos) {
        name = name.substr(0, with);
    }
    // The parameter list goes before the scope is cut, since parameter types may contain "::"
    // themselves: "f(std::string)" would otherwise end up as "string)".
    if (auto close = name.rfind(')'); close != std::string_view::npos) {
        int depth = 0;
        for (size_t i = close + 1; i-- > 0;) {
            // Walking backwards, ')' adds one and '(' takes one off, so nested parentheses stay
            // together: "f(void (*)(int))" is cut at its first '(' and leaves "f".
            depth += name[i] == ')' ? 1 : name[i] == '(' ? -1 : 0;
            if (depth == 0) {
                name = name.substr(0, i);
                break;
            }
        }
    }
    if (auto scope = name.rfind("::"); scope != std::string_view::npos) {
        name = name.substr(scope + 2);
    }
    // Matters for a name without a scope, where the return type is still in front: "int main"
    // becomes "main".
    if (auto space = name.rfind(' '); space != std::string_view::npos) {
        name = name.substr(space + 1);
    }
    return std::string(name);
}

eng::GameObject* HelperFunctions::GetChildGameObject(eng::GameObject* object, std::string_view name,
                                                     bool includeInactive) {
    // An inactive object ends the search of its whole branch here unless includeInactive is set.
    // The starting object is tested like any other and can be the result.
    if (!object || (!includeInactive && !object->activeInHierarchy())) {
        return nullptr;
    }
    if (object->name() == name) {
        return object;
    }
    for (eng::GameObject* child : object->children()) {
        if (eng::GameObject* found = GetChildGameObject(child, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

eng::Vec3 HelperFunctions::GetObjectLocalPositionOnUICanvas(const eng::Transform& target,
                                                            const eng::Transform& anchor) {
    eng::Vec2 p;
    const eng::Transform* current = &target;
    while (current && current != &anchor) {
        p = p + eng::Vec2{current->localPosition.x, current->localPosition.y};
        current = current->parent();
        if (current) {
            // Example: target at (10, 5), its parent at (3, 4) with scale 2, anchor scale 0.5. The
            // sum goes (10, 5), scaled (20, 10), plus the parent (23, 14), scaled (11.5, 7). The
            // anchor's own position is not added, and rotation plays no part.
            p = {p.x * current->localScale.x, p.y * current->localScale.y};
        }
    }
    return {p.x, p.y, 0};
}

eng::Rect RectTransformExtension::GetScreenRect(const eng::RectTransform& rect, const eng::Canvas& canvas) {
    const auto corners = rect.GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
    // The canvas projects to screen pixels with y down already: the top-left stays on top.
    const eng::Vec2 topLeft = canvas.WorldToScreenPoint(corners[1]);
    const eng::Vec2 bottomRight = canvas.WorldToScreenPoint(corners[3]);
    // Corners projected to (100, 50) and (300, 120) give x 100, y 50, width 200 and height 70; the
    // height is positive because y grows downwards.
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

void TransformExtensions::SetLayer(eng::GameObject& object, int layer) {
    // Overwrites whatever layer each object below had, so a child that needs a different one must
    // be set after this call.
    object.layer = layer;
    for (eng::GameObject* child : object.children()) {
        SetLayer(*child, layer);
    }
}

} // namespace rw::ui
