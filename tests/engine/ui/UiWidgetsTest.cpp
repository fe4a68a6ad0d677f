// Sliders, scroll bars, toggles, input fields and the layout groups.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Rect;
using eng::RectTransform;
using eng::Vec2;
using uitest::UiTest;

using Ui = UiTest;

// Checks x and y of the top-left corner, in pixels with y down, then the size. Each side is a
// separate non-fatal check with a hundredth of a pixel of slack for float arithmetic, and the
// label tells which call failed.
void ExpectScreenRect(const RectTransform* rt, Rect expected, const std::string& what) {
    const Rect r = rt->GetScreenRect();
    EXPECT_NEAR(r.x, expected.x, 0.01f) << what << " x";
    EXPECT_NEAR(r.y, expected.y, 0.01f) << what << " y";
    EXPECT_NEAR(r.width, expected.width, 0.01f) << what << " width";
    EXPECT_NEAR(r.height, expected.height, 0.01f) << what << " height";
}

// The track spans x 100 to 300, so a press on it gives (x - 100) / 200 of the range: 150 gives
// 0.25 and 250 gives 0.75. The handle starts centred on x = 100, so the first press misses it and
// lands on bare track.
TEST_F(Ui, SliderFollowsThePointerAndKeepsTheHandleGrab) {
    auto* background = Box("Slider", {100, 100}, {200, 20});
    eng::GameObject* sliderObject = &background->gameObject();
    auto* slider = sliderObject->AddComponent<eng::Slider>();
    auto* fillArea = Element("Fill Area", sliderObject, {0, 0}, {1, 1}, {}, {0, 0});
    auto* fill = Element("Fill", &fillArea->gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    fill->gameObject().AddComponent<eng::UiImage>()->raycastTarget = false;
    auto* slideArea = Element("Handle Slide Area", sliderObject, {0, 0}, {1, 1}, {}, {0, 0});
    auto* handle = Element("Handle", &slideArea->gameObject(), {0, 0}, {0, 1}, {}, {20, 0});
    handle->gameObject().AddComponent<eng::UiImage>();
    // From here the slider drives both rects through their anchors: the fill's right anchor and
    // the handle's left anchor follow the value as a fraction of the range.
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    Down({150, 110}); // a quarter along the track: jumps there
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    MoveTo({250, 110}); // no drag threshold for sliders
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // 100 pixels past the track's end: the value stops at the maximum.
    MoveTo({400, 110});
    Up({400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    // One report for each change of value; the release at an unchanged position adds none.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 1);

    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    Click({163, 110}); // 0.315 of 10 rounds to 3
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // 3 of 10 puts the handle's centre at 100 + 0.3 * 200 = 160, so its 20 pixels start at 150. It
    // sits at the rounded value, not under the pointer at 163.
    ExpectScreenRect(handle, {150, 100, 20, 20}, "handle at 3 of 10");
    // Grabbing the handle 5 pixels right of its centre keeps that offset while dragging.
    Down({165, 110});
    EXPECT_FLOAT_EQ(slider->value(), 3);
    MoveTo({205, 110});
    Up({205, 110});
    EXPECT_FLOAT_EQ(slider->value(), 5);
    // Values set from code are held to the range as well.
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(Ui, ScrollbarDragsItsHandleAndPagesOnTheTrack) {
    auto* track = Box("Scrollbar", {100, 100}, {200, 20});
    auto* bar = track->gameObject().AddComponent<eng::Scrollbar>();
    auto* area = Element("Sliding Area", &track->gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    auto* handle = Element("Handle", &area->gameObject(), {0, 0}, {1, 1}, {}, {0, 0});
    handle->gameObject().AddComponent<eng::UiImage>();
    bar->SetHandleRect(handle);
    // The size is the handle's share of the track: 0.25 of 200 is 50 pixels, which leaves 150 to
    // travel.
    bar->SetSize(0.25f);
    ExpectScreenRect(handle, {100, 100, 50, 20}, "a quarter at the start");
    Down({125, 110});
    MoveTo({200, 110}); // 75 of the 150 pixels the handle can travel
    Up({200, 110});
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // The handle now covers 175 to 225, so 280 is bare track. A page is the handle's own size,
    // 0.25.
    Click({280, 110}); // right of the handle: one page on
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    // Three steps allow 0, 0.5 and 1. The current 0.75 snaps to 1 at once, without waiting for the
    // next drag.
    bar->SetNumberOfSteps(3);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

// Boxes A, B and C start at x 100, 200 and 300, each 80 wide, so every click at (210, 110) goes to
// B.
TEST_F(Ui, ToggleGroupKeepsExactlyOneOn) {
    auto* groupObject = Element("Tabs", nullptr, {0, 1}, {0, 1}, {}, {10, 10});
    auto* group = groupObject->gameObject().AddComponent<eng::ToggleGroup>();
    std::vector<std::string> log;
    std::vector<eng::Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        const std::string name(1, static_cast<char>('A' + i));
        auto* bg = Box(name, {100.0f + 100 * i, 100}, {80, 40});
        auto* toggle = bg->gameObject().AddComponent<eng::Toggle>();
        auto* check = Box(name + " check", {0, 0}, {20, 20}, &bg->gameObject());
        // B's check covers 200 to 220 by 100 to 120, right where the clicks land. It must not take
        // the hit in place of the box behind it.
        check->raycastTarget = false;
        toggle->graphic = check;
        toggle->SetGroup(group);
        // The name is copied because it ends with this pass of the loop; the log outlives the loop
        // and is shared by reference.
        toggle->onValueChanged.AddListener(
            [&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
        toggles.push_back(toggle);
    }
    Step();
    EXPECT_TRUE(toggles[0]->isOn()); // a group without switch-off starts with one on
    // Drops whatever the group's initial choice reported, so the next check sees the click's
    // changes alone.
    log.clear();

    Click({210, 110});
    // The order matters: the old toggle reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_EQ(group->ActiveToggles(), (std::vector<eng::Toggle*>{toggles[1]}));
    // The check stays in place and is shown or hidden by the alpha of its tint, which is read
    // after further stepping.
    Step(10);
    EXPECT_FLOAT_EQ(toggles[1]->graphic->tint().a, 1);
    EXPECT_FLOAT_EQ(toggles[0]->graphic->tint().a, 0);

    log.clear();
    Click({210, 110}); // the only one on cannot be clicked off, and nothing is reported
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_TRUE(log.empty());

    // With switch-off allowed, the same click leaves the group empty, and no other toggle steps
    // in.
    group->allowSwitchOff = true;
    Click({210, 110});
    EXPECT_EQ(log, (std::vector<std::string>{"B off"}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Ui, InputFieldTypesWithinItsLimitAndEndsEditing) {
    auto* bg = Box("InputField", {100, 100}, {300, 40});
    auto* field = bg->gameObject().AddComponent<eng::InputField>();
    auto* label = Element("Text", &bg->gameObject(), {0, 0}, {1, 1}, {}, {-20, 0})
                      ->gameObject()
                      .AddComponent<eng::Text>();
    label->raycastTarget = false;
    auto* hint = Element("Placeholder", &bg->gameObject(), {0, 0}, {1, 1}, {}, {-20, 0})
                     ->gameObject()
                     .AddComponent<eng::Text>();
    hint->text = "Your name";
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    Step();
    // The field has made its own caret child by now, named after the field's object.
    ASSERT_NE(bg->gameObject().FindChild("InputField Input Caret"), nullptr);

    // Typing before the focus must be lost, not kept for later: the text checked below starts with
    // "h".
    engine().input().TextInput("ignored"); // not focused yet
    Step();
    Click({150, 120});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), &bg->gameObject());
    engine().input().TextInput("h\xC3\xA9llo world"); // "héllo world": the limit counts characters
    Step();
    // Five characters but six bytes, since the accented letter takes two. A limit in bytes would
    // have stopped at "héll".
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text, field->text());
    EXPECT_FALSE(hint->enabled());
    // One report per accepted character, although the text came in a single call; the characters
    // over the limit report nothing.
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_EQ(field->caretPosition(), 5);

    engine().input().KeyDown(eng::Key::Backspace);
    Step();
    // The release makes the next KeyDown a fresh press, so two characters go: "héllo" becomes
    // "hél".
    engine().input().KeyUp(eng::Key::Backspace);
    engine().input().KeyDown(eng::Key::Backspace);
    Step();
    engine().input().KeyUp(eng::Key::Backspace);
    EXPECT_EQ(field->text(), "h\xC3\xA9l");
    engine().input().KeyDown(eng::Key::Return);
    Step();
    engine().input().KeyUp(eng::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h\xC3\xA9l"}));

    // Integer content; a press elsewhere ends editing too.
    field->contentType = eng::InputField::ContentType::IntegerNumber;
    // Emptying the text brings the placeholder back.
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
    Click({150, 120});
    engine().input().TextInput("-1a2-3");
    Step();
    // The letter and the second minus are dropped; a minus counts only at the start. The four
    // characters left fit the limit of 5.
    EXPECT_EQ(field->text(), "-123");
    Click({900, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.back(), "-123");

    // Text set from code obeys the same rules.
    field->contentType = eng::InputField::ContentType::Standard;
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
}

TEST_F(Ui, LayoutGroupsPlaceTheirChildren) {
    // Row: 400 x 100 centred, so its top-left corner is at screen (440, 310).
    auto* row = Element("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 100});
    auto* h = row->gameObject().AddComponent<eng::HorizontalLayoutGroup>();
    // Left, right, top, bottom: the cells start at 440 + 10 = 450 and 310 + 5 = 315, and are 100 -
    // 10 = 90 high.
    h->padding = {10, 10, 5, 5};
    h->spacing = 5;
    h->childForceExpandWidth = false;
    std::vector<RectTransform*> cells;
    for (float w : {50.0f, 60.0f, 70.0f}) {
        auto* cell = Element("Cell", &row->gameObject());
        // The group takes this preferred width over the 100 pixels the element was made with.
        cell->gameObject().AddComponent<eng::LayoutElement>()->SetPreferredWidth(w);
        cells.push_back(cell);
    }
    // Lays out at once, without stepping a frame. It is repeated after each change, before the
    // rects are read.
    eng::Canvas::ForceUpdateCanvases();
    ExpectScreenRect(cells[0], {450, 315, 50, 90}, "first");
    // 450 + 50 + 5 of spacing = 505, and the third follows at 505 + 60 + 5 = 570.
    ExpectScreenRect(cells[1], {505, 315, 60, 90}, "second");
    ExpectScreenRect(cells[2], {570, 315, 70, 90}, "third");

    // The inner width is 380; the cells and two gaps take 180 + 10.
    h->childAlignment = eng::TextAnchor::MiddleCenter; // 190 to spare: half of it before the first
    eng::Canvas::ForceUpdateCanvases();
    ExpectScreenRect(cells[0], {440 + 10 + 95, 315, 50, 90}, "centred");
    h->childForceExpandWidth = true; // the spare width is shared out
    eng::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(cells[0]->rect().width, 50 + 190.0f / 3, 0.01f);
    EXPECT_NEAR(cells[2]->GetScreenRect().x + cells[2]->rect().width, 840 - 10, 0.01f);

    // A column that sizes itself to its rows.
    auto* list = Element("List", nullptr, {0, 1}, {0, 1}, {}, {200, 10});
    // With the pivot at the top-left corner, the list grows downwards when the fitter changes its
    // height.
    list->SetPivot({0, 1});
    auto* v = list->gameObject().AddComponent<eng::VerticalLayoutGroup>();
    v->spacing = 10;
    // The rows keep their own heights, 30 and 40, while their width is stretched to the list's
    // 200.
    v->childControlHeight = false;
    v->childForceExpandHeight = false;
    list->gameObject().AddComponent<eng::ContentSizeFitter>()->verticalFit =
        eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* first = Element("First", &list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 30});
    auto* second = Element("Second", &list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 40});
    auto* skipped = Element("Skipped", &list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 40});
    skipped->gameObject().AddComponent<eng::LayoutElement>()->ignoreLayout = true;
    eng::Canvas::ForceUpdateCanvases();
    // 30 + 10 + 40. The ignored child adds neither its height nor a gap; counted, it would make
    // 130.
    EXPECT_NEAR(list->rect().height, 80, 0.01f);
    ExpectScreenRect(first, {0, 0, 200, 30}, "first row");
    ExpectScreenRect(second, {0, 40, 200, 40}, "second row");

    // A grid of two columns.
    auto* gridRect = Element("Grid", nullptr, {0, 1}, {0, 1}, {600, 0}, {300, 300});
    gridRect->SetPivot({0, 1});
    auto* grid = gridRect->gameObject().AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->spacing = {10, 10};
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    // Five columns of 50 would fit in the 300 pixels, so it is this count that sends the third
    // item to a second row.
    grid->constraintCount = 2;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(Element("Item", &gridRect->gameObject()));
    }
    eng::Canvas::ForceUpdateCanvases();
    ExpectScreenRect(items[0], {600, 0, 50, 50}, "item 0");
    ExpectScreenRect(items[1], {660, 0, 50, 50}, "item 1");
    ExpectScreenRect(items[2], {600, 60, 50, 50}, "item 2");
    // Two rows and one gap, 50 + 10 + 50, whatever the rect's own height of 300.
    EXPECT_NEAR(grid->preferredHeight(), 110, 0.01f);
}

} // namespace
