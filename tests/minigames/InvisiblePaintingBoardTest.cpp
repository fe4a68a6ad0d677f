// The nonogram board over its shipped template and levels, played through pointer events at
// screen points under a stand-in for the window: what a finger's presses and drags mark, the
// clue looks they bring, the win reaching the parent once, the reveal, restart, skip, a board
// reused for level after level without growing its pools, and the bot's solver painting every
// shipped level. The marks' rules themselves are the model's tests.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BundlesManager.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "minigames/MinigamesModule.h"
#include "minigames/nonogram/InvisiblePaintingBoard.h"
#include "tests/support/Harness.h"
#include "tests/support/MinigameHost.h"
#include "tools/gamebot/minigames/InvisiblePaintingSolver.h"
#include "ui/WindowFlow.h"

namespace {

using rw::minigames::InvisiblePaintingBoard;
using rw::minigames::InvisiblePaintingDigitSlot;
using rw::minigames::InvisiblePaintingFieldSlot;
using rw::minigames::MinigameBase;

class InvisiblePaintingBoardTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The window's scale for this board.
        host.emplace(engine(), rwtest::MinigameHostOptions{.windowScale = 1.25f});
        eng::RegisterUiComponents(registry);
        rw::minigames::RegisterInvisiblePaintingBoardComponents(registry);
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        window = &host->window();
        board = host->MakeBoard<InvisiblePaintingBoard>("InvisiblePaintingminigame", &registry);
        ASSERT_NE(board, nullptr);
    }

    void TearDown() override {
        rw::ui::SetUiSoundPlayer(nullptr);
        host.reset();
        EngineTest::TearDown();
    }

    void Load(int level) {
        board->ReloadFromData(level);
        Step(2);
    }
    eng::Vec2 Centre(const eng::GameObject& object) {
        eng::Canvas::ForceUpdateCanvases();
        const eng::Rect r = eng::RectTransform::Of(const_cast<eng::GameObject&>(object))->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    eng::Vec2 CellPoint(int i, int j) { return Centre(board->FieldSlotAt(i, j)->gameObject()); }
    // A press on the first cell, a slide over the others (one per frame), a lift on the last.
    void Stroke(const std::vector<std::pair<int, int>>& cells) {
        engine().input().PointerDown(0, CellPoint(cells.front().first, cells.front().second));
        Step();
        for (size_t k = 1; k < cells.size(); ++k) {
            engine().input().PointerMove(CellPoint(cells[k].first, cells[k].second));
            Step();
        }
        engine().input().PointerUp(0, CellPoint(cells.back().first, cells.back().second));
        Step();
    }
    void Tap(int i, int j) { Stroke({{i, j}}); }
    bool Marked(int i, int j) { return board->FieldSlotAt(i, j)->Checked; }
    // Cells marked by the player, column by column.
    std::string Marks() {
        std::string out;
        for (int i = 0; i < board->FIELD_SIZE; ++i) {
            for (int j = 0; j < board->FIELD_SIZE; ++j) {
                out += Marked(i, j) ? '#' : '.';
            }
            out += ' ';
        }
        return out;
    }
    const eng::Sprite& RowDigitSprite(int k, int j) { return board->RowDigitAt(k, j)->Digit.Get()->sprite; }
    // Plays the level with the bot's solver, one finger action a frame.
    bool Solve(int level) {
        rw::gamebot::InvisiblePaintingSolver solver;
        if (!solver.Load(RUNEWICK_SOURCE_ASSETS, level)) {
            ADD_FAILURE() << solver.error();
            return false;
        }
        struct Finger {
            eng::Engine& engine;
            void Down(eng::Vec2 p) { engine.input().PointerDown(0, p); }
            void Move(eng::Vec2 p) { engine.input().PointerMove(p); }
            void Up(eng::Vec2 p) { engine.input().PointerUp(0, p); }
        } finger{engine()};
        const size_t before = window->wins.size();
        for (int frame = 0; frame < 3000 && window->wins.size() == before; ++frame) {
            eng::Canvas::ForceUpdateCanvases();
            solver.Step(board->gameObject(), finger);
            Step();
        }
        return window->wins.size() == before + 1;
    }

    // With RUNEWICK_LAYOUT_FRAMES set to a folder, draws the screen there.
    void Draw(int width, int height, const char* name) {
        const char* folder = std::getenv("RUNEWICK_LAYOUT_FRAMES");
        if (!folder) {
            return;
        }
        eng::Canvas::ForceUpdateCanvases();
        eng::SoftwareRenderer renderer(width, height);
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, renderer.size());
        renderer.Render(list, {0.12f, 0.1f, 0.14f, 1});
        EXPECT_TRUE(eng::WritePng(std::filesystem::path(folder) / name, renderer.image()));
    }

    eng::ComponentTypeRegistry registry;
    std::optional<rwtest::MinigameHost> host;
    rwtest::StandInMinigameWindow* window = nullptr;
    InvisiblePaintingBoard* board = nullptr;
    std::vector<std::string> sounds;
};

