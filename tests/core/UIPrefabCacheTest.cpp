/*
 * Builds a small prefab cache by hand, adds it to a running main menu and checks that its
 * templates, windows, sounds and tutorial frames can be found. The cache registers itself with the
 * project helper while it is being added, and the sound hook runs within that step, so the hook
 * has to be wired before the scene starts. Leaving the scene must end the registration.
 */
#include "core/UIPrefabCache.h"

#include <gtest/gtest.h>

#include "core/ProjectCoreHelper.h"
#include "tests/core/FlowFixture.h"

namespace {

using namespace rwtest;
using rw::core::UIPrefabCache;
using rw::core::UIPrefabsCacheSO;

// The root object takes the path's last segment as its name, so "Prefabs/UI/QuestWindow" gives an
// object "QuestWindow". The body goes in as raw XML and must be well formed.
std::shared_ptr<const eng::Template> Tmpl(const std::string& path, const std::string& body) {
    return eng::Templates::Parse(path, "<template><object name=\"" +
                                           std::string(UIPrefabCache::LastSegment(path)) + "\">" + body +
                                           "</object></template>");
}

class PrefabCache : public FlowTest {};

TEST_F(PrefabCache, RegistersItselfAndFindsTemplatesByNameAndWindowsById) {
    int soundsLoaded = 0;
    extraWiring = [&](GameManager& m) {
        // An ASSERT that fails here leaves just the lambda; the count then stays 0 and the check
        // after AddComponent fails too.
        m.hooks.loadSounds = [&m, &soundsLoaded] {
            // The sound player reads the sounds through the registration.
            ASSERT_TRUE(m.projectHelper->currentUIPrefabCache);
            EXPECT_EQ(m.projectHelper->currentUIPrefabCache->sounds.size(), 1u);
            ++soundsLoaded;
        };
    };
    StartInMainMenu();
    auto asset = std::make_shared<UIPrefabsCacheSO>();
    asset->prefabs = {Tmpl("Prefabs/UI/QuestWindow", "")};
    // A window template carries its controller's form id; one without a controller is skipped.
    asset->staticWindows = {Tmpl("Prefabs/UI/LanguageSelect",
                                 "<object name=\"Panel\"><component type=\"Window\" "
                                 "FormID=\"LANGUAGE_SELECT_WINDOW\"/></object>"),
                            Tmpl("Prefabs/UI/Support", "<component type=\"Window\" FormID=\"38\"/>"),
                            Tmpl("Prefabs/UI/Plain", "")};
    asset->sounds = {{"button_click", "Sounds/button_click"}};
    auto frames = std::make_shared<rw::core::TutorialsSOAnimate>();
    frames->tutorials_name = {{"swipe", {"Sprites/Tutorial/swipe_1", "Sprites/Tutorial/swipe_2"}}};

    auto* cache = engine().CreateGameObject("UIPrefabCache")->AddComponent<UIPrefabCache>(asset, frames);
    EXPECT_EQ(gm().projectHelper->prefabCacheLoader.Get(), cache);
    EXPECT_EQ(soundsLoaded, 1);

    // The folder "Quests" is not in the template's own path, so a match here shows that the last
    // segment decides.
    EXPECT_EQ(cache->Load("Prefabs/UI/Quests/QuestWindow"), asset->prefabs[0]);
    EXPECT_EQ(cache->Load("QuestWindow"), asset->prefabs[0]);
    EXPECT_EQ(cache->Load("Prefabs/UI/QuestWindow/"), nullptr);
    EXPECT_EQ(cache->GetStaticWindowPrefab(FORM_ID::LANGUAGE_SELECT_WINDOW), asset->staticWindows[0]);
    EXPECT_EQ(cache->GetStaticWindowPrefab(FORM_ID::SUPPORT_WINDOW), asset->staticWindows[1]);
    EXPECT_EQ(cache->GetStaticWindowPrefab(FORM_ID::SHOP), nullptr); // "Plain" has no controller
    EXPECT_EQ(cache->GetSound("button_click")->path, "Sounds/button_click");
    EXPECT_EQ(cache->GetSprite("button_click"), nullptr);
    ASSERT_NE(cache->GetTutorialFrames("swipe"), nullptr);
    EXPECT_EQ(cache->GetTutorialFrames("swipe")->size(), 2u);
    EXPECT_EQ(cache->GetTutorialFrames("tap"), nullptr);

    // Gone with its scene: the registration reads as absent.
    EnterScene(SCENE_ID::CREDITS_SCENE);
    EXPECT_FALSE(gm().projectHelper->prefabCacheLoader);
}

} // namespace
