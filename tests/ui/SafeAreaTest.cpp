// The safe area (from the data asset or the platform), the sideways offsets of edge elements,
// and the canvas's reference widening on screens wider than 16:9.

#include "ui/SafeArea.h"

#include <gtest/gtest.h>
#include <memory>

#include "engine/core/Assets.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/FrameworkFixture.h"
#include "ui/CheckScreenSafeArea.h"
#include "ui/CorrectCanvasAspectRatio.h"

namespace {

using rw::ui::CheckScreenSafeArea;
using Area = rw::ui::SafeArea;
using rw::ui::SafeAreaOffsetType;

// The fixture shares its name with the component, so the tests reach the real class through the
// alias Area. Each test gets an asset root inside its own temporary folder: a test that writes no
// table has none, and the platform's report decides.
class SafeArea : public uiframework::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        _oldRoot = eng::Assets::Root();
        eng::Assets::SetRoot(temp->path() / "assets");
    }
    void TearDown() override {
        // The asset root is static state outside the fixture. Left as it is, it would still point
        // into this test's folder when the next test runs.
        eng::Assets::SetRoot(_oldRoot);
        FrameworkTest::TearDown();
    }

    // Call this before MakeSafeArea, whose Initialization already picks the row for the current
    // screen size.
    void WriteAsset(const std::string& xml) {
        rwtest::WriteFile(temp->path() / "assets/Data/SafeAreaData.xml", xml);
    }

    // A root-object SafeArea on a screen whose platform reports the given safe width.
    Area* MakeSafeArea(eng::Vec2 screen, float platformSafeWidth) {
        eng::UiSystem::SetScreenSize(screen);
        auto* area = engine().CreateGameObject("SafeArea")->AddComponent<Area>();
        // The values are captured by copy because the component keeps this function after the
        // parameters are gone.
        area->platformSafeArea = [=] { return eng::Rect{0, 0, platformSafeWidth, screen.y}; };
        area->Initialization();
        return area;
    }

private:
    std::filesystem::path _oldRoot;
};

TEST_F(SafeArea, EdgeElementsMoveByHalfTheCutOffWidthTowardsTheMiddle) {
    log.ExpectWarning("Asset not found: Data/SafeAreaData");
    struct Case {
        const char* what;
        float safeWidth;
        eng::Vec2 anchorMax;
        SafeAreaOffsetType type;
        bool yOffsets;
        eng::Vec2 offset;
    };
    // The y rows scale the screen height by screen width over safe width: m is about 1.0435, so
    // 1080 becomes about 1126.96, a gain of 46.96. The row with anchorMax.y 1 expects all of it,
    // the row with 0.5 expects half, about 23.48.
    const float m = 2400.0f / 2300.0f;
    const Case cases[] = {
        {"right edge", 2300, {1, 1}, SafeAreaOffsetType::Move_X, false, {-50, 0}},
        {"left edge", 2300, {0, 1}, SafeAreaOffsetType::Move_X, false, {50, 0}},
        {"no notch", 2400, {1, 1}, SafeAreaOffsetType::Move_X, false, {0, 0}},
        {"vertical without y offsets", 2300, {1, 1}, SafeAreaOffsetType::Move_Y, false, {0, 0}},
        {"vertical with y offsets",
         2300,
         {1, 0.5f},
         SafeAreaOffsetType::Move_Y,
         true,
         {0, 0.5f * (1080 * m - 1080)}},
        {"both", 2300, {1, 1}, SafeAreaOffsetType::Move_X_Y, true, {-50, 1080 * m - 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Area* area = MakeSafeArea({2400, 1080}, c.safeWidth);
        area->Is_Y_OffsetActivated = c.yOffsets;
        // Both x anchors get the same value, so the element hangs on one vertical edge, 1 for the
        // right and 0 for the left. At 2300 of 2400 the cut-off is 100, and the expected shift is
        // half of it: -50 from the right edge, +50 from the left.
        auto* rect = Element("Dock", nullptr, {c.anchorMax.x, 0}, c.anchorMax, {10, 20}, {100, 100});
        auto* check = rect->gameObject().AddComponent<CheckScreenSafeArea>();
        check->offsetType = c.type;
        EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{10, 20})) << "nothing moves before it starts";
        Step();
        EXPECT_NEAR(check->offset().x, c.offset.x, 1e-3);
        EXPECT_NEAR(check->offset().y, c.offset.y, 1e-3);
        const bool notched = c.safeWidth < 2400;
        EXPECT_EQ(check->configured, notched);
        EXPECT_NEAR(rect->anchoredPosition().x, 10 + (notched ? c.offset.x : 0), 1e-3);
        EXPECT_NEAR(rect->anchoredPosition().y, 20 + (notched ? c.offset.y : 0), 1e-3);
        // Both objects are destroyed and a frame is run, so that the next case's element cannot
        // meet this case's area.
        engine().Destroy(&area->gameObject());
        engine().Destroy(&rect->gameObject());
        Step();
    }
}

