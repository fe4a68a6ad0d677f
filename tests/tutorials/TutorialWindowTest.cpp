// The tutorial window over its shipped template, headless: what each content type lays out, the
// callback's Opened and Closed reports, the showing flag the battle's hints read, the button
// layouts that block the tap, a missing picture or frame pack, and the frame animator.

#include <fstream>
#include <nlohmann/json.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorFramedAnimator.h"
#include "tutorials/TutorialWindowController.h"
#include "ui/FrameworkTemplates.h"
#include "ui/WindowFlow.h"

namespace {

namespace fs = std::filesystem;
using rw::core::GameManager;
using rw::core::Localer;
using rw::tutorials::TutorFramedAnimator;
using rw::tutorials::TutorialWindowController;
using FormData = TutorialWindowController::FormData;
using Type = FormData::ContentType;
using Position = FormData::ContentPosition;
using Action = TutorialWindowController::ActionType;
using Response = rw::ui::TutorialCallbackResponse<rw::ui::WindowCallbackData>;
using WindowAction = rw::ui::WindowCallbackData::WindowAction;

// Two levels up from the test data folder, then into assets. SetUp makes this the asset root, so
// names such as "Prefabs/UI/Tutorials/TutorialWindowPrefab" and "Sprites/Board/Chips/chip_5" in
// these tests are relative to it.
const fs::path kAssets = fs::path(RUNEWICK_TEST_DATA) / ".." / ".." / "assets";
// Shipped pictures standing in for tutorial pictures and frames.
constexpr const char* kPicture = "Sprites/Board/Chips/chip_5";

// Builds the same scene for each test: a game manager, English texts, a prefab cache with known
// picture and pack names, a canvas and one tutorial window whose reports are collected in reports.
// Much of what it touches is global (asset root, template cache, preferences, sound player), so a
// change added to SetUp usually needs its counterpart in TearDown.
class TutorialWindowTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Read before SetRoot replaces it. The root is shared by the whole process, and TearDown
        // puts this value back so that the next fixture does not load from the shipped assets by
        // accident.
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(kAssets);
        // Both caches may hold entries loaded under another root by an earlier test; emptying them
        // makes every load below read from kAssets.
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
        eng::ComponentTypeRegistry& types = eng::ComponentTypeRegistry::Global();
        rwtest::RegisterShippedComponentTypes();
        // The registry is global and outlives a test, so each group is registered just when it is
        // absent. One type name stands for its whole group here: finding "UIButton" skips all the
        // window framework components.
        if (!types.Find("UIButton")) {
            rw::ui::RegisterWindowFrameworkComponents(types);
        }
        if (!types.Find("LocalizedText")) {
            rw::core::RegisterLocalizationComponents(types);
        }
        if (!types.Find("TutorialWindowController")) {
            rw::tutorials::RegisterTutorialWindowComponents(types);
        }
        gm = engine().CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Initialize();
        // The language is stored before Localer::Init so that the English texts are loaded;
        // several tests compare with literal English such as "Claim".
        eng::Prefs::SetString(Localer::SystemLanguageKey, "English");
        Localer::Init();
        // The lambda holds this fixture, so TearDown has to unset the player before the fixture is
        // destroyed.
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { sounds.emplace_back(name); });

        auto asset = std::make_shared<rw::core::UIPrefabsCacheSO>();
        for (const char* name : {"TutorialWindowPrefab", "AdditionalImageText", "DialogueTextForm"}) {
            auto tmpl = eng::Templates::Load(std::string("Prefabs/UI/Tutorials/") + name);
            // A fatal assertion in SetUp ends it at once and gtest then skips the test body, so
            // the tests can use gm, canvas and window without checking them again.
            ASSERT_NE(tmpl, nullptr) << name;
            asset->prefabs.push_back(tmpl);
        }
        // Records name pictures by these short names, while the checks compare the sprite path
        // behind them: "picture" must come out as chip_5 and "other" as chip_6.
        asset->sprites.push_back({"picture", kPicture});
        asset->sprites.push_back({"other", "Sprites/Board/Chips/chip_6"});
        auto packs = std::make_shared<rw::core::TutorialsSOAnimate>();
        packs->tutorials_name.push_back(
            {"two", {"Sprites/Board/Chips/chip_1", "Sprites/Board/Chips/chip_2"}});
        // Listed out of order on purpose. Sorting the names as text would give 1, 10, 2 and
        // sorting by number gives 1, 2, 10, so this pack tells the two apart.
        packs->tutorials_name.push_back(
            {"numbered", {"Sprites/Board/Chips/chip_10", "Sprites/Board/Chips/chip_2", "Sprites/Board/Chips/chip_1"}});
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(asset, packs);

        canvas = engine().CreateGameObject("UICanvas");
        canvas->AddComponent<eng::Canvas>();
        // The loop above has already loaded this template and asserted that it is not null, which
        // is why the result is dereferenced directly.
        eng::GameObject* o =
            eng::Templates::Instantiate(*eng::Templates::Load("Prefabs/UI/Tutorials/TutorialWindowPrefab"), canvas);
        ASSERT_NE(o, nullptr);
        window = o->GetComponent<TutorialWindowController>();
        ASSERT_NE(window, nullptr);
        // Default listener: a full show and close adds two entries to reports, Opened and then
        // Closed. Tests that need something else replace it with their own SetCallbackAction.
        window->SetCallbackAction(true, [this](const Response& r) { reports.push_back(r); });
    }
    void TearDown() override {
        rw::ui::SetUiSoundPlayer(nullptr);
        // The engine and its scene go down while the asset root still points at the shipped
        // assets; the root is restored and the caches emptied after that, so nothing loaded here
        // reaches the next test.
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    // Advances the game in fixed steps of 0.01 s. The added 0.5 rounds to the nearest step instead
    // of cutting off: 0.42 s gives 42 steps even if the float product falls just under 42. Times
    // finer than 0.01 s cannot be told apart.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 100.0f + 0.5f), 0.01f); }

    // Shows the record and lets the slide-in end.
    void ShowAndWait(const FormData& data) {
        // Half a second covers the slide-in for a record without an opening delay. With
        // openingDelay set, the window is still moving or waiting when this returns, so such tests
        // step the time themselves.
        window->ShowWindow(data);
        StepSeconds(0.5f);
    }
    // Calls the handler by its name, so renaming TapOnClick in the window fails here at run time
    // and not at compile time. The assertion leaves just this helper; the calling test goes on.
    void Tap() { ASSERT_TRUE(window->Call("TapOnClick")); }
    // True when the form rests at its shown position, y 0, and no slide is running. Both parts
    // matter: the flag alone would also be clear for a window that is hidden, whose form waits at
    // y 1080.
    bool Down() const {
        return window->form && window->form->anchoredPosition().y == 0 && !window->activatedAnimation;
    }

    // Takes the parents into account: a piece that is active itself but sits under an inactive
    // form counts as not shown. Null counts as not shown too.
    static bool Shown(eng::GameObject* o) { return o && o->activeInHierarchy(); }
    // Lets tests pass the window's handles directly. A handle to a game object is checked as it
    // is, a handle to a component through the object it sits on; an empty handle gives false in
    // both branches.
    template <typename T> static bool Shown(const eng::Handle<T>& part) {
        if constexpr (std::is_same_v<T, eng::GameObject>) {
            return Shown(part.Get());
        } else {
            return part && Shown(&part->gameObject());
        }
    }
    // Unlike Shown, the position and size helpers do not accept a missing object or one without a
    // RectTransform, so a test asserts first that an optional piece exists.
    static eng::Vec2 At(eng::GameObject* o) { return eng::RectTransform::Of(*o)->anchoredPosition(); }
    static eng::Vec2 Size(eng::GameObject* o) { return eng::RectTransform::Of(*o)->sizeDelta(); }
    template <typename T> static eng::Vec2 At(const eng::Handle<T>& p) { return At(&p->gameObject()); }
    template <typename T> static eng::Vec2 Size(const eng::Handle<T>& p) { return Size(&p->gameObject()); }
    // Looked up by path on each call and not stored, because the window is laid out again for
    // every record.
    eng::GameObject* Animated() const { return window->gameObject().FindChild("Form/Animated"); }
    // Small pictures are numbered from 1, and the result is null when there is no picture with
    // that number.
    eng::GameObject* Picture(int number) const {
        return window->gameObject().FindChild("Form/ContentImg" + std::to_string(number));
    }
    rw::core::GameFlow& Flow() { return *gm->GameFlow; }

    // Plain pointers to objects that live in the engine's scene; the fixture does not delete them,
    // and they are of no use after EngineTest::TearDown.
    GameManager* gm = nullptr;
    eng::GameObject* canvas = nullptr;
    TutorialWindowController* window = nullptr;
    std::vector<Response> reports;
    std::vector<std::string> sounds;

private:
    fs::path _savedRoot;
};

