#pragma once
// The gold dock of the board HUD ("RightUIPanel/Top/GoldDock"): the player's gold including the
// gold collected in the running level and not paid in yet (UncreditedLevelGold, the figure the
// shop's gold panel shows too), counted towards every change, with a "+" button ("PlusButton")
// that opens the shop on its gold tab.
//
// Template parts: the child "CountText" (a Text), found on the first frame.
//
// Life cycle: the handlers are subscribed in Awake and removed in OnDestroy. The first frame
// takes the player's gold as the base the level's gold is added to and shows it at once. A
// global gold change (a purchase, a reward) shows the new total at once and its gold becomes
// the new base, so gold spent during the level is not shown again by the next level gold. The
// count tween is bound to the dock. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class GoldDock : public eng::Component {
public:
    static constexpr float CHANGE_SPEED = 0.01f;
    static constexpr float MAX_TIME = 5.0f;
    static constexpr const char* GoldType = "Gold";

    GoldDock();

    void SetCount(int count);
    void SetCountForce(int count);
    void PlusButtonOnClick();

    void OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob);
    void OnResourceCollectedGlobalEvent(const core::EventDataPtr& ob);
    void OnLevelLoaded(const core::EventDataPtr& ob);

    int count() const { return _count; }
    int currentCount() const { return _currentCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Show(int value);

    eng::Handle<eng::Text> _countText;
    eng::Tween _countTween;
    int _count = 0;
    int _currentCount = 0;
    int _globalCount = 0;
    bool _subscribed = false;
};

} // namespace rw::hud
