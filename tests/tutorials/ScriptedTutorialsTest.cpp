// The older scripted level tutorials, headless: the script asset (good, broken, missing), the
// script a scene loads, each kind of step shown at its happening and taken down, the fader's
// holes, the show conditions, the same-type cells, the tutorial label, and the board's search for
// the cells of a forced move.

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/powerups/PowerUpsBase.h"
#include "castles/effects/EffectsTemplates.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/Localer.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "profile/GameData.h"
#include "tests/rules/RefillSupport.h"
#include "tests/support/TestFiles.h"
#include "tutorials/ArrowScript.h"
#include "tutorials/ForcePowerupTutorial.h"
#include "tutorials/FramedTutorial.h"
#include "tutorials/TutorTextChanger.h"
#include "tutorials/TutorialFaderCreator.h"
#include "tutorials/TutorialManager.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::rules::CellList;
using rw::rules::MatchStrategy;
using rw::tutorials::ArrowScript;
using rw::tutorials::BaseTutorial;
using rw::tutorials::FramedTutorial;
using rw::tutorials::TutorialData;
using rw::tutorials::TutorialFaderCreator;
using rw::tutorials::TutorialManager;
using rw::tutorials::TutorialsSO;
using Type = TutorialData::TutorialType;
using Condition = TutorialData::TextAnimationShowCondition;
using Force = TutorialData::ForceMatchChipCondition;
namespace Keys = rw::core::EventKeys;

// Drives the tutorial manager through engine events on small text boards and reads back what its
// steps leave on screen, in the log and in the rules. A typical test loads the scene's script,
// replaces the used steps with its own, runs the script, raises the event a step waits for and
// advances time in fixed frames. The fixture shares one asset text, one board and one canvas with
// the helpers, and it counts hide and fader events. The asset source, the forced cells and the
// power-up limits are static, so teardown has to reset them between tests.
constexpr float kFrame = 1.0f / 60.0f;

// A visual that counts how often it is shown and hidden.
class CountingVisual : public BaseTutorial {
public:
    int shows = 0;
    int hides = 0;
    // Neither override calls the base class, so a count tells how often the manager asked for the
    // visual and nothing else about it changes.
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

// Fields not set here keep their defaults. Tests that need a condition number, a text or a
// power-up type set it on the returned copy. The path serves several step types: a target's name
// for arrows, cell names for power-up steps.
TutorialData MakeStep(Type type, Condition condition = Condition::LevelStart, std::string path = {}) {
    TutorialData data;
    data.Type = type;
    data.TextAnimationCondition = condition;
    data.FrameAnimationPath = std::move(path);
    return data;
}

// Carries just the event's id. Tests add further keys to the returned object before they raise it.
EventDataPtr Payload(const char* id) {
    return std::make_shared<EventData>(id);
}

// Adds to the refill board the scripted tutorial components, a replaceable script asset and
// listeners that record what the tutorials announce.
class ScriptedTutorials : public rwtest::RefillBoardTest {
protected:
    void SetUp() override {
        RefillBoardTest::SetUp();
        // The old root is read before it is replaced, so that teardown can put it back for tests
        // of other fixtures.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        eng::UiSystem::SetScreenSize({1920, 1080});
        eng::ComponentTypeRegistry& types = eng::ComponentTypeRegistry::Global();
        // The type registry is global and may already hold these types from an earlier test, so
        // each group is looked up through one of its names and registered only when that name is
        // absent.
        if (!types.Find("ArrowScript")) {
            rw::castles::RegisterCastleEffectsComponents(types);
        }
        if (!types.Find("TutorialTextOnlyController")) {
            rw::tutorials::RegisterScriptedTutorialComponents(types);
        }
        asset = rwtest::ReadFile(std::string(RUNEWICK_TEST_DATA) +
                                 "/tutorials/scripted/TutorialsData_Fixture.json");
        // The lambda reads the member at each load instead of keeping a copy, so a test can assign
        // a new text, or nullopt for a missing file, and load again.
        TutorialsSO::SetSource([this](std::string_view) { return asset; });
        EventManager::OnHideWindowEvent +=
            rw::core::MethodContainer(this, [this](const EventDataPtr&) { ++windowHides; });
        // A null payload is recorded as false. Each event adds an entry, so comparing the whole
        // vector also catches a hint that is sent twice or in the wrong order.
        EventManager::OnFaderChangedEvent += rw::core::MethodContainer(
            this, [this](const EventDataPtr& ob) { faderHints.push_back(ob && ob->Get<bool>(Keys::hint)); });
    }
    // The source lambda holds a pointer to this fixture and is dropped first, so that no later
    // load reads a destroyed object. The base teardown runs last, after the static rule state has
    // been emptied.
    void TearDown() override {
        TutorialsSO::SetSource(nullptr);
        rw::board::PowerUpsBase::ResetClassState();
        MatchStrategy::ForcedSameType().clear();
        MatchStrategy::ForcedType().clear();
        eng::Assets::SetRoot(_savedRoot);
        RefillBoardTest::TearDown();
    }

