#pragma once
// The states of the game's loop as gamebot recognises them, and what it does in each.
//
// A row is recognised when its scene is the active one (if it names one), every object of
// `shown` is active in the hierarchy, none of `hidden` is, and its `when` test (if any) holds.
// The rows are tried in order and the first that matches is the state: windows go before the
// scene below them. An object is named by its object name ("finishlevel_window") or by a path
// from such an object to a child ("GDPRPanel/Frame/Accept").
//
// What the bot does there:
//   Press      presses one button: on the k-th visit of the row, buttons[k % size] (so a row
//              with two buttons alternates, e.g. decline an offer, then accept it), or the one
//              `choose` names when the row has it (a castle tile the gold pays for). A button
//              is looked up first below the row's first shown object, then anywhere.
//   PlayLevel  makes one move on the board at rest (the level player's choice).
//   Wait       presses nothing: the game moves on by itself (a level's finish, a loading).
//   FirePowerUp taps a cell twice with the armed power-up (the cell it takes most from).
//   Tap        taps the screen point `point` names: a thing on the board, which has no button
//              (an obstacle a tutorial points at, the board beside its pop-up).
// The step then waits until a row of `next` is recognised, for at most `seconds` of game
// time. A row marked `interrupt` (a stand-in ad shown over everything) may follow any step,
// and any state may follow it when its `next` is empty. A row whose window is not built yet
// carries a `pending` note; a stop waiting only for pending rows says so.

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
class GameObject;
} // namespace eng

namespace rw::board {
class MatchBoard;
}

namespace rw::minigames {
class MinigameWindow;
}

#include "engine/core/Math.h"
#include "profile/BoardRecords.h"

namespace rw::tools {

// What the rows' tests may look at: the game as the player sees it.
class BotView {
public:
    explicit BotView(eng::Engine& engine) : _engine(engine) {}

    const std::string& Scene() const;
    // The active object of that name (or name/child path), or null.
    eng::GameObject* Shown(std::string_view path) const;
    // That object is shown and nothing lies over its centre: a finger's tap there reaches it.
    bool OnTop(std::string_view path) const;
    // The board of the running level, once built; null elsewhere.
    rw::board::MatchBoard* Board() const;
    // The shop's button the bot presses there: the smallest pack of gems while the player is
    // short of the power-up the buy window sent it for, else the close button (a path from a
    // shown object); empty while no shop is on the screen.
    std::string ShopButton() const;
    // The board has been still for a few frames with no window over it: it takes a move.
    bool BoardAtRest() const { return _quietFrames >= QuietFramesForRest && Board(); }
    // A window of the scene flow is open (the board takes no touch then).
    bool WindowOpen() const;
    // The restoration panel's tile whose element the player's gold pays for now, shown and
    // taking taps (its object name); empty when there is none.
    std::string AffordableCastleTile() const;
    // The main menu plays a purchase's consequences (a build, the next group unchaining, a
    // castle's completion): its buttons take no taps until it is done.
    bool CastleBusy() const;
    // The level-2 play-next bubble is up (its click block is not a busy castle).
    bool PlayNextHintBlocks() const;
    // The zones panel's button to press: a damaged zone of the castle on screen whose repair
    // the gold pays (not the one already selected), else the selected zone's own button when
    // its pop-up is open and offers nothing more to do (a second tap closes it); empty when
    // there is nothing to repair, the panel is not shown or the menu is busy.
    std::string ZoneToRepair() const;
    // The repair pop-up is open on a zone whose repair the gold pays.
    bool RepairOffered() const;
    // The switcher's button that leads to the running event castle, when the castle on screen
    // is a finished one with nothing the gold repairs and the event castle is still to be
    // restored: the event button, or the lower row's fold button while that row is shut.
    // Empty otherwise (also while the menu is busy or the lower row is moving).
    std::string SwitchToEventCastle() const;
    // A tutorial dims the board for a forced move: the two cells it lets the player swap (the
    // two it marks; of more, the two with its hint), as the player sees them highlighted.
    std::optional<std::pair<rw::profile::BoardPos, rw::profile::BoardPos>> TutorialMove() const;
    // A tutorial keeps every cell from being touched for now (between its forced moves).
    bool TutorialHoldsBoard() const;
    // The running tutorial and its step ("TUTORIAL_3 step 1"), or empty: for the stop report.
    std::string RunningTutorial() const;
    // The button a tutorial's arrow points at (its object name); empty when no arrow shows.
    std::string TutorialArrowTarget() const;
    // The shop slot a tutorial's shop step has the player buy (its path below the UI root),
    // once it is on the screen; empty otherwise.
    std::string TutorialShopSlot() const;
    // The button a tutorial's info pop-up asks the player to press (its path below the UI
    // root) while the pop-up is up; empty otherwise.
    std::string TutorialPopUpButton() const;
    // A tutorial's info pop-up is up and a tap on it goes on.
    bool TutorialPopUpTakesTap() const;
    // A tutorial's obstacle lesson dims the board around an obstacle and points at its padlock
    // until the player has opened the obstacle's pop-up (what opens it) and closed it again.
    // Where a finger taps to open it (the padlock, else a cell of the obstacle; window pixels),
    // once the board is still and the pop-up is not up; none otherwise.
    std::optional<eng::Vec2> TutorialObstacleToOpen() const;
    // In that lesson: a point of the board away from the obstacle (and its pop-up), on a cell
    // the lesson keeps untouchable, where a tap closes the pop-up; none outside the lesson.
    std::optional<eng::Vec2> TutorialObstacleAway() const;
    // The power-up a power-up tutorial teaches now (as the profile numbers it); 0: none.
    int TutorialPowerUp() const;
    // The minigame window, while it is on the screen; null otherwise.
    rw::minigames::MinigameWindow* Minigame() const;
    // The window holds a board that takes the player's input: placed, not solved or skipped,
    // and its skip button interactable (the window's UI is on).
    bool MinigameTakesInput() const;
    // The skip window's button to press: skip for gems while they pay for it, else watch the
    // ad while its button takes taps, else skip for gems all the same (the shop opens for
    // gems); empty while no skip window is shown.
    std::string MinigameSkipButton() const;
    // The quest window is out with a quest waiting for the accept, still.
    bool QuestOffered() const;
    // A quest's window moves, its claim's check mark plays or its reward flies: taps wait.
    bool QuestBusy() const;

