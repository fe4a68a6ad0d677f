#include "tutorials/TutorialWindowController.h"

namespace rw::tutorials {

void TutorialWindowController::ShowWindow(const FormData&) {
    Show();
}

void TutorialWindowController::HideWindow() {
    Hide();
}

} // namespace rw::tutorials
