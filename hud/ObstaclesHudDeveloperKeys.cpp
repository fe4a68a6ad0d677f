#include "hud/ObstaclesHudDeveloperKeys.h"

#include <iterator>
#include <string>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace Keys = core::EventKeys;
using core::EventData;
using core::EventManager;
using profile::ItemType;

void ObstaclesHudDeveloperKeys::Update() {
#if RUNEWICK_DEV_TOOLS
    const eng::Input& input = eng::Engine::Current().input();
    if (!input.GetKey(eng::Key::LeftCtrl) && !input.GetKey(eng::Key::RightCtrl)) {
        return;
    }
    core::GameManager* gm = core::GameManager::Instance();
    profile::MatchLevelData* level = CurrentMatchLevelData();
    // Without a running level every key is dead, even G, which touches only the player.
    if (!gm || !level) {
        return;
    }
    // The pointer in canvas units from the window's centre, y up.
    eng::Vec2 at;
    eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(*eng::RectTransform::Of(gameObject()),
                                                                  input.mousePosition(), at);
    if (input.GetKeyDown(eng::Key::I)) {
        static const char* const found[] = {"OB_pickaxe", "OB_lantern", "Insta_jump", "OB_pickaxe",
                                            "treasure_map", "OB_doorkey", "OB_cogs"};
        // The index wraps after seven finds. OB_pickaxe sits at 0 and 3, so the fourth press
        // brings a second copy and exercises the counter badge, not just a new slot.
        const std::string name = found[_nextItem++ % std::size(found)];
        // The profile must hold the item before the events announce it, because the dock takes its
        // counts from there. The tally event goes ahead of the collected one, so a new slot does
        // not hand out a list lacking this item.
        gm->Player().AddObstacleItem(profile::GameData::GetInventoryItemByString(name), 1);
        auto info = std::make_shared<EventData>("OnObstacleItemInfoUpdateEvent");
        info->Set(Keys::itemName, name);
        EventManager::Current().CallOnObstacleItemInfoUpdateEvent(info);
        auto data = std::make_shared<EventData>("OnObstacleItemCollectedEvent");
        data->Set(Keys::x, at.x).Set(Keys::y, at.y).Set(Keys::itemName, name);
        EventManager::Current().CallOnObstacleItemCollectedEvent(data);
        return;
    }
    if (input.GetKeyDown(eng::Key::O) || input.GetKeyDown(eng::Key::N)) {
        if (level->ObstaclesData.Count() == 0) {
            profile::ObstacleUnlockingData standIn;
            standIn.Id = 1;
            standIn.Type = "pulldowngate";
            standIn.Item = "OB_pickaxe";
            level->ObstaclesData.Set(1, standIn);
        }
        const int id = level->ObstaclesData.Keys().front();
        // O wins when both keys go down in the same frame.
        if (input.GetKeyDown(eng::Key::O)) {
            auto data = std::make_shared<EventData>("OnShowObstaclePopupEvent");
            data->Set(Keys::obstacleId, id).Set(Keys::x, at.x).Set(Keys::y, at.y);
            EventManager::Current().CallOnShowObstaclePopupEvent(data);
        } else if (input.GetKey(eng::Key::LeftShift) || input.GetKey(eng::Key::RightShift)) {
            EventManager::Current().CallOnHideObstacleMoveButtonEvent(
                std::make_shared<EventData>("OnHideObstacleMoveButtonEvent"));
        } else {
            auto data = std::make_shared<EventData>("OnShowObstacleMoveButtonEvent");
            data->Set(Keys::x, at.x).Set(Keys::y, at.y).Set(Keys::obstacleId, id);
            EventManager::Current().CallOnShowObstacleMoveButtonEvent(data);
        }
        return;
    }
    if (input.GetKeyDown(eng::Key::G)) {
        // Walks the enum by number, so it relies on every value between these two being a valid
        // item. Amounts cycle from 1 to 3: t = 4 gives 2, t = 5 gives 3, t = 6 gives 1.
        for (int t = static_cast<int>(ItemType::gold_nugget); t <= static_cast<int>(ItemType::RuneOfArcadia); ++t) {
            gm->Player().AddItem(static_cast<ItemType>(t), 1 + t % 3);
        }
        gm->Player().AddItem(ItemType::silver_treasure_chest_key, 2);
    }
#endif
}

} // namespace rw::hud
