#pragma once
// The developer cheat mode: one switch for the whole process, off when the game starts (the
// start point clears it). A developer build started with --cheats stands for the game run
// from the editor: every board scene switches it on as it starts. While it is on the board
// HUD shows the developer buttons, the level summary and daily-gift windows offer their
// developer extras, and analytics holds its events back.

#include <string>

namespace rw::core {

struct MatchCheats {
    static inline bool IsCheatEnabled = false;
    // The access code's letters typed so far; emptied whenever a board scene starts.
    static inline std::string InputCheatcode;
    // Set once at launch, only by developer builds (--cheats).
    static inline bool RunsInEditor = false;

    // What a board scene does as it starts.
    static void OnBoardSceneStarted() {
        InputCheatcode.clear();
        if (RunsInEditor) {
            IsCheatEnabled = true;
        }
    }
};

} // namespace rw::core
