// The profile's quest lists: giving and queueing quests, deciding which start, crediting a won
// level, and completing a rewarded quest. The quest rules themselves are in profile/Quest.cpp.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "profile/Quest.h"
#include "profile/UserData.h"

namespace rw::profile {

namespace {

using QuestName = QuestsSO::QuestName;
using QuestRequirement = QuestsSO::QuestRequirement;

bool Contains(const std::vector<QuestName>& names, QuestName name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<Quest>::iterator FindByName(std::vector<Quest>& quests, QuestName name) {
    return std::find_if(quests.begin(), quests.end(),
                        [name](const Quest& quest) { return quest.QuestData.Name == name; });
}

bool HasCurrent(const std::vector<Quest>& quests, QuestName name) {
    return std::any_of(quests.begin(), quests.end(),
                       [name](const Quest& quest) { return quest.QuestData.Name == name; });
}

// Random quests start from this level on, once the scripted ones are used up.
constexpr int kFirstRandomQuestLevel = 66;

// The chance in per cent of a random quest, by the number of current quests.
int RandomQuestChance(size_t currentQuests) {
    switch (currentQuests) {
    case 0:
        return 100;
    case 1:
        return 50;
    case 2:
        return 20;
    default:
        return 0;
    }
}

// The tutorial quests that finish themselves on their level.
struct TutorialQuest {
    int level;
    QuestName name;
};
constexpr TutorialQuest kTutorialQuests[] = {
    {7, QuestName::QuestTitle_2},
    {8, QuestName::QuestTitle_3},
    {10, QuestName::QuestTitle_4},
};
constexpr int kLastTutorialQuestLevel = 11;

} // namespace

bool UserData::AddQuest(QuestName id, bool fromQueue) {
    if (HasCurrent(CurrentQuests, id)) {
        return false;
    }
    if (!fromQueue && Contains(QuestsQueue, id)) {
        return false;
    }
    CurrentQuests.push_back(Quest::GetQuest(id, this));
    Quest::SetSpecialParameters(id, *this);
    return true;
}

bool UserData::AddQuestToQueue(QuestName id) {
    if (HasCurrent(CurrentQuests, id) || Contains(QuestsQueue, id)) {
        return false;
    }
    QuestsQueue.push_back(id);
    return true;
}

int UserData::GetCurrentQuestsCount() const {
    const int count = static_cast<int>(CurrentQuests.size());
    return IsNewFeatureQuestInCurrent() ? count - 1 : count;
}

bool UserData::IsNewFeatureQuestInCurrent() const {
    return std::any_of(CurrentQuests.begin(), CurrentQuests.end(), [this](const Quest& quest) {
        return Quest::IsNewFeatureQuest(quest.QuestData.Name, this);
    });
}

void UserData::SortQuests() {
    std::vector<std::pair<bool, Quest>> tagged;
    tagged.reserve(CurrentQuests.size());
    for (Quest& quest : CurrentQuests) {
        const bool feature = Quest::IsNewFeatureQuest(quest.QuestData.Name, this);
        tagged.emplace_back(feature, std::move(quest));
    }
    // Stable, so that quests of one kind keep the order they were given in.
    std::stable_sort(tagged.begin(), tagged.end(),
                     [](const auto& a, const auto& b) { return !a.first && b.first; });
    CurrentQuests.clear();
    for (auto& entry : tagged) {
        CurrentQuests.push_back(std::move(entry.second));
    }
}

bool UserData::CheckQuestsCompleted(QuestsSO::QuestType type) const {
    const QuestsSO* asset = Quest::QuestsAsset();
    if (asset == nullptr) {
        return false;
    }
    for (const QuestsSO::Quest& definition : asset->GetQuestsByType(type)) {
        if (!Contains(CompletedQuests, definition.Name)) {
            return false;
        }
    }
    return true;
}

void UserData::CheckForNewQuests(eng::Random& random) {
    const QuestsSO* asset = Quest::QuestsAsset();
    const std::vector<QuestsSO::Quest> noDefinitions;
    const std::vector<QuestsSO::Quest>& definitions = asset != nullptr ? asset->Quests : noDefinitions;

    // A scripted quest that is still to do (a newer data set, or the mine cart switched back on)
    // brings the player back from random quests.
    for (const QuestsSO::Quest& definition : definitions) {
        if (!Contains(CompletedQuests, definition.Name) && Quest::CanUseQuest(definition.Name)) {
            AllRegularQuestsUsed = false;
        }
    }

    if (AllRegularQuestsUsed) {
        if (GetCurrentQuestsCount() > 2) {
            return;
        }
        const int chance = RandomQuestChance(CurrentQuests.size());
        if (chance < random.Range(0, 101) || CurrentLevelNumber < kFirstRandomQuestLevel) {
            return;
        }
        // One random quest per level at most: the last one drawn carries the level it was drawn on.
        const bool drawnOnThisLevel =
            std::any_of(CurrentQuests.begin(), CurrentQuests.end(),
                        [this](const Quest& q) { return q.QuestData.Level == CurrentLevelNumber; });
        if (drawnOnThisLevel) {
            return;
        }
        std::optional<Quest> drawn = Quest::CreateNewRandomQuest(*this, random);
        if (!drawn) {
            return;
        }
        const QuestName name = drawn->QuestData.Name;
        CurrentRandomQuests.push_back(std::move(*drawn));
        if (!AddQuest(name, false)) {
            // A drawn quest that could not start must not linger as a random quest that no
            // current quest stands for: it would shadow that name's lookups for good.
            CurrentRandomQuests.pop_back();
            eng::Log::Warning("Random quest " + EnumName(name) + " could not be started");
            return;
        }
        SortQuests();
        return;
    }

    for (const QuestsSO::Quest& definition : definitions) {
        if (definition.Level <= CurrentLevelNumber - 1 && !Contains(CompletedQuests, definition.Name)) {
            AddQuestToQueue(definition.Name);
        }
    }

    auto levelDue = [this](QuestName name) {
        const int level = Quest::GetQuestLevel(name, this);
        return level > 0 && level < CurrentLevelNumber;
    };

    if (GetCurrentQuestsCount() <= 2) {
        for (size_t i = 0; i < QuestsQueue.size(); ++i) {
            const QuestName entry = QuestsQueue[i];
            if (Quest::IsNewFeatureQuest(entry, this)) {
                continue;
            }
            const QuestsSO::QuestGiver giver = Quest::GetQuest(entry, this).QuestData.Giver;
            if (Quest::GiverAlreadyUsed(giver, *this) || !levelDue(entry) || !Quest::CanUseQuest(entry)) {
                continue;
            }
            AddQuest(entry, true);
            QuestsQueue.erase(QuestsQueue.begin() + static_cast<std::ptrdiff_t>(i));
            SortQuests();
            break;
        }
    }

    if (IsNewFeatureQuestInCurrent()) {
        return;
    }
    for (size_t i = 0; i < QuestsQueue.size(); ++i) {
        const QuestName entry = QuestsQueue[i];
        if (!Quest::IsNewFeatureQuest(entry, this) || !levelDue(entry) || !Quest::CanUseQuest(entry)) {
            continue;
        }
        AddQuest(entry, true);
        QuestsQueue.erase(QuestsQueue.begin() + static_cast<std::ptrdiff_t>(i));
        SortQuests();
        return;
    }
}

void UserData::QuestsProgressUpdate(const MatchLevelData& data) {
    for (Quest& quest : CurrentQuests) {
        for (QuestsSO::QuestRequiredTask& task : quest.QuestData.Requirements) {
            // Only item requirements take items and board gold; the other kinds are counted by
            // the board. Unclamped: the level summary's merge clamps and completes.
            if (task.RequirementType != QuestRequirement::CollectItems) {
                continue;
            }
            int collected = 0;
            if (InventoryItems.TryGetValue(task.ItemType, collected)) {
                task.CurrentAmount += collected;
            }
            if (task.ItemType == ItemType::Gold) {
                task.CurrentAmount += data.Match3Gold;
            }
        }
    }

    if (CurrentLevelNumber > kLastTutorialQuestLevel) {
        return;
    }
    for (const TutorialQuest& tutorial : kTutorialQuests) {
        if (CurrentLevelNumber != tutorial.level) {
            continue;
        }
        auto it = FindByName(CurrentQuests, tutorial.name);
        if (it == CurrentQuests.end()) {
            continue;
        }
        for (QuestsSO::QuestRequiredTask& task : it->QuestData.Requirements) {
            task.CurrentAmount = task.Amount;
        }
    }
}

void UserData::CompleteQuest(const Quest& quest) {
    // Copied first: the caller may pass the very entry that is removed below.
    const QuestName name = quest.QuestData.Name;
    const bool random = quest.QuestData.QuestType == QuestsSO::QuestType::Random;
    const std::string nameText = EnumName(name);

    auto it = FindByName(CurrentQuests, name);
    if (it == CurrentQuests.end()) {
        eng::Log::Warning("Quest " + nameText + " not exists in CurrentQuests list");
        return;
    }
    if (!quest.RewardAchieved) {
        eng::Log::Warning("Quest" + nameText + " reward was not achieved");
        return;
    }
    CurrentQuests.erase(it);

    if (!random && Contains(CompletedQuests, name)) {
        eng::Log::Warning("Quest " + nameText + " already exists in CompletedQuests");
    } else if (random) {
        auto drawn = FindByName(CurrentRandomQuests, name);
        if (drawn != CurrentRandomQuests.end()) {
            CurrentRandomQuests.erase(drawn);
        }
        CompletedRandomQuests.push_back(name);
    } else {
        CompletedQuests.push_back(name);
    }
    if (!AllRegularQuestsUsed) {
        AllRegularQuestsUsed = CheckQuestsCompleted(QuestsSO::QuestType::Regular);
    }
}

bool UserData::NeedCheckClearedChips() const {
    for (const Quest& quest : CurrentQuests) {
        for (const QuestsSO::QuestRequiredTask& task : quest.QuestData.Requirements) {
            const int kind = static_cast<int>(task.RequirementType);
            if (kind >= static_cast<int>(QuestRequirement::Clear_X_Morningstar) &&
                kind <= static_cast<int>(QuestRequirement::Clear_X_GoldenHelmet)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace rw::profile
