#pragma once
// The pieces of the nonogram board: a cell of the field and a place of a line's clue numbers.
// Both only play looks; the marks and the clues are InvisiblePaintingModel's, and the board
// (InvisiblePaintingBoard) tells each piece what to show.
//
// A cell hands its pointer down, enter and up to the board that created it. Its template
// holds a raycast-target image (the back) and a child "Checkmark" image (the mark); a clue
// place's template holds the children "Highlight" and "Digit". Every tween a piece starts is
// bound to the image it moves, so a piece destroyed mid-animation ends its tweens; every
// InitSlot or SetNumber cancels them, so a pooled piece starts each level unfaded.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"

namespace rw::minigames {

class InvisiblePaintingBoard;

class InvisiblePaintingSlot : public eng::Component {
public:
    bool Checked = false;        // marked by the player
    bool CorrectChecked = false; // belongs to the picture
    int Number = 0;              // a clue place's value
    eng::Handle<eng::UiImage> Back;

    virtual void InitSlot(bool /*isChecked*/, int /*xx*/, int /*yy*/) {}
    virtual void SetNumber(int /*number*/) {}
    virtual void UpdateNumber(const std::vector<eng::Sprite>& /*look*/, bool /*isCorrect*/) {}
    virtual void Hide() {}
    virtual bool IsCorrect() const { return true; }
};

class InvisiblePaintingFieldSlot final : public InvisiblePaintingSlot,
                                         public eng::IPointerDownHandler,
                                         public eng::IPointerEnterHandler,
                                         public eng::IPointerUpHandler {
public:
    static constexpr float CHECKMARK_APPEAR_TIME = 0.2f;
    static constexpr float CHECKMARK_HIDE_TIME = 0.2f;
    static constexpr float BACK_HIDE_TIME = 0.3f;

    eng::Handle<eng::GameObject> Checkmark;
    int X = 0;
    int Y = 0;
    eng::Handle<InvisiblePaintingBoard> Board;

    // The cell of the picture's flag at column xx, row yy, unmarked and unfaded.
    void InitSlot(bool isChecked, int xx, int yy) override;
    // The final animation: a picture cell ends marked, any other cell unmarked and its back
    // fades away.
    void Hide() override;
    bool IsCorrect() const override { return _isCorrect; }
    // Shows the mark growing in or shrinking away.
    void SetChecked(bool checked);

    void OnPointerDown(eng::PointerEventData& data) override;
    void OnPointerEnter(eng::PointerEventData& data) override;
    void OnPointerUp(eng::PointerEventData& data) override;

private:
    bool _isCorrect = true;
};

class InvisiblePaintingDigitSlot final : public InvisiblePaintingSlot {
public:
    static constexpr float HIGHLIGHT_SPEED = 0.2f;
    static constexpr float HIGHLIGHT_ALPHA = 0.7f;
    static constexpr float DIGIT_HIDE_TIME = 0.3f;

    eng::Handle<eng::UiImage> Digit;
    eng::Handle<eng::UiImage> Highlight;

    // Stores the clue value; 0 shows nothing.
    void SetNumber(int number) override;
    // Shows the number in one of the three looks; a correct line also flashes its highlight.
    void UpdateNumber(const std::vector<eng::Sprite>& look, bool isCorrect) override;
    // The final animation: the highlight goes at once; the number and the back fade away.
    void Hide() override;
};

} // namespace rw::minigames
