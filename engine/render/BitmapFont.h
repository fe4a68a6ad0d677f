#pragma once
// A tiny 5 x 7 bitmap font for printable ASCII, drawn scaled. The software renderer writes
// text with it and placeholders carry their name in it, so neither needs a font file.
// Other characters show as a hollow box. Approximate by design: it is for tests and for
// telling placeholders apart, not for shipping text.

#include <cstdint>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/TextLayout.h"

namespace eng {

class BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    // Columns a glyph advances by, gap included.
    static constexpr int kAdvance = kGlyphWidth + 1;

    // The glyph row (0 = top) as bits, bit 4 the leftmost column.
    static uint8_t Row(uint32_t codepoint, int row);
    // Draws one line of text with its glyphs' top-left at (x, y), each font pixel scale x scale
    // image pixels, clipped to the image; returns the x after the last glyph.
    static int DrawLine(Image& image, int x, int y, int scale, std::string_view text, Rgba color);
    static int LineWidth(std::string_view text, int scale);
    // One glyph stretched to sx x sy image pixels per font pixel, its top-left at (x, y);
    // covered pixels get `value` (no blending), clipped to the image.
    static void DrawGlyph(Image& image, float x, float y, float sx, float sy, uint32_t codepoint, Rgba value);
};

// A laid-out text block as white pixels with coverage in alpha, each character stretched to
// its cell of the headless metrics (layout made with HeadlessFontMetrics at this size).
Image RasterizeBitmapText(const TextLayout& layout, float size);

// Reads the next UTF-8 code point at i and moves i past it; a malformed byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i);

} // namespace eng
