// The currency and resource docks and the bag, built from their shipped templates: counting
// towards level and global gold within the time cap, the shop request of the "+" buttons, the
// resources dock's two modes, its collect effects and vein note, and the bag's open and close
// timing.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "hud/BagOpener.h"
#include "hud/DocksTemplates.h"
#include "hud/GemDock.h"
#include "hud/GoldDock.h"
#include "hud/ResourcesDock.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
namespace EventKeys = rw::core::EventKeys;
using rw::hud::BagOpener;
using rw::hud::BagState;
using rw::hud::ResourcesDock;
using Currency = rw::profile::UserData::CurrencyBelongingType;

constexpr float kDt = 0.01f;
constexpr const char* kFolder = "Prefabs/UI/match_3_main_menu/";

// The tests change the purse through Player() and Level(), step in frames of 0.01 s and compare
// the text on the dock, so a count's speed shows as a number of frames.
class DocksTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::hud::RegisterDocksComponents(registry);
    }

    // The dock under the HUD window; built inactive first when the template's mode must change.
    eng::GameObject* Build(const std::string& name, eng::GameObject* parent = nullptr) {
        eng::GameObject* object =
            eng::Templates::Instantiate(kFolder + name, parent ? parent : window, registry);
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return a pointer.
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    // A missing child and a child without a Text both give "<no text>", which no expected number
    // can match, so a renamed template child fails the comparison and does not crash.
    static std::string Shown(eng::GameObject* dock, const char* child) {
        eng::GameObject* text = dock->FindChild(child);
        return text && text->GetComponent<eng::Text>() ? text->GetComponent<eng::Text>()->text : "<no text>";
    }
};

TEST_F(DocksTest, GoldDockCountsLevelGoldWithinItsCap) {
    // The balance is set before the dock is built, so that the first text is the balance itself
    // and not a count towards it.
    Player().Gold = 1200;
    eng::GameObject* dock = Build("GoldDock");
    Step(1, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "1200");

    Player().AddGold(30, Currency::InLevel);
    // One gold per 0.01 s frame: after 29 frames 1229 is shown, and the 30th brings the last one.
    Step(29, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "1229") << "30 gold take 0.3 s";
    Step(1, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "1230");

    Player().AddGold(1000, Currency::InLevel);
    // At one gold per frame 1000 gold would need 1000 frames. The cap squeezes them into 500, so
    // the target is not yet reached at 495 and is reached by 501.
    Step(495, kDt);
    EXPECT_NE(Shown(dock, "CountText"), "2230");
    Step(6, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "2230") << "a count lasts at most 5 s, not 10";
}

TEST_F(DocksTest, GoldDockShowsAGlobalChangeAtOnceAndCountsFromIt) {
    Player().Gold = 1200;
    eng::GameObject* dock = Build("GoldDock");
    Step(1, kDt);
    Player().AddGold(1000, Currency::InLevel);
    Step(100, kDt);

    // A purchase while the level's gold is still counting: the new total (the level's gold is
    // not in the wallet yet) shows at once and the running count does not write its old
    // target back.
    ASSERT_TRUE(Player().RemoveGoldGlobal(200));
    // 1200 - 200 leaves 1000 in the wallet, and the 1000 collected in the level are added on top.
    // No step lies between the purchase and this check, so the text must change within the call.
    EXPECT_EQ(Shown(dock, "CountText"), "2000");
    // 600 frames outlast the 5 s cap. A count that still ran would have ended on its old target of
    // 2200.
    Step(600, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "2000");

    // The next level gold counts from the new balance: the spent gold does not come back.
    Player().AddGold(10, Currency::InLevel);
    Step(600, kDt);
    // The first term is the wallet after the purchase, the second the level's gold, 1000 + 10. A
    // count from the old balance would end at 2210.
    EXPECT_EQ(Shown(dock, "CountText"), std::to_string(1000 + 1010));
}

TEST_F(DocksTest, GoldDockOfAResumedLevelShowsTheGoldItHadCollected) {
    Player().Gold = 1200;
    eng::GameObject* dock = Build("GoldDock");
    Step(1, kDt);
    // Writing the field raises no event, so the dock learns of the 30 gold only through the load
    // event below, and then shows 1200 + 30 without a step.
    Level().Match3Gold = 30; // the level's record, brought back after the dock came up
    auto loaded = std::make_shared<EventData>("OnObstacleItemSaveLoadEvent");
    loaded->Set(EventKeys::Load, true);
    EventManager::Current().CallOnObstacleItemSaveLoadEvent(loaded);
    EXPECT_EQ(Shown(dock, "CountText"), "1230");
}

