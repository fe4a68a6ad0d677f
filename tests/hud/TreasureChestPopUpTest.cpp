// The treasure chest pop-up built from its shipped layout by the window factory and shown with
// the events the chest strategy raises: the key the chest needs with the count owned, the use
// button that works only with a key, and the key's flight from the bag to the chest.

#include <gtest/gtest.h>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/ObstaclesHudTemplates.h"
#include "hud/TreasureChestPopUpUIController.h"
#include "tests/hud/ScoreFixture.h"
#include "ui/PopUpComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::TreasureChestPopUpUIController;
using rw::profile::ItemType;
using POP_UP_ID = rw::core::UIConsts::POP_UP_ID;
namespace Keys = rw::core::EventKeys;

// Opens the treasure chest pop-up through the window factory and checks it from the outside, by
// its label, its button and the events it raises. Build has to run first in a test, because the
// other helpers reach through the pop-up it stores. ShowFor then raises the show event for one of
// the two chests made in SetUp. Pressing the button hides the pop-up, asks for the chest to be
// opened and starts a separate key object, whose flight is followed in steps of kDt.
constexpr float kDt = 0.01f;

class TreasureChestPopUpTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterObstaclesHudComponents(registry);
        // Registration is global and hands back the factory that was there before. It is kept so
        // that TearDown can restore it for other tests.
        _previous = rw::ui::PopUpComponents::Register<TreasureChestPopUpUIController>(POP_UP_ID::TREASURE_CHEST_POP_UP);
        // Chest 0 is gold and chest 1 silver, and the tests pass these ids to ShowFor.
        for (int id : {0, 1}) {
            rw::profile::TreasureChest chest;
            chest.Id = id;
            chest.Type = id == 0 ? rw::profile::TreasureChestType::TCT_ItemGold
                                 : rw::profile::TreasureChestType::TCT_ItemSilver;
            Level().TreasureChestsData.push_back(chest);
        }
        // The bag button the key starts from.
        eng::GameObject* at = window;
        // Each object becomes the parent of the next, ending at the inner of two objects with the
        // same name. That one gets the position, and the key's flight is expected to start there,
        // at (700, 400).
        for (const char* name : {"RightUIPanel", "Top", "ButtonInventory", "ButtonInventory"}) {
            at = engine().CreateGameObject(name, at);
        }
        at->transform().localPosition = {700, 400, 0};
        for (auto* channel : {&EventManager::OnChestKeyUsedEvent, &EventManager::OnNeedAddItemToBagEvent}) {
            Listen(*channel);
        }
        log.ExpectWarning("names no background menu");
    }
    void TearDown() override {
        rw::ui::PopUpComponents::Register(POP_UP_ID::TREASURE_CHEST_POP_UP, _previous);
        ScoreFixture::TearDown();
    }

    TreasureChestPopUpUIController* Build() {
        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->templateRegistry = &registry;
        // Gives the creator a frame with its registry set before it is asked for a window.
        Step();
        creator->CreatePopUpFromXML(POP_UP_ID::TREASURE_CHEST_POP_UP);
        eng::GameObject* object = creator->GetPopUpFromID(POP_UP_ID::TREASURE_CHEST_POP_UP);
        EXPECT_NE(object, nullptr);
        Step(1, kDt);
        popUp = object ? object->GetComponent<TreasureChestPopUpUIController>() : nullptr;
        EXPECT_TRUE(popUp && !object->activeSelf()) << "built hidden";
        // Drops what was recorded during construction, so later counts cover only what the test
        // causes.
        timeline.clear();
        return popUp;
    }
    // finalX and finalY are the base of the landing point, not the point itself. The key stops
    // 58.3 to the side and 30.8 below, so (-200, 120) becomes (-141.7, 89.2) for an unflipped
    // chest.
    static void ShowFor(int chestId, bool flipped = false) {
        auto data = std::make_shared<EventData>("OnShowTreasureChestPopupEvent");
        data->Set(Keys::x, 100.0f)
            .Set(Keys::y, 50.0f)
            .Set(Keys::finalX, -200.0f)
            .Set(Keys::finalY, 120.0f)
            .Set(Keys::chestId, chestId)
            .Set(Keys::flipped, flipped);
        EventManager::Current().CallOnShowTreasureChestPopupEvent(data);
    }
    eng::Button* UseButton() const {
        return popUp->gameObject().FindChild("TCButtonOk")->GetComponent<eng::Button>();
    }
    // The child's name is spelled this way in the layout, and the lookup depends on it.
    std::string Label() const { return popUp->gameObject().FindChild("labrlItem")->GetComponent<eng::Text>()->text; }
    // The key hangs beside the pop-up under the same parent, so it can go on flying after the
    // press has deactivated the pop-up. Null means that no key is in flight.
    eng::GameObject* FlyingKey() const { return popUp->gameObject().parent()->FindChild("_iconTreasure"); }

    TreasureChestPopUpUIController* popUp = nullptr;

