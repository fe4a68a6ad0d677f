#pragma once
// The exit window (form EXIT_GAME_WINDOW), opened by the main menu's exit button: asks whether
// to leave the game. Its buttons call ButtonYesOnClick, ButtonNoOnClick and ButtonCloseOnClick
// by name; "Quit" is the delayed call that follows Yes.
//
// Yes leaves the window on screen for the 0.1 s before the quit request (unless an exit
// reminder is pending: then it slides out first, and the root object's quit handling asks the
// reminder question instead of quitting). The window has no back-key handling of its own.
//
// Start (its first activation) re-initialises the texts (and a language switch rewrites them) and, unless
// Dynamic, deactivates the object, so the built window waits hidden until the flow opens it. Main thread
// only.

#include <string_view>

#include "ui/BaseUIController.h"

namespace rw::ui {

class ExitGameWindowUIController : public BaseUIController {
public:
    static constexpr float QuitDelay = 0.1f;
    static constexpr std::string_view YesTextId = "yes";
    static constexpr std::string_view NoTextId = "no";
    static constexpr std::string_view ExitTextId = "exit_game";

    ExitGameWindowUIController();

    void ReInit() override;
    // Accepts without rescaling: the exit window keeps the scale of its layout.
    bool OpenForm(const core::EventDataPtr& data) override;

    void ButtonYesOnClick();
    void ButtonNoOnClick() { Hide(); }
    void ButtonCloseOnClick() { Hide(); }
    void Quit();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Writes the texts (and the language's font) of the current language; also when the
    // player switches language while the window is built.
    void RefreshTexts();
    void OnLocalizationLoaded(const core::EventDataPtr& data);
};

} // namespace rw::ui
