// The window factory: canvases, layout files, pop-ups, registries, the binding to the flow,
// and a software-rendered frame of a built window compared with a reference picture.
//
// To regenerate tests/data/ui/exit_window.png after an intended change of the exit window's
// content or of the renderer, run
//   RUNEWICK_UPDATE_UI_REFERENCE=1 build/<dir>/tests/runewick_tests
//       --gtest_filter=UiCreator.ExitWindowFrameMatchesTheReferencePicture
// then look at the picture before committing it.

#include "ui/UICreator.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Templates.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "tests/core/FlowFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/ImageCompare.h"
#include "ui/BasePopUpController.h"
#include "ui/BaseUIController.h"
#include "ui/ClicksCatcherButton.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"
#include "ui/LayoutFile.h"
#include "ui/PopUpComponents.h"
#include "ui/UIButton.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

namespace fs = std::filesystem;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::FormData;
using rw::core::MethodContainer;
using rw::core::SceneData;
using rw::core::UIConsts;
using rw::ui::LayoutFile;
using rw::ui::UICreator;
using FORM_ID = UIConsts::FORM_ID;
using POP_UP_ID = UIConsts::POP_UP_ID;

// These two constants must stay in this order: the second is built from the first, and constants
// in one source file are initialised from top to bottom.
const fs::path kUiData = fs::path(RUNEWICK_TEST_DATA) / "ui";
const fs::path kFixtureAssets = kUiData / "assets";

// A window class whose buttons hide it, as the game's windows do.
class TestWindow : public rw::ui::BaseUIController {
public:
    // The calls are registered by name, and a template's button reaches its window through that
    // name. Renaming one here without the template would leave the button without its handler.
    TestWindow() {
        RegisterCall("ButtonCloseOnClick", [this] { Hide(); });
        RegisterCall("ButtonNoOnClick", [this] { Hide(); });
    }
    // The base class does its own work first; the counter then lets the language test tell one
    // re-initialisation from none or from two.
    void ReInit() override {
        BaseUIController::ReInit();
        ++reinits;
    }
    int reinits = 0;
};

// It adds nothing to the base. Being a type of its own, it lets the pop-up test prove that the
// class came from the registered factory.
class TestPopUp : public rw::ui::BasePopUpController {};

// Records where the layout put its element when the factory says the layout is placed.
class PositionRecorder : public eng::Component, public rw::ui::IBoardUIResponder {
public:
    void AfterUIInitialized() override {
        // Counting the calls lets the test require exactly one notification, not merely that the
        // last one saw the right place.
        ++calls;
        seen = eng::RectTransform::Of(gameObject())->anchoredPosition();
    }
    int calls = 0;
    // This start value differs from the expected (10, -20), so a notification that never comes
    // cannot pass for a correct one.
    eng::Vec2 seen{-1, -1};
};

// Templates name their components by text, so each type a fixture template carries must be
// registered before that template is built. PositionRecorder is added here because the options
// window's panel template uses it.
void RegisterAll(eng::ComponentTypeRegistry& registry) {
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    rw::ui::RegisterWindowFrameworkComponents(registry);
    rw::ui::RegisterWindowFactoryComponents(registry);
    registry.Register<PositionRecorder>("PositionRecorder");
}

// The name is derived from the id, so the two cannot disagree in a test. The defaults describe a
// static window with a shade; a dynamic one is not built by CreateUIs.
FormData Form(FORM_ID id, bool dynamic = false, bool needFader = true) {
    FormData f;
    f.Id = id;
    f.Name = std::string(UIConsts::FormName(id));
    f.Dynamic = dynamic;
    f.NeedFader = needFader;
    return f;
}

// The tolerance absorbs float rounding in layout positions and anchors. The text is printed with a
// failure, which matters in the loops that check many rectangles through this one helper.
void ExpectNear(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Window classes under test ids for one test; the previous table entries come back after it.
class ScopedClasses {
public:
    // Register returns the factory that was in the table before, and each one is kept for the
    // destructor. CREDITS is left out on purpose: its controller comes from its template, not from
    // this table.
    ScopedClasses() {
        for (FORM_ID id : {FORM_ID::OPTIONS_WINDOW, FORM_ID::EXIT_GAME_WINDOW}) {
            _forms.emplace_back(id, rw::ui::FormComponents::Register<TestWindow>(id));
        }
        _popUp = rw::ui::PopUpComponents::Register<TestPopUp>(POP_UP_ID::OBSTACLE_POP_UP);
    }
    // The tables are static and outlive the test, so without this step later tests would get
    // TestWindow and TestPopUp under these ids.
    ~ScopedClasses() {
        for (auto& [id, previous] : _forms) {
            rw::ui::FormComponents::Register(id, previous);
        }
        rw::ui::PopUpComponents::Register(POP_UP_ID::OBSTACLE_POP_UP, _popUp);
    }

private:
    std::vector<std::pair<FORM_ID, rw::ui::FormComponents::Factory>> _forms;
    rw::ui::PopUpComponents::Factory _popUp;
};

// Each test gets a fixture asset root, a screen of 1920 x 1080 and a filled component registry.
// The factory itself is not made here, because some tests must first put cameras, a canvas or an
// event handler in place.
class UiCreator : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Save the root before UseAssets replaces it; TearDown puts this value back.
        _savedRoot = eng::Assets::Root();
        UseAssets(kFixtureAssets);
        eng::UiSystem::SetScreenSize({1920, 1080});
        RegisterAll(registry);
    }
    void TearDown() override {
        // The base class tears down first, while the fixture's assets are still the current ones.
        // The root and the caches change after that.
        EngineTest::TearDown();
        UseAssets(_savedRoot);
        eng::Textures::Clear();
    }
    // Both caches must be emptied together with the change of root. Paths are relative to the
    // root, so the same path can mean different content: the exit window exists in the fixture
    // assets and in the shipped ones, and a cached entry would bring back the wrong one.
    static void UseAssets(const fs::path& root) {
        eng::Assets::SetRoot(root);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    // A factory in the scene; started (canvases built) unless told otherwise.
    UICreator* MakeCreator(bool start = true) {
        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<UICreator>();
        // The registry must be set before the first step, since that is when the factory starts.
        // The factory keeps a pointer to it, so the registry has to live in the fixture and not in
        // this function.
        creator->templateRegistry = &registry;
        if (start) {
            Step();
        }
        return creator;
    }

    eng::ComponentTypeRegistry registry;
    // As a member it is constructed before SetUp and destroyed after TearDown, so the test classes
    // are registered for the whole time in which windows can exist.
    ScopedClasses classes;

private:
    fs::path _savedRoot;
};

