// The board pop-up base: keeping a pop-up inside its canvas, and its default slides.

#include <gtest/gtest.h>

#include "tests/ui/FrameworkFixture.h"
#include "ui/BasePopUpController.h"

namespace {

using rw::ui::BasePopUpController;

using UiPopUp = uiframework::FrameworkTest;

TEST_F(UiPopUp, UiCorrectKeepsThePopUpInsideTheCanvas) {
    struct Case {
        const char* what;
        eng::Vec2 size, pivot;
        eng::Vec3 pos, expected;
    };
    const Case cases[] = {
        // right = 800 + 1.7 x 400 x 0.5 = 1140 > 960
        {"past the right edge", {400, 100}, {0.5f, 0.5f}, {800, 0, 7}, {620, 0, 7}},
        // left = -800 - 340 = -1140 < -960
        {"past the left edge", {400, 100}, {0.5f, 0.5f}, {-800, 0, 0}, {-620, 0, 0}},
        // bottom = -500 - 150 = -650 < -540
        {"below the bottom", {100, 300}, {0.5f, 0.5f}, {0, -500, 0}, {0, -390, 0}},
        // top = 500 + 150 = 650 > 540
        {"above the top", {100, 300}, {0.5f, 0.5f}, {0, 500, 0}, {0, 390, 0}},
        {"well inside", {400, 300}, {0.5f, 0.5f}, {100, -50, 0}, {100, -50, 0}},
        // a zero pivot gives no extent: only the position itself is tested
        {"pivot zero inside", {400, 300}, {0, 0}, {950, 530, 0}, {950, 530, 0}},
        {"pivot zero outside", {400, 300}, {0, 0}, {1000, 600, 0}, {960, 540, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rect = Element("obstacle_pop-up", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.size);
        rect->SetPivot(c.pivot);
        auto* popUp = rect->gameObject().AddComponent<BasePopUpController>();
        popUp->ReInit();
        ASSERT_EQ(popUp->canva(), canvas);
        const eng::Vec3 corrected = popUp->UiCorrect(c.pos);
        EXPECT_FLOAT_EQ(corrected.x, c.expected.x);
        EXPECT_FLOAT_EQ(corrected.y, c.expected.y);
        EXPECT_FLOAT_EQ(corrected.z, c.expected.z);
        // UiCorrect also moves the pop-up, but to the position asked for. The corrected one is
        // only returned, so the caller has to apply it.
        EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{c.pos.x, c.pos.y})) << "moved to the asked position";
        // Removed, with one step after it, so that the next row starts without this pop-up on the
        // canvas.
        engine().Destroy(&rect->gameObject());
        Step();
    }
}

TEST_F(UiPopUp, DefaultSlidesAndTheHideEvent) {
    auto* rect = Element("treasure_chest_pop-up");
    auto* popUp = rect->gameObject().AddComponent<BasePopUpController>();
    EXPECT_EQ(popUp->scale(), 1);
    // The default slide ignores this argument: it starts one canvas height up, at 1080, and ends
    // at the centre, not at (300, 300).
    popUp->Show({300, 300, 0});
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0, 1080}));
    StepSeconds(0.5f);
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0, 0}));
    EXPECT_EQ(Count("opened event"), 0) << "pop-ups are no windows";

    popUp->Hide();
    // Tested before any step, so listeners hear of the hiding while the pop-up is still in view.
    EXPECT_TRUE(Has("hide event (none)")) << "raised at once, without payload";
    StepSeconds(0.4f);
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{0, 1080}));
    EXPECT_TRUE(rect->gameObject().activeSelf()) << "the pop-up stays active";
}

} // namespace
