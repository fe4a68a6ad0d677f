#include "tools/gamebot/minigames/BoardPlayers.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameWindow.h"
#include "tools/gamebot/MinigameSolvers.h"
#include "tools/gamebot/minigames/DifferenceSolver.h"
#include "tools/gamebot/minigames/GearsSolver.h"
#include "tools/gamebot/minigames/InvisiblePaintingSolver.h"
#include "tools/gamebot/minigames/PipesSolver.h"

namespace rw::tools {

namespace {

using rw::minigames::EMinigameType;
using rw::minigames::MinigameBase;
using rw::minigames::MinigameWindow;

// The frames a player lets the window slide in before touching the board, and the frames the
// bot waits for the board's win after the last gesture before it gives up on the puzzle.
constexpr int SettleFrames = 45;
constexpr int WinGraceFrames = 240;

// What every player shares: it waits for the window to settle, makes its plan once, and once
// its solver has nothing left to do it waits for the board's win (the window disables the
// board and closes by itself); a puzzle still unsolved after that is given up.
class BoardPlayer : public MinigameSolver {
public:
    bool Step(MinigameWindow& window, MinigameBase& board, MinigameFinger& finger) final {
        if (MinigameBase::_completed) {
            return finger.Wait(10);
        }
        if (_settled < SettleFrames) {
            _settled += 5;
            return finger.Wait(5);
        }
        if (!_planned) {
            _planned = true;
            _ready = Plan(window, board);
        }
        if (_ready && !_done) {
            _done = !Play(board, finger);
            return true;
        }
        if (_grace >= WinGraceFrames) {
            return false;
        }
        _grace += 10;
        return finger.Wait(10);
    }

protected:
    // Reads the level; false when the puzzle cannot be played (the bot skips it).
    virtual bool Plan(MinigameWindow& window, MinigameBase& board) = 0;
    // One gesture; false once the solver has nothing left to do.
    virtual bool Play(MinigameBase& board, MinigameFinger& finger) = 0;

private:
    int _settled = 0;
    bool _planned = false;
    bool _ready = false;
    bool _done = false;
    int _grace = 0;
};

std::string LevelFile(const char* folder, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level_%02d.json", level);
    const std::string path = std::string(folder) + name;
    return eng::Assets::Exists(path) ? path : std::string(folder) + "/level_00.json";
}

class PipesPlayer final : public BoardPlayer {
    struct Hand final : rw::gamebot::minigames::PipesSolver::Finger {
        explicit Hand(MinigameFinger& f) : finger(f) {}
        void Tap(eng::Vec2 at) override { finger.Tap(at); }
        void Drag(eng::Vec2 from, eng::Vec2 to) override { finger.Drag(from, to, 12); }
        MinigameFinger& finger;
    };
    bool Plan(MinigameWindow& window, MinigameBase&) override {
        const auto text = eng::Assets::LoadText(LevelFile("Data/Minigames/Pipes", window._level));
        _solver = text ? rw::gamebot::minigames::PipesSolver::FromText(*text) : std::nullopt;
        return _solver.has_value();
    }
    bool Play(MinigameBase&, MinigameFinger& finger) override {
        Hand hand(finger);
        const bool more = _solver->Step(eng::Engine::Current(), hand);
        finger.Wait(2);
        return more;
    }
    std::optional<rw::gamebot::minigames::PipesSolver> _solver;
};

class DifferencePlayer final : public BoardPlayer {
    struct Hand final : rw::gamebot::Finger {
        explicit Hand(MinigameFinger& f) : finger(f) {}
        void Tap(eng::Vec2 at) override { finger.Tap(at); }
        MinigameFinger& finger;
    };
    bool Plan(MinigameWindow&, MinigameBase&) override { return _solver.LoadShippedLevels(); }
    bool Play(MinigameBase&, MinigameFinger& finger) override {
        Hand hand(finger);
        const bool more = _solver.Step(eng::Engine::Current(), hand);
        // A find fades the item out; a player looks for the next one meanwhile.
        finger.Wait(20);
        return more;
    }
    rw::gamebot::DifferenceSolver _solver;
};

class GearsPlayer final : public BoardPlayer {
    bool Plan(MinigameWindow& window, MinigameBase& board) override {
        const auto text = eng::Assets::LoadText(rw::minigames::MiniGamesLevelsContainer::GearsFile);
        if (!text) {
            return false;
        }
        _solver = std::make_unique<GearsSolver>(*text);
        return _solver->Begin(board.gameObject(), window._level);
    }
    // The gears solver feeds the pointer one frame at a time.
    bool Play(MinigameBase&, MinigameFinger& finger) override {
        const bool more = _solver->Step(eng::Engine::Current());
        finger.Wait(1);
        return more;
    }
    std::unique_ptr<GearsSolver> _solver;
};

class PaintingPlayer final : public BoardPlayer {
    // The nonogram solver presses, slides and lifts one frame at a time.
    struct Hand {
        static eng::Input& Pointer() { return eng::Engine::Current().input(); }
        void Down(eng::Vec2 at) {
            Pointer().PointerMove(at);
            Pointer().PointerDown(0, at);
        }
        void Move(eng::Vec2 at) { Pointer().PointerMove(at); }
        void Up(eng::Vec2 at) { Pointer().PointerUp(0, at); }
    };
    bool Plan(MinigameWindow& window, MinigameBase&) override {
        _level = window._level;
        return _solver.Load(eng::Assets::Root(), _level);
    }
    // One finger action per frame, as the board reads them.
    bool Play(MinigameBase& board, MinigameFinger& finger) override {
        Hand hand;
        const bool acted = _solver.Step(board.gameObject(), hand);
        finger.Wait(1);
        // Without an action it waits for a mark still growing or shrinking, not for ever.
        _idle = acted ? 0 : _idle + 1;
        return (acted || !_solver.Painted(board.gameObject())) && _idle < 120;
    }
    rw::gamebot::InvisiblePaintingSolver _solver;
    int _level = 0;
    int _idle = 0;
};

template <typename Player>
MinigameSolverFactory Factory() {
    return [] { return std::make_unique<Player>(); };
}

} // namespace

void RegisterBoardPlayers() {
    RegisterMinigameSolver(EMinigameType::Pipes, Factory<PipesPlayer>());
    RegisterMinigameSolver(EMinigameType::Difference, Factory<DifferencePlayer>());
    RegisterMinigameSolver(EMinigameType::Gears, Factory<GearsPlayer>());
    RegisterMinigameSolver(EMinigameType::InvisiblePainting, Factory<PaintingPlayer>());
}

} // namespace rw::tools
