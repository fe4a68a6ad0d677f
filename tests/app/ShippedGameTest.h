#pragma once
// Base fixture of tests that start the real game on the shipped assets.

#include <filesystem>

#include "core/GameManager.h"
#include "profile/UserData.h"
#include "engine/core/Assets.h"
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

    // Every story dialogue seen: the menu's chain plays none, whatever the story asset holds.
    static void MarkStoryShown(rw::profile::UserData& player) {
        player.dialoguesSavingData.clear();
        for (int i = 1; i < rw::profile::Consts::DialoguesNamesCount; ++i) {
            player.dialoguesSavingData.push_back({static_cast<rw::profile::Consts::DialoguesNames>(i), true});
        }
    }

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