// ---------------------------------------------------------------- layout format

TEST(LayoutFile, FormatCases) {
    struct Case {
        const char* what;
        const char* layoutName;
        const char* xml;
        bool valid;
        float scale;
        // Three states matter here: no value means the attribute is absent and the window keeps
        // its default, whereas false means the layout had the attribute with some text other than
        // "true".
        std::optional<bool> rescale;
        bool needClass;
        std::vector<std::string> templatePaths; // of the layers, in order
        // It is used for invalid layouts only, where scale, rescale, needClass and templatePaths
        // are not checked.
        const char* errorPart;
    };
    const std::vector<Case> cases = {
        {"a layer without folder loads from the layout's own folder",
         "options_window",
         R"(<w scale="1"><layer name="Panel" x="1" y="2"/></w>)",
         true,
         1,
         std::nullopt,
         true,
         {"Prefabs/UI/options_window/Panel"},
         ""},
        {"a folder part is split off at the first dot, further parts are dropped",
         "options_window",
         R"(<w scale="1"><layer name="Common.ButtonClose" x="0" y="0"/><layer name="a.b.c" x="0" y="0"/></w>)",
         true,
         1,
         std::nullopt,
         true,
         {"Prefabs/UI/Common/ButtonClose", "Prefabs/UI/a/b"},
         ""},
        {"scale reads a point decimal", "w", R"(<w scale="0.75"/>)", true, 0.75f, std::nullopt, true, {}, ""},
        {"rescale is true only for exactly \"true\"",
         "w",
         R"(<w scale="1" rescale="true"/>)",
         true,
         1,
         true,
         true,
         {},
         ""},
        {"rescale \"True\" is false", "w", R"(<w scale="1" rescale="True"/>)", true, 1, false, true, {}, ""},
        {"rescale with any other text is false",
         "w",
         R"(<w scale="1" rescale="yes"/>)",
         true,
         1,
         false,
         true,
         {},
         ""},
        {"needClassComponentValue ignores letter case",
         "w",
         R"(<w scale="1"><field name="c" needClassComponentValue="FALSE"/></w>)",
         true,
         1,
         std::nullopt,
         false,
         {},
         ""},
        {"the last field counts",
         "w",
         R"(<w scale="1"><field name="c" needClassComponentValue="false"/><field name="d" needClassComponentValue="True"/></w>)",
         true,
         1,
         std::nullopt,
         true,
         {},
         ""},
        {"other tags are skipped, comments too",
         "w",
         R"(<w scale="1"><image name="i" x="9" y="9"/><!-- note --><layer name="L" x="3" y="-4"/></w>)",
         true,
         1,
         std::nullopt,
         true,
         {"Prefabs/UI/w/L"},
         ""},
        {"a comma decimal is no scale",
         "w",
         R"(<w scale="0,9"/>)",
         false,
         0,
         std::nullopt,
         true,
         {},
         "\"scale\""},
        {"no scale at all", "w", R"(<w/>)", false, 0, std::nullopt, true, {}, "\"scale\""},
        {"a text scale", "w", R"(<w scale="big"/>)", false, 0, std::nullopt, true, {}, "\"scale\""},
        {"a layer position must be whole",
         "w",
         R"(<w scale="1"><layer name="L" x="1.5" y="0"/></w>)",
         false,
         0,
         std::nullopt,
         true,
         {},
         "integer"},
        {"a layer needs both coordinates",
         "w",
         R"(<w scale="1"><layer name="L" x="1"/></w>)",
         false,
         0,
         std::nullopt,
         true,
         {},
         "integer"},
        {"a child needs a name",
         "w",
         R"(<w scale="1"><image x="1"/></w>)",
         false,
         0,
         std::nullopt,
         true,
         {},
         "no \"name\""},
        {"a field needs true or false",
         "w",
         R"(<w scale="1"><field name="c" needClassComponentValue="yes"/></w>)",
         false,
         0,
         std::nullopt,
         true,
         {},
         "true or false"},
        {"text that is not XML", "w", R"(<w scale="1">)", false, 0, std::nullopt, true, {}, "not XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto layout = LayoutFile::ParseWindowText(c.xml, c.layoutName, error);
        // This has to be an ASSERT, because the checks further down dereference the layout. A
        // mismatch therefore ends the whole test, not just this case.
        ASSERT_EQ(layout.has_value(), c.valid) << error;
        if (!c.valid) {
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with the fixed text and the layout's path.
            EXPECT_EQ(error.rfind(std::string(LayoutFile::MalformedText) + "'UiXml/" + c.layoutName + "'", 0),
                      0u)
                << error;
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            continue;
        }
        EXPECT_FLOAT_EQ(layout->scale, c.scale);
        EXPECT_EQ(layout->rescale, c.rescale);
        EXPECT_EQ(layout->needClassComponentValue, c.needClass);
        std::vector<std::string> paths;
        for (const auto& layer : layout->layers) {
            // A name with a dot gives folder and template, one without takes the layout's name as
            // the folder. So "a.b.c" gives folder a and template b, and "Panel" in options_window
            // gives options_window/Panel.
            paths.push_back(layer.TemplatePath());
        }
        EXPECT_EQ(paths, c.templatePaths);
    }
}

TEST(LayoutFile, PopUpLayersKeepTheirDotsAndSkipOtherTagsUnread) {
    std::string error;
    // The text tag has no name and is still accepted. In a window layout a child without a name
    // makes the whole file invalid, so the two parsers must not be merged without keeping this
    // difference.
    auto layout = LayoutFile::ParsePopUpText(
        R"(<p scale="1.25"><layer name="Icon.Big" x="-5" y="6"/><text/><layer name="Fon" x="0" y="0"/></p>)",
        "obstacle_pop-up", error);
    ASSERT_TRUE(layout) << error;
    EXPECT_FLOAT_EQ(layout->scale, 1.25f);
    ASSERT_EQ(layout->layers.size(), 2u);
    EXPECT_EQ(layout->layers[0].TemplatePath(), "Prefabs/UI/obstacle_pop-up/Icon.Big");
    EXPECT_EQ(layout->layers[0].x, -5);
    EXPECT_EQ(layout->layers[0].y, 6);
    // The comma decimal is refused here as it is for windows; a scale is read with a point
    // whatever the layout kind.
    EXPECT_FALSE(LayoutFile::ParsePopUpText(R"(<p scale="1,25"/>)", "p", error));
}

// ---------------------------------------------------------------- canvases

TEST_F(UiCreator, CreateCanvasUsesTheScenesCameraAndCanvasAndParksTheCatcher) {
    eng::GameObject* mainCamera = engine().CreateGameObject("Main Camera");
    mainCamera->tag = eng::Camera::MainCameraTag;
    mainCamera->AddComponent<eng::Camera>();
    // Both cameras exist, so the test shows that the one named UICamera is preferred to the main
    // camera.
    auto* uiCamera = engine().CreateGameObject("UICamera")->AddComponent<eng::Camera>();
    // The object is bare: it has the right name but no canvas parts. The factory has to find it by
    // name and add the canvas, scaler and raycaster itself, which the checks below confirm.
    eng::GameObject* sceneCanvas = engine().CreateGameObject("UICanvas");

    // The factory is not started yet, because its first step raises the event and the handler
    // below must be subscribed by then.
    UICreator* creator = MakeCreator(false);
    std::vector<std::string> raised;
    // The start value is one the handler cannot produce here, so zero afterwards proves that it
    // ran and saw both lists empty.
    size_t windowsWhenRaised = 99;
    EventManager::OnUICreatedEvent += MethodContainer(this, [&](const EventDataPtr& ob) {
        raised.push_back(ob ? ob->Get<std::string>(rw::core::EventData::EventIdKey) : "(none)");
        windowsWhenRaised = creator->UIList().size() + creator->PrefabCacheUIList().size();
    });
    Step();

    EXPECT_EQ(raised, std::vector<std::string>{"OnUICreatedEvent"});
    EXPECT_EQ(windowsWhenRaised, 0u);
    EXPECT_EQ(creator->UiCamera.Get(), uiCamera);
    EXPECT_EQ(creator->GetUICamera(), &uiCamera->gameObject());

    ASSERT_EQ(creator->GetUICanvasObject(), sceneCanvas) << "the scene's own canvas is used";
    EXPECT_EQ(sceneCanvas->layer, 5);
    auto* canvas = sceneCanvas->GetComponent<eng::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(creator->CurrentCanvas(), canvas);
    EXPECT_EQ(canvas->renderMode, eng::Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), uiCamera);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_FLOAT_EQ(canvas->planeDistance, 1);
    EXPECT_TRUE(sceneCanvas->GetComponent<eng::GraphicRaycaster>());
    auto* scaler = sceneCanvas->GetComponent<eng::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->uiScaleMode, eng::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->screenMatchMode, eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // Zero fits the width. This is the value from before CreateUIs, which chooses between 0 and 1
    // by the shape of the screen.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
    ExpectNear(scaler->referenceResolution, {1920, 1080}, "UICanvas reference");

    eng::GameObject* exit = creator->ExitCanvas();
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->name(), "ExitCanvas");
    EXPECT_EQ(exit->layer, 5);
    auto* exitCanvas = exit->GetComponent<eng::Canvas>();
    EXPECT_EQ(exitCanvas->renderMode, eng::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(exitCanvas->sortingOrder, 1);
    EXPECT_EQ(exitCanvas->sortingLayerName, "UI");
    // Unlike the main canvas this one uses Expand, so CreateUIs has no width or height match to
    // choose for it.
    EXPECT_EQ(exit->GetComponent<eng::CanvasScaler>()->screenMatchMode,
              eng::CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_TRUE(exit->GetComponent<eng::GraphicRaycaster>());

    auto* events = engine().FindObjectOfType<eng::EventSystem>();
    ASSERT_TRUE(events);
    EXPECT_EQ(events->gameObject().parent(), nullptr);

    eng::GameObject* catcher = creator->GetClicksCatcher();
    ASSERT_TRUE(catcher);
    EXPECT_EQ(catcher->name(), "ClicksCatcher");
    EXPECT_EQ(catcher->parent(), sceneCanvas);
    // The catcher waits inactive below the main canvas; the flow turns it on when a window needs
    // its shade.
    EXPECT_FALSE(catcher->activeSelf());
    EXPECT_TRUE(catcher->GetComponent<rw::ui::ClicksCatcherButton>());

    // The catcher's colour calls act on its image, and the tween dies with the catcher.
    creator->SetClicksCatcherColor({0, 0, 0, 0});
    eng::Tween fade = creator->TweenClicksCatcherColor(UIConsts::FADER_COLOR, 0.5f);
    // Forty steps must outlast the half-second fade, since the next line expects the final alpha.
    // The colour was fully transparent before, so 0.6 can come only from the tween.
    Step(40);
    EXPECT_NEAR(creator->GetClicksCatcherColor().a, 0.6f, 1e-4f);
    fade = creator->TweenClicksCatcherColor({0, 0, 0, 0}, 0.5f);
    // The second fade has only just begun when its target is destroyed. The tween must end with
    // the catcher, or it would go on writing to an image that no longer exists.
    engine().Destroy(catcher);
    Step();
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(UiCreator, WithoutAUICameraOrCanvasItUsesTheMainCameraAndMakesTheCanvas) {
    eng::GameObject* mainCamera = engine().CreateGameObject("Main Camera");
    mainCamera->tag = eng::Camera::MainCameraTag;
    auto* camera = mainCamera->AddComponent<eng::Camera>();
    // An inactive canvas of that name is not the scene's canvas.
    engine().CreateGameObject("UICanvas")->SetActive(false);
    UICreator* creator = MakeCreator();
    EXPECT_EQ(creator->UiCamera.Get(), camera);
    ASSERT_TRUE(creator->GetUICanvasObject());
    // An active canvas proves that a new one was made, because the object created above with the
    // same name is inactive.
    EXPECT_TRUE(creator->GetUICanvasObject()->activeSelf());
    EXPECT_EQ(creator->CurrentCanvas()->worldCamera.Get(), camera);
}

// ---------------------------------------------------------------- layout windows

TEST_F(UiCreator, BuildsLayoutWindowsAsTheirFilesSay) {
    UICreator* creator = MakeCreator();
    // The expected messages are announced before the windows are built, since the building itself
    // logs them. Each one belongs to a layout that is broken on purpose, and the windows around it
    // must still be built.
    log.ExpectError("PREFAB 'Prefabs/UI/credits/Missing' NOT EXIST");
    log.ExpectError("FORM HAS NO WINDOW CONTROLLER 'inventory'");
    log.ExpectError("Malformed layout 'UiXml/powerup_buy'");
    creator->CreateWindowFromXML(Form(FORM_ID::OPTIONS_WINDOW, false, false));
    creator->CreateWindowFromXML(Form(FORM_ID::EXIT_GAME_WINDOW));
    creator->CreateWindowFromXML(Form(FORM_ID::CREDITS, true));
    creator->CreateWindowFromXML(Form(FORM_ID::INVENTORY));   // last template without controller
    creator->CreateWindowFromXML(Form(FORM_ID::POWERUP_BUY)); // "0,9" is no scale
    creator->CreateWindowFromXML(Form(FORM_ID::SHOP));        // no layout: silence
    // Run a frame before looking, so that the inventory root given up for lack of a controller has
    // left the scene.
    Step();

    // One row describes one finished window. The fader and dynamic columns repeat what was passed
    // to Form above, while scale, rescale and children come from the layout file.
    struct Row {
        FORM_ID id;
        const char* canvas;          // the root's parent
        const char* controllerOwner; // name of the registered object's parent ("" = the canvas)
        eng::Vec2 rootPosition;
        float scale;
        bool mainForm;
        bool needRescale;
        bool dynamic;
        bool needFader;
        std::vector<std::pair<std::string, eng::Vec2>> children; // of the root, in order
    };
    const std::vector<Row> rows = {
        // "True" is not "true"; the unknown tag is left out.
        {FORM_ID::OPTIONS_WINDOW,
         "UICanvas",
         "",
         {0, 1080},
         0.8f,
         true,
         false,
         false,
         false,
         {{"Panel", {10, -20}}, {"ButtonClose", {300, 200}}}},
        // The exit window draws over everything; no "rescale" keeps the default.
        {FORM_ID::EXIT_GAME_WINDOW,
         "ExitCanvas",
         "",
         {0, 1080},
         1,
         true,
         true,
         false,
         true,
         {{"ButtonClose", {0, 0}}}},
        // The controller below the last template is the window: renamed, not the main form,
        // the root left at its place; the layout's "true" overrides the template's false; the
        // missing template is left out and the rest built.
        {FORM_ID::CREDITS,
         "UICanvas",
         "Window",
         {0, 0},
         0.5f,
         false,
         true,
         true,
         true,
         {{"Back", {0, 0}}, {"Window", {40, 30}}}},
    };
    for (const Row& row : rows) {
        const std::string name(UIConsts::FormName(row.id));
        SCOPED_TRACE(name);
        eng::GameObject* window = creator->GetFormByID(row.id);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->name(), name);
        // Credits has its controller two levels down: the window's parent is the placed template
        // "Window", and that one's parent is the layout root. For the other rows the owner text is
        // empty, its first character is the terminating zero, and the window is the root.
        eng::GameObject* root = row.controllerOwner[0] ? window->parent()->parent() : window;
        ASSERT_TRUE(root);
        // With a nested controller both objects carry the form's name, the root and the renamed
        // window inside it.
        EXPECT_EQ(root->name(), name);
        EXPECT_EQ(root->parent()->name(), row.canvas);
        if (row.controllerOwner[0]) {
            EXPECT_EQ(window->parent()->name(), row.controllerOwner);
        }
        auto* rect = eng::RectTransform::Of(*root);
        ExpectNear(rect->anchoredPosition(), row.rootPosition, "root position");
        ExpectNear(rect->anchorMin(), {0, 0}, "anchor min");
        ExpectNear(rect->anchorMax(), {1, 1}, "anchor max");
        ExpectNear(rect->sizeDelta(), {0, 0}, "size");
        EXPECT_FLOAT_EQ(root->transform().localScale.x, row.scale);
        EXPECT_FLOAT_EQ(root->transform().localScale.y, row.scale);
        // Windows are scaled in x and y and keep 1 in z. Pop-ups differ, as their own test shows.
        EXPECT_FLOAT_EQ(root->transform().localScale.z, 1);
        // The count must match before the loop, which indexes the root's children by the row's
        // entries.
        ASSERT_EQ(root->children().size(), row.children.size());
        for (size_t i = 0; i < row.children.size(); ++i) {
            EXPECT_EQ(root->children()[i]->name(), row.children[i].first);
            ExpectNear(eng::RectTransform::Of(*root->children()[i])->anchoredPosition(),
                       row.children[i].second, row.children[i].first);
        }
        // The base type is asked for because the controller is TestWindow in two of the rows,
        // while for credits it comes from the template.
        auto* controller = window->GetComponent<rw::ui::BaseUIController>();
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->FormID, row.id);
        EXPECT_FLOAT_EQ(controller->BaseScale, row.scale);
        EXPECT_EQ(controller->mainForm, row.mainForm);
        EXPECT_EQ(controller->NeedRescale, row.needRescale);
        EXPECT_EQ(controller->Dynamic, row.dynamic);
        EXPECT_EQ(controller->needFader, row.needFader);
        EXPECT_TRUE(creator->WindowExists(row.id));
    }

    // The layer without folder came from the window's own folder (its template root is
    // "OptionsPanel" with a responder), and the responder learnt its place after placing.
    eng::GameObject* panel = creator->GetFormByID(FORM_ID::OPTIONS_WINDOW)->FindChild("Panel");
    ASSERT_TRUE(panel);
    auto* recorder = panel->GetComponent<PositionRecorder>();
    ASSERT_TRUE(recorder) << "loaded from Prefabs/UI/options_window, not Prefabs/UI/Common";
    EXPECT_EQ(recorder->calls, 1);
    // The recorder stored the position at the moment of the call, so this proves that the layer
    // was placed before its responder was told.
    ExpectNear(recorder->seen, {10, -20}, "position seen by the responder");

    // Nothing of the broken layouts is registered; the one without a controller is gone.
    EXPECT_FALSE(creator->WindowExists(FORM_ID::INVENTORY));
    EXPECT_FALSE(creator->WindowExists(FORM_ID::POWERUP_BUY));
    EXPECT_FALSE(creator->WindowExists(FORM_ID::SHOP));
    EXPECT_FALSE(engine().Find("UICanvas/inventory"));
    // The names come back in alphabetical order, not in the order of building: the options window
    // was built first and is listed last.
    EXPECT_EQ(creator->ListForms(),
              (std::vector<std::string>{"credits", "exit_game_window", "options_window"}));

    // A second build of the same layout keeps the first window.
    log.ExpectError("FORM TYPE 'options_window' ALREADY EXISTS");
    creator->CreateWindowFromXML(Form(FORM_ID::OPTIONS_WINDOW));
    // The count is taken right after the refused call, with no frame in between, so the second
    // attempt may not leave a root under the canvas even for a moment.
    const auto& siblings = creator->GetUICanvasObject()->children();
    EXPECT_EQ(std::count_if(siblings.begin(), siblings.end(),
                            [](eng::GameObject* o) { return o->name() == "options_window"; }),
              1);
}

