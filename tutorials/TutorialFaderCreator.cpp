/*
 * Covers the screen with a generated dark picture that has transparent holes over the objects in
 * RemoveAbove. Show builds the picture while needCreate is set and then fades it in; Hide fades it
 * out, runs NextTutorial and has the object destroyed after a delay. The same pixels serve drawing
 * and input, since Raycast reads them to let touches through the holes. Building also gathers the
 * targets' world bounds in corners, and in IsUI mode those bounds are kept while the picture is
 * not shown.
 */
#include "tutorials/TutorialFaderCreator.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace rw::tutorials {

namespace {

// Clears x0 to x1 - 1 and y0 to y1 - 1. Clamping keeps writes inside the image and makes a
// rectangle wholly outside it an empty loop.
void Clear(eng::Image& image, int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, 0, image.width);
    x1 = std::clamp(x1, 0, image.width);
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, 0, image.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            image.At(x, y) = eng::Rgba{0, 0, 0, 0};
        }
    }
}

void RaiseFaderChanged(bool hint) {
    auto data = std::make_shared<core::EventData>("OnFaderChangedEvent");
    data->Set(core::EventKeys::hint, hint);
    core::EventManager::Current().CallOnFaderChangedEvent(data);
}

} // namespace

// --- the picture

bool TutorialFaderImage::Raycast(eng::Vec2 screenPoint) const {
    if (!Graphic::Raycast(screenPoint)) {
        return false;
    }
    const eng::TextureInfo* info = eng::Textures::Info(texture);
    // Without pixels to read there are no holes to find, so the whole rectangle takes the hit.
    if (!info || !info->pixels || info->pixels->empty()) {
        return true;
    }
    const eng::Rect r = rectTransform()->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) {
        return false;
    }
    const eng::Image& pixels = *info->pixels;
    // Maps the point to a pixel: halfway across a picture 200 pixels wide gives column 100. At the
    // right edge the ratio is 1 and would give 200, so the clamp brings it back to 199.
    const int x =
        std::clamp(static_cast<int>((screenPoint.x - r.x) / r.width * pixels.width), 0, pixels.width - 1);
    const int y =
        std::clamp(static_cast<int>((screenPoint.y - r.y) / r.height * pixels.height), 0, pixels.height - 1);
    // Compares a byte alpha with a threshold given as a fraction of 1. The stored pixel counts
    // here, not the fading color, so the holes are the same throughout a fade.
    return pixels.At(x, y).a >= HitAlphaThreshold * 255;
}

void TutorialFaderImage::PopulateDraw(eng::UiDrawContext& ctx) {
    const eng::TextureInfo* info = eng::Textures::Info(texture);
    if (!info) {
        return;
    }
    const eng::Rect src{0, 0, static_cast<float>(info->width), static_cast<float>(info->height)};
    ctx.AddQuad(transform(), rectTransform()->rect(), texture, src, FinalColor());
}

// --- the fader

void TutorialFaderCreator::Corners::Widen(eng::Vec2 min, eng::Vec2 max) {
    // The first box is taken whole, so the starting values never count as a target. Boxes
    // (1,1)-(2,2) and (0,3)-(1,4) then give left 0, bottom 1, right 2, top 4.
    if (!set) {
        left = min.x;
        bottom = min.y;
        right = max.x;
        top = max.y;
        set = true;
        return;
    }
    left = std::min(left, min.x);
    bottom = std::min(bottom, min.y);
    right = std::max(right, max.x);
    top = std::max(top, max.y);
}

void TutorialFaderCreator::Awake() {
    if (!image) {
        eng::RectTransform::Of(gameObject());
        TutorialFaderImage* picture = gameObject().AddComponent<TutorialFaderImage>();
        // Invisible and open to touches until Show turns both round.
        picture->color = eng::Color(1, 1, 1, 0);
        picture->raycastTarget = false;
        image = picture;
    }
}