TEST_F(SafeArea, AssetRowForTheExactScreenSizeWinsOverThePlatform) {
    WriteAsset(R"(<SafeAreaSO>
  <SafeAreaData screenSize="2436,1125" safeAreaSize="2172,1125"/>
  <SafeAreaData screenSize="2400,1080" safeAreaSize="2300,1080">
    <SafeAreaDeviceData deviceName="phone"><NotchedScreenDeviceData modelName="x1" moveTopElement="true"/></SafeAreaDeviceData>
  </SafeAreaData>
</SafeAreaSO>)");
    // The platform reports the full 2400 here, so a safe width of 2300 can come from the asset row
    // alone.
    Area* area = MakeSafeArea({2400, 1080}, 2400);
    ASSERT_TRUE(area->currentSafeAreaData);
    EXPECT_EQ(area->currentSafeAreaData->safeAreaSize, (eng::Vec2{2300, 1080}));
    ASSERT_EQ(area->currentSafeAreaData->devicesData.size(), 1u);
    EXPECT_TRUE(area->currentSafeAreaData->devicesData[0].notchedScreenDeviceData[0].moveTopElement);
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 0, 2300, 1080}));
    EXPECT_TRUE(log.Contains(Area::FromAssetText));

    // 2401 x 1080 matches no row: the platform's report becomes the row.
    engine().Destroy(&area->gameObject());
    Step();
    area = MakeSafeArea({2401, 1080}, 2301);
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 0, 2301, 1080}));
    EXPECT_EQ(area->currentSafeAreaData->screenSize, (eng::Vec2{2401, 1080}));
}

TEST_F(SafeArea, AWindowResizedAfterStartUpChoosesItsRowAgain) {
    // Started at the notched size, then the window is made 1920 x 1080: that size has no row,
    // so the whole screen is safe and nothing at an edge moves.
    WriteAsset(R"(<SafeAreaSO>
  <SafeAreaData screenSize="2400,1080" safeAreaSize="2300,1080"/>
</SafeAreaSO>)");
    Area* area = MakeSafeArea({2400, 1080}, 2400);
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 0, 2300, 1080}));
    eng::UiSystem::SetScreenSize({1920, 1080});
    // The platform function is replaced as well, because the old one still reports a width of 2400
    // for a screen that is now 1920 wide.
    area->platformSafeArea = [] { return eng::Rect{0, 0, 1920, 1080}; };
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 0, 1920, 1080}));
    auto* rect = Element("Dock", nullptr, {0, 0}, {0, 1}, {10, 20}, {100, 100});
    auto* check = rect->gameObject().AddComponent<CheckScreenSafeArea>();
    check->offsetType = SafeAreaOffsetType::Move_X;
    Step();
    EXPECT_FALSE(check->configured);
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{10, 20}));
    // And back at the notched size, its row again.
    eng::UiSystem::SetScreenSize({2400, 1080});
    // The platform still reports 1920 at this point, so 2300 shows that the row was looked up
    // again for the new size.
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 0, 2300, 1080}));
}

