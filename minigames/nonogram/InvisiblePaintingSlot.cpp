/*
 * Animates the board's cells and clue places with tweens on scale and alpha. A cell passes pointer
 * events on to its board and changes its mark when SetChecked is called, so input and looks stay
 * apart. The animations first end the tween running on their object and then set a start value,
 * which lets them be started again while an earlier one is under way.
 */
#include "minigames/nonogram/InvisiblePaintingSlot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "minigames/nonogram/InvisiblePaintingBoard.h"

namespace rw::minigames {

namespace {

void SetAlpha(eng::UiImage* image, float alpha) {
    if (image) {
        image->color.a = alpha;
    }
}

// The step function holds a handle, and SetAlpha tests what it gives, so a step that finds no
// image changes nothing. The tween is returned so that a caller can add what happens at its end.
eng::Tween FadeOut(eng::UiImage& image, float from, float duration) {
    eng::Tweens::Kill(&image);
    image.color.a = from;
    eng::Handle<eng::UiImage> handle(&image);
    return eng::Tweens::Value(from, 0.0f, duration, [handle](float a) { SetAlpha(handle.Get(), a); }).SetTarget(&image);
}

} // namespace

void InvisiblePaintingFieldSlot::InitSlot(bool isChecked, int xx, int yy) {
    CorrectChecked = isChecked;
    Checked = false;
    X = xx;
    Y = yy;
    // The cell starts unmarked, so one outside the picture already counts as correct.
    _isCorrect = !CorrectChecked;
    if (eng::GameObject* mark = Checkmark.Get()) {
        eng::Tweens::Kill(mark);
        mark->transform().localScale = eng::Vec3{1, 1, 1};
        mark->SetActive(false);
    }
    if (eng::UiImage* back = Back.Get()) {
        eng::Tweens::Kill(back);
        back->color.a = 1;
    }
}

void InvisiblePaintingFieldSlot::SetChecked(bool checked) {
    Checked = checked;
    _isCorrect = Checked == CorrectChecked;
    eng::GameObject* mark = Checkmark.Get();
    if (!mark) {
        return;
    }
    eng::Tweens::Kill(mark);
    if (checked) {
        // The scale drops to zero before activation, or the mark could show at full size before it
        // grows.
        mark->transform().localScale = eng::Vec3{0, 0, 1};
        mark->SetActive(true);
        eng::Tweens::Scale(mark->transform(), 1.0f, CHECKMARK_APPEAR_TIME);
    } else {
        // The shrink starts from full size even when it cuts short a mark still growing in.
        // Deactivation waits for the end, since it would hide the shrink.
        mark->transform().localScale = eng::Vec3{1, 1, 1};
        eng::Handle<eng::GameObject> handle(mark);
        eng::Tweens::Scale(mark->transform(), 0.0f, CHECKMARK_HIDE_TIME).OnComplete([handle] {
            if (eng::GameObject* m = handle.Get()) {
                m->SetActive(false);
            }
        });
    }
}

void InvisiblePaintingFieldSlot::Hide() {
    if (CorrectChecked) {
        if (!Checked) {
            SetChecked(true);
        }
        return;
    }
    if (Checked) {
        SetChecked(false);
    }
    if (eng::UiImage* back = Back.Get()) {
        FadeOut(*back, 1.0f, BACK_HIDE_TIME);
    }
}

void InvisiblePaintingFieldSlot::OnPointerDown(eng::PointerEventData& /*data*/) {
    if (InvisiblePaintingBoard* board = Board.Get()) {
        board->SlotPointerDown(X, Y);
    }
}

void InvisiblePaintingFieldSlot::OnPointerEnter(eng::PointerEventData& /*data*/) {
    if (InvisiblePaintingBoard* board = Board.Get()) {
        board->SlotPointerEnter(X, Y);
    }
}

void InvisiblePaintingFieldSlot::OnPointerUp(eng::PointerEventData& /*data*/) {
    if (InvisiblePaintingBoard* board = Board.Get()) {
        board->SlotPointerUp();
    }
}

void InvisiblePaintingDigitSlot::SetNumber(int number) {
    Number = number;
    if (eng::UiImage* back = Back.Get()) {
        eng::Tweens::Kill(back);
        back->color.a = 1;
    }
    if (eng::UiImage* digit = Digit.Get()) {
        eng::Tweens::Kill(digit);
        digit->color.a = 1;
        digit->gameObject().SetActive(number != 0);
    }
    if (eng::UiImage* highlight = Highlight.Get()) {
        eng::Tweens::Kill(highlight);
        highlight->gameObject().SetActive(false);
    }
}

void InvisiblePaintingDigitSlot::UpdateNumber(const std::vector<eng::Sprite>& look, bool isCorrect) {
    // SetNumber has switched off the digit of a zero place, so there is nothing to restyle or
    // flash.
    if (Number <= 0) {
        return;
    }
    // The number itself is the index: 3 uses look[3] and needs at least four sprites. A number
    // beyond the list keeps the sprite it has.
    if (eng::UiImage* digit = Digit.Get(); digit && static_cast<size_t>(Number) < look.size()) {
        const eng::Sprite& sprite = look[static_cast<size_t>(Number)];
        if (digit->sprite.texture != sprite.texture || digit->sprite.rect != sprite.rect) {
            digit->sprite = sprite;
            digit->SetNativeSize();
        }
    }
    eng::UiImage* highlight = Highlight.Get();
    if (isCorrect && highlight) {
        highlight->gameObject().SetActive(true);
        eng::Handle<eng::UiImage> handle(highlight);
        // A further correct update during a flash starts it again from HIGHLIGHT_ALPHA.
        FadeOut(*highlight, HIGHLIGHT_ALPHA, HIGHLIGHT_SPEED).OnComplete([handle] {
            if (eng::UiImage* h = handle.Get()) {
                h->gameObject().SetActive(false);
            }
        });
    }
}

void InvisiblePaintingDigitSlot::Hide() {
    if (eng::UiImage* highlight = Highlight.Get()) {
        // Ended before the alpha is cleared, as a flash still fading would write its own alpha
        // over the zero.
        eng::Tweens::Kill(highlight);
        highlight->color.a = 0;
    }
    if (eng::UiImage* digit = Digit.Get()) {
        FadeOut(*digit, 1.0f, DIGIT_HIDE_TIME);
    }
    // The place's back goes with its number, so that the picture stands alone on the frame.
    if (eng::UiImage* back = Back.Get()) {
        FadeOut(*back, 1.0f, DIGIT_HIDE_TIME);
    }
}

} // namespace rw::minigames
