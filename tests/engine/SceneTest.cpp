/*
 * Registers two small scenes and checks when a load takes effect, what survives it and what a
 * failed one leaves alone. A load is only a request: the tests call Step before they look for the
 * new scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/support/Harness.h"

namespace {

struct Marker : eng::Component {};

class SceneTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().RegisterScene("A",
                               [](eng::Engine& e) { e.CreateGameObject("a-root")->AddComponent<Marker>(); });
        engine().RegisterScene("B", [](eng::Engine& e) { e.CreateGameObject("b-root"); });
    }
};

TEST_F(SceneTest, LoadingReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    std::vector<std::string> loaded;
    engine().AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    engine().LoadScene("A");
    // Still empty, because the request waits for the end of the frame.
    EXPECT_EQ(engine().ActiveSceneName(), "");
    Step();
    EXPECT_EQ(engine().ActiveSceneName(), "A");
    auto* keeper = engine().CreateGameObject("keeper");
    engine().DontDestroyOnLoad(keeper);
    // A handle can be asked about an object that is gone; a raw pointer could not.
    eng::Handle<eng::GameObject> aRoot(engine().Find("a-root"));
    engine().LoadScene("B");
    Step();
    EXPECT_FALSE(aRoot);
    EXPECT_NE(engine().Find("b-root"), nullptr);
    EXPECT_NE(engine().Find("keeper"), nullptr);
    EXPECT_EQ(keeper->sceneName(), "DontDestroyOnLoad");
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneTest, BackgroundLoadWaitsForActivation) {
    auto op = engine().LoadSceneAsync("B");
    op->allowSceneActivation = false;
    Step(5);
    EXPECT_FALSE(op->isDone);
    // Progress halts at 0.9 while activation is held back, however many frames pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(engine().Find("b-root"), nullptr);
    op->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine().ActiveSceneName(), "B");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    log.ExpectError("Scene 'Nowhere' couldn't be loaded");
    engine().LoadScene("A");
    Step();
    engine().LoadScene("Nowhere");
    Step();
    // The failed load must not unload the scene that was there.
    EXPECT_EQ(engine().ActiveSceneName(), "A");
}

} // namespace
