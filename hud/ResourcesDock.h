#pragma once
// A resource counter of the HUD with one counter (index 0, gold). In-level mode (IsInMatch3,
// the default) follows the level's gold (MatchLevelData.Match3Gold), global mode the player's
// (UserData.Gold). It also flies the collect effects of resource types 1 to 3 (the board
// animations "ResourcesEffect1" to "ResourcesEffect3", drawn by the canvas) to itself, and shows
// a rising note where a resource vein was used up.
//
// Template parts: IsInMatch3 (bool); the counter's text is the child "GoldCount".
//
// Life cycle: Awake binds the counter and subscribes the mode's gold handler and the effect and
// vein handlers (so IsInMatch3 must be set by the template, before the dock wakes); OnDestroy
// removes them. The first frame starts a waiting routine that shows the starting number at once
// once the profile (and, in-level, the level's first gold) exists. The collect effects fly on the
// dock's own runner, stepped in Update, so they stop with the dock; effects and notes are
// separate objects that destroy themselves. Main thread only.

#include <map>
#include <string>

#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class ResourcesDock : public eng::Component {
public:
    static constexpr float CHANGE_SPEED = 0.025f;
    static constexpr float MAX_TIME = 3.0f;
    static constexpr float RESOURCES_EFFECT_OFFSET = 100.0f;
    static constexpr int GoldCounter = 0;
    static constexpr int EffectTypes = 3;
    static constexpr const char* GoldType = "Gold";
    static constexpr const char* EffectName = "ResourcesEffect";
    static constexpr const char* DepletedPopupTemplate =
        "Prefabs/UI/match_3_main_menu/ResourceVeinDepletedPopup";
    static constexpr const char* DepletedTextId = "ResourceVeinDepleted";
    static constexpr eng::Vec2 EffectTargetOffset{-150, 100};
    static constexpr float EffectFlightTime = 1.0f;
    static constexpr float EffectLifeTime = 1.5f;
    static constexpr float DepletedRise = 60.0f;
    static constexpr float DepletedRiseTime = 1.3f;
    static constexpr float DepletedFadeTime = 0.2f;
    static constexpr float DepletedFadeOutDelay = 1.0f;

    struct ResourceCounter {
        eng::Handle<eng::Text> AText;
        int Count = 0;
        int CurrentCount = 0;
        eng::Tween tween;
    };

    bool IsInMatch3 = true;
    std::map<int, ResourceCounter> Counters;
    // Where the dock's runtime templates find their component types; the global registry when
    // unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void SetCount(int count);
    void SetCountForce(int count);

    void OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob);
    void OnResourceCollectedGlobalEvent(const core::EventDataPtr& ob);
    void OnShowAddResourceEffect(const core::EventDataPtr& ob);
    void OnResourceVeinDepleted(const core::EventDataPtr& ob);

    core::QActionWorker& actionWorker() { return _actionWorker; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine StartRoutine();
    void Subscribe(bool on);
    void Show(ResourceCounter& counter, int value);

    core::QActionWorker _actionWorker;
    bool _subscribed = false;
};

} // namespace rw::hud
