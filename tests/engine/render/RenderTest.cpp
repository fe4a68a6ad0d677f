#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/DrawList.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/LruCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"
#include "tests/support/Harness.h"
#include "tests/support/ImageCompare.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRenderData = fs::path(RUNEWICK_TEST_DATA) / "render";

// A fresh engine with the render test assets as the asset root and the render statics reset.
class Render : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(kRenderData / "assets");
        ResetStatics();
    }
    void TearDown() override {
        ResetStatics();
        eng::Assets::SetRoot(_savedRoot);
        EngineTest::TearDown();
    }
    static void ResetStatics() {
        eng::Textures::Clear();
        eng::SpriteAtlas::ClearCache();
        eng::SortingLayers::Reset();
        eng::Assets::ClearCache();
    }

    eng::Camera* MakeCamera(eng::Vec3 at, float size, const char* tag = "MainCamera") {
        eng::GameObject* o = engine().CreateGameObject("Camera");
        o->tag = tag;
        o->transform().localPosition = at;
        auto* camera = o->AddComponent<eng::Camera>();
        camera->orthographicSize = size;
        return camera;
    }

    // A renderer of a placeholder texture of the given pixel size, 100 pixels per unit.
    eng::SpriteRenderer* MakeSprite(const std::string& name, eng::Vec3 at, int w = 100, int h = 100) {
        auto* r = engine().CreateGameObject(name)->AddComponent<eng::SpriteRenderer>();
        r->transform().localPosition = at;
        r->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder(name, w, h), name);
        return r;
    }

    static std::vector<eng::QuadCommand> Quads(const eng::DrawList& list) {
        std::vector<eng::QuadCommand> out;
        for (const auto& c : list.commands()) {
            if (auto* q = std::get_if<eng::QuadCommand>(&c)) {
                out.push_back(*q);
            }
        }
        return out;
    }

    static std::vector<std::string> QuadNames(const eng::DrawList& list) {
        std::vector<std::string> out;
        for (const auto& q : Quads(list)) {
            out.push_back(eng::Textures::Info(q.texture)->name);
        }
        return out;
    }

private:
    fs::path _savedRoot;
};

