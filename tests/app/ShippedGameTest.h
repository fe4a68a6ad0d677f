#pragma once
// Base fixture of tests that start the real game on the shipped assets.

#include <filesystem>

#include "core/GameManager.h"
#include "engine/core/Assets.h"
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

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
