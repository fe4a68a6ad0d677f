// Rect layout, canvas scaling, draw order and the graphics' draw commands.

#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using eng::Color;
using eng::FillRectCommand;
using eng::QuadCommand;
using eng::Rect;
using eng::RectTransform;
using eng::Vec2;
using uitest::kScreen;
using uitest::UiTest;

using Ui = UiTest;

// Components are compared one at a time, so a failure names the axis as well as the label. The
// tests that loop over a table pass the case name as the label; without it, a failing row could
// not be told from its neighbours.
void ExpectVec(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what << " y";
}

// The tolerance can be raised by the caller, because a position that went through a canvas scale
// or a camera projection collects more float error than one added up from whole units.
void ExpectRect(Rect actual, Rect expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.width, expected.width, tolerance) << what << " width";
    EXPECT_NEAR(actual.height, expected.height, tolerance) << what << " height";
}

TEST_F(Ui, AnchorPivotAndOffsetsPlaceTheRectInsideItsParent) {
    // Parent: 400 x 200 centred on the 1280 x 720 canvas, so its local origin is world (640, 360)
    // and its rect runs from (-200, -100) to (200, 100).
    RectTransform* parent = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    // The first five values are what is written to the element, the rest what must be read back.
    // rect is relative to the element's own pivot, localPosition runs from the parent's origin to
    // that pivot, and the offsets run from the anchors to the lower-left and upper-right corners.
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Rect rect;
        Vec2 localPosition;
        Vec2 offsetMin, offsetMax;
    };
    // With y pointing up, size = anchor span * parent size + sizeDelta, and the rect starts at
    // -pivot * size. For "stretched with insets" the width is 400 - 40 = 360 and x is -180;
    // offsetMin.x is -10 - 0.5 * -40 = 10 and offsetMax.x is -10 + 0.5 * -40 = -30. For "top-left
    // corner" the anchor lies at (-200, 100), so adding (5, -5) gives (-195, 95).
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20},
         {-40, -5},
         {60, 45}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -60},
         {-10, -10},
         {-180, -70, 360, 140},
         {-10, -10},
         {10, 20},
         {-30, -40}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {50, 30},
         {5, -5},
         {0, -30, 50, 30},
         {-195, 95},
         {5, -35},
         {55, -5}},
        {"bottom-right corner",
         {1, 0},
         {1, 0},
         {1, 0},
         {60, 40},
         {-10, 10},
         {-60, 0, 60, 40},
         {190, -90},
         {-70, 10},
         {-10, 50}},
        {"top strip",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {-20, 40},
         {0, -10},
         {-190, -40, 380, 40},
         {0, 90},
         {10, -50},
         {-10, -10}},
        {"pivot at its lower-left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {0, 0},
         {0, 0, 100, 50},
         {0, 0},
         {0, 0},
         {100, 50}},
    };
    // The children stay under the same parent as the loop goes on. That does not disturb later
    // rows, because a rect is worked out from its parent and its own values, not from its
    // siblings.
    for (const Case& c : cases) {
        RectTransform* rt = Element(c.name, &parent->gameObject());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->rect(), c.rect, c.name);
        const eng::Vec3 local = rt->transform().localPosition;
        ExpectVec({local.x, local.y}, c.localPosition, c.name);
        ExpectVec(rt->offsetMin(), c.offsetMin, c.name);
        ExpectVec(rt->offsetMax(), c.offsetMax, c.name);
        const auto corners = rt->GetWorldCorners();
        // Corner 0 is the lower-left one. Its world position adds up the parent's origin, the
        // element's local position and the rect's start: for "centred" that is 640 + 10 - 50 = 600
        // and 360 + 20 - 25 = 355.
        ExpectVec({corners[0].x, corners[0].y},
                  {640 + c.localPosition.x + c.rect.x, 360 + c.localPosition.y + c.rect.y}, c.name);
        // Setting the offsets back reproduces the same rect.
        rt->SetOffsetMin(c.offsetMin);
        rt->SetOffsetMax(c.offsetMax);
        ExpectRect(rt->rect(), c.rect, std::string(c.name) + " via offsets");
    }
}

