#pragma once
// The developer test minigames menu (TEST_MINIGAMES), the background window of the test
// minigames scene: its list (MinigamesList) opens any minigame at any level in the minigame
// window, and its exit button goes back to the main menu. The scene is reached only from the
// board HUD's developer buttons while cheats are on. Main thread only.

#include "minigames/MinigameBase.h"
#include "ui/BaseUIController.h"

namespace rw::minigames {

class TestMinigamesMenuUIController : public ui::BaseUIController {
public:
    static constexpr const char* SceneName = "TestMinigamesScene";

    TestMinigamesMenuUIController();

    // Opens the minigame window on the kind and level, outside any board.
    void OpenMinigame(EMinigameType mgType, int level);
    void ButtonExitOnClick();

    // The scene's background window stands in place at once, without a slide.
    void Show() override;
    void Hide() override;

protected:
    // The scene is ready once its window starts: the loading overlay goes.
    void Start() override;
};

} // namespace rw::minigames
