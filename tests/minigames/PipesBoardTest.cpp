// The pipes board built from its shipped bundle template, under a stand-in for the minigame
// window, driven by pointer events at screen points: every shipped level played to the win by
// the bot's solver, the tap and the drag as the board maps them, the win reaching the parent
// once and late, restart and reuse with pooled objects, the skip, and bad level lists.
// The rules themselves are PipesModelTest's.

#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigamesModule.h"
#include "minigames/pipes/PipesBoard.h"
#include "tests/support/Harness.h"
#include "tests/support/MinigameHost.h"
#include "tests/support/ScreenRects.h"
#include "tools/gamebot/minigames/PipesSolver.h"
#include "ui/WindowFlow.h"

namespace {

using rw::gamebot::minigames::PipesSolver;
using rw::minigames::MinigameBase;
using rw::minigames::PipesBoard;
using rw::minigames::PipesLevelData;
using rw::minigames::PipeSlot;
using rw::minigames::PipeSlotType;

constexpr float kDt = 1.0f / 60.0f;

class PipesBoardTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The window as it scales itself on a 4:3 screen, and as it places this board.
        host.emplace(engine(), rwtest::MinigameHostOptions{.keepWithinDesignWidth = true, .contentScale = true});
        rwtest::RegisterShippedComponentTypes();
        rw::minigames::RegisterMinigamesModule();
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        window = &host->window();
        board = host->MakeBoard<PipesBoard>("Pipesminigame");
        ASSERT_NE(board, nullptr);
        board->random = &random;
        Step(1, kDt);
    }
    void TearDown() override {
        rw::ui::SetUiSoundPlayer(nullptr);
        host.reset();
        EngineTest::TearDown();
    }

    void Load(int level) {
        board->ReloadFromData(level);
        Step(1, kDt);
    }

    eng::GameObject* Cell(int x, int y) {
        PipeSlot* slot = board->SlotAt(x, y);
        return slot ? &slot->gameObject() : nullptr;
    }
    eng::GameObject* PieceAt(int x, int y) {
        PipeSlot* slot = board->SlotAt(x, y);
        return slot ? slot->PipeObject.Get() : nullptr;
    }
    static eng::Vec2 Centre(eng::GameObject* object) {
        const eng::Rect r = eng::RectTransform::Of(*object)->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // A finger on the engine's pointer: a tap is down and up on one point; a drag moves in
    // short steps, one frame each.
    class TestFinger : public PipesSolver::Finger {
    public:
        explicit TestFinger(PipesBoardTest& test) : _t(test) {}
        void Tap(eng::Vec2 at) override {
            _t.engine().input().PointerMove(at);
            _t.engine().input().PointerDown(0, at);
            _t.Step(1, kDt);
            _t.engine().input().PointerUp(0, at);
            _t.Step(1, kDt);
        }
        void Drag(eng::Vec2 from, eng::Vec2 to) override {
            _t.engine().input().PointerMove(from);
            _t.engine().input().PointerDown(0, from);
            _t.Step(1, kDt);
            for (int i = 1; i <= 8; ++i) {
                const float k = static_cast<float>(i) / 8.0f;
                _t.engine().input().PointerMove({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
                _t.Step(1, kDt);
            }
            _t.engine().input().PointerUp(0, to);
            _t.Step(1, kDt);
        }

    private:
        PipesBoardTest& _t;
    };

    // The solver plays until it has nothing left to do; false when it gives up.
    bool Solve(int level, int maxSteps = 400) {
        char file[32];
        std::snprintf(file, sizeof file, "level_%02d.json", level);
        auto solver = PipesSolver::FromFile(
            (std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Data/Minigames/Pipes" / file).string());
        EXPECT_TRUE(solver.has_value()) << file;
        if (!solver) {
            return false;
        }
        TestFinger finger(*this);
        for (int i = 0; i < maxSteps; ++i) {
            if (!solver->Step(engine(), finger)) {
                return true;
            }
            Step(1, kDt);
        }
        return false;
    }

    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) {
            n += s == sound;
        }
        return n;
    }

    // Where every movable piece is and at which angle: two loads compared.
    std::string Arrangement() {
        std::string out;
        for (int x = 0; x < board->model().SizeX(); ++x) {
            for (int y = 0; y < board->model().SizeY(); ++y) {
                if (eng::GameObject* piece = PieceAt(x, y)) {
                    out += piece->name() + "@" + std::to_string(x) + "," + std::to_string(y) + ":" +
                           std::to_string(static_cast<int>(piece->transform().localRotation)) + " ";
                }
            }
        }
        return out;
    }

    void Draw(const std::string& name) {
        if (const char* folder = std::getenv("RUNEWICK_LAYOUT_FRAMES")) {
            eng::Canvas::ForceUpdateCanvases();
            eng::SoftwareRenderer renderer(static_cast<int>(eng::UiSystem::ScreenSize().x),
                                           static_cast<int>(eng::UiSystem::ScreenSize().y));
            eng::DrawList list;
            eng::RenderSystem::Current().BuildFrame(list, renderer.size());
            renderer.Render(list, {0.08f, 0.1f, 0.14f, 1});
            EXPECT_TRUE(eng::WritePng(std::filesystem::path(folder) / name, renderer.image()));
        }
    }

    eng::Random random{39};
    std::optional<rwtest::MinigameHost> host;
    rwtest::StandInMinigameWindow* window = nullptr;
    PipesBoard* board = nullptr;
    std::vector<std::string> sounds;
};

// One case per shipped level file, counted without the engine (the cases are made before any
// test runs).
int ShippedLevelFiles() {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RUNEWICK_SOURCE_ASSETS) / "Data/Minigames/Pipes")) {
        count += entry.path().extension() == ".json" && entry.path().filename().string().rfind("level_", 0) == 0;
    }
    return count;
}