void ExpectRectNear(const eng::Rect& actual, const eng::Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

void ExpectNear(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// ------------------------------------------------------------------ sorting and projection

TEST_F(Render, SpritesDrawByLayerThenOrderThenCreation) {
    MakeCamera({0, 0, -10}, 5);
    struct Case {
        const char* name;
        const char* layer;
        int order;
    };
    // Made in this order; the expected drawing order is below.
    const Case cases[] = {
        {"ui", "UI", -100},        {"chipB", "Chips", 2},     {"chipA", "Chips", 1},
        {"chipA2", "Chips", 1},    {"ground", "Default", 50}, {"top", "TopEffects", 0},
        {"odd", "NoSuchLayer", 0}, {"ice", "IceChain", -5},
    };
    for (const Case& c : cases) {
        auto* r = MakeSprite(c.name, {0, 0, 0});
        r->sortingLayerName = c.layer;
        r->sortingOrder = c.order;
    }
    MakeSprite("hidden", {0, 0, 0})->SetEnabled(false);
    MakeSprite("inactive", {0, 0, 0})->gameObject().SetActive(false);

    log.ExpectWarning("Unknown sorting layer 'NoSuchLayer', drawn as Default");
    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    const std::vector<std::string> expected = {"odd",   "ground", "chipA", "chipA2",
                                               "chipB", "ice",    "top",   "ui"};
    EXPECT_EQ(QuadNames(list), expected);
    // The camera's background comes first, under everything.
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(std::holds_alternative<eng::FillRectCommand>(list.commands().front()));
    EXPECT_EQ(log.Count("Unknown sorting layer"), 1); // once per name, not per frame
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    EXPECT_EQ(log.Count("Unknown sorting layer"), 1);

    // The game can install its own order; "Default" is kept at the back.
    eng::SortingLayers::Set({"UI", "Chips"});
    EXPECT_EQ(eng::SortingLayers::Names(), (std::vector<std::string>{"Default", "UI", "Chips"}));
}

TEST_F(Render, CameraProjectsWorldToScreenPixels) {
    // Half height 5 units on a 600 pixel high screen: 60 pixels per unit.
    eng::Camera* camera = MakeCamera({1, 2, -10}, 5);
    const eng::Vec2 screen{800, 600};
    struct Case {
        eng::Vec3 world;
        eng::Vec2 pixels;
    };
    const Case cases[] = {
        {{1, 2, 0}, {400, 300}}, // the camera's position is the screen's centre
        {{2, 2, 5}, {460, 300}}, // x right; z does not matter
        {{1, 3, 0}, {400, 240}}, // world y up is screen y down
        {{1, 7, 0}, {400, 0}},   // orthographicSize is half the visible height
        {{1 - 400.0f / 60, -3, 0}, {0, 600}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->WorldToScreenPoint(c.world, screen), c.pixels, "to screen");
        const eng::Vec3 back = camera->ScreenToWorldPoint(c.pixels, screen);
        ExpectNear({back.x, back.y}, {c.world.x, c.world.y}, "back to world");
    }

    // The main camera is the one tagged "MainCamera", else the first.
    engine().Destroy(&camera->gameObject());
    Step();
    eng::Camera* first = MakeCamera({0, 0, 0}, 5, "Untagged");
    MakeCamera({0, 0, 0}, 5, "Untagged");
    EXPECT_EQ(eng::Camera::main(), first);
    eng::Camera* tagged = MakeCamera({0, 0, 0}, 5);
    EXPECT_EQ(eng::Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(eng::Camera::main(), first);
}

TEST_F(Render, SpriteQuadFollowsPivotScaleFlipsAndRotation) {
    MakeCamera({0, 0, 0}, 3); // 600 px high: 100 pixels per unit, world origin at (400, 300)
    const eng::Vec2 screen{800, 600};
    auto* r = MakeSprite("s", {1, 1, 0}, 100, 50); // 1 x 0.5 units
    r->sprite.pivot = {0, 0};                      // bottom-left corner at the position

    struct Case {
        const char* what;
        eng::Vec3 scale;
        float rotation;
        bool flipX, flipY;
        // Screen positions of the texture's top-left, top-right, bottom-right, bottom-left.
        std::array<eng::Vec2, 4> corners;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, false, false, {{{500, 150}, {600, 150}, {600, 200}, {500, 200}}}},
        {"scaled", {2, 3, 1}, 0, false, false, {{{500, 50}, {700, 50}, {700, 200}, {500, 200}}}},
        // Mirrored about the pivot: the picture now extends to the left of the position.
        {"flipX", {1, 1, 1}, 0, true, false, {{{500, 150}, {400, 150}, {400, 200}, {500, 200}}}},
        {"negative x scale", {-1, 1, 1}, 0, false, false, {{{500, 150}, {400, 150}, {400, 200}, {500, 200}}}},
        {"flipY", {1, 1, 1}, 0, false, true, {{{500, 250}, {600, 250}, {600, 200}, {500, 200}}}},
        {"flipX and negative x cancel",
         {-1, 1, 1},
         0,
         true,
         false,
         {{{500, 150}, {600, 150}, {600, 200}, {500, 200}}}},
        // 90 degrees counter-clockwise in the world about the pivot: the width points up.
        {"rotated", {1, 1, 1}, 90, false, false, {{{450, 200}, {450, 100}, {500, 100}, {500, 200}}}},
    };
    for (const Case& c : cases) {
        r->transform().localScale = c.scale;
        r->transform().localRotation = c.rotation;
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        eng::DrawList list;
        eng::RenderSystem::Current().BuildFrame(list, screen);
        const auto quads = Quads(list);
        ASSERT_EQ(quads.size(), 1u) << c.what;
        const auto corners = quads[0].Corners();
        for (int i = 0; i < 4; ++i) {
            ExpectNear(corners[i], c.corners[i], eng::Cat(c.what, " corner ", i));
        }
    }

    // Wholly off screen: skipped and counted, not emitted.
    r->transform().localRotation = 0;
    r->transform().localScale = {1, 1, 1};
    r->transform().localPosition = {10, 0, 0};
    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, screen);
    EXPECT_TRUE(Quads(list).empty());
    EXPECT_EQ(eng::RenderSystem::Current().lastCulledCount(), 1);
}

TEST_F(Render, SlicedSpriteKeepsItsBorderAndShrinksItWhenTooSmall) {
    eng::Sprite sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("panel", 30, 30));
    sprite.border = {10, 10, 10, 10};
    eng::DrawList list;
    list.AddSlicedSprite(sprite, {0, 0, 100, 60});
    auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].src, (eng::Rect{0, 0, 10, 10}));
    EXPECT_EQ(quads[0].dst, (eng::Rect{0, 0, 10, 10}));
    EXPECT_EQ(quads[4].src, (eng::Rect{10, 10, 10, 10}));
    EXPECT_EQ(quads[4].dst, (eng::Rect{10, 10, 80, 40}));
    EXPECT_EQ(quads[8].dst, (eng::Rect{90, 50, 10, 10}));

    // Narrower than both borders: they share the width and the middle column goes.
    list.Clear();
    list.AddSlicedSprite(sprite, {0, 0, 10, 60});
    quads = Quads(list);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].dst, (eng::Rect{0, 0, 5, 10}));
    EXPECT_EQ(quads[1].dst, (eng::Rect{5, 0, 5, 10}));
}

// ------------------------------------------------------------------ clips and masks

