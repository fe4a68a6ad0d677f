// The tutorials' info pop-up built from its shipped template: the timeline of both forms (the
// appearing delay, the fade-in, taps, the closing wait, the fade-out and its end), where the
// bubble goes for each positioning, and what the arrow, blocker and any-tap catcher do.

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/Localer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/FrameworkTemplates.h"
#include "ui/SimpleInfoPopUp.h"

namespace {

namespace fs = std::filesystem;
using rw::core::Localer;
using rw::ui::PopupPositioning;
using rw::ui::SimpleInfoPopUp;
using rw::ui::TutorialPopUpData;

const fs::path kAssets = fs::path(RUNEWICK_TEST_DATA) / ".." / ".." / "assets";

// Stands in for the tutorial director's arrows: records what it made and the HideArrow calls.
class FakeArrows final : public rw::ui::ITutorialArrowFactory {
public:
    explicit FakeArrows(std::vector<std::string>& timeline) : _timeline(timeline) {}
    // Logs the target's name, which lets a test see which object was chosen, and hands back a new
    // object without placing it. The offset is kept for the test that works out the position
    // itself.
    eng::GameObject* CreateArrow(eng::GameObject* target, int arrowType, eng::Vec2 offset) override {
        _timeline.push_back("arrow at " + target->name() + " type " + std::to_string(arrowType));
        lastOffset = offset;
        auto* arrow = eng::Engine::Current().CreateGameObject("SimpleUIArrow");
        // The raycaster serves here as a component to hang the HideArrow call on.
        auto* marker = arrow->AddComponent<eng::GraphicRaycaster>();
        marker->RegisterCall("HideArrow", [this] { _timeline.push_back("hide arrow"); });
        made = arrow;
        return arrow;
    }
    // A handle, so a test can see that the arrow has been destroyed: Get() then gives null.
    eng::Handle<eng::GameObject> made;
    eng::Vec2 lastOffset;

private:
    std::vector<std::string>& _timeline;
};

// SetUp instantiates one pop-up from the template but does not start it; InitPopUp() in the test
// does. Tests that run through several cases instantiate a further pop-up per case and point
// object and popUp at it.
class InfoPopUp : public uiframework::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        _savedRoot = eng::Assets::Root();
        UseAssets(kAssets);
        // The registry has to know the component types before Instantiate() below builds the
        // template with it.
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::ui::RegisterInfoPopUpComponents(registry);
        // The pop-up's class receives the address of a fixture member here, and the arrow factory
        // below is one too. TearDown() takes both back before the fixture is destroyed.
        SimpleInfoPopUp::SetTemplateRegistry(&registry);
        SimpleInfoPopUp::SetTemplateSource([](std::string_view name) {
            return eng::Templates::Load("Prefabs/UI/Tutorials/" + std::string(name));
        });
        rw::ui::SetTutorialArrowFactory(&arrows);
        // The language is stored before Localer::Init() runs, so that the texts compared later are
        // the English ones.
        eng::Prefs::SetString(Localer::SystemLanguageKey, "English");
        Localer::Init();
        target = &Element("Target", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 200})->gameObject();
        object = eng::Templates::Instantiate("Prefabs/UI/Tutorials/InfoPopUp", canvasObject, registry);
        ASSERT_NE(object, nullptr);
        popUp = object->GetComponent<SimpleInfoPopUp>();
        ASSERT_NE(popUp, nullptr);
        popUp->SetCallbackInstance([this] { timeline.push_back("step completed"); });
        data.textID = "OK";
    }
    void TearDown() override {
        rw::ui::SetTutorialArrowFactory(nullptr);
        SimpleInfoPopUp::SetTemplateSource(nullptr);
        SimpleInfoPopUp::SetTemplateRegistry(nullptr);
        FrameworkTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }
    static void UseAssets(const fs::path& root) {
        eng::Assets::SetRoot(root);
        // Both caches are emptied along with the change of root, or assets and templates loaded
        // from the former root could still be served.
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    float Alpha() const { return popUp->canvasGroup.Get()->alpha; }
    eng::Vec3 Bubble() const { return popUp->popUpImg.Get()->gameObject().transform().position(); }
    eng::Vec3 TargetAt() const { return target->transform().position(); }
    // Reads popUpHandle, which SetUp() leaves unset: a test has to assign it before the answer
    // means anything.
    bool Alive() const { return popUpHandle.Get() != nullptr; }
    void Tap() { popUp->OnPoupUpClick(); }

    eng::ComponentTypeRegistry registry;
    // Binding to timeline here is valid because the base class, which holds it, is constructed
    // before this member.
    FakeArrows arrows{timeline};
    eng::GameObject* target = nullptr;
    eng::GameObject* object = nullptr;
    SimpleInfoPopUp* popUp = nullptr;
    eng::Handle<eng::GameObject> popUpHandle;
    TutorialPopUpData data;

private:
    fs::path _savedRoot;
};

