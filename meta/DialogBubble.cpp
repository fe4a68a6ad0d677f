/*
 * Fades a speech bubble in and out through the alpha of its canvas group and swaps its text while
 * it is hidden. Bind finds the parts on demand, so the show and hide calls also work before Awake
 * has run. Both fades target the bubble's own object, which lets a new fade kill the one before
 * it.
 */
#include "meta/DialogBubble.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::meta {

void DialogBubble::Awake() {
    Bind();
}

void DialogBubble::Bind() {
    if (!m_canvasGroup) {
        m_canvasGroup = gameObject().GetComponent<eng::CanvasGroup>();
        if (!m_canvasGroup) {
            m_canvasGroup = gameObject().AddComponent<eng::CanvasGroup>();
        }
    }
    if (!m_Back) {
        m_Back = gameObject().FindChild("Back");
    }
    if (!m_Text) {
        eng::GameObject* label = gameObject().FindChild("Back/Text");
        m_Text = label ? label->GetComponent<eng::Text>() : nullptr;
    }
}

void DialogBubble::InitBubble() {
    Bind();
    if (eng::GameObject* back = m_Back.Get()) {
        if (auto* image = back->GetComponent<eng::UiImage>()) {
            image->color.a = 0;
        }
    }
    if (eng::CanvasGroup* group = m_canvasGroup.Get()) {
        group->alpha = 0;
    }
    m_isShowing = false;
}

void DialogBubble::ShowBubble() {
    Bind();
    eng::Tweens::Kill(&gameObject());
    if (eng::GameObject* back = m_Back.Get()) {
        if (auto* image = back->GetComponent<eng::UiImage>()) {
            image->color.a = 1;
        }
    }
    if (eng::CanvasGroup* group = m_canvasGroup.Get()) {
        const eng::Handle<eng::CanvasGroup> g(group);
        // The time shrinks with the distance left: from alpha 0.4 the fade takes (1 - 0.4) * 0.5 =
        // 0.3 s. The callback holds a weak handle because the group may be destroyed during the
        // fade.
        eng::Tweens::Value(group->alpha, 1.0f, (1 - group->alpha) * CHANGE_BUBBLE_SPEED, [g](float a) {
            if (eng::CanvasGroup* live = g.Get()) {
                live->alpha = a;
            }
        }).SetTarget(&gameObject());
    }
    m_isShowing = true;
}

void DialogBubble::HideBubble() {
    Bind();
    eng::Tweens::Kill(&gameObject());
    if (eng::CanvasGroup* group = m_canvasGroup.Get()) {
        const eng::Handle<eng::CanvasGroup> g(group);
        eng::Tweens::Value(group->alpha, 0.0f, group->alpha * CHANGE_BUBBLE_SPEED, [g](float a) {
            if (eng::CanvasGroup* live = g.Get()) {
                live->alpha = a;
            }
        }).SetTarget(&gameObject());
    }
    m_isShowing = false;
}

// Killing the tweens matters as much as the zero alpha: a fade still running would raise the
// bubble again.
void DialogBubble::HideBubbleForce() {
    InitBubble();
    eng::Tweens::Kill(&gameObject());
}

eng::Routine DialogBubble::ShowText(std::string text) {
    if (m_isShowing) {
        HideBubble();
        // Waits the full fade time even if the bubble was only partly visible, so the old text is
        // gone before the label changes.
        co_await eng::WaitSeconds{CHANGE_BUBBLE_SPEED};
    }
    co_await eng::NextFrame{};
    if (eng::Text* label = m_Text.Get()) {
        label->text = std::move(text);
    }
    co_await eng::NextFrame{};
    ShowBubble();
    co_await eng::WaitSeconds{CHANGE_BUBBLE_SPEED};
}

// Mirrors relative to the current scale, so a second call restores the first state.
void DialogBubble::Flip() {
    if (eng::GameObject* back = m_Back.Get()) {
        back->transform().localScale.x = -back->transform().localScale.x;
    }
    if (eng::Text* label = m_Text.Get()) {
        label->gameObject().transform().localScale.x = -label->gameObject().transform().localScale.x;
    }
}

std::string DialogBubble::CurrentText() const {
    const eng::Text* label = m_Text.Get();
    return label ? label->text : std::string();
}

} // namespace rw::meta
