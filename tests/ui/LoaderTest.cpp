// The loading overlay (picture choice, fitting, the level-1 tip, its show and hide over the
// event bus with the shipped template) and the loading scene.

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "tests/support/Harness.h"
#include "tests/support/TestFiles.h"
#include "ui/FrameworkTemplates.h"
#include "ui/LoaderSplash.h"
#include "ui/LoadingFonData.h"
#include "ui/LoadingScene.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

namespace fs = std::filesystem;
using rw::core::EventManager;
using rw::ui::LoaderSplash;
using rw::ui::LoadingFonData;
using rw::ui::LoadingFonStruct;
using SCENE_ID = rw::core::UIConsts::SCENE_ID;

// Makes one pool entry whose tip key and sprite name both come from its name, so a test can tell
// from either which entry was chosen. Level 0 marks an entry tied to no level. The default 300 by
// 200 stays under the 510 limit and is shown unscaled.
LoadingFonStruct Element(const std::string& name, int level, bool showOnce, int width = 300, int height = 200,
                         float maxWidth = 510, bool flip = false) {
    LoadingFonStruct e;
    e.LoadingContentName = name;
    e.Level = level;
    e.TextID = "tip_" + name;
    e.showOnce = showOnce;
    e.maxWidth = maxWidth;
    e.needFlip = flip;
    // A placeholder texture stands in for the picture, so made-up names need no image file.
    e.sprite =
        eng::Sprite::FromTexture(eng::Textures::Placeholder("Sprites/Loading/" + name, width, height), name);
    return e;
}

// Works on process-wide state: asset root, template and texture caches, screen size and the
// cosmetic random generator. SetUp fixes all of it before each test, and TearDown restores the
// root and empties the caches.
class Loader : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        // Cleared after the root changes, so that nothing loaded under the earlier root is used
        // here.
        eng::Templates::ClearCache();
        eng::Textures::Clear();
        eng::UiSystem::SetScreenSize({1920, 1080});
        // A fixed seed makes the random picture choices the same in each run, whatever tests ran
        // before.
        eng::Random::Cosmetic().Seed(7);
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::ui::RegisterWindowFactoryComponents(registry);
    }
    void TearDown() override {
        // The base is torn down first, while the root and caches its objects were built from are
        // still in place.
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
        eng::Templates::ClearCache();
        eng::Textures::Clear();
    }

    // An overlay built in code under an overlay canvas: group, picture, tip, spinner.
    LoaderSplash* MakeOverlay(std::vector<LoadingFonStruct> elements) {
        eng::GameObject* root = engine().CreateGameObject("Overlay");
        root->AddComponent<eng::Canvas>();
        eng::GameObject* group = engine().CreateGameObject("Group", root);
        auto* canvasGroup = group->AddComponent<eng::CanvasGroup>();
        auto* content = engine().CreateGameObject("Content", group)->AddComponent<eng::UiImage>();
        auto* tip = engine().CreateGameObject("Tip", group)->AddComponent<eng::Text>();
        auto* spinner = engine().CreateGameObject("Spinner", group)->AddComponent<eng::UiImage>();
        auto* blocker = engine().CreateGameObject("Blocker", group)->AddComponent<eng::UiImage>();
        // The group starts switched off, as a hidden overlay; Show has to switch it on.
        group->SetActive(false);
        // The component sits on the root and not on the group, so it stays active and can still be
        // shown while the group is off.
        auto* loader = root->AddComponent<LoaderSplash>();
        auto data = std::make_shared<LoadingFonData>();
        data->elements = std::move(elements);
        loader->LoadingFonData = data;
        loader->m_CanvasGroup = canvasGroup;
        loader->contentImage = content;
        loader->_loadingText = tip;
        loader->m_Image = spinner;
        loader->m_UIBlocker = blocker;
        // The context has to be in place before Show, which asks it for the scenes, the level and
        // the tip text.
        Fake(*loader);
        return loader;
    }

    // The flow, profile and localiser the overlay sees.
    void Fake(LoaderSplash& loader) {
        // These read the fixture's members at the time of the call, so a test can change the scene
        // or level after the overlay is built.
        loader.context.previousScene = [this] { return previous; };
        loader.context.currentScene = [this] { return current; };
        loader.context.currentLevelNumber = [this] { return level; };
        // A key without an entry in texts comes back with a prefix: tip_L2 gives text:tip_L2. The
        // shown tip thus reveals which key was asked for, while a test that needs real wording
        // adds an entry.
        loader.context.getText = [this](std::string_view id) {
            auto it = texts.find(std::string(id));
            return it != texts.end() ? it->second : "text:" + std::string(id);
        };
        loader.context.addWelcomeLoadingEvent = [this] { ++welcomes; };
    }

    // The defaults describe leaving the main menu for the board at level 2, a case in which the
    // level's own picture is used.
    SCENE_ID previous = SCENE_ID::MAINMENU;
    SCENE_ID current = SCENE_ID::MATCH3;
    int level = 2;
    int welcomes = 0;
    std::map<std::string, std::string> texts;
    eng::ComponentTypeRegistry registry;