// Level 0, the cup (5 x 5, two clue places), rows 0..4:  #####  #...#  #####  .###.  ..#..
TEST_F(InvisiblePaintingBoardTest, ADragPaintsItsStartingRowAndTheCluesShowHowTheLineStands) {
    Load(0);
    ASSERT_EQ(board->FIELD_SIZE, 5);
    ASSERT_EQ(board->Model().RowClues(0), (std::vector<int>{0, 5}));
    EXPECT_EQ(RowDigitSprite(1, 0).texture, board->NotEnoughDigits[5].texture);

    // Row 0 painted whole by one stroke that then wanders down into row 1: only row 0 paints.
    Stroke({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {3, 1}});
    EXPECT_EQ(Marks(), "#.... #.... #.... #.... #.... ");
    EXPECT_EQ(RowDigitSprite(1, 0).texture, board->CorrectDigits[5].texture);
    InvisiblePaintingDigitSlot* clue = board->RowDigitAt(1, 0);
    EXPECT_TRUE(clue->Highlight.Get()->gameObject().activeSelf()) << "a line that comes right flashes";
    Step(20);
    EXPECT_FALSE(clue->Highlight.Get()->gameObject().activeSelf()) << "the flash ends after 0.2 s";
    EXPECT_FALSE(board->RowDigitAt(0, 0)->Digit.Get()->gameObject().activeSelf()) << "a 0 place shows nothing";

    // A press on a marked cell unmarks, and its drag unmarks only along the same row.
    Stroke({{2, 0}, {3, 0}, {3, 1}});
    EXPECT_EQ(Marks(), "#.... #.... ..... ..... #.... ");
    EXPECT_EQ(RowDigitSprite(1, 0).texture, board->NotEnoughDigits[5].texture) << "runs 2 1 against 5";

    // Row 4 wants a single cell; two marks there are too many.
    Stroke({{1, 4}, {2, 4}});
    EXPECT_EQ(RowDigitSprite(1, 4).texture, board->ToManyDigits[1].texture);
    EXPECT_EQ(window->wins.size(), 0u);
    EXPECT_TRUE(sounds.empty()) << "the board plays no sound of its own";
}

TEST_F(InvisiblePaintingBoardTest, TheWinComesOnTheLiftOnceAndRevealsThePicture) {
    Load(0);
    const char* rows[] = {"#####", "#...#", "#####", ".###.", "..#.."};
    // Everything but the last cell, then a press on it that the test holds down.
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i) {
            if (rows[j][i] == '#' && !(i == 2 && j == 4)) {
                Tap(i, j);
            }
        }
    }
    engine().input().PointerDown(0, CellPoint(2, 4));
    Step(3);
    EXPECT_TRUE(Marked(2, 4));
    EXPECT_EQ(window->wins.size(), 0u) << "no win while the finger is down";
    engine().input().PointerUp(0, CellPoint(2, 4));
    Step();
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_TRUE(MinigameBase::_completed);
    Step(30);
    for (int j = 0; j < 5; ++j) {
        EXPECT_FLOAT_EQ(board->RowDigitAt(1, j)->Digit.Get()->color.a, 0) << "row clues fade away";
        for (int i = 0; i < 5; ++i) {
            InvisiblePaintingFieldSlot* cell = board->FieldSlotAt(i, j);
            const bool picture = rows[j][i] == '#';
            EXPECT_FLOAT_EQ(cell->Back.Get()->color.a, picture ? 1 : 0) << i << "," << j;
            EXPECT_EQ(cell->Checkmark.Get()->activeSelf(), picture) << i << "," << j;
        }
    }
    // Input after the win changes nothing and never wins twice.
    Tap(1, 1);
    Step(5);
    EXPECT_FALSE(Marked(1, 1));
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_EQ(sounds, std::vector<std::string>{MinigameBase::CompletedSound});
}

