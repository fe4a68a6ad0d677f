// The item dock and the obstacle move button, built from the shipped HUD templates and driven
// with the events the board's strategies raise: slots made on collection (counter 0.9 s later),
// the grid of columns of four, the flights out of a slot and the events they end in, the gem
// keys (the profile's count drops as for any item; a key with nothing to fly still ends its
// flight), the save and restore of the level's items,
// and the move button's placement and click rules.

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "board/model/BoardCameraScaler.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hud/ObstacleMoveButton.h"
#include "hud/ObstacleUnlockingItemsDock.h"
#include "hud/ObstaclesHudTemplates.h"
#include "profile/GameData.h"
#include "tests/hud/ScoreFixture.h"

namespace {

using rw::core::EventData;
using rw::core::EventManager;
using rw::hud::ObstacleItemSlotController;
using rw::hud::ObstacleMoveButton;
using rw::hud::ObstacleUnlockingItemsDock;
using rw::profile::ItemType;
namespace Keys = rw::core::EventKeys;

constexpr float kDt = 0.01f;

class ObstacleItemsDockTest : public rwtest::ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        rw::hud::RegisterObstaclesHudComponents(registry);
        for (auto* channel : {&EventManager::OnPlayObstacleUnlockAnimEvent, &EventManager::OnUsePowerupAfterItemAnimEvent,
                              &EventManager::OnUnlockGemLockersEvent, &EventManager::OnTryUnlockCaveEvent,
                              &EventManager::OnObstacleMoveButtonClickedEvent,
                              &EventManager::OnObstacleItemsListSaveNeeded}) {
            Listen(*channel);
        }
        EventManager::OnObstacleItemsListUpdateNeeded += rw::core::MethodContainer(
            &lists, [this](const rw::core::EventDataPtr& ob) {
                lists.push_back(ob->Get<std::shared_ptr<ObstacleUnlockingItemsDock::Tally>>(Keys::list));
            });
        Level().MoveCount = 10;
    }

    ObstacleUnlockingItemsDock* Build() {
        eng::GameObject* object = eng::Templates::Instantiate(
            "Prefabs/UI/match_3_main_menu/ObstacleUnlockingItemsDock", window, registry);
        EXPECT_NE(object, nullptr);
        auto* dock = object->GetComponent<ObstacleUnlockingItemsDock>();
        dock->templateRegistry = &registry;
        Step(1, kDt);
        return dock;
    }

    static void Collect(const std::string& name, float x = 300, float y = -200) {
        auto data = std::make_shared<EventData>("OnObstacleItemCollectedEvent");
        data->Set(Keys::x, x).Set(Keys::y, y).Set(Keys::itemName, name);
        EventManager::Current().CallOnObstacleItemCollectedEvent(data);
    }
    void Find(const std::string& name) {
        Player().AddObstacleItem(rw::profile::GameData::GetInventoryItemByString(name), 1);
        auto info = std::make_shared<EventData>("OnObstacleItemInfoUpdateEvent");
        info->Set(Keys::itemName, name);
        EventManager::Current().CallOnObstacleItemInfoUpdateEvent(info);
        Collect(name);
    }
    static void Use(const std::string& name, const char* flag, int obstacleId = 3) {
        auto data = std::make_shared<EventData>("OnObstacleItemUsedEvent");
        data->Set(Keys::itemName, name).Set(flag, true);
        if (std::string(flag) == Keys::handled_by_obstacle) {
            data->Set(Keys::obstacleId, obstacleId);
        }
        EventManager::Current().CallOnObstacleItemUsedEvent(data);
    }
    int Held(ItemType type) { return Player().GetObstcleItemsCount(type); }

    // Two cogs found, one used on obstacle 4: where the flying copy lands, once it has.
    eng::Vec3 FlyCogsOntoObstacle(ObstacleUnlockingItemsDock* dock) {
        Find("OB_cogs");
        Find("OB_cogs");
        Step(150, kDt);
        eng::GameObject* slot = Slot(dock, "OB_cogs");
        Use("OB_cogs", Keys::handled_by_obstacle, 4);
        eng::GameObject* flying = nullptr;
        for (eng::GameObject* child : slot->children()) {
            if (child->name() == "Image") {
                flying = child; // the copy comes last
            }
        }
        EXPECT_NE(flying, nullptr);
        Step(91, kDt);
        EXPECT_EQ(Raised("OnPlayObstacleUnlockAnimEvent", "obstacleId:4"), 1);
        return flying ? flying->transform().position() : eng::Vec3{};
    }

    static eng::GameObject* Slot(ObstacleUnlockingItemsDock* dock, const std::string& name) {
        eng::Transform* slot = dock->GetSlot(name);
        return slot ? &slot->gameObject() : nullptr;
    }
    static eng::Vec2 At(eng::GameObject* object) { return eng::RectTransform::Of(*object)->anchoredPosition(); }
    static eng::UiImage* Icon(eng::GameObject* slot) {
        return slot->FindChild("Image")->GetComponent<eng::UiImage>();
    }
    static int Badge(eng::GameObject* slot) {
        auto* controller = slot->GetComponent<ObstacleItemSlotController>();
        return controller->Counter->activeSelf() ? controller->shownCount() : 1;
    }

    // How often the event was raised with a payload holding the "key:value" fragment.
    int Raised(const std::string& name, const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : timeline) {
            n += line.rfind("Event: " + name + "(", 0) == 0 && line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::vector<std::shared_ptr<ObstacleUnlockingItemsDock::Tally>> lists;
};

