/*
 * Draws a string inside its element's rectangle and reports the size it would like to have. Line
 * breaking and measuring use the unscaled font size and the local rect, while drawing converts
 * both to screen scale. PopulateDraw passes on the output of VisibleText, which drops the lines
 * that do not fit when vertical overflow is off.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontMetrics.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// Relies on the anchors being numbered row by row, three to a row: the remainder is the column and
// the quotient in AlignV is the row. Value 5 gives Right and Middle.
TextAlignH AlignH(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
    case 1:
        return TextAlignH::Center;
    case 2:
        return TextAlignH::Right;
    default:
        return TextAlignH::Left;
    }
}

TextAlignV AlignV(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
    case 1:
        return TextAlignV::Middle;
    case 2:
        return TextAlignV::Bottom;
    default:
        return TextAlignV::Top;
    }
}

} // namespace

std::string Text::VisibleText() const {
    if (verticalOverflow == VerticalWrapMode::Overflow || text.empty()) {
        return text;
    }
    const IFontMetrics& metrics = FontMetrics::Current();
    const Rect r = rectTransform()->rect();
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : 0;
    const auto lines = metrics.BreakLines(font, fontSize, text, maxWidth);
    const float lineHeight = metrics.LineHeight(font, fontSize) * lineSpacing;
    if (lineHeight <= 0) {
        return text;
    }
    // The small addition keeps rounding error from losing a line: 59.99 / 20 is 2.9995 and still
    // counts as 3. At least one line is kept, even in a rect shorter than a line.
    const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::floor(r.height / lineHeight + 1e-3f)));
    if (lines.size() <= fit) {
        return text;
    }
    std::string out;
    for (size_t i = 0; i < fit; ++i) {
        if (i > 0) {
            out += '\n';
        }
        out += lines[i].text;
    }
    return out;
}

float Text::preferredWidth() const {
    // Passes 0 as the width even when wrapping is on, so the result does not depend on the current
    // rect.
    return FontMetrics::Current().Measure(font, fontSize, text, 0, lineSpacing).x;
}

float Text::preferredHeight() const {
    // With wrapping on, the height follows from the current width, so the width must be settled
    // before this is read.
    const float maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform()->rect().width : 0;
    return FontMetrics::Current().Measure(font, fontSize, text, maxWidth, lineSpacing).y;
}

void Text::PopulateDraw(UiDrawContext& ctx) {
    Color c = FinalColor();
    c.a *= ctx.groupAlpha;
    if (c.a <= 0 || text.empty()) {
        return;
    }
    TextStyle style;
    style.font = font;
    style.size = fontSize * ctx.ScreenScale(transform());
    style.color = c;
    style.alignH = AlignH(alignment);
    style.alignV = AlignV(alignment);
    style.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    style.lineSpacing = lineSpacing;
    ctx.list().AddText(VisibleText(), style, ctx.ScreenBounds(transform(), rectTransform()->rect()));
}

} // namespace eng