// Compares each axis within 0.01, enough to absorb float rounding in values such as 21.86 or
// 176.7. The text names the piece in a failure, as many calls come from the same loop.
void ExpectVec(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// ------------------------------------------------------------------ layouts

class TutorialWindowLayout;

// One content type: record fills in the fields that matter to it, check looks at the window right
// after the show.
struct LayoutCase {
    const char* name;
    std::function<void(FormData&)> record;
    std::function<void(TutorialWindowLayout&, TutorialWindowController&)> check;
};

// The case checks are lambdas that reach the fixture through a TutorialWindowLayout reference.
// Animated and Picture are protected in the base and cannot be called that way, so the using lines
// make them public.
class TutorialWindowLayout : public TutorialWindowTest {
public:
    void Run(const LayoutCase& c) {
        FormData data;
        // A default text set before record runs, so that a case can replace it, as the framed
        // picture case does.
        data.textID = "OK";
        c.record(data);
        // No time is stepped between the show and the check: the pieces have to be laid out inside
        // ShowWindow itself, while the form is still waiting to slide in.
        window->ShowWindow(data);
        SCOPED_TRACE(c.name);
        c.check(*this, *window);
    }
    using TutorialWindowTest::Animated;
    using TutorialWindowTest::Picture;
};

TEST_F(TutorialWindowLayout, EachContentTypeLaysOutItsPieces) {
    // Standard positions for a picture on the left side with its text on the right. The right-side
    // case expects both axes negated, so the picture goes from (-150, 5) to (150, -5) and the text
    // from (120, 15) to (-120, -15).
    const eng::Vec2 picture{-150, 5};
    const eng::Vec2 text{120, 15};
    const std::vector<LayoutCase> cases = {
        {"only text", [](FormData& d) { d.contentType = Type::onlyText; },
         [](TutorialWindowLayout& t, TutorialWindowController& w) {
             ExpectVec(Size(w.descriptionText), {530, 245}, "text size");
             ExpectVec(At(w.descriptionText), {0, 15}, "text position");
             EXPECT_FALSE(Shown(w.content));
             EXPECT_FALSE(Shown(w.frame));
             EXPECT_FALSE(Shown(t.Animated()));
         }},
        {"animated picture, left side",
         [](FormData& d) {
             d.contentType = Type::framesTip;
             d.framesAnimationPackName = "two";
         },
         [picture, text](TutorialWindowLayout& t, TutorialWindowController& w) {
             EXPECT_TRUE(Shown(t.Animated()));
             EXPECT_TRUE(Shown(w.frame));
             EXPECT_FALSE(Shown(w.content));
             ExpectVec(At(t.Animated()), picture, "animated picture");
             ExpectVec(At(w.descriptionText), text, "text");
             ExpectVec(Size(w.descriptionText), {296, 300}, "text size");
             ExpectVec(At(w.frame), At(t.Animated()), "the frame sits on the animated picture");
             const eng::Vec2 size = Size(t.Animated());
             // The frame is 21.86 larger than the picture on each axis. The expectation is built
             // from the picture's actual size, because that size depends on the frames of the
             // pack.
             ExpectVec(Size(w.frame), {size.x + 21.86f, size.y + 21.86f}, "frame size");
             EXPECT_TRUE(w.tutorFramedAnimator->IsAnimating()) << "two frames play";
         }},
        {"static picture, right side mirrors the standard positions",
         [](FormData& d) {
             d.contentType = Type::staticImage;
             d.contentPosition = Position::rightSide;
             d.imageName = "picture";
         },
         [picture, text](TutorialWindowLayout& t, TutorialWindowController& w) {
             EXPECT_TRUE(Shown(w.content));
             EXPECT_EQ(w.content->sprite.name, kPicture);
             EXPECT_TRUE(w.content->preserveAspect);
             EXPECT_FALSE(Shown(t.Animated()));
             ExpectVec(At(w.content), {-picture.x, -picture.y}, "picture");
             ExpectVec(At(w.descriptionText), {-text.x, -text.y}, "text");
         }},
        {"static picture at custom positions with a line over it",
         [](FormData& d) {
             d.contentType = Type::staticImage;
             d.contentPosition = Position::custom;
             d.imagePosition = {10, 20};
             d.textPosition = {30, 40};
             d.imageName = "picture";
             d.addTextToImage = true;
             d.imageText = "x2";
         },
         [](TutorialWindowLayout&, TutorialWindowController& w) {
             ExpectVec(At(w.content), {10, 20}, "picture");
             ExpectVec(At(w.descriptionText), {30, 40}, "text");
             ASSERT_TRUE(w.additionalTextForImage);
             // The line is a child of the picture, so it moves and hides together with it.
             EXPECT_EQ(w.additionalTextForImage->parent(), &w.content->gameObject());
             EXPECT_EQ(w.additionalTextForImage->FindChild("Text")->GetComponent<eng::Text>()->text, "x2");
         }},
        {"several pictures are taken from the names that are set",
         [](FormData& d) {
             d.contentType = Type::lotsOfImages;
             // Five entries with two left empty and one name used twice. Empty names are skipped
             // without leaving a gap in the numbers, and repeats are kept: the result is
             // ContentImg1 to ContentImg3.
             d.additionalImages = {"picture", "", "other", "picture", ""};
         },
         [](TutorialWindowLayout& t, TutorialWindowController& w) {
             ASSERT_EQ(w.multipleImages.size(), 3u);
             for (int i = 1; i <= 3; ++i) {
                 ASSERT_NE(t.Picture(i), nullptr) << i;
                 ExpectVec(Size(t.Picture(i)), {85, 85}, "small picture size");
             }
             // "other" stands third in the record but becomes picture 2, since the empty entry
             // before it takes no number.
             EXPECT_EQ(t.Picture(2)->GetComponent<eng::UiImage>()->sprite.name, "Sprites/Board/Chips/chip_6");
             EXPECT_FALSE(Shown(w.content));
             EXPECT_FALSE(Shown(w.frame));
         }},
        {"four pictures take their places",
         [](FormData& d) {
             d.contentType = Type::lotsOfImages;
             d.additionalImages = {"picture", "other", "picture", "other"};
         },
         [](TutorialWindowLayout& t, TutorialWindowController&) {
             // With exactly four names each picture has its own place and, where checked, its own
             // size, in contrast to the uniform 85 by 85 of the three-picture case above.
             ExpectVec(At(t.Picture(1)), {-200, 35}, "1");
             ExpectVec(Size(t.Picture(1)), {75, 85}, "1");
             ExpectVec(At(t.Picture(2)), {-115, -15}, "2");
             ExpectVec(Size(t.Picture(2)), {75, 95}, "2");
             ExpectVec(At(t.Picture(3)), {-185, -70}, "3");
             ExpectVec(At(t.Picture(4)), {-100, 85}, "4");
             ExpectVec(Size(t.Picture(4)), {95, 75}, "4");
         }},
        {"two pictures beside an animated one",
         [](FormData& d) {
             d.contentType = Type::twoImagesFramesTip;
             d.additionalImages = {"picture", "other", "picture"};
             d.framesAnimationPackName = "two";
         },
         [](TutorialWindowLayout& t, TutorialWindowController& w) {
             // The record names three pictures but this layout has room for two, so the third is
             // dropped.
             ASSERT_EQ(w.multipleImages.size(), 2u);
             ExpectVec(At(t.Picture(1)), {120, -55}, "1");
             ExpectVec(At(t.Picture(2)), {120, 55}, "2");
             EXPECT_TRUE(Shown(t.Animated()));
             ExpectVec(At(t.Animated()), {225, 0}, "animated picture");
             EXPECT_FALSE(Shown(w.frame));
             EXPECT_FALSE(Shown(w.content));
         }},
        {"a picture and a framed picture",
         [](FormData& d) {
             d.contentType = Type::imageAndFramedImage;
             d.textID = "T_12";
             d.additionalImages = {"picture", "other"};
         },
         [](TutorialWindowLayout& t, TutorialWindowController& w) {
             ExpectVec(Size(t.Picture(1)), {157.5f, 157.5f}, "1");
             ExpectVec(At(t.Picture(1)), {-155.3f, 59}, "1");
             ExpectVec(Size(t.Picture(2)), {102, 102}, "2");
             ExpectVec(At(t.Picture(2)), {-135, -92}, "2");
             // The frame goes round picture 1 with fixed numbers: 176.7 against a picture of 157.5
             // is a margin of 19.2, not the 21.86 used for animated pictures. Its centre is also
             // about one unit off the picture's centre.
             ExpectVec(Size(w.frame), {176.7f, 176.7f}, "frame");
             ExpectVec(At(w.frame), {-156, 58}, "frame");
             EXPECT_TRUE(Shown(w.frame));
             EXPECT_FALSE(Shown(w.content));
             EXPECT_FALSE(Shown(t.Animated()));
         }},
        {"a character with a speech bubble",
         [](FormData& d) {
             d.contentType = Type::characterWithDialogueBuble;
             d.imageName = "picture";
             d.additionalImage = "other";
             d.characterText = "UI.DR_Claim";
             d.textType = FormData::TextType::localized;
         },
         [](TutorialWindowLayout& t, TutorialWindowController& w) {
             EXPECT_TRUE(Shown(w.content));
             ExpectVec(At(w.content), {-205, 2.4f}, "character");
             ExpectVec(Size(w.content), {169, 339}, "character");
             ExpectVec(At(w.descriptionText), {75, -55}, "text");
             ExpectVec(Size(w.descriptionText), {370, 190}, "text");
             ASSERT_NE(w.bubble(), nullptr);
             ExpectVec(At(w.bubble()), {-166, 263}, "bubble");
             // textType also governs the character's line: the record holds the key and the bubble
             // shows its English text.
             EXPECT_EQ(w.bubble()->FindChild("Text")->GetComponent<eng::Text>()->text, "Claim");
             ASSERT_NE(w.characterImage(), nullptr);
             ExpectVec(At(w.characterImage()), {70, 93.8f}, "extra image");
             EXPECT_GT(Size(w.characterImage()).x, 1) << "the extra image is seen at its own size";
             EXPECT_FALSE(Shown(t.Animated()));
             EXPECT_FALSE(Shown(w.frame));
         }},
    };
    for (const LayoutCase& c : cases) {
        Run(c);
        // Each record is laid out on the same window, as the director reuses it.
        StepSeconds(0.5f);
        // The half second before this is needed because a tap during the slide-in is ignored; the
        // one after it lets the slide-out end, as the pieces are removed at the end of closing.
        Tap();
        StepSeconds(0.5f);
        // Checked after every case because the window is reused: pieces left from one record would
        // spoil the picture counts and the hidden-piece checks of the next.
        EXPECT_TRUE(window->multipleImages.empty()) << c.name << ": the small pictures go with the window";
        EXPECT_EQ(window->bubble(), nullptr) << c.name;
        EXPECT_FALSE(window->additionalTextForImage) << c.name;
    }
}

TEST_F(TutorialWindowTest, TheTextIsLocalisedOnlyWhenTheRecordSaysSo) {
    FormData data;
    data.contentType = Type::onlyText;
    data.textID = "UI.DR_Claim";
    data.textType = FormData::TextType::localized;
    window->ShowWindow(data);
    EXPECT_EQ(window->descriptionText->text, "Claim");
    data.textType = FormData::TextType::custom;
    // Shown again without closing first. The same ID now appears as it is written, which proves
    // that the second show sets the text anew and that textType alone decides on the lookup.
    window->ShowWindow(data);
    EXPECT_EQ(window->descriptionText->text, "UI.DR_Claim");
}

// ------------------------------------------------------------------ reports and timing

TEST_F(TutorialWindowTest, TheCallbackHearsOpenedThenClosedOnceEachAndNothingOnceCleared) {
    FormData data;
    data.contentType = Type::lotsOfImages;
    data.additionalImages = {"picture", "other"};
    data.openingDelay = 0.2f;
    // A starting value that no real count here can equal. If Closed never came, the comparison
    // with 0 further down would fail instead of passing on a default.
    size_t picturesAtClosed = 99;
    // Replaces the fixture's listener instead of joining it: both add to reports, so if both were
    // called the count after opening would be 2 and not 1.
    window->SetCallbackAction(true, [&](const Response& r) {
        reports.push_back(r);
        if (r.Result.windowAction == WindowAction::Closed) {
            picturesAtClosed = window->multipleImages.size();
        }
    });
    window->ShowWindow(data);
    // 0.15 s is still within the 0.2 s delay, so the form has not left its hidden place. The next
    // step takes the total to 0.35 s, in the middle of the slide, which is when the ignored tap is
    // made.
    StepSeconds(0.15f);
    EXPECT_EQ(window->form->anchoredPosition().y, 1080) << "waits for the opening delay";
    StepSeconds(0.2f);
    Tap();
    EXPECT_TRUE(reports.empty()) << "a tap during the slide-in is ignored";
    StepSeconds(0.25f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Result.windowAction, WindowAction::Opened);
    EXPECT_EQ(reports[0].Status, rw::ui::CallBackResult::Success);
    EXPECT_EQ(reports[0].Result.formID, rw::core::UIConsts::FORM_ID::TUTOR);
    EXPECT_TRUE(Down());

    Tap();
    // The second tap falls into the slide-out that the first one started, and must not begin
    // another close or send another report.
    Tap();
    StepSeconds(0.5f);
    ASSERT_EQ(reports.size(), 2u) << "one Closed for a double tap";
    EXPECT_EQ(reports[1].Result.windowAction, WindowAction::Closed);
    EXPECT_EQ(picturesAtClosed, 0u) << "Closed comes after the pictures are removed";
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "menu_slide_in") != sounds.end());

    window->SetCallbackAction(false, {});
    window->ShowWindow(data);
    // Longer than the usual half second because the record still carries its opening delay of 0.2
    // s.
    StepSeconds(0.8f);
    Tap();
    StepSeconds(0.5f);
    EXPECT_EQ(reports.size(), 2u) << "a cleared callback hears nothing";
}

