// The UI helper functions that windows rely on: fades that end exactly and stop with their
// owner, the button pulse, the flying icon, shuffles, child lookups and position conversions.

#include "ui/UIHelper.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/UiTemplates.h"
#include "tests/ui/FrameworkFixture.h"

namespace {

using rw::ui::HelperFunctions;
using rw::ui::Helpers;
using UiHelper = uiframework::FrameworkTest;

TEST_F(UiHelper, TweenedFadeTakesTheShareLeftWithAutoTimeAndEndsExactly) {
    struct Case {
        const char* what;
        float start;
        bool fadeIn, autoTime;
        float seconds; // until it ends
    };
    const Case cases[] = {
        {"half-faded group fades out in half the time", 0.5f, false, true, 0.5f},
        {"full time without autoTime", 0.5f, false, false, 1.0f},
        {"nothing left to fade", 0.0f, false, true, 0.0f},
        {"fade in of the share left", 0.25f, true, true, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* owner = engine().CreateGameObject("Owner", canvasObject);
        auto* group = owner->AddComponent<eng::CanvasGroup>();
        group->alpha = c.start;
        const eng::Tween tween = c.fadeIn ? Helpers::FadeInCanvasGroup(owner, group, 1, c.autoTime)
                                          : Helpers::FadeOutCanvasGroup(owner, group, 1, c.autoTime);
        // The end is bracketed from both sides. The 0.5 s case must still run at 0.48 s and be
        // over at 0.51 s. The case with nothing left has no earlier moment to look at, so it only
        // has to be over after 0.03 s.
        if (c.seconds > 0.02f) {
            StepSeconds(c.seconds - 0.02f);
            EXPECT_TRUE(tween.IsActive());
        }
        StepSeconds(0.03f);
        EXPECT_FALSE(tween.IsActive());
        // The comparison is exact, so the fade has to write its end value rather than stop one
        // frame short of it.
        EXPECT_EQ(group->alpha, c.fadeIn ? 1.0f : 0.0f);
        engine().Destroy(owner);
        Step();
    }
}

TEST_F(UiHelper, FadeStopsWhereItStandsWhenItsOwnerIsCancelled) {
    auto* owner = engine().CreateGameObject("Owner", canvasObject);
    auto* image = Element("Icon")->gameObject().AddComponent<eng::UiImage>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // The owner and the image sit on different objects. The Kill below names only the owner, so
    // the tween must be tied to it and not to the object it fades.
    Helpers::FadeOutImage(owner, image, 1, false);
    StepSeconds(0.5f);
    eng::Tweens::Kill(owner);
    const float reached = image->color.a;
    StepSeconds(1);
    EXPECT_EQ(image->color.a, reached);
    // Halfway through a one-second fade the alpha should be near 0.5. The wide bounds leave room
    // for easing and frame rounding, while still showing that the fade had started and had not
    // finished.
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 0.7f);
    EXPECT_EQ(image->color.r, 0.2f) << "only the alpha fades";
}

TEST_F(UiHelper, RoutineFadeEndsOneFrameAfterReachingTheEnd) {
    auto* owner = engine().CreateGameObject("Owner", canvasObject);
    auto* group = owner->AddComponent<eng::CanvasGroup>();
    // This overload takes no owner and returns a routine, so it needs a component to run on. The
    // image is added for that alone.
    const eng::RoutineHandle routine =
        owner->AddComponent<eng::UiImage>()->StartCoroutine(Helpers::FadeOutCanvasGroup(group, 0.1f));
    RunUntil([&] { return group->alpha == 0; }, 20, "fade-out", 0.01f);
    // The frame that brings the alpha to 0 does not finish the routine; that takes one more step.
    // Code waiting for the routine therefore continues a frame later than code watching the alpha.
    EXPECT_TRUE(routine.IsRunning());
    Step(1, 0.01f);
    EXPECT_FALSE(routine.IsRunning());

    auto* other = engine().CreateGameObject("Other", canvasObject);
    auto* dying = other->AddComponent<eng::CanvasGroup>();
    dying->alpha = 0;
    // The routine runs on the first owner, which stays alive. Only the loss of the group being
    // faded can end it here, well before its full second is up.
    const eng::RoutineHandle fadeIn =
        owner->GetComponent<eng::UiImage>()->StartCoroutine(Helpers::FadeInCanvasGroup(dying, 1));
    engine().Destroy(other);
    Step(2);
    EXPECT_FALSE(fadeIn.IsRunning()) << "a group that dies ends the fade";
}

TEST_F(UiHelper, PulseSwingsUntilCancelledAndStaysWhereItWas) {
    auto* button = Element("ButtonPlay")->gameObject().AddComponent<eng::Button>();
    // A starting scale other than one shows that the pulse resets the scale when it begins, and
    // does not swing around the scale it found.
    button->transform().localScale = {2, 2, 2};
    Helpers::PulsatingEffect(button);
    EXPECT_EQ(button->transform().localScale, eng::Vec3::One());
    float highest = 1;
    for (int i = 0; i < 300; ++i) {
        Step(1, 0.01f);
        // The scale is sampled on each of 300 frames of 0.01 s, because the peak may fall on any
        // of them and a single look could miss it.
        highest = std::max(highest, button->transform().localScale.x);
    }
    EXPECT_GT(highest, 1.25f);
    EXPECT_TRUE(eng::Tweens::IsTweening(&button->gameObject())) << "still pulsing after three seconds";
    Helpers::CancelPulsatingEffect(button);
    const eng::Vec3 left = button->transform().localScale;
    // Cancelling does not bring the scale back to one. A caller that wants the normal size has to
    // set it after the cancel.
    StepSeconds(1);
    EXPECT_EQ(button->transform().localScale, left);
}

TEST_F(UiHelper, FlyingCopyLandsCallsBackAndGoes) {
    eng::ComponentTypeRegistry& registry = eng::ComponentTypeRegistry::Global();
    // The registry is shared by the whole process, so an earlier test may have filled it already.
    // The check avoids registering the types a second time.
    if (!registry.Find("Image")) {
        eng::RegisterUiComponents(registry);
    }
    auto* source = Element("GemIcon", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0});
    auto* image = source->gameObject().AddComponent<eng::UiImage>();
    // The source is mostly transparent so that the copy's full opacity, checked below, cannot have
    // come from copying the colour unchanged.
    image->color = {1, 1, 1, 0.3f};
    auto* layer = &Element("FlyLayer")->gameObject();
    const eng::Vec3 target =
        Element("Target", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200})->transform().position();
    // A counter instead of a flag, so that a callback run twice would show.
    int landed = 0;
    Helpers::FlyEffect(
        image, target, layer, [&] { ++landed; }, true, true);
    EXPECT_FALSE(source->gameObject().activeSelf()) << "the source hides";
    ASSERT_EQ(layer->children().size(), 1u);
    eng::GameObject* copy = layer->children()[0];
    // The copy is destroyed during the test, which would leave the raw pointer dangling. The
    // handle turns false instead and can still be asked.
    const eng::Handle<eng::GameObject> copyHandle(copy);
    EXPECT_EQ(copy->GetComponent<eng::UiImage>()->color, (eng::Color{1, 1, 1, 1}));
    auto* own = copy->GetComponent<eng::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->overrideSorting);
    EXPECT_EQ(own->sortingLayerName, "UI");
    // The landing has to fall between 0.85 s and 0.95 s after the start.
    StepSeconds(0.85f);
    EXPECT_EQ(landed, 0);
    StepSeconds(0.1f);
    EXPECT_EQ(landed, 1);
    Step();
    EXPECT_FALSE(copyHandle) << "the copy is destroyed after landing";
}

