#pragma once
// The main menu: the main-menu scene's background window (form MAIN_MENU). For now its
// registration and its exit button: it writes itself into GameManager::mainMenuUIController
// when created (readers in other scenes find it absent), and "ButtonExitOnClick" asks the flow
// for the exit window. Until the start-up chain of pop-ups exists (it hides the loading overlay
// once the menu's chain has started), the menu hides the overlay itself when it first runs:
// the overlay swallows every click while shown.

#include "ui/BaseUIController.h"

namespace rw::meta {

class MainMenuUIController : public rw::ui::BaseUIController {
public:
    MainMenuUIController();

    void ButtonExitOnClick();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace rw::meta
