#pragma once
// What the window framework asks of the scene and window flow and of the sound player.
//
// Windows, pop-ups and buttons never reach GameManager's GameFlow directly: they go through
// CurrentWindowFlow(), which answers with the flow installed for this engine run by
// SetWindowFlow (tests install a small fake), else with the root object's GameFlow, else with
// nullptr when no root object exists yet (a window built in isolation). Callers treat a
// missing flow as "no lock, nothing registered": clicks pass, bookkeeping is skipped.
//
// Sounds go through PlayUiSound, which hands the name to the player installed with
// SetUiSoundPlayer; until the music and sound player is wired the name is dropped.
//
// Both installations belong to the running engine: a new engine (every test builds one)
// starts with neither, so nothing leaks from one run into the next. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "core/UIConsts.h"
#include "engine/core/GameObject.h"

namespace rw::ui {

class IWindowFlow {
public:
    using FORM_ID = core::UIConsts::FORM_ID;
    using SCENE_ID = core::UIConsts::SCENE_ID;

    virtual ~IWindowFlow() = default;

    virtual SCENE_ID CurrentScene() const = 0;
    // The registry of open pop-up names (duplicates allowed; removal drops one).
    virtual void AddActivePopupToList(std::string_view name) = 0;
    virtual void RemoveActivePopUpFromList(std::string_view name) = 0;
    // The open-window stack, by window object name; the flow re-places or hides the catcher.
    virtual void RemoveWindowFromOpenedList(std::string_view windowName) = 0;
    // A dynamic window destroyed itself: the window factory forgets it.
    virtual void OnDestroyWindow(FORM_ID id) = 0;
    // False while the UI lock is on and the name is not on its ignore list.
    virtual bool IsClickAllowed(std::string_view objectName) const = 0;
    // Hides the top window of the open-window stack.
    virtual void ClickCatcherOnClick() = 0;
    // The flow's class-wide current and background windows.
    virtual eng::GameObject* CurrentActiveWindow() const = 0;
    virtual void SetCurrentActiveWindow(eng::GameObject* window) = 0;
    virtual eng::GameObject* BaseWindow() const = 0;
};

// The flow for this engine run (see the header comment), or nullptr.
IWindowFlow* CurrentWindowFlow();
// Installs a flow for this engine run; nullptr goes back to the root object's GameFlow. The
// caller keeps the flow alive while it is installed.
void SetWindowFlow(IWindowFlow* flow);

using UiSoundPlayer = std::function<void(std::string_view soundName)>;
// Plays a sound effect of the interface by name ("menu_slide_in", "button_click").
void PlayUiSound(std::string_view soundName);
void SetUiSoundPlayer(UiSoundPlayer player);

} // namespace rw::ui
