// Pointer raycasts and event delivery through the event system.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::PointerEventData;
using eng::Vec2;
using uitest::UiTest;

using Ui = UiTest;

// Writes every pointer event it receives as "<object> <event>".
class Recorder final : public eng::Component,
                       public eng::IPointerEnterHandler,
                       public eng::IPointerExitHandler,
                       public eng::IPointerDownHandler,
                       public eng::IPointerUpHandler,
                       public eng::IPointerClickHandler {
public:
    // The log is borrowed, not owned. Several recorders may share one vector, which is how a test
    // sees the order of events across different objects.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }

private:
    void Add(const char* what) { _log->push_back(name() + " " + what); }
    std::vector<std::string>* _log;
};

// Logs each drag event with the pointer's x at that moment, so the expected lists show which
// position an event carried as well as its order. The potential-drag event is logged without one,
// and y is not recorded.
class DragRecorder final : public eng::Component,
                           public eng::IInitializePotentialDragHandler,
                           public eng::IBeginDragHandler,
                           public eng::IDragHandler,
                           public eng::IEndDragHandler {
public:
    explicit DragRecorder(std::vector<std::string>* log) : _log(log) {}
    void OnInitializePotentialDrag(PointerEventData&) override { _log->push_back("potential"); }
    void OnBeginDrag(PointerEventData& d) override { _log->push_back(eng::Cat("begin ", d.position.x)); }
    void OnDrag(PointerEventData& d) override { _log->push_back(eng::Cat("drag ", d.position.x)); }
    void OnEndDrag(PointerEventData& d) override { _log->push_back(eng::Cat("end ", d.position.x)); }

private:
    std::vector<std::string>* _log;
};

TEST_F(Ui, TopmostRaycastTargetTakesTheClick) {
    int clicksA = 0, clicksB = 0;
    auto* a = ButtonBox("A", {100, 100}, {200, 100});
    auto* b = ButtonBox("B", {250, 100}, {200, 100}); // later sibling: over A where they overlap
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    // A covers x from 100 to 300 and B from 250 to 450, so 275 hits both and the list has the
    // topmost first. The click then goes to the first hit alone; at 150 there is just A.
    const auto hits = eventSystem->RaycastAll({275, 150});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &b->gameObject());
    EXPECT_EQ(hits[1].gameObject, &a->gameObject());
    Click({275, 150});
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    Click({150, 150});
    EXPECT_EQ(clicksA, 1);

    // A blocker over A, changed in one way per case: only when it still takes the pointer
    // does A miss the click.
    struct Case {
        const char* name;
        // A plain function pointer is enough because the changes capture nothing; what they need
        // is passed in.
        void (*change)(UiTest&, eng::UiImage& blocker);
        bool eaten;
    };
    // Visibility and blocking are separate matters: a blocker with zero alpha still eats the
    // click, while an inactive or disabled one, or one that is no raycast target, lets it reach A.
    const Case cases[] = {
        {"plain blocker", [](UiTest&, eng::UiImage&) {}, true},
        {"transparent blocker", [](UiTest&, eng::UiImage& i) { i.color.a = 0; }, true},
        {"inactive blocker", [](UiTest&, eng::UiImage& i) { i.gameObject().SetActive(false); }, false},
        {"disabled graphic", [](UiTest&, eng::UiImage& i) { i.SetEnabled(false); }, false},
        {"not a raycast target", [](UiTest&, eng::UiImage& i) { i.raycastTarget = false; }, false},
        {"group lets the pointer through",
         [](UiTest&, eng::UiImage& i) {
             i.gameObject().AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
         },
         false},
        {"own canvas without a raycaster",
         [](UiTest&, eng::UiImage& i) { i.gameObject().AddComponent<eng::Canvas>()->overrideSorting = true; },
         false},
        {"own raised canvas with a raycaster",
         [](UiTest&, eng::UiImage& i) {
             // A graphic under its own canvas is no longer found by the parent canvas's raycaster,
             // so it needs one beside that canvas. The case before has the canvas without it, and
             // the click passes through to A.
             i.gameObject().AddComponent<eng::Canvas>()->overrideSorting = true;
             i.gameObject().AddComponent<eng::GraphicRaycaster>();
         },
         true},
    };
    for (const Case& c : cases) {
        // The blocker is created after A and B, so it is above them, and its x range of 100 to 220
        // covers the click at 150.
        auto* blocker = Box(c.name, {100, 100}, {120, 100});
        c.change(*this, *blocker);
        clicksA = 0;
        Click({150, 150});
        EXPECT_EQ(clicksA, c.eaten ? 0 : 1) << c.name;
        EXPECT_EQ(eventSystem->IsPointerOverGameObject(), true) << c.name; // A or the blocker
        // The blocker is switched off and destroyed, and a frame is run, before the next round.
        // Left in place, it could take the pointer in a case that expects A to be clicked.
        blocker->gameObject().SetActive(false);
        engine().Destroy(&blocker->gameObject());
        Step();
    }

    // A second canvas above the first blocks it, but only where it has targets.
    eng::GameObject* top = engine().CreateGameObject("TopCanvas");
    top->AddComponent<eng::Canvas>()->sortingOrder = 1;
    top->AddComponent<eng::GraphicRaycaster>();
    Box("Cover", {100, 100}, {60, 100}, top);
    clicksA = 0;
    // Cover spans x from 100 to 160. The click at 120 lands on it and the one at 200 beside it, so
    // just the second reaches A.
    Click({120, 150});
    Click({200, 150});
    EXPECT_EQ(clicksA, 1);
    MoveTo({1000, 600});
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(Ui, MasksHideTargetsOutsideTheirRect) {
    auto* viewport = Box("Viewport", {100, 100}, {100, 100});
    // The viewport's own image is taken out of the raycast, leaving the button as the one thing
    // here that can be hit.
    viewport->raycastTarget = false;
    viewport->gameObject().AddComponent<eng::RectMask2D>();
    int clicks = 0;
    auto* item = ButtonBox("Item", {50, 50}, {200, 30}, &viewport->gameObject()); // sticks out to the right
    item->onClick.AddListener([&] { ++clicks; });
    Click({160, 160}); // item at (150..350, 150..180) and inside the viewport (100..200)
    Click({250, 160}); // on the item but outside the mask
    EXPECT_EQ(clicks, 1);
    const auto list = Draw();
    // The mask limits drawing as well as pointer hits: one clip is pushed with the viewport's
    // rect, and a final depth of 0 means that it was popped again.
    const auto clips = Commands<eng::PushClipCommand>(list);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].rect, (eng::Rect{100, 100, 100, 100}));
    EXPECT_EQ(list.clipDepth(), 0);
}