    // The power-up the bot uses once per attempt of a level ("bomb" or "lightning"; empty:
    // none), and whether it still wants to in this attempt (set by the bot).
    void SetPowerUp(std::string kind) { _powerUp = std::move(kind); }
    const std::string& PowerUp() const { return _powerUp; }
    void SetPowerUpWanted(bool wanted, bool buyAllowed) {
        _powerUpWanted = wanted;
        _powerUpBuyAllowed = buyAllowed;
    }
    // The dock's slot to tap for the wanted power-up: the power-up itself when one is owned,
    // its "+" (the buy window) when none is and buying is still allowed in this attempt;
    // empty when the slot is locked, nothing is wanted or the slot takes no tap now.
    std::string PowerUpSlotButton() const;
    // The wanted power-up is armed on the board: a tap on a cell fires it.
    bool PowerUpArmed() const;
    // The buy window's button to press: buy, or close once the window says the gems are short.
    std::string PowerUpBuyButton() const;

    static constexpr int QuietFramesForRest = 3;
    // The board's obstacle pop-up (its layout's name).
    static constexpr const char* ObstaclePopUpName = "obstacle_pop-up";
    // Set by the bot after each frame.
    void SetQuietFrames(int frames) { _quietFrames = frames; }

private:
    eng::Engine& _engine;
    int _quietFrames = 0;
    std::string _powerUp;
    bool _powerUpWanted = false;
    bool _powerUpBuyAllowed = false;
};

// Where a finger touches the cell at `pos` (its centre's screen point, window pixels, y down),
// when the board's own hit test finds that cell there.
std::optional<eng::Vec2> BoardCellPoint(const rw::board::MatchBoard& board, rw::profile::BoardPos pos);

// The power-up kind of a --power-up name ("bomb", "lightning"), as the profile numbers it; 0
// for a name the bot does not aim.
int BotPowerUpKind(const std::string& name);

// PlayMinigame: one step of the kind's solver on the minigame window's board, or, with no
// solver (or --skip-minigames), a press of the window's skip button.
enum class BotAction { Press, PlayLevel, Wait, FirePowerUp, Tap, PlayMinigame };
// Counted when the row is entered (once per attempt of a level).
enum class BotOutcome { None, Won, Lost };

struct BotState {
    std::string name{};
    std::string scene{};
    std::vector<std::string> shown{};
    std::vector<std::string> hidden{};
    std::function<bool(const BotView&)> when{};
    BotAction action = BotAction::Wait;
    std::vector<std::string> buttons{};
    // Press: the button to press on this visit, chosen from what the game shows; empty: none.
    std::function<std::string(const BotView&)> choose{};
    // Tap: the point to tap, in window pixels (y down); none: nothing to tap now.
    std::function<std::optional<eng::Vec2>(const BotView&)> point{};
    std::vector<std::string> next{};
    // Game time the step may take to reach a row of `next`.
    float seconds = 30.0f;
    BotOutcome outcome = BotOutcome::None;
    // After a level, the game has saved by itself by the time it gets here: the profile in its
    // store equals memory.
    bool settled = false;
    // May follow any step (an ad over everything); with `next` empty, any state may follow it.
    bool interrupt = false;
    // Not empty: the window of this row is not built yet; what is missing.
    std::string pending{};
};

// The loop of the shipped game: language and consent, main menu, the level, its finish,
// summary and offers, the extra-moves window and the lost level.
std::vector<BotState> DefaultBotStates();
// The rows that repair the damaged zones of a finished castle and go on to the running event
// castle through the switcher, put before the purchases.
void AddCastleWorldRows(std::vector<BotState>& states);

} // namespace rw::tools
