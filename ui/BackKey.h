#pragma once
// The back key (Escape; the phone's back key arrives as Escape) once per frame, for every
// scene and window.
//
// Windows that give the key a meaning of their own poll it in their Update (the confirm window
// answers No, the language window closes, the options window closes). Everything else gets
// the common meaning here, in the root object's late step, after every Update of the frame:
//   - if a window began to show or hide in this frame, or a scene change is pending, someone
//     has answered the key already: nothing more happens (so one press never closes a window
//     and then asks to leave the level in the same frame);
//   - a confirm window is up: it answers the key itself;
//   - a window is open: the top one (the flow's current window) gets OnBackKey, which closes
//     it (its close button's operation when it has one);
//   - no window is open: the scene's background window gets OnBackKey (the board asks to
//     leave the level; the main menu opens its exit window). A background window that gives
//     the key no meaning answers false, and the game goes to the background as before.
//
// Dispatch runs in a late step so that the order of the windows' Updates does not matter.
// Main thread only.

namespace rw::ui {

class BackKey {
public:
    // A window began to show or hide in this frame (the window base calls it).
    static void NoteWindowChange();
    static bool WindowChangedThisFrame();

    // The common meaning of the key, for the frame in which it went down. False when nothing
    // took it (the caller may then send the game to the background).
    static bool Dispatch();
};

} // namespace rw::ui