TEST_F(UiCreator, CreateUIsFitsTheCanvasBuildsTheStaticWindowsAndTheCacheWindows) {
    UICreator* creator = MakeCreator();
    auto* scaler = creator->GetUICanvasObject()->GetComponent<eng::CanvasScaler>();

    // 1 fits the height on screens at least as wide as 16:9, 0 fits the width.
    const std::vector<std::pair<eng::Vec2, float>> screens = {
        {{1024, 768}, 0}, {{1919, 1080}, 0}, {{1920, 1080}, 1}, {{1280, 720}, 1}, {{2160, 1080}, 1}};
    // It has a design resolution but no forms, so the calls in the loop change the canvas fit and
    // build no layout windows.
    SceneData empty;
    empty.Name = "Test";
    empty.DesignResolutionWidth = 1600;
    empty.DesignResolutionHeight = 900;
    for (const auto& [screen, match] : screens) {
        eng::UiSystem::SetScreenSize(screen);
        // The two screens around the limit differ by one pixel: 1919 / 1080 is about 1.7769 and
        // fits the width, 1920 / 1080 is about 1.7778 and fits the height.
        EXPECT_FLOAT_EQ(creator->CalculateCanvasScale(), match) << screen.x << " x " << screen.y;
        creator->CreateUIs(empty);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, match);
        ExpectNear(scaler->referenceResolution, {1600, 900}, "reference from the scene");
        // Laid out at once: windows built in this frame already see the fitted canvas.
        const eng::Rect canvasRect = creator->UIRect()->rect();
        // One side takes the reference value and the other follows the screen's shape. At 1024 x
        // 768 the scale is 1024 / 1600 = 0.64 and the canvas is 1600 x 1200; at 2160 x 1080 it is
        // 1080 / 900 = 1.2 and the canvas is 1800 x 900.
        EXPECT_NEAR(match == 0 ? canvasRect.width : canvasRect.height, match == 0 ? 1600 : 900, 0.5f);
    }
    // A record without a design resolution keeps the canvas's (a zero one would blow it up).
    log.ExpectWarning("Scene has no design resolution: Broken");
    // Its width and height keep their default values, which the factory has to recognise as no
    // resolution at all.
    SceneData broken;
    broken.Name = "Broken";
    creator->CreateUIs(broken);
    ExpectNear(scaler->referenceResolution, {1600, 900}, "kept reference");

    // The scene's template cache, as the flow's helper holds it.
    auto* helper = engine().CreateGameObject("Helper")->AddComponent<rw::core::ProjectCoreHelper>();
    auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
    // The order matters: LanguageWindow and its copy share one form id, and the first to be built
    // keeps it. The checks below expect the copy to be refused.
    for (const char* name : {"LanguageWindow", "LanguageWindowCopy", "HelpWindow"}) {
        cache->staticWindows.push_back(eng::Templates::Load(std::string("Prefabs/UI/cache/") + name));
    }
    helper->currentUIPrefabCache = cache;

    SceneData scene;
    scene.Name = "MainMenu";
    scene.DesignResolutionWidth = 1920;
    scene.DesignResolutionHeight = 1080;
    // One window of each kind: the dynamic one must be skipped here, the static one built at once.
    scene.Forms = {Form(FORM_ID::OPTIONS_WINDOW, true), Form(FORM_ID::EXIT_GAME_WINDOW)};
    creator->CreateUIs(scene);

    EXPECT_FALSE(creator->WindowExists(FORM_ID::OPTIONS_WINDOW))
        << "dynamic windows wait for their first opening";
    EXPECT_TRUE(creator->WindowExists(FORM_ID::EXIT_GAME_WINDOW));
    eng::GameObject* language = creator->GetFormByID(FORM_ID::LANGUAGE_SELECT_WINDOW);
    ASSERT_TRUE(language);
    EXPECT_EQ(language->name(), "LanguageWindow");
    EXPECT_EQ(language->parent(), creator->GetUICanvasObject());
    EXPECT_TRUE(log.Contains("UI list already contains this obj form: LanguageWindowCopy"));
    // The refused copy must not stay behind as an unregistered object under the canvas either.
    EXPECT_FALSE(engine().Find("UICanvas/LanguageWindowCopy"));
    EXPECT_EQ(creator->PrefabCacheUIList().count(FORM_ID::HELP), 0u) << "autoCreating false";
    EXPECT_EQ(creator->PrefabCacheUIList().size(), 1u);
}

