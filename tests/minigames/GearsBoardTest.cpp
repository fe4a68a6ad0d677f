// The gears board over its model, built from its shipped bundle under a stand-in host that
// answers "OnWinMinigame" and "DisableUI" as the window does, and played by the pointer at
// screen points: drags and taps onto pins, the win reaching the host once, fixed gears deaf to
// the pointer, restart, skip, a held board reused for other levels from its pools, and the
// bot's solver on every shipped level. With RUNEWICK_GEARS_FRAMES set to a folder, every
// shipped level is also drawn there (gears_<level>_<w>x<h>.png) at three screen sizes.

#include "minigames/gears/GearsBoard.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "tests/economy/EconomyFixture.h"
#include "tests/support/MinigameHost.h"
#include "tools/gamebot/minigames/GearsSolver.h"

namespace {

using rw::minigames::Gear;
using rw::minigames::GearPiece;
using rw::minigames::GearsBoard;
using rw::minigames::MinigameBase;
using rw::minigames::MiniGamesLevelsContainer;

using rwtest::ScreenSize;

class GearsBoardTest : public rwtest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // On the economy's canvas, which already holds the shipped assets.
        host.emplace(engine(), rwtest::MinigameHostOptions{.canvas = canvas, .shippedAssets = false});
        host->window().onCall = [this](const std::string& call) { Note("host " + call); };
        rw::minigames::RegisterGearsBoardComponents(registry);
    }
    void TearDown() override {
        host.reset();
        EconomyFixture::TearDown();
    }

    // The board as the window makes it, made on the first load, then loaded with `level`.
    GearsBoard& Load(int level) {
        if (!board) {
            board = host->MakeBoard<GearsBoard>("Gearsminigame", &registry);
            if (!board) {
                throw std::runtime_error("no gears board in the bundle's template");
            }
        }
        board->ReloadFromData(level);
        Step(2);
        return *board;
    }

    eng::GameObject* Container() { return board->GearsContainer.Get(); }
    const GearPiece& Piece(size_t i) { return board->Puzzle().Gears()[i]; }
    size_t FirstLoose() {
        for (size_t i = 0; i < board->Puzzle().Gears().size(); ++i) {
            if (!Piece(i).IsFixed()) {
                return i;
            }
        }
        ADD_FAILURE() << "no loose gear";
        return 0;
    }
    // A point of the gear container, in screen pixels.
    eng::Vec2 Screen(rw::minigames::Vec2 local) {
        const eng::Vec3 world = Container()->transform().TransformPoint({local.x, local.y, 0});
        return eng::RectTransformUtility::WorldToScreenPoint(host->canvas().GetComponent<eng::Canvas>(), world);
    }
    eng::Vec2 PicturePlace(size_t i) {
        const eng::Vec3 p = board->Gears()[i].Get()->transform().localPosition;
        return {p.x, p.y};
    }
    void Down(eng::Vec2 at) {
        engine().input().PointerMove(at);
        engine().input().PointerDown(0, at);
        Step();
    }
    void Up(eng::Vec2 at) {
        engine().input().PointerUp(0, at);
        Step();
    }
    void MoveTo(eng::Vec2 at) {
        engine().input().PointerMove(at);
        Step();
    }
    void Drag(eng::Vec2 from, eng::Vec2 to) {
        Down(from);
        for (int k = 1; k <= 4; ++k) {
            MoveTo({from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4});
        }
        Up(to);
    }
    // Drags every loose gear of the level shown from its start to its solution.
    void PlayToTheWin() {
        for (size_t i = 0; i < board->Puzzle().Gears().size(); ++i) {
            if (!Piece(i).IsFixed()) {
                Drag(Screen(Piece(i).StartPos), Screen(Piece(i).GoalPos));
                Step(15);
            }
        }
        Step(10);
    }

    std::optional<rwtest::MinigameHost> host;
    GearsBoard* board = nullptr;
};

