/*
 * Builds the frame's command list and works out the geometry that goes with it. The Add methods
 * filter out what could not be seen before it is stored, and sprites, sliced or not, end up as
 * quads that pass through AddQuad. Clip commands are stored along with a depth counter, which must
 * stay equal to the pushes still open in the list, since Append relies on it to close another
 * list's clips.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

// A flip swaps the edges rather than the order of the corners, so index 0 still belongs to the
// source's top-left. With dst.x 10, width 20 and flipX, that corner lies at x 30.
std::array<Vec2, 4> QuadCommand::Corners() const {
    const float left = flipX ? dst.x + dst.width : dst.x;
    const float right = flipX ? dst.x : dst.x + dst.width;
    const float top = flipY ? dst.y + dst.height : dst.y;
    const float bottom = flipY ? dst.y : dst.y + dst.height;
    std::array<Vec2, 4> corners{Vec2(left, top), Vec2(right, top), Vec2(right, bottom), Vec2(left, bottom)};
    if (rotation != 0) {
        const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        for (Vec2& p : corners) {
            const Vec2 d = p - center;
            // With y pointing down, this turns clockwise for positive degrees: at 90, an offset of
            // (1, 0) from the center becomes (0, 1), which is below it.
            p = Vec2(center.x + d.x * c - d.y * s, center.y + d.x * s + d.y * c);
        }
    }
    return corners;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Rects that merely touch count as empty too. Spans 0 to 10 and 5 to 15 give x 5 and width 5,
    // while 0 to 10 and 10 to 20 give width 0.
    if (x1 <= x0 || y1 <= y0) {
        return {x0, y0, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawList::AddQuad(const QuadCommand& quad) {
    if (!quad.texture.IsValid() || quad.dst.width <= 0 || quad.dst.height <= 0 || quad.color.a <= 0 ||
        quad.src.width <= 0 || quad.src.height <= 0) {
        return;
    }
    _commands.emplace_back(quad);
}

void DrawList::AddSprite(const Sprite& sprite, Rect dst, Color color, bool flipX, bool flipY) {
    QuadCommand quad;
    quad.texture = sprite.texture;
    quad.src = sprite.rect;
    quad.dst = dst;
    quad.center = Vec2(dst.x + dst.width / 2, dst.y + dst.height / 2);
    quad.color = color;
    quad.flipX = flipX;
    quad.flipY = flipY;
    AddQuad(quad);
}

void DrawList::AddSlicedSprite(const Sprite& sprite, Rect dst, Color color, float borderScale) {
    const SpriteBorder& b = sprite.border;
    if (b.IsZero()) {
        AddSprite(sprite, dst, color);
        return;
    }
    // Screen sizes of the four borders, shrunk together when they do not fit.
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    // For example, borders of 10 at borderScale 2 want 20 + 20 pixels; in a dst 30 wide both
    // shrink to 15 and the middle column vanishes.
    FitSliceBorders(left, right, dst.width);
    FitSliceBorders(top, bottom, dst.height);
    const Rect& s = sprite.rect;
    // The source cuts use the unscaled borders, as they are texture pixels; only the screen cuts
    // below follow borderScale and the shrinking. Four cuts per axis bound three cells, so cell n
    // runs from cut n to cut n + 1.
    const float srcX[4] = {s.x, s.x + b.left, s.x + s.width - b.right, s.x + s.width};
    const float srcY[4] = {s.y, s.y + b.top, s.y + s.height - b.bottom, s.y + s.height};
    const float dstX[4] = {dst.x, dst.x + left, dst.x + dst.width - right, dst.x + dst.width};
    const float dstY[4] = {dst.y, dst.y + top, dst.y + dst.height - bottom, dst.y + dst.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            QuadCommand quad;
            quad.texture = sprite.texture;
            quad.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            quad.dst = {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            quad.center = Vec2(quad.dst.x + quad.dst.width / 2, quad.dst.y + quad.dst.height / 2);
            quad.color = color;
            if (quad.dst.width > 0 && quad.dst.height > 0) {
                AddQuad(quad);
            }
        }
    }
}

void DrawList::AddFillRect(Rect rect, Color color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) {
        return;
    }
    _commands.emplace_back(FillRectCommand{rect, color});
}

void DrawList::AddText(std::string text, const TextStyle& style, Rect rect) {
    if (text.empty() || style.size <= 0 || style.color.a <= 0) {
        return;
    }
    _commands.emplace_back(TextCommand{std::move(text), style, rect});
}

// Stored even for an empty rect: dropping it would leave the matching PopClip to close an outer
// clip.
void DrawList::PushClip(Rect rect) {
    ++_clipDepth;
    _commands.emplace_back(PushClipCommand{rect});
}

void DrawList::PopClip() {
    if (_clipDepth == 0) {
        return; // an unmatched pop would undo someone else's clip
    }
    --_clipDepth;
    _commands.emplace_back(PopClipCommand{});
}

void DrawList::Append(const DrawList& other) {
    _commands.insert(_commands.end(), other._commands.begin(), other._commands.end());
    // The added pops balance pushes that came with the copied commands, so this list's own
    // _clipDepth stays as it was. A list with two clips open gets two pops.
    for (int i = 0; i < other._clipDepth; ++i) {
        _commands.emplace_back(PopClipCommand{});
    }
}

void DrawList::Clear() {
    _commands.clear();
    // The counter goes back with the commands, or a later PopClip would be accepted with no push
    // in the list.
    _clipDepth = 0;
}

} // namespace eng
