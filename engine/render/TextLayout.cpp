/*
 * Breaks a text command into lines and gives each line, and the block they form, a position.
 * LayoutText measures through the font metrics, aligns the lines inside the block, then passes the
 * block's size to AlignBlock, which needs no metrics. TextRasterKey::Of collects the inputs that
 * shape the block, and the hash covers the same fields that key equality compares.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace eng {

TextLayout LayoutText(const TextCommand& command, const IFontMetrics& metrics) {
    const TextStyle& style = command.style;
    const Rect& rect = command.rect;
    TextLayout layout;
    layout.lineHeight = metrics.LineHeight(style.font, style.size) * style.lineSpacing;
    const auto lines = metrics.BreakLines(style.font, style.size, command.text, style.wrap ? rect.width : 0);
    float width = 0;
    for (const TextLine& line : lines) {
        width = std::max(width, line.width);
    }
    layout.blockSize = {width, layout.lineHeight * static_cast<float>(lines.size())};
    // Offset of a line inside the block: in a block 100 wide, a line of 60 starts at 0, 20 or 40
    // for left, centre or right.
    auto alignedX = [](TextAlignH align, float room, float used) {
        return align == TextAlignH::Left ? 0 : align == TextAlignH::Center ? (room - used) / 2 : room - used;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        layout.lines.push_back({lines[i].text, alignedX(style.alignH, width, lines[i].width),
                                layout.lineHeight * static_cast<float>(i), lines[i].width});
    }
    layout.blockOrigin = AlignBlock(command, layout.blockSize);
    return layout;
}

Vec2 AlignBlock(const TextCommand& command, Vec2 blockSize) {
    const TextStyle& style = command.style;
    const Rect& rect = command.rect;
    // Negative when the block is larger than the rect: 100 minus 140 leaves -40, so centred text
    // starts 20 before the rect and spills evenly on both sides.
    const float freeWidth = rect.width - blockSize.x;
    const float freeHeight = rect.height - blockSize.y;
    const float x = rect.x + (style.alignH == TextAlignH::Left     ? 0
                              : style.alignH == TextAlignH::Center ? freeWidth / 2
                                                                   : freeWidth);
    const float y = rect.y + (style.alignV == TextAlignV::Top      ? 0
                              : style.alignV == TextAlignV::Middle ? freeHeight / 2
                                                                   : freeHeight);
    return {x, y};
}

TextRasterKey TextRasterKey::Of(const TextCommand& command) {
    TextRasterKey key;
    key.font = command.style.font;
    key.size = command.style.size;
    // Zero without wrapping, as in LayoutText, so resizing the rect of an unwrapped text keeps its
    // key.
    key.wrapWidth = command.style.wrap ? command.rect.width : 0;
    key.lineSpacing = command.style.lineSpacing;
    key.alignH = command.style.alignH;
    key.text = command.text;
    return key;
}

size_t TextRasterKeyHash::operator()(const TextRasterKey& key) const {
    size_t h = std::hash<std::string>()(key.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>()(key.font));
    mix(std::hash<float>()(key.size));
    mix(std::hash<float>()(key.wrapWidth));
    mix(std::hash<float>()(key.lineSpacing));
    mix(static_cast<size_t>(key.alignH));
    return h;
}

} // namespace eng