private:
    fs::path _savedRoot;
};

// The shipped pool: fixed pictures for levels 1 and 2 (shown once), four random ones.
std::vector<LoadingFonStruct> Pool() {
    return {Element("L1", 1, true),  Element("L2", 2, true),  Element("r1", 0, false),
            Element("r2", 0, false), Element("r3", 0, false), Element("r4", 0, false)};
}

// A level's own picture appears when leaving the main menu, or at level 1 when there was no
// previous scene. In the other cases, or when the pool has no entry for the level, one of the four
// level 0 pictures is drawn.
TEST_F(Loader, ChoosesThePictureByTheScenesAndTheLevel) {
    const std::set<std::string> random = {"text:tip_r1", "text:tip_r2", "text:tip_r3", "text:tip_r4"};
    struct Case {
        const char* what;
        SCENE_ID previous;
        int level;
        const char* expected; // the tip shown; "random" for any of the random pool
    };
    const std::vector<Case> cases = {
        {"leaving the main menu at level 2 shows level 2's picture", SCENE_ID::MAINMENU, 2, "text:tip_L2"},
        {"leaving the main menu at level 1", SCENE_ID::MAINMENU, 1, "text:tip_L1"},
        {"the very first change of a new player", SCENE_ID::NONE, 1, "text:tip_L1"},
        {"no previous scene at level 2", SCENE_ID::NONE, 2, "random"},
        {"leaving the board at level 2", SCENE_ID::MATCH3, 2, "random"},
        {"level 3 has no picture of its own", SCENE_ID::MAINMENU, 3, "random"},
        {"from level 4 on, always random", SCENE_ID::MAINMENU, 5, "random"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        previous = c.previous;
        level = c.level;
        // Each case needs a new overlay: one that is already in transition keeps its first picture
        // and would ignore the next case.
        LoaderSplash* loader = MakeOverlay(Pool());
        loader->Show();
        const std::string tip = loader->_loadingText->text;
        if (std::string(c.expected) == "random") {
            EXPECT_TRUE(random.contains(tip)) << tip;
        } else {
            EXPECT_EQ(tip, c.expected);
        }
        EXPECT_TRUE(loader->contentImage->enabled());
        EXPECT_TRUE(loader->_loadingText->enabled());
        // Cutting the nine-character prefix from text:tip_L2 leaves L2, which must be the sprite's
        // name. This shows that tip and picture come from the same entry.
        EXPECT_EQ(loader->contentImage->sprite.name, tip.substr(std::string("text:tip_").size()));
    }
}

// The pool does hold a picture for level 2, so it is the previous scene alone that keeps picture
// and tip away. The spinner and the blocker still come on.
TEST_F(Loader, LeavingTheStartSceneShowsNoPictureOrTip) {
    previous = SCENE_ID::STARTSCENE;
    level = 2;
    LoaderSplash* loader = MakeOverlay(Pool());
    loader->Show();
    EXPECT_TRUE(loader->InTransition());
    EXPECT_TRUE(loader->m_CanvasGroup->gameObject().activeSelf());
    EXPECT_FALSE(loader->contentImage->hasSprite());
    EXPECT_FALSE(loader->contentImage->enabled());
    EXPECT_FALSE(loader->_loadingText->enabled());
    EXPECT_TRUE(loader->m_Image->enabled());
    EXPECT_TRUE(loader->m_UIBlocker->enabled());
}

// Two limits act one after the other, the overlay's 510 and then the entry's maxWidth, and each
// scales both sides. 1020 by 600 becomes 510 by 300, then 400 by about 235.3. 520 by 100 with a
// maxWidth of 600 is caught by the first limit only and ends at 510 by about 98.1.
TEST_F(Loader, FitsThePictureToItsWidthLimitsAndMirrorsIt) {
    struct Case {
        int width, height;
        float maxWidth;
        bool flip;
        eng::Vec2 size;
        float scaleX;
    };
    const std::vector<Case> cases = {
        {1020, 600, 400, false, {400, 600 * (510.0f / 1020) * (400.0f / 510)}, 1}, // both limits, in turn
        {300, 200, 510, false, {300, 200}, 1},                                     // small enough
        {600, 300, 510, true, {510, 255}, -1},                                     // mirrored
        {520, 100, 600, false, {510, 100 * 510.0f / 520}, 1},                      // the overlay's own limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(eng::Cat(c.width, " x ", c.height, " max ", c.maxWidth));
        previous = SCENE_ID::MAINMENU;
        level = 2;
        // The entry's level equals the current one, so the only picture in the pool is chosen by
        // the fixed rule and not by a draw.
        LoaderSplash* loader = MakeOverlay({Element("pic", 2, false, c.width, c.height, c.maxWidth, c.flip)});
        loader->Show();
        const eng::Rect rect = eng::RectTransform::Of(loader->contentImage->gameObject())->rect();
        EXPECT_NEAR(rect.width, c.size.x, 1e-2f);
        EXPECT_NEAR(rect.height, c.size.y, 1e-2f);
        // Mirroring is a negative x scale on the transform; the rectangle itself keeps a positive
        // width.
        EXPECT_FLOAT_EQ(loader->contentImage->transform().localScale.x, c.scaleX);
        EXPECT_FLOAT_EQ(loader->contentImage->color.a, 1);
    }
}

// At level 1 each {ct} in the tip is replaced by the text of the key tap. The welcome event is
// recorded only when, in addition, the picture is the one named 1.
TEST_F(Loader, LevelOneFillsInTheTapTextAndRecordsTheWelcomeOnlyForItsPicture) {
    texts["LoadingTip_1"] = "Press {ct} to swap, {ct} to play";
    texts["tap"] = "TAP";
    auto welcome = Element("1", 1, true);
    welcome.TextID = "LoadingTip_1";
    // Same level and tip key as the first entry, so only the picture's name differs.
    auto other = Element("2", 1, true);
    other.TextID = "LoadingTip_1";

    previous = SCENE_ID::NONE;
    level = 1;
    LoaderSplash* loader = MakeOverlay({welcome});
    loader->Show();
    EXPECT_EQ(loader->_loadingText->text, "Press TAP to swap, TAP to play");
    EXPECT_EQ(welcomes, 1);

    MakeOverlay({other})->Show(); // another picture with the same tip: no welcome
    EXPECT_EQ(welcomes, 1);

    previous = SCENE_ID::MAINMENU;
    level = 2;
    // Moved to level 2 so that the same picture and tip are still chosen there. Only the level
    // number then explains why the marks stay and no welcome is added. The first overlay holds its
    // own copy and is not affected.
    welcome.Level = 2;
    LoaderSplash* later = MakeOverlay({welcome});
    later->Show();
    EXPECT_EQ(later->_loadingText->text, "Press {ct} to swap, {ct} to play") << "only level 1 fills it in";
    EXPECT_EQ(welcomes, 1);
}

// Runs one overlay through its whole life by events alone, so it also proves the subscriptions.
// The steps build on each other: each begins in the state the one before left behind.
TEST_F(Loader, FollowsTheShowAndHideEventsWithTheShippedTemplate) {
    eng::GameObject* root = eng::Templates::Instantiate("Prefabs/UI/LoaderSplash", nullptr, registry);
    ASSERT_TRUE(root);
    auto* loader = root->GetComponent<LoaderSplash>();
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->LoadingFonData);
    // Checks that the template has filled every reference before the lines below follow them.
    ASSERT_TRUE(loader->m_CanvasGroup && loader->m_Image && loader->m_UIBlocker && loader->contentImage &&
                loader->_loadingText);
    // Replaces the context before the first show, so that scenes, level and texts come from the
    // fixture.
    Fake(*loader);
    eng::GameObject* group = &loader->m_CanvasGroup->gameObject();
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(loader->InTransition());

    // A hide while hidden changes nothing.
    EventManager::Current().CallOnHideLoaderEvent(nullptr);
    Step(40);
    EXPECT_FALSE(group->activeSelf());

    previous = SCENE_ID::MAINMENU;
    level = 2;
    EventManager::Current().CallOnShowLoaderEvent(nullptr);
    EXPECT_TRUE(loader->InTransition());
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FLOAT_EQ(loader->m_CanvasGroup->alpha, 1);
    EXPECT_EQ(loader->_loadingText->text, "text:LoadingTip_2");
    ASSERT_TRUE(loader->contentImage->hasSprite());
    // A copy, so the second show can be compared with what was on screen before it.
    const eng::Sprite shown = loader->contentImage->sprite;
    EXPECT_EQ(shown.rect.width, 480) << "the shipped picture, not a placeholder";

    // A second show during the change keeps the first picture.
    level = 3;
    // The shipped data has its own picture for level 3, so choosing again would visibly change the
    // sprite and the tip.
    EventManager::Current().CallOnShowLoaderEvent(nullptr);
    EXPECT_EQ(loader->contentImage->sprite.texture, shown.texture);
    EXPECT_EQ(loader->_loadingText->text, "text:LoadingTip_2");

    // The spinner turns clockwise at 100 degrees a second while shown.
    const float before = loader->m_Image->transform().localRotation;
    // 50 frames of 0.01 s make half a second, which at 100 degrees a second is 50 degrees;
    // clockwise counts as negative.
    Step(50, 0.01f);
    EXPECT_NEAR(loader->m_Image->transform().localRotation - before, -50, 0.5f);

    // The overlay survives a scene change and still listens.
    engine().RegisterScene("Next", [](eng::Engine&) {});
    engine().LoadScene("Next");
    Step();
    // The same component must still be on the same root, not a newly built one; the hide event
    // below then shows that it is still subscribed.
    ASSERT_TRUE(loader == root->GetComponent<LoaderSplash>());

    EventManager::Current().CallOnHideLoaderEvent(nullptr);
    EXPECT_FALSE(loader->InTransition()) << "the spinner stops at once";
    const float stopped = loader->m_Image->transform().localRotation;
    // A quarter of a second into the fade the alpha should be near the middle. The wide bounds
    // leave room for the exact shape of the curve.
    Step(25, 0.01f);
    EXPECT_GT(loader->m_CanvasGroup->alpha, 0.3f);
    EXPECT_LT(loader->m_CanvasGroup->alpha, 0.7f);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FLOAT_EQ(loader->m_Image->transform().localRotation, stopped);
    // Now 0.55 s after the hide, the fade is over, and only at this point do the group, spinner
    // and blocker go off.
    Step(30, 0.01f);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_FALSE(loader->m_Image->enabled());
    EXPECT_FALSE(loader->m_UIBlocker->enabled());

    // A show during the fade comes on with a new picture, but the fade's end still turns the
    // controls off (the overlay then waits for the next show).
    EventManager::Current().CallOnShowLoaderEvent(nullptr);
    EventManager::Current().CallOnHideLoaderEvent(nullptr);
    // Stops partway through the fade, so that the next show arrives while it is still running.
    Step(25, 0.01f);
    EventManager::Current().CallOnShowLoaderEvent(nullptr);
    EXPECT_TRUE(loader->InTransition());
    EXPECT_TRUE(group->activeSelf());
    // Brings the time since the hide to 0.55 s, so the end of the old fade falls within these
    // frames and ends the transition that the new show began.
    Step(30, 0.01f);
    EXPECT_FALSE(loader->InTransition());
    EXPECT_FALSE(group->activeSelf());
}

