/*
 * Drives a castle's life through the real scene code: the menu castle is built, its elements are
 * previewed and bought through events, and the looks, rewards, sounds and effects that follow are
 * checked. CastleScene is the common fixture; it owns the engine set-up and the player, and Menu
 * must run before Preview or Buy has a castle to act on. Time moves when Step is called, so the
 * delayed beats are tested by counting frames. CastleRewards adds a canvas and the reward pop-up,
 * CastleDecay builds single elements without a menu, and CastleWindDown adds the sound output.
 * Type registration, event lists, sound hooks and the scene host are shared between tests, hence
 * the guards and the undoing in TearDown and OnDestroy.
 */
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "castles/CastleScene.h"
#include "castles/CastlesUpgradesController.h"
#include "castles/RestorePurchase.h"
#include "castles/RestoreScript.h"
#include "castles/UpgradeElement.h"
#include "castles/effects/EffectsTemplates.h"
#include "castles/effects/SpriteOutlineManager.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIPrefabCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "ui/RewardWithCallback.h"

namespace {

using rw::castles::CastlesUpgradesController;
using rw::castles::CastleTemplateList;
using rw::castles::RestorePurchase;
using rw::castles::RestoreScript;
using rw::castles::UpgradeElement;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::MusicManager;
using rw::profile::CastleData;
using rw::profile::ZoneTypes;
namespace EventKeys = rw::core::EventKeys;
using Element = CastleData::UpgradeState::ElementState;
using CastleState = CastleData::CastleUpgradeState;

// A frame of 0.05 s. Waits below are frame counts times this: 70 frames are 3.5 s, 82 are 4.1 s,
// just past the 4 s beat after a group.
constexpr float kDt = 1.0f / 20;

// The fireworks of the scene's template cache, as far as the castle needs them: something that
// answers ActivateFireworks.
class FireworksStandIn : public eng::Component {
public:
    // Static because the component comes out of a template and a test holds no pointer to it. It
    // outlives the test, so CastleScene::SetUp sets it back to zero.
    static inline int activations = 0;

protected:
    // The call is registered by name, so the castle can reach it without knowing this C++ type;
    // the string must match the name the castle calls.
    void Awake() override {
        RegisterCall("ActivateFireworks", [] { ++activations; });
    }
};

// Counts the unchain requests the castle sends to the panel.
class UnchainCounter : public eng::Component {
public:
    int count = 0;
    void On(const rw::core::EventDataPtr&) { ++count; }

protected:
    // The event list is static and outlives the component, so what Awake adds OnDestroy must take
    // off with the same object and method. Otherwise a later raise would call into a destroyed
    // object.
    void Awake() override { EventManager::OnUnchainUpgradesNeeded += rw::core::MethodContainer(this, &UnchainCounter::On); }
    void OnDestroy() override {
        EventManager::OnUnchainUpgradesNeeded -= rw::core::MethodContainer(this, &UnchainCounter::On);
    }
};

// Base of the other fixtures here. A derived SetUp must call this one first, since the engine, the
// component types and the player come from it, and a derived TearDown must call this one last.
class CastleScene : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rwtest::RegisterShippedComponentTypes();
        auto& types = eng::ComponentTypeRegistry::Global();
        // The registry is global and keeps its types from one test to the next, so registration is
        // skipped when it was done before. One type's name is looked up to answer for the whole
        // group that its Register function adds.
        if (!types.Find("SpriteOutlineManager")) {
            rw::castles::RegisterCastleEffectsComponents(types);
        }
        if (!types.Find("RestoreScript")) {
            rw::castles::RegisterCastleSceneComponents(types);
        }
        if (!types.Find("FireworksStandIn")) {
            types.Register<FireworksStandIn>("FireworksStandIn");
        }
        FireworksStandIn::activations = 0;
        // The player lives in the game manager, so this has to come before the first use of
        // player().
        gm = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        // The final purchase is later expected to leave RiviveDialogLevelNumber at 41, one more
        // than this level.
        player().CurrentLevelNumber = 40;
    }
    void TearDown() override {
        // CastleWindDown's volume hook captures the fixture by pointer. It is dropped before the
        // engine goes, so no later volume query can reach a dead fixture.
        MusicManager::SetHooks({});
        eng::Textures::Clear();
        EngineTest::TearDown();
    }

    rw::profile::UserData& player() { return gm->Player(); }

    // The scene's template cache with the named templates, each a root with the given
    // component (or none).
    void SceneCache(const std::vector<std::pair<std::string, std::string>>& templates) {
        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        for (const auto& [name, component] : templates) {
            // The text is joined without escaping, so names and component types must be plain XML
            // attribute text. An empty component type leaves a bare root object.
            std::string xml = "<template><object name=\"" + name + "\">" +
                              (component.empty() ? "" : "<component type=\"" + component + "\"/>") +
                              "</object></template>";
            cache->prefabs.push_back(eng::Templates::Parse("Prefabs/Test/" + name, xml));
        }
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);
    }

    // The main menu's castle from the shipped templates and catalogues, started.
    RestoreScript* Menu() {
        // Sets controller as a side effect, which Buy and many checks rely on. The one frame lets
        // the new objects start. The result is null if no controller was built or it holds no
        // castle, so tests assert on it before going on.
        controller = rw::castles::BuildMainMenuCastle(engine());
        Step(1, kDt);
        return controller ? controller->currentCastle.Get() : nullptr;
    }

    // Gives the saved record itself, so changes take effect in the player's data. The id must
    // belong to a saved castle, because the pointer is dereferenced without a check. The castle on
    // screen takes up a changed record when InitRestore runs again.
    CastleData& Record(int id) { return *player().FindCastleById(id); }

    // Sends the event the castle listens to instead of calling it directly. The states used below
    // are "f" to show the built look with its outline, "s", which changes nothing, and "b", which
    // removes the outline but keeps the look.
    void Preview(const std::string& name, const std::string& state) {
        auto data = std::make_shared<EventData>("OnChangeUpgradeVariantNeededEvent");
        data->Set(EventKeys::upgrade, name).Set(EventKeys::state, state);
        EventManager::Current().CallOnChangeUpgradeVariantNeededEvent(data);
    }

    // Buys element `number` of the shown castle as the panel does: the purchase rule first,
    // then the event (with "final" on the castle's last element).
    rw::castles::PurchaseResult Buy(int number) {
        // A new RestorePurchase for each call, with its queue built from the progress as it stands
        // now, so the purchases before this one are taken into account.
        RestorePurchase purchase(*controller->Progress());
        purchase.BuildQueue();
        // Topped up before each purchase so that the price can't stop it. Gold after a call is
        // therefore a million less the price, plus any gold reward, whatever the player held
        // before.
        player().Gold = 1'000'000;
        rw::castles::PurchaseResult result = purchase.TryBuyItem(number, false);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, so it compiles only in
        // functions returning void.
        EXPECT_TRUE(result.bought()) << "element " << number;
        auto data = std::make_shared<EventData>("OnBuyUpgradeVariantEvent");
        data->Set(EventKeys::upgrade, result.upgradeName);
        // The key is set just for the castle's last element, and its value is the castle's id.
        // That marks the purchase as the one that completes the castle.
        if (result.final) {
            data->Set(EventKeys::final, result.castleId);
        }
        EventManager::Current().CallOnBuyUpgradeVariantEvent(data);
        return result;
    }

    // Shown and Hidden are not opposites. An empty list is Hidden and not Shown, a destroyed piece
    // counts as hidden, and a list with one active and one inactive piece is neither. Checks for a
    // look therefore name the one they need and don't negate the other.
    static bool Shown(const std::vector<eng::Handle<eng::GameObject>>& pieces) {
        for (const auto& p : pieces) {
            if (!p.Get() || !p.Get()->activeSelf()) {
                return false;
            }
        }
        return !pieces.empty();
    }
    static bool Hidden(const std::vector<eng::Handle<eng::GameObject>>& pieces) {
        for (const auto& p : pieces) {
            if (p.Get() && p.Get()->activeSelf()) {
                return false;
            }
        }
        return true;
    }

    rw::core::GameManager* gm = nullptr;
    CastlesUpgradesController* controller = nullptr;
};

