// The running level as one object: its score and star rules, a cave level that keeps no
// score, the profile it shares its record with, and a retired level that lets the profile go.

#include "board/LevelSession.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/GameManager.h"
#include "profile/MatchLevelInfo.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {
namespace {

using rw::board::LevelSession;

class LevelSessionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        root->Player().CurrentLevelNumber = 7;
    }

    rw::core::GameManager* root = nullptr;
};

TEST_F(LevelSessionTest, ScoreAndStarsFollowTheThresholds) {
    struct Case {
        LevelSession::Thresholds thresholds;
        std::vector<int> awards;
        int score;
        int stars;
    };
    const std::vector<Case> cases = {
        {{1300, 1600, 2000}, {1299}, 1299, 0},
        {{1300, 1600, 2000}, {1000, 300}, 1300, 1},
        {{1300, 1600, 2000}, {1750}, 1750, 2},
        {{1300, 1600, 2000}, {500, 500, 500, 500, 500}, 2500, 3},
        // A small target's collapsed bands: the first two stars come with the first points.
        {{0, 0, 10}, {4}, 4, 2},
        // A blank record (no thresholds written) earns no stars, whatever the score.
        {{0, 0, 0}, {5000}, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        LevelSession level(root);
        level.Level().Scores.StarPointsNeeded = c.thresholds;
        int total = 0;
        for (int points : c.awards) {
            total = level.AddScore(points);
        }
        EXPECT_EQ(total, c.score);
        EXPECT_EQ(level.Score(), c.score);
        EXPECT_EQ(level.Stars(), c.stars);
        EXPECT_EQ(level.Level().Scores.StarPoints, c.score) << "the record is what is saved";
        EXPECT_EQ(level.Level().Scores.Stars, c.stars);
    }
}

TEST_F(LevelSessionTest, GivingTheLevelUpClearsThePointsButKeepsTheStars) {
    LevelSession level(root);
    level.Level().Scores.StarPointsNeeded = {100, 200, 300};
    level.AddScore(250);
    level.ResetScore();
    EXPECT_EQ(level.Score(), 0);
    EXPECT_EQ(level.Stars(), 2);
    level.AddScore(120);
    EXPECT_EQ(level.Stars(), 1) << "the stars are those of the new total once points come";
}

TEST_F(LevelSessionTest, ACaveLevelKeepsNoScore) {
    rw::profile::MatchLevelInfo info;
    info.LevelType = rw::profile::BoardType::Cave;
    root->Settings->LevelsInfo.Add(7, info);
    LevelSession level(root);
    level.Level().Scores.StarPointsNeeded = {100, 200, 300};
    EXPECT_TRUE(level.IsCaveLevel());
    EXPECT_EQ(level.AddScore(500), 0);
    EXPECT_EQ(level.Stars(), 0);
}

TEST_F(LevelSessionTest, TheProfileSharesTheRecordUntilTheLevelIsRetired) {
    LevelSession first(root);
    EXPECT_EQ(root->Player().MatchBoardData, first.LevelRecord());
    first.Level().MoveCount = 12;
    EXPECT_EQ(first.Player(), &root->Player());
    EXPECT_EQ(first.Data(), root->GameData.get());

    // The next level's record replaces it in the profile; the first keeps its own.
    LevelSession second(root);
    EXPECT_EQ(root->Player().MatchBoardData, second.LevelRecord());
    EXPECT_EQ(first.MovesLeft(), 12);

    second.Retire();
    EXPECT_EQ(second.Player(), nullptr);
    EXPECT_EQ(second.Root(), nullptr);
    second.SetLevel(nullptr);
    ASSERT_NE(second.LevelRecord(), nullptr) << "a blank record in place of none";
    EXPECT_NE(root->Player().MatchBoardData, second.LevelRecord()) << "a retired level leaves the profile be";

    // Without a root (a board outside the game) the level has a record of its own.
    LevelSession alone;
    EXPECT_EQ(alone.Player(), nullptr);
    EXPECT_EQ(alone.AddScore(30), 30);
}

TEST_F(LevelSessionTest, ALevelOutlivingTheRootReadsNoProfile) {
    LevelSession level(root);
    engine().Destroy(&root->gameObject());
    Step();
    EXPECT_EQ(level.Player(), nullptr);
    EXPECT_EQ(level.AddScore(10), 10);
}

} // namespace
} // namespace rwtest