TEST_F(TutorialWindowTest, TheShowingFlagTurnsOnAndOffAfterTheSlidesStart) {
    FormData data;
    data.contentType = Type::onlyText;
    std::vector<std::string> hideEvents;
    // The event is static and the handler writes to a local vector, so it has to be taken off
    // before the test returns.
    rw::core::EventManager::OnHideWindowEvent +=
        rw::core::MethodContainer(this, [&](const rw::core::EventDataPtr& ob) {
            // Events may carry no data, so a null pointer is recorded as "none" and not
            // dereferenced.
            hideEvents.push_back(ob ? ob->LogLine() : "none");
        });
    window->ShowWindow(data);
    Step(1, 0.01f); // the show runs by name on the next step
    StepSeconds(0.42f);
    // Together with the single step above, 0.43 s have passed here and 0.49 s at the next check,
    // so the flag has to turn on between the two. The numbers follow the slide's length; changing
    // that means changing these waits.
    EXPECT_FALSE(Flow().showingTutorialWindow);
    StepSeconds(0.06f);
    EXPECT_TRUE(Flow().showingTutorialWindow);
    Tap();
    // No time has passed since the tap: the hide event is raised in the tap itself, while the
    // showing flag stays on for more than 0.42 s longer.
    ASSERT_EQ(hideEvents.size(), 1u);
    EXPECT_NE(hideEvents[0].find("activeClicksCatcher"), std::string::npos) << hideEvents[0];
    StepSeconds(0.42f);
    EXPECT_TRUE(Flow().showingTutorialWindow);
    StepSeconds(0.06f);
    EXPECT_FALSE(Flow().showingTutorialWindow);
    // The handler is taken off by its owner, this. The lambda given here is a different one and
    // never runs.
    rw::core::EventManager::OnHideWindowEvent -=
        rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});
}