// ------------------------------------------------------------------ the scene and its castle

TEST_F(CastleScene, NewPlayerSeesCastleZeroRuinedBehindTheMenu) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    EXPECT_NE(eng::Camera::main(), nullptr);
    EXPECT_NE(engine().Find("MainMenuBackground"), nullptr);
    EXPECT_EQ(castle->CastleId, 0);
    // Castle 0 has a scale of its own; castle 1 is expected at 1.5 further down.
    EXPECT_EQ(castle->transform().localScale, (eng::Vec3{1.15f, 1.15f, 1.15f}));
    EXPECT_EQ(castle->outlineManager.Get(), controller->outlineManager.Get());
    // One element is built for each catalogue item. The 24 make six groups of four, the unit in
    // which gems are paid and the panel is unchained.
    EXPECT_EQ(controller->currentSOData.castleUpgradeItems.size(), 24u);
    ASSERT_EQ(player().CastlesData.size(), 7u);
    EXPECT_EQ(castle->upgradeElements.size(), 24u);
    // The zones take taps only on a finished castle.
    EXPECT_FALSE(castle->TowersZone.Get()->activeSelf());
    // The click is sent straight to the handler, so this shows that the castle itself refuses it,
    // apart from the inactive zone object.
    castle->onZoneClicked(ZoneTypes::Towers, {1, 1, 1, 1}, false, false);
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::None);
}

TEST_F(CastleScene, EveryShippedTemplateBuildsWithoutALogLine) {
    CastleTemplateList list = CastleTemplateList::Load();
    ASSERT_EQ(list.restoreScripts.size(), 43u);
    for (size_t i = 0; i < list.restoreScripts.size(); ++i) {
        // A castle's id is its place in the list, so restoreScripts[3] below is castle 3.
        EXPECT_EQ(list.restoreScripts[i].CastleId, static_cast<int>(i));
        eng::GameObject* o = eng::Templates::Instantiate(list.restoreScripts[i].path);
        ASSERT_NE(o, nullptr) << list.restoreScripts[i].path;
        ASSERT_NE(o->GetComponent<RestoreScript>(), nullptr);
    }
    // Two frames let the start-up code of all 43 castles run, so that its log lines are there to
    // be checked.
    Step(2, kDt);
    // This looks at everything logged so far. The error provoked on purpose at the end comes after
    // the loop and so does not fail it.
    for (const auto& line : log.lines()) {
        EXPECT_LT(line.level, eng::LogLevel::Warning) << line.text;
    }
    // Regular castles carry their four zones, point lists and outlines.
    eng::GameObject* castle = eng::Templates::Instantiate(list.restoreScripts[3].path);
    auto* script = castle->GetComponent<RestoreScript>();
    EXPECT_NE(script->TowersZone.Get(), nullptr);
    EXPECT_EQ(script->areasOutline.size(), 4u);
    EXPECT_EQ(script->GetDerelictEffectPointsByZone(ZoneTypes::Entrance).size(), 3u);
    // An expected error is announced before the call that logs it. Asking for zone None yields an
    // empty list besides the log line.
    log.ExpectError("Missed zone type");
    EXPECT_TRUE(script->GetDerelictEffectPointsByZone(ZoneTypes::None).empty());
}

// ------------------------------------------------------------------ looks by saved state