TEST_F(DocksTest, GemDockCountsToThePlayersGems) {
    Player().Gem = 50;
    eng::GameObject* dock = Build("GemDock");
    Step(1, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "50");
    Player().AddGems(20, true);
    // Gems also count at one per frame here: 10 of the 20 after 10 frames, the rest after 10 more.
    Step(10, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "60");
    Step(10, kDt);
    EXPECT_EQ(Shown(dock, "CountText"), "70");
}

TEST_F(DocksTest, PlusButtonsOpenTheShopOnItsGoldTab) {
    std::vector<EventDataPtr> requests;
    EventManager::OnOpenFormNeededEvent +=
        MethodContainer(&requests, [&requests](const EventDataPtr& ob) { requests.push_back(ob); });
    for (const char* name : {"GoldDock", "GemDock"}) {
        SCOPED_TRACE(name);
        // The gold dock stays built during the second pass. Clearing the list makes the expected
        // count of one apply to the button pressed in this pass alone.
        requests.clear();
        eng::GameObject* dock = Build(name);
        Step(1, kDt);
        eng::GameObject* plus = dock->FindChild("PlusButton");
        ASSERT_NE(plus, nullptr);
        plus->GetComponent<eng::Button>()->Press();
        Step(1, kDt);
        ASSERT_EQ(requests.size(), 1u);
        // The gem dock's button has to ask for the gold tab as well; the expectation is the same
        // for both docks.
        EXPECT_EQ(requests[0]->Get<std::string>(EventKeys::tab), "gold");
        EXPECT_EQ(requests[0]->Get<rw::core::UIConsts::FORM_ID>(EventKeys::form),
                  rw::core::UIConsts::FORM_ID::SHOP);
    }
}

TEST_F(DocksTest, ResourcesDockInLevelModeFollowsTheLevelsPurse) {
    Level().Match3Gold = 40; // a restored level
    eng::GameObject* dock = Build("ResourcesDock");
    Step(3, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "40") << "the restored purse shows at once";

    Player().AddGold(20, Currency::InLevel);
    // 25 frames are 0.25 s, which at 0.025 s per unit makes 10 of the 20 gold.
    Step(25, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "50") << "counted at 0.025 s per unit";
    Step(25, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "60");

    // The third argument skips the count, which is why the text is checked with no step in
    // between.
    Player().AddGold(40, Currency::InLevel, true);
    EXPECT_EQ(Shown(dock, "GoldCount"), "100") << "forced: at once";

    Player().AddGold(500, Currency::Global);
    // 4 s would be ample time for a wrongly started count to move the text, so an unchanged 100
    // means that the global gold was ignored.
    Step(400, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "100") << "the player's gold is not the level's";

    Level().Match3Gold = 130;
    auto update = std::make_shared<EventData>("OnResourceCollectedInMatch3Event");
    // The level's gold was written directly, without an event; this flag on the collect event
    // makes the dock take over the new value.
    update->Set(EventKeys::update_gold_force, true);
    EventManager::Current().CallOnResourceCollectedInMatch3Event(update);
    Step(400, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "130");
}

TEST_F(DocksTest, ResourcesDockInGlobalModeIgnoresLevelGold) {
    Player().Gold = 300;
    eng::GameObject* holder = engine().CreateGameObject("Holder", window);
    // An inactive parent keeps the dock from starting while it is built, so the mode can be
    // changed before the dock first reads it. The shipped template is in level mode, as the test
    // above relies on.
    holder->SetActive(false);
    eng::GameObject* dock = Build("ResourcesDock", holder);
    dock->GetComponent<ResourcesDock>()->IsInMatch3 = false;
    holder->SetActive(true);
    Step(3, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "300");

    Player().AddGold(50, Currency::InLevel);
    Step(400, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "300");

    Player().AddGold(100, Currency::Global);
    // 1 s at 0.025 s per unit gives 40 gold, hence 340; the 150 frames after it complete the 2.5 s
    // for all 100.
    Step(100, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "340");
    Step(150, kDt);
    EXPECT_EQ(Shown(dock, "GoldCount"), "400") << "100 gold take 2.5 s";
    Player().AddGold(600, Currency::Global, true);
    EXPECT_EQ(Shown(dock, "GoldCount"), "1000");
}