    // The board is looked up when the manager asks for it, not when this is called, so a board
    // that a test builds afterwards is still the one the manager sees.
    TutorialManager& Manager() {
        TutorialManager* manager = TutorialManager::Instance();
        manager->BoardSource = [this] { return board.get(); };
        return *manager;
    }
    // The scene's UI canvas, laid out over the screen.
    eng::GameObject* Canvas() {
        // Created on first use and then shared, so that the tutorials and the test's own buttons
        // hang under the same canvas.
        if (!_canvas) {
            _canvas = engine().CreateGameObject("UICanvas");
            _canvas->AddComponent<eng::Canvas>();
            _canvas->AddComponent<eng::GraphicRaycaster>();
        }
        return _canvas;
    }
    // A camera that sees the whole board.
    eng::Camera* CameraOverBoard() {
        // The limits start far outside any board, so the first cell replaces all four.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const eng::Vec3 p = At(x, y).transform().position();
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
        eng::GameObject* object = engine().CreateGameObject("Main Camera");
        object->tag = eng::Camera::MainCameraTag;
        object->transform().localPosition = {(minX + maxX) / 2, (minY + maxY) / 2, -10};
        auto* camera = object->AddComponent<eng::Camera>();
        // The orthographic size is half the visible height. On the 16:9 screen a width needs 9/16
        // of itself in height, so the larger demand wins, and 2 units of margin are added. Cell
        // centres spanning 16 by 2 units would give max(2, 9) / 2 + 2 = 6.5.
        camera->orthographicSize = std::max(maxY - minY, (maxX - minX) * 9 / 16) / 2 + 2;
        return camera;
    }
    // Static, so that lambdas without a captured fixture can call it. The payload defaults to
    // null, and several tests raise events that way, so the handlers they reach must cope with
    // having no data.
    static void Raise(void (EventManager::*raise)(const EventDataPtr&), EventDataPtr data = nullptr) {
        (EventManager::Current().*raise)(data);
    }
    // The board scene, with the root object kept across the change as the game keeps it.
    void EnterBoardScene() {
        // Loading a scene destroys the objects of the old one. The root holds the player data that
        // the tests go on using, so it is marked to survive before the load starts.
        engine().DontDestroyOnLoad(&root->gameObject());
        // The scene's builder is empty: the tests need the scene's name to be current, not any
        // content in it.
        engine().RegisterScene("GameBoardScene", [](eng::Engine&) {});
        engine().LoadScene("GameBoardScene");
        Step();
    }
    // Rounds up to whole frames and adds one, so at least the given time passes despite rounding
    // in the division. Time limits in the tests therefore leave a margin of more than a frame or
    // two.
    void Wait(float seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame)) + 1, kFrame); }
    // The picture's texture pixel under a world point, through the main camera.
    static int AlphaAt(const TutorialFaderCreator& fader, eng::Vec3 world) {
        // Needs a main camera, so a test has to create one before it asks for the alpha under a
        // world point.
        const eng::Vec2 screen = eng::Camera::main()->WorldToScreenPoint(world, eng::UiSystem::ScreenSize());
        return AlphaAtScreen(fader, screen);
    }
    static int AlphaAtScreen(const TutorialFaderCreator& fader, eng::Vec2 screen) {
        // The function returns a value, so the fatal gtest assertions cannot be used in it. It
        // records a failure and returns -1 instead, which no alpha from 0 to 255 can equal.
        const eng::Image* pixels = fader.Pixels();
        if (!pixels) {
            ADD_FAILURE() << "the fader was not built";
            return -1;
        }
        // The fader's picture has one pixel for ten screen units each way: screen point (460, 240)
        // is read from pixel (46, 24). Checks must therefore stay about a pixel away from a hole's
        // edge.
        const int x = static_cast<int>(screen.x / 10);
        const int y = static_cast<int>(screen.y / 10);
        if (x < 0 || y < 0 || x >= pixels->width || y >= pixels->height) {
            ADD_FAILURE() << "off the picture: " << x << "," << y;
            return -1;
        }
        return pixels->At(x, y).a;
    }
    // Gives the position of the cell's floor tile. Without that tile it records a failure and
    // falls back to the cell itself, so the caller can finish its other checks.
    static eng::Vec3 TileOf(const rw::board::Cell& cell) {
        eng::GameObject* tile = cell.gameObject().FindChild("BaseTile");
        EXPECT_NE(tile, nullptr) << cell.gameObject().name() << " has no floor tile";
        return tile ? tile->transform().position() : cell.transform().position();
    }

    std::optional<std::string> asset;
    int windowHides = 0;
    std::vector<bool> faderHints;

private:
    std::filesystem::path _savedRoot;
    eng::GameObject* _canvas = nullptr;
};

// --- the asset

TEST_F(ScriptedTutorials, TheAssetGivesEachLevelItsStepsAndTheShippedOneIsValid) {
    TutorialManager& manager = Manager();
    ASSERT_TRUE(manager.tutorialsData.has_value());
    const rw::tutorials::LevelTutorialData* level = manager.tutorialsData->Find("RW_T03");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->Tutorials.size(), 3u) << "the first entry of a name wins";
    EXPECT_EQ(level->Tutorials[0].Type, Type::TextOnly);
    EXPECT_EQ(level->Tutorials[0].TextId, "LoadingTip_1");
    EXPECT_EQ(level->Tutorials[1].TextAnimationCondition, Condition::AfterTutorial);
    // The last two groups are malformed on purpose. The script is expected to keep the raw text,
    // and only the later parse into cells drops them.
    EXPECT_EQ(level->Tutorials[2].FrameAnimationPath, "[1,2] [3,4] [x,5] [6,7");
    const rw::tutorials::LevelTutorialData* late = manager.tutorialsData->Find("RW_R016");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Tutorials[1].powerUpType, rw::profile::PowerUpType::Bomb);
    EXPECT_EQ(manager.tutorialsData->Find("RW_T04"), nullptr);

    // With the source cleared, the load reads the real file under the asset root set in SetUp, so
    // this also checks that the shipped script can still be parsed.
    TutorialsSO::SetSource(nullptr);
    EXPECT_TRUE(TutorialsSO::Load().has_value()) << "the shipped script reads";
}

TEST_F(ScriptedTutorials, ABrokenOrMissingAssetIsOneErrorAndNoScript) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt},
        {"not JSON", std::string("{\"Levels\": [")},
        {"not an object", std::string("[1, 2]")},
        {"no level list", std::string("{\"levels\": []}")},
        {"a level list of the wrong kind", std::string("{\"Levels\": 5}")},
    };
    TutorialManager& manager = Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asset = c.text;
        // The log is cleared for each case because the lines are counted below, and an error left
        // from the case before would make the count 2.
        log.Clear();
        log.ExpectError("Scripted tutorials asset Data/TutorialsData could not be read");
        manager.LoadTutorialsData();
        EXPECT_FALSE(manager.tutorialsData.has_value());
        int problems = 0;
        for (const rwtest::LogLine& line : log.lines()) {
            problems += line.level != eng::LogLevel::Info ? 1 : 0;
        }
        EXPECT_EQ(problems, 1) << "one clear line";
        // A stale step is planted first. Loading for the scene must empty the list even when there
        // is no script, or the steps of an earlier level would run again.
        manager.usedTutorials = {MakeStep(Type::TextOnly)};
        manager.LoadTutorialsForScene();
        EXPECT_TRUE(manager.usedTutorials.empty());
    }
}