TEST_F(CastleScene, ElementsTakeTheLookOfTheirSavedState) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    auto& states = Record(0).upgradesStates;
    // Elements 0 to 2 are finished and 3 waits in the queue. A waiting element is not counted
    // among those still to buy, so the eight that get both looks are 4 to 11. If 3 were counted,
    // the window would end at 10 and the check on 11 would fail.
    for (int i = 0; i < 4; ++i) {
        states[i].elementState = i < 3 ? Element::finished : Element::waitingForQueue;
    }
    states[20].elementState = Element::restores;
    const auto& items = castle->upgradesData.castleUpgradeItems;
    // Menu has already built the elements from the old states; this builds them again from the
    // changed records. Element pointers taken before such a call must be looked up again.
    castle->InitRestore();

    // Bought: one built look, kept as the resting look.
    UpgradeElement* bought = castle->Element(items[1].upgradeName);
    ASSERT_NE(bought, nullptr);
    // startUpgradeSprites holds the resting look, whatever it shows. For a bought element that is
    // the built piece, and the finish list stays empty because there is nothing left to change to.
    EXPECT_TRUE(bought->finishUpgradeSprites.empty());
    ASSERT_EQ(bought->startUpgradeSprites.size(), 1u);
    EXPECT_EQ(bought->startUpgradeSprites[0].Get()->name(), "single_upgrade_0");
    EXPECT_EQ(bought->allSprites[0].Get()->sprite.name, items[1].finishStateSprite[0].sprite);
    EXPECT_EQ(bought->allSprites[0].Get()->sortingOrder, items[1].finishStateSprite[0].sortingOrder);
    // The first eight not bought: both looks, the ruined one shown.
    for (int i = 4; i < 12; ++i) {
        UpgradeElement* e = castle->Element(items[i].upgradeName);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_TRUE(Shown(e->startUpgradeSprites)) << i;
        EXPECT_FALSE(e->finishUpgradeSprites.empty()) << i;
        EXPECT_TRUE(Hidden(e->finishUpgradeSprites)) << i;
        EXPECT_EQ(e->startUpgradeSprites[0].Get()->name(), "start_upgrade_0");
    }
    // Beyond them: the ruined look alone; a restored element draws nothing.
    UpgradeElement* later = castle->Element(items[15].upgradeName);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->finishUpgradeSprites.empty());
    EXPECT_TRUE(Shown(later->startUpgradeSprites));
    EXPECT_EQ(castle->Element(items[20].upgradeName), nullptr);
    // 24 elements less the one whose state is restores, for which Element returns null.
    EXPECT_EQ(castle->upgradeElements.size(), 23u);
}

TEST_F(CastleScene, BuiltPiecesTakeTheCatalogueScale) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // A reference into the castle's own copy of the catalogue, so the scales set here are what the
    // next InitRestore builds from.
    auto& item = castle->upgradesData.castleUpgradeItems[0];
    item.finishStateSprite[0].localScale = {0.5f, 2};
    item.startStateSprite[0].localScale = {0, 0};
    castle->InitRestore();
    // Two looks: the ruined piece with (0, 0) keeps scale one, the restored piece takes its own.
    UpgradeElement* e = castle->Element(item.upgradeName);
    EXPECT_EQ(e->startUpgradeSprites[0].Get()->transform().localScale, eng::Vec3::One());
    // The catalogue scale has just x and y, so z becomes 0 once it is applied. A piece whose scale
    // is (0, 0) skips this and keeps one on all three axes.
    EXPECT_EQ(e->finishUpgradeSprites[0].Get()->transform().localScale, (eng::Vec3{0.5f, 2, 0}));
    // Once finished, the element has a single piece. It stands in the start list but must take the
    // finish scale (0.5, 2), not the (0, 0) of the ruined piece.
    Record(0).upgradesStates[0].elementState = Element::finished;
    castle->InitRestore();
    e = castle->Element(item.upgradeName);
    EXPECT_EQ(e->startUpgradeSprites[0].Get()->transform().localScale, (eng::Vec3{0.5f, 2, 0}));
}

TEST_F(CastleScene, SavedListsOfAnotherLengthPairUpToTheShorterAndStayAsSaved) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    auto& states = Record(0).upgradesStates;
    // Longer: an older game's extra states are kept, untouched, and draw nothing.
    for (int i = 0; i < 6; ++i) {
        states.push_back({"Castle0_Retired" + std::to_string(i), Element::finished});
    }
    // A real copy, since auto drops the reference. Comparing states with itself would not notice a
    // list trimmed or rewritten by InitRestore.
    const auto saved = states;
    // 24 states plus the 6 added make 30. The warning is announced before the call that logs it,
    // and again before the shorter case.
    log.ExpectWarning("30 saved element states for 24 catalogue elements; the first 24 are used");
    castle->InitRestore();
    EXPECT_EQ(castle->upgradeElements.size(), 24u);
    ASSERT_EQ(states.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(states[i].upgradeName, saved[i].upgradeName);
        EXPECT_EQ(states[i].elementState, saved[i].elementState);
    }
    // Shorter: only what it holds is drawn.
    states.resize(10);
    log.ExpectWarning("10 saved element states for 24 catalogue elements; the first 10 are used");
    castle->InitRestore();
    // The count is the smaller of the two lengths, here 10 of 24, and the saved list is not filled
    // up to 24 by the way.
    EXPECT_EQ(castle->upgradeElements.size(), 10u);
    EXPECT_EQ(states.size(), 10u);
}

// ------------------------------------------------------------------ preview

TEST_F(CastleScene, PreviewShowsTheBuiltLookUntilAnotherElementIsPreviewed) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    const auto& items = castle->upgradesData.castleUpgradeItems;
    // Previewing switches the pieces of existing elements on and off and does not rebuild the
    // elements, so these pointers hold for the whole test.
    UpgradeElement* first = castle->Element(items[0].upgradeName);
    UpgradeElement* second = castle->Element(items[1].upgradeName);

    Preview(items[0].upgradeName, "f");
    EXPECT_TRUE(Hidden(first->startUpgradeSprites));
    EXPECT_TRUE(Shown(first->finishUpgradeSprites));
    EXPECT_EQ(castle->selectedUpgradeElement.Get(), first);
    // The outline is read from its width: above 0 it is drawn, at 0 it is off.
    EXPECT_GT(first->FinishRenderers()[0]->outlineWidth, 0);

    // "s" ends nothing: the built look and the outline stay.
    Preview(items[0].upgradeName, "s");
    EXPECT_TRUE(Shown(first->finishUpgradeSprites));
    EXPECT_GT(first->FinishRenderers()[0]->outlineWidth, 0);

    // Another element: the first goes back to its ruined look.
    Preview(items[1].upgradeName, "f");
    EXPECT_TRUE(Shown(first->startUpgradeSprites));
    EXPECT_TRUE(Hidden(first->finishUpgradeSprites));
    EXPECT_EQ(first->FinishRenderers()[0]->outlineWidth, 0);
    EXPECT_TRUE(Shown(second->finishUpgradeSprites));

    // "b": the outline goes, the look stays.
    Preview(items[1].upgradeName, "b");
    EXPECT_EQ(second->FinishRenderers()[0]->outlineWidth, 0);
    EXPECT_TRUE(Shown(second->finishUpgradeSprites));

    // An element past the first eight builds its restored look on first preview.
    UpgradeElement* later = castle->Element(items[15].upgradeName);
    EXPECT_TRUE(later->finishUpgradeSprites.empty());
    Preview(items[15].upgradeName, "f");
    ASSERT_EQ(later->finishUpgradeSprites.size(), 1u);
    EXPECT_EQ(later->finishUpgradeSprites[0].Get()->name(), "finish_upgrade_0");
    EXPECT_TRUE(Hidden(later->startUpgradeSprites));
}