// GetContentID gives an index into the pool, or -1 when the pool is empty. The test also covers
// the lookup by name and the rule for the board's helper.
TEST_F(Loader, RandomChoicesAndLookups) {
    // Every element shown once: the choice still gives one.
    LoaderSplash* loader = MakeOverlay({Element("a", 0, true), Element("b", 0, true), Element("c", 0, true)});
    for (int i = 0; i < 50; ++i) {
        // With nothing but showOnce entries every draw misses, yet the result must still be a
        // valid index and not -1.
        const int id = loader->GetContentID();
        EXPECT_GE(id, 0);
        EXPECT_LT(id, 3);
    }
    // The showOnce elements are avoided while one of count + 3 draws finds another: here all
    // six miss with a chance of (2/3)^6, so "b" comes nine times in ten.
    LoaderSplash* mixed = MakeOverlay({Element("a", 0, true), Element("b", 0, false), Element("c", 0, true)});
    int b = 0;
    for (int i = 0; i < 200; ++i) {
        // Index 1 is b, the only entry not marked showOnce.
        b += mixed->GetContentID() == 1 ? 1 : 0;
    }
    // All six draws miss in 64 of 729 cases, about 9 percent, so roughly 182 of 200 are expected;
    // 160 leaves a wide margin.
    EXPECT_GT(b, 160);

    // Without elements nothing is chosen and the overlay keeps what it shows.
    log.ExpectWarning(std::string(LoaderSplash::NoElementsText));
    LoaderSplash* empty = MakeOverlay({});
    EXPECT_EQ(empty->GetContentID(), -1);
    // Show still starts the transition with an empty pool; only the picture stays off.
    level = 7;
    empty->Show();
    EXPECT_TRUE(empty->InTransition());
    EXPECT_FALSE(empty->contentImage->enabled());

    // By name: the last element of that name, else a new default one.
    auto first = Element("same", 1, false);
    auto second = Element("same", 2, false);
    LoaderSplash* named = MakeOverlay({first, second});
    // Both entries share the name, and the level shows that the later one wins.
    EXPECT_EQ(named->GetLoadingFonContentByName("same").Level, 2);
    const LoadingFonStruct unknown = named->GetLoadingFonContentByName("nothing");
    // An unknown name gives no error but an entry with the default width and no sprite, so a
    // caller can recognise it by the invalid sprite.
    EXPECT_FLOAT_EQ(unknown.maxWidth, 510);
    EXPECT_FALSE(unknown.sprite.IsValid());

    // The board's helper is needed when the board follows the board or the main menu.
    const std::vector<std::tuple<SCENE_ID, SCENE_ID, bool>> helperCases = {
        {SCENE_ID::MATCH3, SCENE_ID::MATCH3, true},
        {SCENE_ID::MATCH3, SCENE_ID::MAINMENU, true},
        {SCENE_ID::MATCH3, SCENE_ID::STARTSCENE, false},
        {SCENE_ID::MAINMENU, SCENE_ID::MATCH3, false},
    };
    for (const auto& [now, before, needed] : helperCases) {
        // The overlay reads both scenes through its context on each call, so one overlay serves
        // all the cases.
        current = now;
        previous = before;
        EXPECT_EQ(named->IsNeedHelper(), needed)
            << static_cast<int>(now) << " after " << static_cast<int>(before);
    }
}