// ---------------------------------------------------------------- registries

TEST_F(UiCreator, LookupsPreferLayoutWindowsAndForgetDeadOnes) {
    UICreator* creator = MakeCreator();
    creator->CreateWindowFromXML(Form(FORM_ID::OPTIONS_WINDOW));
    eng::GameObject* layoutWindow = creator->GetFormByID(FORM_ID::OPTIONS_WINDOW);
    ASSERT_TRUE(layoutWindow);
    // Plain objects are enough, since the registry links an id to an object and these lookups do
    // not ask for a controller.
    eng::GameObject* ownWindow = engine().CreateGameObject("OwnOptions");
    eng::GameObject* shop = engine().CreateGameObject("Shop");
    eng::GameObject* language = engine().CreateGameObject("Language");

    // The options id is now in both registries, which is what the lookup order and the two-step
    // removal below depend on.
    creator->AddFormToUIPrefabCacheList(FORM_ID::OPTIONS_WINDOW, ownWindow);
    creator->AddFormToUIPrefabCacheList(FORM_ID::SHOP, shop);
    creator->AddFormToUIPrefabCacheList(FORM_ID::SHOP, language); // the first window stays
    creator->AddFormToUIPrefabCacheList(FORM_ID::LANGUAGE_SELECT_WINDOW, language);

    EXPECT_EQ(creator->GetFormByID(FORM_ID::OPTIONS_WINDOW), layoutWindow) << "layout windows first";
    EXPECT_EQ(creator->GetFormByID(FORM_ID::SHOP), shop);
    EXPECT_EQ(creator->GetFormByID(FORM_ID::LANGUAGE_SELECT_WINDOW), language);
    EXPECT_FALSE(creator->WindowExists(FORM_ID::SHOP)) << "only layout windows count";
    EXPECT_FALSE(creator->WindowExists(FORM_ID::LANGUAGE_SELECT_WINDOW));

    // Removal takes the template-cache entry first, then the layout window.
    creator->RemoveWindowsFromList(FORM_ID::OPTIONS_WINDOW);
    EXPECT_EQ(creator->GetFormByID(FORM_ID::OPTIONS_WINDOW), layoutWindow);
    creator->RemoveWindowsFromList(FORM_ID::OPTIONS_WINDOW);
    EXPECT_EQ(creator->GetFormByID(FORM_ID::OPTIONS_WINDOW), nullptr);
    EXPECT_TRUE(log.Contains("FORM NAME 'options_window' NOT EXIST"));

    // A failed lookup has two messages. An id with a window name, such as options_window, reports
    // that name; NONE and the id below are reported by the name of the id itself.
    EXPECT_EQ(creator->GetFormByID(FORM_ID::NONE), nullptr);
    EXPECT_TRUE(log.Contains("FORM WITH ID 'NONE' NOT EXIST"));
    EXPECT_EQ(creator->GetFormByID(FORM_ID::ACC_DELETION_FAILED_WINDOW), nullptr);
    EXPECT_TRUE(log.Contains("FORM WITH ID 'ACC_DELETION_FAILED_WINDOW' NOT EXIST"));

    // A window that went without being removed reads as absent and can be built again.
    creator->CreateWindowFromXML(Form(FORM_ID::EXIT_GAME_WINDOW));
    // The window is destroyed without RemoveWindowsFromList, so its entry is still there and
    // points to a dead object.
    engine().Destroy(creator->GetFormByID(FORM_ID::EXIT_GAME_WINDOW));
    engine().Destroy(shop);
    Step();
    EXPECT_FALSE(creator->WindowExists(FORM_ID::EXIT_GAME_WINDOW));
    EXPECT_EQ(creator->GetFormByID(FORM_ID::SHOP), nullptr);
    // If the dead entry still counted, this build would be refused as a duplicate.
    creator->CreateWindowFromXML(Form(FORM_ID::EXIT_GAME_WINDOW));
    EXPECT_TRUE(creator->WindowExists(FORM_ID::EXIT_GAME_WINDOW));

    const std::vector<FormData> list = {Form(FORM_ID::SHOP), Form(FORM_ID::CREDITS)};
    // The entry in the list is static and the one asked for is dynamic, so the match does not
    // depend on that flag.
    EXPECT_TRUE(UICreator::FormIsInList(Form(FORM_ID::CREDITS, true), list));
    EXPECT_FALSE(UICreator::FormIsInList(Form(FORM_ID::HELP), list));

    log.ExpectError("PopUp NAME 'obstacle_pop-up' NOT EXIST");
    EXPECT_EQ(creator->GetPopUpFromID(POP_UP_ID::OBSTACLE_POP_UP), nullptr);
}

