#pragma once
// Base fixture of tests that start the real game on the shipped assets.

#include <filesystem>
#include <functional>

#include "app/GameWiring.h"
#include "core/GameManager.h"
#include "meta/ChainController.h"
#include "meta/DialoguesController.h"
#include "meta/MainMenuUIController.h"
#include "profile/PlayerSettings.h"
#include "profile/UserData.h"
#include "engine/core/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "tests/support/Harness.h"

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

    // Every story dialogue seen, the donkey's pop-up that follows hers pressed, and today's gift
    // box opened: the menu's chain plays none of them, whatever the story asset holds.
    static void MarkStoryShown(rw::profile::UserData& player) {
        MarkGiftTaken(player);
        player.dialoguesSavingData.clear();
        for (int i = 1; i < rw::profile::Consts::DialoguesNamesCount; ++i) {
            player.dialoguesSavingData.push_back({static_cast<rw::profile::Consts::DialoguesNames>(i), true});
        }
        rw::profile::UserTutorialsSavingData donkey;
        donkey.tutorialName = rw::profile::Consts::TutorialNames::UI_TUTORIAL_2;
        donkey.tutorialState = rw::profile::UserTutorialsSavingData::TutorialShowingState::Shown;
        player.tutorialsSavingData.push_back(donkey);
    }

    // Today's gift box opened: the menu's chain does not open the daily gift window.
    static void MarkGiftTaken(rw::profile::UserData& player) {
        player.lastLoginDateTicks = eng::Clock::Now().ticks;
        player.IsAllowedGiftOpening = false;
    }

    // A player who saw the intro and gave consent in an earlier run, saved at that level, so
    // the game starts in the main menu, and who has opened today's gift box, so the menu's
    // chain does not open the daily gift window. With storyTold every dialogue counts as seen
    // (MarkStoryShown); edit changes the profile before it is saved.
    static void SavePlayer(int level, bool storyTold,
                           const std::function<void(rw::profile::UserData&)>& edit = {}) {
        rw::profile::PlayerSettings saved;
        saved.LoadLocal();
        saved.User.CurrentLevelNumber = level;
        saved.User.IntroOutroState = rw::profile::EIntroOutroState::IntroShowed;
        MarkGiftTaken(saved.User);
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

    static rw::core::GameManager& Root() { return *rw::core::GameManager::Instance(); }

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
