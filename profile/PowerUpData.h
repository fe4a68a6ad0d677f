#pragma once
// The settings of one power-up kind, as the power-up file gives them.

#include "core/Record.h"
#include "profile/GameDataEnums.h"

namespace rw::profile {

struct PowerUpData {
    PowerUpType Type = PowerUpType::None;
    bool AttachIconToCursor = false;
    int GemsCost = 0;
    bool RunWithoutClick = false;
    RW_FIELDS(Type, AttachIconToCursor, GemsCost, RunWithoutClick)
};

} // namespace rw::profile
