/*
 * Drives the castle scene's glow, outline and arrow effects over short fixed frames and checks the
 * colours, emission and object states they leave behind. The fixture builds bare objects in code;
 * the tests then raise window events through the shared EventManager, or call the outline manager
 * directly, step the engine and read the result off the particle system or sprite renderer. Step
 * counts matter: they place a check inside or beyond a fade, a delay or a pulse phase. The last
 * test builds the components from an inline template instead, so it covers attributes and
 * references rather than motion.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "castles/effects/EffectsTemplates.h"
#include "castles/effects/SpriteOutlineManager.h"
#include "castles/effects/UIParticlesSwitcher.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/UiTemplates.h"
#include "tutorials/ArrowScript.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

namespace {

using rw::castles::SpriteOutlineManager;
using rw::castles::UIParticlesSwitcher;
using rw::core::EventManager;

constexpr float kDt = 1.0f / 100;

class CastleEffects : public rwtest::EngineTest {
protected:
    // The texture store is reached through static calls, not through the engine, so the
    // placeholders made by MakePiece are dropped here and do not carry over to the next test.
    void TearDown() override {
        eng::Textures::Clear();
        EngineTest::TearDown();
    }
    void ShowWindow() { EventManager::Current().CallOnShowWindowEvent(nullptr); }
    void HideWindow() { EventManager::Current().CallOnHideWindowEvent(nullptr); }

    // The switcher wakes after its effect is set up, as on a template.
    UIParticlesSwitcher* MakeSwitched(eng::ParticleColorMode mode, eng::Color a, eng::Color b) {
        eng::GameObject* o = engine().CreateGameObject("Glow");
        // The object stays inactive until both components are in place and the colours are set;
        // activating it last is what lets them wake with these values.
        o->SetActive(false);
        auto* p = o->AddComponent<eng::ParticleSystem>();
        p->startColorMode = mode;
        p->startColor = a;
        p->startColorMax = b;
        auto* s = o->AddComponent<UIParticlesSwitcher>();
        o->SetActive(true);
        return s;
    }

    // Each piece gets a texture of its own name, so a test can tell whose shape an ember copy
    // took. The order matters too, as a glow is expected one sorting order above its piece.
    eng::SpriteRenderer* MakePiece(const std::string& name, int order) {
        auto* r = engine().CreateGameObject(name)->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Sprite::FromTexture(eng::Textures::Placeholder(name, 50, 50), name);
        r->sortingOrder = order;
        return r;
    }
};

// Both ends of the range shrink by the same factor, 1 to 0.5 and 0.6 to 0.3, and the unchanged red
// shows that only alpha moves. The switcher keeps its default settings, so the default factor of
// one half is pinned here as well.
TEST_F(CastleEffects, TwoColourEffectDimsWhileAWindowIsOpenAndComesBack) {
    UIParticlesSwitcher* s = MakeSwitched(eng::ParticleColorMode::TwoColors, {1, 0, 0, 1}, {0, 1, 0, 0.6f});
    auto* p = s->gameObject().GetComponent<eng::ParticleSystem>();
    ShowWindow();
    Step(30, kDt);
    EXPECT_NEAR(p->startColor.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p->startColorMax.a, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(p->startColor.r, 1);
    HideWindow();
    Step(30, kDt);
    EXPECT_NEAR(p->startColor.a, 1, 1e-4f);
    EXPECT_NEAR(p->startColorMax.a, 0.6f, 1e-4f);

    // Single colour: a colour tween to alpha x factor and back.
    UIParticlesSwitcher* single = MakeSwitched(eng::ParticleColorMode::Color, {1, 1, 1, 0.8f}, {});
    auto* q = single->gameObject().GetComponent<eng::ParticleSystem>();
    ShowWindow();
    Step(30, kDt);
    // 0.8 x 0.5 = 0.4. The first effect still exists at this point, but only the second one is
    // read.
    EXPECT_NEAR(q->startColor.a, 0.4f, 1e-4f);
    HideWindow();
    Step(30, kDt);
    EXPECT_NEAR(q->startColor.a, 0.8f, 1e-4f);
}

// Neither fading mode applies, so each event has to log the text and leave the colour alone: one
// show and one hide make the count of 2.
TEST_F(CastleEffects, GradientStartColoursAreNotFadedAndSayWhy) {
    UIParticlesSwitcher* s = MakeSwitched(eng::ParticleColorMode::Gradient, {1, 1, 1, 1}, {1, 1, 1, 1});
    auto* p = s->gameObject().GetComponent<eng::ParticleSystem>();
    log.ExpectError(UIParticlesSwitcher::OtherModesText);
    ShowWindow();
    HideWindow();
    Step(30, kDt);
    EXPECT_EQ(log.Count(UIParticlesSwitcher::OtherModesText), 2);
    EXPECT_FLOAT_EQ(p->startColor.a, 1);
}

TEST_F(CastleEffects, HiddenObjectComesBackShowTimeAfterTheLastHide) {
    UIParticlesSwitcher* s = MakeSwitched(eng::ParticleColorMode::Color, {1, 1, 1, 1}, {});
    // Set after the switcher has woken, which works because the mode is looked at when a window
    // event arrives.
    s->UseObjectActiveSelf = true;
    eng::GameObject& o = s->gameObject();
    for (int i = 0; i < 2; ++i) {
        ShowWindow();
        EXPECT_FALSE(o.activeSelf());
        Step(5, kDt);
        HideWindow();
        Step(10, kDt); // within ShowTime
        if (i == 0) {
            ShowWindow(); // another window opens before the effect is back
            // By now 0.3 s have passed since the first hide. The same span brings the object back
            // at the end of the test, so a return left pending by that hide would show up here.
            Step(20, kDt);
            EXPECT_FALSE(o.activeSelf());
            HideWindow();
            Step(10, kDt);
        }
    }
    EXPECT_FALSE(o.activeSelf());
    // With the 10 frames already stepped this makes 0.3 s since the last hide, past ShowTime; the
    // check just above, at 0.1 s, is still before it.
    Step(20, kDt);
    EXPECT_TRUE(o.activeSelf());

    // Stop-play mode stops emission and plays again.
    UIParticlesSwitcher* sp = MakeSwitched(eng::ParticleColorMode::Color, {1, 1, 1, 1}, {});
    sp->UseStopPlay = true;
    auto* p = sp->gameObject().GetComponent<eng::ParticleSystem>();
    // One frame lets the effect start. The check after it is an ASSERT because a stop proves
    // nothing about an effect that never emitted.
    Step();
    ASSERT_TRUE(p->isEmitting());
    ShowWindow();
    // No frame is stepped around these checks: stopping and playing happen inside the event call,
    // unlike the fades.
    EXPECT_FALSE(p->isEmitting());
    HideWindow();
    EXPECT_TRUE(p->isEmitting());
}

TEST_F(CastleEffects, OutlineGivesEachPieceEmbersOnceAndTheSwitchRemovesThem) {
    auto* manager = engine().CreateGameObject("Castles")->AddComponent<SpriteOutlineManager>();
    eng::GameObject* embersObject = engine().CreateGameObject("Embers");
    // Parented to the manager so that the child count further down can show the copies gone and
    // the embers still there.
    embersObject->transform().SetParent(&manager->transform(), false);
    auto* embers = embersObject->AddComponent<eng::ParticleSystem>();
    embers->playOnAwake = false;
    embers->rateOverTime = 40;
    manager->embers = eng::Handle<eng::ParticleSystem>(embers);

    std::vector<eng::SpriteRenderer*> three = {MakePiece("wall", 3), MakePiece("roof", 5), MakePiece("door", 7)};
    three[1]->transform().localPosition = {2, 1, 0};
    manager->EnableOutline(three);
    ASSERT_EQ(manager->particleSystems.size(), 3u);
    const eng::ParticleSystem* roofGlow = manager->particleSystems[1].Get();
    EXPECT_EQ(roofGlow->shapeSprite.texture, three[1]->sprite.texture);
    // Index 1 is the roof, since the glows follow the order of the pieces passed in; 5 + 1 = 6
    // puts its glow just above it.
    EXPECT_EQ(roofGlow->sortingOrder, 6);
    EXPECT_FLOAT_EQ(roofGlow->transform().position().x, 2);
    EXPECT_EQ(roofGlow->rateOverTime, 40);
    for (auto* piece : three) {
        EXPECT_FLOAT_EQ(piece->outlineWidth, 2);
    }
    // The same element again: its embers are glowing, nothing changes.
    manager->EnableOutline(three);
    EXPECT_EQ(manager->particleSystems[1].Get(), roofGlow);

    // One piece uses the embers themselves; the three copies go.
    std::vector<eng::SpriteRenderer*> one = {MakePiece("tower", 1)};
    manager->EnableOutline(one);
    // The frame gives the destroyed copies time to leave the hierarchy before the children are
    // counted.
    Step();
    EXPECT_TRUE(manager->particleSystems.empty());
    EXPECT_EQ(manager->transform().gameObject().children().size(), 1u) << "only the embers are left";
    EXPECT_TRUE(embers->isPlaying());
    EXPECT_EQ(embers->sortingOrder, 2);

    auto data = std::make_shared<rw::core::EventData>("OnRestoreCastlesAction");
    data->Set(rw::core::EventKeys::action, std::string("disable"));
    EventManager::Current().CallOnRestoreCastlesAction(data);
    // The embers object is switched off, not destroyed, because it is the source for later
    // outlines.
    EXPECT_FALSE(embersObject->activeSelf());
    EXPECT_FLOAT_EQ(one[0]->outlineWidth, 0);
    EXPECT_TRUE(manager->spritesRenderer.empty());
}

TEST_F(CastleEffects, OutlinePulsesBetweenItsColoursAtAboutThreeTimesFadeTime) {
    auto* manager = engine().CreateGameObject("Castles")->AddComponent<SpriteOutlineManager>();
    // Black, pure red and pure blue share no lit channel, so a single channel tells which colour
    // the outline has reached. The steps below add up to 0.95, 1.2, 1.8, 2.05 and 2.4 s.
    manager->mainColor = {0, 0, 0, 1};
    manager->color1 = {1, 0, 0, 1};
    manager->color2 = {0, 0, 1, 1};
    std::vector<eng::SpriteRenderer*> piece = {MakePiece("gate", 0)};
    manager->EnableOutline(piece); // no embers set: the outline alone
    Step(95, kDt);
    EXPECT_NEAR(piece[0]->outlineColor.r, 1, 1e-3f) << "about 0.9 s to the first colour";
    Step(25, kDt);
    EXPECT_NEAR(piece[0]->outlineColor.r, 1, 1e-3f) << "resting fadeTime";
    // The colour closes in well before a phase ends (each frame moves a growing fraction of
    // what is left); the phase itself lasts about 0.9 s.
    Step(60, kDt);
    EXPECT_NEAR(piece[0]->outlineColor.b, 1, 1e-3f) << "1.8 s";
    EXPECT_NEAR(piece[0]->outlineColor.r, 0, 1e-3f);
    Step(25, kDt);
    EXPECT_NEAR(piece[0]->outlineColor.b, 1, 1e-3f) << "2.05 s: still the blue phase";
    Step(35, kDt);
    EXPECT_GT(piece[0]->outlineColor.r, 0.9f) << "2.4 s: the next cycle turns red again";

    // The zone drawing pulses in its own colour and turns white when stopped.
    manager->DisableOutline();
    eng::SpriteRenderer* zone = MakePiece("zone", 0);
    // This path tints the renderer's own colour, where EnableOutline works on outlineColor.
    manager->EnableSingleOutline(zone);
    Step(50, kDt);
    EXPECT_NE(zone->color, (eng::Color{1, 1, 1, 1}));
    manager->DisableSingleOutline();
    EXPECT_EQ(zone->color, (eng::Color{1, 1, 1, 1}));
    // Another half second shows that no pulse is left running that would write over the white.
    Step(50, kDt);
    EXPECT_EQ(zone->color, (eng::Color{1, 1, 1, 1}));
}

TEST_F(CastleEffects, TemplatesWireTheEffectsAndTheArrow) {
    eng::ComponentTypeRegistry registry;
    eng::RegisterRenderComponents(registry);
    eng::RegisterUiComponents(registry);
    rw::castles::RegisterCastleEffectsComponents(registry);
    // The width of 3 and the factor of 0.25 differ from the 2 and 0.5 that the tests above see
    // without setting anything, so an attribute that was dropped would fail the checks.
    auto tmpl = eng::Templates::Parse("Inline", R"(<template>
        <object name="Castles">
          <component type="SpriteOutlineManager" color1="1,0,0,1" fadeTime="0.5" _outlineSize="3"
            embers="@Embers"/>
          <object name="Embers"><component type="ParticleSystem" playOnAwake="false"/></object>
          <object name="Glow">
            <component type="ParticleSystem"/>
            <component type="UIParticlesSwitcher" UseStopPlay="true" ShowTime="0.5"
              HidedAlphaCoeficient="0.25"/>
          </object>
          <object name="Arrow">
            <component type="CanvasGroup"/>
            <component type="ArrowScript" BounceDistance="30" IsUI="true" ArrowObj="@Arrow/Picture"
              Group="@Arrow"/>
            <object name="Picture"/>
          </object>
        </object>
    </template>)");
    ASSERT_TRUE(tmpl);
    eng::GameObject* root = eng::Templates::Instantiate(*tmpl, nullptr, registry);
    ASSERT_NE(root, nullptr);
    auto* manager = root->GetComponent<SpriteOutlineManager>();
    EXPECT_EQ(manager->embers.Get(), root->FindChild("Embers")->GetComponent<eng::ParticleSystem>());
    EXPECT_FLOAT_EQ(manager->_outlineSize, 3);
    auto* switcher = root->FindChild("Glow")->GetComponent<UIParticlesSwitcher>();
    EXPECT_TRUE(switcher->UseStopPlay);
    EXPECT_FLOAT_EQ(switcher->HidedAlphaCoeficient, 0.25f);
    auto* arrow = root->FindChild("Arrow")->GetComponent<rw::tutorials::ArrowScript>();
    EXPECT_FLOAT_EQ(arrow->BounceDistance, 30);
    // The reference was written on the Arrow object as "@Arrow/Picture", so such paths start at
    // the template's root and not at the object that holds the component.
    EXPECT_EQ(arrow->ArrowObj.Get(), root->FindChild("Arrow/Picture"));
    EXPECT_EQ(arrow->Group.Get(), root->FindChild("Arrow")->GetComponent<eng::CanvasGroup>());
}

} // namespace
