/*
 * Keeps the text of an entry field, edits it from keyboard input while focused, and draws the
 * caret. Text from code and typed text pass the same acceptance test, one character at a time,
 * before reaching _text, which is then copied to the label. Selection events, presses, Return and
 * disabling all lead to one pair of activate and deactivate methods that own the focus flag. The
 * caret is a separate graphic that reads the field's state and the label's layout anew whenever it
 * draws.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FontMetrics.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

// The UTF-8 characters of a text, one string each; a stray byte is a character of its own.
std::vector<std::string> CodePoints(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        // The lead byte announces the length: 0xC3 starts a two-byte character, 0xE2 a three-byte
        // one.
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // Takes continuation bytes only while they are really there, so the bytes E2 41 give a
        // lone E2 and then "A" instead of swallowing the letter.
        size_t n = 1;
        while (n < length && i + n < text.size() &&
               (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void PopLastCodePoint(std::string& text) {
    // Continuation bytes go first, then the lead byte: E2 82 AC is removed as AC, 82, E2, leaving
    // no broken sequence behind.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

double Now() {
    return Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0.0;
}

} // namespace

int InputField::caretPosition() const {
    return static_cast<int>(Utf8Length(_text));
}

bool InputField::Accepts(const std::string& current, const std::string& character) const {
    // Control characters are single bytes in UTF-8, so longer characters need no check here.
    if (character.size() == 1) {
        const auto c = static_cast<unsigned char>(character[0]);
        if (c < 0x20 || c == 0x7F) {
            return false;
        }
    }
    if (characterLimit > 0 && static_cast<int>(Utf8Length(current)) >= characterLimit) {
        return false;
    }
    if (contentType == ContentType::IntegerNumber) {
        if (character.size() != 1) {
            return false;
        }
        const char c = character[0];
        // A minus is accepted only as the first kept character, so "1-2" is filtered to "12".
        return (c >= '0' && c <= '9') || (c == '-' && current.empty());
    }
    return true;
}

std::string InputField::Filtered(const std::string& value) const {
    std::string out;
    for (const std::string& c : CodePoints(value)) {
        // Tested against what has been kept so far, not against the input position: for
        // IntegerNumber, "ab-5" gives "-5", as the minus still finds out empty.
        if (Accepts(out, c)) {
            out += c;
        }
    }
    return out;
}

void InputField::Apply(const std::string& value, bool notify) {
    const std::string filtered = Filtered(value);
    // Compared after filtering, so a value that differs only in rejected characters raises no
    // event.
    if (filtered == _text) {
        return;
    }
    _text = filtered;
    // The label is brought up to date before listeners run, so they see text and label in
    // agreement.
    UpdateLabel();
    if (notify) {
        onValueChanged.Invoke(_text);
    }
}

void InputField::SetText(const std::string& value) {
    Apply(value, true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    Apply(value, false);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->text = _text;
    }
    if (Graphic* p = placeholder.Get()) {
        p->SetEnabled(_text.empty());
    }
}

bool InputField::CaretVisibleNow() const {
    if (!_focused) {
        return false;
    }
    if (caretBlinkRate <= 0) {
        return true;
    }
    const double period = 1.0 / caretBlinkRate;
    // At 0.85 blinks per second the period is about 1.18 seconds and the caret shows for the first
    // 0.59. Edits in Update reset _blinkStart, which keeps it visible while typing.
    return std::fmod(Now() - _blinkStart, period) < period / 2;
}

void InputField::ActivateInputField() {
    if (_focused || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    _focused = true;
    _blinkStart = Now();
}

void InputField::DeactivateInputField() {
    if (!_focused) {
        return;
    }
    // Cleared before the event, so a listener that deactivates the field again returns early and
    // onEndEdit is not raised twice.
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) {
        return;
    }
    Selectable::OnPointerDown(data);
    EventSystem* es = EventSystem::current();
    // Return ends editing but leaves the selection alone, so a press on a field that is still
    // selected has to activate it directly, as it does when there is no event system.
    if (es && es->currentSelectedGameObject() != &gameObject()) {
        es->SetSelectedGameObject(&gameObject()); // focuses through OnSelect
    } else {
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    DeactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input& input = Engine::Current().input();
    for (const std::string& c : CodePoints(input.inputString())) {
        // A listener of onValueChanged may have ended editing; the rest of this frame's characters
        // are then dropped.
        if (!_focused) {
            return;
        }
        if (Accepts(_text, c)) {
            _text += c;
            _blinkStart = Now();
            UpdateLabel();
            onValueChanged.Invoke(_text);
        }
    }
    // Handled after the typed characters, so when both come in one frame Backspace removes the
    // newest of them.
    if (_focused && input.GetKeyDown(Key::Backspace) && !_text.empty()) {
        PopLastCodePoint(_text);
        _blinkStart = Now();
        UpdateLabel();
        onValueChanged.Invoke(_text);
    }
    if (_focused && input.GetKeyDown(Key::Return)) {
        DeactivateInputField();
    }
}

void InputField::Rebuild(CanvasUpdate stage) {
    if (stage == CanvasUpdate::Prelayout) {
        UpdateLabel();
        EnsureCaret();
    }
}

void InputField::EnsureCaret() {
    // Without a text component nothing is made, and the next Prelayout tries again.
    if (_caret || !textComponent) {
        return;
    }
    Text* label = textComponent.Get();
    GameObject* parent = label->gameObject().parent();
    if (!parent) {
        parent = &gameObject();
    }
    GameObject* caret = Engine::Current().CreateGameObject(gameObject().name() + " Input Caret", parent);
    caret->transform().SetSiblingIndex(label->transform().GetSiblingIndex());
    RectTransform* from = label->rectTransform();
    RectTransform* rt = RectTransform::Of(*caret);
    // Copied once, at creation. Drawing uses the label's own rect and transform, so later changes
    // to the label still move the visible caret.
    rt->SetAnchors(from->anchorMin(), from->anchorMax());
    rt->SetPivot(from->pivot());
    rt->SetSizeDelta(from->sizeDelta());
    rt->SetAnchoredPosition(from->anchoredPosition());
    // Keeps a layout group on the parent from giving the caret a slot among its children.
    caret->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* graphic = caret->AddComponent<InputCaret>();
    graphic->field = this;
    graphic->raycastTarget = false;
    _caret = caret;
}

// ---------------------------------------------------------------- InputCaret

void InputCaret::PopulateDraw(UiDrawContext& ctx) {
    InputField* f = field.Get();
    if (!f || !f->CaretVisibleNow() || !f->textComponent) {
        return;
    }
    Text& label = *f->textComponent.Get();
    const Rect r = label.rectTransform()->rect();
    const IFontMetrics& metrics = FontMetrics::Current();
    const float maxWidth = label.horizontalOverflow == Text::HorizontalWrapMode::Wrap ? r.width : 0;
    auto lines = metrics.BreakLines(label.font, label.fontSize, label.text, maxWidth);
    const float lastWidth = lines.empty() ? 0 : lines.back().width;
    // Empty text counts as one line, so the caret still has a place to stand.
    const float count = static_cast<float>(std::max<size_t>(1, lines.size()));
    const float lineHeight = metrics.LineHeight(label.font, label.fontSize) * label.lineSpacing;
    // The alignment value is read as a 3 by 3 grid, row by row: 5 means column 2, row 1, which is
    // right and middle.
    const int column = static_cast<int>(label.alignment) % 3;
    const int row = static_cast<int>(label.alignment) / 3;
    float x = r.x + lastWidth;
    if (column == 1) {
        // Centred text ends half its width past the middle: in a rect 200 wide, a last line of 60
        // puts the caret at 130.
        x = r.x + (r.width + lastWidth) / 2;
    } else if (column == 2) {
        x = r.x + r.width;
    }
    float blockTop = r.y + r.height;
    if (row == 1) {
        // Local y grows upward: with height 100 and two lines of 20 the block's top is at 70, so
        // the last line spans 30 to 50.
        blockTop = r.y + (r.height + count * lineHeight) / 2;
    } else if (row == 2) {
        blockTop = r.y + count * lineHeight;
    }
    const float lineTop = blockTop - (count - 1) * lineHeight;
    Color c = f->caretColor;
    // Only the alpha of the caret graphic's colour and tint is used; the hue comes from
    // caretColor.
    c.a *= FinalColor().a;
    ctx.AddFill(label.transform(), {x, lineTop - lineHeight, f->caretWidth, lineHeight}, c);
}

} // namespace eng