// Every shipped level, loaded through the board and won through the pointer by the bot's solver:
// the water plays, the window's buttons go inert at once, and the win reaches the window once,
// two seconds later, with the board as its argument.
class PipesBoardLevels : public PipesBoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(PipesBoardLevels, SolverWinsTheShippedLevelThroughThePointer) {
    const int level = GetParam();
    ASSERT_EQ(rw::minigames::MiniGamesLevelsContainer::Shipped().pipesLevelData.size(),
              static_cast<size_t>(ShippedLevelFiles()));
    Load(level);
    ASSERT_FALSE(board->model().Completed()) << "level " << level << " starts solved";
    ASSERT_TRUE(Solve(level)) << "the solver gave up on level " << level;
    ASSERT_TRUE(board->model().Completed()) << "level " << level << " not won after the solver's moves";
    EXPECT_TRUE(MinigameBase::_completed);
    EXPECT_EQ(Count("pipes_water"), 1);
    EXPECT_EQ(window->disables, 1);
    EXPECT_TRUE(window->wins.empty()) << "the win is reported 2 s after the water, not at once";
    const double wonAt = eng::Time::time();
    ASSERT_TRUE(RunUntil([this] { return !window->wins.empty(); }, 200, "the win report", kDt));
    EXPECT_NEAR(window->wins[0].time - wonAt, PipesBoard::WinDelaySeconds, 0.1);
    EXPECT_EQ(window->wins[0].board, board);
    EXPECT_EQ(Count("minigame_completed"), 1);
    // The water shows in every piece.
    for (int x = 0; x < board->model().SizeX(); ++x) {
        for (int y = 0; y < board->model().SizeY(); ++y) {
            if (eng::GameObject* piece = PieceAt(x, y)) {
                EXPECT_FLOAT_EQ(piece->GetComponent<rw::minigames::Pipe>()->HighlightGroup->alpha, 1.0f);
            }
        }
    }
    Step(200, kDt);
    EXPECT_EQ(window->wins.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, PipesBoardLevels, ::testing::Range(0, ShippedLevelFiles()));

// The cells are where the grid puts them, named by place; drop cells show their place dimmed.
TEST_F(PipesBoardTest, CellsSitOnTheGridAndDropCellsAreMarked) {
    Load(9);
    const auto& model = board->model();
    ASSERT_EQ(model.SizeX(), 8);
    for (const auto& data : model.Slots()) {
        eng::GameObject* cell = Cell(data.X, data.Y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->name(), "Slot [" + std::to_string(data.X) + "," + std::to_string(data.Y) + "]");
        EXPECT_EQ(cell->parent(), board->SlotsContainer.Get());
        const eng::Vec2 at = eng::RectTransform::Of(*cell)->anchoredPosition();
        EXPECT_EQ(at.x, 76.0f * static_cast<float>(data.X));
        EXPECT_EQ(at.y, -76.0f * static_cast<float>(data.Y));
        eng::UiImage* back = board->SlotAt(data.X, data.Y)->SlotImage.Get();
        EXPECT_EQ(back->gameObject().parent(), board->SlotsBackContainer.Get());
        EXPECT_EQ(back->gameObject().activeSelf(), data.IsDropCell) << cell->name();
        EXPECT_FLOAT_EQ(back->color.a, PipesBoard::SLOT_DRAGABLE_OPACITY);
        EXPECT_EQ(PieceAt(data.X, data.Y) != nullptr, data.HasPipe) << cell->name();
    }
}

// A tap turns the piece under the finger a quarter clockwise over 0.2 s, with its sound; a tap
// during the turn, on a start piece or on a locked cell does nothing.
TEST_F(PipesBoardTest, TapTurnsThePieceUnderTheFingerOnce) {
    Load(0);
    TestFinger finger(*this);
    // Level 0: the start at [1,0], a fixed corner at [1,2], locked cells around.
    eng::GameObject* corner = PieceAt(1, 2);
    ASSERT_NE(corner, nullptr);
    const float before = corner->transform().localRotation;
    const auto matrixBefore = board->model().Slot(1, 2)->Matrix;
    engine().input().PointerMove(Centre(Cell(1, 2)));
    engine().input().PointerDown(0, Centre(Cell(1, 2)));
    Step(1, kDt);
    engine().input().PointerUp(0, Centre(Cell(1, 2)));
    Step(6, kDt);  // 0.1 s into the turn
    const float mid = corner->transform().localRotation;
    EXPECT_LT(mid, before - 10.0f);
    EXPECT_GT(mid, before - 80.0f);
    finger.Tap(Centre(Cell(1, 2)));  // during the turn: ignored
    Step(20, kDt);
    EXPECT_FLOAT_EQ(corner->transform().localRotation, before - 90.0f);
    EXPECT_EQ(board->model().Slot(1, 2)->Matrix, rw::minigames::RotateMatrix(matrixBefore));
    EXPECT_EQ(Count("pipes_rotate"), 1);

    eng::GameObject* start = PieceAt(1, 0);
    const float startAngle = start->transform().localRotation;
    finger.Tap(Centre(Cell(1, 0)));
    finger.Tap(Centre(Cell(0, 0)));
    Step(20, kDt);
    EXPECT_FLOAT_EQ(start->transform().localRotation, startAngle);
    EXPECT_EQ(Count("pipes_rotate"), 1);
}

// A loose piece dropped anywhere lands in the nearest free drop cell and slides there at 1000
// units a second; a fixed piece does not leave its cell.
TEST_F(PipesBoardTest, DragLandsInTheNearestFreeDropCellWithASlide) {
    Load(0);
    TestFinger finger(*this);
    const auto& model = board->model();
    // The scattered piece lies in a tray cell (column 0 or 4, row 1); its hole is [1,1].
    ASSERT_FALSE(model.Slot(1, 1)->HasPipe);
    const int tray = model.Slot(0, 1)->HasPipe ? 0 : 4;
    eng::GameObject* line = PieceAt(tray, 1);
    ASSERT_NE(line, nullptr);
    // Released a little off the hole's centre, toward the fixed corner below it.
    const eng::Vec2 hole = Centre(Cell(1, 1));
    const eng::Vec2 below = Centre(Cell(1, 2));
    finger.Drag(Centre(line), {hole.x + 5, hole.y + (below.y - hole.y) * 0.4f});
    EXPECT_EQ(PieceAt(1, 1), line);
    EXPECT_EQ(PieceAt(tray, 1), nullptr);
    EXPECT_TRUE(model.Slot(1, 1)->HasPipe);
    EXPECT_NE(eng::RectTransform::Of(*line)->anchoredPosition().y, 0.0f) << "the piece slides, not jumps";
    Step(10, kDt);
    EXPECT_EQ(eng::RectTransform::Of(*line)->anchoredPosition().x, 0.0f);
    EXPECT_EQ(eng::RectTransform::Of(*line)->anchoredPosition().y, 0.0f);

    // The fixed corner at [1,2] does not move, wherever it is dragged.
    eng::GameObject* corner = PieceAt(1, 2);
    finger.Drag(Centre(Cell(1, 2)), Centre(Cell(tray, 1)));
    Step(10, kDt);
    EXPECT_EQ(PieceAt(1, 2), corner);
    EXPECT_EQ(PieceAt(tray, 1), nullptr);
}

// Loading again (restart, another level, the same board reused) rebuilds from the pools: the
// objects made stay those the biggest level needs, and a restart shuffles anew.
TEST_F(PipesBoardTest, ReloadsReuseThePooledObjectsAndRestartShuffles) {
    // Each kind's pool grows to the most pieces of that kind one level needs.
    for (int level : {9, 5, 8, 0}) {
        Load(level);
    }
    const int made = board->CreatedObjects();
    EXPECT_EQ(board->SlotsContainer->children().size(), 15u);
    EXPECT_EQ(board->SlotsBackContainer->children().size(), 15u);
    std::map<std::string, int> seen;
    for (int k = 0; k < 12; ++k) {
        board->RestartMinigame();
        Step(1, kDt);
        EXPECT_EQ(board->level(), 0);
        ++seen[Arrangement()];
    }
    EXPECT_GT(seen.size(), 1u) << "every restart gave the same arrangement";
    for (int round = 0; round < 3; ++round) {
        for (int level : {9, 5, 8, 0}) {
            Load(level);
        }
    }
    EXPECT_EQ(board->CreatedObjects(), made);
    Load(9);
    EXPECT_EQ(board->SlotsContainer->children().size(), 48u);
    EXPECT_EQ(board->SlotsBackContainer->children().size(), 48u);
}

// A restart in the middle of a turn or while the win waits leaves nothing of the old level to
// finish: no late win report, no turn landing on the new grid.
TEST_F(PipesBoardTest, ReloadCancelsAPendingWinAndRunningTurns) {
    Load(0);
    ASSERT_TRUE(Solve(0));
    ASSERT_EQ(window->disables, 1);
    board->RestartMinigame();
    Step(1, kDt);
    EXPECT_FALSE(MinigameBase::_completed);
    Step(200, kDt);
    EXPECT_TRUE(window->wins.empty());

    // A turn under way when the level reloads.
    TestFinger finger(*this);
    finger.Tap(Centre(Cell(1, 2)));
    board->RestartMinigame();
    Step(30, kDt);
    for (int x = 0; x < board->model().SizeX(); ++x) {
        for (int y = 0; y < board->model().SizeY(); ++y) {
            if (eng::GameObject* piece = PieceAt(x, y)) {
                EXPECT_FLOAT_EQ(piece->transform().localRotation, board->model().Slot(x, y)->Angle);
            }
        }
    }
}

// A skip wins at once with the skipped sound and stops the input; a later level won by play
// plays the completed sound again.
TEST_F(PipesBoardTest, SkipWinsAtOnceAndIsForgottenByTheNextLoad) {
    Load(3);
    board->SkipMinigame();
    ASSERT_EQ(window->wins.size(), 1u);
    EXPECT_EQ(Count("minigame_skipped"), 1);
    EXPECT_TRUE(MinigameBase::_completed);
    TestFinger finger(*this);
    const std::string before = Arrangement();
    for (const auto& data : board->model().Slots()) {
        if (data.HasPipe) {
            finger.Tap(Centre(Cell(data.X, data.Y)));
        }
    }
    Step(30, kDt);
    EXPECT_EQ(Arrangement(), before);
    EXPECT_EQ(Count("pipes_rotate"), 0);
    Step(200, kDt);
    EXPECT_EQ(window->wins.size(), 1u);

    Load(0);
    ASSERT_TRUE(Solve(0));
    ASSERT_TRUE(RunUntil([this] { return window->wins.size() == 2; }, 200, "the second win", kDt));
    EXPECT_EQ(Count("minigame_completed"), 1);
    EXPECT_EQ(Count("minigame_skipped"), 1);
}

// A level list with an empty entry, or a level past its end, shows level 0 (the latter with a
// warning); with no level at all the empty board is won at once.
TEST_F(PipesBoardTest, MissingLevelsFallBackToLevelZero) {
    const auto& shipped = rw::minigames::MiniGamesLevelsContainer::Shipped().pipesLevelData;
    std::vector<std::optional<PipesLevelData>> list = {shipped[2], std::nullopt};
    board->levels = &list;
    Load(1);
    EXPECT_EQ(board->model().SizeX(), shipped[2]->SizeX);
    EXPECT_EQ(board->model().SizeY(), shipped[2]->SizeY);
    log.ExpectWarning("pipes: there is no level 7 of 2; the board shows level 0");
    Load(7);
    EXPECT_EQ(board->model().SizeX(), shipped[2]->SizeX);
    EXPECT_TRUE(log.Contains("pipes: there is no level 7"));

    std::vector<std::optional<PipesLevelData>> none;
    board->levels = &none;
    log.ExpectWarning("pipes: there is no level 0 of 0");
    log.ExpectError("pipes: no level data to show");
    Load(0);
    EXPECT_EQ(board->SlotsContainer->children().size(), 0u);
    EXPECT_EQ(window->disables, 1);
    ASSERT_TRUE(RunUntil([this] { return window->wins.size() == 1; }, 200, "the empty board's win", kDt));
}

// The pictures open where the rules do: drawn at their angles, with the frame and the cell
// backgrounds hidden, every piece shows pipe just inside the middle of each edge it opens
// toward, and nothing at the others (the biggest level, at its random turns, four times).
TEST_F(PipesBoardTest, PicturesOpenWhereTheMatrixOpens) {
    using rw::minigames::PipeDirection;
    Load(9);
    int checked = 0;
    for (int round = 0; round < 4; ++round) {
        board->RestartMinigame();
        Step(1, kDt);
        board->Frame->SetActive(false);
        board->SlotsBackContainer->SetActive(false);
        eng::Canvas::ForceUpdateCanvases();
        eng::SoftwareRenderer renderer(1920, 1080);
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, renderer.size());
        renderer.Render(list, {0, 0, 0, 1});
        const eng::Image& image = renderer.image();
        for (const auto& data : board->model().Slots()) {
            if (!data.HasPipe) {
                continue;
            }
            const eng::Rect r = eng::RectTransform::Of(*Cell(data.X, data.Y))->GetScreenRect();
            const float inset = 4;
            const std::pair<PipeDirection, eng::Vec2> edges[] = {
                {PipeDirection::Right, {r.x + r.width - inset, r.y + r.height / 2}},
                {PipeDirection::Left, {r.x + inset, r.y + r.height / 2}},
                {PipeDirection::Up, {r.x + r.width / 2, r.y + inset}},
                {PipeDirection::Down, {r.x + r.width / 2, r.y + r.height - inset}},
            };
            for (const auto& [direction, at] : edges) {
                const eng::Rgba& pixel = image.At(static_cast<int>(at.x), static_cast<int>(at.y));
                const bool drawn = pixel.r + pixel.g + pixel.b > 60;
                EXPECT_EQ(drawn, rw::minigames::CheckMatrix(data.Matrix, direction))
                    << PipeSlotTypeName(data.SlotType) << " at " << data.Angle << " degrees, cell [" << data.X << ","
                    << data.Y << "], side " << static_cast<int>(direction);
                ++checked;
            }
        }
        board->Frame->SetActive(true);
        board->SlotsBackContainer->SetActive(true);
    }
    EXPECT_GT(checked, 4 * 4 * 20);
}

