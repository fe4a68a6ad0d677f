// The move-search mask, the board camera's screen profiles and the board's helper tools.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "board/model/BoardCameraScaler.h"
#include "board/model/CheckMatchMatrix.h"
#include "board/model/MatchHelperTools.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

using rw::board::BoardCameraScaler;
using rw::board::BoardRect;
using rw::board::CheckMatchMatrix;
using rw::board::MatchHelperTools;
using rw::profile::BoardPos;
using rw::profile::ItemType;
using rw::profile::PowerUpType;

// The mask as rows of '#' (searchable) and '.', top row first, over the rectangle one cell
// wider on every side, so that the edges show.
std::string Picture(const CheckMatchMatrix& mask) {
    // The rows are relative to the mask's own origin, so a picture shows size and shape but not
    // position: a mask of 9 by 12 cells gives 14 rows of 11 characters. The outer ring asks for
    // cells off the mask, where Test must answer false.
    std::string rows;
    const BoardPos o = mask.Origin();
    for (int y = o.y - 1; y <= o.y + mask.Height(); ++y) {
        for (int x = o.x - 1; x <= o.x + mask.Width(); ++x) {
            rows += mask.Test(x, y) ? '#' : '.';
        }
        rows += '\n';
    }
    return rows;
}

// Both corners of the rectangle belong to the mask: columns 2 to 10 make 9 and rows 1 to 12 make
// 12. A new mask starts dark, and a Create call has to fill it before Test finds anything.
TEST(BoardTools, MaskCoversTheWholeCellsOfItsRectangle) {
    CheckMatchMatrix mask(BoardRect{2.0f, 1.0f, 10.0f, 12.0f});
    EXPECT_EQ(mask.Width(), 9);
    EXPECT_EQ(mask.Height(), 12);
    EXPECT_EQ(mask.Origin(), (BoardPos{2, 1}));
    EXPECT_FALSE(mask.Test(2, 1)) << "nothing is searchable before a shape is made";
    mask.CreateFullFieldMatrix();
    // The loops run past the rectangle on all four sides, so a mask one row or column too large
    // fails as surely as one too small.
    for (int y = 0; y <= 13; ++y) {
        for (int x = 0; x <= 11; ++x) {
            EXPECT_EQ(mask.Test(x, y), x >= 2 && x <= 10 && y >= 1 && y <= 12) << x << "," << y;
        }
    }
    // Row 1 is inside the mask, so the column alone must rule this out. Taking the origin's 2 from
    // the smallest int would overflow, so the range has to be checked without relying on that
    // difference.
    EXPECT_FALSE(mask.Test(std::numeric_limits<int>::min(), 1)) << "far positions do not wrap into the mask";

    // Fractions: the size comes from the span (2.1 - 0.9 covers two cells, not three) and the
    // origin from the left and top edges.
    CheckMatchMatrix half(BoardRect{0.9f, 0.5f, 2.1f, 1.9f});
    // The spans are 1.2 across and 1.4 down; each rounds down to 1 and gains one for the inclusive
    // edge, which gives two by two. Rounding the edges first would give columns 0 to 2, which is
    // three.
    half.CreateFullFieldMatrix();
    EXPECT_EQ(Picture(half), "....\n"
                             ".##.\n"
                             ".##.\n"
                             "....\n");
}

