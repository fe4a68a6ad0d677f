#pragma once
// The button of the click catcher, the full-screen shade the flow keeps right below the
// topmost window: a tap on it hides that window, except in the main menu, where the shade only
// swallows the tap. Awake binds the push button on the same object (navigation off).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace rw::ui {

class ClicksCatcherButton : public eng::Component {
public:
    void OnClick();

protected:
    void Awake() override;

private:
    eng::Handle<eng::Button> _btn;
};

} // namespace rw::ui
