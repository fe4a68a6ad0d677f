#pragma once
// One frame's drawing as data: an ordered list of commands in SCREEN pixels (origin at the
// top-left of the drawable area, y down). The world's render system writes its sprites
// first, overlays (the UI canvas) append after; a renderer (headless, software or SDL)
// consumes the list in order, each command painting over the earlier ones.
//
// Commands:
//   Quad      a textured rectangle: a source rect of a texture drawn into dst, mirrored by
//             flipX/flipY inside dst, then rotated by `rotation` degrees (clockwise on screen)
//             about `center` (screen pixels), and tinted by `color` (multiplied, alpha included).
//             A silhouette quad keeps only the texture's alpha: its pixels are `color` at the
//             texture's alpha times color.a (outlines).
//   FillRect  a solid rectangle, alpha blended.
//   Text      a UTF-8 string laid out inside rect with the given font, size, alignment and
//             wrapping (IFontMetrics line breaking). Renderers rasterise a text once and cache
//             the result by its content; the list itself carries no pixels.
//   PushClip  restricts later commands to a screen rectangle, intersected with the clip in
//   PopClip   force; PopClip restores the previous one. Unbalanced pushes end with the list.
//
// A DrawList is plain data: building one needs no renderer, and tests compare lists.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    std::string font; // a font name under assets/Fonts without extension; empty is the default font
    float size = 16;  // pixels
    Color color{1, 1, 1, 1};
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = false;        // break lines at rect.width
    float lineSpacing = 1.0f; // multiplies the font's line height
    bool operator==(const TextStyle&) const = default;
};

struct QuadCommand {
    TextureId texture;
    Rect src;           // texture pixels, origin top-left
    Rect dst;           // screen pixels before rotation
    float rotation = 0; // degrees, clockwise on screen
    Vec2 center;        // rotation centre, screen pixels
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    bool silhouette = false;

    // The screen positions of the source rect's top-left, top-right, bottom-right and
    // bottom-left corners after flips and rotation.
    std::array<Vec2, 4> Corners() const;
    bool operator==(const QuadCommand&) const = default;
};

struct FillRectCommand {
    Rect rect;
    Color color;
    bool operator==(const FillRectCommand&) const = default;
};

struct TextCommand {
    std::string text;
    TextStyle style;
    Rect rect;
    bool operator==(const TextCommand&) const = default;
};

struct PushClipCommand {
    Rect rect;
    bool operator==(const PushClipCommand&) const = default;
};

struct PopClipCommand {
    bool operator==(const PopClipCommand&) const = default;
};

using DrawCommand = std::variant<QuadCommand, FillRectCommand, TextCommand, PushClipCommand, PopClipCommand>;

// Shrinks two opposite 9-slice borders together when they do not fit into `size`, so the
// corners meet instead of overlapping.
inline void FitSliceBorders(float& first, float& second, float size) {
    if (first + second > size && first + second > 0) {
        const float k = size / (first + second);
        first *= k;
        second *= k;
    }
}

class DrawList {
public:
    // Quads with nothing visible (no texture, dst or src not positive, zero alpha) are dropped
    // here, not by renderers; mirror with flipX/flipY, never with a negative size.
    void AddQuad(const QuadCommand& quad);
    // An axis-aligned quad: the sprite's rect of its texture into dst.
    void AddSprite(const Sprite& sprite, Rect dst, Color color = {1, 1, 1, 1}, bool flipX = false,
                   bool flipY = false);
    // The sprite stretched into dst keeping its border at borderScale screen pixels per
    // texture pixel (9-slicing); a sprite with no border is one quad. Borders wider than dst
    // shrink in proportion. Empty middle parts are left out.
    void AddSlicedSprite(const Sprite& sprite, Rect dst, Color color = {1, 1, 1, 1}, float borderScale = 1);
    void AddFillRect(Rect rect, Color color);
    void AddText(std::string text, const TextStyle& style, Rect rect);
    void PushClip(Rect rect);
    void PopClip();

    // Appends another list's commands; its unbalanced clips are closed at its end.
    void Append(const DrawList& other);

    void Clear();
    bool empty() const { return _commands.empty(); }
    size_t size() const { return _commands.size(); }
    const std::vector<DrawCommand>& commands() const { return _commands; }
    // For a post-effect that moves or recolours commands already in the list (see
    // RenderSystem::AddWorldPostEffect); adding or removing commands here is not supported.
    std::vector<DrawCommand>& mutableCommands() { return _commands; }
    // Current nesting of clips (pushes not yet popped).
    int clipDepth() const { return _clipDepth; }

private:
    std::vector<DrawCommand> _commands;
    int _clipDepth = 0;
};

// The intersection of two rects; empty (zero width or height) when they do not overlap.
Rect Intersect(Rect a, Rect b);

} // namespace eng