// The whole run on one clock: 0.5 s of appearing delay, 1 s of fade-in until 1.5, 3 s of closing
// wait until about 4.5, then the fade-out. The checks sit about 0.1 s either side of these
// moments.
TEST_F(InfoPopUp, BesideATargetWaitsFadesInAndCompletesByItselfAfterTheClosingWait) {
    popUpHandle = object;
    data.allowCompleteActionByClick = true;
    data.popupOffset = {40, 60};
    // Where the template leaves the bubble, taken before InitPopUp() to prove that nothing moves
    // during the delay.
    const eng::Vec3 parked = Bubble();
    popUp->InitPopUp(target, data, true, 0.5f);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(popUp->text.Get()->text, Localer::GetText("OK"));

    StepSeconds(0.4f);
    EXPECT_EQ(Bubble().x, parked.x) << "placed only after the appearing delay";
    EXPECT_EQ(Alpha(), 0);
    StepSeconds(0.2f);
    EXPECT_NEAR(Bubble().x, TargetAt().x + 40, 0.01f);
    ASSERT_NE(popUp->localPopUpRaycastBlocker.Get(), nullptr);
    // The blocker is a child of the canvas and not of the pop-up, so it does not vanish with the
    // pop-up's object and has to be removed separately, as checked further down.
    EXPECT_EQ(popUp->localPopUpRaycastBlocker.Get()->parent(), canvasObject);
    EXPECT_GT(Alpha(), 0);
    Tap();
    EXPECT_FALSE(Has("step completed")) << "a tap during the fade-in is ignored";

    StepSeconds(1.0f); // t = 1.6: faded in at 1.5
    EXPECT_EQ(Alpha(), 1);
    StepSeconds(2.8f); // t = 4.4
    EXPECT_FALSE(Has("step completed"));
    StepSeconds(0.2f); // t = 4.6: 3 s after the fade-in
    EXPECT_EQ(Count("step completed"), 1);
    EXPECT_TRUE(popUp->startedHiding);
    StepSeconds(0.1f);
    // At 4.7 s the blocker is already gone although the pop-up is still fading, so the screen
    // beneath is released first.
    EXPECT_EQ(popUp->localPopUpRaycastBlocker.Get(), nullptr);
    EXPECT_TRUE(Alive());
    StepSeconds(0.5f);
    EXPECT_FALSE(Alive()) << "destroyed when faded out";
}

TEST_F(InfoPopUp, TapsCountOnlyWhenClickableAndFullyShown) {
    struct Case {
        bool clickable, allowByClick;
        bool completes;
    };
    // A tap completes the step just in the first case, where the pop-up is clickable. Allowing
    // completion by click does not help a pop-up that isn't, and 10 s of waiting completes none of
    // the three.
    for (const Case c : {Case{true, false, true}, Case{false, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.clickable) + " " + std::to_string(c.allowByClick));
        // Emptied per case, or the first case's "step completed" would be counted again in the
        // next two.
        timeline.clear();
        object = eng::Templates::Instantiate("Prefabs/UI/Tutorials/InfoPopUp", canvasObject, registry);
        popUp = object->GetComponent<SimpleInfoPopUp>();
        popUpHandle = object;
        popUp->SetCallbackInstance([this] { timeline.push_back("step completed"); });
        data.allowCompleteActionByClick = c.allowByClick;
        popUp->InitPopUp(target, data, c.clickable, 0);
        StepSeconds(10.0f);
        EXPECT_FALSE(Has("step completed")) << "no closing wait without both flags";
        EXPECT_TRUE(Alive());
        Tap();
        Tap(); // the same frame: the step completes once
        EXPECT_EQ(Count("step completed"), c.completes ? 1 : 0);
        StepSeconds(0.6f);
        EXPECT_EQ(Alive(), !c.completes);
        // The cases that don't complete leave their pop-up on the canvas; it is destroyed by hand,
        // with a frame for that to take effect.
        if (Alive()) {
            eng::Engine::Current().Destroy(object);
            Step();
        }
    }
}