TEST_F(ObstacleItemsDockTest, CollectingMakesOneSlotPerKindAndCountsLater) {
    ObstacleUnlockingItemsDock* dock = Build();
    EXPECT_FALSE(dock->gameObject().activeSelf()) << "a level starts with a hidden dock";

    Find("OB_pickaxe");
    ASSERT_TRUE(dock->gameObject().activeSelf());
    eng::GameObject* slot = Slot(dock, "OB_pickaxe");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name(), "ObstacleSlot_OB_pickaxe");
    EXPECT_EQ(At(slot).x, 0);
    EXPECT_FLOAT_EQ(At(slot).y, 326.0f / 2 - 40) << "the top of the first column";
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], dock->tally()) << "the receivers keep the tally itself";
    EXPECT_EQ(dock->tally()->at("OB_pickaxe"), 1);

    // The window flies its own copy; the slot's icon shows 0.2 s after its 0.9 s flight.
    Step(100, kDt);
    EXPECT_EQ(Icon(slot)->color.a, 0);
    Step(25, kDt);
    EXPECT_EQ(Icon(slot)->color.a, 1);
    EXPECT_NEAR(Icon(slot)->transform().localScale.x, 0.6f, 1e-4);

    Find("OB_pickaxe");
    EXPECT_EQ(Badge(slot), 1);
    Step(95, kDt);
    EXPECT_EQ(Badge(slot), 2) << "the counter follows the profile 0.9 s later";
    EXPECT_EQ(Icon(slot)->color.a, 1) << "a second copy leaves the icon in place";
    EXPECT_EQ(dock->tally()->at("OB_pickaxe"), 2);

    // Five kinds: the fifth opens a second column 90 to the right.
    for (const char* name : {"OB_lantern", "Insta_jump", "treasure_map", "OB_mirror"}) {
        Find(name);
    }
    EXPECT_EQ(dock->obstaclesKeysList().size(), 5u);
    EXPECT_EQ(At(Slot(dock, "OB_mirror")).x, 90);
    EXPECT_FLOAT_EQ(At(Slot(dock, "OB_mirror")).y, At(slot).y);
    EXPECT_FLOAT_EQ(At(Slot(dock, "treasure_map")).y, At(slot).y - 3 * 82);
    Step(120, kDt);
    EXPECT_EQ(Raised("OnTryUnlockCaveEvent", ""), 1) << "the map asks for its cave once it has landed";
    // The insta bomb goes to the bomb power-up, never to a slot.
    Find("Insta_bomb");
    EXPECT_EQ(Slot(dock, "Insta_bomb"), nullptr);
}

