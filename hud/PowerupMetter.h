#pragma once
// The power-up meter beside the dock: a bottle that fills towards MAX_FILLER_VALUE points.
// Full, it slides its free-power-up button in (and the gauge down by 100); the button raises
// OnFreePowerUpClickedEvent, which puts the dock into its choice mode, and the dock's choice
// comes back as OnAddPowerUpFromMeterEvent: one power-up of that kind is added, the stored
// points (UserData::BluePotionsMeter) are emptied and the gauge drains for a second.
//
// Points arrive only as OnResourceCollectedInMatch3Event with the integer type 3 (the level's
// gold reports the text "Gold" and is ignored); nothing in the game sends that yet, so the
// gauge shows the stored points (0 for every player today) until something feeds it.
//
// Template parts (references): Line (the fill line), Mask (the rect over the unfilled part),
// Meter (the gauge), Button (the free-power-up button, "<name>OnClick" reaches
// OnFreePowerUpButtonClicked here) and GreyHeight (the gauge's full height). The child
// "PopupObject" is its info marker. While no power-up is unlocked the meter takes no points
// and its marker is hidden.
//
// Life cycle: subscribed in Awake, unsubscribed in OnDestroy; the count and slide tweens are
// bound to this component's object and its parts. Main thread only.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace rw::hud {

class PowerupMetter : public eng::Component {
public:
    static constexpr int MAX_FILLER_VALUE = 500;
    static constexpr float CHANGE_SPEED = 0.05f;
    static constexpr float MAX_TIME = 1.0f;
    static constexpr float METER_HIDE_Y_POS = -100.0f;
    static constexpr float BUTTON_HIDE_X_POS = 200.0f;
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr const char* FullSound = "rewarding chime 31";
    static constexpr const char* GrantSound = "rewarding chime 28";
    static constexpr const char* PopupObjectName = "PopupObject";

    PowerupMetter();

    eng::Handle<eng::GameObject> Line;
    eng::Handle<eng::GameObject> Mask;
    eng::Handle<eng::GameObject> Meter;
    eng::Handle<eng::GameObject> Button;
    float GreyHeight = 100;

    void SetPoints(int points);
    void OnFreePowerUpButtonClicked();

    void OnOpenFormNeededEvent(const core::EventDataPtr& ob);
    void OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob);
    void OnAddPowerUpFromMeterEvent(const core::EventDataPtr& ob);

    int count() const { return _count; }
    int currentCount() const { return _currentCount; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Redraw(int points, int previous);
    void Subscribe(bool on);

    int _count = 0;
    int _currentCount = 0;
    float _startPosX = 0;
    bool _listensToResources = true;
    bool _subscribed = false;
    eng::Tween _countTween;
    eng::Handle<eng::GameObject> _popupObject;
};

} // namespace rw::hud
