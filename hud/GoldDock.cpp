/*
 * Shows one figure made of two parts: _globalCount, the balance last read from the player, and the
 * level's gold not yet paid in, which is asked for anew on each update. Level gold is counted
 * towards, while a balance change or a loaded level sets the figure at once. _count holds the
 * target and _currentCount the figure on show, so a count can be interrupted and continued from
 * where it stood.
 */
#include "hud/GoldDock.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "hud/DockCounting.h"
#include "hud/RunningLevel.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

int PlayerGold() {
    core::GameManager* gm = DockRoot();
    return gm ? gm->Player().Gold : 0;
}

} // namespace

GoldDock::GoldDock() {
    RegisterCall("PlusButtonOnClick", [this] { PlusButtonOnClick(); });
}

void GoldDock::Awake() {
    EventManager::OnResourceCollectedInMatch3Event +=
        MethodContainer(this, &GoldDock::OnResourceCollectedInMatch3Event);
    EventManager::OnResourceCollectedGlobalEvent +=
        MethodContainer(this, &GoldDock::OnResourceCollectedGlobalEvent);
    EventManager::OnObstacleItemSaveLoadEvent += MethodContainer(this, &GoldDock::OnLevelLoaded);
    _subscribed = true;
}

void GoldDock::Start() {
    // Looked up before the first figure is set, because Show writes to the label only if it is
    // already bound.
    if (eng::GameObject* text = gameObject().FindChild("CountText")) {
        _countText = text->GetComponent<eng::Text>();
    }
    _globalCount = PlayerGold();
    SetCountForce(_globalCount + UncreditedLevelGold());
}

void GoldDock::OnDestroy() {
    // The flag keeps removal paired with Awake, so a dock that never subscribed removes nothing.
    if (_subscribed) {
        EventManager::OnResourceCollectedInMatch3Event -=
            MethodContainer(this, &GoldDock::OnResourceCollectedInMatch3Event);
        EventManager::OnResourceCollectedGlobalEvent -=
            MethodContainer(this, &GoldDock::OnResourceCollectedGlobalEvent);
        EventManager::OnObstacleItemSaveLoadEvent -= MethodContainer(this, &GoldDock::OnLevelLoaded);
        _subscribed = false;
    }
    _countTween.Kill();
}

void GoldDock::OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob) {
    if (PayloadText(ob, EventKeys::type) == GoldType) {
        // The whole sum is rebuilt instead of adding an amount from the event, so a repeated event
        // does not count gold twice. With a base of 500 and 30 uncredited, the target is 530.
        SetCount(_globalCount + UncreditedLevelGold());
    }
}

void GoldDock::OnResourceCollectedGlobalEvent(const core::EventDataPtr& ob) {
    if (PayloadText(ob, EventKeys::type) != GoldType) {
        return;
    }
    // A running count would write its old target back over the new balance. The level's gold
    // stays in the figure until the summary has paid it in.
    _globalCount = PlayerGold();
    // If a purchase takes the balance from 500 to 300 while 30 is uncredited, the dock shows 330,
    // and 10 more level gold then counts to 340.
    SetCountForce(_globalCount + UncreditedLevelGold());
}

void GoldDock::OnLevelLoaded(const core::EventDataPtr& ob) {
    // A resumed level brings back the gold it had collected, after the dock first showed the
    // balance alone.
    if (ob && ob->Has(EventKeys::Load) && ob->Get<bool>(EventKeys::Load)) {
        // Only the level's part is new here; the base stays as last read. A missing or false Load
        // flag changes nothing, and if this ran before Start, Start would set the full figure
        // again.
        SetCountForce(_globalCount + UncreditedLevelGold());
    }
}

void GoldDock::SetCount(int count) {
    _count = count;
    // The replaced count must end before the next begins, or two would write to the label in turn.
    // The new one sets out from the figure on show, not from the old target.
    _countTween.Kill();
    const eng::Handle<GoldDock> self = this;
    _countTween =
        StartDockCount(this, _currentCount, _count,
                       DockCountTime(_currentCount, _count, CHANGE_SPEED, MAX_TIME), [self](int value) {
                           if (self) {
                               self->Show(value);
                           }
                       });
}

void GoldDock::SetCountForce(int count) {
    // Ends any running count, whose next step would otherwise replace this figure.
    _countTween.Kill();
    _count = count;
    Show(count);
}

void GoldDock::Show(int value) {
    _currentCount = value;
    if (_countText) {
        _countText->text = std::to_string(value);
    }
}

void GoldDock::PlusButtonOnClick() {
    OpenShopOnGoldTab();
}

} // namespace rw::hud