TEST_F(ObstacleItemsDockTest, UsingTheLastCopyEmptiesItsSlotAndMovesTheOthersUp) {
    ObstacleUnlockingItemsDock* dock = Build();
    for (const char* name : {"OB_pickaxe", "OB_lantern", "OB_cogs", "OB_lantern"}) {
        Find(name);
    }
    Step(150, kDt);
    eng::GameObject* lantern = Slot(dock, "OB_lantern");
    eng::GameObject* cogs = Slot(dock, "OB_cogs");
    const float secondRow = At(lantern).y;

    // Two held: a copy flies, the slot stays with its counter lowered (no badge at 1).
    Use("OB_lantern", Keys::handled_by_obstacle, 4);
    EXPECT_EQ(Held(ItemType::OB_lantern), 1) << "the count drops when the use starts";
    EXPECT_EQ(Badge(lantern), 1);
    EXPECT_EQ(dock->tally()->at("OB_lantern"), 1);
    Step(89, kDt);
    EXPECT_EQ(Raised("OnPlayObstacleUnlockAnimEvent", "obstacleId:4"), 0);
    Step(2, kDt);
    EXPECT_EQ(Raised("OnPlayObstacleUnlockAnimEvent", "obstacleId:4"), 1) << "at the end of the 0.9 s flight";
    Step(30, kDt);
    EXPECT_EQ(Slot(dock, "OB_lantern"), lantern);

    // The last copy: its slot goes, the third slides up into its place over 0.3 s.
    Use("OB_lantern", Keys::handled_by_obstacle, 4);
    EXPECT_EQ(Held(ItemType::OB_lantern), 0);
    EXPECT_EQ(Slot(dock, "OB_lantern"), nullptr);
    EXPECT_EQ(dock->tally()->count("OB_lantern"), 0u);
    EXPECT_EQ(dock->obstaclesKeysList(), (std::vector<std::string>{"OB_pickaxe", "OB_cogs"}));
    Step(31, kDt);
    EXPECT_FLOAT_EQ(At(cogs).y, secondRow);
    Step(100, kDt);
    EXPECT_EQ(Raised("OnPlayObstacleUnlockAnimEvent", "obstacleId:4"), 2);

    Use("OB_pickaxe", Keys::handled_by_obstacle);
    Use("OB_cogs", Keys::handled_by_obstacle);
    Step(150, kDt);
    EXPECT_FALSE(dock->gameObject().activeSelf()) << "the dock hides when the last slot goes";
    // An item without a slot changes nothing.
    Use("OB_cogs", Keys::handled_by_obstacle);
    EXPECT_EQ(Raised("OnPlayObstacleUnlockAnimEvent", "obstacleId:3"), 2);
}

// The HUD's canvas moves with the board's camera, which heads for the obstacle: the item flies
// to the middle of the screen, not to the world's origin.
TEST_F(ObstacleItemsDockTest, AnItemUsedOnAnObstacleLandsInTheMiddleOfTheScreen) {
    ObstacleUnlockingItemsDock* dock = Build();
    const eng::Canvas* canvas = dock->gameObject().GetComponentInParent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    const eng::Vec3 middle = canvas->rootCanvas()->gameObject().transform().position();
    ASSERT_GT(std::abs(middle.x) + std::abs(middle.y), 10.0f) << "the screen's middle is not the origin here";
    const eng::Vec3 at = FlyCogsOntoObstacle(dock);
    EXPECT_NEAR(at.x, middle.x, 0.5f);
    EXPECT_NEAR(at.y, middle.y, 0.5f);
}

// On the board's own canvas, drawn by its camera, the camera ends with the obstacle in the
// middle of the room between the HUD's side columns, right of the screen's middle by the
// room's shift times the camera's size: the item lands there.
TEST_F(ObstacleItemsDockTest, OnTheBoardCamerasCanvasTheItemLandsInTheMiddleOfTheBoardsRoom) {
    eng::GameObject* cameraObject = engine().CreateGameObject("Main Camera");
    cameraObject->transform().SetPosition({3, -2, -10});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographicSize = 3;
    auto* uiCanvas = canvas->GetComponent<eng::Canvas>();
    uiCanvas->renderMode = eng::Canvas::RenderMode::ScreenSpaceCamera;
    uiCanvas->worldCamera = camera;
    eng::Canvas::ForceUpdateCanvases();
    rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER().RoomShift = 0.2f;
    ObstacleUnlockingItemsDock* dock = Build();
    const eng::Vec3 at = FlyCogsOntoObstacle(dock);
    const eng::Vec3 middle = canvas->transform().position();
    EXPECT_NEAR(middle.x, 3.0f, 1e-3f) << "the canvas stands on the camera";
    EXPECT_NEAR(at.x, middle.x + 0.6f, 0.01f);
    EXPECT_NEAR(at.y, middle.y, 0.01f);
}