TEST_F(InvisiblePaintingBoardTest, RestartClearsTheMarksAndUndoesTheReveal) {
    Load(1);
    ASSERT_TRUE(Solve(1));
    Step(30);
    board->RestartMinigame();
    Step(15);
    EXPECT_FALSE(MinigameBase::_completed);
    EXPECT_EQ(Marks(), "..... ..... ..... ..... ..... ");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(board->FieldSlotAt(i, 0)->Back.Get()->color.a, 1);
        EXPECT_FALSE(board->FieldSlotAt(i, 0)->Checkmark.Get()->activeSelf());
    }
    for (int j = 0; j < 5; ++j) {
        InvisiblePaintingDigitSlot* clue = board->RowDigitAt(0, j);
        EXPECT_FLOAT_EQ(clue->Digit.Get()->color.a, 1);
        EXPECT_EQ(clue->Digit.Get()->gameObject().activeSelf(), clue->Number != 0);
    }
    ASSERT_TRUE(Solve(1)) << "the restarted level plays to a win again";
    EXPECT_EQ(window->wins.size(), 2u);
}

TEST_F(InvisiblePaintingBoardTest, TheSkipPaintsThePictureAndWinsAtOnce) {
    Load(3);
    Tap(0, 0);
    board->SkipMinigame();
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_TRUE(board->_skipped);
    Step(30);
    const rw::minigames::InvisiblePaintingModel& model = board->Model();
    for (int i = 0; i < board->FIELD_SIZE; ++i) {
        for (int j = 0; j < board->FIELD_SIZE; ++j) {
            EXPECT_EQ(board->FieldSlotAt(i, j)->Checkmark.Get()->activeSelf(), model.IsPicture(i, j)) << i << "," << j;
        }
    }
    EXPECT_EQ(sounds, std::vector<std::string>{MinigameBase::SkippedSound});
}

// One board for level after level: grids of the same size are reused in place, another size
// draws from the pools first, and pieces are only created for the largest level's needs.
TEST_F(InvisiblePaintingBoardTest, ABoardReusedForOtherLevelsKeepsItsPiecesPooled) {
    auto activeNamed = [this](const std::string& name) {
        int n = 0;
        for (eng::GameObject* child : board->gameObject().children()) {
            n += child->name() == name && child->activeSelf() ? 1 : 0;
        }
        return n;
    };
    Load(0); // 5 x 5, D 2
    const int small = board->CreatedPieces();
    EXPECT_EQ(small, 25 + 2 * 5 * 2);
    InvisiblePaintingFieldSlot* first = board->FieldSlotAt(0, 0);
    Load(2); // 5 x 5, D 2 again
    EXPECT_EQ(board->FieldSlotAt(0, 0), first) << "same sizes: the pieces stay in place";
    EXPECT_EQ(board->CreatedPieces(), small);
    Load(9); // 10 x 10, D 4
    EXPECT_EQ(board->CreatedPieces(), 100 + 2 * 10 * 4);
    EXPECT_EQ(activeNamed("slot"), 100);
    EXPECT_EQ(activeNamed("digit"), 80);
    Load(4); // 7 x 7, D 2
    Load(9);
    EXPECT_EQ(board->CreatedPieces(), 180) << "the pools serve every later level";
    Load(0);
    EXPECT_EQ(activeNamed("slot"), 25);
    EXPECT_EQ(activeNamed("digit"), 20);
    EXPECT_EQ(window->wins.size(), 0u);
}

// The road the window takes: the bundle named after the kind, its template of the same name,
// built with the game's own registry.
TEST_F(InvisiblePaintingBoardTest, TheBundleGivesTheBoardTheWindowAsksFor) {
    rwtest::RegisterShippedComponentTypes();
    rw::minigames::RegisterMinigamesModule();
    const std::string name = "InvisiblePaintingminigame";
    auto task = rw::core::BundlesManager::Instance()->LoadAsset<rw::core::BundleTemplate>(name, name);
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }, 20, "the bundle"));
    ASSERT_FALSE(task.IsFaulted());
    ASSERT_NE(task.Result(), nullptr);
    eng::GameObject* object = task.Result()->Instantiate(&window->gameObject());
    ASSERT_NE(object, nullptr);
    auto* other = object->GetComponent<InvisiblePaintingBoard>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->CorrectDigits.size(), 11u) << "a picture for every number up to 10";
    other->ReloadFromData(9);
    EXPECT_EQ(other->CreatedPieces(), 180);
    EXPECT_NE(other->FieldSlotAt(9, 9), nullptr);
}