TEST_F(GearsBoardTest, DraggedOntoItsPinTheGearTurnsTheGoalAndTheWinReachesTheHostOnce) {
    Load(0);
    ASSERT_EQ(board->Gears().size(), board->Puzzle().Gears().size());
    EXPECT_EQ(Count("sound gears_back"), 1) << "the background bed starts when the board is first shown";
    const size_t loose = FirstLoose();
    const rw::minigames::Vec2 start = Piece(loose).StartPos;
    const rw::minigames::Vec2 goal = Piece(loose).GoalPos;

    // A press on a fixed gear does nothing: the pointer passes through it.
    for (size_t i = 0; i < board->Puzzle().Gears().size(); ++i) {
        if (Piece(i).IsFixed()) {
            Down(Screen(Piece(i).Position));
            Up(Screen(Piece(i).Position));
        }
    }
    EXPECT_EQ(Count("sound gears_grab"), 0);

    // Dropped 40 units short of the pin: no pin, the gear stays where it fell.
    Drag(Screen(start), Screen({goal.x, goal.y - 40}));
    EXPECT_EQ(Count("sound gears_grab"), 2) << "the grab and the miss";
    EXPECT_EQ(Piece(loose).PinId, -1);
    EXPECT_NEAR(PicturePlace(loose).y, goal.y - 40, 1.5f);
    EXPECT_FALSE(MinigameBase::_completed);

    // Pressed off its middle and dropped 10 units from the pin: it slides on in 0.1 s.
    const rw::minigames::Vec2 off{goal.x + 12, goal.y - 28};
    Drag(Screen(off), Screen({off.x, off.y + 30}));
    EXPECT_EQ(Count("sound gears_pin"), 1);
    Step(9);
    EXPECT_NEAR(PicturePlace(loose).x, goal.x, 0.01f);
    EXPECT_NEAR(PicturePlace(loose).y, goal.y, 0.01f);
    Step(6);
    EXPECT_EQ(timeline.back(), "host OnWinMinigame");
    EXPECT_EQ(Count("host DisableUI"), 1);
    EXPECT_EQ(Count("sound gears_final"), 1);
    EXPECT_EQ(Count("sound minigame_completed"), 1);
    EXPECT_FALSE(board->Group.Get()->blocksRaycasts) << "no input after the win";

    // The gears now turn, the goal against its driver; nothing more reaches the host.
    const float angle = board->Gears()[loose].Get()->transform().localRotation;
    Step(30);
    EXPECT_NE(board->Gears()[loose].Get()->transform().localRotation, angle);
    Down(Screen(goal));
    Up(Screen(goal));
    EXPECT_EQ(Count("host OnWinMinigame"), 1);
}

TEST_F(GearsBoardTest, ATapCarriesTheGearUntilTheNextPressDropsIt) {
    Load(1);
    const size_t loose = FirstLoose();
    const rw::minigames::Vec2 start = Piece(loose).StartPos;
    Down(Screen(start));
    Up({Screen(start).x + 6, Screen(start).y + 6});
    EXPECT_EQ(Count("sound gears_grab"), 1);
    // No button held: the gear follows the pointer anyway.
    MoveTo(Screen({start.x + 100, start.y + 80}));
    MoveTo(Screen({start.x + 150, start.y + 120}));
    EXPECT_NEAR(PicturePlace(loose).x, start.x + 150, 1.5f);
    EXPECT_NEAR(PicturePlace(loose).y, start.y + 120, 1.5f);
    EXPECT_TRUE(Piece(loose)._dragging);
    // The next press drops it: no pin there, the grab sound, it stays.
    Down(Screen({start.x + 150, start.y + 120}));
    EXPECT_FALSE(Piece(loose)._dragging);
    EXPECT_EQ(Count("sound gears_grab"), 2);
    Up(Screen({start.x + 150, start.y + 120}));
    MoveTo(Screen(start));
    EXPECT_NEAR(PicturePlace(loose).x, start.x + 150, 1.5f) << "dropped, it no longer follows";
}