TEST_F(ObstacleItemsDockTest, AChargerLeavesTheDockHalfASecondAfterItsFlight) {
    ObstacleUnlockingItemsDock* dock = Build();
    Find("Insta_lightning");
    Step(150, kDt);
    Use("Insta_lightning", Keys::handled_by_powerup);
    Step(120, kDt);
    EXPECT_EQ(Held(ItemType::Insta_lightning), 1) << "the power-up strategy's item stays until it fires";
    EXPECT_NE(Slot(dock, "Insta_lightning"), nullptr);
    Step(21, kDt);
    EXPECT_EQ(Held(ItemType::Insta_lightning), 0);
    EXPECT_EQ(Slot(dock, "Insta_lightning"), nullptr);
    EXPECT_EQ(Raised("OnUsePowerupAfterItemAnimEvent", "instaPowerupItem:Insta_lightning"), 1);
    Step(100, kDt);
    EXPECT_FALSE(dock->gameObject().activeSelf());
}

TEST_F(ObstacleItemsDockTest, AGemKeyLowersTheHeldCountSoItsSlotEmpties) {
    ObstacleUnlockingItemsDock* dock = Build();
    // The gem-blocker strategy counts each key it collects.
    for (int i = 0; i < 2; ++i) {
        Player().AddObstacleItem(ItemType::circle_gem, 1);
        Player().GemBlockerItems.push_back(ItemType::circle_gem);
        Collect("circle_gem");
    }
    Step(150, kDt);
    const auto useKey = [] {
        auto data = std::make_shared<EventData>("OnGemBlockerKeyUsedEvent");
        data->Set(Keys::itemName, std::string("circle_gem")).Set(Keys::position, eng::Vec3{100, 50, 0});
        EventManager::Current().CallOnGemBlockerKeyUsedEvent(data);
    };
    useKey();
    EXPECT_EQ(Held(ItemType::circle_gem), 1);
    EXPECT_TRUE(Level().IsGemsWorks);
    EXPECT_NE(Slot(dock, "circle_gem"), nullptr);
    Step(91, kDt);
    EXPECT_EQ(Raised("OnUnlockGemLockersEvent", "key:circle_gem"), 1);
    useKey();
    EXPECT_EQ(Held(ItemType::circle_gem), 0);
    EXPECT_EQ(Slot(dock, "circle_gem"), nullptr) << "the second key was the last one";
    Step(200, kDt);
    EXPECT_EQ(Raised("OnUnlockGemLockersEvent", "key:circle_gem"), 2);
    EXPECT_FALSE(dock->gameObject().activeSelf());
}

TEST_F(ObstacleItemsDockTest, AGemKeyWithoutASlotStillReachesItsBlockers) {
    // The gem-blocker strategy has already let go of the key: it waits for the flight's end.
    Build();
    auto data = std::make_shared<EventData>("OnGemBlockerKeyUsedEvent");
    data->Set(Keys::itemName, std::string("triangle_gem")).Set(Keys::position, eng::Vec3{100, 50, 0});
    EventManager::Current().CallOnGemBlockerKeyUsedEvent(data);
    EXPECT_EQ(Raised("OnUnlockGemLockersEvent", "key:triangle_gem"), 1);
}

TEST_F(ObstacleItemsDockTest, ASavedLevelGetsItsItemsBackWithoutAnimation) {
    ObstacleUnlockingItemsDock* dock = Build();
    Find("OB_file");
    Find("OB_file");
    Find("Insta_fire");
    Player().AddObstacleItem(ItemType::oval_gem, 1);
    Player().GemBlockerItems = {ItemType::oval_gem};
    auto save = std::make_shared<EventData>("OnObstacleItemSaveLoadEvent");
    save->Set(Keys::Save, true);
    EventManager::Current().CallOnObstacleItemSaveLoadEvent(save);
    const auto& saved = Player().SavedLevelData.CollectedOBItems;
    int files = 0;
    EXPECT_TRUE(saved.TryGetValue("OB_file", files));
    EXPECT_EQ(files, 2);
    EXPECT_EQ(Player().SavedLevelData.CollectedGemBlockerItems, std::vector<ItemType>{ItemType::oval_gem});
    EXPECT_EQ(Count("OnObstacleItemsListSaveNeeded"), 1);

    // A fresh board: no items held, a new dock.
    eng::Engine::Current().Destroy(&dock->gameObject());
    Player().ObstacleItems = {};
    Player().GemBlockerItems.clear();
    Step(1, kDt);
    dock = Build();
    auto load = std::make_shared<EventData>("OnObstacleItemSaveLoadEvent");
    load->Set(Keys::Load, true);
    EventManager::Current().CallOnObstacleItemSaveLoadEvent(load);
    EXPECT_TRUE(dock->gameObject().activeSelf());
    EXPECT_EQ(dock->obstaclesKeysList(), (std::vector<std::string>{"Insta_fire", "OB_file", "oval_gem"}));
    EXPECT_EQ(Held(ItemType::OB_file), 2);
    EXPECT_EQ(Held(ItemType::oval_gem), 1);
    EXPECT_EQ(Player().GemBlockerItems, std::vector<ItemType>{ItemType::oval_gem});
    EXPECT_EQ(dock->tally()->at("OB_file"), 2);
    eng::GameObject* file = Slot(dock, "OB_file");
    EXPECT_EQ(Icon(file)->color.a, 1) << "rebuilt in place";
    EXPECT_EQ(At(file->FindChild("Image")).x, 0);
    EXPECT_EQ(Badge(file), 1);
    Step(91, kDt);
    EXPECT_EQ(Badge(file), 2) << "counters 0.9 s later";
}