private:
    rw::ui::PopUpComponents::Factory _previous;
};

TEST_F(TreasureChestPopUpTest, AGoldChestWithoutAGoldKeyOffersNothing) {
    ASSERT_TRUE(Build());
    Player().AddItem(ItemType::silver_treasure_chest_key, 3); // the other kind does not count
    ShowFor(0);
    ASSERT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_EQ(popUp->itemType(), ItemType::gold_treasure_chest_key);
    EXPECT_EQ(Label(), rw::core::Localer::GetText("popup_gold_treasure_chest_key") + " 0");
    // A hash sign in the result marks a text id that was not found.
    EXPECT_EQ(Label().find('#'), std::string::npos) << "the text exists: " << Label();
    EXPECT_FALSE(UseButton()->IsInteractable());
    // Presses the disabled button anyway, to show that the press itself is refused and not just
    // drawn as unavailable. In the log line item type 3 is the gold key, and 4 in the next test is
    // the silver one.
    UseButton()->Press();
    EXPECT_EQ(Count("Event: OnChestKeyUsedEvent(chestId:0 itemType:3)"), 0);
    EventManager::Current().CallOnHideTreasureChestPopupEvent(nullptr);
    EXPECT_FALSE(popUp->gameObject().activeSelf());
}

TEST_F(TreasureChestPopUpTest, UsingAKeyAsksTheChestToOpenAndFliesTheKeyFromTheBagToTheChest) {
    struct Case {
        bool flipped;
        float landX;
        float scaleX;
    };
    ASSERT_TRUE(Build());
    // The sideways offset changes sign with the mirroring: -200 + 58.3 = -141.7 for a normal chest
    // and -200 - 58.3 = -258.3 for a flipped one.
    for (const Case c : {Case{false, -200 + 58.3f, 1}, Case{true, -200 - 58.3f, -1}}) {
        SCOPED_TRACE(c.flipped);
        timeline.clear();
        // Tops the count up to exactly 2. The first pass adds what is missing, and the second adds
        // 0, because the press raises an event without taking a key.
        Player().AddItem(ItemType::silver_treasure_chest_key, 2 - Player().GetItemsCount(ItemType::silver_treasure_chest_key));
        ShowFor(1, c.flipped);
        EXPECT_EQ(Label(), rw::core::Localer::GetText("popup_silver_treasure_chest_key") + " 2");
        ASSERT_TRUE(UseButton()->IsInteractable());
        UseButton()->Press();
        EXPECT_FALSE(popUp->gameObject().activeSelf());
        EXPECT_EQ(Count("Event: OnChestKeyUsedEvent(chestId:1 itemType:4)"), 1);
        EXPECT_EQ(Player().GetItemsCount(ItemType::silver_treasure_chest_key), 2) << "the chest strategy takes it";
        eng::GameObject* key = FlyingKey();
        ASSERT_NE(key, nullptr);
        EXPECT_FLOAT_EQ(key->transform().localScale.x, c.scaleX) << "a mirrored chest gets a mirrored key";
        const eng::Vec2 start = eng::RectTransform::Of(*key)->anchoredPosition();
        EXPECT_NEAR(start.x, 700, 0.01f);
        EXPECT_NEAR(start.y, 400, 0.01f);
        // 0.92 s is enough for the flight to end, so the position read next is the resting one.
        Step(92, kDt);
        const eng::Vec2 landed = eng::RectTransform::Of(*key)->anchoredPosition();
        EXPECT_NEAR(landed.x, c.landX, 0.01f);
        EXPECT_NEAR(landed.y, 120 - 30.8f, 0.01f);
        // This reaches 3.82 s after the press, and the 20 steps that follow reach 4.02 s, so the
        // removal is pinned between the two. The key has to be gone before the next pass, since
        // FlyingKey finds it by name.
        Step(290, kDt);
        EXPECT_NE(FlyingKey(), nullptr) << "still turning in the lock";
        Step(20, kDt);
        EXPECT_EQ(FlyingKey(), nullptr) << "removed 3 s after landing";
    }
}

} // namespace
