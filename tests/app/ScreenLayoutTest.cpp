// The real game, headless, over the shipped assets, at the window sizes it is played at (and a
// screen wider than 16:9): the interface's canvas keeps the design's width and height, every
// window the flow builds in the main menu and on the board, placed where it shows, keeps its
// drawn elements on the screen, and no two of them lie partly over each other (one may stand
// wholly on another, as a label on its panel). The few overlaps meant to be are listed with
// their reasons. Elements are measured by their screen rectangles.
//
// With RUNEWICK_LAYOUT_FRAMES set to a folder, each window is also drawn there by the software
// renderer (<scene>_<window>_<w>x<h>.png), for a look at what the rectangles say.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hud/LevelCompletionBar.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/ScreenRects.h"
#include "ui/LayoutFile.h"
#include "ui/UICreator.h"

namespace {

using rwtest::Describe;
using rwtest::Inside;
using rwtest::Overlap;

using rw::core::UIConsts;

struct Element {
    std::string path; // from the window's root
    eng::Rect rect;   // screen pixels
};

// Overlaps meant to be: a window ("*" for any), and patterns of the paths of the two elements
// that may lie partly over each other there (fnmatch patterns; "*" spans path parts).
struct MeantOverlap {
    const char* window;
    const char* first;
    const char* second;
    const char* reason;
};

constexpr MeantOverlap kMeantOverlaps[] = {
    {"match_3_main_menu", "PowerUpsPanel/*Container/PowerUp*Counter*", "PowerUpsPanel/*Container/*",
     "a power-up's count badge sits on its button's corner"},
    {"match_3_main_menu", "PowerUpsPanel/*Container/PowerUp*Add", "PowerUpsPanel/*Container/*",
     "the buy badge takes the count badge's place on the button's corner"},
    {"match_3_main_menu", "ResourcesDock/*/Back", "ResourcesDock/*/Front", "a resource's icon is two coins, one over the other"},
    {"match_3_main_menu", "LevelCompletionBar/Track/Filler", "*",
     "the filler slides inside its track's mask and is not drawn outside it"},
    {"match_3_main_menu", "StartLevelAnim/*", "*", "the level's opening banner crosses the screen for a moment"},
    {"match_3_main_menu", "SequenceDock/Slots/SequenceMarker", "SequenceDock/Slots/*",
     "the marker's ring is a little larger than the slot it marks"},
    {"main_menu", "CastlesToggle/Button_*/Number", "CastlesToggle/Button_*", "a castle's number sits on its button's corner"},
    {"main_menu", "QuestsPanel/*/Alert*", "QuestsPanel/*", "a quest's alert badge sits on its tab's corner"},
    {"main_menu", "RestorePanel/Counter*", "RestorePanel/Back", "the restorations-left badge sits on the panel's corner"},
    {"main_menu", "RestorePanel/ItemsContainer/*/PriceGroup*", "RestorePanel/ItemsContainer/*/Frame",
     "an item's price tag hangs on its frame's bottom edge"},
};

bool Meant(const std::string& window, const Element& a, const Element& b) {
    const auto matches = [](const char* pattern, const std::string& text) {
        return fnmatch(pattern, text.c_str(), 0) == 0;
    };
    for (const MeantOverlap& m : kMeantOverlaps) {
        if (!matches(m.window, window)) {
            continue;
        }
        if ((matches(m.first, a.path) && matches(m.second, b.path)) ||
            (matches(m.first, b.path) && matches(m.second, a.path))) {
            return true;
        }
    }
    return false;
}

bool Draws(const eng::GameObject& object) {
    if (const auto* text = object.GetComponent<eng::Text>()) {
        return text->enabled() && !text->text.empty() && text->color.a > 0;
    }
    const auto* graphic = object.GetComponent<eng::Graphic>();
    return graphic && graphic->enabled() && graphic->color.a > 0;
}

// The drawn elements under an object whose own active flags (not its parents') say it shows;
// a group faded out to nothing (a fold-out row while folded) draws none.
void Collect(const eng::GameObject& object, const std::string& path, std::vector<Element>& out) {
    if (!object.activeSelf()) {
        return;
    }
    if (const auto* group = object.GetComponent<eng::CanvasGroup>(); group && group->alpha <= 0) {
        return;
    }
    if (Draws(object)) {
        if (const auto* rect = object.GetComponent<eng::RectTransform>()) {
            out.push_back({path, rect->GetScreenRect()});
        }
        if (const auto* text = object.GetComponent<eng::Text>()) {
            EXPECT_EQ(text->VisibleText(), text->text) << path << " is cut off by its box";
        }
    }
    for (const eng::GameObject* child : object.children()) {
        Collect(*child, path.empty() ? child->name() : path + "/" + child->name(), out);
    }
}

using Size = rwtest::ScreenSize;
using rwtest::Name;

class ScreenLayout : public rwtest::ShippedGameTest, public testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        eng::UiSystem::SetScreenSize({static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    }
    void TearDown() override {
        eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
        ShippedGameTest::TearDown();
    }

    // Every window the scene's builder made, each placed where it shows: on screen, elements
    // apart. A window of the flow's record for the scene that was not built fails, and so does a
    // canvas that does not hold the design's width and height.
    void CheckTheScenesWindows(std::string_view sceneName) {
        auto* creator = engine().FindObjectOfType<rw::ui::UICreator>();
        ASSERT_NE(creator, nullptr);
        const auto& scenes = Root().GameFlow->ScenesData();
        const auto scene = scenes.find(sceneName);
        ASSERT_NE(scene, scenes.end());
        // A form without a layout file comes from elsewhere (its owner makes it when needed).
        for (const rw::core::FormData& form : scene->second.Forms) {
            if (!form.Dynamic && eng::Assets::Exists(rw::ui::LayoutFile::AssetPath(form.Name))) {
                EXPECT_TRUE(creator->GetFormByID(form.Id)) << form.Name << " was not built";
            }
        }
        const eng::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        // The canvas keeps the design's whole width and height: on a wider screen it widens (its
        // reference with it), on a narrower one it grows taller.
        ASSERT_TRUE(creator->CurrentCanvas() && creator->UIRect());
        const auto* scaler = creator->CurrentCanvas()->gameObject().GetComponent<eng::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        const float aspect = screen.width / screen.height;
        EXPECT_NEAR(scaler->referenceResolution.x, std::max(UIConsts::DESIGN_RESOLUTION.x, UIConsts::DESIGN_RESOLUTION.y * aspect), 0.5f);
        EXPECT_NEAR(scaler->referenceResolution.y, UIConsts::DESIGN_RESOLUTION.y, 0.5f);
        const eng::Rect canvas = creator->UIRect()->rect();
        EXPECT_GE(canvas.width, UIConsts::DESIGN_RESOLUTION.x - 0.5f) << Describe(canvas);
        EXPECT_GE(canvas.height, UIConsts::DESIGN_RESOLUTION.y - 0.5f) << Describe(canvas);
        EXPECT_NEAR(canvas.width / canvas.height, aspect, 0.01f) << Describe(canvas);

        // The windows of the scene's layouts and of its template cache.
        std::vector<std::pair<std::string, eng::GameObject*>> windows;
        for (const auto& [name, handle] : creator->UIList()) {
            windows.emplace_back(name, handle.Get());
        }
        for (const auto& [id, handle] : creator->PrefabCacheUIList()) {
            if (eng::GameObject* window = handle.Get()) {
                windows.emplace_back(window->name(), window);
            }
        }
        for (const auto& [name, window] : windows) {
            if (!window) {
                continue;
            }
            SCOPED_TRACE(std::string(sceneName) + " " + name + " at " + Name(GetParam()));
            eng::RectTransform* root = eng::RectTransform::Of(*window);
            ASSERT_NE(root, nullptr);
            // A window waits off the screen (a screen height above its place) until it slides in.
            const eng::Vec2 parked = root->anchoredPosition();
            const bool wasActive = window->activeSelf();
            if (!Overlap(root->GetScreenRect(), screen)) {
                root->SetAnchoredPosition({0, 0});
                eng::Canvas::ForceUpdateCanvases();
            }

            std::vector<Element> elements;
            Collect(*window, "", elements);
            for (size_t i = 0; i < elements.size(); ++i) {
                const Element& a = elements[i];
                EXPECT_TRUE(Inside(a.rect, screen)) << a.path << " at " << Describe(a.rect) << " leaves the screen";
                for (size_t j = i + 1; j < elements.size(); ++j) {
                    const Element& b = elements[j];
                    if (Overlap(a.rect, b.rect) && !Inside(a.rect, b.rect) && !Inside(b.rect, a.rect) &&
                        !Meant(name, a, b)) {
                        ADD_FAILURE() << a.path << " at " << Describe(a.rect) << " lies partly over " << b.path
                                      << " at " << Describe(b.rect);
                    }
                }
            }
            if (const char* folder = std::getenv("RUNEWICK_LAYOUT_FRAMES")) {
                DrawFrame(*window, std::filesystem::path(folder) /
                                       (std::string(sceneName) + "_" + name + "_" + Name(GetParam()) + ".png"));
            }
            root->SetAnchoredPosition(parked);
            window->SetActive(wasActive);
        }
    }

    void DrawFrame(eng::GameObject& window, const std::filesystem::path& file) {
        window.SetActive(true);
        eng::Canvas::ForceUpdateCanvases();
        eng::SoftwareRenderer renderer(GetParam().width, GetParam().height);
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, renderer.size());
        renderer.Render(list, {0, 0, 0, 1});
        EXPECT_TRUE(eng::WritePng(file, renderer.image())) << file;
    }
};

