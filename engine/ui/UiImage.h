#pragma once
// A sprite (or, without one, a solid colour) drawn in the element's rectangle.
//
// Named UiImage because eng::Image is the render library's pixel buffer.
//
// Types:
//   Simple  the sprite stretched over the rect (preserveAspect fits it inside, placed by the
//           pivot);
//   Sliced  9-slice by the sprite's border: corners keep their size, edges stretch along one
//           axis, the centre both ways (left out without fillCenter); borders larger than the
//           rect shrink in proportion;
//   Filled  a part of the sprite: Horizontal (fillOrigin 0 = Left, 1 = Right), Vertical
//           (0 = Bottom, 1 = Top) or Radial360 (0 = Bottom, 1 = Right, 2 = Top, 3 = Left;
//           fillClockwise) by fillAmount 0..1. The radial wedge is measured in the rect's
//           normalised square, so at 0.125 from the bottom the edge runs to a corner, and is
//           drawn as thin horizontal strips (the draw list has no free polygons).
// Sprite pixels map to canvas units by sprite.pixelsPerUnit / the canvas's reference pixels
// per unit (100), times pixelsPerUnitMultiplier for slicing.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace eng {

class UiImage final : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    Sprite sprite; // invalid: a solid rect of color
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool hasSprite() const { return sprite.IsValid(); }

    // Canvas units per sprite pixel reciprocal: sprite ppu / canvas reference ppu.
    float pixelsPerUnit() const;
    // Sizes the rect to the sprite's own size.
    void SetNativeSize();

    void PopulateDraw(UiDrawContext& ctx) override;

    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    Rect DrawingRect() const;
    void DrawSimple(UiDrawContext& ctx, Rect r, Color c);
    void DrawSliced(UiDrawContext& ctx, Rect r, Color c);
    void DrawFilled(UiDrawContext& ctx, Rect r, Color c);
    void DrawRadial(UiDrawContext& ctx, Rect r, Color c);
    // A local piece of the rect showing the normalised part (u0..u1, v0..v1; v up) of the sprite.
    void Piece(UiDrawContext& ctx, Rect local, float u0, float v0, float u1, float v1, Color c);

    float _fillAmount = 1;
};

} // namespace eng
