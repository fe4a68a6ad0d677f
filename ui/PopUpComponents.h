#pragma once
// The pop-up class of each board pop-up id (CLASS_POP_UP_NAMES): the table the window factory
// uses to attach a new controller to the root of a pop-up it built from a layout file.
//
// The pop-up classes belong to the level HUD, which sits above this library, so the HUD
// registers them at start-up; until then a built pop-up has no controller (the factory says
// so in the log). A registration for an id that already has one replaces it and returns the
// previous factory, so a test can put its own class under an id and restore the previous one.
// Main thread only.

#include <functional>

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"

namespace rw::ui {

class BasePopUpController;

class PopUpComponents {
public:
    using POP_UP_ID = core::UIConsts::POP_UP_ID;
    // Adds a new controller of the pop-up's class to the pop-up's root and returns it.
    using Factory = std::function<BasePopUpController*(eng::GameObject& root)>;

    static Factory Register(POP_UP_ID id, Factory factory);
    template <typename T> static Factory Register(POP_UP_ID id) {
        return Register(id,
                        [](eng::GameObject& root) -> BasePopUpController* { return root.AddComponent<T>(); });
    }
    static Factory Remove(POP_UP_ID id);
    static bool Has(POP_UP_ID id);
    // A new controller of the id's class on root, or nullptr when the id has no class.
    static BasePopUpController* Attach(POP_UP_ID id, eng::GameObject& root);
};

} // namespace rw::ui
