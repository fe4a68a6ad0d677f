#pragma once
// Small progress records that the profile stores for the dialogues, the tutorials and the
// medallion sets. Member names are the saved keys; enumerations are stored by number.

#include <string>
#include <vector>

#include "core/Record.h"
#include "profile/Consts.h"
#include "profile/RecordEnum.h"

namespace rw::profile {

// One story dialogue and whether it has been shown.
struct DialoguesSavingData {
    Consts::DialoguesNames dialogueName = Consts::DialoguesNames::none;
    bool shown = false;
    RW_FIELDS(dialogueName, shown)
};

#define RW_TUTORIAL_SHOWING_STATE(X) X(NotShown, 0) X(Started, 1) X(Shown, 2)

// The state of one tutorial met so far and the action it resumes at.
struct UserTutorialsSavingData {
    RW_RECORD_ENUM(TutorialShowingState, RW_TUTORIAL_SHOWING_STATE)

    Consts::TutorialNames tutorialName = Consts::TutorialNames::none;
    TutorialShowingState tutorialState = TutorialShowingState::NotShown;
    int nextActionID = 0;
    RW_FIELDS(tutorialName, tutorialState, nextActionID)
};

RW_RECORD_ENUM_NAMES(UserTutorialsSavingData::TutorialShowingState, RW_TUTORIAL_SHOWING_STATE)

// One medallion of the current set.
struct MedallionSavingParameter {
    std::string medallionID;
    bool unlocked = false;
    RW_FIELDS(medallionID, unlocked)
};

// Progress of the current medallion set.
struct MedallionSavingData {
    std::string medallionSetName;
    std::string nextMedallionID;
    std::vector<MedallionSavingParameter> medallionSavingParameters;
    RW_FIELDS(medallionSetName, nextMedallionID, medallionSavingParameters)
};

} // namespace rw::profile