// ------------------------------------------------------------------ the button layouts

struct ButtonCase {
    Action action;
    rw::profile::PowerUpType powerUp;
    const char* caption;
    float closesAfter;
    int gems;
    int battleTurnsEnded;
};

TEST_F(TutorialWindowTest, AButtonLayoutIgnoresTapsAndItsButtonClosesTheWindowOnce) {
    // Both claim cases wait 2 seconds instead of 0.5, which leaves time for the gem effect; the
    // amount depends on the power-up, 6 for Bomb and 4 for Lightning.
    const std::vector<ButtonCase> cases = {
        {Action::ChangeBattleTurn, rw::profile::PowerUpType::None, "ok", 0.5f, 0, 1},
        {Action::ShowFinishWindow, rw::profile::PowerUpType::None, "continue", 0.5f, 0, 0},
        {Action::AddGems, rw::profile::PowerUpType::Bomb, "UI.DR_Claim", 2.0f, 6, 0},
        {Action::AddGems, rw::profile::PowerUpType::Lightning, "UI.DR_Claim", 2.0f, 4, 0},
    };
    int turnsEnded = 0;
    rw::core::EventManager::OnEndBattleTurn +=
        rw::core::MethodContainer(this, [&](const rw::core::EventDataPtr&) { ++turnsEnded; });
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.caption + std::string(" ") + std::to_string(static_cast<int>(c.action)));
        turnsEnded = 0;
        const int gemsBefore = gm->Player().Gem;
        FormData data;
        data.contentType = Type::onlyText;
        data.additionalActionType = c.action;
        data.additionalActionPowerupType = c.powerUp;
        // Twice: a second show of the same window gets a clickable button again.
        for (int show = 0; show < 2; ++show) {
            // Emptied for each show, so that index 1 below is the Closed report of this show and
            // not of the one before.
            reports.clear();
            ShowAndWait(data);
            EXPECT_TRUE(window->blockClosing);
            EXPECT_TRUE(Shown(window->button));
            EXPECT_FALSE(Shown(window->tapToContinueText));
            EXPECT_EQ(window->buttonText->text, Localer::GetText(c.caption));
            EXPECT_EQ(window->buttonText->text.find('#'), std::string::npos) << "the caption's text exists";
            EXPECT_TRUE(window->button->GetComponent<eng::Button>()->interactable());
            Tap();
            StepSeconds(0.5f);
            EXPECT_TRUE(Down()) << "a tap does not close a window with a button";

            window->ButtonOnClick();
            // The second click has to do nothing. If it counted, a Bomb claim would grant 12 gems
            // in one show, and the totals after the loop would give it away.
            window->ButtonOnClick();
            EXPECT_FALSE(window->button->GetComponent<eng::Button>()->interactable());
            // Brackets the delay by 0.05 s on both sides. For a claim, the window is still down at
            // 1.95 s and already closing at 2.05 s; the last half second lets the slide-out
            // finish.
            StepSeconds(c.closesAfter - 0.05f);
            EXPECT_TRUE(Down()) << "still shown just before the button's delay";
            StepSeconds(0.1f);
            EXPECT_TRUE(window->activatedAnimation) << "closing after the button's delay";
            StepSeconds(0.5f);
            ASSERT_EQ(reports.size(), 2u);
            EXPECT_EQ(reports[1].Result.windowAction, WindowAction::Closed);
            EXPECT_FALSE(Shown(window->button));
        }
        // Two shows of each case, so a Bomb claim must add 12 gems and a Lightning claim 8.
        EXPECT_EQ(gm->Player().Gem - gemsBefore, 2 * c.gems) << "the claim grants once per show";
        EXPECT_EQ(turnsEnded, 2 * c.battleTurnsEnded);
    }
    rw::core::EventManager::OnEndBattleTurn -= rw::core::MethodContainer(this, [](const rw::core::EventDataPtr&) {});

    // Without a button again, the tap closes and the hint is back.
    FormData plain;
    // The action type keeps its default, which gives no button. The window was last used with one,
    // so this also checks that the button and the block on taps do not carry over.
    plain.contentType = Type::onlyText;
    reports.clear();
    ShowAndWait(plain);
    EXPECT_TRUE(Shown(window->tapToContinueText));
    EXPECT_FALSE(Shown(window->button));
    Tap();
    StepSeconds(0.5f);
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(TutorialWindowTest, TheClaimedGemFliesAfterASecondAndAnUnknownPowerUpGrantsEight) {
    FormData data;
    data.contentType = Type::onlyText;
    data.additionalActionType = Action::AddGems;
    // A power-up without an amount of its own: the window logs an error and grants 8 gems, so the
    // player still gets something.
    data.additionalActionPowerupType = rw::profile::PowerUpType::Boots;
    log.ExpectError(TutorialWindowController::IncorrectPowerUpText);
    const int gemsBefore = gm->Player().Gem;
    ShowAndWait(data);
    window->ButtonOnClick();
    // Read before any time is stepped: the gems are granted in the click, and the flight that
    // follows is just for show.
    EXPECT_EQ(gm->Player().Gem - gemsBefore, 8);
    EXPECT_FALSE(Shown(window->effectImage));
    StepSeconds(0.95f);
    // The effect's own canvas serves as the sign that the flight has begun. It must be absent at
    // 0.95 s and present at 1.05 s.
    EXPECT_EQ(window->effectImage->gameObject().GetComponent<eng::Canvas>(), nullptr) << "not before a second";
    StepSeconds(0.1f);
    // The gem takes its own canvas above the windows; this scene has no gem counter to fly to.
    auto* layer = window->effectImage->gameObject().GetComponent<eng::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->overrideSorting);
    EXPECT_EQ(layer->sortingLayerName, "UIEffects");
    EXPECT_FALSE(Shown(window->effectImage));
    EXPECT_TRUE(Down());
    // Brings the time since the click to 2.05 s, just past the claim's delay of 2 seconds.
    StepSeconds(1.0f);
    EXPECT_TRUE(window->activatedAnimation) << "the claim closes the window two seconds after the click";
}