TEST_F(ScriptedTutorials, TheBoardSceneLoadsTheScriptOfTheLevelsFile) {
    EnterBoardScene();
    TutorialManager& manager = Manager();
    struct Case {
        int level;
        bool tutorialsOn;
        std::string name;
        size_t steps;
    };
    // Levels up to 15 give a T name with two digits, and level 16 gives an R name with three.
    // Level 15 has no steps in the fixture. The last row has a script but the player's tutorials
    // are off, so nothing may be loaded, though the name stays the same.
    for (const Case& c : std::vector<Case>{{3, true, "RW_T03", 3},
                                           {16, true, "RW_R016", 2},
                                           {15, true, "RW_T15", 0},
                                           {0, true, "RW_T00", 0},
                                           {3, false, "RW_T03", 0}}) {
        SCOPED_TRACE(c.level);
        root->Player().CurrentLevelNumber = c.level;
        root->Player().Tutorials = c.tutorialsOn;
        // Emptied before the event, so that the size afterwards comes from this load and not from
        // the previous row.
        manager.usedTutorials.clear();
        EXPECT_EQ(manager.ScriptName(), c.name);
        Raise(&EventManager::CallOnSceneLoadedEvent, Payload("OnSceneLoadedEvent"));
        EXPECT_EQ(manager.usedTutorials.size(), c.steps);
    }
}

// --- steps on a board

TEST_F(ScriptedTutorials, APanelSlidesInAtLevelStartAndItsFollowerShowsWhenItHasHidden) {
    // The language is fixed before the texts are loaded, so the label can be compared with the
    // exact English sentence.
    eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "English");
    rw::core::Localer::Init();
    AddShippedArt();
    // The first row holds the only part of the board the test relies on: swapping its first two
    // pieces turns 1211 into 2111, so the move covers that row's four cells.
    Board({"1211", "3434", "5656"});
    CameraOverBoard();
    Canvas();
    Step();
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();
    // Assigned after loading, since loading for the scene replaces this list. The second step's
    // condition number is left at its value in the script and refers to the panel's place in the
    // list.
    manager.usedTutorials = {manager.tutorialsData->Find("RW_T03")->Tutorials[0],
                             manager.tutorialsData->Find("RW_T03")->Tutorials[1]};
    manager.RunScript();
    // A step's visual sits at the step's own index, which is what lets a follower name the step it
    // waits for by number.
    ASSERT_EQ(manager.tutorialsList.size(), 2u);
    auto* panel = dynamic_cast<FramedTutorial*>(manager.tutorialsList[0].Get());
    auto* fader = dynamic_cast<TutorialFaderCreator*>(manager.tutorialsList[1].Get());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(fader, nullptr);
    // The expected id runs the step's type, its show condition, a None and the text id together.
    EXPECT_EQ(panel->Id, "TextOnlyLevelStartNoneLoadingTip_1");
    EXPECT_EQ(panel->transform().parent(), &Canvas()->transform());
    Step();
    eng::Text* label = panel->Text->gameObject().GetComponent<eng::Text>();
    EXPECT_EQ(label->text, "Tap and swap two neighbouring pieces to line up three of a kind!");
    // 1080 is one full screen height, so the panel starts just out of view and slides down to 0.
    EXPECT_FLOAT_EQ(panel->rect->anchoredPosition().y, 1080) << "waits above the screen";

    Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
          Payload("OnStartLevelAnimationFinishedEvent"));
    Wait(0.5f);
    EXPECT_NEAR(panel->rect->anchoredPosition().y, 0, 0.5f) << "slid in";
    EXPECT_FALSE(fader->isShowed) << "the follower waits for the panel";

    // A double tap on the catcher hides the panel once.
    eng::Button* catcher = panel->ClickCatcher->GetComponent<eng::Button>();
    catcher->onClick.Invoke();
    catcher->onClick.Invoke();
    EXPECT_EQ(windowHides, 1);
    // The hide takes a moment to play. The follower may show only after it, while the panel object
    // lives on until 1.1 s; 0.4 s and the 0.8 s below add up to just beyond that.
    Wait(0.4f);
    ASSERT_TRUE(fader->isShowed) << "shown when the panel is out";
    Wait(0.8f);
    EXPECT_FALSE(manager.tutorialsList[0]) << "the panel is gone 1.1 s after it hid";

    // The fader's holes are the cells of the move, and the next swap takes it down.
    CellList cells;
    // Asks the rules for the move a second time, with the same search the board offers, so the
    // check follows the board and names no cells by hand. The result must not be empty, or the
    // loop after it would check nothing.
    rules().GetCellsUsedInMatch(*board, cells, board->ActiveRect, Force::Any);
    ASSERT_FALSE(cells.empty());
    for (rw::board::Cell* cell : cells) {
        EXPECT_EQ(AlphaAt(*fader, TileOf(*cell)), 0) << cell->gameObject().name();
    }
    EXPECT_EQ(AlphaAt(*fader, TileOf(At(3, 2))), 255) << "a cell away from the move stays dimmed";
    EXPECT_NEAR(fader->image->color.a, TutorialManager::ForceMatchFaderAlpha, 1e-3f);
    // One entry proves that the hint was sent once when the fader showed. Taking the fader down
    // must add a single true.
    EXPECT_EQ(faderHints, std::vector<bool>{false}) << "the board's hint goes off";

    Raise(&EventManager::CallOnMatchSwapEvent, Payload("OnMatchSwapEvent"));
    EXPECT_FALSE(fader->isShowed);
    EXPECT_EQ(faderHints, (std::vector<bool>{false, true}));
    Wait(1.2f);
    EXPECT_FALSE(manager.tutorialsList[1]) << "the fader is gone";
}

