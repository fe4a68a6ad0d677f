/*
 * Shows the player's gem balance on a label, at once on the first frame and by a running count
 * after each change event. Both paths read the balance from the player, not from the event. _count
 * is the target and _currentCount the figure last shown; they differ only while a count is under
 * way.
 */
#include "hud/GemDock.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "hud/DockCounting.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace {

using core::EventManager;
using core::MethodContainer;

int PlayerGems() {
    core::GameManager* gm = DockRoot();
    return gm ? gm->Player().Gem : 0;
}

} // namespace

GemDock::GemDock() {
    RegisterCall("PlusButtonOnClick", [this] { PlusButtonOnClick(); });
}

void GemDock::Awake() {
    EventManager::OnGemsCountChangedEvent += MethodContainer(this, &GemDock::OnGemsCountChangedEvent);
    _subscribed = true;
}

void GemDock::Start() {
    SetCountForce(PlayerGems());
}

void GemDock::OnDestroy() {
    if (_subscribed) {
        EventManager::OnGemsCountChangedEvent -= MethodContainer(this, &GemDock::OnGemsCountChangedEvent);
        _subscribed = false;
    }
    _countTween.Kill();
}

void GemDock::OnGemsCountChangedEvent(const core::EventDataPtr& /*ob*/) {
    SetCount(PlayerGems());
}

void GemDock::SetCount(int count) {
    _count = count;
    // The old count stops where it is and the new one starts from the figure on show: a count from
    // 100 to 200 interrupted at 140 by a balance of 90 runs from 140 down to 90.
    _countTween.Kill();
    const eng::Handle<GemDock> self = this;
    _countTween =
        StartDockCount(this, _currentCount, _count,
                       DockCountTime(_currentCount, _count, CHANGE_SPEED, MAX_TIME), [self](int value) {
                           if (self) {
                               self->Show(value);
                           }
                       });
}

void GemDock::SetCountForce(int count) {
    // Stopped first, since a count still running would overwrite the figure set here with its next
    // step.
    _countTween.Kill();
    _count = count;
    Show(count);
}

void GemDock::Show(int value) {
    // Recorded even without a label, so the next count starts from the right figure.
    _currentCount = value;
    if (_countText) {
        _countText->text = std::to_string(value);
    }
}

void GemDock::PlusButtonOnClick() {
    OpenShopOnGoldTab();
}

} // namespace rw::hud
