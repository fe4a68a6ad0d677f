/*
 * Turns a sprite or plain colour into draw commands for one rectangle. PopulateDraw picks a
 * routine by type, and each routine cuts the rectangle into parts given both in local units and as
 * normalised sprite coordinates. Piece is the common exit: it converts those coordinates to sprite
 * pixels, or emits a plain fill when there is no sprite. The size methods use the same
 * pixels-per-unit ratio as slicing, so layout and drawing agree on border sizes.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Upper limit on the strips of a radial fill, which bounds the draw commands of a tall image.
constexpr int kMaxRadialStrips = 128;
constexpr float kEpsilon = 1e-6f;

float Degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Angle of the fill origin's direction, degrees counter-clockwise from +x.
float OriginAngle(int origin) {
    switch (static_cast<UiImage::Origin360>(origin)) {
    case UiImage::Origin360::Right:
        return 0;
    case UiImage::Origin360::Top:
        return 90;
    case UiImage::Origin360::Left:
        return 180;
    case UiImage::Origin360::Bottom:
    // An origin outside the enum is treated as Bottom.
    default:
        return -90;
    }
}

} // namespace

void UiImage::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

float UiImage::pixelsPerUnit() const {
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    // With a sprite at 200 pixels per unit and a reference of 100 the result is 2, so 64 sprite
    // pixels cover 32 canvas units. A reference of zero or less gives 1 rather than a division by
    // zero.
    return reference > 0 ? sprite.pixelsPerUnit / reference : 1.0f;
}

void UiImage::SetNativeSize() {
    if (!hasSprite()) {
        return;
    }
    RectTransform* rt = rectTransform();
    const float ppu = pixelsPerUnit();
    // With both anchors at one point the size delta is the size itself; with stretched anchors it
    // would be added to the parent's span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite.rect.width / ppu, sprite.rect.height / ppu});
}

float UiImage::preferredWidth() const {
    if (!hasSprite()) {
        return 0;
    }
    if (type == Type::Sliced) {
        // A sliced image can stretch its centre, so it asks just for room for its two borders.
        return (sprite.border.left + sprite.border.right) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
    }
    return sprite.rect.width / pixelsPerUnit();
}

float UiImage::preferredHeight() const {
    if (!hasSprite()) {
        return 0;
    }
    if (type == Type::Sliced) {
        return (sprite.border.bottom + sprite.border.top) / (pixelsPerUnit() * pixelsPerUnitMultiplier);
    }
    return sprite.rect.height / pixelsPerUnit();
}

Rect UiImage::DrawingRect() const {
    const RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    if (!preserveAspect || !hasSprite() || sprite.rect.height <= 0 || r.height <= 0 || r.width <= 0) {
        return r;
    }
    const float spriteRatio = sprite.rect.width / sprite.rect.height;
    const float rectRatio = r.width / r.height;
    const Vec2 pivot = rt->pivot();
    // The rect shrinks along one axis and the pivot shares out the space left over. A 2:1 sprite
    // in a 100 by 100 rect becomes 50 high; a pivot.y of 0.5 moves it up by 25, a pivot.y of 0
    // leaves it at the bottom.
    if (spriteRatio > rectRatio) {
        const float oldHeight = r.height;
        r.height = r.width / spriteRatio;
        r.y += (oldHeight - r.height) * pivot.y;
    } else {
        const float oldWidth = r.width;
        r.width = r.height * spriteRatio;
        r.x += (oldWidth - r.width) * pivot.x;
    }
    return r;
}

void UiImage::Piece(UiDrawContext& ctx, Rect local, float u0, float v0, float u1, float v1, Color c) {
    if (!hasSprite()) {
        ctx.AddFill(transform(), local, c);
        return;
    }
    const Rect& s = sprite.rect;
    // v runs upwards while the sprite's rows run downwards, so the top edge v1 gives the source y.
    // For a sprite 100 pixels high, v 0..0.25 reads the 25 rows starting at s.y + 75.
    const Rect src{s.x + u0 * s.width, s.y + (1 - v1) * s.height, (u1 - u0) * s.width, (v1 - v0) * s.height};
    ctx.AddQuad(transform(), local, sprite.texture, src, c);
}

void UiImage::PopulateDraw(UiDrawContext& ctx) {
    const Color c = FinalColor();
    switch (type) {
    case Type::Sliced:
        // Takes the full rect: preserveAspect has no effect on sliced images.
        DrawSliced(ctx, rectTransform()->rect(), c);
        break;
    case Type::Filled:
        DrawFilled(ctx, DrawingRect(), c);
        break;
    case Type::Simple:
    default:
        DrawSimple(ctx, DrawingRect(), c);
        break;
    }
}

void UiImage::DrawSimple(UiDrawContext& ctx, Rect r, Color c) {
    Piece(ctx, r, 0, 0, 1, 1, c);
}

void UiImage::DrawSliced(UiDrawContext& ctx, Rect r, Color c) {
    if (!hasSprite() || sprite.border.IsZero() || sprite.rect.width <= 0 || sprite.rect.height <= 0) {
        DrawSimple(ctx, r, c);
        return;
    }
    const SpriteBorder& b = sprite.border;
    // Border pixels become canvas units here: 20 pixels with a ratio of 1 and a multiplier of 2
    // give 10 units.
    const float toUnits = 1.0f / (pixelsPerUnit() * pixelsPerUnitMultiplier);
    float left = b.left * toUnits, right = b.right * toUnits;
    float bottom = b.bottom * toUnits, top = b.top * toUnits;
    // Must come before xs and ys are built: borders wider than the rect would make the inner edges
    // cross and give the middle column a negative width.
    eng::FitSliceBorders(left, right, r.width);
    eng::FitSliceBorders(bottom, top, r.height);
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Taken from the original border, not the fitted one, so a shrunken corner still shows its
    // whole part of the sprite.
    const float us[4] = {0, b.left / sprite.rect.width, 1 - b.right / sprite.rect.width, 1};
    const float vs[4] = {0, b.bottom / sprite.rect.height, 1 - b.top / sprite.rect.height, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) {
                continue;
            }
            const Rect local{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Piece(ctx, local, us[col], vs[row], us[col + 1], vs[row + 1], c);
        }
    }
}

void UiImage::DrawFilled(UiDrawContext& ctx, Rect r, Color c) {
    const float a = _fillAmount;
    if (a <= 0) {
        return;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
            // Rect and sprite range are cut alike, so the image is uncovered rather than squeezed.
            // At a = 0.25 and a width of 100, the part starts 75 units in and shows u 0.75..1.
            Piece(ctx, {r.x + r.width * (1 - a), r.y, r.width * a, r.height}, 1 - a, 0, 1, 1, c);
        } else {
            Piece(ctx, {r.x, r.y, r.width * a, r.height}, 0, 0, a, 1, c);
        }
        break;
    case FillMethod::Vertical:
        if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
            Piece(ctx, {r.x, r.y + r.height * (1 - a), r.width, r.height * a}, 0, 1 - a, 1, 1, c);
        } else {
            Piece(ctx, {r.x, r.y, r.width, r.height * a}, 0, 0, 1, a, c);
        }
        break;
    case FillMethod::Radial360:
    default:
        // A full circle needs no strips, so one quad covers it.
        if (a >= 1) {
            DrawSimple(ctx, r, c);
        } else {
            DrawRadial(ctx, r, c);
        }
        break;
    }
}

void UiImage::DrawRadial(UiDrawContext& ctx, Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    const float screenHeight = ctx.ScreenScale(transform()) * r.height;
    // About one strip for two screen pixels of height: 100 pixels give 50 strips, while 300 would
    // give 150 and are held at 128.
    const int strips = std::clamp(static_cast<int>(std::ceil(screenHeight / 2)), 1, kMaxRadialStrips);
    const float origin = OriginAngle(fillOrigin);
    const float sweep = _fillAmount * 360.0f;
    const float end = fillClockwise ? origin - sweep : origin + sweep;
    // Tests a point of the -1..1 square by its angle from the origin, measured in the fill
    // direction and brought into 0..360. From the bottom (-90), clockwise with a sweep of 90, the
    // left side at 180 gives -270, then 90, and is filled; the right side at 0 gives 270 and is
    // not.
    auto filled = [&](float u, float v) {
        float rel = fillClockwise ? origin - Degrees(std::atan2(v, u)) : Degrees(std::atan2(v, u)) - origin;
        rel = std::fmod(rel, 360.0f);
        if (rel < 0) {
            rel += 360.0f;
        }
        return rel <= sweep;
    };
    std::vector<float> splits;
    for (int k = 0; k < strips; ++k) {
        const float v0 = static_cast<float>(k) / static_cast<float>(strips);
        const float v1 = static_cast<float>(k + 1) / static_cast<float>(strips);
        const float vc = (v0 + v1) - 1; // strip middle in -1..1
        // The centre is a fixed split because on a strip with vc = 0 the angle jumps by 180
        // degrees there, and the ray test below adds no split for such a strip.
        splits.assign({-1.0f, 0.0f, 1.0f});
        for (float angle : {origin, end}) {
            const float s = std::sin(Radians(angle));
            const float co = std::cos(Radians(angle));
            // vc / s is the distance along the ray to the strip's middle line. A negative value
            // means the ray points to the other half, and a ray close to horizontal has no usable
            // crossing. For vc = -0.5 and an angle of -135, u comes out as -0.5.
            if (std::abs(s) > kEpsilon && vc / s > 0) {
                const float u = vc / s * co;
                if (u > -1 && u < 1) {
                    splits.push_back(u);
                }
            }
        }
        std::sort(splits.begin(), splits.end());
        float runStart = 0;
        bool inRun = false;
        // Maps a run from -1..1 back to 0..1 and draws it as one quad.
        auto flush = [&](float runEnd) {
            const float u0 = (runStart + 1) / 2, u1 = (runEnd + 1) / 2;
            Piece(ctx, {r.x + u0 * r.width, r.y + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height},
                  u0, v0, u1, v1, c);
        };
        for (size_t i = 0; i + 1 < splits.size(); ++i) {
            const float ua = splits[i], ub = splits[i + 1];
            // Splits can coincide, as when a vertical ray crosses at the centre, and leave an
            // interval with no width to test.
            if (ub - ua <= kEpsilon) {
                continue;
            }
            // No wedge edge crosses the middle line inside an interval, so its midpoint decides
            // for all of it. Neighbouring filled intervals are joined into one run.
            const bool in = filled((ua + ub) / 2, vc);
            if (in && !inRun) {
                runStart = ua;
                inRun = true;
            } else if (!in && inRun) {
                flush(ua);
                inRun = false;
            }
        }
        // A run still open here reaches the right edge, where no later interval would close it.
        if (inRun) {
            flush(1);
        }
    }
}

} // namespace eng