TEST_F(UiCreator, ALanguageChangeReinitialisesTheScenesWindows) {
    UICreator* creator = MakeCreator();
    creator->CreateWindowFromXML(Form(FORM_ID::OPTIONS_WINDOW));
    auto* window = creator->GetFormByID(FORM_ID::OPTIONS_WINDOW)->GetComponent<TestWindow>();
    ASSERT_TRUE(window);
    // A fixed locale makes the test independent of the language of the machine it runs on.
    rw::core::Localer::SetDeviceLocaleSource([] {
        return rw::core::Localer::DeviceLocale{"English", "en_GB"};
    });
    log.ExpectWarning("CAN'T FIND LOCALE"); // the fixture assets hold no text tables
    rw::core::Localer::SetSystemLanguage();
    EXPECT_EQ(window->reinits, 1);

    // Once the scene's factory is gone, nothing is left to re-initialise.
    engine().Destroy(&creator->gameObject());
    Step();
    rw::core::Localer::SetSystemLanguage();
    EXPECT_EQ(window->reinits, 1);
}

TEST_F(UiCreator, BuildsPopUpsFromTheirLayouts) {
    UICreator* creator = MakeCreator();
    log.ExpectError("XML FILE NOT FOUND FOR THE FORM 'treasure_chest_pop-up'");
    // Four pop-ups are requested and one is built. The treasure chest has a name but no file and
    // logs an error; for the last two no message is expected.
    creator->CreatePopUps({POP_UP_ID::OBSTACLE_POP_UP, POP_UP_ID::TREASURE_CHEST_POP_UP,
                           POP_UP_ID::LEVEL_COMPLETION_BAR, POP_UP_ID::DONKEY_POP_UP});

    eng::GameObject* popUp = creator->GetPopUpFromID(POP_UP_ID::OBSTACLE_POP_UP);
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->name(), "obstacle_pop-up");
    EXPECT_EQ(popUp->parent(), creator->GetUICanvasObject());
    EXPECT_TRUE(popUp->GetComponent<TestPopUp>());
    auto* rect = eng::RectTransform::Of(*popUp);
    // A pop-up is anchored at the centre and keeps its own size, while a window is stretched over
    // its whole canvas.
    ExpectNear(rect->anchorMin(), {0.5f, 0.5f}, "centred");
    ExpectNear(rect->anchorMax(), {0.5f, 0.5f}, "centred");
    ExpectNear(rect->anchoredPosition(), {0, 1080}, "parked");
    EXPECT_FLOAT_EQ(popUp->transform().localScale.x, 1.25f);
    EXPECT_FLOAT_EQ(popUp->transform().localScale.z, 1.25f) << "pop-ups scale on all three axes";
    ASSERT_EQ(popUp->children().size(), 2u);
    EXPECT_EQ(popUp->children()[0]->name(), "Fon");
    // The dot stays in the object's name, as it does in the path, since pop-up layers are not
    // split into folder and template.
    EXPECT_EQ(popUp->children()[1]->name(), "Icon.Big");
    ExpectNear(eng::RectTransform::Of(*popUp->children()[1])->anchoredPosition(), {-50, 20}, "icon");
    EXPECT_EQ(creator->PopUpList().size(), 1u);

    log.ExpectError("FORM TYPE 'obstacle_pop-up' ALREADY EXISTS");
    creator->CreatePopUpFromXML(POP_UP_ID::OBSTACLE_POP_UP);
    // The duplicate is refused and the id still leads to the first object, so pointers that others
    // hold to it stay valid.
    EXPECT_EQ(creator->GetPopUpFromID(POP_UP_ID::OBSTACLE_POP_UP), popUp);
}