// ------------------------------------------------------------------ missing pictures

TEST_F(TutorialWindowTest, AMissingPackOrPictureIsLoggedAndTheTextStays) {
    FormData data;
    data.contentType = Type::framesTip;
    data.framesAnimationPackName = "no_such_pack";
    data.textID = "Yes";
    // Announced before the show, because the warning is logged while the record is laid out.
    log.ExpectWarning(TutorialWindowController::MissingPackText);
    ShowAndWait(data);
    // The missing name is appended to the fixed text, so the log tells which pack a record asked
    // for.
    EXPECT_TRUE(log.Contains(std::string(TutorialWindowController::MissingPackText) + "no_such_pack"));
    EXPECT_FALSE(Shown(Animated()));
    EXPECT_FALSE(Shown(window->frame));
    EXPECT_EQ(window->descriptionText->text, "Yes");
    EXPECT_TRUE(Shown(window->descriptionText));
    // A window without its picture must still close on a tap, otherwise the tutorial would be
    // stuck on it.
    Tap();
    StepSeconds(0.5f);

    data.contentType = Type::staticImage;
    data.imageName = "no_such_picture";
    log.ExpectWarning(TutorialWindowController::MissingPictureText);
    ShowAndWait(data);
    EXPECT_TRUE(log.Contains(std::string(TutorialWindowController::MissingPictureText) + "no_such_picture"));
    EXPECT_FALSE(Shown(window->content));
    EXPECT_EQ(window->descriptionText->text, "Yes");
}

