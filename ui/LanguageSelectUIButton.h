#pragma once
// A language button of the language window or panel. Its click (after UIButton's checks, sound
// and cool-down) sends "LanguageButtonOnClick" with the button's object name to the receiver,
// then greys every language button of the panel and moves the tick to the clicked one.

#include "engine/core/Math.h"
#include "ui/UIButton.h"

namespace rw::ui {

class LanguageSelectUIButton : public UIButton {
public:
    static constexpr eng::Color LIGHT_LANGUAGE_BUTTON_COLOR{200, 200, 200, 1};
    static constexpr eng::Color DISABLED_LANGUAGE_BUTTON_COLOR{0.58f, 0.58f, 0.58f, 1};

    void SendMessageOnClick(eng::GameObject* par) override;
};

} // namespace rw::ui
