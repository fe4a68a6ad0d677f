#pragma once
// The speech bubble of the dialogue windows: a canvas group that fades (0.5 s for a full fade,
// less for a partial one), a background and a label. Template parts, by child name, bound in
// Awake: "Back" (the background image) and "Back/Text" (the label, a child of the background so
// that a mirrored background with a mirrored label reads the right way round).
//
// ShowText is a waiting routine the caller starts on its own component: a showing bubble fades
// out first (0.5 s), the text changes between frames, the bubble fades in, then 0.5 s more.
// Fades are tweens bound to the bubble's object. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class CanvasGroup;
class Text;
class UiImage;
} // namespace eng

namespace rw::meta {

class DialogBubble : public eng::Component {
public:
    static constexpr float CHANGE_BUBBLE_SPEED = 0.5f;

    eng::Handle<eng::CanvasGroup> m_canvasGroup;
    eng::Handle<eng::GameObject> m_Back;
    eng::Handle<eng::Text> m_Text;

    void InitBubble();
    void ShowBubble();
    void HideBubble();
    void HideBubbleForce();
    eng::Routine ShowText(std::string text);
    void Flip();
    bool IsShowing() const { return m_isShowing; }
    // The label's text now.
    std::string CurrentText() const;

protected:
    void Awake() override;

private:
    void Bind();
    bool m_isShowing = false;
};

} // namespace rw::meta