TEST_F(InfoPopUp, BubblePlacementPerPositioningAndScreen) {
    struct Case {
        bool atPosition;
        PopupPositioning where;
        eng::Vec2 screen;
        eng::Vec2 offset;
        float dx, dy; // bubble minus reference point (y of Down beside a target: see below)
    };
    // The offset {40, 60} is mirrored by side: Right turns x to -40 and Down turns y to -60. At a
    // fixed position Left and Right also drop the y part, giving 0.
    const Case cases[] = {
        {false, PopupPositioning::Up, {1920, 1080}, {40, 60}, 40, 60},
        {false, PopupPositioning::Left, {1920, 1080}, {40, 60}, 40, 60},
        {false, PopupPositioning::Right, {1920, 1080}, {40, 60}, -40, 60},
        {false, PopupPositioning::Down, {1920, 1080}, {40, 60}, 40, -60},
        {false, PopupPositioning::Down, {2560, 1080}, {40, 60}, 40, -60},
        {false, PopupPositioning::Up, {1920, 1080}, {0, 0}, 0, 160}, // the template's standardOffset
        {true, PopupPositioning::Up, {1920, 1080}, {40, 60}, 40, 60},
        {true, PopupPositioning::Down, {1920, 1080}, {40, 60}, 40, -60},
        {true, PopupPositioning::Left, {1920, 1080}, {40, 60}, 40, 0},
        {true, PopupPositioning::Right, {1920, 1080}, {40, 60}, -40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.where)) +
                     (c.atPosition ? " at position " : " beside ") +
                     std::to_string(static_cast<int>(c.screen.x)));
        eng::UiSystem::SetScreenSize(c.screen);
        object = eng::Templates::Instantiate("Prefabs/UI/Tutorials/InfoPopUp", canvasObject, registry);
        popUp = object->GetComponent<SimpleInfoPopUp>();
        data.popupPositioning = c.where;
        data.popupOffset = c.offset;
        const eng::Vec3 at{500, 400, 0};
        if (c.atPosition) {
            // Given a position, the bubble is placed within the call. Given a target it takes a
            // frame, even with a delay of 0, hence the Step() in the other branch.
            popUp->InitPopUp(at, data, true);
        } else {
            popUp->InitPopUp(target, data, true, 0);
            Step();
        }
        const eng::Vec3 ref = c.atPosition ? at : TargetAt();
        // 0.75 is 1920/1080 divided by 2560/1080. It scales y and not x: Down on the wide screen,
        // with the target at {1280, 540}, expects x = 1280 + 40 = 1320 and y = (540 - 60) * 0.75 =
        // 360.
        const float factor = c.screen.x == 2560 ? 0.75f : 1.0f;
        EXPECT_NEAR(Bubble().x, ref.x + c.dx, 0.01f);
        EXPECT_NEAR(Bubble().y, (ref.y + c.dy) * factor, 0.01f);
        EXPECT_EQ(Bubble().z, 0);
        eng::Engine::Current().Destroy(object);
        Step();
    }
    EXPECT_FLOAT_EQ(SimpleInfoPopUp::AspectFactor({2560, 1080}), 0.75f);
}

