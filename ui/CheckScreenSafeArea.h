#pragma once
// Placed on a UI element that hugs a screen edge: when it first becomes active (Start, so the
// window factory has placed it already) it moves sideways by half the width the safe area cuts
// off, towards the screen's middle, once (configured). Components that slide such elements in
// and out (HUD docks, the menu's element sets) call AdaptPosition themselves before they take
// the element's visible place, when its Start has not come yet, so the offset counts once.
//
// The safe rectangle is SafeArea::Current()'s; without one, or on a screen whose safe area
// has no size, nothing moves.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace rw::ui {

enum class SafeAreaOffsetType { Move_X = 0, Move_Y = 1, Move_X_Y = 2 };

class CheckScreenSafeArea : public eng::Component {
public:
    SafeAreaOffsetType offsetType = SafeAreaOffsetType::Move_X;
    // The offset has been applied.
    bool configured = false;

    eng::RectTransform* m_RectTransform();
    eng::Vec2 offset() const { return _offset; }
    float aspectRatioMultiplier() const { return _aspectRatioMultiplier; }

    void AdaptPosition();
    // The offset for an element whose anchor-maximum x is anchorMaxX (1: it hangs on the right
    // edge and moves left); aspectRatioMultiplier gets the screen's aspect over the safe
    // area's (1 without a notch).
    eng::Vec2 GetOffsetForNotchedScreen(float anchorMaxX, float& aspectRatioMultiplier);

protected:
    void Start() override;

private:
    eng::Handle<eng::RectTransform> _rectTransform;
    eng::Vec2 _offset;
    float _aspectRatioMultiplier = 1;
};

} // namespace rw::ui
