// The window base class: slide timings, the events and flow calls of showing and hiding,
// dynamic windows, rescaling, the active-window tracking and closing by a press outside.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/EventData.h"
#include "core/EventManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/UiTemplates.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/BaseUIController.h"
#include "ui/FormComponents.h"
#include "ui/FrameworkTemplates.h"
#include "ui/TutorUIController.h"
#include "ui/UIButton.h"

namespace {

using rw::core::EventManager;
using rw::core::UIConsts;
using rw::ui::BaseUIController;
using rw::ui::WindowCallbackData;
using uiframework::FrameworkTest;

// Adds window building to the shared fixture. The window's own notices go into the same timeline
// as the sounds, flow calls and events, so one list comparison checks the order across all of
// them.
class UiWindow : public FrameworkTest {
protected:
    // A stretched window parked above the canvas, as the factory builds them.
    BaseUIController* MakeWindow(const std::string& name = "options_window",
                                 UIConsts::FORM_ID id = UIConsts::FORM_ID::OPTIONS_WINDOW) {
        // The anchors span the parent and the size delta is zero, so the anchored y is simply the
        // distance from the resting place: 1080 is parked above, 0 is fully shown.
        auto* rect = Element(name, nullptr, {0, 0}, {1, 1}, {0, 1080}, {0, 0});
        auto* window = rect->gameObject().AddComponent<rw::ui::TutorUIController>();
        window->FormID = id;
        window->SetCallbackAction(
            true, [this](const rw::ui::TutorialCallbackResponse<WindowCallbackData>& r) {
                timeline.push_back(r.Result.windowAction == WindowCallbackData::WindowAction::Opened
                                       ? "notice opened"
                                       : "notice closed");
            });
        return window;
    }
    float Y(BaseUIController* w) { return w->CurrentRectTransform()->anchoredPosition().y; }
};

TEST_F(UiWindow, ShowWaitsItsDelayThenSlidesInAndReportsOpened) {
    struct Case {
        float delaySetting;
        float delay;
    };
    // A negative setting stands for the default delay of 0.1 s. Zero is a real setting and means
    // no wait at all.
    for (const Case c : {Case{-1, 0.1f}, Case{0, 0}, Case{0.3f, 0.3f}}) {
        SCOPED_TRACE(c.delaySetting);
        timeline.clear();
        auto* w = MakeWindow();
        w->SetDelayBeforeShow(c.delaySetting);
        const double start = eng::Time::time();
        w->Show();
        // The flag is also set while a window is being shown, including its delay. It tells that a
        // transition is under way, not only that the window is going.
        EXPECT_TRUE(w->isHiding());
        EXPECT_EQ(Y(w), 1080);
        EXPECT_EQ(Has("sound menu_slide_in"), c.delay == 0) << "the sound starts with the slide";
        if (c.delay > 0) {
            // The delay is bracketed by 0.02 s on each side: with 0.3 s the window must be still
            // at 0.28 s and moving at 0.32 s.
            StepSeconds(c.delay - 0.02f);
            EXPECT_EQ(Y(w), 1080) << "the window waits its delay";
            EXPECT_FALSE(Has("sound menu_slide_in"));
            StepSeconds(0.04f);
            EXPECT_TRUE(Has("sound menu_slide_in"));
            EXPECT_LT(Y(w), 1080) << "sliding";
        }
        // The small steps of 0.01 s keep the measured time close to the real end; the tolerance of
        // 0.015 s below allows for a frame of rounding.
        RunUntil([&] { return !w->isHiding(); }, 100, "slide-in", 0.01f);
        const double took = eng::Time::time() - start;
        EXPECT_NEAR(took, c.delay + UIConsts::SHOW_TWEEN_TIME, 0.015f);
        EXPECT_EQ(Y(w), 0);
        // The pop-up is added before the sound, so the flow knows of the window while it still
        // waits its delay. At the end the window's own callback runs before the global event.
        const std::vector<std::string> expected = {
            "add pop-up options_window", "sound menu_slide_in", "notice opened",
            "opened event Event: OnOpenedWindowEvent(form:OPTIONS_WINDOW)"};
        EXPECT_EQ(timeline, expected);
        engine().Destroy(&w->gameObject());
        Step();
    }
}

TEST_F(UiWindow, ShowIsReachedByTheShowMessage) {
    auto* w = MakeWindow();
    // Show is reached by its name alone, so a sender needs neither the window's class nor a
    // pointer to the component.
    EXPECT_EQ(w->gameObject().SendMessage("Show"), 1);
    EXPECT_TRUE(w->isHiding());
    EXPECT_TRUE(Has("add pop-up options_window"));
}

TEST_F(UiWindow, HideReportsBeforeTheSlideAndDeactivatesAfterIt) {
    for (auto scene : {UIConsts::SCENE_ID::MATCH3, UIConsts::SCENE_ID::MAINMENU}) {
        SCOPED_TRACE(rw::core::EnumName(scene));
        flow->scene = scene;
        auto* w = MakeWindow();
        w->Show();
        // Half a second covers the default delay and the whole slide-in, so the hide starts from a
        // window at rest.
        StepSeconds(0.5f);
        // Set by hand, so that the later check proves that hiding clears it.
        w->Active = true;
        // Drops the entries of the show, because the next comparison is against the whole list.
        timeline.clear();

        w->Hide();
        EXPECT_TRUE(w->isHiding());
        // These four entries are written inside the call to Hide, before any frame has run.
        // Listeners can therefore still use the window when they are told.
        const std::vector<std::string> atOnce = {
            "remove opened options_window", "hide event Event: CallOnHideWindowEvent(form:OPTIONS_WINDOW)",
            "sound menu_slide_in", "remove pop-up options_window"};
        EXPECT_EQ(timeline, atOnce) << "listeners hear of the hide before the window is gone";
        StepSeconds(0.3f);
        EXPECT_TRUE(w->gameObject().activeSelf()) << "still sliding out";
        EXPECT_GT(Y(w), 0);
        // Together with the step before, this puts the end of the slide-out between 0.3 s and 0.36
        // s after Hide.
        StepSeconds(0.06f);
        EXPECT_FALSE(w->gameObject().activeSelf());
        EXPECT_FALSE(w->Active);
        EXPECT_FALSE(w->isHiding());
        // The window ends parked above the canvas again, which is where a later Show expects to
        // start.
        EXPECT_EQ(Y(w), 1080);
        EXPECT_TRUE(Has("notice closed"));
        // The arrows entry depends on the scene: it appears after a hide in the main menu and not
        // in the match scene.
        EXPECT_EQ(Has("arrows finished"), scene == UIConsts::SCENE_ID::MAINMENU);
        EXPECT_FALSE(Has("destroyed OPTIONS_WINDOW")) << "only dynamic windows go";
        engine().Destroy(&w->gameObject());
        Step();
    }
}

TEST_F(UiWindow, DynamicWindowIsDestroyedAfterHidingAndReported) {
    // The events are static and may already have handlers from elsewhere, so the test compares
    // against the counts found here and not against fixed numbers.
    const size_t showHandlers = EventManager::OnShowWindowEvent.HandlerCount();
    const size_t hideHandlers = EventManager::OnHideWindowEvent.HandlerCount();
    auto* w = MakeWindow("shop", UIConsts::FORM_ID::SHOP);
    w->Dynamic = true;
    EXPECT_EQ(EventManager::OnShowWindowEvent.HandlerCount(), showHandlers + 1) << "subscribed when created";
    EXPECT_EQ(EventManager::OnHideWindowEvent.HandlerCount(), hideHandlers + 1);
    // The window deletes itself below, so its fate is read through a handle; the raw pointer must
    // not be used after that.
    const eng::Handle<eng::GameObject> object(&w->gameObject());
    w->Show();
    StepSeconds(0.5f);
    w->Hide();
    StepSeconds(0.4f);
    EXPECT_FALSE(object) << "gone after its slide-out";
    EXPECT_TRUE(Has("destroyed SHOP"));
    // The events outlive the window. A handler left behind would be called for an object that no
    // longer exists.
    EXPECT_EQ(EventManager::OnShowWindowEvent.HandlerCount(), showHandlers) << "unsubscribed when destroyed";
    EXPECT_EQ(EventManager::OnHideWindowEvent.HandlerCount(), hideHandlers);
}

TEST_F(UiWindow, WindowDestroyedMidSlideStopsQuietly) {
    auto* w = MakeWindow();
    w->Show();
    // The default delay takes the first 0.1 s, so the window is destroyed about 0.1 s into its
    // slide. The wait afterwards is long enough for the slide to have ended and reported, had it
    // gone on.
    StepSeconds(0.2f);
    engine().Destroy(&w->gameObject());
    StepSeconds(0.5f);
    EXPECT_FALSE(Has("notice opened"));
    EXPECT_EQ(Count("opened event"), 0);
}

TEST_F(UiWindow, RescaleFollowsTheParentHeightButNeverOutgrowsItsWidth) {
    struct Case {
        const char* what;
        float parentWidth;
        float parentHeight; // < 0: no parent
        bool needRescale;
        float expected;
    };
    // The expected scale is 0.8 times the smaller of height / 1080 and width / 1920. A 1920 x 1440
    // parent gives min(1.33, 1) x 0.8 = 0.8, and 960 x 1080 gives min(1, 0.5) x 0.8 = 0.4. A zero
    // width is left out of the comparison, while a missing parent or zero height gives a plain 1.
    const Case cases[] = {
        {"canvas of the design height", 1920, 1080, true, 0.8f},
        {"a wide screen's canvas", 2560, 1080, true, 0.8f},
        {"half the design height", 1920, 540, true, 0.4f},
        {"a 4:3 screen's canvas, taller than the design", 1920, 1440, true, 0.8f},
        {"a canvas narrower than the design", 960, 1080, true, 0.4f},
        {"parent without width", 0, 1080, true, 0.8f},
        {"parent without height", 1920, 0, true, 1},
        {"no parent", 1920, -1, true, 1},
        {"rescaling off", 1920, 540, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* parent = nullptr;
        if (c.parentHeight >= 0) {
            parent = &Element("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {c.parentWidth, c.parentHeight})
                          ->gameObject();
        }
        eng::GameObject* o = engine().CreateGameObject("Window", parent);
        eng::RectTransform::Of(*o);
        // The scale of 3 matches no computed result, so it tells "left alone" (rescaling off)
        // apart from "reset to 1" (no usable height).
        o->transform().localScale = {3, 3, 1};
        auto* w = o->AddComponent<rw::ui::TutorUIController>();
        w->BaseScale = 0.8f;
        w->NeedRescale = c.needRescale;
        // Opening the form is what applies the scale; no Show or slide is needed, and null is
        // accepted as the argument.
        EXPECT_TRUE(w->OpenForm(nullptr));
        EXPECT_FLOAT_EQ(o->transform().localScale.x, c.expected);
        EXPECT_FLOAT_EQ(o->transform().localScale.y, c.expected);
        EXPECT_FLOAT_EQ(o->transform().localScale.z, 1);
        // Destroying the parent takes the window with it. Without a parent the window has to be
        // destroyed itself.
        engine().Destroy(parent ? parent : o);
        Step();
    }
}

TEST_F(UiWindow, BackgroundWindowTracksWhetherItIsInFront) {
    auto* background = MakeWindow("main_menu", UIConsts::FORM_ID::MAIN_MENU);
    auto* other = MakeWindow();
    // The flow's base marks which window does the tracking, and its current entry is the window in
    // front. The background window compares the two when a show or hide event arrives.
    flow->base = &background->gameObject();
    flow->current = &other->gameObject();

    EventManager::Current().CallOnShowWindowEvent(nullptr);
    EXPECT_FALSE(background->Active) << "another window is in front";

    // On a hide event the background window makes itself the current one and then counts as
    // active.
    EventManager::Current().CallOnHideWindowEvent(nullptr);
    EXPECT_EQ(flow->current.Get(), &background->gameObject()) << "a hiding window hands the front back";
    EXPECT_TRUE(background->Active);
    EXPECT_FALSE(other->Active) << "only the background window tracks";

    // Another window is put in front again, so a hand-back caused by the next event would be seen.
    flow->current = &other->gameObject();
    auto confirm = std::make_shared<rw::core::EventData>("OnHideWindowEvent");
    confirm->Set(rw::core::EventKeys::confirm_window, true);
    EventManager::Current().CallOnHideWindowEvent(confirm);
    EXPECT_EQ(flow->current.Get(), &other->gameObject()) << "the confirm window changes nothing";
    EXPECT_TRUE(background->Active);

    // The other window is still in front, so a tracking window would turn inactive on this show
    // event, as it did in the first step.
    background->RootUIController = false;
    EventManager::Current().CallOnShowWindowEvent(nullptr);
    EXPECT_TRUE(background->Active) << "a window out of the tracking keeps its flag";
}

// A window that closes on a press outside it, as such windows do in their own step.
class OutsideClosingWindow final : public BaseUIController {
protected:
    void Update() override { UpdateInput(); }
};

TEST_F(UiWindow, PressOutsideClosesOnlyAShownWindowThePointerIsNotOver) {
    struct Case {
        const char* what;
        eng::Vec2 press;
        bool waitForSlide;
        bool closes;
    };
    // The panel covers x 760 to 1160 and y 340 to 740 on the 1920 x 1080 screen, so (960, 540)
    // hits it and (100, 100) misses.
    const Case cases[] = {
        {"outside", {100, 100}, true, true},
        {"over the window", {960, 540}, true, false},
        {"outside during the slide-in", {100, 100}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 400 x 400 panel in the middle of the screen, hit-testable.
        auto* rect = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
        rect->gameObject().AddComponent<eng::UiImage>();
        auto* w = rect->gameObject().AddComponent<OutsideClosingWindow>();
        w->ClickOutside = true;
        w->ReInit();
        w->ReInit(); // windows re-initialise often; one listener stays
        EXPECT_EQ(rect->gameObject().GetComponents<eng::EventTrigger>().size(), 1u);
        w->SetDelayBeforeShow(0);
        w->Show();
        if (c.waitForSlide) {
            StepSeconds(0.4f);
        }
        // Set in every case, including the one that presses during the slide, so that the running
        // slide alone keeps that window open.
        w->Active = true;
        // The pointer moves a frame before the press, so that the window already knows whether it
        // is under the pointer when the press comes.
        engine().input().PointerMove(c.press);
        Step();
        // False in the slide-in case as well, so hovering cannot be what keeps that window open.
        EXPECT_EQ(w->isOver(), c.press.x == 960);
        engine().input().PointerDown(0, c.press);
        Step();
        engine().input().PointerUp(0, c.press);
        Step();
        // Hide writes this entry at once, so there is no need to wait for the slide-out.
        EXPECT_EQ(Has("remove opened Panel"), c.closes);
        engine().Destroy(&rect->gameObject());
        Step();
        // Has searches the whole timeline, and the entry of a closed panel would otherwise be
        // found by the next case.
        timeline.clear();
    }
}

TEST_F(UiWindow, SortingOverrideIsAddedOnce) {
    auto* w = MakeWindow();
    w->SetFormOrderUI(false, 2);
    EXPECT_EQ(w->gameObject().GetComponent<eng::Canvas>(), nullptr);
    w->SetFormOrderUI(true, 2);
    auto* own = w->gameObject().GetComponent<eng::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingLayerName, "UI");
    EXPECT_EQ(own->sortingOrder, 2);
    EXPECT_NE(w->gameObject().GetComponent<eng::GraphicRaycaster>(), nullptr) << "still clickable";
    // Once the window has its own canvas, a further call changes nothing: the order stays 2 and
    // the 5 is ignored.
    w->SetFormOrderUI(true, 5);
    EXPECT_EQ(w->gameObject().GetComponents<eng::Canvas>().size(), 1u);
    EXPECT_EQ(own->sortingOrder, 2);
}

TEST_F(UiWindow, FormClassTableAttachesTheClassOfAnId) {
    using rw::ui::FormComponents;
    eng::GameObject* root = engine().CreateGameObject("support_window", canvasObject);
    auto* tutor = FormComponents::Attach(UIConsts::FORM_ID::TUTOR, *root);
    ASSERT_NE(tutor, nullptr);
    EXPECT_NE(dynamic_cast<rw::ui::TutorUIController*>(tutor), nullptr);
    EXPECT_FALSE(FormComponents::Has(UIConsts::FORM_ID::CONNECT_TO_SOCIALS));
    // An id without a class yields null and not a default window, so callers have to check the
    // result.
    EXPECT_EQ(FormComponents::Attach(UIConsts::FORM_ID::CONNECT_TO_SOCIALS, *root), nullptr);

    // Register returns the entry it replaces. The table is shared by the whole process, so the
    // entry is put back below to keep later tests unaffected.
    auto previous = FormComponents::Register<OutsideClosingWindow>(UIConsts::FORM_ID::CREDITS);
    auto* credits = FormComponents::Attach(UIConsts::FORM_ID::CREDITS, *root);
    EXPECT_NE(dynamic_cast<OutsideClosingWindow*>(credits), nullptr);
    FormComponents::Register(UIConsts::FORM_ID::CREDITS, previous);
    // Holds whether or not the id had a class before: putting back an empty entry leaves the id
    // without one.
    EXPECT_EQ(FormComponents::Has(UIConsts::FORM_ID::CREDITS), static_cast<bool>(previous));
}

TEST_F(UiWindow, TemplatesSetTheWindowAndButtonProperties) {
    // A registry of its own starts empty, so it needs both calls: one for engine types such as
    // Image and Button, the other for the window and UIButton classes named in the template.
    eng::ComponentTypeRegistry registry;
    eng::RegisterUiComponents(registry);
    rw::ui::RegisterWindowFrameworkComponents(registry);
    auto tmpl = eng::Templates::Parse("Prefabs/UI/Test/TutorWindow", R"(<template>
  <object name="TutorWindow" layer="5">
    <component type="RectTransform" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0"/>
    <component type="TutorUIController" FormID="TUTOR" Dynamic="true" needFader="false" autoCreating="false"
               ClickOutside="true" BaseScale="0.75" _delayBeforeShow="0.2"/>
    <object name="ButtonClose" layer="5">
      <component type="Image"/>
      <component type="Button"/>
      <component type="UIButton" CascadeLevel="2" ClickSound="false" _disableAfterClick="true"/>
    </object>
  </object>
</template>)");
    ASSERT_TRUE(tmpl);
    eng::GameObject* root = eng::Templates::Instantiate(*tmpl, canvasObject, registry);
    ASSERT_NE(root, nullptr);
    auto* w = root->GetComponent<rw::ui::TutorUIController>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FormID, UIConsts::FORM_ID::TUTOR);
    EXPECT_TRUE(w->Dynamic);
    EXPECT_FALSE(w->needFader);
    EXPECT_FALSE(w->autoCreating);
    EXPECT_TRUE(w->ClickOutside);
    EXPECT_FLOAT_EQ(w->BaseScale, 0.75f);
    EXPECT_FLOAT_EQ(w->delayBeforeShow(), 0.2f);
    auto* button = root->FindChild("ButtonClose")->GetComponent<rw::ui::UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->CascadeLevel, 2);
    EXPECT_FALSE(button->ClickSound);
    EXPECT_TRUE(button->disableAfterClick());
    // A form id can be given by number as well as by name. Numbers are checked against the range,
    // so one equal to the count is refused with an empty result.
    EXPECT_EQ(rw::ui::ParseFormId("23"), UIConsts::FORM_ID::TUTOR);
    EXPECT_EQ(rw::ui::ParseFormId(std::to_string(UIConsts::FORM_ID_COUNT)), std::nullopt);
    EXPECT_EQ(rw::ui::ParseFormId("tutor"), std::nullopt) << "member names match exactly";
}

} // namespace