TEST_F(ScriptedTutorials, TheFaderCutsHolesOverSpritesAndImagesAndLetsTouchesThroughThem) {
    eng::GameObject* cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject->tag = eng::Camera::MainCameraTag;
    cameraObject->AddComponent<eng::Camera>()->orthographicSize = 5; // 108 screen pixels a unit
    eng::GameObject* sprite = engine().CreateGameObject("Tile");
    // At 108 pixels a unit this centre lies at screen (960 + 216, 540 - 108) = (1176, 432). The
    // hole spans x 1122 to 1230 and y 378 to 486, which are picture columns 112 to 122 and rows 37
    // to 48.
    sprite->transform().localPosition = {2, 1, 0};
    sprite->AddComponent<eng::SpriteRenderer>()->sprite =
        eng::Sprite::FromTexture(eng::Textures::Placeholder("tile", 100, 100)); // one unit square
    eng::GameObject* button = engine().CreateGameObject("Button");
    button->transform().SetParent(&Canvas()->transform(), false);
    eng::RectTransform* rect = eng::RectTransform::Of(*button);
    rect->SetSizeDelta({200, 100});
    // The anchored position counts upwards from the centre and screen y counts downwards, so the
    // centre is (960 - 500, 540 - 300). With a height of 100 the image ends at y 290, which leaves
    // the point at y 300 below it.
    rect->SetAnchoredPosition({-500, 300}); // screen centre (460, 240)
    button->AddComponent<eng::UiImage>();
    Step();

    eng::GameObject* object = engine().CreateGameObject("Tutorial ForceNotGoldMatch");
    object->transform().SetParent(&Canvas()->transform(), false);
    auto* fader = object->AddComponent<TutorialFaderCreator>();
    // A handle turns empty when its object is destroyed, so the end of the fader can be checked
    // without touching the raw pointer after it has died.
    const eng::Handle<TutorialFaderCreator> alive(fader);
    fader->alpha = 0.65f;
    fader->RemoveAbove = {eng::Handle<eng::GameObject>(sprite), eng::Handle<eng::GameObject>(button)};
    int next = 0;
    fader->NextTutorial = [&next] { ++next; };
    fader->Show();
    Wait(0.4f);

    EXPECT_EQ(AlphaAt(*fader, {2, 1, 0}), 0) << "the sprite's hole";
    EXPECT_EQ(AlphaAt(*fader, {2.4f, 1.4f, 0}), 0) << "to its corner";
    // The sprite ends at x 2.5. A point at 2.7 is screen x 1251.6, or column 125, two pixels clear
    // of the hole.
    EXPECT_EQ(AlphaAt(*fader, {2.7f, 1, 0}), 255) << "beside it";
    EXPECT_EQ(AlphaAtScreen(*fader, {460, 240}), 0) << "the image's hole";
    EXPECT_EQ(AlphaAtScreen(*fader, {460, 300}), 255) << "below the image";
    EXPECT_EQ(AlphaAtScreen(*fader, {50, 50}), 255);
    // The corners are world bounds: the sprite's centre (2, 1) plus and minus half a unit. They
    // stay with the sprite although the button is in the list too.
    EXPECT_NEAR(fader->corners.left, 1.5f, 1e-4f);
    EXPECT_NEAR(fader->corners.right, 2.5f, 1e-4f);
    EXPECT_NEAR(fader->corners.bottom, 0.5f, 1e-4f);
    EXPECT_NEAR(fader->corners.top, 1.5f, 1e-4f);
    EXPECT_NEAR(fader->image->color.a, 0.65f, 1e-3f);

    const rw::tutorials::TutorialFaderImage& picture = *fader->image;
    EXPECT_FALSE(picture.Raycast({460, 240})) << "a touch in a hole goes through";
    EXPECT_TRUE(picture.Raycast({50, 50})) << "elsewhere it is caught";

    // The second call must do nothing. Otherwise the follower would be started twice, which the
    // counter would show as 2.
    fader->Hide();
    fader->Hide();
    Wait(0.4f);
    EXPECT_EQ(next, 1);
    // The picture lives on for a while after hiding, so it must stop catching touches at once or
    // it would block the board while invisible.
    EXPECT_FALSE(fader->image->raycastTarget);
    Wait(0.8f);
    EXPECT_FALSE(alive) << "destroyed 1.1 s after Hide";
}

TEST_F(ScriptedTutorials, APictureMadeAtRunTimeIsDrawnAsItsPixels) {
    eng::Image pixels(4, 2, eng::Rgba{0, 0, 0, 255});
    pixels.At(1, 0) = eng::Rgba{0, 0, 0, 0};
    // The picture is registered under a name, but the name is no cache key: a second call with the
    // same name and pixels must give another id. A fader can then build a new picture without
    // changing one still in use.
    const eng::TextureId id = eng::Textures::FromPixels("TutorialFader", pixels);
    ASSERT_NE(eng::Textures::Info(id), nullptr);
    EXPECT_EQ(eng::Textures::Info(id)->width, 4);
    EXPECT_NE(eng::Textures::FromPixels("TutorialFader", pixels), id) << "a new picture is a new texture";
    // The target has the picture's size and the sprite fills it, so each texel lands on one pixel.
    // The background is white, so white at (1, 0) can only have come through the transparent
    // texel.
    eng::SoftwareRenderer renderer(4, 2);
    eng::DrawList list;
    list.AddSprite(eng::Sprite::FromTexture(id), {0, 0, 4, 2});
    renderer.Render(list, eng::Color(1, 1, 1, 1));
    EXPECT_EQ(renderer.image().At(1, 0), (eng::Rgba{255, 255, 255, 255})) << "the hole shows what is below";
    EXPECT_EQ(renderer.image().At(2, 1), (eng::Rgba{0, 0, 0, 255}));
}

TEST_F(ScriptedTutorials, AFaderWithNothingToCutHidesAfterASecondAndTheUiModeStaysUnseen) {
    // Nothing to cut.
    auto* empty = engine().CreateGameObject("Empty")->AddComponent<TutorialFaderCreator>();
    int next = 0;
    empty->NextTutorial = [&next] { ++next; };
    log.ExpectWarning(TutorialFaderCreator::EmptyText);
    empty->Show();
    EXPECT_TRUE(log.Contains(TutorialFaderCreator::EmptyText));
    // The two waits bracket the one second limit: still up after about 0.9 s, gone after about 1.5
    // s. The follower must be called here too, or a step with no target would stop the chain
    // behind it.
    Wait(0.9f);
    EXPECT_TRUE(empty->isShowed);
    Wait(0.6f);
    EXPECT_FALSE(empty->isShowed);
    EXPECT_EQ(next, 1);

    // A UI target: the fader only measures it.
    eng::GameObject* target = engine().CreateGameObject("Target");
    target->transform().SetParent(&Canvas()->transform(), false);
    eng::RectTransform::Of(*target)->SetSizeDelta({100, 40});
    target->AddComponent<eng::UiImage>();
    Step();
    auto* ui = engine().CreateGameObject("Ui")->AddComponent<TutorialFaderCreator>();
    ui->IsUI = true;
    ui->RemoveAbove = {eng::Handle<eng::GameObject>(target)};
    ui->Show();
    // Zero scale makes the fader itself invisible in this mode, while its corners are still filled
    // from the target, where an arrow can read its position.
    EXPECT_FLOAT_EQ(ui->transform().localScale.x, 0);
    // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to describe
    // the rectangle.
    const auto world = target->GetComponent<eng::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(ui->corners.left, world[0].x, 1e-3f);
    EXPECT_NEAR(ui->corners.right, world[2].x, 1e-3f);
    EXPECT_NEAR(ui->corners.bottom, world[0].y, 1e-3f);
    EXPECT_NEAR(ui->corners.top, world[2].y, 1e-3f);
}