TEST_F(UiHelper, ShufflesKeepTheItems) {
    std::vector<int> input = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> original = input;
    std::vector<int> shuffled = Helpers::ShuffleList(input);
    EXPECT_TRUE(input.empty()) << "the input is used up";
    // Sorting takes the random order out of the comparison, so the test cannot fail by chance;
    // only a lost, doubled or changed item shows.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, original);

    std::vector<std::string> names = {"a", "b", "c", "d", "e"};
    rw::ui::SharpTools::Shuffle(names);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // The same seed shuffles the same way.
    eng::Random a(7), b(7);
    // Both lists start in the same order, since the result depends on the starting order as well
    // as on the numbers drawn.
    std::vector<int> x = original, y = original;
    rw::ui::SharpTools::Shuffle(x, a);
    rw::ui::SharpTools::Shuffle(y, b);
    EXPECT_EQ(x, y);
}

TEST_F(UiHelper, ChildLookupSkipsInactiveBranchesUnlessAsked) {
    auto* root = &Element("Window")->gameObject();
    auto* hidden = &Element("Hidden", root)->gameObject();
    // Both branches hold a "Label", and the hidden one comes first. A search that includes
    // inactive objects must find this one, and a search that skips them must go on to the other.
    Element("Label", hidden);
    auto* shown = &Element("Shown", root)->gameObject();
    auto* visibleLabel = &Element("Label", shown)->gameObject();
    hidden->SetActive(false);
    EXPECT_EQ(HelperFunctions::GetChildGameObject(root, "Label", false), visibleLabel);
    EXPECT_EQ(HelperFunctions::GetChildGameObject(root, "Label", true), hidden->children()[0])
        << "depth first";
    EXPECT_EQ(HelperFunctions::GetChildGameObject(root, "Window", false), root) << "the object itself counts";
    EXPECT_EQ(HelperFunctions::GetChildGameObject(root, "Missing", true), nullptr);
}

