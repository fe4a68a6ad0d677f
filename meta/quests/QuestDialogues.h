#pragma once
// What the quests ask of the dialogue director: to start a quest's dialogue by name. The
// director starts it only when its asset has an unshown dialogue of that name meant to play
// before a quest, and answers whether it did; the dialogue's end is raised as
// OnDialogueFinished, which the quest controller listens to.
//
// The app installs the director's answer at start-up; until then (tools, bare tests) the
// stand-in answers "not started" and says so once per name in the log, so quests are offered
// at once rather than waiting for a dialogue that never comes.

#include <memory>
#include <string_view>

#include "profile/Consts.h"

namespace rw::meta {

class IQuestDialogues {
public:
    // "Quest dialogue <name> not played: no dialogue director" (info)
    static constexpr std::string_view NoDirectorText = "Quest dialogue ";

    virtual ~IQuestDialogues() = default;
    // Starts the named quest dialogue; true when it started (its end will be raised).
    virtual bool CheckQuestsDialogue(rw::profile::Consts::DialoguesNames name) = 0;

    // The installed director (never null: the stand-in while none is installed).
    static IQuestDialogues& Current();
    static void Install(std::shared_ptr<IQuestDialogues> dialogues); // nullptr: the stand-in
};

} // namespace rw::meta
