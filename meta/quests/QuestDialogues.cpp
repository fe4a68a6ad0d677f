#include "meta/quests/QuestDialogues.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "profile/RecordEnum.h"

namespace rw::meta {

namespace {

class NoQuestDialogues final : public IQuestDialogues {
public:
    bool CheckQuestsDialogue(rw::profile::Consts::DialoguesNames name) override {
        // The insert succeeds just for a name not yet in the set, so repeats stay silent.
        if (_told.insert(static_cast<int>(name)).second) {
            eng::Log::Info(std::string(NoDirectorText) + rw::profile::EnumName(name) +
                           " not played: no dialogue director");
        }
        return false;
    }

private:
    std::set<int> _told;
};

std::shared_ptr<IQuestDialogues>& Slot() {
    static std::shared_ptr<IQuestDialogues> slot;
    return slot;
}

} // namespace

IQuestDialogues& IQuestDialogues::Current() {
    static NoQuestDialogues standIn;
    // The reference shares no ownership: a later Install can destroy the director behind it, so
    // fetch it anew instead of storing it.
    return Slot() ? *Slot() : standIn;
}

void IQuestDialogues::Install(std::shared_ptr<IQuestDialogues> dialogues) {
    Slot() = std::move(dialogues);
}

} // namespace rw::meta