TEST_F(ObstacleItemsDockTest, TheMapFliesToItsCaveAndTheDoorKeyFliesMirroredUnlessItsGateIsFlipped) {
    ObstacleUnlockingItemsDock* dock = Build();
    rw::profile::ObstacleUnlockingData gate;
    gate.Id = 7;
    gate.Item = "OB_doorkey";
    Level().ObstaclesData.Set(7, gate);
    gate.Id = 8;
    gate.Flipped = true;
    Level().ObstaclesData.Set(8, gate);
    Find("OB_doorkey");
    Find("OB_doorkey");
    Find("treasure_map");
    Step(150, kDt);

    eng::GameObject* key = Slot(dock, "OB_doorkey");
    Use("OB_doorkey", Keys::handled_by_obstacle, 7);
    Step(45, kDt);
    eng::GameObject* copy = key->children().back();
    ASSERT_NE(copy, key->FindChild("Image")) << "two held: a copy flies";
    EXPECT_LT(copy->transform().localScale.x, 0) << "mirrored for a gate that is not flipped";
    Use("OB_doorkey", Keys::handled_by_obstacle, 8);
    Step(45, kDt);
    EXPECT_GT(key->FindChild("Image")->transform().localScale.x, 0) << "the last key, for a flipped gate";

    // The map flies to the cave cell, offset by (45, -40), fades as it grows, and then goes.
    eng::GameObject* map = Slot(dock, "treasure_map");
    eng::GameObject* icon = map->FindChild("Image");
    auto used = std::make_shared<EventData>("OnObstacleItemUsedEvent");
    used->Set(Keys::itemName, std::string("treasure_map")).Set(Keys::position, eng::Vec3{100, 50, 0});
    EventManager::Current().CallOnObstacleItemUsedEvent(used);
    EXPECT_EQ(Slot(dock, "treasure_map"), nullptr);
    Step(91, kDt);
    const eng::Vec3 target = icon->transform().parent()->InverseTransformPoint({0, 0, 0}) + eng::Vec3{145, 10, 0};
    const eng::Vec3 at = eng::RectTransform::Of(*icon)->anchoredPosition3D();
    EXPECT_NEAR(at.x, target.x, 0.5f);
    EXPECT_NEAR(at.y, target.y, 0.5f);
    Step(140, kDt);
    EXPECT_FALSE(dock->gameObject().activeSelf()) << "nothing left once the map has gone";
}

struct ClampCase {
    float x, y;
    float endX, endY;
};

