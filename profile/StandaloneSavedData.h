#pragma once
// The local save record: the profile and the per-level map with the versions that wrote them.
// Member names and order are the stored JSON's; see PlayerSettings for how it is kept.

#include <cstdint>
#include <string>

#include "core/Record.h"
#include "engine/core/Clock.h"
#include "profile/MatchLevelInfo.h"
#include "profile/UserData.h"

namespace rw::profile {

struct StandaloneSavedData {
    UserData User;
    DictLevelsInfo LevelsInfo;
    std::string CurrentUserName;
    int32_t ApplicationVersion = 0;
    // Local time of creation in ticks; a record read back takes the stored value instead.
    int64_t SaveTimeStamp = -1;
    int32_t StructureVersion = 0;
    int32_t SaveID = 0;
    std::string FacebookID;

    StandaloneSavedData() : SaveTimeStamp(eng::Clock::Now().ticks) {}

    RW_FIELDS(User, LevelsInfo, CurrentUserName, ApplicationVersion, SaveTimeStamp, StructureVersion, SaveID,
              FacebookID)
};

} // namespace rw::profile
