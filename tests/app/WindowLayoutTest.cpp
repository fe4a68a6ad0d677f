// The real game, headless, over the shipped assets: every window a player opens, opened the
// game's own way (the flow's open request, the owner's call, the button that opens it), at the
// window sizes the game is played at and a screen wider than 16:9. Once it has slid in, every
// drawn element of the window lies on the screen (a shade may cover all of it), no text runs
// into another text or partly over a button of the same window, and the window's close or back
// button is on the screen and is what a tap on its middle reaches. The few overlaps meant to be
// are listed with their reasons. Each case draws one frame with the software renderer; with
// RUNEWICK_LAYOUT_FRAMES set to a folder the frame is written there (window_<case>_<w>x<h>.png).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "castles/EventCastleRewardPopupScript.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Templates.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/services/StoreService.h"
#include "hud/CaveBattleWindowUIController.h"
#include "hud/RunningLevel.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "meta/DialoguesController.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameSkipWindowUIController.h"
#include "minigames/MinigameWindow.h"
#include "engine/ui/UiImage.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/UISetsChangerReplayOutro.h"
#include "meta/quests/QuestController.h"
#include "meta/quests/QuestWindowUIController.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/ScreenRects.h"
#include "ui/BaseUIController.h"
#include "ui/CheckScreenSafeArea.h"
#include "ui/UIButton.h"
#include "ui/UICreator.h"