TEST_F(TutorialWindowTest, ThePicturesFolderAndSpritePathsAreFoundByName) {
    EXPECT_EQ(TutorialWindowController::FindPicture("picture").name, kPicture) << "the scene cache first";
    // This name is not in the fixture's cache, so it has to be resolved as a sprite path. An empty
    // name gives an invalid sprite and not a failure.
    EXPECT_EQ(TutorialWindowController::FindPicture("Sprites/Board/Chips/chip_7").name,
              "Sprites/Board/Chips/chip_7");
    EXPECT_FALSE(TutorialWindowController::FindPicture("").IsValid());
}

// ------------------------------------------------------------------ the frame animator

TEST_F(TutorialWindowTest, FramesPlayInTheOrderOfTheirNumbersAndTheFirstSetsTheSize) {
    // Called directly, without a show. The size checks below therefore prove that PrepareFrames
    // itself sizes the animated picture, and that the width is kept within MaxAnimatedWidth.
    std::vector<eng::Sprite> frames = window->PrepareFrames("numbered");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].name, "Sprites/Board/Chips/chip_1");
    EXPECT_EQ(frames[1].name, "Sprites/Board/Chips/chip_2");
    EXPECT_EQ(frames[2].name, "Sprites/Board/Chips/chip_10");
    const eng::Vec2 size = Size(Animated());
    EXPECT_LE(size.x, TutorialWindowController::MaxAnimatedWidth);
    EXPECT_GT(size.x, 0);
}