// An arrow that points at the bubble stands beside it, on the side it points from, and never on
// the bubble's text. The arrow is placed as the tutorial arrows place themselves: its centre is
// the target's plus the offset, the offset counted away from that side.
TEST_F(InfoPopUp, AnArrowAtTheBubbleStandsClearOfIt) {
    // Types 1 and 3 move the arrow sideways and 2 and 4 vertically; type 0 is expected to behave
    // like 4.
    const struct {
        int type;
        eng::Vec2 away; // the direction the offset moves the arrow
    } cases[] = {{1, {1, 0}}, {2, {0, -1}}, {3, {-1, 0}}, {4, {0, 1}}, {0, {0, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        object = eng::Templates::Instantiate("Prefabs/UI/Tutorials/InfoPopUp", canvasObject, registry);
        popUp = object->GetComponent<SimpleInfoPopUp>();
        data.arrow = true;
        data.tutorialArrowData.arrowType = c.type;
        popUp->InitPopUp(target, data, true, 0);
        Step();
        // Layout is brought up to date first, since the corners read next depend on the bubble's
        // final size.
        eng::Canvas::ForceUpdateCanvases();
        const auto corners = popUp->popUpImg.Get()->rectTransform()->GetWorldCorners();
        const eng::Vec3 bubble = Bubble();
        // Only the axis named by away counts. For type 1 an offset of {300, 0} would put the
        // centre 300 to the right of the bubble at the same height; for type 3, 300 to the left.
        const eng::Vec2 centre{bubble.x + c.away.x * arrows.lastOffset.x,
                               bubble.y + c.away.y * arrows.lastOffset.y};
        // Corner 0 is the bottom left, 1 the top left and 2 the top right. The comparisons are
        // strict, so a centre exactly on the edge passes as outside.
        const bool inside = centre.x > corners[0].x && centre.x < corners[2].x && centre.y > corners[0].y &&
                            centre.y < corners[1].y;
        EXPECT_FALSE(inside) << "arrow at " << centre.x << "," << centre.y;
        eng::Engine::Current().Destroy(object);
        Step();
    }
}

TEST_F(InfoPopUp, ArrowReplacesTheBlockerAndGoesWithThePopUp) {
    popUpHandle = object;
    data.arrow = true;
    data.allowCompleteActionByClick = true;
    // No object has this name, which forces the fallback to the bubble.
    data.tutorialArrowData.linkedObjectName = "NoSuchButton";
    data.tutorialArrowData.arrowType = 2;
    popUp->InitPopUp(target, data, true, 0);
    Step();
    EXPECT_TRUE(Has("arrow at PopUpImg type 2")) << "a missing arrow target falls back to the bubble";
    EXPECT_EQ(popUp->localPopUpRaycastBlocker.Get(), nullptr);
    ASSERT_NE(arrows.made.Get(), nullptr);
    auto* arrowCanvas = arrows.made.Get()->GetComponent<eng::Canvas>();
    ASSERT_NE(arrowCanvas, nullptr);
    // The fake factory sets no sorting, so the override, the order and the layer are the pop-up's
    // doing.
    EXPECT_TRUE(arrowCanvas->overrideSorting);
    EXPECT_EQ(arrowCanvas->sortingOrder, 11);
    EXPECT_EQ(arrowCanvas->sortingLayerName, "UITutorials");

    // Just past the 1 s fade-in, because an earlier tap would be ignored.
    StepSeconds(1.1f);
    Tap();
    EXPECT_TRUE(Has("hide arrow"));
    StepSeconds(0.6f);
    EXPECT_FALSE(Alive());
    // The fake does not destroy what it made; the arrow's end comes with the pop-up's.
    EXPECT_EQ(arrows.made.Get(), nullptr);
}

TEST_F(InfoPopUp, CloseOnAnyTapListensOnceOnThePopUp) {
    popUpHandle = object;
    data.closeOnAnyClick = true;
    popUp->InitPopUp(target, data, true, 0);
    Step();
    EXPECT_NE(object->FindChild("InvisibleImage"), nullptr);
    auto* trigger = object->GetComponent<eng::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    StepSeconds(1.1f);
    eng::PointerEventData tap;
    // The listener is called directly, without a raycast, so the test does not depend on where the
    // tap lands.
    trigger->OnPointerClick(tap);
    EXPECT_EQ(Count("step completed"), 1);
    Step();
    EXPECT_EQ(object->GetComponent<eng::EventTrigger>(), nullptr) << "the listener removes itself";
}

} // namespace