namespace {

namespace EventKeys = rw::core::EventKeys;
using rw::core::UIConsts;
using rwtest::Describe;
using rwtest::Inside;
using rwtest::Overlap;
using FORM_ID = UIConsts::FORM_ID;

struct Element {
    std::string path; // from the window's root
    eng::Rect rect;   // screen pixels
    bool text = false;
    bool button = false;
};

// Overlaps meant to be: a window case ("*" for any) and fnmatch patterns of the two elements'
// paths.
struct MeantOverlap {
    const char* window;
    const char* first;
    const char* second;
    const char* reason;
};

const MeantOverlap kMeantOverlaps[] = {
    {"LevelSummary", "*/ATextRim", "*/AText", "a badge letter's rim is the same letter drawn behind it, a little offset"},
    {"Minigame*", "MinigameButtons/InfoPopup*", "*minigame/*",
     "a kind's first puzzle opens with its explanation over the board, until the player closes it"},
};

bool Meant(const std::string& window, const Element& a, const Element& b) {
    const auto matches = [](const char* pattern, const std::string& text) {
        return fnmatch(pattern, text.c_str(), 0) == 0;
    };
    for (const MeantOverlap& m : kMeantOverlaps) {
        if (matches(m.window, window) && ((matches(m.first, a.path) && matches(m.second, b.path)) ||
                                          (matches(m.first, b.path) && matches(m.second, a.path)))) {
            return true;
        }
    }
    return false;
}

std::optional<eng::Rect> Clip(const eng::Rect& r, const std::optional<eng::Rect>& clip) {
    if (!clip) {
        return r;
    }
    const float x0 = std::max(r.x, clip->x);
    const float y0 = std::max(r.y, clip->y);
    const float x1 = std::min(r.x + r.width, clip->x + clip->width);
    const float y1 = std::min(r.y + r.height, clip->y + clip->height);
    if (x1 - x0 <= 0.5f || y1 - y0 <= 0.5f) {
        return std::nullopt;
    }
    return eng::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Where a text's letters go: its lines' extent, placed in its rectangle by its alignment (a
// short word in a wide box leaves the rest of the box free for its neighbours).
eng::Rect Ink(const eng::Text& text, const eng::RectTransform& rect) {
    const eng::Rect box = rect.GetScreenRect();
    const eng::Rect local = rect.rect();
    if (local.width <= 0 || local.height <= 0) {
        return box;
    }
    const float sx = box.width / local.width;
    const float sy = box.height / local.height;
    float w = text.preferredWidth();
    float h = text.preferredHeight();
    if (text.horizontalOverflow == eng::Text::HorizontalWrapMode::Wrap) {
        w = std::min(w, local.width);
    }
    if (text.verticalOverflow == eng::Text::VerticalWrapMode::Truncate) {
        h = std::min(h, local.height);
    }
    w *= sx;
    h *= sy;
    const int anchor = static_cast<int>(text.alignment);
    const float column = static_cast<float>(anchor % 3) / 2; // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(anchor / 3) / 2;    // 0 upper, 0.5 middle, 1 lower
    return {box.x + (box.width - w) * column, box.y + (box.height - h) * row, w, h};
}

// The drawn elements under an object that shows (its own active flag; a group faded out to
// nothing draws none), each as much of it as its masks let show (a scroll list's rows beyond
// its viewport draw nothing).
void Collect(const eng::GameObject& object, const std::string& path, std::vector<Element>& out,
             std::optional<eng::Rect> clip = std::nullopt) {
    if (!object.activeSelf()) {
        return;
    }
    if (const auto* group = object.GetComponent<eng::CanvasGroup>(); group && group->alpha <= 0) {
        return;
    }
    const auto* rect = object.GetComponent<eng::RectTransform>();
    const std::optional<eng::Rect> shown = rect ? Clip(rect->GetScreenRect(), clip) : std::nullopt;
    if (const auto* text = object.GetComponent<eng::Text>()) {
        const std::optional<eng::Rect> ink = rect ? Clip(Ink(*text, *rect), clip) : std::nullopt;
        if (ink && text->enabled() && !text->text.empty() && text->color.a > 0) {
            out.push_back({path, *ink, true, false});
            // A box too small for its text drops the last lines: "1 Bucket of" for a bucket of water.
            EXPECT_EQ(text->VisibleText(), text->text) << path << " is cut off by its box";
        }
    } else if (const auto* graphic = object.GetComponent<eng::Graphic>();
               shown && graphic && graphic->enabled() && graphic->color.a > 0) {
        out.push_back({path, *shown, false, object.GetComponent<eng::Selectable>() != nullptr});
    }
    if (rect && (object.GetComponent<eng::Mask>() || object.GetComponent<eng::RectMask2D>())) {
        clip = shown ? shown : eng::Rect{0, 0, 0, 0};
        if (!shown) {
            return;
        }
    }
    for (const eng::GameObject* child : object.children()) {
        Collect(*child, path.empty() ? child->name() : path + "/" + child->name(), out, clip);
    }
}

// The active buttons under the window whose names match the pattern.
void FindButtons(eng::GameObject& object, const char* pattern, std::vector<eng::GameObject*>& out) {
    if (!object.activeSelf()) {
        return;
    }
    if (object.GetComponent<eng::Selectable>() && fnmatch(pattern, object.name().c_str(), 0) == 0) {
        out.push_back(&object);
    }
    for (eng::GameObject* child : object.children()) {
        FindButtons(*child, pattern, out);
    }
}

bool IsOrIsUnder(const eng::GameObject* object, const eng::GameObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

using Size = rwtest::ScreenSize;
using rwtest::Name;

enum class Scene { Menu, Board };

struct WindowCase {
    const char* name;
    Scene scene;
    // fnmatch pattern of the object name of the button that closes or leaves the window;
    // nullptr: it closes otherwise (a tap beside it, the end of its display).
    const char* close;
    // Opens the window the game's way; its root, or nullptr when it did not open.
    eng::GameObject* (*open)();
};

class WindowLayout : public rwtest::ShippedGameTest,
                     public testing::WithParamInterface<std::tuple<size_t, Size>> {
public:
    using ShippedGameTest::Root;
    static rw::ui::UICreator* Creator() { return dynamic_cast<rw::ui::UICreator*>(Root().GameFlow->UiCreator()); }
    static eng::GameObject* Form(FORM_ID id) { return Creator() ? Creator()->GetFormByID(id) : nullptr; }

    // The flow's own open request, as a button or the chain sends it.
    static eng::GameObject* OpenForm(FORM_ID id) {
        auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
        data->Set(EventKeys::form, id);
        rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
        eng::GameObject* window = Form(id);
        return window && window->activeSelf() ? window : nullptr;
    }

    // A pop-up its owner makes from the scene's template cache under the interface's canvas.
    static eng::GameObject* ShowTemplate(const char* name) {
        const rw::core::UIPrefabCache* cache = Root().projectHelper->prefabCacheLoader.Get();
        const auto tmpl = cache ? cache->Load(name) : nullptr;
        eng::GameObject* canvas = Root().GameFlow->GetUICanvasObject();
        eng::GameObject* window = tmpl && canvas ? eng::Templates::Instantiate(*tmpl, canvas) : nullptr;
        if (window) {
            window->SetActive(true);
            if (auto* controller = window->GetComponent<rw::ui::BaseUIController>()) {
                controller->Show();
            }
        }
        return window;
    }

    // The restoration panel's replay buttons, as on a finished game, then one pressed.
    static void PressReplay(const char* button) {
        eng::GameObject& menu = Root().mainMenuUIController->gameObject();
        auto* panel = menu.FindChild("RestorePanel")->GetComponent<rw::meta::UISetsChangerReplayOutro>();
        panel->ShowWhenFinal = false;
        panel->ShowElement(false);
        menu.FindChild((std::string("RestorePanel/ReplayButtons/") + button).c_str())
            ->GetComponent<rw::ui::UIButton>()
            ->OnClick();
    }

    void StartInTheMenu() {
        SavePlayer(12, true);
        StartInTheMainMenu();
        ASSERT_TRUE(RunUntil([&] { return !Root().ChainController->isWorking; }, 600, "the menu's chain"));
        Step(60);
        // The chain offers this level's quests, one after the other: the player takes them, as
        // the quest case shows.
        rw::meta::QuestWindowUIController* quest = QuestWindow();
        for (int offers = 0; quest && quest->gameObject().activeSelf() && offers < 8; ++offers) {
            for (int frame = 0; frame < 120 && !quest->IsShowing(); ++frame) {
                Step();
            }
            if (!quest->IsShowing()) {
                break;
            }
            quest->AcceptOnClick();
            ASSERT_TRUE(RunUntil([&] { return !quest->IsShowing(); }, 120, "the quest window to slide out"));
            Step(5);
        }
    }

    static rw::meta::QuestWindowUIController* QuestWindow() {
        auto* quests = dynamic_cast<rw::meta::QuestController*>(Root().ChainController->QuestsHandler.Get());
        return quests ? quests->Window() : nullptr;
    }

    void StartOnTheBoard() {
        SavePlayer(12, true);
        StartInTheMainMenu();
        EnterTheBoard();
        // The level's opening is over: the flow opens windows on the board from then on.
        ASSERT_TRUE(RunUntil([&] { return Root().hooks.levelIntroIsDone(); }, 600, "the level's opening"));
        Step(60);
    }

protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        eng::UiSystem::SetScreenSize({static_cast<float>(ScreenSize().width), static_cast<float>(ScreenSize().height)});
    }
    void TearDown() override {
        eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
        ShippedGameTest::TearDown();
    }

    static const WindowCase& Case();
    static Size ScreenSize() { return std::get<1>(GetParam()); }

    void CheckTheWindow(eng::GameObject& window) {
        const eng::Rect screen{0, 0, static_cast<float>(ScreenSize().width), static_cast<float>(ScreenSize().height)};
        std::vector<Element> elements;
        Collect(window, "", elements);
        EXPECT_FALSE(elements.empty()) << "the window draws nothing";
        for (size_t i = 0; i < elements.size(); ++i) {
            const Element& a = elements[i];
            // A shade or click catcher covers the whole screen.
            EXPECT_TRUE(Inside(a.rect, screen) || Inside(screen, a.rect))
                << a.path << " at " << Describe(a.rect) << " leaves the screen";
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const Element& b = elements[j];
                if (!Overlap(a.rect, b.rect) || Meant(Case().name, a, b)) {
                    continue;
                }
                // A label on its button lies wholly inside it; a text never lies on a text.
                const bool textOnText = a.text && b.text;
                const bool textAcrossButton = (a.text && b.button && !Inside(a.rect, b.rect)) ||
                                              (b.text && a.button && !Inside(b.rect, a.rect));
                if (textOnText || textAcrossButton) {
                    ADD_FAILURE() << a.path << " at " << Describe(a.rect) << " runs into " << b.path << " at "
                                  << Describe(b.rect);
                }
            }
        }
        if (Case().close) {
            std::vector<eng::GameObject*> buttons;
            FindButtons(window, Case().close, buttons);
            ASSERT_FALSE(buttons.empty()) << "no close button " << Case().close;
            for (eng::GameObject* button : buttons) {
                const eng::Rect rect = eng::RectTransform::Of(*button)->GetScreenRect();
                EXPECT_TRUE(Inside(rect, screen)) << button->name() << " at " << Describe(rect) << " leaves the screen";
                const eng::Vec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
                const eng::GameObject* hit = eng::UiSystem::RaycastTopmost(middle).gameObject;
                EXPECT_TRUE(IsOrIsUnder(hit, *button))
                    << button->name() << " at " << Describe(rect) << " is covered by " << (hit ? hit->name() : "nothing");
            }
        }
    }

    void DrawFrame() {
        eng::Canvas::ForceUpdateCanvases();
        eng::SoftwareRenderer renderer(ScreenSize().width, ScreenSize().height);
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, renderer.size());
        renderer.Render(list, {0, 0, 0, 1});
        if (const char* folder = std::getenv("RUNEWICK_LAYOUT_FRAMES")) {
            const auto file = std::filesystem::path(folder) /
                              ("window_" + std::string(Case().name) + "_" + Name(ScreenSize()) + ".png");
            EXPECT_TRUE(eng::WritePng(file, renderer.image())) << file;
        }
    }
};

TEST_P(WindowLayout, StaysOnTheScreenWithItsTextsClearAndItsCloseButtonReachable) {
    const WindowCase& c = Case();
    if (c.scene == Scene::Menu) {
        StartInTheMenu();
    } else {
        StartOnTheBoard();
    }
    if (HasFatalFailure()) {
        return;
    }
    eng::GameObject* window = c.open();
    ASSERT_NE(window, nullptr) << c.name << " did not open";
    eng::Handle<eng::GameObject> handle(window);
    // The slide-in and the window's own entrance.
    Step(120);
    ASSERT_TRUE(handle && handle->activeInHierarchy()) << c.name << " closed by itself";
    eng::Canvas::ForceUpdateCanvases();
    CheckTheWindow(*window);
    DrawFrame();
}

// The minigame window over a puzzle's own board, loaded from its bundle as an obstacle opens
// it, with the board's button places; at a kind's first level its explanation shows.
// With a stand-in the board is there at once (the skip window's case presses the skip button
// in the same frame).
eng::GameObject* OpenMinigameWindow(rw::minigames::EMinigameType type, int level, bool standIn = false) {
    eng::GameObject* form = WindowLayout::Form(FORM_ID::MINIGAME_WINDOW);
    auto* window = form ? form->GetComponent<rw::minigames::MinigameWindow>() : nullptr;
    if (!window) {
        return nullptr;
    }
    if (standIn) {
        window->loadBoard = [](const std::string& name, eng::GameObject* parent) {
            rw::core::AssetTask<eng::GameObject*> task;
            eng::GameObject* board = eng::Engine::Current().CreateGameObject(name, parent);
            board->AddComponent<eng::RectTransform>()->SetSizeDelta({640, 500});
            board->AddComponent<eng::UiImage>()->color = {0.93f, 0.86f, 0.70f, 1};
            auto* base = board->AddComponent<rw::minigames::MinigameBase>();
            base->ButtonsPos = {400, 40};
            base->SkipButtonPos = {250, -300};
            task.SetResult(board);
            return task;
        };
        window->unloadBundle = [](const std::string&) {};
    }
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(EventKeys::form, FORM_ID::MINIGAME_WINDOW)
        .Set(EventKeys::type, static_cast<int>(type))
        .Set(EventKeys::level, level);
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
    return form;
}

const WindowCase kWindowList[] = {
    {"Shop", Scene::Menu, "ButtonClose", [] { return WindowLayout::OpenForm(FORM_ID::SHOP); }},
    {"Options", Scene::Menu, "ButtonClose",
     [] { return WindowLayout::OpenForm(FORM_ID::OPTIONS_WINDOW); }},
    // The start-up chain's steps when a gift is due.
    {"DailyGift", Scene::Menu, "ButtonClose",
     []() -> eng::GameObject* {
         eng::GameObject* window = WindowLayout::Form(FORM_ID::DAILY_REWARDS);
         auto* controller = window ? window->GetComponent<rw::ui::BaseUIController>() : nullptr;
         if (!controller) {
             return nullptr;
         }
         window->SetActive(true);
         controller->OpenForm(nullptr);
         controller->Show();
         return window;
     }},
    // As the menu's trophy button opens it.
    {"Trophies", Scene::Menu, "*Close*",
     [] {
         WindowLayout::Root().GameFlow->OpenPrefabCacheForm(FORM_ID::TROPHY_WINDOW, false);
         return WindowLayout::Form(FORM_ID::TROPHY_WINDOW);
     }},
    {"Dialogue", Scene::Menu, "ButtonSkip",
     []() -> eng::GameObject* {
         rw::meta::DialoguesController& director = *WindowLayout::Root().dialoguesController.Get();
         if (!director.StartDialogue("Rivive_1")) {
             return nullptr;
         }
         rw::meta::SimpleDialogueWindow* window = director.simpleDialogueWindow.Get();
         return window ? &window->gameObject() : nullptr;
     }},
    {"Quest", Scene::Menu, "AcceptButton",
     []() -> eng::GameObject* {
         rw::core::GameManager& root = WindowLayout::Root();
         rw::meta::QuestWindowUIController* window = WindowLayout::QuestWindow();
         if (!window || root.Player().CurrentQuests.empty()) {
             return nullptr;
         }
         // Shown as offered, with its accept button.
         root.Player().CurrentQuests.front().Accepted = false;
         window->ShowQuest(root.Player().CurrentQuests.front(), 0, false);
         return &window->gameObject();
     }},
    {"EventCastleReward", Scene::Menu, "ButtonClaim",
     []() -> eng::GameObject* {
         auto* popup = rw::castles::EventCastleRewardPopupScript::ShowCompletedEventCastleReward(
             WindowLayout::Root().GameFlow->GetUICanvasObject(), {});
         return popup ? &popup->gameObject() : nullptr;
     }},
    // It closes on a tap beside it.
    {"CastleRestore", Scene::Menu, nullptr,
     [] { return WindowLayout::ShowTemplate("RestorePopUp"); }},
    {"StoryCharacter", Scene::Menu, "ButtonSkip",
     [] {
         WindowLayout::PressReplay("ButtonReplayStory");
         return WindowLayout::Form(FORM_ID::STORY_CHARACTER_WINDOW);
     }},
    {"Outro", Scene::Menu, "ButtonOk",
     [] {
         WindowLayout::PressReplay("ButtonReplayOutro");
         return WindowLayout::Form(FORM_ID::OUTRO_WINDOW);
     }},
    {"Purchase", Scene::Menu, "Cancel",
     []() -> eng::GameObject* {
         if (eng::services::StoreService::Products().empty()) {
             return nullptr;
         }
         eng::services::StoreService::Purchase(eng::services::StoreService::Products().front().productId, [](const auto&) {});
         eng::services::StorePurchaseWindow* window = eng::services::StoreService::Showing();
         return window ? &window->gameObject() : nullptr;
     }},
    // The developer's win button opens it as a won level does.
    // Its OK button comes when the ten-second display has ended.
    {"LevelSummary", Scene::Board, nullptr,
     []() -> eng::GameObject* {
         eng::GameObject* hud = WindowLayout::Form(FORM_ID::MATCH3_MAIN_MENU);
         eng::GameObject* win = hud ? hud->FindChild("ButtonWinLevel") : nullptr;
         if (!win) {
             return nullptr;
         }
         win->GetComponent<rw::ui::UIButton>()->OnClick();
         return WindowLayout::Form(FORM_ID::STATISTIC_WINDOW);
     }},
    {"FinishLevel", Scene::Board, "*Close*",
     [] { return WindowLayout::OpenForm(FORM_ID::FINISHLEVEL_WINDOW); }},
    {"OneMoreMoves", Scene::Board, "ExitButton",
     [] { return WindowLayout::OpenForm(FORM_ID::RESURRECT_WINDOW); }},
    {"CaveBattle", Scene::Board, "ButtonLeave",
     []() -> eng::GameObject* {
         // Filled as a cave's battle fills it: both fighters' portraits and the prize.
         eng::GameObject* window = WindowLayout::OpenForm(FORM_ID::CAVE_BATTLE_WINDOW);
         if (auto* inner = window ? window->GetComponentInChildren<rw::hud::CaveBattleInner>(true) : nullptr) {
             inner->ShowBattle(200, 2);
         }
         return window;
     }},
    {"MinigamePipes", Scene::Board, "ButtonClose",
     [] { return OpenMinigameWindow(rw::minigames::EMinigameType::Pipes, 1); }},
    {"MinigameDifference", Scene::Board, "ButtonClose",
     [] { return OpenMinigameWindow(rw::minigames::EMinigameType::Difference, 1); }},
    {"MinigameGears", Scene::Board, "ButtonClose",
     [] { return OpenMinigameWindow(rw::minigames::EMinigameType::Gears, 0); }},
    {"MinigamePainting", Scene::Board, "ButtonClose",
     [] { return OpenMinigameWindow(rw::minigames::EMinigameType::InvisiblePainting, 1); }},
    {"MinigameSkip", Scene::Board, "ButtonExit",
     []() -> eng::GameObject* {
         eng::GameObject* form = OpenMinigameWindow(rw::minigames::EMinigameType::Gears, 0, true);
         auto* window = form ? form->GetComponent<rw::minigames::MinigameWindow>() : nullptr;
         if (!window) {
             return nullptr;
         }
         window->ButtonSkipMinigameOnClick();
         auto* skip = eng::Engine::Current().FindObjectOfType<rw::minigames::MinigameSkipWindowUIController>();
         return skip ? &skip->gameObject() : nullptr;
     }},
    {"Obstacle", Scene::Board, nullptr,
     []() -> eng::GameObject* {
         // A rock on the level that a pickaxe breaks.
         rw::profile::MatchLevelData* level = rw::hud::CurrentMatchLevelData();
         if (!level) {
             return nullptr;
         }
         rw::profile::ObstacleUnlockingData rock;
         rock.Id = 900;
         rock.Item = "OB_pickaxe";
         level->ObstaclesData.Set(rock.Id, rock);
         auto data = std::make_shared<rw::core::EventData>("OnShowObstaclePopupEvent");
         data->Set(EventKeys::obstacleId, rock.Id).Set(EventKeys::x, 0.0f).Set(EventKeys::y, 0.0f);
         rw::core::EventManager::Current().CallOnShowObstaclePopupEvent(data);
         return WindowLayout::Creator() ? WindowLayout::Creator()->GetPopUpFromID(UIConsts::POP_UP_ID::OBSTACLE_POP_UP)
                                        : nullptr;
     }},
};

const WindowCase& WindowLayout::Case() {
    return kWindowList[std::get<0>(GetParam())];
}

// The elements that hug a screen edge clear a notch by half the width it cuts off, towards the
// middle, and stay where the layout puts them on a screen without one. The safe-area asset
// lists a 2400 x 1080 phone with 2300 pixels safe: 50 to each side.
struct Notch {
    Size screen;
    float offset;
};

class EdgeElements : public rwtest::ShippedGameTest, public testing::WithParamInterface<Notch> {
protected:
    void SetUp() override {
        ShippedGameTest::SetUp();
        eng::UiSystem::SetScreenSize({static_cast<float>(GetParam().screen.width), static_cast<float>(GetParam().screen.height)});
    }
    void TearDown() override {
        eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
        ShippedGameTest::TearDown();
    }

