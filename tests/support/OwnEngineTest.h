#pragma once
// For tests whose code under test builds an engine of its own for every board (the board
// harness, the level player): the fixture holds only what EngineTest holds beside the engine,
// the log capture, a fresh data folder and the shipped assets.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "core/EventManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace rwtest {

class OwnEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<TempDir>();
        setenv("XDG_DATA_HOME", temp->path().c_str(), 1);
        setenv("XDG_CACHE_HOME", (temp->path() / "cache").c_str(), 1);
        eng::Prefs::Reset();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
    }
    void TearDown() override {
        rw::core::EventManager::ClearAllSubscriptions();
        rw::profile::UserData::OnPickDeviceLanguage = nullptr;
        eng::Prefs::Reset();
        eng::Assets::SetRoot(_savedRoot);
        log.CheckUnexpected();
    }

    LogCapture log;
    std::unique_ptr<TempDir> temp;

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
