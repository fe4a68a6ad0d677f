#pragma once
// The saved state of one castle inside the profile (UserData::CastlesData). The castle
// restoration creates and changes these records and the profile rules age them; Id always
// equals the castle's position in CastlesData. Member names bind the save format.

#include <string>
#include <vector>

#include "core/Record.h"
#include "core/SerializableDictionary.h"
#include "profile/RecordEnum.h"
#include "profile/ZoneTypes.h"

namespace rw::profile {

// clang-format off
#define RW_EDERELICTION_STATE(X) \
    X(None, 0) X(WaitindToStartDerelicting, 1) X(InDerelictionProcess, 2) X(NeededToDestroyUpgrade, 3)
#define RW_CASTLE_UPGRADE_STATE(X) X(available, 0) X(locked, 1) X(finished, 2)
#define RW_ELEMENT_STATE(X) X(locked, 0) X(available, 1) X(waitingForQueue, 2) X(finished, 3) X(restores, 4)
// clang-format on

// The support (maintenance) mechanic's state of a castle.
RW_RECORD_ENUM(EDerelictionState, RW_EDERELICTION_STATE)
RW_RECORD_ENUM_NAMES(EDerelictionState, RW_EDERELICTION_STATE)

struct CastleData {
    RW_RECORD_ENUM(CastleUpgradeState, RW_CASTLE_UPGRADE_STATE)

    // The state of one upgrade element of the castle.
    struct UpgradeState {
        RW_RECORD_ENUM(ElementState, RW_ELEMENT_STATE)

        std::string upgradeName;
        ElementState elementState = ElementState::locked;
        RW_FIELDS(upgradeName, elementState)
    };

    // Per zone, a number (health lost per level, health, or levels left before decay).
    struct DerelictZones : rw::core::SerializableDictionary<ZoneTypes, int> {
        using SerializableDictionary::SerializableDictionary;
    };

    CastleUpgradeState castleState = CastleUpgradeState::available;
    EDerelictionState State = EDerelictionState::None;
    int Id = 0;
    int MaintananceNeeded = 0;
    int Delay = 0; // won levels before decay starts; -1 for none
    DerelictZones _zonesDerelict;
    DerelictZones _zonesState;
    DerelictZones _notDerelictCounter;
    std::vector<UpgradeState> upgradesStates;
    std::string AppearingDate; // an event castle's month as "YYMM"; empty for a regular castle
    RW_FIELDS(castleState, State, Id, MaintananceNeeded, Delay, _zonesDerelict, _zonesState,
              _notDerelictCounter, upgradesStates, AppearingDate)

    DerelictZones& zonesDerelict() { return _zonesDerelict; }
    const DerelictZones& zonesDerelict() const { return _zonesDerelict; }
    DerelictZones& zonesState() { return _zonesState; }
    const DerelictZones& zonesState() const { return _zonesState; }
    DerelictZones& notDerelictCounter() { return _notDerelictCounter; }
    const DerelictZones& notDerelictCounter() const { return _notDerelictCounter; }

    // Stores the state and resets the maintenance price and the delay to match it. A state no
    // member has (from a damaged caller) is stored and changes nothing else.
    void SetState(EDerelictionState state);

    // Uniform over MIN_DELAY_TO_STARTING_DERELICTION .. MAX_DELAY_TO_STARTING_DERELICTION - 1
    // (1 to 4), drawn from the game-rule random source.
    static int GetRandomDelayToStartingDereliction();
};

RW_RECORD_ENUM_NAMES(CastleData::CastleUpgradeState, RW_CASTLE_UPGRADE_STATE)
RW_RECORD_ENUM_NAMES(CastleData::UpgradeState::ElementState, RW_ELEMENT_STATE)

} // namespace rw::profile
