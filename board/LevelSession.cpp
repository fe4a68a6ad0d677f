/*
 * Keeps one level's record and shares it with the player's data, so score changes made here show
 * there too. Points go into the record, and the stars are worked out again from the new total.
 * Access to the player and the game data goes through Root, which gives null once the session is
 * retired or the game is quitting, so callers have to check for it.
 */
#include "board/LevelSession.h"

#include <algorithm>

#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "profile/MatchLevelInfo.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"

namespace rw::board {

std::shared_ptr<LevelSession> LevelSession::ForRunningGame() {
    // Not while the root object is going: Instance would warn at quit.
    rw::core::GameManager* root = nullptr;
    if (eng::Engine::HasCurrent() && !rw::core::GameManager::IsQuitting()) {
        root = rw::core::GameManager::Instance();
    }
    // A null root is accepted: the session then works on its own record, with no player to share
    // it with.
    return std::make_shared<LevelSession>(root);
}

LevelSession::LevelSession(rw::core::GameManager* root)
    : _level(std::make_shared<rw::profile::MatchLevelData>()), _root(root) {
    // A fresh record every level: the profile's rules read the level through it, so the
    // previous level's counts must not leak into this one.
    if (rw::profile::UserData* player = Player()) {
        player->MatchBoardData = _level;
    }
}

void LevelSession::SetLevel(std::shared_ptr<rw::profile::MatchLevelData> record) {
    // A null record becomes a fresh one, because AddScore reads _level without a check.
    if (!record) {
        record = std::make_shared<rw::profile::MatchLevelData>();
    }
    _level = std::move(record);
    if (rw::profile::UserData* player = Player()) {
        player->MatchBoardData = _level;
    }
}

rw::profile::BoardType LevelSession::ActiveBoardType() const {
    const rw::profile::FieldAreaData* area = ActiveAreaData();
    return area ? area->BoardType : rw::profile::BoardType::Normal;
}

bool LevelSession::IsCaveLevel() const {
    rw::core::GameManager* root = Root();
    if (!root || !root->Settings) {
        return false;
    }
    rw::profile::MatchLevelInfo info;
    // The lookup must come first, as it fills info; a level number without an entry counts as no
    // cave level.
    return root->Settings->LevelsInfo.TryGetValue(root->Player().CurrentLevelNumber, info) &&
           info.LevelType == rw::profile::BoardType::Cave;
}

int LevelSession::AddScore(int points) {
    if (IsCaveLevel()) {
        return Score();
    }
    rw::profile::ScoresData& scores = _level->Scores;
    scores.StarPoints += points;
    // The current stars go in as the fallback for a total below every threshold.
    scores.Stars = StarsFor(scores.StarPointsNeeded, scores.StarPoints, scores.Stars);
    return scores.StarPoints;
}

int LevelSession::StarsFor(const Thresholds& thresholds, int total, int stars) {
    // With all thresholds zero, the loop below would grant the top star at once.
    if (std::all_of(thresholds.begin(), thresholds.end(), [](int t) { return t == 0; })) {
        return stars;
    }
    // Searched from the top, so the highest star reached wins: with 100 and 200 for the first two
    // and more for the rest, 250 gives 2.
    for (int i = StarCount; i >= 1; --i) {
        if (thresholds[static_cast<size_t>(i - 1)] <= total) {
            return i;
        }
    }
    return stars;
}

// Here star counts from zero. Between thresholds 100 and 300, a total of 150 fills 50 / 200 =
// 0.25.
float LevelSession::StarFill(const Thresholds& thresholds, int star, int total) {
    if (star < 0 || star >= StarCount) {
        return 0;
    }
    const int low = star == 0 ? 0 : thresholds[static_cast<size_t>(star - 1)];
    const int high = thresholds[static_cast<size_t>(star)];
    // Equal thresholds would divide by zero below, so such a star is either full or empty.
    if (high <= low) {
        return total >= high ? 1.0f : 0.0f;
    }
    const float points = static_cast<float>(std::max(0, total - low));
    return std::min(1.0f, points / static_cast<float>(high - low));
}

rw::core::GameManager* LevelSession::Root() const {
    // The quit check keeps a level being unloaded at quit from reaching a root on its way out.
    if (_retired || !eng::Engine::HasCurrent() || rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    return _root.Get();
}

rw::profile::UserData* LevelSession::Player() const {
    rw::core::GameManager* root = Root();
    return root ? &root->Player() : nullptr;
}

const rw::profile::GameData* LevelSession::Data() const {
    rw::core::GameManager* root = Root();
    return root ? root->GameData.get() : nullptr;
}

void LevelSession::Retire() {
    // Nothing here clears this again; the record itself stays in place.
    _retired = true;
}

} // namespace rw::board