// ------------------------------------------------------------------ purchase

TEST_F(CastleScene, EveryFourthElementPaysGemsAndUnchainsFourSecondsLater) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // Created before the purchases, so that it is already listening when the first group is
    // complete.
    auto* unchain = engine().CreateGameObject("Panel")->AddComponent<UnchainCounter>();
    player().Gem = 0;
    const auto& items = castle->upgradesData.castleUpgradeItems;
    Preview(items[0].upgradeName, "f");
    Buy(0);
    // The build: the ruined piece goes, the effects' list is filled, the counter rises.
    UpgradeElement* built = castle->Element(items[0].upgradeName);
    EXPECT_TRUE(built->startUpgradeSprites.empty());
    EXPECT_TRUE(Shown(built->finishUpgradeSprites));
    EXPECT_EQ(player().BoughtUpgradesCounter, 1);
    Buy(1);
    Buy(2);
    EXPECT_EQ(player().Gem, 0);
    Buy(3);
    // The gems are in the wallet as soon as the fourth purchase returns. What waits for the 4 s
    // beat is the unchaining of the next group.
    EXPECT_EQ(player().Gem, 12);
    Step(70, kDt); // 3.5 s
    EXPECT_EQ(unchain->count, 0);
    // 82 frames in all, 4.1 s. This fixture has no canvas and so no reward pop-up, and the
    // unchaining follows the beat directly. In CastleRewards it waits for the claim.
    Step(12, kDt);
    EXPECT_EQ(unchain->count, 1);
    EXPECT_TRUE(log.Contains("Castle dialogue Rivive_Castle_1 is not played yet"));

    // The next group's beat dies with the castle (a switch or a scene change).
    for (int i = 4; i < 8; ++i) {
        Buy(i);
    }
    // Two groups at 12 gems each. They are checked before the castle is destroyed, which stops the
    // pending beat but has no part in the payment.
    EXPECT_EQ(player().Gem, 24);
    EXPECT_EQ(player().BoughtUpgradesCounter, 8);
    engine().Destroy(&castle->gameObject());
    // 5 s, longer than the beat, so a timer that had outlived the castle would have raised the
    // count to 2.
    Step(100, kDt);
    EXPECT_EQ(unchain->count, 1);
}

TEST_F(CastleScene, BuildEffectsPlayOnEachBuiltPieceThenStopAndGo) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // A build effect as the effects step ships them: a particle system under the container.
    eng::GameObject* container = castle->gameObject().FindChild("RestoreUpgradeEffectTemplates");
    ASSERT_NE(container, nullptr);
    EXPECT_FALSE(container->activeSelf()); // the pattern itself never plays
    eng::GameObject* pattern = engine().CreateGameObject("Sparks", container);
    // With playOnAwake off, the isPlaying check below proves that the castle started the copy and
    // that it did not start by itself.
    pattern->AddComponent<eng::ParticleSystem>()->playOnAwake = false;
    castle->RestoreUpgradeEffectTemplates = {pattern};

    const std::string name = castle->upgradesData.castleUpgradeItems[0].upgradeName;
    Preview(name, "f");
    Buy(0);
    UpgradeElement* built = castle->Element(name);
    // One pattern times one built piece gives one effect. Replacing the castle's pattern list
    // above is what makes this number certain.
    ASSERT_EQ(built->upgradePlayingParticles.size(), 1u);
    eng::GameObject* effect = built->upgradePlayingParticles[0].Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &built->finishUpgradeSprites[0].Get()->transform());
    auto* system = effect->GetComponent<eng::ParticleSystem>();
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->shape, eng::ParticleShape::Sprite);
    // The effect takes its shape from the sprite of the piece it sits on, so the particles follow
    // that element's outline and not one fixed in the pattern.
    EXPECT_EQ(system->shapeSprite.name, built->FinishRenderers()[0]->sprite.name);
    // The element's list is emptied when the effect stops, so the object is followed through a
    // handle. A handle turns null on destruction, where a raw pointer would dangle.
    const eng::Handle<eng::GameObject> handle = effect;
    Step(62, kDt); // 3.1 s: stopped, still there
    EXPECT_TRUE(built->upgradePlayingParticles.empty());
    ASSERT_NE(handle.Get(), nullptr);
    EXPECT_FALSE(handle.Get()->GetComponent<eng::ParticleSystem>()->isEmitting());
    Step(82, kDt); // 4.1 s more: gone
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(CastleScene, ChangeCastleReplacesTheCastleOnScreen) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // A handle, so that the old castle's destruction can be seen after the switch.
    const eng::Handle<RestoreScript> old = castle;
    Record(1).castleState = CastleState::available;
    // The saved data is changed first, because ChangeCastle takes no argument and goes by the
    // player's current castle. The frame after it lets the old castle go and the new one start.
    player().CurrentCastle = 1;
    controller->ChangeCastle();
    Step(1, kDt);
    EXPECT_EQ(old.Get(), nullptr);
    RestoreScript* now = controller->currentCastle.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->CastleId, 1);
    EXPECT_EQ(controller->currentSOData.castleUpgradeItems.front().upgradeName,
              now->upgradesData.castleUpgradeItems.front().upgradeName);
    // A purchase event for castle 0's elements no longer reaches anything.
    auto data = std::make_shared<EventData>("OnBuyUpgradeVariantEvent");
    data->Set(EventKeys::upgrade, std::string("Castle0_Bridge"));
    // The current castle is set back to 0 so that a listener left over from castle 0 would find
    // its own castle current. The counter staying at 0 then shows that none was left, not that the
    // event was turned down for a mismatch.
    player().CurrentCastle = 0;
    EventManager::Current().CallOnBuyUpgradeVariantEvent(data);
    EXPECT_EQ(player().BoughtUpgradesCounter, 0);
}

