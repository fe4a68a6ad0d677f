/*
 * Gives board actions their way to the profile and the asset cache, and counts quest progress for
 * them. The accessors go through Root, so during a quit they return null or false and callers must
 * expect that. Level quest counts go into the record the caller passes in, while daily progress
 * goes straight into the player's profile.
 */
#include "board/actions/BoardActionTools.h"

#include <algorithm>
#include <array>
#include <utility>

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
    // A counter that is not there yet starts from 0: adding 1 stores 1, and adding 3 after that
    // stores 4.
    counters.Set(quest, (counters.ContainsKey(quest) ? counters[quest] : 0) + amount);
}

void AddPieceQuestCounter(rw::profile::MatchLevelData& level, rw::profile::ChipType chipType, int amount) {
    using rw::profile::ChipType;
    using Quest = rw::profile::QuestsSO::QuestRequirement;
    // The size is written out, so a ninth pair needs the 8 raised as well. The search stops at the
    // first match, so a kind listed twice would count only for its first quest.
    static constexpr std::array<std::pair<ChipType, Quest>, 8> kQuestByChip{{
        {ChipType::Food, Quest::Clear_X_Candle},
        {ChipType::Stone, Quest::Clear_X_CrystalBall},
        {ChipType::BluePotion, Quest::Clear_X_RedPotion},
        {ChipType::Shield, Quest::Clear_X_BrownOwl},
        {ChipType::Helmet, Quest::Clear_X_GoldenHelmet},
        {ChipType::Morningstar, Quest::Clear_X_Morningstar},
        {ChipType::WhiteOwl, Quest::Clear_X_WhiteOwl},
        {ChipType::GreenBottle, Quest::Clear_X_GreenPotion},
    }};
    for (const auto& [chip, quest] : kQuestByChip) {
        if (chip == chipType) {
            AddQuestCounter(level, quest, amount);
            return;
        }
    }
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
    // The surplus is dropped: at 18 of 20, adding 5 stores 20.
    quest.CurrentAmount = std::min(quest.CurrentAmount + amount, quest.RequiredAmount);
}

} // namespace rw::board::ActionTools
