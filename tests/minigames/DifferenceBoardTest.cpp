// The spot-the-difference board built from its bundle's template over the shipped pictures, under
// a stand-in window scaled as the minigame window scales it, played through pointer taps at
// screen points: a find from either copy, the fade, the counter and the effect, the win reaching
// the window once, restart, skip, a second level on the same board, and the bot's solver on
// every shipped picture. With RUNEWICK_LAYOUT_FRAMES set to a folder, the layout case writes
// each picture at each screen size there (difference_<picture>_<w>x<h>.png).

#include "minigames/difference/DifferenceBoard.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTemplates.h"
#include "minigames/MiniGamesLevelsContainer.h"
#include "tests/support/Harness.h"
#include "tests/support/MinigameHost.h"
#include "tests/support/ScreenRects.h"
#include "tools/gamebot/minigames/DifferenceSolver.h"
#include "ui/WindowFlow.h"

namespace {

using rw::minigames::DifferenceBoard;
using rw::minigames::DifferenceUIButton;
using rw::minigames::MinigameBase;

class DifferenceBoardTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host.emplace(engine());
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::minigames::RegisterDifferenceBoardComponents(registry);
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });
        random.Seed(7);
        window = &host->window();
        board = host->MakeBoard<DifferenceBoard>("Differenceminigame", &registry);
        ASSERT_NE(board, nullptr);
        board->random = &random;
        Step(1);
    }

    void TearDown() override {
        rw::ui::SetUiSoundPlayer(nullptr);
        host.reset();
        EngineTest::TearDown();
    }

    void Load(int level) {
        board->ReloadFromData(level);
        Step(1);
    }

    // The bot's finger: a tap through the engine's pointer input.
    struct BoardFinger : rw::gamebot::Finger {
        DifferenceBoardTest* test;
        explicit BoardFinger(DifferenceBoardTest* t) : test(t) {}
        void Tap(eng::Vec2 at) override { test->TapAt(at); }
    };

    void TapAt(eng::Vec2 at) {
        engine().input().PointerMove(at);
        Step(1);
        engine().input().PointerDown(0, at);
        Step(1);
        engine().input().PointerUp(0, at);
        Step(1);
    }
    static eng::Vec2 Centre(eng::GameObject& o) {
        const eng::Rect r = eng::RectTransform::Of(o)->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    DifferenceUIButton& Item(int picture, size_t k) { return *board->Items(picture)[k].Get(); }
    // Taps where copy `picture` of item k stands.
    void TapItem(int picture, size_t k) { TapAt(Centre(Item(picture, k).gameObject())); }
    // The copy of item k that the player sees (the other one is the hidden copy).
    int ShownCopy(size_t k) { return Item(0, k).IsVisible() ? 0 : 1; }
    float Alpha(int picture, size_t k) {
        return Item(picture, k).gameObject().GetComponent<eng::UiImage>()->color.a;
    }
    std::string Counter() { return board->ItemsFounded.Get()->text; }
    int Sounds(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    int Effects(int picture) {
        int n = 0;
        eng::Transform& t = board->PictureObject(picture)->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            n += t.GetChild(i)->gameObject().name() == "DifferenceFoundEffect" ? 1 : 0;
        }
        return n;
    }
    int ObjectsUnder(eng::GameObject& o) {
        int n = 1;
        for (int i = 0; i < o.transform().childCount(); ++i) {
            n += ObjectsUnder(o.transform().GetChild(i)->gameObject());
        }
        return n;
    }
    int Levels() const {
        return rw::minigames::MiniGamesLevelsContainer::Shipped().differenceMinigGameLevelsAmount;
    }

    eng::ComponentTypeRegistry registry;
    eng::Random random;
    std::optional<rwtest::MinigameHost> host;
    rwtest::StandInMinigameWindow* window = nullptr;
    DifferenceBoard* board = nullptr;
    std::vector<std::string> sounds;
};