TEST_P(ScreenLayout, TheMainMenusWindowsStayOnTheScreenAndClearOfEachOther) {
    SavePlayer(12, true);
    StartInTheMainMenu();
    // The chain has shown the menu's element sets once it is done; then they have slid in.
    ASSERT_TRUE(RunUntil([&] { return !Root().ChainController->isWorking; }, 600, "the menu's chain"));
    Step(120);
    CheckTheScenesWindows("MainMenu");
}

TEST_P(ScreenLayout, TheBoardsWindowsStayOnTheScreenAndClearOfEachOther) {
    SavePlayer(12, true);
    StartInTheMainMenu();
    EnterTheBoard();
    // The battle overlay has put its pieces away and the HUD's docks have come in.
    Step(180);
    // The completion bar where it stands while a level's gold is left.
    auto* bar = engine().FindObjectOfType<rw::hud::LevelCompletionBar>();
    ASSERT_NE(bar, nullptr);
    auto* barRect = eng::RectTransform::Of(bar->gameObject());
    barRect->SetAnchoredPosition({barRect->anchoredPosition().x, bar->openedPosition.y});
    CheckTheScenesWindows("GameBoardScene");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout, testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}, Size{2560, 1080}),
                         [](const testing::TestParamInfo<Size>& info) { return Name(info.param); });

} // namespace