    struct Edge {
        const char* path; // below the scene's background window
        float layoutX;    // the x its layout gives it
        float side;       // +1 on the left edge (it moves right), -1 on the right
    };

    void CheckEdges(eng::GameObject& window, std::initializer_list<Edge> edges) {
        for (const Edge& e : edges) {
            eng::GameObject* element = window.FindChild(e.path);
            ASSERT_NE(element, nullptr) << e.path;
            EXPECT_NE(element->GetComponent<rw::ui::CheckScreenSafeArea>(), nullptr) << e.path;
            EXPECT_NEAR(eng::RectTransform::Of(*element)->anchoredPosition().x, e.layoutX + e.side * GetParam().offset,
                        0.5f)
                << e.path;
        }
    }
};

TEST_P(EdgeElements, ClearTheNotchOnceAndStayPutWithoutOne) {
    SavePlayer(12, true);
    StartInTheMainMenu();
    ASSERT_TRUE(RunUntil([&] { return !Root().ChainController->isWorking; }, 600, "the menu's chain"));
    Step(60);
    CheckEdges(Root().mainMenuUIController->gameObject(), {{"CurrencyBar", 400, 1},
                                                           {"ButtonExit", 190, 1},
                                                           {"ZonesPanel", 310, 1},
                                                           {"ButtonOptions", -180, -1},
                                                           {"CastlesToggle", -380, -1}});

    EnterTheBoard();
    Step(180);
    CheckEdges(*Root().GameFlow->GetUICanvas()->FindChild("match_3_main_menu"), {{"ScoreDock", 30, 1},
                                                                                 {"PowerUpsPanel", 315, 1},
                                                                                 {"SequenceDock", 515, 1},
                                                                                 {"ObstacleUnlockingItemsDock", -400, -1}});
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgeElements,
                         testing::Values(Notch{{1920, 1080}, 0}, Notch{{2560, 1080}, 0}, Notch{{2400, 1080}, 50}),
                         [](const testing::TestParamInfo<Notch>& info) { return Name(info.param.screen); });

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayout,
    testing::Combine(testing::Range(size_t{0}, std::size(kWindowList)),
                     testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{1024, 768}, Size{2560, 1080})),
    [](const testing::TestParamInfo<std::tuple<size_t, Size>>& info) {
        return std::string(kWindowList[std::get<0>(info.param)].name) + "_" + Name(std::get<1>(info.param));
    });

} // namespace