// A tap on either copy finds the item once: both copies stop taking taps, the shown copy fades
// out in a quarter second, the counter and the sound follow, and the effect plays in the
// picture that shows the item and is gone 3 s later.
TEST_F(DifferenceBoardTest, ATapOnEitherCopyFindsTheItemOnce) {
    Load(0);
    const int all = board->Puzzle().AllItemsCount();
    ASSERT_GE(all, 2);
    EXPECT_EQ(Counter(), "0 / " + std::to_string(all));
    for (size_t k = 0; k < 2; ++k) {
        const int shown = ShownCopy(k);
        const int tapped = k == 0 ? 1 - shown : shown; // the hidden copy first, then a shown one
        const int effects = Effects(shown);
        TapItem(tapped, k);
        EXPECT_EQ(Counter(), std::to_string(k + 1) + " / " + std::to_string(all));
        EXPECT_FALSE(Item(0, k).IsActive());
        EXPECT_FALSE(Item(1, k).IsActive());
        EXPECT_EQ(Effects(shown), effects + 1) << "the effect plays where the item shows";
        EXPECT_GT(Alpha(shown, k), 0.5f) << "the fade takes a quarter second";
        Step(20); // a third of a second
        EXPECT_FLOAT_EQ(Alpha(shown, k), 0.0f) << "the shown copy fades out";
        // A second tap on either copy of a found item does nothing.
        TapItem(0, k);
        TapItem(1, k);
        EXPECT_EQ(Counter(), std::to_string(k + 1) + " / " + std::to_string(all));
    }
    EXPECT_EQ(Sounds(DifferenceBoard::CollectSound), 2);
    EXPECT_EQ(window->wins.size(), 0u);
    Step(3 * 60);
    EXPECT_EQ(Effects(0) + Effects(1), 0) << "the effects are destroyed after 3 s";
    // An effect still playing goes with its picture when the board loads the next one.
    TapItem(0, 2);
    Load(1);
    EXPECT_EQ(Effects(0) + Effects(1), 0);
}

// The last find wins once; taps after it do nothing; a restart shows every item again with the
// same hidden copies, and the picture can be won again.
TEST_F(DifferenceBoardTest, TheLastFindWinsOnceAndARestartPlaysTheSamePictureAgain) {
    Load(1);
    const size_t all = board->Items(0).size();
    std::vector<bool> hidden;
    for (size_t k = 0; k < all; ++k) {
        hidden.push_back(!Item(0, k).IsVisible());
        TapItem(static_cast<int>(k % 2), k);
    }
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_EQ(window->LastWinner(), board);
    EXPECT_TRUE(MinigameBase::_completed);
    EXPECT_EQ(Sounds(MinigameBase::CompletedSound), 1);
    board->RestartMinigame();
    Step(1);
    EXPECT_EQ(Counter(), "0 / " + std::to_string(all));
    for (size_t k = 0; k < all; ++k) {
        EXPECT_EQ(!Item(0, k).IsVisible(), hidden[k]) << "the hidden copies stay as drawn";
        EXPECT_FLOAT_EQ(Alpha(hidden[k] ? 1 : 0, k), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(hidden[k] ? 0 : 1, k), 0.0f);
        EXPECT_TRUE(Item(0, k).IsActive() && Item(1, k).IsActive());
    }
    for (size_t k = 0; k < all; ++k) {
        TapItem(1, k);
    }
    EXPECT_EQ(window->wins.size(), 2u);
    TapItem(0, 0);
    EXPECT_EQ(window->wins.size(), 2u);
}

// A skip wins at once with the skipped sound and leaves the pictures as they were; the next load
// of the same board plays a real win with the completion sound.
TEST_F(DifferenceBoardTest, ASkipWinsAtOnceAndTapsAfterItDoNothing) {
    Load(2);
    board->SkipMinigame();
    EXPECT_EQ(window->wins.size(), 1u);
    EXPECT_EQ(Sounds(MinigameBase::SkippedSound), 1);
    TapItem(0, 0);
    EXPECT_EQ(Counter(), "0 / " + std::to_string(board->Items(0).size()));
    Load(0);
    for (size_t k = 0; k < board->Items(0).size(); ++k) {
        TapItem(0, k);
    }
    EXPECT_EQ(window->wins.size(), 2u);
    EXPECT_EQ(Sounds(MinigameBase::CompletedSound), 1);
}

