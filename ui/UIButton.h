#pragma once
// The game's behaviour beside every push button of a window. A click counts when the button is
// not cooling down and the flow's UI lock lets the button's object name through; then the
// click sound plays, the button cools down for ANTI_MULTI_CKLICK_TIMEOUT (non-interactable
// meanwhile), and the click is delivered by name: the operation "<button object name>OnClick"
// is called on the object CascadeLevel levels above the button (1 and below: the parent).
// Windows therefore handle their buttons with plain named operations (RegisterCall
// "ButtonCloseOnClick", ...). A receiver with no such operation is an error in the log and the
// click is lost.
//
// Awake binds the click to the push button on the same object (with navigation off) and finds
// the caption: the Text of the first object named "Label" at or below the button. The
// cool-down end is a call by name on this component, so it dies with it. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace rw::ui {

class UIButton : public eng::Component {
public:
    static constexpr const char* ClickSoundName = "button_click";
    static constexpr const char* OnClickSuffix = "OnClick";
    static constexpr const char* LabelObjectName = "Label";

    UIButton();

    bool ClickSound = true;
    int CascadeLevel = 1;

    // The caption's text; empty, and writes ignored, without a caption.
    std::string Label() const;
    void SetLabel(const std::string& text);
    bool disableAfterClick() const { return _disableAfterClick; }
    // The button stays non-interactable after its cool-down, until Enable or EnableForce.
    void SetDisableAfterClick(bool value) { _disableAfterClick = value; }

    virtual eng::Button* GetButton() const { return _btn.Get(); }
    virtual void SendMessageOnClick(eng::GameObject* receiver);
    virtual void Disable();
    // Interactable again, but not during a cool-down.
    virtual void Enable();
    virtual bool IsActive() const;
    // Interactable whatever the cool-down says (clicks still wait for its end).
    virtual void EnableForce();

    void OnClick();
    // The end of the cool-down.
    void antiMuliClick();
    // Disables the button while a rewarded ad shows: payloads with "AD" carry "state".
    void OnAdShowing(const core::EventDataPtr& ob);

    // The object CascadeLevel levels above the button, or nullptr when the chain ends first.
    eng::GameObject* Receiver() const;

protected:
    void Awake() override;

private:
    bool _active = true;
    eng::Handle<eng::Button> _btn;
    eng::Handle<eng::Text> _txt;
    bool _disableAfterClick = false;
};

} // namespace rw::ui
