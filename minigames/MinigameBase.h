#pragma once
// The contract between a minigame board and the window that hosts it (MinigameWindow).
//
// A board is one MinigameBase (or a class derived from it) at the root of the board's
// template. The window places the board as a child of itself and drives it only through the
// five virtual operations; the board reports a win with OnWinMinigame, which calls
// "OnWinMinigame" by name on the board's parent (the window), and may call "DisableUI" there
// to make the window's buttons inert before a closing animation of its own.
//
// What each board does for each operation:
//   ReloadFromData(level)  once per opening, after placing: build entry `level` of its level
//                          list (entry 0 when that entry is empty), clear _completed, and test
//                          the win at once (a level solved as built wins during the load).
//   RestartMinigame()      back to the level's starting state; clears _completed.
//   SkipMinigame()         paid or watched skip: sets _skipped and _completed, shows the
//                          solution where there is one, then OnWinMinigame.
//   OnClose()              closed without a win: stop sounds and looping routines.
//   OnPause()              the window asks to confirm closing: suspend the game.
//
// _completed is one flag for every board (boards ignore input while it is set): set from a
// win or skip until a board loads or restarts a level. Tests reset it (ResetCompleted).
// Main thread only.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rw::minigames {

// The kind of board; its value is also the index into UserData::MinigamesLevels, and its name
// is the first part of the board's content name.
enum class EMinigameType : int32_t {
    None = -1,
    Pipes = 0,
    Difference = 1,
    Gears = 2,
    InvisiblePainting = 3,
    Spellcasting = 4,
    Ruvureduv = 5,
};

// Every kind with a board, in value order: the profile's level list holds one entry per kind.
inline constexpr EMinigameType AllMinigameTypes[] = {
    EMinigameType::Pipes,        EMinigameType::Difference,   EMinigameType::Gears,
    EMinigameType::InvisiblePainting, EMinigameType::Spellcasting, EMinigameType::Ruvureduv,
};
inline constexpr int MinigameTypeCount = static_cast<int>(std::size(AllMinigameTypes));

// The enumeration name ("Pipes", "InvisiblePainting"); "None" for anything else.
std::string_view MinigameTypeName(EMinigameType type);
// The kind of a value read from a request or a save; nullopt outside Pipes..Ruvureduv.
std::optional<EMinigameType> MinigameTypeFromInt(int value);

class MinigameBase : public eng::Component {
public:
    static constexpr const char* CompletedSound = "minigame_completed";
    static constexpr const char* SkippedSound = "minigame_skipped";
    static constexpr const char* WonLogLine = "Won minigame!";

    // Where the window puts its button group and its skip button for this board.
    eng::Vec2 ButtonsPos;
    eng::Vec2 SkipButtonPos;
    // The board's own scale in the window, set where the window places it: a board drawn in
    // finer units than the window's room takes less, and its buttons' places stay in the
    // window's units.
    float ContentScale = 1.0f;
    static bool _completed;
    bool _skipped = false;
    // The window asks the player before closing this board.
    bool _needClosingConfirm = false;

    virtual void ReloadFromData(int level);
    virtual void RestartMinigame();
    virtual void SkipMinigame();
    virtual void OnClose();
    virtual void OnPause();

    // The one way a board reports its win; see the header comment.
    void OnWinMinigame();

    static void ResetCompleted() { _completed = false; }
};

} // namespace rw::minigames