// ---------------------------------------------------------------- the picture

TEST_F(UiCreator, ExitWindowFrameMatchesTheReferencePicture) {
    // The shipped content: the real canvases, templates and exit window layout.
    UseAssets(RUNEWICK_SOURCE_ASSETS);
    // UseAssets empties the asset and template caches but not the textures, so these are cleared
    // separately.
    eng::Textures::Clear();
    constexpr int kWidth = 640;
    constexpr int kHeight = 360;
    // The screen must have the size of the renderer's image below, and it is set before the
    // factory builds its canvases for it. At 640 x 360 the shape is 16:9, as in the 1920 x 1080
    // reference.
    eng::UiSystem::SetScreenSize({kWidth, kHeight});
    eng::GameObject* cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject->tag = eng::Camera::MainCameraTag;
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->backgroundColor = {0.22f, 0.36f, 0.55f, 1};

    UICreator* creator = MakeCreator();
    // Something on the main canvas for the shade to dim: a menu bar and a castle block.
    eng::GameObject* menu = engine().CreateGameObject("Menu", creator->GetUICanvasObject());
    // Siblings are drawn in order, so the menu has to come before the clicks catcher; otherwise
    // the shade would lie beneath it and dim nothing.
    menu->transform().SetAsFirstSibling();
    auto* menuRect = eng::RectTransform::Of(*menu);
    menuRect->SetAnchors({0, 0}, {1, 1});
    menuRect->SetSizeDelta({0, 0});
    for (auto [pos, size, color] :
         {std::tuple{eng::Vec2{0, -480}, eng::Vec2{1920, 120}, eng::Color{0.3f, 0.6f, 0.3f, 1}},
          std::tuple{eng::Vec2{-560, -200}, eng::Vec2{360, 420}, eng::Color{0.8f, 0.7f, 0.5f, 1}}}) {
        eng::GameObject* block = engine().CreateGameObject("Block", menu);
        auto* r = eng::RectTransform::Of(*block);
        // Sizes are in canvas units, not pixels. With a reference width of 1920 on 640 pixels,
        // three units make one pixel, so the bar of 1920 x 120 becomes 640 x 40 in the picture.
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        block->AddComponent<eng::UiImage>()->color = color;
    }

    creator->CreateWindowFromXML(Form(FORM_ID::EXIT_GAME_WINDOW));
    eng::GameObject* window = creator->GetFormByID(FORM_ID::EXIT_GAME_WINDOW);
    ASSERT_TRUE(window);
    auto* controller = window->GetComponent<TestWindow>();
    ASSERT_TRUE(controller);
    // What the flow does when it opens the window: the shade behind it, then the slide-in.
    eng::GameObject* catcher = creator->GetClicksCatcher();
    ASSERT_TRUE(catcher);
    catcher->SetActive(true);
    creator->SetClicksCatcherColor(UIConsts::FADER_COLOR);
    // The form is opened before it is shown, and it has to accept being opened without event data.
    ASSERT_TRUE(controller->OpenForm(nullptr));
    controller->Show();
    // The picture may be taken only after the slide-in has ended. A frame from the middle of the
    // movement would show the window at a place that depends on timing.
    ASSERT_TRUE(RunUntil([&] { return !controller->isHiding(); }, 120, "the slide-in"));
    ExpectNear(eng::RectTransform::Of(*window)->anchoredPosition(), {0, 0}, "window in place");

    eng::SoftwareRenderer renderer(kWidth, kHeight);
    eng::DrawList list;
    // Drawing takes two stages: the render system turns the scene into a draw list for this image
    // size, then the software renderer fills the image from the list. No graphics device is
    // involved, so the result can be compared pixel by pixel.
    eng::RenderSystem::Current().BuildFrame(list, renderer.size());
    renderer.Render(list, {0, 0, 0, 1});

    // Rounding on another compiler may move a few edge pixels; a changed window may not.
    rwtest::ExpectMatchesReference(renderer.image(), kUiData / "exit_window.png", "RUNEWICK_UPDATE_UI_REFERENCE",
                                   "ui_exit_window_actual.png", {8, 60});
}