TEST_F(GearsBoardTest, ADropOutsideTheAreaSlidesBackIn) {
    Load(0);
    const size_t loose = FirstLoose();
    Drag(Screen(Piece(loose).StartPos), Screen({Piece(loose).StartPos.x, -380}));
    Step(12);
    EXPECT_NEAR(PicturePlace(loose).y, -300, 0.01f);
    EXPECT_EQ(Piece(loose).PinId, -1);
}

TEST_F(GearsBoardTest, RestartPutsTheGearsBackAndSkipSlidesThemHomeThenWins) {
    Load(3);
    const size_t loose = FirstLoose();
    Drag(Screen(Piece(loose).StartPos), Screen(Piece(loose).GoalPos));
    Step(15);
    ASSERT_GE(Piece(loose).PinId, 0);

    board->RestartMinigame();
    Step(2);
    EXPECT_EQ(Piece(loose).PinId, -1);
    EXPECT_NEAR(PicturePlace(loose).x, Piece(loose).StartPos.x, 0.01f);
    EXPECT_NEAR(PicturePlace(loose).y, Piece(loose).StartPos.y, 0.01f);
    EXPECT_TRUE(board->Group.Get()->blocksRaycasts);
    EXPECT_FALSE(MinigameBase::_completed);

    board->SkipMinigame();
    EXPECT_TRUE(MinigameBase::_completed) << "inert from the skip on";
    Step(12); // 0.2 s: half way
    EXPECT_NE(PicturePlace(loose).x, Piece(loose).GoalPos.x);
    Step(14); // 0.43 s: there
    for (size_t i = 0; i < board->Gears().size(); ++i) {
        EXPECT_NEAR(PicturePlace(i).x, Piece(i).GoalPos.x, 0.01f) << "gear " << i;
        EXPECT_NEAR(PicturePlace(i).y, Piece(i).GoalPos.y, 0.01f) << "gear " << i;
    }
    EXPECT_EQ(Count("host OnWinMinigame"), 0) << "the win test waits 0.5 s";
    Step(6);
    EXPECT_EQ(Count("host OnWinMinigame"), 1);
    EXPECT_EQ(Count("sound minigame_skipped"), 1);

    // Held for the next opening: a level won by play sounds as a win, not a skip.
    Load(0);
    EXPECT_FALSE(MinigameBase::_completed);
    PlayToTheWin();
    EXPECT_EQ(Count("host OnWinMinigame"), 2);
    EXPECT_EQ(Count("sound minigame_completed"), 1);
}

