// The real wiring and scenes, headless, over the shipped assets: a new player goes from the
// start scene to the board (level 1), and the wired hooks reach the profile and the scene
// controllers.

#include "app/GameWiring.h"

#include <gtest/gtest.h>

#include "app/Scenes.h"
#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "economy/DailyRewardMechanics.h"
#include "engine/core/Assets.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "tests/app/ShippedGameTest.h"
#include "tests/support/Harness.h"

namespace {

using rw::core::GameManager;
using rw::core::UIConsts;

class GameWiring : public rwtest::ShippedGameTest {
protected:
};

TEST_F(GameWiring, ANewPlayerIsTakenFromTheStartSceneToTheBoard) {
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 120, "the board"));
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->GameFlow->PreviousScene, UIConsts::SCENE_ID::MAINMENU);
    EXPECT_EQ(gm->Player().CurrentLevelNumber, 1);
    EXPECT_TRUE(gm->dailyRewardMechanics);
    EXPECT_EQ(gm->projectHelper->questsData, &gm->GameData->QuestsData);

    // The board's match manager answers the flow's intro question through the wiring.
    Step();
    rw::board::MatchManager* mm = gm->projectHelper->matchManager.Get();
    ASSERT_NE(mm, nullptr);
    EXPECT_FALSE(gm->hooks.levelIntroIsDone());
    mm->LevelIntroIsDone = true;
    EXPECT_TRUE(gm->hooks.levelIntroIsDone());
    EXPECT_TRUE(gm->hooks.allowOpenWindowByTutorials());

    // Focus loss on the board saves the profile.
    gm->Player().Gold = 4321;
    engine().SetFocus(false);
    rw::profile::PlayerSettings reloaded;
    reloaded.LoadLocal();
    EXPECT_EQ(reloaded.User.Gold, 4321);
}

} // namespace
