/*
 * Exercises particle emission, ageing, curves and drawing, along with sprite outlines and the
 * loading of both components from templates. A test sets a component's public fields, calls Play,
 * and advances time either by hand with Simulate or through the engine's frames with Step. It then
 * reads the live particles, or has RenderSystem build a draw list and inspects the commands in
 * their order. Textures and sorting layers are static state shared between tests, so the fixture
 * resets them on both sides of a test.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTemplates.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace {

class Particles : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the static resets in SetUp and
        // TearDown both run between the two base calls.
        EngineTest::SetUp();
        eng::Textures::Clear();
        eng::SortingLayers::Reset();
    }
    void TearDown() override {
        eng::Textures::Clear();
        eng::SortingLayers::Reset();
        EngineTest::TearDown();
    }

    // Made stopped, with a fixed seed, stepped by hand.
    eng::ParticleSystem* MakeSystem(eng::Vec3 at = {0, 0, 0}) {
        auto* p = engine().CreateGameObject("Sparks")->AddComponent<eng::ParticleSystem>();
        p->transform().localPosition = at;
        p->playOnAwake = false;
        // A fixed seed makes a failing run repeat exactly; the determinism test overrides it with
        // seeds of its own.
        p->randomSeed = 7;
        return p;
    }

    eng::Camera* MakeCamera() {
        eng::GameObject* o = engine().CreateGameObject("Camera");
        o->tag = "MainCamera";
        // With x and y at zero the world origin lands at pixel (400, 300), so world (1, 0) is at
        // (460, 300). The pixel positions expected in the tests below rest on this.
        o->transform().localPosition = {0, 0, -10};
        auto* camera = o->AddComponent<eng::Camera>();
        camera->orthographicSize = 5; // 60 pixels per unit on 800 x 600
        return camera;
    }

    // The camera's background is itself a fill, so a frame without particles still counts 1.
    static int Fills(const eng::DrawList& list) {
        int n = 0;
        for (const auto& c : list.commands()) {
            n += std::holds_alternative<eng::FillRectCommand>(c) ? 1 : 0;
        }
        return n;
    }
    // Returns copies in drawing order, so the result stays usable after the list is rebuilt for
    // another frame.
    static std::vector<eng::QuadCommand> Quads(const eng::DrawList& list) {
        std::vector<eng::QuadCommand> out;
        for (const auto& c : list.commands()) {
            if (auto* q = std::get_if<eng::QuadCommand>(&c)) {
                out.push_back(*q);
            }
        }
        return out;
    }
};

TEST_F(Particles, RateEmitsItsCountOverTimeWhateverTheStepAndBurstsFireOncePerCycle) {
    struct Case {
        const char* what;
        float rate;
        std::vector<eng::ParticleBurst> bursts;
        std::vector<float> steps;
        int expected;
    };
    // With 10 a second, 0.35 s is worth 3.5: three are born and the half carries over, so 0.65 s
    // adds 6.5 + 0.5 = 7, giving 10. In the burst cases time reaches 0.25 (5 born), 0.75 (3 more,
    // 8) and 1.25, where the cycle that began at 1 fires its first burst again (13).
    const Case cases[] = {
        {"fractions carry between steps", 10, {}, {0.35f, 0.65f}, 10},
        {"small steps", 10, {}, std::vector<float>(60, 1.0f / 60), 10},
        {"one long step crosses cycles", 4, {}, {2.5f}, 10},
        {"burst at the start and mid-cycle", 0, {{0, 5}, {0.5f, 3}}, {0.25f, 0.5f}, 8},
        {"bursts again in the next cycle", 0, {{0, 5}, {0.5f, 3}}, {0.25f, 0.5f, 0.5f}, 13},
    };
    for (const Case& c : cases) {
        eng::ParticleSystem* p = MakeSystem();
        p->rateOverTime = c.rate;
        p->bursts = c.bursts;
        // Far longer than any case runs, so nothing dies and the live count equals the number
        // emitted.
        p->startLifetime = 100;
        // Cycles last one second. Looping keeps its default, and the cases that run past one
        // second depend on it being on.
        p->duration = 1;
        p->Play();
        for (float dt : c.steps) {
            p->Simulate(dt);
        }
        EXPECT_EQ(p->particleCount(), c.expected) << c.what;
        engine().Destroy(&p->gameObject());
    }

    // The cap drops spawns above it.
    eng::ParticleSystem* capped = MakeSystem();
    // Half a second at this rate asks for 50 particles, of which the cap lets 7 live.
    capped->rateOverTime = 100;
    capped->maxParticles = 7;
    capped->startLifetime = 100;
    capped->Play();
    capped->Simulate(0.5f);
    EXPECT_EQ(capped->particleCount(), 7);
}

TEST_F(Particles, ParticlesExpireAtTheirLifetimeAndMoveUnderGravity) {
    eng::ParticleSystem* p = MakeSystem({1, 2, 0});
    p->rateOverTime = 0;
    p->bursts = {{0, 1}};
    p->looping = false;
    // Longer than the test, and not looping, so the single burst cannot fire a second time.
    p->duration = 10;
    p->startLifetime = 0.5f;
    p->startSpeed = 2;
    p->direction = 0;
    // No spread and direction 0 send the particle straight along +x, which leaves no randomness in
    // the expected positions.
    p->spread = 0;
    p->gravity = {0, -10};
    p->Play();
    p->Simulate(0.01f); // born at age 0 in this step
    ASSERT_EQ(p->particleCount(), 1);
    // Still at the system's own x: a particle does not move in the step that bears it.
    EXPECT_FLOAT_EQ(p->particles()[0].position.x, 1);
    p->Simulate(0.2f);
    ASSERT_EQ(p->particleCount(), 1);
    // Read only before the next Simulate, which may move or erase the particle this refers to.
    const eng::Particle& q = p->particles()[0];
    // 0.2 s at speed 2 adds 0.4 to the starting x of 1.
    EXPECT_NEAR(q.position.x, 1.4f, 1e-4f);
    // Gravity has to reach the position within this same step. Moving by the old velocity first,
    // whose y was 0, would leave y at 2 and fail.
    EXPECT_LT(q.position.y, 2);
    EXPECT_NEAR(q.velocity.y, -2, 1e-4f);
    p->Simulate(0.29f);
    EXPECT_EQ(p->particleCount(), 1) << "age 0.49 of 0.5";
    // Brings the age to 0.51, past the lifetime of 0.5.
    p->Simulate(0.02f);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(Particles, StopReportsOnceWhenTheLastParticleHasDied) {
    // Shared by both systems below, so the counts add up: 1 after the one-shot, 2 after the
    // looping one.
    int reports = 0;
    // A one-shot ends its emission by itself.
    eng::ParticleSystem* shot = MakeSystem();
    shot->looping = false;
    shot->duration = 0.5f;
    shot->rateOverTime = 10;
    shot->startLifetime = 1;
    shot->onStopped = [&] { ++reports; };
    shot->Play();
    // One second in all. Emission ended at 0.5, but a particle born just before that lives until
    // about 1.5.
    for (int i = 0; i < 60; ++i) {
        shot->Simulate(1.0f / 60);
    }
    EXPECT_FALSE(shot->isEmitting());
    EXPECT_TRUE(shot->isPlaying()) << "particles born late in the cycle still live";
    EXPECT_EQ(reports, 0);
    // Runs on to about 1.67 s, after the last possible death.
    for (int i = 0; i < 40; ++i) {
        shot->Simulate(1.0f / 60);
    }
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(shot->isPlaying());
    // A further step after the end must not report again.
    shot->Simulate(1.0f);
    EXPECT_EQ(reports, 1);

    // A looping system reports after Stop, once its particles have run out; a clearing stop
    // reports in the next step; the report may destroy the object.
    eng::ParticleSystem* loop = MakeSystem();
    loop->startLifetime = 0.3f;
    loop->onStopped = [&] {
        ++reports;
        // This runs inside the system's own Simulate, so the component has to remain usable until
        // that call returns.
        engine().Destroy(&loop->gameObject());
    };
    loop->Play();
    loop->Simulate(0.5f);
    // The step outlasts the 0.3 s lifetime, yet particles remain because a looping system keeps
    // emitting.
    ASSERT_GT(loop->particleCount(), 0);
    loop->Stop(true);
    EXPECT_EQ(loop->particleCount(), 0);
    EXPECT_EQ(reports, 1);
    loop->Simulate(0.01f);
    EXPECT_EQ(reports, 2);
    // Lets the engine run a frame after the object was destroyed from its own callback.
    Step();

    // Stepped by the engine's frame once it plays on awake.
    auto* awake = engine().CreateGameObject("Awake")->AddComponent<eng::ParticleSystem>();
    awake->rateOverTime = 60;
    // At 60 a second this is about one particle a frame, so near 30; the range below leaves room
    // for the starting frame and rounding.
    Step(30);
    EXPECT_GE(awake->particleCount(), 28);
    EXPECT_LE(awake->particleCount(), 31);
}

TEST_F(Particles, ColourAndSizeFollowTheirCurvesOverLife) {
    // The keys are out of order on purpose and must be put in order of time. Both notations
    // appear: four comma-separated channels, and hex whose last pair 80 is an alpha of 128/255.
    auto gradient = eng::ColorGradient::Parse("1:0,0,1,0; 0:1,0,0,1; 0.5:#00FF0080");
    ASSERT_TRUE(gradient);
    auto size = eng::FloatCurve::Parse("0:1;1:0.5");
    ASSERT_TRUE(size);
    // Three channels are refused: the comma form needs its alpha.
    EXPECT_FALSE(eng::ColorGradient::Parse("0:1,0,0"));
    EXPECT_FALSE(eng::FloatCurve::Parse("half"));

    eng::ParticleSystem* p = MakeSystem();
    p->colorOverLifetime = *gradient;
    p->sizeOverLifetime = *size;
    p->startColor = {1, 1, 1, 0.5f};
    p->startSize = 2;
    struct Case {
        float life;
        eng::Color color;
        float size;
    };
    // At 0.25, half-way between the red and green keys, the colour is (0.5, 0.5, 0). Its alpha is
    // the mean of 1 and 128/255, times the start alpha of 0.5, and the size is 2 x 0.875 = 1.75.
    // Lives of -1 and 2 take the values of the end keys.
    const Case cases[] = {
        {-1, {1, 0, 0, 0.5f}, 2},     {0, {1, 0, 0, 0.5f}, 2},
        {0.25f, {0.5f, 0.5f, 0, 0.5f * (1 + 128 / 255.0f) / 2}, 1.75f},
        {0.5f, {0, 1, 0, 0.5f * 128 / 255.0f}, 1.5f},
        {1, {0, 0, 1, 0}, 1},         {2, {0, 0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        eng::Particle q;
        // A lifetime of 1 makes the age equal to the fraction of life.
        q.lifetime = 1;
        q.age = c.life;
        q.color = p->startColor;
        const eng::Color got = p->ColorOf(q);
        EXPECT_NEAR(got.r, c.color.r, 1e-3f) << c.life;
        EXPECT_NEAR(got.g, c.color.g, 1e-3f) << c.life;
        EXPECT_NEAR(got.b, c.color.b, 1e-3f) << c.life;
        EXPECT_NEAR(got.a, c.color.a, 1e-3f) << c.life;
        EXPECT_NEAR(p->SizeOf(q), c.size, 1e-4f) << c.life;
    }
}

TEST_F(Particles, SameSeedSameParticlesAndTheShapeBoundsThem) {
    auto run = [&](uint64_t seed, eng::ParticleShape shape) {
        eng::ParticleSystem* p = MakeSystem({3, 0, 0});
        p->randomSeed = seed;
        p->shape = shape;
        p->shapeRadius = 0.5f;
        p->shapeSprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("area", 200, 100), "area");
        // Without speed the particles stay where they were born, so their positions show the shape
        // itself.
        p->startSpeed = 0;
        // Over the half second simulated below this gives the 100 particles expected from a run.
        p->rateOverTime = 200;
        p->Play();
        p->Simulate(0.5f);
        std::vector<eng::Vec2> at;
        for (const eng::Particle& q : p->particles()) {
            at.push_back(q.position);
        }
        engine().Destroy(&p->gameObject());
        return at;
    };
    const auto a = run(11, eng::ParticleShape::Circle);
    const auto b = run(11, eng::ParticleShape::Circle);
    // Has to stop the test on a mismatch, since the loop indexes both vectors by the size of the
    // first.
    ASSERT_EQ(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    bool spread = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x);
        EXPECT_FLOAT_EQ(a[i].y, b[i].y);
        const float dx = a[i].x - 3, dy = a[i].y;
        EXPECT_LE(dx * dx + dy * dy, 0.25f + 1e-4f);
        // Wants at least one particle more than 0.1 from the centre; a shape that put them all on
        // one point would pass the bounds check alone.
        spread |= dx * dx + dy * dy > 0.01f;
    }
    EXPECT_TRUE(spread);
    // The sprite's rect (2 x 1 units at 100 pixels per unit, pivot at its centre).
    for (const eng::Vec2& q : run(5, eng::ParticleShape::Sprite)) {
        // The system stands at x 3, so the area spans 3 - 1 to 3 + 1 across and -0.5 to 0.5 up.
        EXPECT_GE(q.x, 2.0f);
        EXPECT_LE(q.x, 4.0f);
        EXPECT_GE(q.y, -0.5f);
        EXPECT_LE(q.y, 0.5f);
    }
}

TEST_F(Particles, DrawListCarriesParticlesSortedAmongSprites) {
    MakeCamera();
    auto* back = engine().CreateGameObject("Back")->AddComponent<eng::SpriteRenderer>();
    back->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("back", 100, 100), "back");
    back->sortingOrder = 0;
    auto* front = engine().CreateGameObject("Front")->AddComponent<eng::SpriteRenderer>();
    front->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("front", 100, 100), "front");
    front->sortingOrder = 2;

    eng::ParticleSystem* sparks = MakeSystem({1, 0, 0});
    // Between the two sprites, though this system is created last, so the sorting order and not
    // creation has to place it.
    sparks->sortingOrder = 1;
    sparks->bursts = {{0, 3}};
    sparks->rateOverTime = 0;
    sparks->startSpeed = 0;
    sparks->startSize = 0.5f;
    sparks->startColor = {1, 0.5f, 0, 1};
    sparks->colorOverLifetime = *eng::ColorGradient::Parse("0:1,1,1,1;1:1,1,1,0");
    sparks->Play();
    sparks->Simulate(0.01f); // born
    sparks->Simulate(0.5f);  // half-way through a life of 1

    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    // background, back quad, three sparks, front quad
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(std::holds_alternative<eng::QuadCommand>(list.commands()[1]));
    for (size_t i = 2; i < 5; ++i) {
        const auto* spark = std::get_if<eng::FillRectCommand>(&list.commands()[i]);
        ASSERT_NE(spark, nullptr) << i;
        // World x 1 is pixel 460, and a size of 0.5 units is 30 pixels, so the corner lies 15 left
        // of and above the centre.
        EXPECT_NEAR(spark->rect.x, 460 - 15, 1e-3f);
        EXPECT_NEAR(spark->rect.y, 300 - 15, 1e-3f);
        EXPECT_NEAR(spark->rect.width, 30, 1e-3f);
        // Start alpha 1 times the gradient's 0.5 at mid-life.
        EXPECT_NEAR(spark->color.a, 0.5f, 1e-3f);
        EXPECT_NEAR(spark->color.g, 0.5f, 1e-3f);
    }
    EXPECT_TRUE(std::holds_alternative<eng::QuadCommand>(list.commands()[5]));
    EXPECT_EQ(eng::RenderSystem::Current().lastParticleCount(), 3);

    // With a sprite, quads of its texture; a hidden system draws nothing.
    sparks->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("spark", 20, 10), "spark");
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 5u);
    // Quads 1 to 3 are the sparks, between the back and front sprites; this is the middle one.
    EXPECT_EQ(quads[2].texture, sparks->sprite.texture);
    // The 20 x 10 texture keeps its proportions: 30 pixels wide makes 15 high.
    EXPECT_NEAR(quads[2].dst.height, 15, 1e-3f);
    sparks->gameObject().SetActive(false);
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    EXPECT_EQ(Quads(list).size(), 2u);
    // The one fill left is the camera's background.
    EXPECT_EQ(Fills(list), 1);
}

// Inside a UI canvas a system draws with the canvas, over the world, where its object sits on
// the screen; the world pass leaves it out.
TEST_F(Particles, SystemsInsideACanvasDrawWithTheInterface) {
    MakeCamera();
    eng::GameObject* ui = engine().CreateGameObject("UI");
    ui->AddComponent<eng::Canvas>();
    eng::ParticleSystem* embers = MakeSystem();
    embers->transform().SetParent(&ui->transform(), false);
    // Set before the first step, because the burst is born at the position the object has then.
    embers->transform().localPosition = {10, 20, 0};
    embers->bursts = {{0, 2}};
    embers->rateOverTime = 0;
    embers->startSpeed = 0;
    embers->startSize = 4;
    embers->Play();
    embers->Simulate(0.01f);
    ASSERT_EQ(embers->particleCount(), 2);
    const eng::Vec3 at = embers->transform().position(); // where they were born

    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    EXPECT_EQ(eng::RenderSystem::Current().lastParticleCount(), 0) << "drawn in the world too";
    const eng::Vec2 screen = eng::Canvas::OverlayWorldToScreen(at);
    int sparks = 0;
    for (const auto& c : list.commands()) {
        // Picks the embers out from the background fill by width: on this canvas size 4 is 4
        // pixels, where the world camera would make it 240.
        if (const auto* fill = std::get_if<eng::FillRectCommand>(&c); fill && fill->rect.width == 4) {
            EXPECT_NEAR(fill->rect.x + 2, screen.x, 1e-3f);
            EXPECT_NEAR(fill->rect.y + 2, screen.y, 1e-3f);
            ++sparks;
        }
    }
    // Needed because the loop above checks nothing if no fill matches.
    EXPECT_EQ(sparks, 2);
}

TEST_F(Particles, OutlineDrawsTheSilhouetteInEightDirectionsUnderTheSprite) {
    MakeCamera();
    auto* r = engine().CreateGameObject("Piece")->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder("piece", 100, 100), "piece");
    r->transform().localScale = {2, 2, 1}; // 120 screen pixels for 100 texture pixels: 6 for 5
    r->outlineWidth = 5;
    r->outlineColor = {1, 0.8f, 0, 1};
    // Half transparent, to show that the outline's alpha is multiplied by the sprite's: 1 x 0.5.
    r->color = {1, 1, 1, 0.5f};
    eng::DrawList list;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 9u);
    // Last in the list, so it is painted over its eight silhouettes.
    const eng::QuadCommand& sprite = quads.back();
    EXPECT_FALSE(sprite.silhouette);
    // Start beyond any real offset, so the first silhouette replaces all four. They end up as the
    // furthest shift along each axis.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(quads[i].silhouette) << i;
        EXPECT_NEAR(quads[i].color.g, 0.8f, 1e-4f);
        EXPECT_NEAR(quads[i].color.a, 0.5f, 1e-4f) << "fades with the sprite";
        minX = std::min(minX, quads[i].dst.x - sprite.dst.x);
        maxX = std::max(maxX, quads[i].dst.x - sprite.dst.x);
        minY = std::min(minY, quads[i].dst.y - sprite.dst.y);
        maxY = std::max(maxY, quads[i].dst.y - sprite.dst.y);
    }
    EXPECT_NEAR(minX, -6, 1e-3f);
    EXPECT_NEAR(maxX, 6, 1e-3f);
    EXPECT_NEAR(minY, -6, 1e-3f);
    EXPECT_NEAR(maxY, 6, 1e-3f);

    // In pixels: the ring is the outline colour, the middle the sprite's own.
    eng::SoftwareRenderer software(800, 600);
    // Opaque again, so the ring's pixel shows the pure outline colour with no background blended
    // in.
    r->color = {1, 1, 1, 1};
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    software.Render(list, {0, 0, 0, 1});
    // The sprite's left edge is at 400 - 60 = 340. Pixel 337 is outside it but within the 6 pixel
    // ring.
    const eng::Rgba ring = software.image().At(400 - 60 - 3, 300);
    EXPECT_EQ(ring.r, 255);
    // 0.8 x 255.
    EXPECT_EQ(ring.g, 204);
    EXPECT_EQ(ring.b, 0);

    r->outlineWidth = 0;
    eng::RenderSystem::Current().BuildFrame(list, {800, 600});
    // A width of 0 adds no silhouettes, which leaves the sprite's own quad.
    EXPECT_EQ(Quads(list).size(), 1u);
}

TEST_F(Particles, TemplatesSetEveryField) {
    eng::ComponentTypeRegistry registry;
    eng::RegisterRenderComponents(registry);
    auto tmpl = eng::Templates::Parse("Inline", R"(<template>
        <object name="Embers">
          <component type="ParticleSystem" playOnAwake="false" looping="false" duration="2"
            rateOverTime="5" bursts="0:4;1:2" maxParticles="50" startLifetime="0.7" startSpeed="3"
            startSize="0.2" startColor="1,0.5,0,1" direction="45" spread="30" gravity="0,-1"
            colorOverLifetime="0:1,1,1,1;1:1,1,1,0" sizeOverLifetime="0:1;1:0" shape="Circle"
            shapeRadius="0.25" sprite="Sprites/Fx/spark" sortingLayerName="UI" sortingOrder="3"
            randomSeed="9"/>
          <component type="SpriteRenderer" sprite="Sprites/Fx/piece" outlineWidth="2"
            outlineColor="1,1,0,1"/>
        </object>
    </template>)");
    ASSERT_TRUE(tmpl);
    // The sprite paths have no files behind them, so loading warns and uses placeholders; that is
    // why the sprite checked below is still valid. The expectation is set before Instantiate,
    // which causes the warning.
    log.ExpectWarning(std::string(eng::Textures::MissingText));
    eng::GameObject* o = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    ASSERT_NE(o, nullptr);
    auto* p = o->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->playOnAwake);
    EXPECT_FALSE(p->looping);
    EXPECT_EQ(p->bursts, (std::vector<eng::ParticleBurst>{{0, 4}, {1, 2}}));
    EXPECT_EQ(p->maxParticles, 50);
    EXPECT_FLOAT_EQ(p->gravity.y, -1);
    EXPECT_EQ(p->colorOverLifetime.keys.size(), 2u);
    EXPECT_EQ(p->shape, eng::ParticleShape::Circle);
    EXPECT_TRUE(p->sprite.IsValid());
    EXPECT_EQ(p->sortingOrder, 3);
    EXPECT_EQ(p->randomSeed, 9u);
    auto* r = o->GetComponent<eng::SpriteRenderer>();
    EXPECT_FLOAT_EQ(r->outlineWidth, 2);
    EXPECT_FLOAT_EQ(r->outlineColor.b, 0);
    Step();
    // Checked after a frame, to show that playOnAwake="false" was in force before the component
    // could start playing.
    EXPECT_FALSE(p->isPlaying());

    eng::GameObject* copy = eng::Templates::Clone(*o, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    // Clone has to carry over list and curve fields as well as plain numbers.
    EXPECT_EQ(copy->GetComponent<eng::ParticleSystem>()->bursts, p->bursts);
    EXPECT_EQ(copy->GetComponent<eng::ParticleSystem>()->colorOverLifetime, p->colorOverLifetime);
}

} // namespace
