#pragma once
// A one-line text entry field.
//
// Focus: a press on the field selects it in the event system and focuses it; losing the
// selection (a press elsewhere) or Return ends editing, which raises onEndEdit with the text.
// While focused, each frame's typed text (eng::Input::inputString) is appended character by
// character (UTF-8 code points; control characters are ignored) and Backspace removes the
// last character; every change raises onValueChanged. characterLimit (> 0) caps the number
// of characters; ContentType::IntegerNumber accepts digits and one leading '-'. Setting the
// text from code applies the same limit and filter and raises onValueChanged when it changed.
//
// textComponent shows the text, placeholder shows while it is empty. The caret is drawn by a
// child object named "<field name> Input Caret", made when the field is first laid out,
// placed before the text among its siblings; it blinks at caretBlinkRate while focused and
// stands after the last character (editing happens at the end only).

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng {

class InputField final : public Selectable, public ICanvasElement {
public:
    enum class ContentType { Standard, IntegerNumber };

    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0; // 0: no limit
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f; // blinks per second; 0 keeps it on
    float caretWidth = 1;
    Color caretColor{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return _focused; }
    // Insertion point in characters (always the end).
    int caretPosition() const;
    bool CaretVisibleNow() const;

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void Rebuild(CanvasUpdate stage) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string Filtered(const std::string& value) const;
    bool Accepts(const std::string& current, const std::string& character) const;
    void Apply(const std::string& value, bool notify);
    void UpdateLabel();
    void EnsureCaret();

    std::string _text;
    bool _focused = false;
    double _blinkStart = 0;
    Handle<GameObject> _caret;
};

// The caret graphic of an InputField (see InputField.h).
class InputCaret final : public Graphic {
public:
    Handle<InputField> field;
    void PopulateDraw(UiDrawContext& ctx) override;
};

} // namespace eng