TEST_F(UiHelper, LocalPositionOnTheCanvasScalesEachStepUpToTheAnchor) {
    auto* window = &Element("Window")->gameObject();
    window->transform().localScale = {2, 2, 1};
    auto* panel = &Element("Panel", window, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20})->gameObject();
    // The uneven scale makes a skipped step visible: without it the result would be (4 + 10, 6 +
    // 20) x 2 = (28, 52).
    panel->transform().localScale = {0.5f, 3, 1};
    auto* icon = &Element("Icon", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {4, 6})->gameObject();
    // ((4, 6) x (0.5, 3) + (10, 20)) x (2, 2) = (24, 76)
    const eng::Vec3 p =
        HelperFunctions::GetObjectLocalPositionOnUICanvas(icon->transform(), window->transform());
    EXPECT_EQ(p, (eng::Vec3{24, 76, 0}));
    // x and y are multiplied one by one, 3 x 2 and 4 x 0.5, while z comes out as 0 whatever went
    // in.
    EXPECT_EQ(HelperFunctions::GetScaleCorrectPosition({3, 4, 5}, {2, 0.5f, 9}), (eng::Vec3{6, 2, 0}));
}

TEST_F(UiHelper, ScreenRectHasItsOriginTopLeft) {
    // 200 x 100, its top-left corner 50 px from the left and 30 px from the top.
    auto* rect = Element("Box", nullptr, {0, 1}, {0, 1}, {50, -30}, {200, 100});
    // With the pivot in the top-left corner, the anchored position places that corner. Its y
    // points up, so -30 there becomes 30 in the rectangle, which counts downwards.
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({50, -30});
    EXPECT_EQ(rw::ui::RectTransformExtension::GetScreenRect(*rect, *canvas), (eng::Rect{50, 30, 200, 100}));
}

TEST_F(UiHelper, CurrentMethodNamesTheCaller) {
    struct Probe {
        static std::string WhoAmI() { return HelperFunctions::GetCurrentMethod(); }
    };
    // The bare method name is expected, without the enclosing struct, namespace or parameter list.
    EXPECT_EQ(Probe::WhoAmI(), "WhoAmI");
}

} // namespace