TEST_F(CastleScene, GemsForAGroupFollowRemoteTuning) {
    auto* tuning = gm->gameObject().AddComponent<rw::core::QRemoteTuningVariables>();
    gm->RemoteTuningVariables = tuning;
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // Set after the castle was built, so the amount has to be read when the group is paid. A value
    // kept from the start would give another sum.
    tuning->gems_castle_part = 20; // as fetched
    player().Gem = 0;
    for (int i = 0; i < 4; ++i) {
        Buy(i);
    }
    EXPECT_EQ(player().Gem, 20);
}

TEST_F(CastleScene, LastElementPlaysTheFireworksGrantsTheRewardOnceAndTheNextCastleFollows) {
    // Put in place before the castle is built. The last purchase looks the fireworks up in this
    // cache, and without them the activation count would stay 0.
    SceneCache({{"FireworksController", "FireworksStandIn"}});
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    for (int i = 0; i < 23; ++i) {
        Buy(i);
    }
    // Elements 0 to 22 are bought: five whole groups are paid, and 20 to 22 are three quarters of
    // the sixth. Element 23 would complete that group, so the difference taken from here shows
    // whether 12 group gems came on top of the reward.
    const int gemsBefore = player().Gem;
    const int goldBefore = player().Gold = 1'000'000;
    // Looked up before the purchase, while the element is still to be bought.
    const int price = controller->Progress()->GetUpgradePrice(castle->upgradesData.castleUpgradeItems[23].upgradeName);
    EXPECT_FALSE(controller->castleCompletionRewardCreated);
    rw::castles::PurchaseResult last = Buy(23);
    ASSERT_TRUE(last.final);
    EXPECT_EQ(FireworksStandIn::activations, 1);
    EXPECT_TRUE(controller->castleCompletionRewardCreated);
    const auto& reward = controller->castleCompletionReward;
    // No group gems on the final purchase; the reward is granted once.
    using Reward = rw::profile::CastleCompletionRewardType;
    EXPECT_EQ(player().Gem - gemsBefore, reward.type == Reward::Gem ? reward.amount : 0);
    // Buy topped the wallet up to a million again before paying.
    EXPECT_EQ(player().Gold - (goldBefore - price), reward.type == Reward::Gold ? reward.amount : 0);
    EXPECT_EQ(player().RiviveDialogLevelNumber, 41);
    EXPECT_TRUE(log.Contains("Castle dialogue QuestDialogue_44 is not played yet"));
    // Finished: every element built, the zones take taps.
    EXPECT_TRUE(castle->IsAllUpgraded());
    EXPECT_TRUE(castle->TowersZone.Get()->activeSelf());
    // The built look now stands in the start list, which is empty right after a purchase. The
    // finished castle has its elements in the same single resting look as one loaded from a save.
    EXPECT_TRUE(Shown(castle->Element(castle->upgradesData.castleUpgradeItems[5].upgradeName)->startUpgradeSprites));
    castle->onZoneClicked(ZoneTypes::Towers, {1, 1, 1, 1}, false, false);
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::Towers);
    castle->onZoneClicked(ZoneTypes::None, {1, 1, 1, 1}, true, false);
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::None);

    // The next visit of the menu shows castle 1, which the purchase unlocked.
    engine().Destroy(&controller->gameObject());
    Step(1, kDt);
    RestoreScript* next = Menu();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->CastleId, 1);
    EXPECT_EQ(player().CurrentCastle, 1);
    EXPECT_EQ(next->transform().localScale.x, 1.5f);
    // Showing the menu again after a finished castle must not set off the fireworks a second time.
    EXPECT_EQ(FireworksStandIn::activations, 1);
}

TEST_F(CastleScene, AnEventCastlesRewardIsGrantedWithItsLastPurchaseAndKeptForThePopUp) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // Played as an event castle: the reward must not wait for the outro, which the player may
    // quit before its end while the castle is already saved finished.
    castle->isEventCastle = true;
    for (int i = 0; i < 23; ++i) {
        Buy(i);
    }
    // Read after the first 23 purchases, so that the increase can be put down to the last one
    // alone.
    const int feathersBefore = player().PhoenixFeathersCount;
    player().Gold = 1'000'000;
    ASSERT_TRUE(Buy(23).final);
    EXPECT_TRUE(controller->eventCastleCompletionRewardCreated) << "drawn with the final purchase";
    // A copy and not a reference. If the getter below drew again and overwrote the stored list, a
    // reference would change with it and the comparison would prove nothing.
    const auto kept = controller->eventCastleCompletionReward;
    ASSERT_FALSE(kept.empty());
    EXPECT_GT(player().PhoenixFeathersCount, feathersBefore) << "and granted at once";
    const auto& again = controller->GetEventCastleCompletionReward();
    ASSERT_EQ(again.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(again[i].amount, kept[i].amount) << "the pop-up shows the same draw";
    }
}

TEST_F(CastleScene, TapsOnAFinishedCastleSelectTheSmallestZoneThere) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    // TapAt takes screen points, while the zones are easier to name in world units. The main
    // camera converts them, so the points hold whatever the screen size.
    auto screen = [&](float x, float y) {
        return eng::Camera::main()->WorldToScreenPoint({x, y, 0}, eng::UiSystem::ScreenSize());
    };
    // Unfinished: no hit areas.
    EXPECT_FALSE(castle->TapAt(screen(0, 0)));
    // The records are marked finished by hand and the hit areas are then made with
    // CreateZoneColliders, since no final purchase runs here to do it.
    for (auto& state : Record(0).upgradesStates) {
        state.elementState = Element::finished;
    }
    Record(0).castleState = CastleState::finished;
    castle->CreateZoneColliders();
    ASSERT_TRUE(castle->TapAt(screen(4.4f, 0))); // an outer tower: the towers' box alone
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::Towers);
    ASSERT_TRUE(castle->TapAt(screen(0, 0.5f))); // the keep lies in the towers' and residence's boxes
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::Residence);
    ASSERT_TRUE(castle->TapAt(screen(0, 0.5f))); // the same zone again: deselected
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::None);
    ASSERT_TRUE(castle->TapAt(screen(4.4f, 0)));
    // TapAt is true although no zone is selected afterwards: the result says that the tap met the
    // castle, not that a zone was chosen. The sky below returns false.
    ASSERT_TRUE(castle->TapAt(screen(-5.0f, -3.0f))); // the hill: the background deselects
    EXPECT_EQ(castle->SelectedZone(), ZoneTypes::None);
    EXPECT_FALSE(castle->TapAt(screen(0, 4.8f))); // the sky is no part of the castle
}