TEST_F(Ui, ClickNeedsDownAndUpOnTheSameObject) {
    std::vector<std::string> log;
    auto* a = Box("A", {100, 100}, {100, 100});
    a->gameObject().AddComponent<Recorder>(&log);
    auto* b = Box("B", {300, 100}, {100, 100});
    b->gameObject().AddComponent<Recorder>(&log);
    Box("Icon", {10, 10}, {20, 20}, &a->gameObject()); // no handler: events go to A

    Down({150, 150});
    MoveTo({350, 150});
    Up({350, 150});
    // The release is delivered to A, the object that took the press, although the pointer is over
    // B. B gets neither an up nor a click, and A gets no click because the release was elsewhere.
    EXPECT_EQ(log, (std::vector<std::string>{"A enter", "A down", "A exit", "B enter", "A up"}));

    log.clear();
    // The pointer was left over B, hence the "B exit" first. The press hits the icon and the
    // release hits A itself, but both resolve to A as the handler, so it counts as a click.
    // Passing through the gap at 250 in between does not cancel it.
    Down({115, 115}); // on the icon
    MoveTo({250, 150});
    MoveTo({150, 150});
    Up({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"B exit", "A enter", "A down", "A exit", "A enter", "A up",
                                             "A click"}));

    // The pressed object going away between down and up loses the click, and nothing breaks.
    log.clear();
    Down({150, 150});
    // No "A enter" comes before this press because the pointer was already over A. The inactive
    // object then receives neither the up nor the click.
    a->gameObject().SetActive(false);
    Up({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"A down"}));
    a->gameObject().SetActive(true);
    Down({150, 150});
    engine().Destroy(&a->gameObject());
    Step();
    Up({150, 150});
    // Only the last entry is compared, so an enter logged before the press makes no difference.
    // What matters is that nothing follows the down once A is destroyed.
    EXPECT_EQ(log.back(), "A down");
}