void TutorialFaderCreator::SetAlpha(float value) {
    if (TutorialFaderImage* picture = image.Get()) {
        picture->color.a = value;
    }
}

void TutorialFaderCreator::CreateFader() {
    _pixels = eng::Image(TextureWidth, TextureHeight, eng::Rgba{0, 0, 0, 255});
    _built = true;
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    // Screen pixels to texture pixels: to the design screen, then one in ten.
    const float toTexX = DesignWidth / screen.x / 10;
    // On a screen twice the design height this is 0.05, so screen row 200 becomes texture row 10.
    const float toTexY = DesignHeight / screen.y / 10;
    eng::Camera* camera = eng::Camera::main();
    bool cut = false;
    // Negative means not measured yet: the first sprite target sets the hole size and later sprite
    // targets reuse it.
    int holeWidth = -1;
    int holeHeight = -1;
    for (const eng::Handle<eng::GameObject>& handle : RemoveAbove) {
        eng::GameObject* target = handle.Get();
        if (!target) {
            continue;
        }
        const eng::SpriteRenderer* sprite = target->GetComponent<eng::SpriteRenderer>();
        if (sprite && sprite->sprite.IsValid() && camera) {
            const eng::Vec3 scale = target->transform().lossyScale();
            const eng::Vec2 world = sprite->sprite.WorldSize();
            const eng::Vec2 size{world.x * std::fabs(scale.x), world.y * std::fabs(scale.y)};
            const eng::Vec3 at = target->transform().position();
            // The pivot is a fraction of the size: a sprite 2 units wide at x = 5 with pivot 0.5
            // starts at 4.
            const eng::Vec3 lowerLeft{at.x - sprite->sprite.pivot.x * size.x,
                                      at.y - sprite->sprite.pivot.y * size.y, at.z};
            const eng::Vec2 low = camera->WorldToScreenPoint(lowerLeft, screen);
            if (holeWidth < 0) {
                const eng::Vec2 high =
                    camera->WorldToScreenPoint({lowerLeft.x + size.x, lowerLeft.y + size.y, at.z}, screen);
                holeWidth = static_cast<int>(std::ceil(std::fabs(high.x - low.x) * toTexX));
                holeHeight = static_cast<int>(std::ceil(std::fabs(low.y - high.y) * toTexY));
            }
            // The lower-left corner is the hole's bottom row; texture rows run downwards.
            const int x0 = static_cast<int>(std::floor(low.x * toTexX));
            // With a scaled low.y of 50.3 and a hole height of 12, bottom is 51 and rows 39 to 50
            // are cleared.
            const int bottom = static_cast<int>(std::ceil(low.y * toTexY));
            Clear(_pixels, x0, bottom - holeHeight, x0 + holeWidth, bottom);
            cut = true;
            if (!IsUI) {
                corners.Widen({lowerLeft.x, lowerLeft.y}, {lowerLeft.x + size.x, lowerLeft.y + size.y});
            }
        }
        if (target->GetComponent<eng::UiImage>()) {
            const eng::RectTransform* rect = target->GetComponent<eng::RectTransform>();
            if (rect) {
                const eng::Rect r = rect->GetScreenRect();
                // Rounds outwards so the hole covers the whole image: an extent of 10.4 to 20.2
                // clears 10 to 20.
                Clear(_pixels, static_cast<int>(std::floor(r.x * toTexX)),
                      static_cast<int>(std::floor(r.y * toTexY)),
                      static_cast<int>(std::ceil((r.x + r.width) * toTexX)),
                      static_cast<int>(std::ceil((r.y + r.height) * toTexY)));
                cut = true;
                if (IsUI) {
                    const auto world =
                        rect->GetWorldCorners(); // bottom-left, top-left, top-right, bottom-right
                    // Each corner is added as a point, because on a rotated rectangle any of the
                    // four can be the outermost.
                    for (const eng::Vec3& c : world) {
                        corners.Widen({c.x, c.y}, {c.x, c.y});
                    }
                }
            }
        }
    }
    // In this mode corners is the result: the object is scaled to nothing and the pixels are not
    // made into a texture.
    if (IsUI) {
        gameObject().transform().localScale = eng::Vec3(0, 0, 0);
    } else if (TutorialFaderImage* picture = image.Get()) {
        picture->texture = eng::Textures::FromPixels("TutorialFader", _pixels);
        if (eng::RectTransform* rect = eng::RectTransform::Of(gameObject())) {
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            rect->SetAnchoredPosition({0, 0});
        }
        picture->color = eng::Color(1, 1, 1, 0);
    }
    // With no hole the picture would cover everything, so it takes itself away after
    // EmptyHideDelay. Hide acts only once isShowed is set, which Show does after this method
    // returns.
    if (!cut) {
        eng::Log::Warning(EmptyText);
        eng::Handle<TutorialFaderCreator> self(this);
        eng::Tweens::DelayedCall(EmptyHideDelay, [self] {
            if (TutorialFaderCreator* fader = self.Get()) {
                fader->Hide();
            }
        }).SetTarget(&gameObject());
    }
    RaiseFaderChanged(false);
}