// Reversed edges, NaN and infinity must be caught before a size is computed from them, because
// converting such a float to int is undefined in C++.
TEST(BoardTools, DamagedRectanglesGiveAnEmptyMask) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (BoardRect rect : {BoardRect{5, 5, 2, 9}, BoardRect{0, 0, 4, -1}, BoardRect{nan, 0, 4, 4},
                           BoardRect{0, 0, inf, 4}, BoardRect{-inf, 0, 4, 4}}) {
        CheckMatchMatrix mask(rect);
        mask.CreateFullFieldMatrix();
        // Both ways of making a shape run on the empty mask, since neither may write a cell when
        // there is no storage for one.
        mask.CreateCircularMatrix(430.0f, {0, -2});
        EXPECT_EQ(mask.Width() * mask.Height(), 0);
        EXPECT_FALSE(mask.Test(4, 4));
        EXPECT_FALSE(mask.Test(0, 0));
    }
    // A span that is finite but enormous is cut to MaxSide instead of emptied, which keeps the
    // memory for the mask bounded.
    CheckMatchMatrix huge(BoardRect{0, 0, 1e9f, 3});
    EXPECT_EQ(huge.Width(), CheckMatchMatrix::MaxSide);
}

// Distances are in pixels at 62 to a cell, while the shift of the centre is in cells. Row 10 lies
// 6 cells down, 372 pixels, which leaves about 215 pixels sideways within 430: three cells each
// way, columns 1 to 7. Row 11 is 434 pixels away even in the centre column, so it stays dark.
TEST(BoardTools, LanternCircleLightsTheCellsWithinItsRadius) {
    CheckMatchMatrix mask(BoardRect{0.0f, 0.0f, 8.0f, 11.0f});
    mask.CreateCircularMatrix(430.0f, {0, -2}); // centre (4, 6) moved up to (4, 4)
    EXPECT_TRUE(mask.Test(4, 10)) << "372 pixels below the centre";
    EXPECT_FALSE(mask.Test(4, 11)) << "434 pixels";
    EXPECT_EQ(Picture(mask), "...........\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             ".#########.\n"
                             "..#######..\n"
                             "...........\n"
                             "...........\n");

    // The radius is exclusive: exactly one cell away is outside a 62-pixel circle.
    CheckMatchMatrix small(BoardRect{0.0f, 0.0f, 2.0f, 2.0f});
    // The three by three mask has its centre at (1, 1). Its direct neighbours are exactly 62
    // pixels away, so accepting an equal distance would light a cross here instead of one cell.
    small.CreateCircularMatrix(62.0f, {0, 0});
    EXPECT_EQ(Picture(small), ".....\n"
                              ".....\n"
                              "..#..\n"
                              ".....\n"
                              ".....\n");

    // A circle shifted off the mask lights only what it still reaches.
    small.CreateCircularMatrix(100.0f, {5, 0});
    // The centre is now (6, 1), off the mask. The nearest cell, (2, 1), is 4 cells or 248 pixels
    // away, well beyond the radius of 100.
    EXPECT_FALSE(small.Test(2, 1));
    EXPECT_FALSE(small.Test(0, 1));
}

class BoardCamera : public rwtest::EngineTest {};

// The choice goes by width over height, not by resolution: 1920x1080 and 1280x720 share a profile.
// Shapes beyond either end take the nearest one, so 2400x1080 (2.22) gets the widest and 1000x2000
// (0.5) the narrowest. A height of zero has no ratio and needs its own answer.
TEST_F(BoardCamera, ProfileIsTheNearestScreenShape) {
    struct Case {
        float width, height;
        const char* profile;
        float cameraSize;
    };
    // About 3.56, written as the same calculation as the design screen's shape times two, so that
    // the comparison does not hang on a rounded literal.
    const float designSize = 1920.0f / 1080.0f * 2.0f;
    const Case cases[] = {
        {2400, 1080, "1366x768", designSize}, {1920, 1080, "1366x768", designSize},
        {1280, 720, "1366x768", designSize},  {1366, 768, "1366x768", designSize},
        {2048, 1536, "4x3", 4.746702f},       {1280, 1024, "5x4", 4.84f},
        {1500, 1000, "3x2", 4.218108f},       {1440, 900, "16x10", 4.2f},
        {1000, 2000, "5x4", 4.84f},       // portrait: the narrowest
        {800, 0, "1366x768", designSize}, // no height: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const rw::board::CaveRectModifier chosen = BoardCameraScaler::ChooseProfile({c.width, c.height});
        EXPECT_EQ(chosen.Name, c.profile);
        EXPECT_FLOAT_EQ(chosen.CameraSize, c.cameraSize);
    }
    EXPECT_FLOAT_EQ(BoardCameraScaler::DEFAULT_CAMERA_SIZE, designSize);
}