TEST_F(ScriptedTutorials, AnArrowStepPointsAtItsButtonAndClosesOnItsClickOnce) {
    Board({"1211"});
    eng::GameObject* button = engine().CreateGameObject("PlayButton");
    button->transform().SetParent(&Canvas()->transform(), false);
    eng::RectTransform* rect = eng::RectTransform::Of(*button);
    rect->SetSizeDelta({200, 80});
    rect->SetAnchoredPosition({0, -200});
    button->AddComponent<eng::UiImage>();
    auto* click = button->AddComponent<eng::Button>();
    Step();
    // The button may have listeners of its own. Comparing with this count proves that the step
    // adds one and later removes that one.
    const int listenersBefore = click->onClick.listenerCount();
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();
    manager.usedTutorials = {MakeStep(Type::ArrowUp, Condition::LevelStart, "PlayButton")};
    manager.RunScript();
    auto* fader = dynamic_cast<TutorialFaderCreator*>(manager.tutorialsList.at(0).Get());
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(click->onClick.listenerCount(), listenersBefore + 1);

    Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
          Payload("OnStartLevelAnimationFinishedEvent"));
    Wait(0.5f);
    ArrowScript* arrow = engine().FindObjectOfType<ArrowScript>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(fader->IsUI) << "a UI target";
    EXPECT_FLOAT_EQ(fader->transform().localScale.x, 0);
    const auto corners = rect->GetWorldCorners();
    // An upward arrow stands at the middle of the button's lower edge: the mean of the left and
    // right x, and the y of the lower left corner.
    EXPECT_NEAR(arrow->transform().position().x, (corners[0].x + corners[2].x) / 2, 1e-2f);
    EXPECT_NEAR(arrow->transform().position().y, corners[0].y, 1e-2f) << "below the button, pointing up";
    EXPECT_GT(arrow->Opacity(), 0.9f);

    click->onClick.Invoke();
    EXPECT_FALSE(fader->isShowed);
    EXPECT_EQ(click->onClick.listenerCount(), listenersBefore) << "the step lets go of the button";
    Wait(0.5f);
    // The arrow fades first and is destroyed later, so the opacity is read while the object still
    // exists; the 0.8 s after it carries time past the end of the step.
    EXPECT_FLOAT_EQ(arrow->Opacity(), 0);
    Wait(0.8f);
    EXPECT_EQ(engine().FindObjectOfType<ArrowScript>(), nullptr);
}

TEST_F(ScriptedTutorials, AnArrowWithoutTargetOrWayToCloseIsToldInTheLog) {
    Board({"1211"});
    eng::GameObject* picture = engine().CreateGameObject("Picture");
    picture->transform().SetParent(&Canvas()->transform(), false);
    picture->AddComponent<eng::UiImage>();
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();

    log.ExpectWarning(TutorialManager::ArrowNotFoundText);
    manager.usedTutorials = {MakeStep(Type::ArrowLeft, Condition::LevelStart, "Nowhere & Nothing")};
    manager.RunScript();
    // A failed step still takes its place as an empty handle. Dropping it would shift the numbers
    // by which later steps name the one they follow.
    ASSERT_EQ(manager.tutorialsList.size(), 1u);
    EXPECT_FALSE(manager.tutorialsList[0]) << "the step makes nothing";

    log.ExpectWarning(TutorialManager::ArrowNoCloseText);
    // This target exists but has no button on it, so there is no click to listen to. The step is
    // still made, and a warning is logged.
    manager.usedTutorials = {MakeStep(Type::ArrowDown, Condition::LevelStart, "Picture")};
    manager.RunScript();
    EXPECT_TRUE(log.Contains(TutorialManager::ArrowNoCloseText));
    // Index 0 was empty after the run before, so finding a step here also shows that each run
    // starts the list anew.
    EXPECT_TRUE(manager.tutorialsList.at(0)) << "made, but nothing closes it";
}

TEST_F(ScriptedTutorials, APowerUpStepTiesThePowerUpsToItsCellsUntilOneIsUsed) {
    // The pass without art comes first because nothing in the loop takes the art away again. It
    // shows that the cell limit works even when the outline effect cannot be made.
    for (const bool art : {false, true}) {
        SCOPED_TRACE(art ? "with the board art" : "without the outline effect");
        if (art) {
            AddShippedArt();
        }
        Board({"1211", "3434"});
        TutorialManager& manager = Manager();
        manager.LoadTutorialsForScene();
        manager.usedTutorials = {
            MakeStep(Type::ForcePowerUp, Condition::LevelStart, "Cell [1,0] & Cell [2,1]")};
        manager.RunScript();
        auto* step = dynamic_cast<rw::tutorials::ForcePowerupTutorial*>(manager.tutorialsList.at(0).Get());
        ASSERT_NE(step, nullptr);
        ASSERT_EQ(step->forcedCells.size(), 2u);

        Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
              Payload("OnStartLevelAnimationFinishedEvent"));
        // Held as a reference to the static list. It is filled only when the level starts, not
        // when the script runs.
        const auto& allowed = rw::board::PowerUpsBase::forcedCells();
        ASSERT_EQ(allowed.size(), 2u);
        EXPECT_EQ(allowed[0].Get(), &At(1, 0));
        EXPECT_EQ(allowed[1].Get(), &At(2, 1));
        EXPECT_EQ(static_cast<bool>(step->effect), art) << "the outline on the first cell";

        auto used = Payload("OnPowerUpUsedEvent");
        used->Set(Keys::type, 2);
        Raise(&EventManager::CallOnPowerUpUsedEvent, used);
        EXPECT_TRUE(rw::board::PowerUpsBase::forcedCells().empty()) << "any power-up may go anywhere again";
        // Destroying the outline takes effect by the next frame, so its handle is checked after a
        // step, while the cell limit is already lifted when the event returns.
        Step();
        EXPECT_FALSE(step->effect);
    }
}