TEST_F(Render, NestedClipsIntersectAndPopRestores) {
    eng::DrawList list;
    list.PushClip({2, 2, 10, 10});
    list.PushClip({6, 0, 10, 8}); // intersects to x 6..12, y 2..8
    list.AddFillRect({0, 0, 20, 20}, {1, 0, 0, 1});
    list.PopClip();
    list.AddFillRect({0, 0, 20, 20}, {0, 1, 0, 1}); // the outer clip again
    list.PopClip();
    list.PopClip(); // unmatched: ignored, it must not undo anyone else's clip
    EXPECT_EQ(list.clipDepth(), 0);
    list.AddFillRect({15, 15, 5, 5}, {0, 0, 1, 1}); // no clip

    eng::SoftwareRenderer renderer(20, 20);
    renderer.Render(list, {0, 0, 0, 1});
    const auto& img = renderer.image();
    struct Case {
        int x, y;
        eng::Rgba expected;
    };
    const eng::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    const Case cases[] = {
        {6, 2, green},  {11, 7, green}, // inside both, painted red then green on top
        {2, 2, green},  {11, 11, green}, {5, 5, green},  {6, 8, green}, // outer clip only
        {1, 1, black},  {12, 5, black},  {5, 12, black},                // outside the outer clip
        {17, 17, blue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(img.At(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    // Red shows nowhere outside the intersection: paint again without the green.
    list.Clear();
    list.PushClip({2, 2, 10, 10});
    list.PushClip({6, 0, 10, 8});
    list.AddFillRect({0, 0, 20, 20}, {1, 0, 0, 1});
    renderer.Render(list, {0, 0, 0, 1});
    int redPixels = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (renderer.image().At(x, y) == red) {
                ++redPixels;
                EXPECT_TRUE(x >= 6 && x < 12 && y >= 2 && y < 8) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(redPixels, 36);
}

TEST_F(Render, MaskedSpritesAreClippedToTheirMask) {
    MakeCamera({0, 0, 0}, 3); // 100 px per unit, origin at (400, 300)
    eng::GameObject* board = engine().CreateGameObject("Board");
    board->transform().localPosition = {1, 0, 0};
    auto* mask = board->AddComponent<eng::SpriteMask>();
    mask->size = {2, 1};

    auto* child = MakeSprite("child", {0, 0, 0});
    child->transform().SetParent(&board->transform(), false);
    child->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask;
    auto* free = MakeSprite("free", {0, 0, 0});
    free->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask; // takes the scene's mask
    MakeSprite("plain", {0, 0, 0});

    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    std::vector<eng::Rect> clips;
    for (const auto& c : list.commands()) {
        if (auto* push = std::get_if<eng::PushClipCommand>(&c)) {
            clips.push_back(push->rect);
        }
    }
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], (eng::Rect{400, 250, 200, 100})); // 2 x 1 units centred on (1, 0)
    EXPECT_EQ(clips[1], clips[0]);
    EXPECT_EQ(list.clipDepth(), 0);
    EXPECT_EQ(QuadNames(list), (std::vector<std::string>{"child", "free", "plain"}));

    // Without any mask a masked sprite has nowhere to be visible.
    mask->SetEnabled(false);
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    EXPECT_EQ(QuadNames(list), (std::vector<std::string>{"plain"}));
}

// A clip-area material crops the sprite's picture to its texture window where that part of the
// picture was (mirrored by a flip), still inside the mask that clips the sprite; a window that
// misses the sprite leaves nothing to draw.
TEST_F(Render, AClipAreaMaterialCropsTheSpriteToItsWindow) {
    MakeCamera({0, 0, 0}, 3); // 100 px per unit, origin at (400, 300)
    auto* item = MakeSprite("item", {0, 0, 0}); // 100 x 100, drawn at (350, 250)
    auto mat = std::make_shared<eng::Material>(std::string(eng::Material::ClipAreaShader));
    mat->SetFloat("_MinX", 0.2f);
    mat->SetFloat("_MaxX", 0.6f);
    mat->SetFloat("_MinY", 0.1f);
    mat->SetFloat("_MaxY", 0.5f);
    item->material = mat;
    eng::DrawList list;
    struct Case {
        bool flipX, flipY;
        eng::Rect dst;
    };
    for (const Case& c : {Case{false, false, {370, 260, 40, 40}}, Case{true, false, {390, 260, 40, 40}},
                          Case{false, true, {370, 300, 40, 40}}}) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        item->flipX = c.flipX;
        item->flipY = c.flipY;
        eng::RenderSystem::Current().BuildFrame(list, {800, 600});
        const auto quads = Quads(list);
        ASSERT_EQ(quads.size(), 1u);
        ExpectRectNear(quads[0].src, {20, 10, 40, 40}, "src");
        ExpectRectNear(quads[0].dst, c.dst, "dst");
    }
    item->flipX = item->flipY = false;

    // A board's mask still clips the cropped picture.
    eng::GameObject* board = engine().CreateGameObject("Board");
    board->AddComponent<eng::SpriteMask>()->size = {1, 1};
    item->transform().SetParent(&board->transform(), false);
    item->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    ASSERT_EQ(Quads(list).size(), 1u);
    ExpectRectNear(Quads(list)[0].dst, {370, 260, 40, 40}, "masked dst");
    const auto clipped = std::count_if(list.commands().begin(), list.commands().end(), [](const auto& c) {
        return std::holds_alternative<eng::PushClipCommand>(c);
    });
    EXPECT_EQ(clipped, 1);

    // The window opened wide draws the whole sprite; one past its edge draws nothing.
    mat->SetFloat("_MinX", 0);
    mat->SetFloat("_MinY", 0);
    mat->SetFloat("_MaxX", 1);
    mat->SetFloat("_MaxY", 1);
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    ExpectRectNear(Quads(list).at(0).dst, {350, 250, 100, 100}, "open dst");
    mat->SetFloat("_MinX", 1.2f);
    mat->SetFloat("_MaxX", 1.5f);
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    EXPECT_TRUE(Quads(list).empty());
}

// ------------------------------------------------------------------ textures, atlases, PNG

TEST_F(Render, MissingTexturesBecomeDeterministicPlaceholders) {
    log.ExpectWarning("Texture not found, using a placeholder: Sprites/UI/nothing_here");
    const eng::TextureId a = eng::Textures::Get("Sprites/UI/nothing_here");
    EXPECT_EQ(eng::Textures::Get("Sprites/UI/nothing_here"), a);
    EXPECT_EQ(log.Count("Texture not found"), 1);
    const eng::TextureInfo* info = eng::Textures::Info(a);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->placeholder);
    EXPECT_EQ(info->width, eng::Textures::kPlaceholderSize);

    const eng::Image one = eng::PlaceholderPixels("Sprites/UI/button_green", 64, 48);
    EXPECT_EQ(one, eng::PlaceholderPixels("Sprites/UI/button_green", 64, 48));
    EXPECT_NE(one, eng::PlaceholderPixels("Sprites/UI/button_red", 64, 48));
    EXPECT_EQ(one.width, 64);
    EXPECT_EQ(one.height, 48);
    // The name is written on it: white label pixels exist, and not every pixel is alike.
    EXPECT_NE(std::count(one.pixels.begin(), one.pixels.end(), eng::Rgba{255, 255, 255, 255}), 0);

    // A real texture knows its size from the file's header, before any decoding.
    const eng::TextureInfo* tiles = eng::Textures::Info(eng::Textures::Get("Sprites/tiles"));
    ASSERT_NE(tiles, nullptr);
    EXPECT_FALSE(tiles->placeholder);
    EXPECT_EQ(tiles->width, 32);
    EXPECT_EQ(tiles->height, 16);
    EXPECT_EQ(eng::Textures::Get("Sprites/tiles.png"), eng::Textures::Get("Sprites/tiles"));

    // Ids handed out before a Clear never name a texture loaded after it.
    eng::Textures::Clear();
    EXPECT_EQ(eng::Textures::Info(a), nullptr);
    EXPECT_NE(eng::Textures::Placeholder("x"), a);
}

TEST_F(Render, AtlasLooksUpFramesAndWarnsOnceForAMissingOne) {
    auto atlas = eng::SpriteAtlas::Load("Sprites/tiles.json");
    EXPECT_EQ(eng::SpriteAtlas::Load("Sprites/tiles.json"), atlas); // cached
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"box", "gem"}));
    const eng::Sprite box = atlas->GetSprite("box");
    EXPECT_EQ(box.rect, (eng::Rect{16, 0, 16, 16}));
    EXPECT_EQ(box.pivot, (eng::Vec2{0, 0}));
    EXPECT_EQ(box.border, (eng::SpriteBorder{4, 4, 4, 4}));
    EXPECT_EQ(box.pixelsPerUnit, 16);
    EXPECT_EQ(box.texture, eng::Textures::Get("Sprites/tiles"));
    EXPECT_EQ(atlas->GetSprite("gem").pivot, (eng::Vec2{0.5f, 0.5f}));

    log.ExpectWarning("Sprite 'ruby' not found in atlas 'Sprites/tiles.json', using a placeholder");
    const eng::Sprite ruby = atlas->GetSprite("ruby");
    EXPECT_TRUE(ruby.IsValid());
    EXPECT_TRUE(eng::Textures::Info(ruby.texture)->placeholder);
    EXPECT_EQ(atlas->GetSprite("ruby").texture, ruby.texture);
    EXPECT_EQ(log.Count("not found in atlas"), 1);

    // Bad frames are reported and skipped; the good ones stay usable.
    log.ExpectError("Atlas 'Bad' is malformed: sprite 'far' lies outside its 32x16 texture");
    log.ExpectError("Atlas 'Bad' is malformed: sprite 'neg' needs numbers");
    log.ExpectError("Atlas 'Bad' is malformed: sprite 'gem' appears twice");
    auto bad = eng::SpriteAtlas::FromJson("Bad", R"({"texture": "Sprites/tiles", "sprites": [
        {"name": "gem", "x": 0, "y": 0, "w": 16, "h": 16},
        {"name": "far", "x": 20, "y": 0, "w": 16, "h": 16},
        {"name": "neg", "x": 0, "y": 0, "w": -1, "h": 16},
        {"name": "gem", "x": 16, "y": 0, "w": 16, "h": 16}]})");
    EXPECT_EQ(bad->Names(), (std::vector<std::string>{"gem"}));
    EXPECT_EQ(bad->GetSprite("gem").rect.x, 0);
    log.ExpectError("Atlas 'Worse' is malformed: not a JSON object");
    EXPECT_TRUE(eng::SpriteAtlas::FromJson("Worse", "[1, 2")->Names().empty());
}

