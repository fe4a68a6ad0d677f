#pragma once
// The puzzle boards' tests' stand-in for the minigame window: a UI canvas laid out as the game's
// (a 1920x1080 design matched on height) at a chosen screen size, an event system for the
// pointer, and on the canvas a stretched "minigame_window" object scaled as the window scales a
// board, whose component answers the calls a board makes on its parent and records them. A
// kind's board is made under it as the window makes it: the template of the kind's name from the
// shipped bundle of the same name.
//
// The host holds the shipped assets as the asset root for its life (unless a base fixture
// already does) and clears the boards' class-wide completion flag at both ends. The engine owns
// every object the host makes: make the host after the engine starts and drop it before the
// engine goes.

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "minigames/MinigameBase.h"
#include "tests/support/ScreenRects.h"

namespace rwtest {

// What the minigame window answers by name, recorded.
class StandInMinigameWindow : public eng::Component {
public:
    struct Win {
        rw::minigames::MinigameBase* board; // null when the call named no board
        double time;                        // eng::Time::time() of the call
    };
    std::vector<Win> wins;
    int disables = 0;
    // The board the last win named (null before any win).
    rw::minigames::MinigameBase* LastWinner() const { return wins.empty() ? nullptr : wins.back().board; }
    // When set, told each call as it comes, for a test that puts the calls on its own timeline:
    // "OnWinMinigame", "OnWinMinigame without the board" or "DisableUI".
    std::function<void(const std::string&)> onCall;

protected:
    void Awake() override;

private:
    void Note(const std::string& call);
};

struct MinigameHostOptions {
    rwtest::ScreenSize screen{1920, 1080};
    // The window's scale at 1080 canvas lines: 1.5, the nonogram's 1.25.
    float windowScale = 1.5f;
    // Also keeps the window within the design width, as the game's window does on a screen
    // narrower than 16:9; without it the board keeps its 1080-line scale at every width.
    bool keepWithinDesignWidth = false;
    // Gives the board its ContentScale, as the window does when it places it.
    bool contentScale = false;
    // A canvas the base fixture made; the host adds the scaler, the raycaster and the event
    // system to it. Null: the host makes its own "UICanvas".
    eng::GameObject* canvas = nullptr;
    // Points the asset store at the shipped assets, and back when the host goes. False when the
    // base fixture already does.
    bool shippedAssets = true;
};

class MinigameHost {
public:
    explicit MinigameHost(eng::Engine& engine, MinigameHostOptions options = {});
    ~MinigameHost();
    MinigameHost(const MinigameHost&) = delete;
    MinigameHost& operator=(const MinigameHost&) = delete;

    // Sets the screen size, scales the window for it and lays the canvases out again.
    void Screen(rwtest::ScreenSize size);

    // The board of `kind` ("Pipesminigame": the bundle and its template share the name), made
    // under the window from `registry` (the global one when null), its first frames not yet run.
    // A board that builds its pieces from a registry is given the same one. Null, with a test
    // failure, when the bundle, the template or the board is missing.
    template <class Board>
    Board* MakeBoard(std::string_view kind, const eng::ComponentTypeRegistry* registry = nullptr) {
        eng::GameObject* object = MakeBoardObject(kind, registry);
        Board* board = object ? object->GetComponent<Board>() : nullptr;
        if (!board) {
            ADD_FAILURE() << "no board in the template of " << kind;
            return nullptr;
        }
        if constexpr (requires { board->templateRegistry = registry; }) {
            if (registry) {
                board->templateRegistry = registry;
            }
        }
        return board;
    }

    eng::GameObject& canvas() const { return *_canvas; }
    StandInMinigameWindow& window() const { return *_window; }

private:
    eng::GameObject* MakeBoardObject(std::string_view kind, const eng::ComponentTypeRegistry* registry);

    eng::Engine& _engine;
    MinigameHostOptions _options;
    eng::GameObject* _canvas = nullptr;
    StandInMinigameWindow* _window = nullptr;
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