TEST_F(CastleScene, FinalPurchaseWithoutFireworksTemplateGoesOnQuietly) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    for (int i = 0; i < 24; ++i) {
        Buy(i);
    }
    EXPECT_TRUE(castle->IsAllUpgraded());
    EXPECT_TRUE(controller->castleCompletionRewardCreated);
    // 1.5 s more, so that work put off by the final purchase also runs without the template.
    Step(30, kDt);
}

// ------------------------------------------------------------------ the rewards shown

// Counts the counters' refresh events a claimed reward raises.
class RefreshCounter : public eng::Component {
public:
    int gems = 0, feathers = 0, donkey = 0, gold = 0;
    void OnGems(const rw::core::EventDataPtr&) { ++gems; }
    void OnFeathers(const rw::core::EventDataPtr&) { ++feathers; }
    void OnDonkey(const rw::core::EventDataPtr&) { ++donkey; }
    // The resource event serves several kinds, so it is counted just when its type is "Gold". The
    // comparison yields a bool, which adds 1 or 0, and an event without data adds 0.
    void OnResource(const rw::core::EventDataPtr& data) {
        gold += data && data->Get<std::string>(EventKeys::type) == "Gold";
    }

protected:
    // Four static events, each taken off again in OnDestroy with the same method, for the same
    // reason as in UnchainCounter.
    void Awake() override {
        EventManager::OnGemsCountChangedEvent += rw::core::MethodContainer(this, &RefreshCounter::OnGems);
        EventManager::OnPhoenixFeathersCountChanged += rw::core::MethodContainer(this, &RefreshCounter::OnFeathers);
        EventManager::OnDonkeyItemsInfoUpdateNeeded += rw::core::MethodContainer(this, &RefreshCounter::OnDonkey);
        EventManager::OnResourceCollectedGlobalEvent += rw::core::MethodContainer(this, &RefreshCounter::OnResource);
    }
    void OnDestroy() override {
        EventManager::OnGemsCountChangedEvent -= rw::core::MethodContainer(this, &RefreshCounter::OnGems);
        EventManager::OnPhoenixFeathersCountChanged -= rw::core::MethodContainer(this, &RefreshCounter::OnFeathers);
        EventManager::OnDonkeyItemsInfoUpdateNeeded -= rw::core::MethodContainer(this, &RefreshCounter::OnDonkey);
        EventManager::OnResourceCollectedGlobalEvent -= rw::core::MethodContainer(this, &RefreshCounter::OnResource);
    }
};

// The menu with a UI canvas and the shipped reward pop-up in its template cache.
class CastleRewards : public CastleScene {
protected:
    // Gives the castle the canvas on which reward pop-ups are placed. The pointer is not owned;
    // the engine object behind it goes with the engine.
    struct CanvasHost : rw::castles::ICastleSceneHost {
        eng::GameObject* canvas = nullptr;
        eng::GameObject* UiCanvas() const override { return canvas; }
    };

    void SetUp() override {
        CastleScene::SetUp();
        auto& types = eng::ComponentTypeRegistry::Global();
        if (!types.Find("RewardWithCallback")) {
            rw::ui::RegisterRewardPopupComponents(types);
        }
        auto host = std::make_shared<CanvasHost>();
        host->canvas = engine().CreateGameObject("UICanvas");
        host->canvas->AddComponent<eng::Canvas>();
        // The host is static and would carry over into the next test, where its canvas no longer
        // exists. TearDown therefore clears it before the engine is taken down.
        RestoreScript::SetHost(host);
        // Built by hand and not through SceneCache, because the pop-up needs child objects for its
        // icon and amount, and the cache needs sprites as well as templates.
        auto cache = std::make_shared<rw::core::UIPrefabsCacheSO>();
        cache->prefabs.push_back(eng::Templates::Parse(
            "Prefabs/Test/FireworksController",
            "<template><object name=\"FireworksController\"><component type=\"FireworksStandIn\"/></object></template>"));
        cache->prefabs.push_back(eng::Templates::Parse(
            "Prefabs/Test/RewardPopupWithCallback",
            "<template><object name=\"RewardPopupWithCallback\"><component type=\"RectTransform\"/>"
            "<component type=\"RewardWithCallback\"/><object name=\"Panel\"><component type=\"RectTransform\"/>"
            "<object name=\"Icon\"><component type=\"RectTransform\"/><component type=\"Image\"/></object>"
            "<object name=\"Amount\"><component type=\"RectTransform\"/><component type=\"Text\"/></object>"
            "</object></object></template>"));
        // Reward icons are found by these names. A test compares the name on the pop-up with the
        // reward's sprite, so an icon that a drawn reward can use has to be listed here.
        for (const char* name : {"icon_gem", "carrot", "apple", "hay", "brush", "horseshoe", "bucket", "PhoenixFeather",
                                 "ticket"}) {
            cache->sprites.push_back({name, std::string("Sprites/UI/Rewards/") + name});
        }
        engine().CreateGameObject("UIPrefabCache")->AddComponent<rw::core::UIPrefabCache>(cache);
        refresh = engine().CreateGameObject("Counters")->AddComponent<RefreshCounter>();
    }
    void TearDown() override {
        RestoreScript::SetHost(nullptr);
        CastleScene::TearDown();
    }

    // The reward pop-up on screen, slid in; null when none comes within the frames.
    rw::ui::RewardWithCallback* SlidInPopup(int frames) {
        rw::ui::RewardWithCallback* popup = nullptr;
        // The click catcher marks the end of the slide, so a pop-up that exists but has none yet
        // is still waited for. The pop-up is searched for again after each frame, so no pointer to
        // a destroyed one is kept.
        for (int i = 0; i < frames && !(popup && popup->_clickCatcher.Get()); ++i) {
            Step(1, kDt);
            popup = engine().FindObjectOfType<rw::ui::RewardWithCallback>();
        }
        return popup && popup->_clickCatcher.Get() ? popup : nullptr;
    }

    RefreshCounter* refresh = nullptr;
};