TEST_F(GearsBoardTest, AHeldBoardBuildsEveryLevelFromItsPools) {
    const MiniGamesLevelsContainer& levels = MiniGamesLevelsContainer::Shipped();
    ASSERT_GE(levels.gearsLevelData.size(), 10u);
    size_t most = 0;
    for (size_t level = 0; level < levels.gearsLevelData.size(); ++level) {
        Load(static_cast<int>(level));
        const rw::minigames::GearsLevelData& data = *levels.gearsLevelData[level];
        size_t fixed = 0;
        for (const auto& g : data.Gears) {
            fixed += g.IsGoal || g.IsStart ? 1 : 0;
        }
        const size_t objects = data.Gears.size() + data.ExtraPins.size() + fixed;
        most = std::max(most, objects);
        size_t active = 0;
        for (int i = 0; i < Container()->transform().childCount(); ++i) {
            active += Container()->transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(active, objects) << "level " << level;
        EXPECT_LE(static_cast<size_t>(Container()->transform().childCount()), most) << "level " << level;
    }
    Load(0);
    EXPECT_EQ(static_cast<size_t>(Container()->transform().childCount()), most) << "nothing made anew";
    EXPECT_GT(board->PooledObjects(), 0u);
    // Pins stay under the gears, and the gears show their kinds.
    bool gearSeen = false;
    for (int i = 0; i < Container()->transform().childCount(); ++i) {
        eng::GameObject& child = Container()->transform().GetChild(i)->gameObject();
        if (!child.activeSelf()) {
            continue;
        }
        if (child.name() == "gear") {
            gearSeen = true;
        } else {
            EXPECT_TRUE(child.name() == "pin" || child.name() == "extra") << child.name();
            EXPECT_FALSE(gearSeen) << "a pin drawn over a gear";
        }
    }
    for (size_t i = 0; i < board->Gears().size(); ++i) {
        const Gear& gear = *board->Gears()[i].Get();
        EXPECT_EQ(gear.AImage.Get()->raycastTarget, !Piece(i).IsFixed());
        EXPECT_EQ(gear.Mark.Get()->gameObject().activeSelf(), Piece(i).IsFixed());
    }
}

TEST_F(GearsBoardTest, TheBackgroundBedStartsAgainWhenTheHeldBoardIsShownForTheNextOpening) {
    Load(0);
    EXPECT_EQ(Count("sound gears_back"), 1);
    board->OnClose();
    host->window().gameObject().SetActive(false);
    Step(2);
    host->window().gameObject().SetActive(true);
    Load(1);
    EXPECT_EQ(Count("sound gears_back"), 2);
}

// The bot's solver plays each shipped level to the win through the pointer alone.
class GearsSolverTest : public GearsBoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(GearsSolverTest, SolvesTheShippedLevel) {
    Load(GetParam());
    const std::optional<std::string> text = eng::Assets::LoadText(MiniGamesLevelsContainer::GearsFile);
    ASSERT_TRUE(text);
    rw::tools::GearsSolver solver(*text);
    ASSERT_TRUE(solver.Begin(board->gameObject(), GetParam())) << solver.Error();
    int frames = 0;
    while (solver.Step(engine()) && frames < 2000) {
        Step();
        ++frames;
    }
    RunUntil([this] { return Count("host OnWinMinigame") == 1; }, 120, "the win");
    EXPECT_EQ(Count("host OnWinMinigame"), 1);
    EXPECT_EQ(Count("sound minigame_completed"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GearsSolverTest, ::testing::Range(0, 12));

// Every shipped level stays on the screen at the window's scale; drawn for a look on request.
class GearsLookTest : public GearsBoardTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void Draw(const char* folder, const std::string& name, ScreenSize size) {
        if (!folder) {
            return;
        }
        eng::Canvas::ForceUpdateCanvases();
        eng::SoftwareRenderer renderer(size.width, size.height);
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, renderer.size());
        renderer.Render(list, {0.1f, 0.1f, 0.12f, 1});
        const auto file =
            std::filesystem::path(folder) /
            ("gears_" + name + "_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png");
        EXPECT_TRUE(eng::WritePng(file, renderer.image())) << file;
    }
};

TEST_P(GearsLookTest, EveryLevelFitsTheScreen) {
    const ScreenSize size = GetParam();
    host->Screen(size);
    const char* folder = std::getenv("RUNEWICK_GEARS_FRAMES");
    const size_t count = MiniGamesLevelsContainer::Shipped().gearsLevelData.size();
    for (size_t level = 0; level < count; ++level) {
        Load(static_cast<int>(level));
        eng::Canvas::ForceUpdateCanvases();
        const auto inside = [&](eng::GameObject& o) {
            const eng::Rect r = eng::RectTransform::Of(o)->GetScreenRect();
            return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= size.width + 0.5f &&
                   r.y + r.height <= size.height + 0.5f;
        };
        EXPECT_TRUE(inside(*board->gameObject().FindChild("Panel"))) << "level " << level;
        for (const auto& gear : board->Gears()) {
            EXPECT_TRUE(inside(gear.Get()->gameObject())) << "level " << level;
        }
        Draw(folder, std::to_string(level), size);
        // Solved: every loose gear on its pin, the teeth in mesh.
        board->SkipMinigame();
        Step(40);
        for (const auto& gear : board->Gears()) {
            EXPECT_TRUE(inside(gear.Get()->gameObject())) << "level " << level << " solved";
        }
        Draw(folder, std::to_string(level) + "_solved", size);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GearsLookTest,
                         ::testing::Values(ScreenSize{1920, 1080}, ScreenSize{1280, 720},
                                           ScreenSize{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

} // namespace