TEST_F(DocksTest, CollectEffectsFlyToTheirPlaceBesideTheDock) {
    auto* cache = engine()
                      .CreateGameObject("PrefabsCache")
                      ->AddComponent<rw::board::MatchPrefabsCache>(rw::board::MatchPrefabsCacheSO::Load());
    // The cache and the dock both need the fixture's registry before the first effect is
    // requested, as the effects are built from templates during the test.
    cache->templateRegistry = &registry;
    eng::GameObject* dock = Build("ResourcesDock");
    dock->GetComponent<ResourcesDock>()->templateRegistry = &registry;
    Step(1, kDt);
    const eng::Vec3 at = dock->transform().localPosition;
    struct Case {
        int type;
        bool animations;
        bool shown;
    };
    // Types 1 and 3 are shown. Type 4 gets no effect even with animations on, and type 2 gets none
    // because the player has switched animations off.
    for (const Case& c :
         {Case{1, true, true}, Case{3, true, true}, Case{4, true, false}, Case{2, false, false}}) {
        SCOPED_TRACE(c.type);
        Player().ShowAnimations = c.animations;
        auto data = std::make_shared<EventData>("OnShowAddResourceEffect");
        data->Set(EventKeys::x, 10.0f).Set(EventKeys::y, 20.0f).Set(EventKeys::type, c.type);
        EventManager::Current().CallOnShowAddResourceEffect(data);
        const std::string name = "ResourcesEffect" + std::to_string(c.type);
        eng::GameObject* effect = window->FindChild(name);
        // This checks both directions: an expected effect must exist and a suppressed one must
        // not. The `continue` below then ends the pass for the suppressed ones.
        ASSERT_EQ(effect != nullptr, c.shown);
        if (!effect) {
            continue;
        }
        EXPECT_NE(effect->GetComponent<eng::UiImage>(), nullptr)
            << "drawn by the canvas, not the board camera";
        // The handle turns false once its object is destroyed, which the raw `effect` pointer
        // cannot tell. After the last steps only the handle may be asked.
        const eng::Handle<eng::GameObject> handle = effect;
        Step(101, kDt);
        const eng::Vec3 end = effect->transform().localPosition;
        EXPECT_NEAR(end.x, at.x - 150, 5.0f);
        // The places are stacked 100 units apart: type 1 ends 100 above the dock's position, type
        // 3 ends 100 below it.
        EXPECT_NEAR(end.y, at.y + 100 - 100 * (c.type - 1), 5.0f);
        // 101 + 50 frames make 1.51 s, one frame past the effect's lifetime.
        Step(50, kDt);
        EXPECT_FALSE(handle) << "gone 1.5 s after it appeared";
    }
}