TEST_F(CastleRewards, AGroupShowsItsGemsFourSecondsAfterThePurchaseAndThePanelUnchainsOnItsClaim) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    auto* unchain = engine().CreateGameObject("Panel")->AddComponent<UnchainCounter>();
    for (int i = 0; i < 4; ++i) {
        Buy(i);
    }
    Step(70, kDt); // 3.5 s
    EXPECT_EQ(engine().FindObjectOfType<rw::ui::RewardWithCallback>(), nullptr);
    // Up to 2 s more, 5.5 s after the purchase at the latest. That leaves room for the 4 s beat
    // and the slide.
    rw::ui::RewardWithCallback* popup = SlidInPopup(40);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_rewardIcon->sprite.name, "icon_gem");
    EXPECT_EQ(popup->_amountText->text, "12");
    EXPECT_EQ(unchain->count, 0) << "the next group stays chained until the claim";
    // The gems are already in the wallet since the purchase; it is the counter on screen that
    // waits for the claim to be refreshed.
    EXPECT_EQ(refresh->gems, 0);
    const eng::Handle<eng::GameObject> object(&popup->gameObject());
    popup->ClaimReward();
    // 1.5 s for the pop-up to leave and be destroyed. The unchaining is checked after that.
    Step(30, kDt);
    EXPECT_FALSE(object);
    EXPECT_EQ(unchain->count, 1);
    EXPECT_EQ(refresh->gems, 1);
    EXPECT_EQ(refresh->feathers, 0);
    // 5 s more, longer than the group's beat, so a second unchaining from the timer would show up
    // here.
    Step(100, kDt);
    EXPECT_EQ(unchain->count, 1) << "once";
}

TEST_F(CastleRewards, TheLastElementShowsTheCompletionRewardOverTheFireworks) {
    RestoreScript* castle = Menu();
    ASSERT_NE(castle, nullptr);
    for (int i = 0; i < 24; ++i) {
        Buy(i);
    }
    ASSERT_TRUE(castle->IsAllUpgraded());
    EXPECT_EQ(FireworksStandIn::activations, 1);
    // The 24 purchases take no engine time, so the beats of the groups are still 4 s away. Within
    // 1.5 s the pop-up can just be the one for the completed castle.
    rw::ui::RewardWithCallback* popup = SlidInPopup(30); // before any group's 4 s beat
    ASSERT_NE(popup, nullptr);
    const auto& reward = controller->castleCompletionReward;
    EXPECT_EQ(popup->_rewardIcon->sprite.name, reward.sprite);
    EXPECT_EQ(popup->_amountText->text, std::to_string(reward.amount));
    // Purchases may raise the gold event too, so the claim is measured from here.
    const int goldBefore = refresh->gold;
    popup->ClaimReward();
    Step(30, kDt);
    EXPECT_EQ(engine().FindObjectOfType<rw::ui::RewardWithCallback>(), nullptr);
    // The claim refreshes the gem, feather, donkey and gold counters once each, whichever kind of
    // reward was drawn.
    EXPECT_EQ(refresh->gems, 1);
    EXPECT_EQ(refresh->feathers, 1);
    EXPECT_EQ(refresh->donkey, 1);
    EXPECT_EQ(refresh->gold - goldBefore, 1);
}

// ------------------------------------------------------------------ decay

class CastleDecay : public CastleScene {
protected:
    // One element of castle `castleId` with the flags given, built while that castle is shown
    // and (unless `unfinished`) finished with zone Towers at `health`; the effects it asked for.
    std::multiset<std::string> Effects(int castleId, int health, rw::castles::DerelictData flags,
                                       bool unfinished = false) {
        // The saved data is cut down to this one castle, made current and given its zone health
        // before the element is built, because CreateElements reads them to choose the effects.
        player().CastlesData.clear();
        CastleData record;
        record.Id = castleId;
        record.castleState = unfinished ? CastleState::available : CastleState::finished;
        record.zonesState().Add(ZoneTypes::Towers, health);
        player().CastlesData.push_back(record);
        player().CurrentCastle = castleId;
        // A multiset, so an effect asked for twice is seen as two. With both fire flags set, the
        // cases below still expect a single Fire.
        std::multiset<std::string> made;
        auto* element = engine().CreateGameObject("Element")->AddComponent<UpgradeElement>();
        // Takes the place of the scene's template cache and records the name of each effect asked
        // for. It refers to the local set, so the element must ask for its effects during
        // CreateElements and not later.
        element->effectFactory = [&](std::string_view name, eng::GameObject* parent) {
            made.insert(std::string(name));
            // The object gets the effect's name under the given parent, which lets a test find it
            // by a path such as Element/Crack_1.
            return engine().CreateGameObject(std::string(name), parent);
        };
        rw::castles::CastleUpgradeItemData piece;
        piece.sprite = "";
        piece.sortingOrder = 20;
        element->CreateElements({piece}, ZoneTypes::Towers, true, 20, flags, false);
        return made;
    }
    static rw::castles::DerelictData Flags(bool derelict, bool smoke, bool fire, bool single) {
        rw::castles::DerelictData d;
        d.derelictEffectNeed = derelict;
        d.smokeEffectNeed = smoke;
        d.fireEffectNeed = fire;
        d.singleFireEffectNeed = single;
        // The point at which the ruin effect is asked for; EffectsArePlacedAtTheirPoints checks
        // the crack against it.
        d.derelictPosition = {1, 2, 0};
        return d;
    }
};

