/*
 * Sets up a UI canvas with a recording window on it and makes puzzle boards under that window. The
 * constructor builds canvas, scaler, event system and window in turn, then lets Screen work out
 * the window's scale, which needs both canvas and window in place. MakeBoardObject steps the
 * engine until the board's template has loaded and parents the new board to the window, whose
 * registered calls record wins and disables. The asset root, the screen size and the completion
 * flag are process-wide, so the destructor sets them again for the next test.
 */
#include "tests/support/MinigameHost.h"

#include <algorithm>
#include <any>

#include "core/BundlesManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/Harness.h"

namespace rwtest {

namespace {

// The game's design resolution, which the canvas scales to and the window measures against.
constexpr eng::Vec2 kDesign{1920, 1080};

// Both caches are emptied with the switch, so nothing loaded under the previous root is served
// under the new one.
void UseAssets(const std::filesystem::path& root) {
    eng::Assets::SetRoot(root);
    eng::Assets::ClearCache();
    eng::Templates::ClearCache();
}

} // namespace

void StandInMinigameWindow::Awake() {
    RegisterCall("OnWinMinigame", [this](const std::any& arg) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type
        // must match exactly: an argument holding a derived board's pointer counts as no board.
        const auto* board = std::any_cast<rw::minigames::MinigameBase*>(&arg);
        // Recorded before Note runs, so an onCall handler already finds this win in the list.
        wins.push_back({board ? *board : nullptr, eng::Time::time()});
        Note(board ? "OnWinMinigame" : "OnWinMinigame without the board");
    });
    RegisterCall("DisableUI", [this] {
        ++disables;
        Note("DisableUI");
    });
}

void StandInMinigameWindow::Note(const std::string& call) {
    if (onCall) {
        onCall(call);
    }
}

MinigameHost::MinigameHost(eng::Engine& engine, MinigameHostOptions options)
    : _engine(engine), _options(options) {
    rw::minigames::MinigameBase::ResetCompleted();
    if (_options.shippedAssets) {
        _savedRoot = eng::Assets::Root();
        UseAssets(RUNEWICK_SOURCE_ASSETS);
    }
    eng::UiSystem::SetScreenSize(
        {static_cast<float>(_options.screen.width), static_cast<float>(_options.screen.height)});
    _canvas = _options.canvas;
    if (!_canvas) {
        _canvas = _engine.CreateGameObject("UICanvas");
        _canvas->AddComponent<eng::Canvas>();
    }
    auto* scaler = _canvas->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = kDesign;
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // 1 matches height alone: a 1280x1024 screen gives a canvas 1080 high and 1350 wide.
    scaler->matchWidthOrHeight = 1;
    _canvas->AddComponent<eng::GraphicRaycaster>();
    _engine.CreateGameObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* window = _engine.CreateGameObject("minigame_window", _canvas);
    eng::RectTransform* rect = eng::RectTransform::Of(*window);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    _window = window->AddComponent<StandInMinigameWindow>();
    Screen(_options.screen);
}

MinigameHost::~MinigameHost() {
    rw::minigames::MinigameBase::ResetCompleted();
    eng::UiSystem::SetScreenSize(eng::UiSystem::kDefaultScreenSize);
    if (_options.shippedAssets) {
        UseAssets(_savedRoot);
    }
}

void MinigameHost::Screen(rwtest::ScreenSize size) {
    eng::UiSystem::SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    // Lays the canvas out at the new size first, since the rect read below would otherwise be the
    // old one.
    eng::Canvas::ForceUpdateCanvases();
    // The window's own rule: its factor of the canvas height over the design height, and with
    // keepWithinDesignWidth never past the design width.
    const eng::Rect area = eng::RectTransform::Of(*_canvas)->rect();
    float fit = area.height / kDesign.y;
    // At 1280x1024 the height gives 1 and the width 1350 / 1920 = 0.703, so a window scale of 1.5
    // becomes about 1.05.
    if (_options.keepWithinDesignWidth) {
        fit = std::min(fit, area.width / kDesign.x);
    }
    const float scale = _options.windowScale * fit;
    _window->transform().localScale = eng::Vec3{scale, scale, 1};
    eng::Canvas::ForceUpdateCanvases();
}

eng::GameObject* MinigameHost::MakeBoardObject(std::string_view kind, const eng::ComponentTypeRegistry* registry) {
    rw::core::BundlesManager* bundles = rw::core::BundlesManager::Instance();
    if (!bundles) {
        ADD_FAILURE() << "no bundles manager";
        return nullptr;
    }
    const std::string name(kind);
    auto task = bundles->LoadAsset<rw::core::BundleTemplate>(name, name);
    // The bundle's routines complete in a later frame.
    for (int frame = 0; frame < 20 && !task.IsDone(); ++frame) {
        StepFrames(_engine, 1);
    }
    // The order matters: the result is read only once the task is done and not faulted.
    if (!task.IsDone() || task.IsFaulted() || !task.Result()) {
        ADD_FAILURE() << "the bundle " << kind << " gave no template";
        return nullptr;
    }
    eng::GameObject* object =
        registry ? eng::Templates::Instantiate(task.Result()->path, &_window->gameObject(), *registry)
                 : task.Result()->Instantiate(&_window->gameObject());
    if (object && _options.contentScale) {
        if (const auto* board = object->GetComponent<rw::minigames::MinigameBase>()) {
            object->transform().localScale = eng::Vec3{board->ContentScale, board->ContentScale, 1};
        }
    }
    return object;
}

} // namespace rwtest