TEST_F(InvisiblePaintingBoardTest, AnEmptyPictureIsWonAsItLoads) {
    board->LevelData = {};
    board->LevelData.FieldSize = 3;
    board->LevelData.DigitsSize = 1;
    board->ReloadFromData();
    board->CheckWinCondition();
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_FALSE(board->RowDigitAt(0, 0)->Digit.Get()->gameObject().activeSelf()) << "its clue places hold 0";
}

TEST_F(InvisiblePaintingBoardTest, ALevelOutsideTheListShowsLevelZeroWithAWarning) {
    log.ExpectWarning(InvisiblePaintingBoard::NoSuchLevelText);
    Load(999);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "nonogram: no level 999"));
    EXPECT_EQ(board->FIELD_SIZE, 5);
    EXPECT_EQ(board->Model().RowClues(1), (std::vector<int>{1, 1}));
}

// One case per shipped level, so that the levels are solved side by side.
class PaintingSolverLevels : public InvisiblePaintingBoardTest, public testing::WithParamInterface<int> {};

TEST_P(PaintingSolverLevels, TheBotsSolverPaintsTheShippedLevel) {
    const int level = GetParam();
    ASSERT_LT(level, rw::minigames::MiniGamesLevelsContainer::Shipped().LevelsCount(
                         rw::minigames::EMinigameType::InvisiblePainting));
    Load(level);
    EXPECT_TRUE(Solve(level)) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(Shipped, PaintingSolverLevels, testing::Range(0, 10));

// Every level at the sizes the game is played at, inside the window's scale and beside
// stand-ins for the window's button group and skip button: the whole board stays on the
// screen and clear of both. With RUNEWICK_LAYOUT_FRAMES set to a folder each level is drawn
// there half played (nonogram_level_NN_WxH.png), so its three clue looks show.
TEST_F(InvisiblePaintingBoardTest, EveryLevelFitsTheScreenBesideTheWindowsButtons) {
    struct Size {
        int width, height;
    };
    auto standIn = [&](const char* name, eng::Vec2 at, eng::Vec2 size) {
        eng::GameObject* o = engine().CreateGameObject(name, &window->gameObject());
        eng::RectTransform::Of(*o)->SetSizeDelta(size);
        eng::RectTransform::Of(*o)->SetAnchoredPosition(at);
        o->AddComponent<eng::UiImage>()->color = {0.35f, 0.35f, 0.4f, 1};
        return eng::RectTransform::Of(*o);
    };
    // The window's button group (three round buttons in a column, at its 1.2 scale for this
    // board) and its skip button.
    eng::RectTransform* buttons = standIn("ButtonsStandIn", board->ButtonsPos, {130, 400});
    eng::RectTransform* skip = standIn("SkipStandIn", board->SkipButtonPos, {220, 90});
    for (const Size size : {Size{1920, 1080}, Size{1280, 720}, Size{1024, 768}}) {
        eng::UiSystem::SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
        const eng::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        for (int level = 0; level < 10; ++level) {
            Load(level);
            // The top rows as the picture has them, one wrong mark below: all three looks.
            const auto& model = board->Model();
            for (int j = 0; j < board->FIELD_SIZE / 2; ++j) {
                for (int i = 0; i < board->FIELD_SIZE; ++i) {
                    if (model.IsPicture(i, j)) {
                        Tap(i, j);
                    }
                }
            }
            Tap(0, board->FIELD_SIZE - 1);
            Step(20);
            eng::Canvas::ForceUpdateCanvases();
            const eng::Rect group = buttons->GetScreenRect();
            const eng::Rect skipRect = skip->GetScreenRect();
            for (eng::GameObject* child : board->gameObject().children()) {
                if (!child->activeSelf()) {
                    continue;
                }
                const eng::Rect r = eng::RectTransform::Of(*child)->GetScreenRect();
                const bool inside = r.x >= screen.x && r.y >= screen.y && r.x + r.width <= screen.width &&
                                    r.y + r.height <= screen.height;
                auto clear = [&](const eng::Rect& b) {
                    return r.x + r.width <= b.x || b.x + b.width <= r.x || r.y + r.height <= b.y || b.y + b.height <= r.y;
                };
                EXPECT_TRUE(inside && clear(group) && clear(skipRect))
                    << "level " << level << " at " << size.width << "x" << size.height << ": " << child->name()
                    << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            }
            char name[64];
            std::snprintf(name, sizeof name, "nonogram_level_%02d_%dx%d.png", level, size.width, size.height);
            Draw(size.width, size.height, name);
        }
    }
    // The reveal after a skip: the picture alone on its frame.
    board->SkipMinigame();
    Step(30);
    Draw(1024, 768, "nonogram_level_09_revealed_1024x768.png");
}

} // namespace