TEST_F(Ui, ChildrenFollowTheirAnchorsWhenTheParentChangesOrIsMovedDirectly) {
    RectTransform* parent = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    RectTransform* corner = Element("Corner", &parent->gameObject(), {1, 1}, {1, 1}, {}, {40, 20});
    // With anchors and pivot both at (1, 1) and no offset, the element's top-right corner
    // coincides with the parent's, which makes corner 2 easy to predict below.
    corner->SetPivot({1, 1});
    RectTransform* fill = Element("Fill", &parent->gameObject(), {0, 0}, {1, 1}, {}, {0, 0});

    // No canvas update or draw follows this write, so the reads below check that the children's
    // geometry is current as soon as the parent's size has changed.
    parent->SetSizeDelta({600, 300});
    auto c = corner->GetWorldCorners();
    ExpectVec({c[2].x, c[2].y}, {640 + 300, 360 + 150}, "corner stays at the parent's top-right");
    ExpectRect(fill->rect(), {-300, -150, 600, 300}, "stretched child grows with the parent");

    // A tween writes the Transform directly: that becomes the anchored position.
    corner->transform().localPosition.x -= 7;
    ExpectVec(corner->anchoredPosition(), {-7, 0}, "outside write taken");
    // Resizing after the outside write is the real check: the corner must be laid out from the new
    // anchor and still keep the 7 units. The parent's right edge is now 640 + 250 = 890, so the
    // corner ends at 883.
    parent->SetSizeDelta({500, 300});
    c = corner->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 640 + 250 - 7, 1e-3f);

    corner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 90);
    EXPECT_NEAR(corner->rect().width, 90, 1e-3f);
    // The requested size is a final size, so on a stretched axis the sizeDelta has to make up for
    // the anchor span. The parent is 300 high, which gives 100 - 300 = -200. On the corner, whose
    // anchors meet in one point, sizeDelta and width are the same number.
    fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(fill->rect().height, 100, 1e-3f);
    EXPECT_NEAR(fill->sizeDelta().y, -200, 1e-3f);

    // This call replaces the vertical stretch: both y anchors go to the parent's top edge, while
    // the x anchor stays at 0. The top edge is at 360 + 150 = 510, so the element runs from 500
    // down to 450.
    fill->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    ExpectVec(fill->anchorMin(), {0, 1}, "top edge anchors");
    c = fill->GetWorldCorners();
    EXPECT_NEAR(c[1].y, 360 + 150 - 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 360 + 150 - 60, 1e-3f);
    // The horizontal axis gets the same treatment, measured from the left edge at 640 - 250 = 390:
    // the element covers 410 to 440.
    fill->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 30);
    c = fill->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 640 - 250 + 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 640 - 250 + 50, 1e-3f);
}

// The canvas update hands each rect down its chain: deep in a chain of stretched elements, each
// inset 4 units on every side, an element follows a new screen size and keeps a tween's write.
TEST_F(Ui, ADeepChainFollowsTheScreenDownToItsLastElement) {
    constexpr int kDepth = 60;
    eng::GameObject* parent = nullptr;
    RectTransform* last = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        // On fully stretched anchors a sizeDelta of -8 with a centred pivot takes 4 units off each
        // side. The first link has a null parent and is laid out against the canvas; every later
        // one sits in the link before it, so the insets add up to 4 * 60 = 240 at the end.
        last = Element("Link" + std::to_string(i), parent, {0, 0}, {1, 1}, {}, {-8, -8});
        parent = &last->gameObject();
    }
    RectTransform* corner = Element("Corner", parent, {1, 1}, {1, 1}, {}, {10, 10});
    corner->SetPivot({1, 1});
    for (Vec2 screen : {kScreen, Vec2{1600, 900}}) {
        eng::DrawList list;
        // Drawing with a different screen size is what makes the chain lay itself out again. At
        // 1280 x 720 the last link is 800 x 240 and starts at (-400, -120); at 1600 x 900 it is
        // 1120 x 420 and starts at (-560, -210).
        eng::UiSystem::Draw(list, screen);
        const float inset = 4.0f * kDepth;
        ExpectRect(last->rect(), {-(screen.x / 2 - inset), -(screen.y / 2 - inset), screen.x - 2 * inset,
                                  screen.y - 2 * inset},
                   "the last link");
        const auto c = corner->GetWorldCorners();
        ExpectVec({c[2].x, c[2].y}, {screen.x - inset, screen.y - inset}, "its corner child");
    }
    // The screen is still 1600 x 900 from the last pass. The write is made before a full canvas
    // update, which must adopt it rather than overwrite it with the old layout, leaving the right
    // edge at 1600 - 240 - 5 = 1355.
    corner->transform().localPosition.x -= 5;
    eng::UiSystem::UpdateCanvases();
    const auto c = corner->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 1600 - 4.0f * kDepth - 5, 1e-3f) << "the outside write is kept";
}