TEST_F(BoardCamera, ScalerPublishesItsProfileAndZoomsTheMainCamera) {
    eng::GameObject* cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject->tag = eng::Camera::MainCameraTag;
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    eng::UiSystem::SetScreenSize({2048, 1536});

    // Until it wakes, the first profile stands, with the lantern's sideways offset left alone.
    BoardCameraScaler::CAVE_RECT_MODIFIER().LanternExtraDx = 0.7f;
    // The accessor returns a reference to shared state, so these writes stay in place for the
    // scaler to meet. Values other than zero show which of the two offsets it overwrites.
    BoardCameraScaler::CAVE_RECT_MODIFIER().LanternExtraDy = 0.9f;
    eng::GameObject* holder = engine().CreateGameObject("BoardCamera");
    // The object is switched off before the component is added, which holds back the wake-up.
    // Adding the component already publishes the first profile, and the two stages can be checked
    // apart.
    holder->SetActive(false);
    holder->AddComponent<BoardCameraScaler>();
    // This has to be a copy: waking the scaler changes the shared profile, and a reference would
    // then show the new values.
    const rw::board::CaveRectModifier before = BoardCameraScaler::CAVE_RECT_MODIFIER();
    EXPECT_EQ(before.Name, "1366x768");
    EXPECT_EQ(before.CaveRectCircleDy, -2);
    EXPECT_FLOAT_EQ(before.LanternExtraDx, 0.7f);
    EXPECT_FLOAT_EQ(before.LanternExtraDy, 0.0f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5.0f);

    // Waking picks the profile for the 2048x1536 screen set above, a ratio of 1.33. This time the
    // sideways offset is replaced too, from 0.7 to 0.1, and the main camera, still at 5 until now,
    // takes the profile's size.
    holder->SetActive(true);
    const rw::board::CaveRectModifier after = BoardCameraScaler::CAVE_RECT_MODIFIER();
    EXPECT_EQ(after.Name, "4x3");
    EXPECT_EQ(after.CaveRectDyMin, -3);
    EXPECT_EQ(after.CaveRectCircleDy, -1);
    EXPECT_FLOAT_EQ(after.LanternExtraDx, 0.1f);
    EXPECT_FLOAT_EQ(after.LanternExtraDy, -0.25f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.746702f);
}

// Restarting the engine in the middle of the test must drop the changed profile. What comes back
// is blank, with an empty name, and not the first profile, because no scaler has been added to the
// new engine.
TEST_F(BoardCamera, ProfileBelongsToTheRunningEngine) {
    BoardCameraScaler::CAVE_RECT_MODIFIER().CaveRectCircleDy = 9;
    TearDown();
    SetUp();
    EXPECT_EQ(BoardCameraScaler::CAVE_RECT_MODIFIER().CaveRectCircleDy, 0);
    EXPECT_TRUE(BoardCameraScaler::CAVE_RECT_MODIFIER().Name.empty());
}

