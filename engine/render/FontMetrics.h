#pragma once
// Text measurement for layout. The UI lays text out through IFontMetrics; the renderer that
// draws it breaks lines with the same rules, so what the UI measured is what appears.
//
// Line breaking (shared by every implementation, on top of MeasureWidth): '\n' always breaks;
// with a positive maxWidth a line breaks at the last space that keeps it within the width,
// the space itself is dropped, and a single word wider than the width is cut between
// characters (never inside a UTF-8 sequence). A line is never empty of characters unless the
// text had an empty line.
//
// The current metrics are process-wide: headless by default (deterministic, approximate:
// 0.55 x size per character, 1.2 x size line height); the SDL backend installs the TrueType
// metrics while it runs and restores the default at shutdown.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextLine {
    std::string text;
    float width = 0;
};

class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;

    // Width in pixels of one line of text (no line breaks inside).
    virtual float MeasureWidth(std::string_view font, float size, std::string_view text) const = 0;
    // Distance between baselines at line spacing 1.
    virtual float LineHeight(std::string_view font, float size) const = 0;

    // The lines the text breaks into; maxWidth <= 0 breaks only at '\n'.
    std::vector<TextLine> BreakLines(std::string_view font, float size, std::string_view text,
                                     float maxWidth) const;
    // Width of the widest line and height of all lines (lines x LineHeight x lineSpacing).
    Vec2 Measure(std::string_view font, float size, std::string_view text, float maxWidth = 0,
                 float lineSpacing = 1) const;
};

class HeadlessFontMetrics : public IFontMetrics {
public:
    static constexpr float kAdvance = 0.55f;   // x size, per character (UTF-8 code point)
    static constexpr float kLineHeight = 1.2f; // x size

    float MeasureWidth(std::string_view font, float size, std::string_view text) const override;
    float LineHeight(std::string_view font, float size) const override;
};

class FontMetrics {
public:
    // The installed metrics, or the headless ones.
    static const IFontMetrics& Current();
    // Installs metrics; null restores the headless default.
    static void Set(std::shared_ptr<IFontMetrics> metrics);
};

// Number of UTF-8 code points; a malformed byte counts as one.
size_t Utf8Length(std::string_view text);

} // namespace eng
