/*
 * Builds a label's localised text in the static TextFor and writes it through SetText, which Start
 * calls once.
 */
#include "tutorials/TutorTextChanger.h"

#include "core/Localer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace rw::tutorials {

std::string TutorTextChanger::TextFor(std::string_view textId) {
    std::string text = core::Localer::GetText(textId);
    const size_t first = text.find(TapPlaceholder);
    if (first == std::string::npos) {
        return text;
    }
    const std::string tap = core::Localer::GetText(TapTextId);
    // The search resumes after the inserted word, so a tap text that itself held the placeholder
    // could not loop forever.
    for (size_t at = first; at != std::string::npos; at = text.find(TapPlaceholder, at + tap.size())) {
        text.replace(at, TapPlaceholder.size(), tap);
    }
    return text;
}

void TutorTextChanger::SetText() {
    if (eng::Text* label = gameObject().GetComponent<eng::Text>()) {
        label->text = TextFor(TextId);
    }
}

void TutorTextChanger::Start() {
    SetText();
}

} // namespace rw::tutorials