TEST_F(ScriptedTutorials, BoardSettingsApplyAtLevelStartAndUnlocksNeverTakeBack) {
    Board({"1211"});
    rw::profile::UserData& player = root->Player();
    using P = rw::profile::PowerUpType;
    // Each power-up covers a different mix. A state of -1 is locked: the bomb is locked with a
    // stock of 5, lightning is unlocked with none, and the boots are locked with none.
    player.PowerUpCounter.Set(P::Bomb, 5);
    player.PowerUpsState.Set(P::Bomb, -1);
    player.PowerUpCounter.Set(P::Lightning, 0);
    player.PowerUpsState.Set(P::Lightning, 1);
    player.PowerUpCounter.Set(P::Boots, 0);
    player.PowerUpsState.Set(P::Boots, -1);
    int unlocks = 0;
    EventManager::OnPowerUpChangedEvent +=
        rw::core::MethodContainer(&unlocks, [&unlocks](const EventDataPtr& ob) {
            // Counts only events that ask for the unlock animation and carry no UnlockPowerUp key.
            // Three unlock steps must give three of them, also for the power-up that was open
            // before.
            unlocks += ob && ob->Get<bool>(Keys::ShowUnlockAnim) && !ob->Has(Keys::UnlockPowerUp) ? 1 : 0;
        });
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();
    manager.usedTutorials = {MakeStep(Type::DeactivateMoves), MakeStep(Type::DeactivateBombs),
                             MakeStep(Type::UnlockBomb), MakeStep(Type::UnlockLightning),
                             MakeStep(Type::UnlockBoots)};
    manager.RunScript();
    EXPECT_EQ(manager.tutorialsList.size(), 5u);
    // These steps change settings and have no visual, so each leaves an empty entry to keep the
    // numbering.
    EXPECT_TRUE(std::none_of(manager.tutorialsList.begin(), manager.tutorialsList.end(),
                             [](const auto& entry) { return static_cast<bool>(entry); }));
    EXPECT_FALSE(board->MovesCounterDisabled()) << "nothing before the level starts";

    Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
          Payload("OnStartLevelAnimationFinishedEvent"));
    EXPECT_TRUE(board->MovesCounterDisabled());
    EXPECT_TRUE(rules().DisableSpecialChips);
    EXPECT_EQ(unlocks, 3);
    struct Expect {
        P type;
        int state;
        int count;
    };
    // An unlock raises the state to at least 0 and the stock to at least 1, and lowers neither:
    // (-1, 5) becomes (0, 5), (1, 0) becomes (1, 1) and (-1, 0) becomes (0, 1).
    for (const Expect& e : {Expect{P::Bomb, 0, 5}, Expect{P::Lightning, 1, 1}, Expect{P::Boots, 0, 1}}) {
        SCOPED_TRACE(rw::profile::EnumName(e.type));
        // The start value -9 is expected nowhere in the table, so a lookup that writes nothing
        // fails the checks.
        int state = -9, count = -9;
        player.PowerUpsState.TryGetValue(e.type, state);
        player.PowerUpCounter.TryGetValue(e.type, count);
        EXPECT_EQ(state, e.state);
        EXPECT_EQ(count, e.count);
    }
}

// The panel gives the price of the step's power-up as a gift, so the player can afford it: 10 gems
// and a bomb cost of 6 make 16.
TEST_F(ScriptedTutorials, ThePowerUpPanelGivesItsGemsOnce) {
    Canvas();
    root->GameData = std::make_shared<rw::profile::GameData>();
    rw::profile::PowerUpData bomb;
    bomb.Type = rw::profile::PowerUpType::Bomb;
    bomb.GemsCost = 6;
    root->GameData->XMLPowerUpData.Set(rw::profile::PowerUpType::Bomb, bomb);
    root->Player().Gem = 10;
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();
    TutorialData step = MakeStep(Type::PowerUpPrice);
    step.powerUpType = rw::profile::PowerUpType::Bomb;
    manager.usedTutorials = {step};
    manager.RunScript();
    auto* panel = dynamic_cast<rw::tutorials::TutorialPowerupController*>(manager.tutorialsList.at(0).Get());
    ASSERT_NE(panel, nullptr);
    Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
          Payload("OnStartLevelAnimationFinishedEvent"));
    // The start event is raised a second time on purpose. A repeated gift would give 22 gems.
    Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent,
          Payload("OnStartLevelAnimationFinishedEvent"));
    EXPECT_EQ(root->Player().Gem, 16);
    EXPECT_EQ(panel->TextPrice->text, "+6");
}

// --- when the visuals show

