#pragma once
// The window class of each form id: the table the window factory uses to attach a new
// controller to the root of a window it built from a layout file.
//
// Each subsystem registers the classes of its own windows once at start-up (the framework's
// TutorUIController for TUTOR is there from the start); the factory then only asks Attach.
// Every entry's class derives from BaseUIController. A registration for an id that already
// has one replaces it, so a test can put a window class of its own under an id and restore
// the previous factory afterwards. Main thread only.

#include <functional>

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"

namespace rw::ui {

class BaseUIController;

class FormComponents {
public:
    using FORM_ID = core::UIConsts::FORM_ID;
    // Adds a new controller of the window's class to the window's root and returns it.
    using Factory = std::function<BaseUIController*(eng::GameObject& root)>;

    // Registers the factory for the id and returns the one it replaces (empty if none).
    static Factory Register(FORM_ID id, Factory factory);
    template <typename T> static Factory Register(FORM_ID id) {
        return Register(id,
                        [](eng::GameObject& root) -> BaseUIController* { return root.AddComponent<T>(); });
    }
    // Takes the id's entry out; returns it.
    static Factory Remove(FORM_ID id);

    static bool Has(FORM_ID id);
    // A new controller of the id's class on root, or nullptr when the id has no class.
    static BaseUIController* Attach(FORM_ID id, eng::GameObject& root);
};

} // namespace rw::ui
