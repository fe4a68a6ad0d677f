/*
 * Changes a castle's dereliction state together with the values that depend on it, so price and
 * delay never lag behind the state.
 */
#include "profile/CastleData.h"

#include "engine/core/Random.h"
#include "profile/Consts.h"

namespace rw::profile {

void CastleData::SetState(EDerelictionState state) {
    State = state;
    switch (state) {
    case EDerelictionState::None:
    case EDerelictionState::NeededToDestroyUpgrade:
        MaintananceNeeded = 0;
        Delay = -1;
        break;
    case EDerelictionState::WaitindToStartDerelicting:
        MaintananceNeeded = 0;
        Delay = GetRandomDelayToStartingDereliction();
        break;
    // Price and delay are kept, since a castle already in decay still needs the values it has.
    case EDerelictionState::InDerelictionProcess:
        break;
    }
}

int CastleData::GetRandomDelayToStartingDereliction() {
    return eng::Random::Rules().Range(Consts::MIN_DELAY_TO_STARTING_DERELICTION,
                                      Consts::MAX_DELAY_TO_STARTING_DERELICTION);
}

} // namespace rw::profile