TEST_F(ScriptedTutorials, EachShowConditionWaitsForItsHappening) {
    Board({"1211"});
    TutorialManager& manager = Manager();
    auto swap = [] { Raise(&EventManager::CallOnMatchSwapEvent, Payload("OnMatchSwapEvent")); };
    // Takes a parameter and returns the action itself, so the table below can list events with
    // their data as plain void calls. The helpers after it work the same way.
    auto tile = [](bool gold) {
        return [gold] {
            auto data = Payload("OnGetTileActionEvent");
            data->Set(Keys::isGoldCollected, gold);
            Raise(&EventManager::CallOnGetTileActionEvent, data);
        };
    };
    auto bars = [] { Raise(&EventManager::CallOnIronBarsBrokeEvent); };
    auto item = [](const char* name) {
        return [name] {
            auto data = Payload("OnObstacleItemCollectedEvent");
            data->Set(Keys::itemName, name);
            Raise(&EventManager::CallOnObstacleItemCollectedEvent, data);
        };
    };
    // An empty id leaves the key out of the payload, which is a different case from sending an
    // area number.
    auto area = [](std::optional<int> id) {
        return [id] {
            auto data = Payload("OnMoveToBoardEvent");
            if (id) {
                data->Set(Keys::BoardId, *id);
            }
            Raise(&EventManager::CallOnMoveToBoardEvent, data);
        };
    };
    auto powerUp = [](int type) {
        return [type] {
            auto data = Payload("OnPowerUpUsedEvent");
            data->Set(Keys::type, type);
            Raise(&EventManager::CallOnPowerUpUsedEvent, data);
        };
    };
    auto start = [] { Raise(&EventManager::CallOnStartLevelAnimationFinishedEvent); };
    auto finish = [] { Raise(&EventManager::CallOnFinishLevelAnimShowedEvent); };
    auto dialogue = [] { Raise(&EventManager::CallOnFinlayDialogEndedEvent); };
    auto intro = [] {
        Raise(&EventManager::CallOnBattleIntroClosedEvent, Payload("OnBattleIntroClosedEvent"));
    };
    auto window = [this](int activeArea) {
        return [this, activeArea] {
            // The active area is set before the event because the condition reads it from the
            // board when the window opens. The event itself carries no data.
            board->MatchBoardData().ActiveArea = activeArea;
            Raise(&EventManager::CallOnShowWindowEvent);
        };
    };
    // Lets time pass as one of the happenings, so a delayed show can be told from an immediate
    // one.
    auto wait = [this] { Wait(1.0f); };
    struct Case {
        const char* name;
        Condition condition;
        int n;
        std::string text;
        std::vector<std::function<void()>> happenings;
        int shows;
    };
    // The number means different things by condition. For NMoves a 2 lets two swaps pass and shows
    // on the third only. For the two conditions without tiles it is a period: with 2, swaps two
    // and four show, and collected gold then ends it. Actions that must not count, such as gold
    // flagged false or another item, are mixed in to prove they are ignored.
    const std::vector<Case> cases = {
        {"level start", Condition::LevelStart, 0, "", {swap, start}, 1},
        {"finish animation", Condition::FinishLevelAnimShowed, 0, "", {start, finish}, 1},
        {"on the third swap only", Condition::NMoves, 2, "", {swap, swap, swap, swap, swap}, 1},
        {"every second swap until gold is taken",
         Condition::NMovesWithoutGoldTiles,
         2,
         "",
         {swap, swap, tile(false), swap, swap, tile(true), swap, swap, swap, swap},
         2},
        {"every swap until bars break",
         Condition::NMovesWithoutGridTiles,
         1,
         "",
         {swap, swap, bars, swap},
         2},
        {"each such item",
         Condition::ObstacleItemCollected,
         0,
         "OB_pickaxe",
         {item("OB_pickaxe"), item("OB_lantern"), item("OB_pickaxe")},
         2},
        {"once, on its board area", Condition::MoveToBoard, 1, "", {area(0), area(1), area(1)}, 1},
        {"a missing area is -1", Condition::MoveToBoard, -1, "", {area(std::nullopt)}, 1},
        {"once, after a lightning",
         Condition::AfterLightningPowerUp,
         0,
         "",
         {powerUp(2), powerUp(3), powerUp(3)},
         1},
        {"a second after each battle intro", Condition::OnBattleIntroClosed, 0, "", {intro, intro, wait}, 2},
        {"not before the second", Condition::OnBattleIntroClosed, 0, "", {intro}, 0},
        {"once, on the super map over area 1",
         Condition::OnWindowOpened,
         0,
         "",
         {window(0), window(1), window(1)},
         1},
        {"never", Condition::FinlayDialogEnded, 0, "", {dialogue, start}, 0},
    };
    // A reference to the global window id, so the assignment below is what the condition reads.
    // The saved value is a copy and is put back after the loop, so other tests do not find the
    // super map open.
    auto& activeWindow = rw::core::GameFlow::CurrentActiveWindowId();
    const auto savedWindow = activeWindow;
    activeWindow = rw::core::UIConsts::FORM_ID::SUPER_MAP_WINDOW;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.LoadTutorialsForScene();
        // A fresh visual for each case keeps the counts apart, even if a show from an earlier case
        // is still pending.
        auto* visual = engine().CreateGameObject("Visual")->AddComponent<CountingVisual>();
        TutorialData data = MakeStep(Type::TextOnly, c.condition);
        data.TextAnimationConditionInt = c.n;
        data.TextAnimationConditionString = c.text;
        manager.AttachShowCondition(data, *visual);
        for (const auto& happen : c.happenings) {
            happen();
        }
        EXPECT_EQ(visual->shows, c.shows);
    }
    activeWindow = savedWindow;

    // After another step: when that one has hidden; a missing or empty entry never.
    manager.LoadTutorialsForScene();
    auto* first = engine().CreateGameObject("First")->AddComponent<CountingVisual>();
    // Built by hand: entry 0 is a live step and entry 1 an empty one, as a failed step would
    // leave.
    manager.tutorialsList = {eng::Handle<BaseTutorial>(first), eng::Handle<BaseTutorial>()};
    auto* after = engine().CreateGameObject("After")->AddComponent<CountingVisual>();
    auto* afterNothing = engine().CreateGameObject("AfterNothing")->AddComponent<CountingVisual>();
    TutorialData data = MakeStep(Type::TextOnly, Condition::AfterTutorial);
    // The condition number is still at its default here, and the check below shows that this means
    // entry 0.
    manager.AttachShowCondition(data, *after);
    data.TextAnimationConditionInt = 1;
    manager.AttachShowCondition(data, *afterNothing);
    // The index 7 is beyond the list of two. Attaching must accept it and leave the visual
    // unshown, as with the empty entry.
    data.TextAnimationConditionInt = 7;
    manager.AttachShowCondition(data, *afterNothing);
    // The follower hooks itself into the earlier step's callback. Calling it by hand stands for
    // that step having hidden.
    ASSERT_TRUE(first->NextTutorial);
    first->NextTutorial();
    EXPECT_EQ(after->shows, 1);
    EXPECT_EQ(afterNothing->shows, 0);
}

// The same event both shows and hides this fader. If the hide listener also reacted to the swap
// that shows it, the step would vanish in the moment it appeared.
TEST_F(ScriptedTutorials, AForcedMatchFaderHidesOnTheSwapAfterTheOneThatShowedIt) {
    AddShippedArt();
    Board({"1211", "3434"});
    CameraOverBoard();
    Canvas();
    Step();
    TutorialManager& manager = Manager();
    manager.LoadTutorialsForScene();
    TutorialData step = MakeStep(Type::ForceMatch, Condition::NMoves);
    // With 1, the first swap passes and the second shows the fader; the third is then the player's
    // answer to it.
    step.TextAnimationConditionInt = 1;
    manager.usedTutorials = {step};
    manager.RunScript();
    auto* fader = dynamic_cast<TutorialFaderCreator*>(manager.tutorialsList.at(0).Get());
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->Id, "ForceMatchNMovesNone");
    auto swap = [] { Raise(&EventManager::CallOnMatchSwapEvent, Payload("OnMatchSwapEvent")); };
    swap();
    EXPECT_FALSE(fader->isShowed);
    swap();
    EXPECT_TRUE(fader->isShowed) << "the second swap shows it and leaves it up";
    swap();
    EXPECT_FALSE(fader->isShowed);
}

// --- same-type cells

