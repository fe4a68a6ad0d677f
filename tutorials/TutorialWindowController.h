#pragma once
// The tutorial window: the panel that slides in from above with an explanation (a text and a
// picture, an animated picture, several pictures or a character with a speech bubble) and
// sometimes a button. It reports its opening and closing to the one callback set with
// SetCallbackAction, which is how tutorial steps wait for it.

#include "tutorials/TutorialData.h"
#include "ui/BaseUIController.h"

namespace rw::tutorials {

class TutorialWindowController : public ui::BaseUIController {
public:
    using FormData = TutorialNodeData::TutorialUIFormData;

    // Fills the window from the record and slides it in.
    void ShowWindow(const FormData& data);
    // Slides the window out; the callback hears Closed once it has hidden.
    void HideWindow();
};

} // namespace rw::tutorials
