#include "board/actions/BoardActionTools.h"

#include <algorithm>

#include "board/model/MatchPrefabsCache.h"
#include "core/GameManager.h"
#include "profile/UserData.h"

namespace rw::board::ActionTools {

namespace {

rw::core::GameManager* Root() {
    // Not while the root object is going: Instance would warn at quit.
    if (!eng::Engine::HasCurrent() || rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    return rw::core::GameManager::Instance();
}

} // namespace

rw::profile::UserData* Player() {
    rw::core::GameManager* root = Root();
    return root ? &root->Player() : nullptr;
}

MatchPrefabsCache* PrefabsCache() {
    rw::core::GameManager* root = Root();
    return root ? root->PrefabsCache.Get() : nullptr;
}

bool IsFlippedLevel() {
    const rw::profile::UserData* player = Player();
    return player && player->FlippedLevel;
}

void AddQuestCounter(rw::profile::MatchLevelData& level, rw::profile::QuestsSO::QuestRequirement quest,
                     int amount) {
    auto& counters = level.TempQuestRequirements;
    counters.Set(quest, (counters.ContainsKey(quest) ? counters[quest] : 0) + amount);
}

void OnDailyQuestEvent(rw::profile::DailyQuestType type, int amount) {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    rw::profile::DailyQuest& quest = player->CurrentDailyQuest;
    if (quest.QuestType != type) {
        return;
    }
    quest.CurrentAmount = std::min(quest.CurrentAmount + amount, quest.RequiredAmount);
}

} // namespace rw::board::ActionTools