// ---------------------------------------------------------------- with the flow

// The real flow binds the real factory: the main menu's windows are built from their layouts,
// a window opens with the flow's shade behind it, and its close button hides it again.
class UiCreatorInFlow : public rwtest::FlowTest {
protected:
    void SetUp() override {
        // The base class comes first, because it sets up the temporary folder and the flow file.
        // The copy below skips existing files, so it adds the layouts and templates without
        // replacing that flow file.
        FlowTest::SetUp();
        // The fixture's layouts and templates beside the flow test's own flow file.
        fs::copy(kFixtureAssets, temp->path() / "assets",
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
        eng::Templates::ClearCache();
        RegisterAll(registry);
        const std::string mainMenu(UIConsts::SceneName(rwtest::SCENE_ID::MAINMENU));
        // The function runs when the flow loads the main menu, not here. It sets the registry in
        // the same statement that creates the factory, so the factory has it before its first
        // step.
        engine().RegisterScene(mainMenu, [this](eng::Engine& e) {
            e.CreateGameObject("UICreator")->AddComponent<UICreator>()->templateRegistry = &registry;
        });
        // The two handlers use different owner keys, the addresses of two members, and write to
        // one list. That list then holds the order in which the events came.
        EventManager::OnUICreatedEvent +=
            MethodContainer(&order, [this](const EventDataPtr&) { order.push_back("ui created"); });
        EventManager::OnSceneLoadedEvent +=
            MethodContainer(&registry, [this](const EventDataPtr&) { order.push_back("scene loaded"); });
    }
    void TearDown() override {
        FlowTest::TearDown();
        // The template cache is static, and its entries were loaded from this test's temporary
        // folder.
        eng::Templates::ClearCache();
    }

    eng::ComponentTypeRegistry registry;
    ScopedClasses classes;
    std::vector<std::string> order;
};

TEST_F(UiCreatorInFlow, TheFlowBuildsOpensAndClosesALayoutWindow) {
    StartInMainMenu();
    auto* creator = engine().FindObjectOfType<UICreator>();
    ASSERT_TRUE(creator);
    EXPECT_EQ(flow().UiCreator(), creator);
    // The factory must report first: by the time the scene counts as loaded, handlers of that
    // event can rely on the canvases being there.
    EXPECT_EQ(order, (std::vector<std::string>{"ui created", "scene loaded"}));

    eng::GameObject* window = flow().GetFormFromID(FORM_ID::OPTIONS_WINDOW);
    ASSERT_TRUE(window);
    // The flow and the factory must hand out the same object, so the flow keeps no window of its
    // own for this id.
    EXPECT_EQ(window, creator->GetFormByID(FORM_ID::OPTIONS_WINDOW));
    auto* controller = window->GetComponent<TestWindow>();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->needFader) << "from the flow file's entry";

    flow().ShowFormFromID(FORM_ID::OPTIONS_WINDOW);
    // The shade has to be active as soon as the call returns, while the window is still sliding
    // in.
    ASSERT_TRUE(creator->GetClicksCatcher()->activeSelf()) << "the shade behind the window";
    ASSERT_TRUE(RunUntil([&] { return !controller->isHiding(); }, 120, "the slide-in"));
    ExpectNear(eng::RectTransform::Of(*window)->anchoredPosition(), {0, 0}, "window in place");

    // The close button calls ButtonCloseOnClick on the window one level up.
    eng::GameObject* close = window->FindChild("ButtonClose");
    ASSERT_TRUE(close);
    close->GetComponent<eng::Button>()->Press();
    // Hiding begins at the press, but the object stays active until the slide-out ends. Code that
    // asks whether a window is gone must tell these two states apart.
    EXPECT_TRUE(controller->isHiding());
    ASSERT_TRUE(RunUntil([&] { return !window->activeSelf(); }, 120, "the slide-out"));
    // After the slide-out the flow must count no form as open; hiding the window alone would not
    // prove that the flow noticed.
    EXPECT_FALSE(flow().IsSomeForm());
}

} // namespace