// A forced hide skips the fade: alpha, tip colour and group are cleared within the call. Only the
// transition flag is left as it was.
TEST_F(Loader, HideForceClearsAtOnceAndNamesWhatIsMissing) {
    previous = SCENE_ID::MAINMENU;
    LoaderSplash* loader = MakeOverlay(Pool());
    loader->Show();
    loader->HideForce();
    EXPECT_FLOAT_EQ(loader->m_CanvasGroup->alpha, 0);
    EXPECT_EQ(loader->_loadingText->color, (eng::Color{0, 0, 0, 0}));
    EXPECT_FALSE(loader->m_CanvasGroup->gameObject().activeSelf());
    EXPECT_TRUE(loader->InTransition()) << "a forced hide leaves the change running";

    log.ExpectError("m_CanvasGroup is null");
    log.ExpectError("_loadingText is null");
    // Neither reference is set on this overlay. Both errors are expected, once each, so the first
    // missing one must not end the call early.
    LoaderSplash* bare = engine().CreateGameObject("Bare")->AddComponent<LoaderSplash>();
    bare->HideForce();
    EXPECT_EQ(log.Count("m_CanvasGroup is null"), 1);
    EXPECT_EQ(log.Count("_loadingText is null"), 1);
}

// Reads the shipped data first and then a small file with bad values. The root must not move to
// the temporary folder before the shipped file is loaded.
TEST_F(Loader, ReadsTheShippedDataAndReportsBadValues) {
    auto shipped = LoadingFonData::Load(LoadingFonData::DefaultPath);
    ASSERT_TRUE(shipped);
    // Fatal, because the front entry is read below and needs a list that is not empty.
    ASSERT_GE(shipped->elements.size(), 4u);
    std::set<int> fixedLevels;
    for (const auto& e : shipped->elements) {
        SCOPED_TRACE(e.LoadingContentName);
        EXPECT_TRUE(e.sprite.IsValid());
        EXPECT_FALSE(e.TextID.empty());
        if (e.Level > 0) {
            // Entries with level 0 belong to the random pool and are left out; the set merges
            // several pictures for one level.
            fixedLevels.insert(e.Level);
        }
    }
    EXPECT_EQ(fixedLevels, (std::set<int>{1, 2, 3}));
    // The name 1 with this tip key is the pair that the welcome event depends on, so the data has
    // to keep it.
    EXPECT_EQ(shipped->elements.front().LoadingContentName, "1");
    EXPECT_EQ(shipped->elements.front().TextID, "LoadingTip_1");

    rwtest::WriteFile(
        temp->path() / "assets" / "Data" / "Fon.xml",
        R"(<LoadingFonData><element LoadingContentName="x" Level="two" maxWidth="300" showOnce="maybe"/></LoadingFonData>)");
    eng::Assets::SetRoot(temp->path() / "assets");
    log.ExpectError("LoadingFonData: bad value 'two' for 'Level' in Data/Fon");
    log.ExpectError("LoadingFonData: bad value 'maybe' for 'showOnce' in Data/Fon");
    // The path is given without its extension and finds Fon.xml under the new root.
    auto bad = LoadingFonData::Load("Data/Fon");
    ASSERT_TRUE(bad);
    ASSERT_EQ(bad->elements.size(), 1u);
    // A bad value costs only its own attribute, which falls back to 0 or false. The entry is kept,
    // and its valid maxWidth of 300 is still read.
    EXPECT_EQ(bad->elements[0].Level, 0);
    EXPECT_FLOAT_EQ(bad->elements[0].maxWidth, 300);
    EXPECT_FALSE(bad->elements[0].showOnce);
}