TEST_F(ScriptedTutorials, SameTypeCellsComeFromTheLevelsOwnScript) {
    struct Case {
        const char* text;
        std::vector<rw::board::BoardPos> positions;
        int warnings;
    };
    // Square, round and curly brackets are accepted, as are numbers of two digits and repeated
    // spaces. A group with a letter or without its closing bracket is dropped with a warning each,
    // and the groups before it are kept. Empty text is valid and gives no cells and no warning.
    for (const Case& c : std::vector<Case>{{"[1,2] [3,4]", {{1, 2}, {3, 4}}, 0},
                                           {"(10,11)  {0,0}", {{10, 11}, {0, 0}}, 0},
                                           {"[1,2] [x,5] [6,7", {{1, 2}}, 2},
                                           {"", {}, 0}}) {
        SCOPED_TRACE(c.text);
        log.Clear();
        // The expectation is set in each pass, also where no warning is due, so the count below is
        // what pins the number.
        log.ExpectWarning(TutorialManager::SameChipsParseText);
        EXPECT_EQ(TutorialManager::ParseSameChips(c.text), c.positions);
        EXPECT_EQ(log.Count(TutorialManager::SameChipsParseText), c.warnings);
    }

    EnterBoardScene();
    root->Player().CurrentLevelNumber = 3;
    TutorialManager& manager = Manager();
    // Reads the level's own script and not the used steps, so nothing is loaded into the manager
    // first. The two malformed groups in that script leave a single forced group of two cells.
    manager.ProcessScriptSameChipsOnly();
    ASSERT_EQ(MatchStrategy::ForcedSameType().size(), 1u) << "the script of RW_T03";
    EXPECT_EQ(MatchStrategy::ForcedSameType()[0], (std::vector<rw::board::BoardPos>{{1, 2}, {3, 4}}));
    // The type list runs beside the cell list, one entry for each group. The value -1 means that
    // no kind has been chosen yet.
    ASSERT_EQ(MatchStrategy::ForcedType().size(), 1u);
    EXPECT_EQ(static_cast<int>(MatchStrategy::ForcedType()[0]), -1) << "the first new piece picks the kind";
}

// --- the label

TEST_F(ScriptedTutorials, TheLabelPutsTheWordForATapInItsText) {
    eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "English");
    rw::core::Localer::Init();
    using rw::tutorials::TutorTextChanger;
    EXPECT_EQ(TutorTextChanger::TextFor("LoadingTip_1"),
              "Tap and swap two neighbouring pieces to line up three of a kind!");
    // A text without the word for a tap must come through unchanged, and so must the marker that
    // the localer gives for an unknown key.
    EXPECT_EQ(TutorTextChanger::TextFor("LoadingTip_2"), rw::core::Localer::GetText("LoadingTip_2"));
    EXPECT_EQ(TutorTextChanger::TextFor("NoSuchText"), "#NoSuchText#");

    eng::GameObject* object = engine().CreateGameObject("Label");
    auto* label = object->AddComponent<eng::Text>();
    auto* changer = object->AddComponent<TutorTextChanger>();
    changer->TextId = "LoadingTip_1";
    // The label is filled by the component itself during its first frame, so the id has to be set
    // before this step.
    Step();
    EXPECT_EQ(label->text, "Tap and swap two neighbouring pieces to line up three of a kind!");
    changer->TextId = "tap";
    // Changing the id alone does not refresh the label in this test; the text is set again by an
    // explicit call.
    changer->SetText();
    EXPECT_EQ(label->text, "Tap");
}

// --- the board's cells of a forced move

TEST_F(ScriptedTutorials, TheForcedMoveSearchFindsTheFirstMoveOfEachKind) {
    struct Case {
        const char* name;
        Force condition;
        std::vector<std::string> pieces;
        std::vector<std::string> tiles;
        std::vector<std::string> expected;
        // A cell whose rune rock the board's rock rule has laid (the text boards lay none).
        std::optional<rw::board::BoardPos> rock = std::nullopt;
    };
    // The long row holds two possible moves, 1211 at cells 0 to 3 and 3433 at cells 9 to 12, and
    // the 56565 between them gives none. Any alone would take the first, so a tile at cell 2 or 12
    // shows whether the condition steers the search to the second. In the rows for four and five,
    // a three can be made within the first row, but the piece below cell 2 completes the longer
    // line and must be preferred.
    const std::vector<Case> cases = {
        {"any: the first move with its swap", Force::Any, {"1211", "3434"}, {}, {"XXXX", "...."}},
        {"not over a goal tile", Force::NotGold, {"1211565653433"}, {"..g.........."}, {".........XXXX"}},
        {"through a chain", Force::Chain, {"1211565653433"}, {"............h"}, {".........XXXX"}},
        {"a match of four, not a three", Force::Match4, {"1121", "3414"}, {}, {"XXXX", "..X."}},
        {"a match of five, not a three", Force::Match5, {"11211", "34134"}, {}, {"XXXXX", "..X.."}},
        {"over a rune rock",
         Force::ItemInRock,
         {"1211565653433"},
         {},
         {".........XXXX"},
         rw::board::BoardPos{12, 0}},
        {"a bomb and its neighbours", Force::BlowBomb, {"123", "4B5", "676"}, {}, {".X.", "XXX", ".X."}},
        {"an amphora and its neighbours", Force::BlowAmphora, {"A23", "456"}, {}, {"XX.", "X.."}},
        {"no move at all", Force::Any, {"12", "34"}, {}, {"..", ".."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board(c.pieces, c.tiles);
        if (c.rock) {
            // Set after the board is built, because building it makes the cells anew from the
            // text.
            At(c.rock->x, c.rock->y).TileType = rw::profile::TileType::TT_ItemRock;
        }
        CellList cells;
        rules().GetCellsUsedInMatch(*board, cells, board->ActiveRect, c.condition);
        // The marks cover the cells of the finished line and also the cell the swapped piece comes
        // from. In 1121 over 3414 that is the whole first row plus the 1 below its third cell.
        EXPECT_EQ(Marked(cells), c.expected);
        // The search tries real swaps on the live board. Leaving one in place would change the
        // level by merely asking for a hint.
        EXPECT_EQ(PieceRows(), c.pieces) << "the tried swaps are undone";
        for (rw::board::Cell* cell : cells) {
            // The selection flag belongs to real matches. Setting it for a scripted move could
            // make later match handling treat these cells as already taken.
            EXPECT_FALSE(cell->selectedToMatch) << "a scripted move marks nothing";
        }
    }
}

} // namespace
