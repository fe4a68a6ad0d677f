/*
 * Shows a wallet amount as a number that counts towards its target. A change event reaches a
 * subclass handler, which calls WalletChanged or SetCount; these read ShownAmount and start a
 * tween that writes the text through UpdateCount. Two numbers are kept apart: _count is the target
 * and _currentCount is what the text shows now. The subclasses supply the amount and the event
 * subscriptions.
 */
#include "economy/CurrencyPanels.h"

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/DockCounting.h"
#include "hud/LivesPopups.h"
#include "hud/RunningLevel.h"
#include "profile/UserData.h"

namespace rw::economy {

using core::EventManager;
using core::MethodContainer;

namespace {

const profile::UserData* Player() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

} // namespace

CurrencyPanel::CurrencyPanel(float changeSpeed)
    : heartDockPlusPopupTemplate(hud::HeartDockPlusPopup::TemplatePath), _changeSpeed(changeSpeed) {}

// Subscribe is virtual and is therefore called here rather than in the constructor, where the
// subclass part does not exist yet.
void CurrencyPanel::Awake() {
    if (eng::GameObject* text = gameObject().FindChild("CountText")) {
        _countText = text->GetComponent<eng::Text>();
    }
    EventManager::OnUserChangedEvent += MethodContainer(this, &CurrencyPanel::OnUserChanged);
    Subscribe(true);
    _subscribed = true;
}

void CurrencyPanel::OnEnable() {
    // Later activations keep the number and any running count, since the subscriptions also last
    // while the panel is inactive.
    if (!_activated) {
        _activated = true;
        SetCountForce(ShownAmount());
    }
}

void CurrencyPanel::OnDestroy() {
    // _subscribed is set at the end of Awake, so a panel destroyed before that removes nothing.
    if (_subscribed) {
        EventManager::OnUserChangedEvent -= MethodContainer(this, &CurrencyPanel::OnUserChanged);
        Subscribe(false);
        _subscribed = false;
    }
    _countTween.Kill();
}

void CurrencyPanel::OnUserChanged(const core::EventDataPtr&) {
    SetCountForce(ShownAmount());
}

void CurrencyPanel::SetCountForce(int count) {
    // The old tween must stop first, or its next step would overwrite the number set here.
    _countTween.Kill();
    _count = count;
    UpdateCount(count);
}

// Starts from the number on display, not from the old target, so the text doesn't jump when a
// count is interrupted. At 0.01 seconds per unit a change of 100 gems takes 1 second, and one of
// 1000 is cut from 10 seconds to MAX_TIME, 5.
void CurrencyPanel::SetCount(int count) {
    _count = count;
    _countTween.Kill();
    const eng::Handle<CurrencyPanel> self(this);
    _countTween = hud::StartDockCount(this, _currentCount, _count,
                                      hud::DockCountTime(_currentCount, _count, _changeSpeed, MAX_TIME),
                                      [self](int value) {
                                          if (CurrencyPanel* panel = self.Get()) {
                                              panel->UpdateCount(value);
                                          }
                                      });
}

void CurrencyPanel::UpdateCount(int count) {
    _currentCount = count;
    if (eng::Text* text = _countText.Get()) {
        text->text = std::to_string(count);
    }
}

void CurrencyPanel::WalletChanged() {
    const int amount = ShownAmount();
    // The gain is measured against the target. If the text shows 40 on its way to 100 and the
    // wallet becomes 130, the marker says 30 while the count runs from 40 to 130. It must be
    // worked out before SetCount replaces _count.
    if (amount - _count > 0) {
        ShowMarker(amount - _count);
    }
    SetCount(amount);
}

void CurrencyPanel::ShowMarker(int amount) {
    // An empty template path turns the markers off; the count still runs.
    if (heartDockPlusPopupTemplate.empty()) {
        return;
    }
    const eng::ComponentTypeRegistry& registry =
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
    eng::GameObject* marker = eng::Templates::Instantiate(heartDockPlusPopupTemplate, &gameObject(), registry);
    auto* popup = marker ? marker->GetComponent<hud::HeartDockPlusPopup>() : nullptr;
    if (!popup) {
        return;
    }
    popup->SetAmount(amount);
    popup->StartAnimation();
    marker->transform().localPosition = {0, MarkerY, 0};
    if (auto* rect = marker->GetComponent<eng::RectTransform>()) {
        rect->SetAnchoredPosition3D({0, MarkerY, 0});
    }
    marker->transform().SetAsLastSibling();
}

// --- gems

int GemPanel::ShownAmount() const {
    const profile::UserData* player = Player();
    return player ? player->Gem : 0;
}

void GemPanel::Subscribe(bool on) {
    if (on) {
        EventManager::OnGemsCountChangedEvent += MethodContainer(this, &GemPanel::OnGemsCountChangedEvent);
    } else {
        EventManager::OnGemsCountChangedEvent -= MethodContainer(this, &GemPanel::OnGemsCountChangedEvent);
    }
}

void GemPanel::OnGemsCountChangedEvent(const core::EventDataPtr&) {
    WalletChanged();
}

// --- gold

GoldPanel::GoldPanel() : CurrencyPanel(CHANGE_SPEED) {
    RegisterCall("PlusButtonOnClick", [this] { PlusButtonOnClick(); });
}

int GoldPanel::ShownAmount() const {
    const profile::UserData* player = Player();
    // Level gold moves from the second term to the first when it is paid in. With 500 in the
    // wallet and 30 from the level the panel shows 530; after payment it is 530 + 0, so
    // WalletChanged sees no gain and shows no marker.
    return (player ? player->Gold : 0) + hud::UncreditedLevelGold();
}

void GoldPanel::Subscribe(bool on) {
    if (on) {
        EventManager::OnResourceCollectedGlobalEvent += MethodContainer(this, &GoldPanel::OnResourceCollectedGlobal);
        EventManager::OnResourceCollectedInMatch3Event +=
            MethodContainer(this, &GoldPanel::OnResourceCollectedInMatch3);
    } else {
        EventManager::OnResourceCollectedGlobalEvent -= MethodContainer(this, &GoldPanel::OnResourceCollectedGlobal);
        EventManager::OnResourceCollectedInMatch3Event -=
            MethodContainer(this, &GoldPanel::OnResourceCollectedInMatch3);
    }
}

void GoldPanel::OnResourceCollectedGlobal(const core::EventDataPtr& ob) {
    if (hud::PayloadText(ob, core::EventKeys::type) == "Gold") {
        WalletChanged();
    }
}

void GoldPanel::OnResourceCollectedInMatch3(const core::EventDataPtr& ob) {
    if (hud::PayloadText(ob, core::EventKeys::type) == "Gold") {
        // Moves the target along with the level's gold, so the later payment isn't counted as a
        // gain again.
        SetCount(ShownAmount());
    }
}

void GoldPanel::PlusButtonOnClick() {
    hud::OpenShopOnGoldTab();
}

} // namespace rw::economy