TEST_F(TutorialWindowTest, TheAnimatorHoldsOneFrameCyclesSeveralAndHideGoesBackToTheFirst) {
    eng::GameObject* o = engine().CreateGameObject("Animated", canvas);
    // The animator and the image share one object and nothing else links them: the animator has to
    // find the image there.
    auto* image = o->AddComponent<eng::UiImage>();
    auto* animator = o->AddComponent<TutorFramedAnimator>();
    auto frame = [](int n) { return eng::Sprite::FromTexture("Sprites/Board/Chips/chip_" + std::to_string(n)); };

    // With no frames, Show must neither fail nor put a sprite on the image.
    animator->Show();
    EXPECT_FALSE(image->hasSprite()) << "no frames: nothing";

    animator->Frames = {frame(1)};
    animator->Show();
    EXPECT_EQ(image->sprite.name, frame(1).name);
    EXPECT_FALSE(animator->IsAnimating()) << "one frame stands still";

    animator->Frames = {frame(1), frame(2), frame(3)};
    animator->Show();
    std::vector<std::string> seen;
    // Looked at half-way through each frame's time.
    StepSeconds(TutorFramedAnimator::FRAME_TIME / 2);
    // The samples fall at 0.5, 1.5, 2.5, 3.5 and 4.5 frame times, far from the moments of change,
    // so rounding to 0.01 s steps cannot shift one into the neighbouring frame. The fourth sample
    // is frame 1 again, which shows the wrap-around.
    for (int i = 0; i < 5; ++i) {
        seen.push_back(image->sprite.name);
        StepSeconds(TutorFramedAnimator::FRAME_TIME);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{frame(1).name, frame(2).name, frame(3).name, frame(1).name,
                                              frame(2).name}));
    // Called while the frames are already playing. A second routine started here could survive the
    // Hide below and would go on changing the sprite.
    animator->Show();
    EXPECT_TRUE(animator->IsAnimating()) << "a second Show keeps the one routine";
    animator->Hide();
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_EQ(image->sprite.name, frame(1).name);
    // Time passes once more so that a routine still running after Hide would be seen moving off
    // the first frame.
    StepSeconds(0.3f);
    EXPECT_EQ(image->sprite.name, frame(1).name) << "stays on the first frame after Hide";
}

TEST_F(TutorialWindowTest, TheShippedPacksHoldEveryFeatureAndAMissingFileIsLogged) {
    auto shipped = TutorFramedAnimator::LoadFramePacks();
    ASSERT_NE(shipped, nullptr);
    for (const char* name : {"match3", "match4", "match5", "gold_tiles", "chains", "rocks", "amphora", "bomb", "fog",
                             "ice", "iron_bars", "obstacle", "cave", "portal", "chest", "gem", "battle",
                             "battle_steal", "powerup_bomb", "powerup_lightning", "sequence", "shop", "quests",
                             "castle"}) {
        const rw::core::TutorialsSOAnimate::Entry* pack = nullptr;
        for (const auto& entry : shipped->tutorials_name) {
            // Keeps pack unchanged unless the name matches, so it stays null for a missing pack.
            // The pointer leads into shipped, which is held for the whole test.
            pack = entry.name == name ? &entry : pack;
        }
        ASSERT_NE(pack, nullptr) << name;
        EXPECT_GE(pack->frames.size(), 3u) << name;
        EXPECT_LE(pack->frames.size(), 6u) << name;
        for (const std::string& frame : pack->frames) {
            // Frames are listed without an extension, so ".png" is added to find the file.
            EXPECT_TRUE(eng::Assets::Exists(frame + ".png")) << frame;
        }
        // A pack's name doubles as the name of a still picture in PicturesFolder. Adding a name to
        // the list above therefore calls for both the frames and this file.
        EXPECT_TRUE(eng::Assets::Exists(std::string(TutorialWindowController::PicturesFolder) + name + ".png"))
            << "the still picture of " << name;
    }
    // A missing file gives two log entries, the asset loader's warning and the animator's own
    // error, and the result is null and not an empty set of packs.
    log.ExpectError(TutorFramedAnimator::PacksUnreadableText);
    log.ExpectWarning(std::string(eng::Assets::NotFoundText));
    EXPECT_EQ(TutorFramedAnimator::LoadFramePacks("Data/NoSuchFramePacks"), nullptr);
}