TEST_F(Ui, CanvasScalerBlendsWidthAndHeightInLogSpace) {
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    RectTransform* badge = Element("Badge", nullptr, {1, 1}, {1, 1}, {}, {100, 50});
    badge->SetPivot({1, 1});
    using Mode = eng::CanvasScaler::ScreenMatchMode;
    struct Case {
        Vec2 screen;
        Mode mode;
        float match;
        float scale;
    };
    // These are the width and height ratios of a 1024 x 768 screen to the reference, about 0.533
    // and 0.711. The shapes differ, so the match value matters here; on the 16:9 screens both
    // ratios are equal and every match gives the same scale.
    const float small = 1024.0f / 1920.0f, tall = 768.0f / 1080.0f;
    // A match of 0 follows the width, 1 the height, and 0.5 averages the logarithms, which is the
    // square root of the product: about 0.6158. A plain average would give 0.6222 and fail the
    // 1e-4 tolerance. Expand takes the smaller ratio and Shrink the larger, whatever the match
    // value.
    const Case cases[] = {
        {{1280, 720}, Mode::MatchWidthOrHeight, 0, 2.0f / 3},
        {{1280, 720}, Mode::MatchWidthOrHeight, 0.5f, 2.0f / 3},
        {{1280, 720}, Mode::MatchWidthOrHeight, 1, 2.0f / 3},
        {{1920, 1080}, Mode::MatchWidthOrHeight, 0, 1},
        {{1920, 1080}, Mode::MatchWidthOrHeight, 0.5f, 1},
        {{1920, 1080}, Mode::MatchWidthOrHeight, 1, 1},
        {{1024, 768}, Mode::MatchWidthOrHeight, 0, small},
        {{1024, 768}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(small * tall)},
        {{1024, 768}, Mode::MatchWidthOrHeight, 1, tall},
        {{1024, 768}, Mode::Expand, 0, small},
        {{1024, 768}, Mode::Shrink, 0, tall},
    };
    for (const Case& c : cases) {
        const std::string what = eng::Cat(c.screen.x, "x", c.screen.y, " match ", c.match);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // The new screen size has to be set before the forced update, since that is the step that
        // works out the scale factor read below.
        eng::UiSystem::SetScreenSize(c.screen);
        eng::Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        // The canvas rect is in unscaled units, so it is the screen divided by the scale. For 1024
        // x 768 with Expand that gives 1920 x 1440: the reference width fits exactly and the spare
        // room goes to the height.
        const Rect canvasRect = canvas->rectTransform()->rect();
        EXPECT_NEAR(canvasRect.width, c.screen.x / c.scale, 0.01f) << what;
        EXPECT_NEAR(canvasRect.height, c.screen.y / c.scale, 0.01f) << what;
        // A corner-anchored element sits in the screen's corner at its scaled size.
        ExpectRect(badge->GetScreenRect(), {c.screen.x - 100 * c.scale, 0, 100 * c.scale, 50 * c.scale}, what,
                   0.01f);
    }
}

