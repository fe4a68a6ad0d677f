#pragma once
// The main menu: the main-menu scene's background window (form MAIN_MENU). For now its
// registration and its exit button: it writes itself into GameManager::mainMenuUIController
// when created (readers in other scenes find it absent), and "ButtonExitOnClick" asks the flow
// for the exit window. Until the start-up chain of pop-ups exists (it hides the loading overlay
// once the menu's chain has started), the menu hides the overlay itself when it first runs:
// the overlay swallows every click while shown.
//
// When the preference store runs in memory (the data folder cannot be written), the first
// menu of the run tells the player, in the confirm window's one-button message, that progress
// made now cannot be saved; the game plays on with what it could read.

#include <string_view>

#include "ui/BaseUIController.h"

namespace rw::meta {

class MainMenuUIController : public rw::ui::BaseUIController {
public:
    // The text id of the message that progress cannot be saved.
    static constexpr std::string_view ProgressNotSavedTextId = "UI.ProgressNotSaved";

    MainMenuUIController();

    void ButtonExitOnClick();
    // Opens that message unless the store writes to its file or the run has shown it already.
    void TellIfProgressCannotBeSaved();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace rw::meta