TEST(BoardTools, InstaChargersMapBothWays) {
    const std::pair<PowerUpType, ItemType> pairs[] = {
        {PowerUpType::Boots, ItemType::Insta_jump},
        {PowerUpType::Bomb, ItemType::Insta_bomb},
        {PowerUpType::Lightning, ItemType::Insta_lightning},
        {PowerUpType::Tornado, ItemType::Insta_tornado},
        {PowerUpType::Morningstar, ItemType::Insta_morningstar},
        {PowerUpType::Fire, ItemType::Insta_fire},
    };
    for (const auto& [powerup, item] : pairs) {
        EXPECT_EQ(MatchHelperTools::GetInstaForPowerUp(powerup), item);
        EXPECT_EQ(MatchHelperTools::GetPowerUpForInsta(item), powerup);
    }
    // Numbers outside the six pairs are cast straight to the enum, so the lookup must fall back to
    // None for values it does not know, negative ones included.
    for (int other : {0, 7, -1}) {
        EXPECT_EQ(MatchHelperTools::GetInstaForPowerUp(static_cast<PowerUpType>(other)), ItemType::None)
            << other;
    }
    for (int other : {30, 23, -1, 0}) {
        EXPECT_EQ(MatchHelperTools::GetPowerUpForInsta(static_cast<ItemType>(other)), PowerUpType::None)
            << other;
    }

    // The fixed seed makes the draws repeatable. With six even choices, 200 draws would miss one
    // of them with a chance of roughly one in 10^15.
    eng::Random random(11);
    std::vector<ItemType> drawn;
    for (int i = 0; i < 200; ++i) {
        const ItemType item = MatchHelperTools::GetRandomInstaCharger(random);
        EXPECT_NE(MatchHelperTools::GetPowerUpForInsta(item), PowerUpType::None);
        if (std::find(drawn.begin(), drawn.end(), item) == drawn.end()) {
            drawn.push_back(item);
        }
    }
    // Each draw was shown above to map back to a power-up, so six different items mean that the
    // whole set can be drawn.
    EXPECT_EQ(drawn.size(), 6u);
}

// A state of -1 means locked, while zero and above count as unlocked. A charge is needed when an
// unlocked power-up is held at most twice: Fire with 2 is listed, Lightning with 3 is not. Bomb
// has none but is locked, so it is left out.
TEST(BoardTools, NeededChargesFollowUnlockedPowerUpsHeldLow) {
    rw::profile::UserData player;
    player.PowerUpsState.Set(PowerUpType::Fire, 0);
    player.PowerUpsState.Set(PowerUpType::Bomb, -1); // locked
    player.PowerUpsState.Set(PowerUpType::Boots, 2);
    player.PowerUpsState.Set(PowerUpType::Lightning, 1);
    player.PowerUpsState.Set(PowerUpType::Tornado, 0); // no count: holds none
    player.PowerUpCounter.Set(PowerUpType::Fire, 2);
    player.PowerUpCounter.Set(PowerUpType::Bomb, 0);
    player.PowerUpCounter.Set(PowerUpType::Boots, 1);
    player.PowerUpCounter.Set(PowerUpType::Lightning, 3);
    // The vectors are compared in order, so the result must also keep the sequence in which the
    // states were set: Fire, Boots, Tornado.
    EXPECT_EQ(MatchHelperTools::GetNeededInstaCharges(player),
              (std::vector<ItemType>{ItemType::Insta_fire, ItemType::Insta_jump, ItemType::Insta_tornado}));
    EXPECT_TRUE(MatchHelperTools::IsAnyPowerupUnlocked(player));

    rw::profile::UserData locked;
    locked.PowerUpsState.Set(PowerUpType::Bomb, -1);
    EXPECT_FALSE(MatchHelperTools::IsAnyPowerupUnlocked(locked));
    // A player with no power-up states at all counts the same as one whose power-ups are locked.
    EXPECT_FALSE(MatchHelperTools::IsAnyPowerupUnlocked(rw::profile::UserData{}));
    EXPECT_TRUE(MatchHelperTools::GetNeededInstaCharges(locked).empty());
}