TEST_F(Ui, LaterSiblingsAndHigherBatchesDrawOnTop) {
    // Every box gets its own colour because the draw commands are told apart by nothing else here;
    // the list of colours then reads as the draw order from back to front.
    const Color back{0.5f, 0.5f, 0.5f, 1}, a{1, 0, 0, 1}, b{0, 1, 0, 1}, b1{0, 0, 1, 1}, c{1, 1, 0, 1},
        over{0, 1, 1, 1}, raised{1, 0, 1, 1};
    Box("A", {0, 0}, {10, 10}, nullptr, a);
    auto* bImage = Box("B", {0, 0}, {10, 10}, nullptr, b);
    Box("B1", {0, 0}, {5, 5}, &bImage->gameObject(), b1);
    auto* cImage = Box("C", {0, 0}, {10, 10}, nullptr, c);
    // A nested canvas that overrides sorting leaves its parent's batch.
    auto* raisedImage = Box("Raised", {0, 0}, {10, 10}, nullptr, raised);
    // Without a canvas of its own this box would be drawn as the last sibling of A, B and C. With
    // sorting overridden, its order of 1 is compared with the root canvases' orders instead,
    // placing it between the main canvas and TopCanvas.
    auto* nested = raisedImage->gameObject().AddComponent<eng::Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 1;
    // Other root canvases: the order decides, not creation.
    eng::GameObject* top = engine().CreateGameObject("TopCanvas");
    top->AddComponent<eng::Canvas>()->sortingOrder = 5;
    Box("Over", {0, 0}, {10, 10}, top, over);
    eng::GameObject* behind = engine().CreateGameObject("BackCanvas");
    behind->AddComponent<eng::Canvas>()->sortingOrder = -1;
    Box("Back", {0, 0}, {10, 10}, behind, back);

    auto colours = [&] {
        std::vector<Color> out;
        for (const auto& f : Commands<FillRectCommand>(Draw())) {
            out.push_back(f.color);
        }
        return out;
    };
    // Inside one canvas the walk is depth first: a parent comes before its children, and a whole
    // subtree before the next sibling. So B1 follows B and precedes C.
    EXPECT_EQ(colours(), (std::vector<Color>{back, a, b, b1, c, raised, over}));
    // Moving C to the front of the sibling list draws it earlier, beneath A and B. The boxes in
    // other canvases keep their places, since sibling order counts within one canvas.
    cImage->transform().SetAsFirstSibling();
    EXPECT_EQ(colours(), (std::vector<Color>{back, c, a, b, b1, raised, over}));
    // An order of 9 passes TopCanvas's 5, so a canvas nested in the main one can still end up
    // above another root canvas.
    nested->sortingOrder = 9;
    EXPECT_EQ(colours(), (std::vector<Color>{back, c, a, b, b1, over, raised}));
    nested->sortingOrder = -100; // a later sorting layer wins over any order
    nested->sortingLayerName = "UI";
    EXPECT_EQ(colours(), (std::vector<Color>{back, c, a, b, b1, over, raised}));
    raisedImage->gameObject().SetActive(false);
    bImage->SetEnabled(false); // a disabled graphic hides itself, not its children
    EXPECT_EQ(colours(), (std::vector<Color>{back, c, a, b1, over}));
}

