// The obstacle pop-up built from its shipped layout by the window factory and shown with the
// events the obstacles strategy raises: the required item with its name, the use button that
// works only while the item is held, the hide on any window request, the canvas edge, and the
// use that the item dock turns into the obstacle's unlock animation.

#include <gtest/gtest.h>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/UIConsts.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/ObstaclePopUpUIController.h"
#include "hud/ObstacleUnlockingItemsDock.h"
#include "hud/ObstaclesHudTemplates.h"
#include "tests/hud/ScoreFixture.h"
#include "ui/PopUpComponents.h"
#include "ui/UICreator.h"
#include "ui/WindowFactoryTemplates.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::ObstaclePopUpUIController;
using rw::profile::ItemType;
using POP_UP_ID = rw::core::UIConsts::POP_UP_ID;
namespace Keys = rw::core::EventKeys;

// One Step tick is a hundredth of a second, so Step(95, kDt) advances the scene by 0.95 s, just
// past a flight of 0.9 s.
constexpr float kDt = 0.01f;

// Build fills popUp and the accessors below dereference it unchecked, which is why each test
// asserts Build() before it calls ShowAt or reads the window.
class ObstaclePopUpTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::ui::RegisterWindowFactoryComponents(registry);
        rw::hud::RegisterObstaclesHudComponents(registry);
        // The component table is reached through a static call and outlives the fixture, so the
        // factory it held before is kept for TearDown to put back.
        _previous = rw::ui::PopUpComponents::Register<ObstaclePopUpUIController>(POP_UP_ID::OBSTACLE_POP_UP);
        // Id 3 is the default obstacle of ShowAt, and Item is the name that the label, the use
        // button and the used event are checked against.
        rw::profile::ObstacleUnlockingData gate;
        gate.Id = 3;
        gate.Type = "pulldowngate";
        gate.Item = "OB_crowbar";
        Level().ObstaclesData.Set(3, gate);
        // Heard events land in timeline as text lines. The tests compare those lines whole, so the
        // payload's keys and their order matter.
        for (auto* channel : {&EventManager::OnObstacleItemUsedEvent, &EventManager::OnHideObstacleMoveButtonEvent,
                              &EventManager::OnHidePopUpEvent, &EventManager::OnPlayObstacleUnlockAnimEvent}) {
            Listen(*channel);
        }
        log.ExpectWarning("names no background menu");
        // The first test raises an open-form request with no form id on purpose, and this is the
        // warning it causes.
        log.ExpectWarning("an open-form request without a form id is ignored");
    }
    void TearDown() override {
        rw::ui::PopUpComponents::Register(POP_UP_ID::OBSTACLE_POP_UP, _previous);
        // The flag is static: left set, it would carry over into the next test.
        ObstaclePopUpUIController::IsOver = false;
        ScoreFixture::TearDown();
    }

    // Creates the window through UICreator and leaves it hidden. The creator gets its template
    // registry before the first Step and before it is asked for a window.
    ObstaclePopUpUIController* Build() {
        auto* creator = engine().CreateGameObject("UICreator")->AddComponent<rw::ui::UICreator>();
        creator->templateRegistry = &registry;
        Step();
        creator->CreatePopUpFromXML(POP_UP_ID::OBSTACLE_POP_UP);
        eng::GameObject* object = creator->GetPopUpFromID(POP_UP_ID::OBSTACLE_POP_UP);
        EXPECT_NE(object, nullptr);
        Step(1, kDt);
        // EXPECT_NE does not end the function, so a missing object must give a null popUp here.
        // The check below then stops at popUp and does not touch object.
        popUp = object ? object->GetComponent<ObstaclePopUpUIController>() : nullptr;
        EXPECT_TRUE(popUp && !object->activeSelf()) << "built hidden";
        // Drops what was raised while building, so that counts and positions in timeline refer to
        // the test's own actions.
        timeline.clear();
        return popUp;
    }
    static void ShowAt(float x, float y, int id = 3) {
        auto data = std::make_shared<EventData>("OnShowObstaclePopupEvent");
        data->Set(Keys::obstacleId, id).Set(Keys::x, x).Set(Keys::y, y);
        EventManager::Current().CallOnShowObstaclePopupEvent(data);
    }
    // The child names in these accessors, labrlItem included, have to match the object names in
    // the built layout.
    eng::Button* UseButton() const { return popUp->gameObject().FindChild("ButtonOk")->GetComponent<eng::Button>(); }
    eng::UiImage* IconImage() const { return popUp->gameObject().FindChild("iconItem")->GetComponent<eng::UiImage>(); }
    std::string Label() const { return popUp->gameObject().FindChild("labrlItem")->GetComponent<eng::Text>()->text; }
    eng::Vec2 At() const { return eng::RectTransform::Of(popUp->gameObject())->anchoredPosition(); }

    ObstaclePopUpUIController* popUp = nullptr;

private:
    rw::ui::PopUpComponents::Factory _previous;
};

