#pragma once
// Connects the power-up buttons of the level HUD and the chargers of the obstacle-item dock with
// the board's power-ups. A button's choice arms a power-up (the targeting input state aims it)
// or, for a kind that runs without a click, starts it at once; a second click, a touch on the
// HUD or a release where it cannot be used gives an armed power-up back (not within 0.1 s of
// the click). Tornado and fire chargers are used by themselves as soon as the active area holds
// spider webs or ice.
//
// A charger's use goes through the dock: the strategy marks the level busy (IsPowerupWorks),
// asks the dock to play the use (OnObstacleItemUsedEvent), and the dock takes the charger from
// the profile and answers OnUsePowerupAfterItemAnimEvent 1.4 s later, when the power-up starts.
// While a charger's use is under way it is not used a second time. A power-up that cannot start
// then (a paused board) clears the busy flag and the charger goes back to the profile. Without
// a dock listening (a board outside the level HUD: the tools, tests) the strategy takes the
// charger and starts its power-up at once.
//
// Giving back returns to the profile only what arming took: arming takes nothing (the targeting
// state spends the count when it fires, the dock when it runs the boots), so nothing is added;
// a morning star that has not struck is withdrawn, one that has struck stays armed.
//
// Subscribes to the bus in OnInit and unsubscribes in OnUnInit and its destructor.

#include <map>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "profile/GameDataEnums.h"

namespace rw::rules {

class PowerUpStrategy : public rw::board::IBoardStrategy {
public:
    // A HUD touch or a release this soon after the last button click leaves the power-up armed.
    static constexpr float ReturnGuardTime = 0.1f;

    ~PowerUpStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void ReturnPowerUp();
    void CheckForUsablePowerUps();
    bool IsFieldContainsSpiderWebs() const;
    bool IsFieldContainsIcePieces() const;
    void PlayUseItemAnimation(rw::profile::ItemType item);
    // Starts the power-up at no target; false when it cannot start now.
    bool Use(rw::profile::PowerUpType type);

    // Chargers whose use is under way (asked of the dock, not yet answered).
    int PendingCharges(rw::profile::ItemType item) const;

private:
    void OnPowerUpClickedEvent(const rw::core::EventDataPtr& data);
    void OnPowerUpSelectedEvent(const rw::core::EventDataPtr& data);
    void OnUsePowerupAfterItemAnimEvent(const rw::core::EventDataPtr& data);
    void UseCharger(rw::profile::ItemType item);
    void Arm(rw::profile::PowerUpType type, bool dragging);
    void Subscribe();
    void Unsubscribe();
#if RUNEWICK_DEV_TOOLS
    void DeveloperKeys();
#endif

    rw::board::MatchBoard* _board = nullptr;
    float _clickedPowerupTimer = 0.0f;
    bool _subscribed = false;
    std::map<rw::profile::ItemType, int> _pendingCharges;
};

} // namespace rw::rules