TEST_F(Loader, LoadingSceneShowsTheProgressUntilTheSceneIsLoaded) {
    int built = 0;
    // Counts how often the scene is built, so a second load would show up.
    engine().RegisterScene("Target", [&built](eng::Engine&) { ++built; });
    eng::GameObject* screen = engine().CreateGameObject("LoadingScreen");
    engine().DontDestroyOnLoad(screen); // kept, so the last shown progress can be read
    auto* slider = engine().CreateGameObject("Progress", screen)->AddComponent<eng::Slider>();
    auto* text = engine().CreateGameObject("Text", screen)->AddComponent<eng::Text>();
    auto* loading = screen->AddComponent<rw::ui::LoadingScene>();
    loading->Progress = slider;
    loading->ProgressText = text;
    // Set before the first frame, in which the component already starts the load.
    loading->SceneToTransit = "Target";
    Step();
    EXPECT_EQ(built, 1);
    // The load is finished, yet the display rests at 90 percent, the last progress shown before
    // the scene changed.
    EXPECT_EQ(text->text, "90%");
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);
    ASSERT_TRUE(loading->async());
    EXPECT_TRUE(loading->async()->isDone);
    // Further frames must not start the load again.
    Step(3);
    EXPECT_EQ(built, 1);

    // Without a scene name nothing loads.
    auto* idle = engine().CreateGameObject("Idle")->AddComponent<rw::ui::LoadingScene>();
    // The text still reads 90% from the first screen, so 0% can only come from this component. It
    // gets no slider, which also shows that the text works alone.
    idle->ProgressText = text;
    Step(2);
    EXPECT_EQ(text->text, "0%");
    EXPECT_FALSE(idle->async());
}

} // namespace
