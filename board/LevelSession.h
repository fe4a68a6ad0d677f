#pragma once
// The running level as one object: the level's record (MatchLevelData: moves, score and stars,
// goals, the areas), the rules that change its score and stars, and the profile and game data
// the level plays for. See docs/level.md for the whole model.
//
// Ownership: MatchManager creates one session with each board it builds and hands it to the
// board (MatchBoard::Session()); the rules and the strategies reach it through the board they
// are called with, the HUD through the weak reference the manager leaves with the root
// object's ProjectCoreHelper (hud/RunningLevel.h). The session is shared by the manager and
// its board; nobody else keeps it alive.
//
// Who may change it: the board, its rules and its strategies change the record; the score
// and the stars only through AddScore and ResetScore, so every reader sees the same total.
// The HUD reads it and never keeps a rule of its own: a dock that shows the score shows
// Score() and Stars(). The tools (boardsim, leveltool) read their totals from it too.
//
// The profile keeps a pointer to the same record (UserData::MatchBoardData) for the profile's
// own rules (the level's gold, the badge check, the save's area count); a new session makes
// its record the profile's one, and nothing else replaces it while the level runs.
//
// Lifetime: a session lives as long as its board (a quick restart builds a new board with a
// new session). When the board is torn down the session is retired: its record stays readable
// for whatever still holds it, but it no longer reaches the profile or the root object, so a
// board on its way out can never write into the next level's profile state. The root object
// is held by weak handle: once it is gone (the game quitting) the profile reads as absent.
// Main thread only.

#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"

namespace rw::core {
class GameManager;
}
namespace rw::profile {
class GameData;
class UserData;
} // namespace rw::profile

namespace rw::board {

class LevelSession {
public:
    static constexpr int StarCount = 3;
    using Thresholds = std::array<int, StarCount>;

    // A session of the running game: the root object's profile and game data, when there is a
    // root that is not going away; a session of its own otherwise (a board outside the game).
    static std::shared_ptr<LevelSession> ForRunningGame();

    // A fresh record for the level, made the profile's current one when a root is given.
    explicit LevelSession(rw::core::GameManager* root = nullptr);
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // --- the level record
    rw::profile::MatchLevelData& Level() { return *_level; }
    const rw::profile::MatchLevelData& Level() const { return *_level; }
    const std::shared_ptr<rw::profile::MatchLevelData>& LevelRecord() const { return _level; }
    // Replaces the record (a blank one for null); the profile follows while not retired.
    void SetLevel(std::shared_ptr<rw::profile::MatchLevelData> record);

    // --- moves, areas and goals
    int MovesLeft() const { return _level->MoveCount; }
    rw::profile::FieldAreaData* ActiveAreaData() { return _level->ActiveAreaData(); }
    const rw::profile::FieldAreaData* ActiveAreaData() const { return _level->ActiveAreaData(); }
    // Normal when the record has no active area yet.
    rw::profile::BoardType ActiveBoardType() const;
    rw::profile::BadgeStatistic& Goals() { return _level->BadgeStatistic; }

    // --- score and stars: the one place their rules live
    // Adds points won on the board and counts the stars of the new total; returns the total.
    // A cave level keeps no score (its HUD shows the cave's caption instead): nothing changes.
    int AddScore(int points);
    // The player's record of this level says it is a cave level.
    bool IsCaveLevel() const;
    // The points scored since the level started (or since the saved level it resumes).
    int Score() const { return _level->Scores.StarPoints; }
    int Stars() const { return _level->Scores.Stars; }
    const Thresholds& StarThresholds() const { return _level->Scores.StarPointsNeeded; }
    // Back to no points (the player gives a failed level up); stars earned stay.
    void ResetScore() { _level->Scores.StarPoints = 0; }
    // The stars a total earns: the highest star whose threshold it reaches; `stars` (what was
    // earned before) when it reaches none, or when no threshold was ever written (a blank
    // record sets no stars).
    static int StarsFor(const Thresholds& thresholds, int total, int stars);
    // How far a total has filled one star's band (0 to 1). Star 0 runs from 0 to the first
    // threshold, star n from threshold n-1 to threshold n; a band of zero width is full as soon
    // as its threshold is reached and is never divided by.
    static float StarFill(const Thresholds& thresholds, int star, int total);

    // --- the profile the level plays for; null once retired or without a root
    rw::core::GameManager* Root() const;
    rw::profile::UserData* Player() const;
    const rw::profile::GameData* Data() const;

    // --- lifetime
    // The board is torn down: the session lets go of the profile and the root.
    void Retire();
    bool IsRetired() const { return _retired; }

private:
    std::shared_ptr<rw::profile::MatchLevelData> _level;
    eng::Handle<rw::core::GameManager> _root;
    bool _retired = false;
};

} // namespace rw::board