TEST_F(Ui, EnterAndExitFollowTheHoveredChain) {
    std::vector<std::string> log;
    auto* window = Box("Window", {100, 100}, {400, 300});
    auto* trigger = window->gameObject().AddComponent<eng::EventTrigger>();
    trigger->AddListener(eng::EventTriggerType::PointerEnter,
                         [&](PointerEventData&) { log.push_back("Window enter"); });
    trigger->AddListener(eng::EventTriggerType::PointerExit,
                         [&](PointerEventData&) { log.push_back("Window exit"); });
    auto* button = Box("Button", {50, 50}, {100, 50}, &window->gameObject());
    button->gameObject().AddComponent<Recorder>(&log);

    MoveTo({10, 10});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    MoveTo({120, 120});
    // The button lies inside the window, so the window counts as hovered while the pointer is on
    // the button. Going back and forth therefore logs button events alone, and the window exits
    // just once, when the pointer leaves both.
    MoveTo({160, 160});
    MoveTo({120, 120});
    MoveTo({160, 160});
    MoveTo({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"Window enter", "Button enter", "Button exit", "Button enter",
                                             "Button exit", "Window exit"}));
    EXPECT_EQ(eventSystem->pointerEnter(), nullptr);

    // The trigger answers clicks too (with no entry for them): a click on the window stops there.
    int clicks = 0;
    auto* holder = ButtonBox("Holder", {600, 100}, {200, 200});
    holder->onClick.AddListener([&] { ++clicks; });
    Box("Tracked", {10, 10}, {50, 50}, &holder->gameObject())->gameObject().AddComponent<eng::EventTrigger>();
    // Tracked covers (610, 110) to (660, 160), so this click ends at its trigger and never reaches
    // Holder. The next one lands on Holder itself and is the one that counts.
    Click({620, 120});
    Click({700, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, DragStartsPastTheThresholdAndTakesThePressFromAButton) {
    std::vector<std::string> log;
    auto* list = Box("List", {100, 100}, {300, 300});
    list->gameObject().AddComponent<DragRecorder>(&log);
    int clicks = 0;
    auto* button = ButtonBox("Row", {0, 0}, {300, 50}, &list->gameObject());
    button->onClick.AddListener([&] { ++clicks; });

    // The press lands on the row, which takes the pointer down, while the list above it is told of
    // a possible drag. One press can thus have different objects for pressing and dragging.
    Down({150, 120});
    EXPECT_TRUE(button->isPointerDown());
    MoveTo({155, 120}); // 5 pixels: still a press
    EXPECT_EQ(log, (std::vector<std::string>{"potential"}));
    // 25 pixels from the press is past the threshold. Begin and the first drag arrive together,
    // and both carry the current x of 175, not the 150 where the press started.
    MoveTo({175, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"potential", "begin 175", "drag 175"}));
    EXPECT_FALSE(button->isPointerDown()); // the drag took the press away
    EXPECT_TRUE(eventSystem->dragging());
    // The move is given to the input with no Step here before the release, so both are pending
    // together. The drag to 180 must be delivered before the end, or the last stretch of movement
    // would be lost.
    engine().input().PointerMove({180, 120});
    Up({180, 120}); // the last move of the release frame still drags
    EXPECT_EQ(log, (std::vector<std::string>{"potential", "begin 175", "drag 175", "drag 180", "end 180"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(eventSystem->dragging());

    // Without moving, the same press is a click.
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, ButtonTintFollowsHoverPressAndInteractable) {
    auto* button = ButtonBox("Button", {100, 100}, {100, 100});
    auto* image = button->targetGraphic();
    ASSERT_NE(image, nullptr);
    // The button's image is the first fill drawn. Using at() makes an empty draw list throw
    // instead of reading past its end.
    auto tint = [&] { return Commands<eng::FillRectCommand>(Draw()).at(0).color; };
    Step(2);
    EXPECT_EQ(tint(), button->colors.normalColor);
    MoveTo({150, 150});
    // Tints fade over several frames and the comparison is for exact equality, so enough frames
    // must pass for the colour to arrive at its target.
    Step(10); // past the fade
    EXPECT_EQ(tint(), button->colors.highlightedColor);
    // The press goes to the input directly and is held while frames are stepped, since the pressed
    // colour needs time to fade in before the release.
    engine().input().PointerDown(0, {150, 150});
    Step(10);
    EXPECT_EQ(tint(), button->colors.pressedColor);
    Up({150, 150});
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    Step(10);
    EXPECT_EQ(tint(), button->colors.disabledColor);
    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    // A group above can switch interaction off as well.
    button->SetInteractable(true);
    canvasObject->AddComponent<eng::CanvasGroup>()->interactable = false;
    Click({150, 150});
    EXPECT_EQ(clicks, 0);
    // The button's own flag is true again, so the false result comes from the group on the canvas:
    // IsInteractable takes the groups above into account.
    EXPECT_FALSE(button->IsInteractable());
}

} // namespace
