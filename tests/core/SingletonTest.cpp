/*
 * Checks the lookup of a component meant to exist once: it is created on demand, taken from the
 * scene if already there, reported when doubled and refused after its destruction. Manager adds
 * nothing to its base, so what the tests see is the behaviour of Singleton itself.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace {

class Manager : public rw::core::Singleton<Manager> {};

class SingletonTest : public rwtest::EngineTest {};

TEST_F(SingletonTest, CreatesOnePersistentInstanceOnFirstLookup) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(m->gameObject().name(), "(singleton) Manager");
    EXPECT_EQ(m->gameObject().tag, "Management");
    EXPECT_EQ(m->gameObject().sceneName(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, UsesAFoundInstanceWithoutMakingItPersistent) {
    auto* found = engine().CreateGameObject("Root")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), found);
    EXPECT_TRUE(log.Contains("[Singleton] Using instance already created: Root"));
    // Only an instance made by the lookup moves to the persistent scene; one found on an object
    // stays in the scene it was in.
    EXPECT_NE(found->gameObject().sceneName(), "DontDestroyOnLoad");
}

TEST_F(SingletonTest, TwoLiveInstancesAreReportedAndTheFirstIsKept) {
    log.ExpectError(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton!");
    auto* first = engine().CreateGameObject("one")->AddComponent<Manager>();
    engine().CreateGameObject("two")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
}

TEST_F(SingletonTest, AfterDestructionLookupsGiveNothingAndNeverRecreate) {
    log.ExpectWarning(
        "[Singleton] Instance 'Manager' already destroyed on application quit. Won't create again - "
        "returning null.");
    Manager* m = Manager::Instance();
    engine().Destroy(&m->gameObject());
    Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // Each refused lookup logs its own warning.
    EXPECT_EQ(log.Count("already destroyed on application quit"), 2);
    EXPECT_EQ(engine().FindObjectOfType<Manager>(), nullptr);
}

// Gets its meaning from the test before it, as GoogleTest runs the tests of a suite in the order
// of their definition by default.
TEST_F(SingletonTest, ANewEngineStartsFresh) {
    // The previous test destroyed its instance; this engine must not inherit that.
    EXPECT_NE(Manager::Instance(), nullptr);
}

} // namespace