TEST(BoardTools, PointInRectIncludesTheEdgesAndChanceHitsItsBounds) {
    const BoardRect rect{1.0f, 2.0f, 5.0f, 4.0f};
    struct Case {
        eng::Vec2 point;
        bool inside;
    };
    // The first two points are opposite corners, and both are inside. The four points outside each
    // miss a different edge by 0.01, so a wrong comparison on one edge fails its own case.
    for (Case c : {Case{{1, 2}, true}, Case{{5, 4}, true}, Case{{3, 3}, true}, Case{{0.99f, 3}, false},
                   Case{{3, 4.01f}, false}, Case{{5.01f, 2}, false}, Case{{3, 1.99f}, false}}) {
        EXPECT_EQ(MatchHelperTools::IsPointInRect(c.point, rect), c.inside) << c.point.x << "," << c.point.y;
    }

    // Chances are percentages. The bounds are tried 2000 times because a slip there would show
    // only on a rare draw. At 50 about 1000 hits are expected with a spread of roughly 22, so
    // limits 200 away leave ample room for unseeded randomness.
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(MatchHelperTools::GetChance(0.0f));
        EXPECT_TRUE(MatchHelperTools::GetChance(100.0f));
        hits += MatchHelperTools::GetChance(50.0f) ? 1 : 0;
    }
    EXPECT_GT(hits, 800);
    EXPECT_LT(hits, 1200);
}

class BoardFades : public rwtest::EngineTest {};

// The fade starts from the alpha it finds: halfway from 0.25 to 1 is 0.25 + 0.75 / 2 = 0.625. A
// fade that restarted from 0 would be near 0.5 and fail.
TEST_F(BoardFades, CanvasFadesRunFromTheCurrentAlphaAndEndWithTheirGroup) {
    auto* group = engine().CreateGameObject("Panel")->AddComponent<eng::CanvasGroup>();
    group->alpha = 0.25f;
    bool done = false;
    MatchHelperTools::FadeInCanvasGroup(group, 1.0f).OnComplete([&] { done = true; });
    Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(group->alpha, 0.625f, 0.03f);
    // This makes 61 frames for a fade of 60, so that rounding in the summed frame times cannot
    // leave it just short of its end.
    Step(31, 1.0f / 60.0f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    eng::Tween out = MatchHelperTools::FadeOutCanvasGroup(group, 1.0f);
    Step(10);
    engine().Destroy(&group->gameObject());
    // Frames must run after the group is destroyed: a tween that outlived it would go on writing
    // alpha to an object that is gone.
    Step(2);
    EXPECT_FALSE(out.IsActive()) << "the fade ends with its group";
    // A null group gives back an inactive tween, so a caller gets a handle it can still query.
    EXPECT_FALSE(MatchHelperTools::FadeInCanvasGroup(nullptr, 1.0f).IsActive());
}

// The tree mixes sprites with a UI image two levels down, and has one object with nothing to fade,
// so the walk has to handle both kinds and go on past a node that has neither.
TEST_F(BoardFades, AlphaTweenReachesEveryDescendant) {
    eng::GameObject* root = engine().CreateGameObject("Chest");
    auto* rootSprite = root->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* lid = engine().CreateGameObject("Lid", root);
    auto* lidSprite = lid->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* glow = engine().CreateGameObject("Glow", lid);
    auto* glowImage = glow->AddComponent<eng::UiImage>();
    engine().CreateGameObject("Empty", lid); // nothing to fade: skipped
    eng::GameObject* doomed = engine().CreateGameObject("Spark", root);
    doomed->AddComponent<eng::SpriteRenderer>();

    MatchHelperTools::LeanTweenAlphaRecursive(root, 0.0f, 0.5f);
    // 15 frames are 0.25 of the 0.5 seconds, so an alpha that began at 1 should be near one half.
    Step(15, 1.0f / 60.0f);
    EXPECT_NEAR(lidSprite->color.a, 0.5f, 0.05f);
    // Losing one descendant during the fade must not stop the others. The 20 frames that follow
    // bring the total to 35, past the 30 that the fade needs.
    engine().Destroy(doomed);
    Step(20, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(rootSprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(lidSprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(glowImage->color.a, 0.0f);
    // Nothing is checked afterwards; the call only has to return when it is given no root.
    MatchHelperTools::LeanTweenAlphaRecursive(nullptr, 1.0f, 0.5f);
}

} // namespace