void TutorialFaderCreator::Show() {
    if (needCreate) {
        // Runs before RemoveAbove is read, so it can still change the targets; CallAfterCreate
        // below finds corners filled in.
        if (CallBeforeCreate) {
            CallBeforeCreate();
        }
        CreateFader();
        needCreate = false;
        if (CallAfterCreate) {
            CallAfterCreate();
        }
    }
    if (isShowed) {
        return;
    }
    isShowed = true;
    TutorialFaderImage* picture = image.Get();
    if (!picture) {
        return;
    }
    // Touches are blocked from the start of the fade-in, not from its end.
    picture->raycastTarget = true;
    eng::Handle<TutorialFaderCreator> self(this);
    eng::Tweens::Value<float>(picture->color.a, alpha, core::UIConsts::SHOW_TWEEN_TIME, [self](float a) {
        if (TutorialFaderCreator* fader = self.Get()) {
            fader->SetAlpha(a);
        }
    }).SetTarget(picture);
}

void TutorialFaderCreator::Hide() {
    if (!isShowed) {
        return;
    }
    isShowed = false;
    eng::Handle<TutorialFaderCreator> self(this);
    TutorialFaderImage* picture = image.Get();
    const float from = picture ? picture->color.a : 0;
    if (picture) {
        // The fade-in is bound to the picture and the fade-out to the object; left running, the
        // fade-in would keep writing alpha against it.
        eng::Tweens::Kill(picture);
    }
    eng::Tweens::Value<float>(from, 0, core::UIConsts::HIDE_TWEEN_TIME,
                              [self](float a) {
                                  if (TutorialFaderCreator* fader = self.Get()) {
                                      fader->SetAlpha(a);
                                  }
                              })
        .SetTarget(&gameObject())
        .OnComplete([self] {
            TutorialFaderCreator* fader = self.Get();
            if (!fader) {
                return;
            }
            if (TutorialFaderImage* p = fader->image.Get()) {
                p->raycastTarget = false;
            }
            if (fader->NextTutorial) {
                // Calls a copy, so the function stays alive even if it replaces NextTutorial or
                // destroys this fader.
                std::function<void()> next = fader->NextTutorial;
                next();
            }
        });
    eng::GameObject* object = &gameObject();
    // The delay counts from the start of Hide, alongside the fade-out. It has to outlast
    // HIDE_TWEEN_TIME, because once the fader is gone the completion above returns without running
    // NextTutorial.
    eng::Tweens::DelayedCall(DestroyDelay, [object = eng::Handle<eng::GameObject>(object)] {
        if (eng::GameObject* o = object.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    }).SetTarget(object);
    // Raised as hiding begins, before the picture has faded; a repeated Hide returns early and
    // raises nothing.
    RaiseFaderChanged(true);
}

} // namespace rw::tutorials