TEST_F(Ui, CanvasGroupAlphaMultipliesDownTheTree) {
    auto* outer = Element("Outer");
    auto* outerGroup = outer->gameObject().AddComponent<eng::CanvasGroup>();
    outerGroup->alpha = 0.5f;
    Box("Direct", {0, 0}, {10, 10}, &outer->gameObject(), {1, 1, 1, 0.8f});
    auto* inner = Element("Inner", &outer->gameObject());
    auto* innerGroup = inner->gameObject().AddComponent<eng::CanvasGroup>();
    innerGroup->alpha = 0.5f;
    Box("Deep", {0, 0}, {10, 10}, &inner->gameObject());
    auto alphas = [&] {
        std::vector<float> out;
        for (const auto& f : Commands<FillRectCommand>(Draw())) {
            out.push_back(f.color.a);
        }
        return out;
    };
    auto a = alphas();
    ASSERT_EQ(a.size(), 2u);
    // Direct has one group above it, 0.8 * 0.5 = 0.4, and Deep has two, 1 * 0.5 * 0.5 = 0.25. The
    // graphic's own alpha is a factor too, not replaced by the group's.
    EXPECT_NEAR(a[0], 0.4f, 1e-5f);
    EXPECT_NEAR(a[1], 0.25f, 1e-5f);
    // Ignoring the parents cuts the chain at the inner group, so Deep keeps 0.5 from that group
    // alone. This is also why it outlives the outer group's alpha of 0 below, where it moves up to
    // index 0 once Direct has no command.
    innerGroup->ignoreParentGroups = true;
    a = alphas();
    EXPECT_NEAR(a[1], 0.5f, 1e-5f);
    outerGroup->alpha = 0; // nothing visible is emitted
    a = alphas();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NEAR(a[0], 0.5f, 1e-5f);
}

// The texture is 64 x 64 and the border is the same on all four sides, so the expected source
// rects follow from one number. A border of 0 gives a sprite without slices for the fill test.
eng::Sprite PanelSprite(float border, float pixelsPerUnit = 100) {
    eng::Sprite s =
        eng::Sprite::FromTexture(eng::Textures::Placeholder("ui/panel", 64, 64), "panel", pixelsPerUnit);
    s.border = {border, border, border, border};
    return s;
}

TEST_F(Ui, SlicedImageKeepsItsCornersAndStretchesTheMiddle) {
    struct Case {
        const char* name;
        float canvasScale;
        Vec2 size;
        float cornerOnScreen; // width of the left column on screen
        float middleOnScreen; // width of the middle column on screen
    };
    // The border is 16 units times the canvas scale, and the middle gets what is left: 200 - 32 =
    // 168, or 400 - 64 = 336 at scale 2. A 20 wide image cannot hold two 16 wide borders, so they
    // shrink by 20 / 32 to 10 each and the middle column has no width.
    const Case cases[] = {
        {"plain", 1, {200, 100}, 16, 168},
        {"canvas scaled twice", 2, {200, 100}, 32, 336},
        {"narrower than its borders", 1, {20, 100}, 10, 0},
    };
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    for (const Case& c : cases) {
        scaler->scaleFactor = c.canvasScale;
        auto* image = Box(c.name, {100, 50}, c.size);
        image->sprite = PanelSprite(16);
        image->type = eng::UiImage::Type::Sliced;
        const auto quads = Commands<QuadCommand>(Draw());
        // Three columns by three rows make nine quads. When the middle column has zero width its
        // three quads are not emitted, leaving six.
        ASSERT_EQ(quads.size(), c.middleOnScreen > 0 ? 9u : 6u) << c.name;
        // First quad: the bottom-left corner, showing the texture's bottom-left 16 x 16.
        const QuadCommand& bottomLeft = quads.front();
        // Source rects count y from the top of the texture, so the bottom 16 rows of 64 start at
        // 48. The source stays 16 x 16 even where the corner is squeezed on screen.
        EXPECT_EQ(bottomLeft.src, (Rect{0, 48, 16, 16})) << c.name;
        const float left = 100 * c.canvasScale, top = 50 * c.canvasScale;
        const float height = c.size.y * c.canvasScale;
        ExpectRect(bottomLeft.dst,
                   {left, top + height - 16 * c.canvasScale, c.cornerOnScreen, 16 * c.canvasScale}, c.name);
        if (c.middleOnScreen > 0) {
            // Index 4 is the centre of the nine quads. It shows the texture without its borders,
            // 64 - 2 * 16 = 32 on each side.
            const QuadCommand& centre = quads[4];
            EXPECT_EQ(centre.src, (Rect{16, 16, 32, 32})) << c.name;
            EXPECT_NEAR(centre.dst.width, c.middleOnScreen, 1e-3f) << c.name;
            EXPECT_NEAR(centre.dst.x, left + c.cornerOnScreen, 1e-3f) << c.name;
        }
        // The image is hidden before the next round, otherwise its quads would be counted with the
        // next case's and would come first in the list.
        image->gameObject().SetActive(false);
    }
}