TEST_F(ObstaclePopUpTest, ShowsTheRequiredItemAndOffersItOnlyWhileHeld) {
    ASSERT_TRUE(Build());
    ShowAt(120, 80);
    ASSERT_TRUE(popUp->gameObject().activeSelf());
    EXPECT_EQ(popUp->itemName(), "OB_crowbar");
    EXPECT_EQ(Label(), rw::core::Localer::GetText("ObstaclePopupRequiresText") + rw::core::Localer::GetText("OB_crowbar"));
    // The comparison above reads the same texts on both sides, so it would also hold for two
    // missing ones; the search for '#' rules that out.
    EXPECT_EQ(Label().find('#'), std::string::npos) << "both texts exist: " << Label();
    EXPECT_EQ(At().x, 120);
    EXPECT_EQ(At().y, 80);
    EXPECT_FALSE(UseButton()->IsInteractable()) << "the tool is not held";
    EXPECT_EQ(IconImage()->color.a, 0.5f);

    // Any window request hides it, as does the obstacles strategy's hide.
    auto form = std::make_shared<EventData>("OnOpenFormNeededEvent");
    EventManager::Current().CallOnOpenFormNeededEvent(form);
    EXPECT_FALSE(popUp->gameObject().activeSelf());
    EXPECT_EQ(Count("Event: OnHidePopUpEvent(popUpId:OBSTACLE_POP_UP)"), 1) << (timeline.empty() ? "" : timeline[0]);

    // The item is added while the window is hidden, and the second showing has to reflect it:
    // button enabled, icon alpha up from 0.5 to 1.
    Player().AddObstacleItem(ItemType::OB_crowbar, 1);
    ShowAt(120, 80);
    EXPECT_TRUE(UseButton()->IsInteractable());
    EXPECT_EQ(IconImage()->color.a, 1);
    EventManager::Current().CallOnHideObstaclePopupEvent(nullptr);
    EXPECT_FALSE(popUp->gameObject().activeSelf());
}

TEST_F(ObstaclePopUpTest, ARequestAtTheCanvasEdgeIsMovedInside) {
    ASSERT_TRUE(Build());
    // With a canvas of 1920 x 1080 the edges lie at 960 and -540. A centred window wider and
    // taller than 20 units would cross both from (950, -530). The lower check leaves half a unit
    // of tolerance.
    ShowAt(950, -530);
    const eng::Rect own = eng::RectTransform::Of(popUp->gameObject())->rect();
    EXPECT_LT(At().x, 960 - own.width / 2);
    EXPECT_GE(At().y - own.height / 2, -540.5f);
}

TEST_F(ObstaclePopUpTest, UsingTheToolFliesItFromTheDockToTheUnlock) {
    // The dock exists before Build, so the Steps in there run over it too, and it is ready to hear
    // the collected event.
    eng::GameObject* object = eng::Templates::Instantiate(
        "Prefabs/UI/match_3_main_menu/ObstacleUnlockingItemsDock", window, registry);
    auto* dock = object->GetComponent<rw::hud::ObstacleUnlockingItemsDock>();
    dock->templateRegistry = &registry;
    ASSERT_TRUE(Build());
    Player().CurrentLevelNumber = 4;
    // The event carries only a place and a name. The number held lives in the profile, so the item
    // has to be added there separately.
    Player().AddObstacleItem(ItemType::OB_crowbar, 1);
    auto collected = std::make_shared<EventData>("OnObstacleItemCollectedEvent");
    collected->Set(Keys::x, 0.0f).Set(Keys::y, 0.0f).Set(Keys::itemName, std::string("OB_crowbar"));
    EventManager::Current().CallOnObstacleItemCollectedEvent(collected);
    // 1.2 s covers the 0.9 s flight into the slot and the 0.2 s until its icon shows.
    Step(120, kDt);

    ShowAt(0, 0);
    UseButton()->Press();
    EXPECT_FALSE(popUp->gameObject().activeSelf());
    // Guards the index below: on an empty timeline, size() - 2 would wrap round to a huge unsigned
    // number.
    ASSERT_GE(timeline.size(), 3u);
    EXPECT_EQ(timeline[timeline.size() - 2],
              "Event: OnObstacleItemUsedEvent(itemName:OB_crowbar obstacleId:3 handled_by_obstacle:True)");
    EXPECT_EQ(timeline.back(), "Event: OnHideObstacleMoveButtonEvent()");
    // The count is already 0 when the use starts, while the unlock event comes only after the
    // flight, within the next 0.95 s.
    EXPECT_EQ(Player().GetObstcleItemsCount(ItemType::OB_crowbar), 0);
    Step(95, kDt);
    EXPECT_EQ(Count("Event: OnPlayObstacleUnlockAnimEvent(obstacleId:3)"), 1);
    EXPECT_EQ(dock->GetSlot("OB_crowbar"), nullptr);
}

} // namespace
