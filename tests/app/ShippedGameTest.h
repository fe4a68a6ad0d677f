#pragma once
// Base fixture of tests that start the real game on the shipped assets.

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/GameWiring.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "meta/ChainController.h"
#include "meta/DialoguesController.h"
#include "meta/MainMenuUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "tests/support/Harness.h"
#include "tutorials/TutorialData.h"

namespace rwtest {

class ShippedGameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    }
    void TearDown() override {
        rw::core::GameManager::SetWiring(nullptr);
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // A player who accepted the consent window in an earlier run: start-up goes straight on.
    static void RememberConsent() { eng::Prefs::SetInt("GDPRAccepted", 1); }

    // Every story dialogue seen, the donkey's pop-up that follows hers pressed, today's gift box
    // opened and the tutorials up to the player's level played: the menu's chain plays none of
    // them, whatever the story and tutorial assets hold.
    static void MarkStoryShown(rw::profile::UserData& player) {
        MarkGiftTaken(player);
        MarkTutorialsShown(player, player.CurrentLevelNumber);
        player.dialoguesSavingData.clear();
        for (int i = 1; i < rw::profile::Consts::DialoguesNamesCount; ++i) {
            player.dialoguesSavingData.push_back({static_cast<rw::profile::Consts::DialoguesNames>(i), true});
        }
        rw::profile::UserTutorialsSavingData donkey;
        donkey.tutorialName = rw::profile::Consts::TutorialNames::UI_TUTORIAL_2;
        donkey.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
        player.tutorialsSavingData.push_back(donkey);
    }

    // Every tutorial of the shipped assets due at a level up to this one recorded as shown: a
    // player saved at a level has played the tutorials before it, and none holds the chain or
    // the board.
    static void MarkTutorialsShown(rw::profile::UserData& player, int level) {
        for (std::string_view path : {rw::tutorials::MainTutorialsDataSO::GameBoardPath,
                                      rw::tutorials::MainTutorialsDataSO::MainMenuPath}) {
            const auto data = rw::tutorials::MainTutorialsDataSO::Load(path);
            for (const auto& node : data ? data->tutorials : decltype(data->tutorials){}) {
                const bool due = std::any_of(node.levelNumbers.begin(), node.levelNumbers.end(),
                                             [level](int n) { return n >= 1 && n <= level; });
                const bool recorded = std::any_of(
                    player.tutorialsSavingData.begin(), player.tutorialsSavingData.end(),
                    [&node](const rw::profile::UserTutorialsSavingData& r) { return r.tutorialName == node.tutorialName; });
                if (due && !recorded) {
                    rw::profile::UserTutorialsSavingData shown;
                    shown.tutorialName = node.tutorialName;
                    shown.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
                    player.tutorialsSavingData.push_back(shown);
                }
            }
        }
    }

    // A new player whose profile already records the first level's tutorials as played, for
    // tests of the first board that are not about its tutorials.
    static void SkipFirstLevelTutorials() {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        MarkTutorialsShown(saved.User, 1);
        saved.Save();
    }

    // Today's gift box opened: the menu's chain does not open the daily gift window.
    static void MarkGiftTaken(rw::profile::UserData& player) {
        player.lastLoginDateTicks = eng::Clock::Now().ticks;
        player.IsAllowedGiftOpening = false;
    }

    // A player who saw the intro and gave consent in an earlier run, saved at that level, so
    // the game starts in the main menu, and who has opened today's gift box, so the menu's
    // chain does not open the daily gift window, and who has played the tutorials due up to that
    // level (MarkTutorialsShown). With storyTold every dialogue counts as seen (MarkStoryShown);
    // edit changes the profile before it is saved.
    static void SavePlayer(int level, bool storyTold,
                           const std::function<void(rw::profile::UserData&)>& edit = {}) {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.CurrentLevelNumber = level;
        saved.User.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        MarkGiftTaken(saved.User);
        MarkTutorialsShown(saved.User, level);
        if (storyTold) {
            MarkStoryShown(saved.User);
        }
        if (edit) {
            edit(saved.User);
        }
        saved.Save();
        RememberConsent();
    }

    // Starts the game and runs until the main menu is built (its menu and dialogue director
    // registered with the root object) and its start-up chain has begun.
    void StartInTheMainMenu() {
        rw::app::StartGame(engine());
        ASSERT_TRUE(RunUntil(
            [&] {
                rw::core::GameManager* gm = rw::core::GameManager::Instance();
                return engine().ActiveSceneName() == "MainMenu" && gm && gm->ChainController &&
                       gm->mainMenuUIController && gm->dialoguesController && gm->ChainController->isWorking;
            },
            300, "the main menu's chain"));
    }

    // From the menu, goes to the level and runs until the board's interface is built.
    void EnterTheBoard() {
        Root().GameFlow->TransitToScene(rw::core::UIConsts::SCENE_ID::MATCH3);
        ASSERT_TRUE(RunUntil(
            [&] {
                eng::GameObject* canvas = Root().GameFlow->GetUICanvas();
                return engine().ActiveSceneName() == "GameBoardScene" && canvas && canvas->FindChild("match_3_main_menu");
            },
            300, "the board's interface"));
    }

    static rw::core::GameManager& Root() { return *rw::core::GameManager::Instance(); }

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