TEST_F(TutorialWindowTest, AFramePacksFileKeepsItsGoodEntriesAndLeavesOutTheOthers) {
    // The packs file is written to the test's temporary folder, so the shipped assets are left
    // untouched. TearDown restores the root that is changed below.
    const fs::path root = temp->path() / "assets";
    fs::create_directories(root / "Data");
    {
        // The inner block closes the stream, so the text is fully written to disk before
        // LoadFramePacks reads it.
        std::ofstream out(root / "Data" / "Packs.json");
        // One good entry and four that must be left out: no frames list, a frame that is a number,
        // an entry that is not an object, and an empty list. A single bad frame drops its whole
        // entry; "a_1" is not kept on its own.
        out << R"({"tutorials": [{"name": "good", "frames": ["a_1", "a_2"]}, {"name": "no frames"},)"
            << R"( {"name": "bad frame", "frames": ["a_1", 3]}, 7, {"name": "empty", "frames": []}]})";
    }
    eng::Assets::SetRoot(root);
    eng::Assets::ClearCache();
    log.ExpectWarning("Tutorial frame pack left out of Data/Packs");
    auto packs = TutorFramedAnimator::LoadFramePacks("Data/Packs");
    ASSERT_NE(packs, nullptr);
    ASSERT_EQ(packs->tutorials_name.size(), 1u);
    EXPECT_EQ(packs->tutorials_name[0].name, "good");
    EXPECT_EQ(packs->tutorials_name[0].frames, (std::vector<std::string>{"a_1", "a_2"}));
    // One warning for each entry left out, so 4 for the five entries in the file.
    EXPECT_EQ(log.Count("Tutorial frame pack left out of"), 4);
}

// ------------------------------------------------------------------ with the director

// A form step as the director's UI steps run it: the window shows the step's record and the step
// waits for the window's Closed report.
class WindowStep : public rw::tutorials::TutorialAction {
public:
    // Keeps a reference, so the window has to outlive the step; here the window belongs to the
    // scene that the director also lives in.
    explicit WindowStep(TutorialWindowController& window) : _window(window) {}
    void Start() override {
        _window.ShowWindow(Step().uiData.formData);
        // The wait is set up after the show. That order works because Closed needs a tap and so
        // cannot arrive inside ShowWindow; Complete then hands control back to the director.
        Director().WaitForCallback(Step().uiData.callBack, &_window.gameObject(), [this] { Complete(); });
    }

private:
    TutorialWindowController& _window;
};

TEST_F(TutorialWindowTest, AFormStepEndsWhenThePlayerClosesTheWindow) {
    using rw::tutorials::TutorialActionRegistry;
    using rw::tutorials::TutorialActionType;
    using Saving = rw::profile::UserTutorialsSavingData;
    // The registry is static. It is cleared before use so that no other factory answers for these
    // steps, and again at the end because the factory below holds this fixture.
    TutorialActionRegistry::Clear();
    TutorialActionRegistry::Register(TutorialActionType::ui, TutorialActionRegistry::AnyKind,
                                     [this](const rw::tutorials::TutorialStep&) {
                                         return std::make_unique<WindowStep>(*window);
                                     });
    // Two form steps waiting for the tutorial window to close (callback type 4), the second with a
    // line over its picture.
    const nlohmann::json asset = nlohmann::json::parse(R"({"tutorials": [{"tutorialName": 1, "levelNumbers": [1],
        "tutorialStartCondition": 0, "tutorialsActions": [
        {"tutorialActionType": 1, "uiData": {"uiType": 1, "callBack": 4, "formData": {"contentType": 2}}},
        {"tutorialActionType": 1, "uiData": {"uiType": 1, "callBack": 4, "formData": {"contentType": 1,
         "imageName": "picture", "addTextToImage": true, "imageText": "x2"}}}]}]})");
    // Answers every request with the same tutorial, whatever name is asked for. The JSON is copied
    // into the lambda, so the source does not depend on the local variable.
    rw::tutorials::MainTutorialsDataSO::SetSource(
        [asset](std::string_view) -> std::optional<nlohmann::json> { return asset; });
    // Removes the fixture's listener, so that the callback checked at the end of the test can only
    // be one set by the steps.
    window->SetCallbackAction(false, {});
    // The tutorial is listed for level 1, so the player has to be on that level before the
    // director checks what to start.
    gm->Player().CurrentLevelNumber = 1;
    auto* director = engine().CreateGameObject("Tutorials")->AddComponent<rw::tutorials::MainTutorialsManager>();
    director->LoadData(rw::core::UIConsts::SCENE_ID::MATCH3);
    director->CheckStartTutorials();
    // Reads the saved state afresh on each call. A tutorial without a saved entry counts as
    // NotShown, which is the case until something has been recorded for it.
    auto state = [this] {
        for (const Saving& r : gm->Player().tutorialsSavingData) {
            if (r.tutorialName == rw::profile::Consts::TutorialNames::TUTORIAL_1) {
                return r.tutorialState;
            }
        }
        return Saving::TutorialShowingState::NotShown;
    };
    // The first tap closes step one, and its Closed report makes the director show step two in the
    // same window. The half second at the top of the next round then completes that slide-in.
    for (int step = 0; step < 2; ++step) {
        StepSeconds(0.5f);
        ASSERT_TRUE(Down()) << "step " << step << " shows the window";
        // Also holds in the second round: closing the first window must not mark the tutorial as
        // shown while a step is left.
        EXPECT_EQ(state(), Saving::TutorialShowingState::NotShown);
        if (step == 1) {
            // Shown from the first window's Closed report: the new show keeps its own label.
            EXPECT_TRUE(Shown(window->additionalTextForImage));
        }
        Tap();
        StepSeconds(0.5f);
    }
    EXPECT_EQ(state(), Saving::TutorialShowingState::Shown) << "each close ended one step, once";
    EXPECT_FALSE(window->callbackAction) << "the finished step left no callback on the window";
    TutorialActionRegistry::Clear();
    // The source is static as well; unsetting it keeps this test's tutorial from being served to
    // others.
    rw::tutorials::MainTutorialsDataSO::SetSource(nullptr);
}

} // namespace