TEST_F(Ui, FilledImageShowsItsAmount) {
    auto* image = Box("Fill", {100, 100}, {200, 100});
    image->sprite = PanelSprite(0);
    image->type = eng::UiImage::Type::Filled;
    using Method = eng::UiImage::FillMethod;

    image->fillMethod = Method::Horizontal;
    // The source is cut along with the target: a quarter of 200 is 50 on screen and a quarter of
    // 64 is 16 in the texture. If the source stayed whole, the picture would be squeezed instead
    // of revealed.
    image->SetFillAmount(0.25f);
    auto quads = Commands<QuadCommand>(Draw());
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].dst, {100, 100, 50, 100}, "horizontal from the left");
    EXPECT_EQ(quads[0].src, (Rect{0, 0, 16, 64}));

    image->fillMethod = Method::Vertical;
    // The origin is a plain int whose meaning depends on the fill method, so it is set again
    // whenever the method changes.
    image->fillOrigin = static_cast<int>(eng::UiImage::OriginVertical::Top);
    image->SetFillAmount(0.5f);
    quads = Commands<QuadCommand>(Draw());
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].dst, {100, 100, 200, 50}, "vertical from the top");
    EXPECT_EQ(quads[0].src, (Rect{0, 0, 64, 32}));

    image->SetFillAmount(0);
    EXPECT_TRUE(Commands<QuadCommand>(Draw()).empty());

    // Radial from the bottom, clockwise: a quarter is the lower-left quadrant, a half the left
    // half; on multiples of 45 degrees the area is the amount of the whole.
    image->fillMethod = Method::Radial360;
    image->fillOrigin = static_cast<int>(eng::UiImage::Origin360::Bottom);
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f}) {
        image->SetFillAmount(amount);
        float area = 0, maxRight = 0, minTop = 1e9f;
        for (const QuadCommand& q : Commands<QuadCommand>(Draw())) {
            // The areas are simply added up, so overlapping quads would push the total over the
            // amount, and gaps would leave it short. The image is 200 x 100 with its centre at
            // (200, 150), which the two bounds below refer to.
            area += q.dst.width * q.dst.height;
            maxRight = std::max(maxRight, q.dst.x + q.dst.width);
            minTop = std::min(minTop, q.dst.y);
        }
        EXPECT_NEAR(area / (200 * 100), amount, 0.01f) << amount;
        // Up to a half the fill stays in the left half, and up to a quarter also in the lower one.
        // At 0.75 it has passed both lines, so just the area is checked.
        if (amount <= 0.5f) {
            EXPECT_LE(maxRight, 200 + 1e-3f) << amount; // never right of the centre
        }
        if (amount <= 0.25f) {
            EXPECT_GE(minTop, 150 - 1e-3f) << amount; // never above the centre
        }
    }
}

