#include "engine/render/CameraBlur.h"

#include <cmath>
#include <variant>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

float CameraBlur::Radius(float screenHeight) const {
    if (blurSize <= 0 || screenHeight <= 0) {
        return 0;
    }
    return blurSize * PixelsPerSizeAt360 * screenHeight / 360.0f;
}

void CameraBlur::Apply(DrawList& list, size_t first, float radius) {
    if (radius < 0.1f || first >= list.size()) {
        return;
    }
    // A copy: the commands are appended below while being read.
    const std::vector<DrawCommand> source(list.commands().begin() + static_cast<std::ptrdiff_t>(first),
                                          list.commands().end());
    const int clipDepth = list.clipDepth();
    constexpr float kPi = 3.14159265f;
    for (int tap = 0; tap < Taps; ++tap) {
        // The outer ring first, the inner one turned by half a step, so the copies spread evenly.
        const bool outer = tap < Taps / 2;
        const int inRing = tap % (Taps / 2);
        const float angle = (static_cast<float>(inRing) + (outer ? 0.0f : 0.5f)) * 2 * kPi / (Taps / 2);
        const float r = outer ? radius : radius * 0.5f;
        const Vec2 d{r * std::cos(angle), r * std::sin(angle)};
        // The n-th copy over the mean of n pictures keeps the mean.
        const float alpha = 1.0f / static_cast<float>(tap + 2);
        for (const DrawCommand& command : source) {
            if (const auto* q = std::get_if<QuadCommand>(&command)) {
                QuadCommand copy = *q;
                copy.dst.x += d.x;
                copy.dst.y += d.y;
                copy.center = {copy.center.x + d.x, copy.center.y + d.y};
                copy.color.a *= alpha;
                list.AddQuad(copy);
            } else if (const auto* f = std::get_if<FillRectCommand>(&command)) {
                list.AddFillRect({f->rect.x + d.x, f->rect.y + d.y, f->rect.width, f->rect.height},
                                 {f->color.r, f->color.g, f->color.b, f->color.a * alpha});
            } else if (const auto* t = std::get_if<TextCommand>(&command)) {
                TextStyle style = t->style;
                style.color.a *= alpha;
                list.AddText(t->text, style, {t->rect.x + d.x, t->rect.y + d.y, t->rect.width, t->rect.height});
            } else if (const auto* c = std::get_if<PushClipCommand>(&command)) {
                list.PushClip({c->rect.x + d.x, c->rect.y + d.y, c->rect.width, c->rect.height});
            } else if (std::holds_alternative<PopClipCommand>(command)) {
                list.PopClip();
            }
        }
        // A pass left with clips open (none in practice) must not clip the next copy.
        while (list.clipDepth() > clipDepth) {
            list.PopClip();
        }
    }
}

} // namespace eng