TEST_F(DocksTest, VeinNoteRisesFadesAndGoes) {
    Build("ResourcesDock")->GetComponent<ResourcesDock>()->templateRegistry = &registry;
    Step(1, kDt);
    auto data = std::make_shared<EventData>("OnResourceVeinDepleted");
    data->Set(EventKeys::x, 100.0f).Set(EventKeys::y, -40.0f).Set(EventKeys::id, 2);
    EventManager::Current().CallOnResourceVeinDepleted(data);
    eng::GameObject* note = canvas->FindChild("match_3_main_menu/ResourceVeinDepletedPopup");
    ASSERT_NE(note, nullptr) << "the note sits beside the dock, under the dock's parent";
    const eng::Handle<eng::GameObject> handle = note;
    auto* group = note->GetComponent<eng::CanvasGroup>();
    EXPECT_EQ(Shown(note, "Text"), rw::core::Localer::GetText("ResourceVeinDepleted"));
    // At 0.2 s the note is still fully opaque; the next check comes at 1.2 s, late in the fade,
    // and the last at 1.35 s, after the note has gone.
    Step(20, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    Step(100, kDt);
    EXPECT_LT(group->alpha, 0.1f) << "faded out from 1 s";
    EXPECT_GT(note->transform().localPosition.y, -40.0f + 50.0f);
    Step(15, kDt);
    EXPECT_FALSE(handle) << "destroyed when it has risen 60 units, after 1.3 s";
}

// Adds the bag's state machine to the dock fixture. A request takes it from Closed through Opening
// to Opened, a wait of the requested time follows, and Closing leads back to Closed.
class BagTest : public DocksTest {
protected:
    void SetUp() override {
        DocksTest::SetUp();
        // The inventory button as the HUD has it: the bag beside the resting button.
        eng::GameObject* slot = engine().CreateGameObject("ButtonInventory", window);
        button = engine().CreateGameObject("ButtonInventory", slot);
        button->AddComponent<eng::UiImage>();
        bag = Build("BagOpener", slot)->GetComponent<BagOpener>();
        Step(1, kDt);
    }

    // `time` is in seconds. For a closed bag the wait runs from the moment it is fully open; for
    // one already open it runs from the new request.
    static void Request(float time) {
        auto data = std::make_shared<EventData>("OnNeedAddItemToBagEvent");
        data->Set(EventKeys::time, time);
        EventManager::Current().CallOnNeedAddItemToBagEvent(data);
    }

    // The bag at rest: the button shown, the frames hidden with only the closed one opaque.
    void ExpectClosed() const {
        EXPECT_EQ(bag->state(), BagState::Closed);
        EXPECT_EQ(bag->ButtonsGroup->alpha, 1.0f);
        EXPECT_EQ(bag->Group->alpha, 0.0f);
        for (size_t i = 0; i < bag->Frames.size(); ++i) {
            // The group's alpha of 0 hides all the frames together, so frame 0 can stay opaque and
            // be in place when the next opening begins.
            EXPECT_EQ(bag->Frames[i]->color.a, i == 0 ? 1.0f : 0.0f) << "frame " << i;
        }
    }

    // Steps until the bag leaves the Opened state; the seconds it took.
    float SecondsUntilClosing() {
        int frames = 0;
        // Call this only while the bag is Opened, otherwise it returns 0 at once. The limit of
        // 1000 frames, or 10 s, turns a bag that never closes into a failed comparison and not an
        // endless loop.
        while (bag->state() == BagState::Opened && frames < 1000) {
            Step(1, kDt);
            ++frames;
        }
        return static_cast<float>(frames) * kDt;
    }

    eng::GameObject* button = nullptr;
    BagOpener* bag = nullptr;
};

TEST_F(BagTest, TwoItemsKeepItOpenUntilTheSecondHasLanded) {
    ExpectClosed();
    ASSERT_EQ(bag->Frames.size(), 5u);
    Request(1.4f);
    // Button and bag swap within the request itself, before any step, so there is no frame in
    // which neither is visible.
    EXPECT_EQ(bag->ButtonsGroup->alpha, 0.0f);
    EXPECT_EQ(bag->Group->alpha, 1.0f);
    Step(50, kDt);
    ASSERT_EQ(bag->state(), BagState::Opened);
    EXPECT_EQ(bag->Frames.back()->color.a, 1.0f);
    Request(1.4f);
    // The second request comes 0.5 s after the first. The wait must be a full 1.4 s from there:
    // less would mean the first item's wait closed the bag, more that the two waits were added.
    EXPECT_NEAR(SecondsUntilClosing(), 1.4f, 0.02f);
    ASSERT_TRUE(RunUntil([this] { return bag->state() == BagState::Closed; }, 100, "the bag closes"));
    ExpectClosed();
}

TEST_F(BagTest, WaitingStartsOnceFullyOpen) {
    // A request shorter than the opening still sees the bag fully open, then the wait.
    Request(0.3f);
    int frames = 0;
    while (bag->state() == BagState::Opening && frames < 100) {
        Step(1, kDt);
        ++frames;
    }
    ASSERT_EQ(bag->state(), BagState::Opened);
    // Five frames are numbered 0 to 4, so 4 is the fully open picture.
    EXPECT_EQ(bag->currentFrame(), 4);
    EXPECT_NEAR(SecondsUntilClosing(), 0.3f, 0.02f);
}

TEST_F(BagTest, AnItemWhileClosingReopensFromTheFrameReached) {
    // The short wait only serves to get the bag closing soon; the second request is then timed for
    // frame 2, on the way from 4 down to 0.
    Request(0.1f);
    ASSERT_TRUE(RunUntil([this] { return bag->state() == BagState::Closing && bag->currentFrame() == 2; },
                         200, "closing reaches frame 2"));
    Request(0.5f);
    EXPECT_EQ(bag->state(), BagState::Opening);
    // The step from 2 to 3 happens inside the request, without a frame passing. An opening that
    // began anew would show a low frame here and make the bag jump.
    EXPECT_EQ(bag->currentFrame(), 3) << "the first step goes on from frame 2";
    EXPECT_EQ(bag->Frames[2]->color.a, 0.0f);
    EXPECT_EQ(bag->Frames[3]->color.a, 1.0f);
    ASSERT_TRUE(RunUntil([this] { return bag->state() == BagState::Opened; }, 100, "open again"));
    // An interrupted closing takes nothing off the new wait: it is the full 0.5 s, counted from
    // the moment the bag is open again.
    EXPECT_NEAR(SecondsUntilClosing(), 0.5f, 0.02f);
}

#if RUNEWICK_DEV_TOOLS
TEST_F(BagTest, DeveloperKeyOpensIt) {
    engine().input().KeyDown(eng::Key::T);
    // The step between key down and key up gives the bag one frame in which the key is held.
    Step(1, kDt);
    engine().input().KeyUp(eng::Key::T);
    EXPECT_NE(bag->state(), BagState::Closed);
    ASSERT_TRUE(RunUntil([this] { return bag->state() == BagState::Closed; }, 200, "it closes by itself"));
}
#endif

} // namespace
