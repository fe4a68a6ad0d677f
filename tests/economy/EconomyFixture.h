/*
 * Builds a small game around one root object before each test and takes its global parts down
 * afterwards. SetUp goes from assets and component registration through the language to the root,
 * its settings and session, and ends with the canvas and the template cache, since the later parts
 * are built on the earlier ones. Saves, sounds, analytics and watched events are not acted on but
 * recorded in two lists, which tests then count. The summary window is built only when a test
 * first asks for it. A derived fixture must call this SetUp first, because root, session and
 * canvas are null until then.
 */
#pragma once
// Shared set-up of the economy tests: a root object with a profile whose saves are counted
// (and kept, as the stored record), a running level, the shipped assets and the board
// scene's template cache, a registry with the UI, HUD and economy components, a UI canvas,
// and a timeline of sounds and raised events.

#include <memory>
#include <string>
#include <vector>

#include "board/LevelSession.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "economy/EconomyModule.h"
#include "economy/StatisticWindowUIController.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "hud/EndWindowsTemplates.h"
#include "hud/NoticesTemplates.h"
#include "profile/GameData.h"
#include "profile/PlayerSettings.h"
#include "profile/StandaloneSavedData.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "ui/FrameworkTemplates.h"
#include "ui/WindowFlow.h"

namespace rwtest {

// GoogleTest makes a new object of this class for each test, so the lists and the summary pointer
// start empty without being cleared in TearDown.
class EconomyFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Read before UseAssets replaces it, so that TearDown can put the former root back for
        // later tests in the same process.
        _savedRoot = eng::Assets::Root();
        UseAssets(RUNEWICK_SOURCE_ASSETS);
        eng::UiSystem::SetScreenSize({1920, 1080});
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        rw::hud::RegisterEndWindowsComponents(registry);
        rw::hud::RegisterNoticesComponents(registry);
        rw::economy::RegisterEconomyComponents(registry);
        // Stored before Localer::Init, so tests can compare English sentences whatever the
        // language of the machine.
        eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "English");
        rw::core::Localer::Init();
        rw::profile::UserData::OnSendProgressionEvent = [](const std::string&, bool) {};
        // This hook is static but captures the fixture, so TearDown has to clear it before the
        // object is gone.
        rw::profile::UserData::OnSendAnalyticsEvent = [this](const std::string& name, bool) {
            Note("analytics " + name);
        };
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        root->projectHelper = root->gameObject().AddComponent<rw::core::ProjectCoreHelper>();
        root->GameFlow = std::make_unique<rw::core::GameFlow>(*root);
        root->Settings = std::make_shared<rw::profile::PlayerSettings>();
        root->Settings->User.SetDefaults();
        root->Settings->isPlayerDataLoggedIn = [] { return true; };
        root->Settings->saveUserDataToCloud = [this](const rw::profile::StandaloneSavedData& record) {
            // Stores a copy of the profile as it was at this save; later changes to the player do
            // not alter earlier entries.
            saves.push_back(record.User);
        };
        root->GameData = std::make_shared<rw::profile::GameData>();
        session = std::make_shared<rw::board::LevelSession>(root);
        root->projectHelper->levelSession = session;
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { Note("sound " + std::string(name)); });
        canvas = engine().CreateGameObject("UICanvas");
        canvas->AddComponent<eng::Canvas>();
        engine()
            .CreateGameObject("UIPrefabCache")
            ->AddComponent<rw::core::UIPrefabCache>(
                rw::core::UIPrefabsCacheSO::Load("Data/UIPrefabs/GameBoardScene"));
        // The bare flow has no scene records to read.
        log.ExpectWarning("names no background menu");
    }

    void TearDown() override {
        // The subscriptions and hooks point into this fixture, so they are dropped before the
        // engine goes down and no late event can reach them.
        rw::core::EventManager::ClearAllSubscriptions();
        rw::ui::SetUiSoundPlayer(nullptr);
        rw::profile::UserData::OnSendProgressionEvent = nullptr;
        rw::profile::UserData::OnSendAnalyticsEvent = nullptr;
        EngineTest::TearDown();
        UseAssets(_savedRoot);
    }

    static void UseAssets(const std::filesystem::path& path) {
        eng::Assets::SetRoot(path);
        // Both caches are emptied with every change of root; otherwise assets loaded from the
        // former root could still be handed out.
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    rw::profile::UserData& Player() { return root->Player(); }
    rw::profile::MatchLevelData& Level() { return session->Level(); }

    // The summary window as the HUD builds it: from the scene's template cache, hidden under
    // the UI canvas, its first frame run.
    rw::economy::StatisticWindowUIController& Summary() {
        // Later calls return the same window, so its state carries over within one test.
        if (!_summary) {
            auto* cache = root->projectHelper->prefabCacheLoader.Get();
            auto tmpl =
                cache ? cache->GetStaticWindowPrefab(rw::core::UIConsts::FORM_ID::STATISTIC_WINDOW) : nullptr;
            EXPECT_NE(tmpl, nullptr) << "the board scene's template cache lists the summary";
            eng::GameObject* object = tmpl ? eng::Templates::Instantiate(*tmpl, canvas, registry) : nullptr;
            _summary = object ? object->GetComponent<rw::economy::StatisticWindowUIController>() : nullptr;
            EXPECT_NE(_summary, nullptr);
            // The registry and the callback are set before the window's first frames run below.
            _summary->templateRegistry = &registry;
            _summary->changeToMainMenu = [this] { Note("main menu"); };
            Step(2);
            EXPECT_FALSE(object->activeSelf()) << "built hidden, waiting for the win";
        }
        return *_summary;
    }

    // A normal board's scores: thresholds 1000, 2000, 3000.
    void SetScores(int starPoints, int movesLeft) {
        // For example, SetScores(2500, 4) passes the first two thresholds, misses the third and
        // leaves four moves.
        Level().Scores.StarPointsNeeded = {1000, 2000, 3000};
        Level().Scores.StarPoints = starPoints;
        Level().MoveCount = movesLeft;
    }

    // Opens the summary and runs its display to the end (OK shown).
    void OpenAndRun(int maxSeconds = 40) {
        Summary().OpenForm(nullptr);
        // RunUntil takes frames, at 60 to the second: the default of 40 seconds allows 2400.
        RunUntil([this] { return Summary().CanClose(); }, maxSeconds * 60, "the end of the summary display");
    }

    void Note(std::string line) { timeline.push_back(std::move(line)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : timeline) {
            // Compares whole lines, so "main menu" does not count a longer line that contains it.
            n += l == line ? 1 : 0;
        }
        return n;
    }
    // The name is copied into the handler, which outlives this call. An event without data is
    // noted by its channel's name alone.
    void Listen(rw::core::EventChannel& channel) {
        const std::string name(channel.Name());
        channel += rw::core::MethodContainer(
            &timeline, [this, name](const rw::core::EventDataPtr& ob) { Note(ob ? ob->LogLine() : name); });
    }

    eng::ComponentTypeRegistry registry;
    rw::core::GameManager* root = nullptr;
    std::shared_ptr<rw::board::LevelSession> session;
    eng::GameObject* canvas = nullptr;
    std::vector<std::string> timeline;
    // The profile of every save, in order.
    std::vector<rw::profile::UserData> saves;

private:
    rw::economy::StatisticWindowUIController* _summary = nullptr;
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