// Looks: each shipped level drawn at the three screen sizes inside a 1920x1080 design canvas,
// the board wholly on the screen. RUNEWICK_LAYOUT_FRAMES set to a folder writes the frames there
// (pipes_level_NN_<w>x<h>.png).
class PipesBoardLooks : public PipesBoardTest, public ::testing::WithParamInterface<rwtest::ScreenSize> {};

TEST_P(PipesBoardLooks, EveryLevelFitsTheScreen) {
    host->Screen(GetParam());
    const int count = static_cast<int>(rw::minigames::MiniGamesLevelsContainer::Shipped().pipesLevelData.size());
    const eng::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    for (int level = 0; level < count; ++level) {
        Load(level);
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect frame = eng::RectTransform::Of(*board->Frame.Get())->GetScreenRect();
        EXPECT_TRUE(rwtest::Inside(frame, screen)) << "level " << level << ": frame at " << rwtest::Describe(frame);
        for (const eng::Vec2 corner : {board->ButtonsPos, board->SkipButtonPos}) {
            eng::Vec3 world = board->transform().TransformPoint({corner.x, corner.y, 0});
            const eng::Vec2 at = eng::RectTransformUtility::WorldToScreenPoint(eng::RectTransform::Of(host->canvas())->canvas(), world);
            EXPECT_TRUE(at.x > frame.x + frame.width && at.x < screen.width) << "level " << level;
        }
        char name[64];
        std::snprintf(name, sizeof name, "pipes_level_%02d_%s.png", level, rwtest::Name(GetParam()).c_str());
        Draw(name);
    }
    if (std::getenv("RUNEWICK_LAYOUT_FRAMES")) {
        // One board with its water shown.
        Load(7);
        ASSERT_TRUE(Solve(7));
        Step(40, kDt);
        Draw("pipes_won_07_" + rwtest::Name(GetParam()) + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PipesBoardLooks,
                         ::testing::Values(rwtest::ScreenSize{1920, 1080}, rwtest::ScreenSize{1280, 720},
                                           rwtest::ScreenSize{1024, 768}),
                         [](const auto& info) { return rwtest::Name(info.param); });

} // namespace
