// The real wiring and scenes, headless, over the shipped assets: a new player goes from the
// start scene to the board (level 1), and the wired hooks reach the profile and the scene
// controllers.

#include "app/GameWiring.h"

#include <gtest/gtest.h>

#include "app/Scenes.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/MapLoader.h"
#include "board/model/Mapweave.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "economy/DailyRewardMechanics.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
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
    RememberConsent();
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

TEST_F(GameWiring, ANewProfileSpeaksTheDevicesLanguage) {
    using rw::core::Localer;
    RememberConsent();
    Localer::SetDeviceLocaleSource([] { return Localer::DeviceLocale{"German", "de_DE"}; });
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([] { return Localer::systemLanguage() == "German"; }, 120, "the device's language"));
    EXPECT_EQ(eng::Prefs::GetString(Localer::SystemLanguageKey), "German") << "stored for the next run";
    ASSERT_TRUE(Localer::TextContainer());
    EXPECT_EQ(Localer::TextContainer()->Language, "German");
}

TEST_F(GameWiring, TheBoardSceneBuildsTheFirstLevelsMapAndHidesTheLoader) {
    RememberConsent();
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 120, "the board"));
    GameManager* gm = GameManager::Instance();
    bool loaderHidden = false;
    rw::core::EventManager::OnHideLoaderEvent +=
        rw::core::MethodContainer(&loaderHidden, [&](const rw::core::EventDataPtr&) { loaderHidden = true; });
    ASSERT_TRUE(RunUntil([&] { return loaderHidden; }, 60, "the loader hidden"));

    rw::board::MatchManager* mm = gm->projectHelper->matchManager.Get();
    ASSERT_NE(mm, nullptr);
    rw::board::Mapweave::Map* map = mm->LoadedMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->MapObject.Get()->name(), gm->GameData->LevelsData.dataArray[0].filename);
    int playing = 0;
    int gold = 0;
    for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
            playing += map->GetCell(x, y)->CellType == rw::profile::CellType::CT_Normal;
            gold += map->GetCell(x, y)->TileType == rw::profile::TileType::TT_LevelTile;
        }
    }
    EXPECT_GT(playing, 9);
    // The level's goals are counted when it is set up: the gold tiles are what it asks to clear.
    EXPECT_GT(gold, 0);
    EXPECT_EQ(gm->Player().MatchBoardData->BadgeStatistic.TotalLevelTiles, gold);
}

TEST_F(GameWiring, ABrokenLevelMapGoesBackToTheMenuOnceAndNeverLoops) {
    // The first row names a map that does not exist: the board logs, the flow goes to the main
    // menu, and because a first-level player is sent straight back, the second failure stays.
    SkipFirstLevelTutorials();
    RememberConsent();
    rw::app::StartGame(engine());
    ASSERT_TRUE(RunUntil([&] { return engine().ActiveSceneName() == "GameBoardScene"; }, 120, "the board"));
    GameManager* gm = GameManager::Instance();
    log.ExpectWarning("Asset not found: Levels/no_such_level");
    log.ExpectError(std::string(rw::board::MapLoader::NotFoundText));
    log.ExpectError(std::string(rw::board::MatchManager::MapFailedText));
    gm->GameData->LevelsData.dataArray[0].filename = "no_such_level";
    gm->GameFlow->TransitToScene(UIConsts::SCENE_ID::MAINMENU);

    int boards = 0;
    std::string last;
    for (int i = 0; i < 900; ++i) {
        Step();
        const std::string scene = engine().ActiveSceneName();
        boards += scene == "GameBoardScene" && last != scene;
        last = scene;
    }
    EXPECT_EQ(last, "GameBoardScene");
    EXPECT_LE(boards, 3) << "the board scene was entered again and again";
}

} // namespace