// One board serves every level: a load replaces the picture, draws the hidden copies anew and
// reuses the pooled item objects, so loading every level twice makes no object beyond the
// largest picture's; a level past the list leaves the board as it was.
TEST_F(DifferenceBoardTest, OneBoardServesEveryLevelWithoutGrowing) {
    ASSERT_GE(Levels(), 10);
    size_t largest = 0;
    for (int level = 0; level < Levels(); ++level) {
        Load(level);
        largest = std::max(largest, board->Items(0).size());
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(board->PictureObject(p)->name(), "Picture_" + std::to_string(p));
            for (size_t k = 0; k < board->Items(p).size(); ++k) {
                EXPECT_EQ(Item(p, k).AName, board->Puzzle().Picture()->Items[k].Name);
                EXPECT_TRUE(Item(p, k).IsActive());
            }
        }
        for (eng::GameObject* front : {board->Divider.Get(), board->Frame.Get(), board->NumbersPlate.Get()}) {
            EXPECT_LT(board->PictureObject(1)->transform().GetSiblingIndex(),
                      front->transform().GetSiblingIndex())
                << front->name() << " stays in front of the pictures";
        }
    }
    const int objects = ObjectsUnder(board->gameObject());
    for (int level = Levels() - 1; level >= 0; --level) {
        Load(level);
    }
    EXPECT_EQ(ObjectsUnder(board->gameObject()), objects);
    // 2 pictures x (picture + background + the largest picture's items), the board and its
    // decoration.
    EXPECT_LE(static_cast<size_t>(objects), 2 * (2 + largest) + 12);
    // The first find of level 0, then a level that does not exist.
    TapItem(0, 0);
    const std::string before = Counter();
    log.ExpectWarning("[Difference] no picture for level");
    Load(Levels());
    EXPECT_EQ(Counter(), before);
    EXPECT_EQ(
        board->Puzzle().Picture()->Name,
        rw::minigames::MiniGamesLevelsContainer::Shipped().differencePictures.DifferenceLevels[0]->Name);
}

// The bot's solver, which knows only the level file and what the screen shows, wins every shipped
// picture through the board's own taps, and again after a restart.
TEST_F(DifferenceBoardTest, TheBotSolvesEveryShippedPicture) {
    BoardFinger finger(this);
    rw::gamebot::DifferenceSolver solver;
    ASSERT_TRUE(solver.LoadShippedLevels());
    for (int level = 0; level < Levels(); ++level) {
        Load(level);
        const size_t wins = window->wins.size();
        EXPECT_TRUE(solver.Solve(engine(), finger)) << "level " << level << ": " << Counter();
        EXPECT_EQ(window->wins.size(), wins + 1) << "level " << level;
        EXPECT_FALSE(solver.Step(engine(), finger)) << "nothing is left to tap";
    }
    board->RestartMinigame();
    EXPECT_TRUE(solver.Solve(engine(), finger));
}

// Every picture at the screen sizes the game is played at, one find made: the pictures, their
// frames, the counter plate and the find's effect lie on the screen, and the two copies do not
// overlap.
TEST_F(DifferenceBoardTest, EveryPictureFitsTheScreenAtEverySize) {
    const char* folder = std::getenv("RUNEWICK_LAYOUT_FRAMES");
    for (const rwtest::ScreenSize size :
         {rwtest::ScreenSize{1920, 1080}, rwtest::ScreenSize{1280, 720}, rwtest::ScreenSize{1024, 768}}) {
        host->Screen(size);
        const eng::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        for (int level = 0; level < Levels(); ++level) {
            Load(level);
            // One find, drawn while its effect plays.
            TapItem(ShownCopy(0), 0);
            Step(8);
            eng::Canvas::ForceUpdateCanvases();
            const std::string where = rwtest::Name(size) + " level " + std::to_string(level);
            std::vector<eng::Rect> rects;
            for (const char* path :
                 {"Picture_0", "Picture_1", "Frame/FrameLeft", "Frame/FrameRight", "NumbersPlate"}) {
                eng::GameObject* part = board->gameObject().FindChild(path);
                ASSERT_NE(part, nullptr) << path;
                rects.push_back(eng::RectTransform::Of(*part)->GetScreenRect());
                EXPECT_TRUE(rwtest::Inside(rects.back(), screen))
                    << where << ": " << path << " at " << rwtest::Describe(rects.back())
                    << " leaves the screen";
            }
            EXPECT_FALSE(rwtest::Overlap(rects[0], rects[1])) << where;
            eng::GameObject* effect = board->PictureObject(ShownCopy(0))->FindChild("DifferenceFoundEffect");
            ASSERT_NE(effect, nullptr) << where;
            EXPECT_TRUE(rwtest::Inside(eng::RectTransform::Of(*effect)->GetScreenRect(), screen)) << where;
            if (folder) {
                eng::SoftwareRenderer renderer(size.width, size.height);
                eng::DrawList list;
                eng::RenderSystem::Current().BuildFrame(list, renderer.size());
                renderer.Render(list, {0.1f, 0.08f, 0.12f, 1});
                const auto file =
                    std::filesystem::path(folder) /
                    ("difference_" + board->Puzzle().Picture()->Name + "_" + rwtest::Name(size) + ".png");
                EXPECT_TRUE(eng::WritePng(file, renderer.image())) << file;
            }
        }
    }
}

} // namespace