TEST_F(Ui, CameraCanvasLivesInTheCameraWorld) {
    eng::GameObject* camObject = engine().CreateGameObject("UICamera");
    camObject->transform().localPosition = {10, 5, 0};
    auto* camera = camObject->AddComponent<eng::Camera>();
    camera->orthographicSize = 3.6f; // 720 pixels over 7.2 units: 100 pixels per unit
    canvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    auto* image = Element("Centre", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100})
                      ->gameObject()
                      .AddComponent<eng::UiImage>();
    eng::Canvas::ForceUpdateCanvases();
    const auto corners = image->rectTransform()->GetWorldCorners();
    // The canvas is centred on the camera at (10, 5). 100 canvas pixels are one world unit, so the
    // image reaches half a unit each way: from 9.5 on the left to 5.5 at the top.
    EXPECT_NEAR(corners[0].x, 9.5f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 5.5f, 1e-4f);
    const auto fills = Commands<FillRectCommand>(Draw());
    ASSERT_EQ(fills.size(), 1u);
    // Seen through the same camera the image is back at its pixel size: 640 - 50 = 590 and 360 -
    // 50 = 310.
    ExpectRect(fills[0].rect, {590, 310, 100, 100}, "centred on screen", 0.01f);
    // Overlays draw over camera canvases whatever their order.
    eng::GameObject* overlay = engine().CreateGameObject("ExitCanvas");
    overlay->AddComponent<eng::Canvas>()->sortingOrder = -10;
    Box("Exit", {0, 0}, {10, 10}, overlay, {1, 0, 0, 1});
    const auto both = Commands<FillRectCommand>(Draw());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].color, (Color{1, 0, 0, 1}));
    // Without a live camera the canvas falls back to overlay placement.
    camObject->SetActive(false);
    eng::Canvas::ForceUpdateCanvases();
    // The corner is in pixels again, 640 - 50 = 590, where it was 9.5 in world units, so the
    // fallback changes the space the corners are given in as well as the placement.
    EXPECT_NEAR(image->rectTransform()->GetWorldCorners()[0].x, 590, 1e-3f);
}

TEST_F(Ui, TextEmitsOneCommandAndTruncatesLinesThatDoNotFit) {
    auto* scaler = canvasObject->AddComponent<eng::CanvasScaler>();
    scaler->scaleFactor = 2;
    auto* rt = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {120, 30});
    auto* text = rt->gameObject().AddComponent<eng::Text>();
    // At 11 units a character, "one two" takes 77 of the 120 units and "one two three" would take
    // 143, so the line breaks after "two". The rest, "three four", is 110 wide and fits the second
    // line.
    text->text = "one two three four";
    text->fontSize = 20; // headless metrics: 11 units a character, 24 a line
    text->alignment = eng::TextAnchor::MiddleCenter;
    // Preferred width is the unwrapped line; preferred height wraps at the rect's width.
    EXPECT_NEAR(text->preferredWidth(), 18 * 11, 1e-3f);
    // Two lines need 48 units while the rect has 30, which is what makes the draw below cut the
    // text.
    EXPECT_NEAR(text->preferredHeight(), 2 * 24, 1e-3f);

    auto texts = Commands<eng::TextCommand>(Draw());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "one two"); // the second line would end below the rect
    // Layout is done in canvas units but commands carry screen pixels, so the canvas scale of 2
    // doubles the font size, and the 120 x 30 rect becomes 240 x 60 around the screen's centre.
    EXPECT_FLOAT_EQ(texts[0].style.size, 40);
    EXPECT_EQ(texts[0].style.alignH, eng::TextAlignH::Center);
    EXPECT_EQ(texts[0].style.alignV, eng::TextAlignV::Middle);
    EXPECT_TRUE(texts[0].style.wrap);
    ExpectRect(texts[0].rect, {640 - 120, 360 - 30, 240, 60}, "label bounds");

    text->verticalOverflow = eng::Text::VerticalWrapMode::Overflow;
    // Overflow hands over the whole string, which shows that the shortening above came from the
    // vertical mode and that the component's own text was left alone.
    EXPECT_EQ(Commands<eng::TextCommand>(Draw())[0].text, "one two three four");
    rt->SetSizeDelta({120, 10}); // lower than one line: the first line still shows
    text->verticalOverflow = eng::Text::VerticalWrapMode::Truncate;
    EXPECT_EQ(Commands<eng::TextCommand>(Draw())[0].text, "one two");
}

TEST_F(Ui, RenderFrameCarriesTheCanvasAfterTheWorld) {
    Box("Panel", {0, 0}, {10, 10}, nullptr, {0, 1, 0, 1});
    eng::DrawList list;
    // The frame is built by the render system, with no direct call to the UI's drawing. The green
    // fill is the only one expected, so finding it shows that the canvas was included in the
    // frame.
    eng::RenderSystem::Current().BuildFrame(list, kScreen);
    const auto fills = Commands<FillRectCommand>(list);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, (Color{0, 1, 0, 1}));
}

} // namespace
