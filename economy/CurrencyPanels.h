#pragma once
// The counters of the player's gems (GemPanel) and gold (GoldPanel) placed on window templates
// (the shop, the main menu's currency bar). Each shows its wallet amount and counts towards a
// new amount instead of jumping: CHANGE_SPEED seconds per unit, at most MAX_TIME seconds. A
// gain above the amount the panel was counting towards pops a "+N" marker (the
// HeartDockPlusPopup template) under the number; a loss shows none. A newer change counts on
// from the number shown at that moment.
//
// The gem panel follows OnGemsCountChangedEvent; the gold panel OnResourceCollectedGlobalEvent
// whose "type" is "Gold" (other types are ignored). Both take the profile's amount at once on
// their first activation and when another profile becomes current (OnUserChangedEvent). The
// gold panel's "PlusButton" opens the shop.
//
// In the board scene the gold panel shows what the HUD's gold dock shows: the wallet plus the
// running level's gold not paid in yet (hud::UncreditedLevelGold). It also counts along with
// the level's gold (OnResourceCollectedInMatch3Event), without a marker: that gold is not in
// the wallet yet.
//
// Template parts: the child "CountText" (a Text). Subscriptions from Awake to OnDestroy; the
// count is a tween bound to the panel, the markers destroy themselves. Main thread only.

#include <string>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"

namespace rw::economy {

class CurrencyPanel : public eng::Component {
public:
    static constexpr float MAX_TIME = 5.0f;
    static constexpr float MarkerY = -45;

    // The "+N" marker's template.
    std::string heartDockPlusPopupTemplate;
    // Where the marker finds its component types; global when null.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void SetCountForce(int count);
    void SetCount(int count);
    void UpdateCount(int count);
    void OnUserChanged(const core::EventDataPtr& ob);

    int count() const { return _count; }
    int currentCount() const { return _currentCount; }
    bool counting() const { return _countTween.IsActive(); }

protected:
    explicit CurrencyPanel(float changeSpeed);
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // The wallet changed: a marker for a gain, then the count.
    void WalletChanged();
    // The amount the panel shows.
    virtual int ShownAmount() const = 0;
    virtual void Subscribe(bool on) = 0;

private:
    void ShowMarker(int amount);

    float _changeSpeed;
    eng::Handle<eng::Text> _countText;
    eng::Tween _countTween;
    int _count = 0;
    int _currentCount = 0;
    bool _activated = false;
    bool _subscribed = false;
};

class GemPanel : public CurrencyPanel {
public:
    static constexpr float CHANGE_SPEED = 0.01f;
    GemPanel() : CurrencyPanel(CHANGE_SPEED) {}
    void OnGemsCountChangedEvent(const core::EventDataPtr& ob);

protected:
    int ShownAmount() const override;
    void Subscribe(bool on) override;
};

class GoldPanel : public CurrencyPanel {
public:
    static constexpr float CHANGE_SPEED = 0.002f;
    GoldPanel();
    void OnResourceCollectedGlobal(const core::EventDataPtr& ob);
    void OnResourceCollectedInMatch3(const core::EventDataPtr& ob);
    void PlusButtonOnClick();

protected:
    int ShownAmount() const override;
    void Subscribe(bool on) override;
};

} // namespace rw::economy
