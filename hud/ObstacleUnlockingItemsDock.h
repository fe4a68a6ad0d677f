#pragma once
// The item dock of the board HUD: a column of slots, one per kind of special item the player
// holds in this level (obstacle tools, insta-chargers, the treasure map, gem-blocker keys), each
// with a counter from two copies up. The insta bomb has no slot (the HUD window flies it to the
// bomb power-up).
//
// What it answers and raises (the board's strategies are on the other side of the bus):
//   OnObstacleItemCollectedEvent   a slot appears (or its counter rises 0.9 s later); the slot's
//                                  own icon stays invisible while the HUD window flies its copy
//   OnObstacleItemInfoUpdateEvent  one more in the level's tally
//   OnObstacleItemUsedEvent        the icon (or a copy, when more are held) flies out; at its end
//                                  OnPlayObstacleUnlockAnimEvent ("handled_by_obstacle") or,
//                                  0.5 s later, OnUsePowerupAfterItemAnimEvent
//                                  ("handled_by_powerup"); the treasure map flies to its cave
//   OnGemBlockerKeyUsedEvent       the key flies to its blocker, then OnUnlockGemLockersEvent
//   OnObstacleItemSaveLoadEvent    the tally and the held gem keys go into the saved level, or
//                                  come back from it (slots rebuilt without animation)
//   OnObstacleItemsListUpdateNeeded {"list"} hands the tally map itself to its readers (the board
//                                  items strategy keeps it) whenever a slot is made or an item used.
//
// Counts: the profile's ObstacleItems is the truth (the collecting strategies add to it before
// they announce an item). Using an item lowers it by one, and so does using a gem key: the key
// is an item held like any other, so its slot empties with its last copy and a saved level
// never carries keys already spent.
//
// Slot grid: slot i sits at (90 x (i div 4), top - (slot height + 2) x (i mod 4)): columns of
// four from the top, each further column 90 to the right. Slots slide to their new places when
// one leaves.
//
// Life cycle: handlers subscribed in Awake and removed in OnDestroy; Start hides the dock when
// it has no slot. Every flight and fade is a tween bound to the object it moves (or to the
// dock), so nothing outlives the objects. The slot template is required: without it no slot is
// made (logged once per attempt). Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::hud {

// The behaviour of one dock slot: its icon, and the counter badge shown from two copies up.
class ObstacleItemSlotController : public eng::Component {
public:
    eng::Handle<eng::UiImage> Icon;
    eng::Handle<eng::Text> CounterText;
    eng::Handle<eng::GameObject> Counter;

    // Below 2 hides the badge; otherwise writes n and shows it.
    void SetCount(int n);
    int shownCount() const { return _count; }

protected:
    void Awake() override;

private:
    int _count = 1;
};

class ObstacleUnlockingItemsDock : public eng::Component {
public:
    using Tally = std::map<std::string, int, std::less<>>;

    static constexpr float ITEMS_SCALE_IN_SLOT = 0.6f;
    static constexpr int VERTICAL_SLOTS = 4;
    static constexpr float BACKGROUND_FADE_IN_TIME = 0.2f;
    static constexpr float BACKGROUND_FADE_OUT_TIME = 0.1f;
    static constexpr float ICON_SHOW_DELAY = 0.2f;
    static constexpr float DESTROY_DELAY = 0.2f;
    static constexpr float POWERUP_FADE_TIME = 1.0f;
    static constexpr float POWERUP_USE_DELAY = 0.5f;
    static constexpr float GEM_KEY_FADE_TIME = 0.3f;
    static constexpr float TREASURE_MAP_FADE_TIME = 1.0f;
    static constexpr eng::Vec3 TREASURE_MAP_OFFSET{45, -40, 0};
    static constexpr const char* SlotTemplatePath =
        "Prefabs/UI/match_3_main_menu/ObstacleUnlockingItemsContainer";
    static constexpr const char* SlotPrefix = "ObstacleSlot_";
    static constexpr const char* TreasureMap = "treasure_map";
    static constexpr const char* DoorKey = "OB_doorkey";
    static constexpr const char* InstaBomb = "Insta_bomb";
    static constexpr const char* NoSlotTemplateText = "ObstacleUnlockingItemsDock: no slot template ";

    // Where the slot template finds its component types; the global registry when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    ObstacleUnlockingItemsDock();

    // The slot of an item, or nullptr when it has none.
    eng::Transform* GetSlot(std::string_view itemName) const;
    // The slot's anchored position plus half a slot width on x, or (0, 0, 0).
    eng::Vec3 GetSlotPosition(std::string_view itemName) const;

    // --- event handlers
    void OnObstacleItemCollectedEvent(const core::EventDataPtr& ob);
    void OnObstacleItemInfoUpdateEvent(const core::EventDataPtr& ob);
    void OnObstacleItemUsedEvent(const core::EventDataPtr& ob);
    void OnGemBlockerKeyUsedEvent(const core::EventDataPtr& ob);
    void OnObstacleItemSaveLoadEvent(const core::EventDataPtr& ob);

    const std::vector<std::string>& obstaclesKeysList() const { return _obstaclesKeysList; }
    const std::shared_ptr<Tally>& tally() const { return _ObstacleUnlockingItemsCount; }
    // The anchored position of grid index i.
    eng::Vec3 GridPosition(int i) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Collect {
        bool noScale = false;
        bool noAnim = false;
        bool isLoading = false;
        eng::Vec3 start;
    };
    void HandleCollected(const std::string& name, const Collect& how);
    eng::GameObject* CreateSlot(const std::string& name);
    // Takes one copy off: the profile's count, and the slot itself with the last copy.
    void RemoveItem(const std::string& name, bool last, eng::GameObject* slot);
    void Forget(const std::string& name, eng::GameObject* slot);
    void Relocate();
    void RaiseListUpdate();
    void ShowDock(bool show);
    void HideIfEmpty();
    // The icon that flies: the slot's own with the last copy, else a copy at the same place.
    eng::GameObject* FlyingIcon(eng::GameObject* slot, bool last);
    // The anchored position inside the icon's parent of a point given relative to the world
    // origin (the board's canvas centre).
    eng::Vec3 AnchoredTarget(const eng::GameObject& icon, eng::Vec3 position) const;
    void DestroyLater(eng::GameObject* object, float seconds, bool detach = false);
    // A gem key that has nothing to fly (no slot, no icon) still reaches its blockers: the
    // gem-blocker strategy counts on every key it sends ending its flight.
    void FinishGemKeyFlight(const std::string& name, const core::EventData& used);
    void Subscribe(bool on);

    std::map<std::string, eng::Handle<eng::GameObject>, std::less<>> _ObstacleUnlockingItemsContainerList;
    std::shared_ptr<Tally> _ObstacleUnlockingItemsCount;
    std::vector<std::string> _obstaclesKeysList;
    eng::Handle<eng::GameObject> _dock;
    float _dockHeight = 0;
    float _itemSlotHeight = 0;
    float _itemSlotWidth = 0;
    eng::Vec2 _basePos;
    bool _subscribed = false;
};

} // namespace rw::hud