// The button's arrow (drawn pointing right) turns toward the area the press moves to: the
// obstacle's first area other than the active one.
TEST_F(ObstacleItemsDockTest, TheMoveButtonsArrowPointsTowardTheAreaItMovesTo) {
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/ObstacleMoveButton", window, registry);
    ASSERT_NE(object, nullptr);
    Step(1, kDt);
    struct Case {
        rw::profile::BoardPos other; // the centre of the area behind the obstacle
        int active;                  // the area the camera is in
        float rotation;
    };
    const Case cases[] = {
        {{20, 6}, 0, 0},    // to the right
        {{2, 5}, 0, 180},   // to the left
        {{11, -8}, 0, 90},  // above
        {{9, 20}, 0, -90},  // below
        {{20, 6}, 1, 180},  // back from the right-hand area: left, toward area 0
        {{14, 9}, 0, 0},    // as far across as down: sideways
    };
    for (const Case& c : cases) {
        auto& level = Level();
        level.AreaData.Clear();
        level.ObstaclesData.Clear();
        rw::profile::FieldAreaData first, second;
        first.Index = 0;
        first.Center = {5, 6};
        second.Index = 1;
        second.Center = c.other;
        level.AreaData.Set(0, first);
        level.AreaData.Set(1, second);
        rw::profile::ObstacleUnlockingData gate;
        gate.Id = 1;
        gate.Center = {c.active == 1 ? 13 : 11, 6};
        gate.ConnectedAreas = {0, 1};
        level.ObstaclesData.Set(1, gate);
        level.ActiveArea = c.active;
        auto data = std::make_shared<EventData>("OnShowObstacleMoveButtonEvent");
        data->Set(Keys::x, 0.0f).Set(Keys::y, 0.0f).Set(Keys::obstacleId, 1);
        EventManager::Current().CallOnShowObstacleMoveButtonEvent(data);
        EXPECT_EQ(object->transform().localRotation, c.rotation)
            << "area at " << c.other.x << "," << c.other.y << " from area " << c.active;
    }
    // An obstacle the level does not know: the picture as drawn.
    auto data = std::make_shared<EventData>("OnShowObstacleMoveButtonEvent");
    data->Set(Keys::x, 0.0f).Set(Keys::y, 0.0f).Set(Keys::obstacleId, 9);
    EventManager::Current().CallOnShowObstacleMoveButtonEvent(data);
    EXPECT_EQ(object->transform().localRotation, 0);
}

TEST_F(ObstacleItemsDockTest, TheMoveButtonKeepsClearOfItsObstacleYetOnScreen) {
    eng::GameObject* object =
        eng::Templates::Instantiate("Prefabs/UI/match_3_main_menu/ObstacleMoveButton", window, registry);
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<ObstacleMoveButton>();
    Step(1, kDt);
    EXPECT_FALSE(object->activeSelf());
    // The canvas is 1920 x 1080 units.
    const ClampCase cases[] = {
        {250, 0, 400, 0},       // pushed out sideways
        {150, 0, 150, 0},       // near the centre: not moved
        {-300, 150, -450, 250}, // left and up
        {850, -420, 850, -420}, // each push would leave the canvas: undone
        {700, -300, 700, -400}, // 850 would leave the canvas sideways, -400 is still on it
    };
    for (const ClampCase& c : cases) {
        const eng::Vec3 at = button->ClampPositionIntoScreen(c.x, c.y);
        EXPECT_EQ(at.x, c.endX) << c.x << "," << c.y;
        EXPECT_EQ(at.y, c.endY) << c.x << "," << c.y;
    }

    const auto show = [](int id) {
        auto data = std::make_shared<EventData>("OnShowObstacleMoveButtonEvent");
        data->Set(Keys::x, 250.0f).Set(Keys::y, 0.0f).Set(Keys::obstacleId, id);
        EventManager::Current().CallOnShowObstacleMoveButtonEvent(data);
    };
    show(2);
    ASSERT_TRUE(object->activeSelf());
    Step(25, kDt);
    EXPECT_EQ(object->GetComponent<eng::UiImage>()->color.a, 1);
    EXPECT_EQ(eng::RectTransform::Of(*object)->anchoredPosition().x, 400);

    Level().MoveCount = 0;
    button->OnButtonClicked();
    EXPECT_EQ(Raised("OnObstacleMoveButtonClickedEvent", "obstacleId:2"), 0) << "no moves left";
    Level().MoveCount = 5;
    button->OnButtonClicked();
    EXPECT_EQ(Raised("OnObstacleMoveButtonClickedEvent", "obstacleId:2"), 1);

    EventManager::Current().CallOnHideObstacleMoveButtonEvent(nullptr);
    EXPECT_EQ(button->lastShownObstacleId(), -1);
    button->OnButtonClicked();
    EXPECT_EQ(Raised("OnObstacleMoveButtonClickedEvent", "obstacleId:2"), 1) << "no obstacle remembered";
    Step(25, kDt);
    EXPECT_FALSE(object->activeSelf()) << "faded out and parked";
    EXPECT_EQ(eng::RectTransform::Of(*object)->anchoredPosition().y, 1080);

    Player().LastLevelWinTrigger = true;
    show(2);
    EXPECT_FALSE(object->activeSelf()) << "a won level shows no move button";
}

} // namespace
