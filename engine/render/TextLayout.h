#pragma once
// Where the lines of a text command go, shared by every renderer so they agree with each
// other and with the UI's measurements.
//
// A text is drawn as one block: as wide as its widest line, as tall as its lines (line count
// x line height x lineSpacing). Lines are aligned horizontally inside the block; the block is
// aligned inside the command's rect on both axes. Text is not clipped to its rect (overflow
// shows, as a label's does); push a clip for that.
//
// TextRasterKey names what a rasterised block depends on, colour and position aside:
// renderers draw the block white and tint it, so one raster serves every colour.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FontMetrics.h"

namespace eng {

struct TextLayout {
    struct Line {
        std::string text;
        float x = 0; // offset inside the block
        float y = 0; // top of the line inside the block
        float width = 0;
    };
    std::vector<Line> lines;
    Vec2 blockSize;   // pixels
    Vec2 blockOrigin; // screen position of the block's top-left corner
    float lineHeight = 0;
};

TextLayout LayoutText(const TextCommand& text, const IFontMetrics& metrics);
// Where a block of this size sits in the command's rect: renderers that cached a block place
// it again without laying the text out anew.
Vec2 AlignBlock(const TextCommand& text, Vec2 blockSize);

struct TextRasterKey {
    std::string font;
    float size = 0;
    float wrapWidth = 0; // 0 without wrapping
    float lineSpacing = 1;
    TextAlignH alignH = TextAlignH::Left;
    std::string text;

    static TextRasterKey Of(const TextCommand& command);
    bool operator==(const TextRasterKey&) const = default;
};

struct TextRasterKeyHash {
    size_t operator()(const TextRasterKey& key) const;
};

} // namespace eng
