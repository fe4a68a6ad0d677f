#pragma once
// A text label: one draw command that the renderer lays out and rasterises; sizes for layout
// come from the installed IFontMetrics, which breaks lines the same way the renderer does.
//
// fontSize is in canvas units (scaled to pixels like everything else on the canvas).
// horizontalOverflow Wrap breaks lines at the rect's width; Overflow never breaks them.
// verticalOverflow Truncate drops the lines below the rect's bottom, keeping at least the
// first line (a slightly different font height must not make a whole label disappear);
// Overflow lets them run out of the rect.
// Rotated labels are drawn unrotated in their screen bounds (text commands have no angle).

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace eng {

class Text final : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;
    std::string font; // empty: the default font
    float fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;

    // The text as it will be drawn (after truncation), in canvas units.
    std::string VisibleText() const;

    void PopulateDraw(UiDrawContext& ctx) override;

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    // Width of the longest line unwrapped; height of the text wrapped at the current width.
    float preferredWidth() const override;
    float preferredHeight() const override;
};

} // namespace eng