TEST_F(CastleDecay, ZoneHealthBandsChooseTheEffects) {
    // With all flags on, health and castle id alone decide what is made, so differences between
    // the cases come from the bands and not from the flags.
    const auto all = Flags(true, true, true, true);
    using Set = std::multiset<std::string>;
    const Set ruin{"DerelictEffect", "SmokeEffect", "Fire"};
    struct Case {
        int castle;
        int health;
        Set expected;
    };
    // Both sides of each border are listed. Above 75 nothing is made, from 51 to 75 a crack, from
    // 26 to 50 the ruin look with smoke and fire, and from 25 down to 0 fire alone. Castles 1 and
    // 2 have ruin effects with their number in the name.
    const std::vector<Case> cases = {
        {0, 100, {}},
        {0, 76, {}},
        {0, 75, {"Crack_1"}},
        {0, 51, {"Crack_1"}},
        {0, 50, ruin},
        {0, 26, ruin},
        {0, 25, {"Fire"}},
        {0, 0, {"Fire"}},
        {1, 50, {"DerelictEffect_1", "SmokeEffect", "Fire"}},
        {2, 50, {"DerelictEffect_2", "SmokeEffect", "Fire"}},
        {3, 50, ruin},
        // Castles 4 to 6 and event castles have no ruin look.
        {4, 50, {"SmokeEffect", "Fire"}},
        {6, 50, {"SmokeEffect", "Fire"}},
        {30, 50, {"SmokeEffect", "Fire"}},
        {5, 75, {"Crack_1"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Effects(c.castle, c.health, all), c.expected) << "castle " << c.castle << " health " << c.health;
    }
}

TEST_F(CastleDecay, OnlyARealDecayLookOnAFinishedCastleStartsEffects) {
    // The single fire goes along with another decay look and doesn't start one. With smoke added,
    // as in the last line, the same flag and the same health give both effects.
    EXPECT_TRUE(Effects(0, 30, Flags(false, false, false, true)).empty()); // a single fire alone
    // On a finished castle health 10 would give Fire, so the empty result comes from the castle
    // being unfinished.
    EXPECT_TRUE(Effects(0, 10, Flags(true, true, true, true), /*unfinished=*/true).empty());
    EXPECT_EQ(Effects(0, 30, Flags(false, true, false, true)), (std::multiset<std::string>{"SmokeEffect", "Fire"}));
}

TEST_F(CastleDecay, EffectsArePlacedAtTheirPoints) {
    // Health 60 lies in the crack band, and the derelict flag by itself is enough for a crack.
    Effects(0, 60, Flags(true, false, false, false));
    auto* crack = engine().Find("Element/Crack_1");
    ASSERT_NE(crack, nullptr);
    // The point's x of 1 plus an offset of 0.1; y stays at the point's 2.
    EXPECT_FLOAT_EQ(crack->transform().localPosition.x, 1.1f);
    EXPECT_FLOAT_EQ(crack->transform().localPosition.y, 2);
    const float r = crack->transform().localRotation;
    // Two rotations are allowed for a crack, and the test accepts either.
    EXPECT_TRUE(r == 65.0f || r == -113.0f) << r;
}

TEST_F(CastleDecay, MissingEffectTemplatesAreSkippedWithoutAWord) {
    // Through the scene's cache, which has none of them.
    SceneCache({});
    // The same set-up as in Effects, but with no factory on the element, so the effects are looked
    // up in the empty cache.
    player().CastlesData.clear();
    CastleData record;
    record.Id = 0;
    record.castleState = CastleState::finished;
    // Health 10 asks for Fire alone, so fireEffect is the handle that would be filled if a
    // template were found.
    record.zonesState().Add(ZoneTypes::Towers, 10);
    player().CastlesData.push_back(record);
    player().CurrentCastle = 0;
    auto* element = engine().CreateGameObject("Element")->AddComponent<UpgradeElement>();
    element->CreateElements({rw::castles::CastleUpgradeItemData{}}, ZoneTypes::Towers, true, 20,
                            Flags(true, true, true, true), false);
    EXPECT_EQ(element->fireEffect.Get(), nullptr);
}

// ------------------------------------------------------------------ final wind-down

class CastleWindDown : public CastleScene {
protected:
    RestoreScript* FinalCastle() {
        player().SoundVolume = 0.8f;
        MusicManager::Hooks hooks;
        // Reads the player's setting at the moment of the call, not a copy from now. The captured
        // fixture is why TearDown clears the hooks.
        hooks.soundVolume = [this] { return player().SoundVolume; };
        MusicManager::SetHooks(hooks);
        MusicManager::setSoundVolume(0.8f);
        RestoreScript* castle = Menu();
        // Both flags are needed for the wind-down: the castle is final and has a final state.
        // CastleWithoutFinalVariantLeavesTheSoundAlone turns the second around.
        castle->IsFinal = true;
        castle->IsWithoutFinalState = false;
        return castle;
    }
    // The volume of the sound source itself, as opposed to the player's saved setting. The
    // wind-down may move the first but must leave the second at 0.8.
    float Output() { return MusicManager::SoundSource()->volume(); }
};

TEST_F(CastleWindDown, TurnsDownTheOutputOnlyAndPutsItBack) {
    RestoreScript* castle = FinalCastle();
    ASSERT_NE(castle, nullptr);
    // The request to remove the fireworks is what starts the wind-down; the event carries no data.
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    Step(50, kDt); // 2.5 s
    // Wide bounds on purpose: they prove that the sound is on its way down and not yet silent,
    // without tying the test to an exact curve.
    EXPECT_LT(Output(), 0.6f);
    EXPECT_GT(Output(), 0.2f);
    EXPECT_FLOAT_EQ(player().SoundVolume, 0.8f);
    // 5.5 s in all, by which time the wind-down is over and the output is back where it began.
    Step(60, kDt);
    EXPECT_FLOAT_EQ(Output(), 0.8f);
    EXPECT_FLOAT_EQ(player().SoundVolume, 0.8f);
    EXPECT_FALSE(castle->IsWindingDown());
}

TEST_F(CastleWindDown, DestroyedCastleGivesTheSoundBack) {
    RestoreScript* castle = FinalCastle();
    ASSERT_NE(castle, nullptr);
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    Step(40, kDt);
    EXPECT_LT(Output(), 0.8f);
    // Destroyed 2 s in, with the output already lowered. The castle has to give the volume back
    // itself, since no later frame of its wind-down will run.
    engine().Destroy(&castle->gameObject());
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Output(), 0.8f);
    // 4 s more, to show that nothing left running turns the output down again after it was
    // restored.
    Step(80, kDt);
    EXPECT_FLOAT_EQ(Output(), 0.8f);
    EXPECT_FLOAT_EQ(player().SoundVolume, 0.8f);
}

TEST_F(CastleWindDown, CastleWithoutFinalVariantLeavesTheSoundAlone) {
    RestoreScript* castle = FinalCastle();
    ASSERT_NE(castle, nullptr);
    castle->IsWithoutFinalState = true;
    EventManager::Current().CallOnFireworksControllerDestroyNeeded(nullptr);
    Step(20, kDt);
    EXPECT_FLOAT_EQ(Output(), 0.8f);
}

} // namespace