// A PNG of one colour type and depth with one filter on every row, written with zlib here so
// the decoder is checked against bytes it did not produce itself.
std::vector<uint8_t>
HandMadePng(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType,
            const std::vector<std::vector<uint8_t>>& rows, uint8_t filter, size_t bpp,
            const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extra = {}) {
    auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.push_back(static_cast<uint8_t>(v >> s));
        }
    };
    auto chunk = [&](std::vector<uint8_t>& out, const std::string& type, const std::vector<uint8_t>& data) {
        be32(out, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type.begin(), type.end());
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> raw;
    std::vector<uint8_t> prev(rows[0].size(), 0);
    for (const auto& row : rows) {
        raw.push_back(filter);
        for (size_t i = 0; i < row.size(); ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            const int p = a + b - c;
            const int paeth = (std::abs(p - a) <= std::abs(p - b) && std::abs(p - a) <= std::abs(p - c)) ? a
                              : std::abs(p - b) <= std::abs(p - c)                                       ? b
                                                                                                         : c;
            const int pred[] = {0, a, b, (a + b) / 2, paeth};
            raw.push_back(static_cast<uint8_t>(row[i] - pred[filter]));
        }
        prev = row;
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colorType, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    for (const auto& [type, data] : extra) {
        chunk(png, type, data);
    }
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

TEST_F(Render, PngWriterAndDecoderRoundTripAndRefuseDamage) {
    eng::Image image(7, 5);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.At(x, y) = {static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 51),
                              static_cast<uint8_t>((x * y * 13) & 255),
                              static_cast<uint8_t>(255 - x * y * 7)};
        }
    }
    const fs::path file = temp->path() / "round.png";
    ASSERT_TRUE(eng::WritePng(file, image));
    int w = 0, h = 0;
    ASSERT_TRUE(eng::ReadPngSize(file, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    auto decoded = eng::LoadPng(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, image);

    // Other encoders' kinds: every filter, palettes with transparency, low and high depths.
    using Rows = std::vector<std::vector<uint8_t>>;
    struct Case {
        const char* what;
        std::vector<uint8_t> png;
        std::vector<eng::Rgba> expected; // row-major, 2 x 2
    };
    const eng::Rgba k0{0, 0, 0, 255}, k255{255, 255, 255, 255};
    const Case cases[] = {
        {"grey 8, Sub", HandMadePng(2, 2, 8, 0, Rows{{0, 255}, {255, 0}}, 1, 1), {k0, k255, k255, k0}},
        {"RGB 8, Paeth",
         HandMadePng(2, 2, 8, 2, Rows{{10, 20, 30, 40, 50, 60}, {70, 80, 90, 100, 110, 120}}, 4, 3),
         {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}, {100, 110, 120, 255}}},
        {"RGBA 8, Average",
         HandMadePng(2, 2, 8, 6, Rows{{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}}, 3, 4),
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
        {"palette 2-bit with tRNS, Up",
         HandMadePng(2, 2, 2, 3, Rows{{0x60}, {0x90}}, 2, 1,
                     {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {128}}}),
         {{0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}}},
        {"grey+alpha 16",
         HandMadePng(2, 2, 16, 4, Rows{{0xFF, 0x00, 0x80, 0x00, 0, 0, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0, 0, 0}},
                     0, 4),
         {{255, 255, 255, 128}, {0, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"grey 1-bit", HandMadePng(2, 2, 1, 0, Rows{{0x80}, {0x40}}, 0, 1), {k255, k0, k0, k255}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto got = eng::DecodePng(c.png, &error);
        ASSERT_TRUE(got) << c.what << ": " << error;
        EXPECT_EQ(got->pixels, c.expected) << c.what;
    }
    // The palette case's entry 0 (red) carries the tRNS alpha.
    auto pal =
        eng::DecodePng(HandMadePng(1, 1, 8, 3, Rows{{0}}, 0, 1, {{"PLTE", {255, 0, 0}}, {"tRNS", {128}}}));
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->pixels[0], (eng::Rgba{255, 0, 0, 128}));

    // Damage is refused with a reason, never decoded into garbage.
    std::vector<uint8_t> bytes = eng::EncodePng(image);
    std::vector<uint8_t> badCrc = bytes;
    badCrc[30] ^= 0x01; // inside IHDR
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 20);
    std::vector<uint8_t> interlaced = bytes;
    interlaced[28] = 1;
    const uLong crc = crc32(0, &interlaced[12], 17);
    for (int i = 0; i < 4; ++i) {
        interlaced[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    std::vector<uint8_t> huge = HandMadePng(1, 1, 8, 0, Rows{{0}}, 0, 1);
    huge[16] = 0x7F; // width near 2^31
    const uLong hugeCrc = crc32(0, &huge[12], 17);
    for (int i = 0; i < 4; ++i) {
        huge[29 + i] = static_cast<uint8_t>(hugeCrc >> (24 - 8 * i));
    }
    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Bad bad[] = {
        {"bad CRC", badCrc, "bad CRC"},
        {"truncated", truncated, "truncated"},
        {"interlaced", interlaced, "interlaced"},
        {"huge", huge, "unsupported size"},
        {"not a PNG", {'G', 'I', 'F', '8'}, "not a PNG"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(eng::DecodePng(b.bytes, &error)) << b.what;
        EXPECT_NE(error.find(b.reason), std::string::npos) << b.what << ": " << error;
    }
}

// ------------------------------------------------------------------ text

TEST_F(Render, LinesBreakAtSpacesThenInsideLongWords) {
    const eng::HeadlessFontMetrics metrics; // 0.55 x 20 = 11 px per character
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 80, {"one two", "three"}}, // 7 characters fit in 80
        {"one\ntwo", 0, {"one", "two"}},
        {"abcdefghij", 44, {"abcd", "efgh", "ij"}}, // a word wider than the line is cut
        {"a  b", 22, {"a", "b"}},
        {"\xC3\xA9t\xC3\xA9 d\xC3\xA9j\xC3\xA0",
         44,
         {"\xC3\xA9t\xC3\xA9", "d\xC3\xA9j\xC3\xA0"}}, // by code point
        {"x\n\ny", 0, {"x", "", "y"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const auto& line : metrics.BreakLines("", 20, c.text, c.maxWidth)) {
            got.push_back(line.text);
        }
        EXPECT_EQ(got, c.lines) << c.text;
    }
    EXPECT_EQ(metrics.Measure("", 20, "one two three", 80, 1.5f), (eng::Vec2{77, 72}));

    // The block sits in the rect by both alignments; lines align inside the block.
    eng::TextCommand text{"ab\nabcd", {}, {100, 100, 200, 100}};
    text.style.size = 20;
    text.style.alignH = eng::TextAlignH::Right;
    text.style.alignV = eng::TextAlignV::Middle;
    const eng::TextLayout layout = eng::LayoutText(text, metrics);
    ASSERT_EQ(layout.lines.size(), 2u);
    ExpectNear(layout.blockOrigin, {256, 126}, "block"); // 44 x 48 at the right, centred
    EXPECT_FLOAT_EQ(layout.lines[0].x, 22);
    EXPECT_FLOAT_EQ(layout.lines[1].y, 24);
}

TEST_F(Render, TextIsRasterisedOncePerContentWhateverItsColour) {
    eng::SoftwareRenderer renderer(120, 40);
    eng::TextStyle style;
    style.size = 12;
    auto frame = [&](const std::string& s, eng::Color color) {
        eng::DrawList list;
        style.color = color;
        list.AddText(s, style, {2, 2, 116, 36});
        renderer.Render(list, {0, 0, 0, 1});
    };
    frame("Score 100", {1, 1, 1, 1});
    frame("Score 100", {1, 1, 1, 1});
    frame("Score 100", {1, 0, 0, 1}); // a colour change is a tint, not a new raster
    EXPECT_EQ(renderer.textRasterisations(), 1);
    int red = 0, white = 0;
    for (const auto& p : renderer.image().pixels) {
        red += p.r > 128 ? 1 : 0;
        white += p.r > 128 && p.g > 128 ? 1 : 0;
    }
    EXPECT_GT(red, 50); // the text landed on the frame, in its new colour
    EXPECT_EQ(white, 0);
    frame("Score 101", {1, 1, 1, 1});
    EXPECT_EQ(renderer.textRasterisations(), 2);

    // The bound: the least recently used raster goes first.
    eng::LruCache<std::string, int> cache(2);
    cache.Insert("a", 1);
    cache.Insert("b", 2);
    ASSERT_NE(cache.Find("a"), nullptr); // a is now the most recent
    cache.Insert("c", 3);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_NE(cache.Find("a"), nullptr);
    EXPECT_NE(cache.Find("c"), nullptr);
    EXPECT_EQ(cache.evictions(), 1);
}

// ------------------------------------------------------------------ frame assembly

TEST_F(Render, OverlaysFollowTheWorldAndMayRemoveEachOther) {
    MakeCamera({0, 0, 0}, 3);
    MakeSprite("world", {0, 0, 0});
    eng::RenderSystem& rs = eng::RenderSystem::Current();
    std::vector<std::string> calls;
    int second = 0;
    rs.AddOverlayProvider([&](eng::DrawList& list, eng::Vec2 size) {
        calls.push_back("first");
        list.AddFillRect({0, 0, size.x, 10}, {1, 1, 1, 1});
        rs.RemoveOverlayProvider(second); // a window closing another's canvas
    });
    second = rs.AddOverlayProvider([&](eng::DrawList&, eng::Vec2) { calls.push_back("second"); });
    eng::DrawList list;
    rs.BuildFrame(list, {800, 600});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    ASSERT_EQ(list.size(), 3u); // background, the sprite, then the overlay's bar
    EXPECT_TRUE(std::holds_alternative<eng::QuadCommand>(list.commands()[1]));
    EXPECT_EQ(std::get<eng::FillRectCommand>(list.commands()[2]).rect, (eng::Rect{0, 0, 800, 10}));

    eng::HeadlessRenderer headless;
    headless.Render(list, {0, 0, 0, 1});
    EXPECT_EQ(headless.lastCounts().quads, 1);
    EXPECT_EQ(headless.lastCounts().fills, 2);
    EXPECT_EQ(headless.lastFrame().commands(), list.commands());
}

TEST_F(Render, PreDrawWorkRunsBeforeEachDrawOnlyAndMayRemoveWork) {
    MakeCamera({0, 0, 0}, 3); // 100 px per unit, origin at (400, 300)
    eng::SpriteRenderer* sprite = MakeSprite("moved", {0, 0, 0});
    eng::RenderSystem& rs = eng::RenderSystem::Current();
    std::vector<std::string> calls;
    int second = 0;
    // What the work moves is drawn where it put it, in the same frame.
    const int first = rs.AddPreDraw([&] {
        calls.push_back("first");
        sprite->transform().localPosition = {1, 0, 0};
        rs.RemovePreDraw(second);
    });
    second = rs.AddPreDraw([&] { calls.push_back("second"); });
    engine().Step(0.1f);
    EXPECT_TRUE(calls.empty()) << "a step that draws nothing does none of the work";

    eng::DrawList list;
    rs.BuildFrame(list, {800, 600});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    ASSERT_EQ(Quads(list).size(), 1u);
    EXPECT_NEAR(Quads(list)[0].center.x, 500.0f, 1e-3f);

    rs.RemovePreDraw(first);
    rs.BuildFrame(list, {800, 600});
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Render, CameraBlurDrawsTheWorldAgainShiftedAndLeavesTheOverlaysSharp) {
    eng::Camera* camera = MakeCamera({0, 0, 0}, 3);
    MakeSprite("world", {0, 0, 0});
    eng::RenderSystem& rs = eng::RenderSystem::Current();
    rs.AddOverlayProvider([](eng::DrawList& list, eng::Vec2 size) { list.AddFillRect({0, 0, size.x, 10}, {1, 1, 1, 1}); });
    auto* blur = camera->gameObject().AddComponent<eng::CameraBlur>();
    const eng::Vec2 screen{800, 720};
    eng::DrawList list;
    rs.BuildFrame(list, screen);
    EXPECT_EQ(list.size(), 3u) << "a blur of size 0 draws nothing more";

    blur->blurSize = 2; // 4 pixels at 720 pixels high
    rs.BuildFrame(list, screen);
    constexpr size_t world = 2; // the background and the sprite, each copy with its background
    ASSERT_EQ(list.size(), world * (1 + eng::CameraBlur::Taps) + 1);
    const auto sharp = std::get<eng::QuadCommand>(list.commands()[1]);
    float widest = 0;
    for (int tap = 0; tap < eng::CameraBlur::Taps; ++tap) {
        const auto& fill = std::get<eng::FillRectCommand>(list.commands()[world * (tap + 1)]);
        const auto& quad = std::get<eng::QuadCommand>(list.commands()[world * (tap + 1) + 1]);
        const float alpha = 1.0f / static_cast<float>(tap + 2);
        EXPECT_NEAR(fill.color.a, alpha, 1e-6f) << "copy " << tap;
        EXPECT_NEAR(quad.color.a, alpha, 1e-6f) << "copy " << tap;
        const float dx = quad.dst.x - sharp.dst.x, dy = quad.dst.y - sharp.dst.y;
        EXPECT_NEAR(fill.rect.x, dx, 1e-4f) << "the background moves with its copy";
        EXPECT_EQ(quad.dst.width, sharp.dst.width);
        widest = std::max(widest, std::sqrt(dx * dx + dy * dy));
    }
    EXPECT_NEAR(widest, blur->Radius(screen.y), 1e-3f);
    EXPECT_NEAR(widest, 4.0f, 1e-3f);
    EXPECT_EQ(std::get<eng::FillRectCommand>(list.commands().back()).rect, (eng::Rect{0, 0, 800, 10}))
        << "the overlay comes last, once, unshifted";

    blur->SetEnabled(false);
    rs.BuildFrame(list, screen);
    EXPECT_EQ(list.size(), 3u);

    // In pixels: a hard edge becomes a ramp.
    eng::DrawList edge;
    edge.AddFillRect({0, 0, 80, 20}, {0, 0, 0, 1});
    edge.AddFillRect({40, 0, 40, 20}, {1, 1, 1, 1});
    eng::CameraBlur::Apply(edge, 0, 6);
    eng::SoftwareRenderer renderer(80, 20);
    renderer.Render(edge, {0, 0, 0, 1});
    auto at = [&](int x) { return static_cast<int>(renderer.image().At(x, 10).r); };
    // Far from the edge the dark side stays dark; the bright side is faded by the background
    // blended into every copy (the look the header describes), and the edge is a ramp.
    EXPECT_LE(at(20), 2);
    EXPECT_GT(at(60), 100);
    EXPECT_GT(at(60), at(36) + 60);
    for (int x = 31; x < 49; ++x) {
        EXPECT_LE(at(x - 1), at(x)) << "the ramp rises across the edge at x " << x;
    }
}

// Compares a software-rendered scene with tests/data/render/scene.png. To regenerate the
// reference after an intended change, run the test with RUNEWICK_UPDATE_RENDER_REFERENCE=1,
// look at the new picture, and commit it.
TEST_F(Render, SoftwareFrameMatchesTheReferencePicture) {
    eng::Camera* camera = MakeCamera({0, 0, 0}, 2.5f); // 160 x 120: 24 pixels per unit
    camera->backgroundColor = {0.1f, 0.12f, 0.2f, 1};
    auto atlas = eng::SpriteAtlas::Load("Sprites/tiles.json"); // 16 px per unit: 1.5 x

    auto place = [&](const char* name, eng::Sprite sprite, eng::Vec3 at) {
        auto* r = engine().CreateGameObject(name)->AddComponent<eng::SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->transform().localPosition = at;
        return r;
    };
    for (int i = 0; i < 4; ++i) {
        auto* r = place("box", atlas->GetSprite("box"), {-3 + 1.1f * static_cast<float>(i), -2.2f, 0});
        r->sortingLayerName = "Grid_embelishments";
    }
    auto* gem = place("gem", atlas->GetSprite("gem"), {-1.5f, 0.5f, 0});
    gem->sortingLayerName = "Chips";
    auto* turned = place("turned", atlas->GetSprite("gem"), {0, 0.5f, 0});
    turned->sortingLayerName = "Chips";
    turned->transform().localRotation = 30;
    turned->transform().localScale = {1.5f, 1.5f, 1};
    turned->color = {0.5f, 1, 0.5f, 0.8f};
    auto* ghost = place(
        "ghost", eng::Sprite::FromTexture(eng::Textures::Placeholder("Sprites/ghost", 48, 48), "ghost", 24),
        {2, 0.3f, 0});
    ghost->sortingLayerName = "Chips";
    ghost->sortingOrder = -1;
    ghost->flipX = true;
    // A masked gem, half outside its mask.
    eng::GameObject* window = engine().CreateGameObject("window");
    window->transform().localPosition = {2.2f, -1.6f, 0};
    window->AddComponent<eng::SpriteMask>()->size = {1.2f, 1.2f};
    auto* masked = place("masked", atlas->GetSprite("gem"), {2.6f, -1.3f, 0});
    masked->transform().SetParent(&window->transform());
    masked->maskInteraction = eng::SpriteMaskInteraction::VisibleInsideMask;
    masked->sortingLayerName = "TopEffects";

    eng::RenderSystem::Current().AddOverlayProvider([](eng::DrawList& list, eng::Vec2 size) {
        list.AddFillRect({0, 0, size.x, 14}, {0, 0, 0, 0.5f});
        eng::TextStyle style;
        style.size = 10;
        style.color = {1, 0.9f, 0.4f, 1};
        style.alignH = eng::TextAlignH::Center;
        list.AddText("Moves 12", style, {0, 1, size.x, 12});
    });

    eng::SoftwareRenderer renderer(160, 120);
    renderer.sampling = eng::SoftwareRenderer::Sampling::Nearest;
    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, renderer.size());
    renderer.Render(list, {0, 0, 0, 1});

    ASSERT_EQ(renderer.image().width, 160);
    ASSERT_EQ(renderer.image().height, 120);
    // Small differences (rounding on another compiler) are tolerated, a changed picture is not.
    rwtest::ExpectMatchesReference(renderer.image(), kRenderData / "scene.png", "RUNEWICK_UPDATE_RENDER_REFERENCE",
                                   "render_scene_actual.png", {8, 40});
}

} // namespace
