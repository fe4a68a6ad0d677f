#pragma once
// Shared set-up of the score dock and completion bar tests: a root object with a profile and
// a running level (a LevelSession left where the match manager leaves it), the shipped assets, a registry with the UI and score components, and
// a timeline of sounds and of the events these widgets raise.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelSession.h"
#include "board/MatchManager.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/LocalizedText.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTemplates.h"
#include "hud/ScoreTemplates.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"
#include "ui/FrameworkTemplates.h"
#include "ui/WindowFlow.h"

namespace rwtest {

class ScoreFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        UseAssets(RUNEWICK_SOURCE_ASSETS);
        eng::UiSystem::SetScreenSize({1920, 1080});
        eng::RegisterRenderComponents(registry);
        eng::RegisterUiComponents(registry);
        rw::ui::RegisterWindowFrameworkComponents(registry);
        rw::core::RegisterLocalizationComponents(registry);
        rw::hud::RegisterScoreComponents(registry);
        eng::Prefs::SetString(rw::core::Localer::SystemLanguageKey, "English");
        rw::core::Localer::Init();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
        root->projectHelper = root->gameObject().AddComponent<rw::core::ProjectCoreHelper>();
        root->GameFlow = std::make_unique<rw::core::GameFlow>(*root);
        session = std::make_shared<rw::board::LevelSession>(root);
        root->projectHelper->levelSession = session;
        Player().CurrentLevelNumber = 5;
        rw::ui::SetUiSoundPlayer([this](std::string_view name) { Note("sound " + std::string(name)); });
        canvas = engine().CreateGameObject("UICanvas");
        canvas->AddComponent<eng::Canvas>();
        window = engine().CreateGameObject("match_3_main_menu", canvas);
        eng::RectTransform::Of(*window)->SetAnchors({0, 0}, {1, 1});
        eng::RectTransform::Of(*window)->SetSizeDelta({0, 0});
    }

    void TearDown() override {
        rw::core::EventManager::ClearAllSubscriptions();
        rw::ui::SetUiSoundPlayer(nullptr);
        EngineTest::TearDown();
        UseAssets(_savedRoot);
    }

    static void UseAssets(const std::filesystem::path& path) {
        eng::Assets::SetRoot(path);
        eng::Assets::ClearCache();
        eng::Templates::ClearCache();
    }

    rw::profile::UserData& Player() { return root->Player(); }
    rw::profile::MatchLevelData& Level() { return session->Level(); }

    void Note(std::string line) { timeline.push_back(std::move(line)); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : timeline) {
            n += l == line ? 1 : 0;
        }
        return n;
    }
    // Records every raise of the channel as its name in the timeline.
    void Listen(rw::core::EventChannel& channel) {
        const std::string name(channel.Name());
        channel += rw::core::MethodContainer(
            &timeline, [this, name](const rw::core::EventDataPtr& ob) { Note(ob ? ob->LogLine() : name); });
    }

    // A match manager that is only registered: its object stays inactive, so it loads nothing.
    rw::board::MatchManager* RegisterMatchManager(bool introDone) {
        eng::GameObject* object = engine().CreateGameObject("MatchManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<rw::board::MatchManager>();
        manager->LevelIntroIsDone = introDone;
        root->projectHelper->matchManager = manager;
        return manager;
    }

    eng::ComponentTypeRegistry registry;
    rw::core::GameManager* root = nullptr;
    std::shared_ptr<rw::board::LevelSession> session;
    eng::GameObject* canvas = nullptr;
    eng::GameObject* window = nullptr;
    std::vector<std::string> timeline;

private:
    std::filesystem::path _savedRoot;
};

} // namespace rwtest