TEST_F(SafeArea, MalformedRowStopsTheTableButKeepsTheRowsBefore) {
    // Rows are counted from zero, so row 1 is the second one.
    log.ExpectError("Data error in Data/SafeAreaData: row 1: safeAreaSize 'wide' is not width,height");
    WriteAsset(R"(<SafeAreaSO>
  <SafeAreaData screenSize="2400,1080" safeAreaSize="2300,1080"/>
  <SafeAreaData screenSize="2436,1125" safeAreaSize="wide"/>
  <SafeAreaData screenSize="2340,1080" safeAreaSize="2200,1080"/>
</SafeAreaSO>)");
    auto so = rw::ui::SafeAreaSO::Load(Area::AssetPath);
    ASSERT_TRUE(so);
    // The third row is well formed but is dropped too, since reading ends at the first bad row.
    ASSERT_EQ(so->safeAreaDatas.size(), 1u);
    EXPECT_EQ(so->safeAreaDatas[0].screenSize, (eng::Vec2{2400, 1080}));
}

TEST_F(SafeArea, RectangleKeepsOnlyTheConformedExtentsAndIsFixedAfterItsFirstRead) {
    log.ExpectWarning("Asset not found: Data/SafeAreaData");
    Area* area = MakeSafeArea({2400, 1080}, 2300);
    area->platformSafeArea = [] { return eng::Rect{50, 30, 2300, 1000}; };
    area->currentSafeAreaData.reset(); // as before Initialization: the platform decides
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{50, 0, 2300, 1080})) << "x kept, y from the screen";
    EXPECT_TRUE(log.Contains(Area::FromPlatformText));

    // The screen size has not changed, so the rectangle worked out above is kept and this new
    // report is not used. A changed screen size does lead to a new choice, as the resize test
    // shows.
    area->platformSafeArea = [] { return eng::Rect{0, 0, 100, 100}; };
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{50, 0, 2300, 1080})) << "read once";

    area->ConformX = false;
    area->ConformY = true;
    // Applying a rectangle directly replaces the kept one. With the flags swapped, x and width
    // come from the screen (0 and 2400), while y and height come from the argument (30 and 1000).
    area->ApplySafeArea({50, 30, 2300, 1000});
    EXPECT_EQ(area->SafeAreaRect(), (eng::Rect{0, 30, 2400, 1000}));
}

TEST_F(SafeArea, WithoutASafeAreaNothingMoves) {
    auto* rect = Element("Dock", nullptr, {1, 0}, {1, 1}, {10, 20});
    auto* check = rect->gameObject().AddComponent<CheckScreenSafeArea>();
    Step();
    EXPECT_FALSE(check->configured);
    EXPECT_EQ(rect->anchoredPosition(), (eng::Vec2{10, 20}));
}

TEST_F(SafeArea, WideScreensWidenTheCanvasReferenceAfterOneFrame) {
    struct Case {
        eng::Vec2 screen;
        float referenceWidth;
    };
    // The expected width is 1080 times the screen's aspect, but no less than 1920: 2160 x 1080 is
    // 2:1 and gives 2160, while 1440 x 1080 is 4:3 and stays at 1920. The 1280 x 720 case shows
    // that the aspect counts, not the pixel size.
    for (const Case c : {Case{{1920, 1080}, 1920}, Case{{2160, 1080}, 2160}, Case{{1440, 1080}, 1920},
                         Case{{1280, 720}, 1920}}) {
        SCOPED_TRACE(c.screen.x);
        eng::UiSystem::SetScreenSize(c.screen);
        auto* o = engine().CreateGameObject("Canvas");
        o->AddComponent<eng::Canvas>();
        auto* scaler = o->AddComponent<eng::CanvasScaler>();
        scaler->referenceResolution = {1920, 1080};
        o->AddComponent<rw::ui::CorrectCanvasAspectRatio>();
        Step();
        EXPECT_EQ(scaler->referenceResolution, (eng::Vec2{1920, 1080})) << "waits a frame";
        Step();
        EXPECT_NEAR(scaler->referenceResolution.x, c.referenceWidth, 1e-2);
        EXPECT_EQ(scaler->referenceResolution.y, 1080);
        // Further frames must leave the width alone, so a correction repeated in each frame that
        // kept widening the reference would fail here.
        Step(3);
        EXPECT_NEAR(scaler->referenceResolution.x, c.referenceWidth, 1e-2) << "only once";
        engine().Destroy(o);
        Step();
    }
}

} // namespace
