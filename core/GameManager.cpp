/*
 * Runs the root object's life: wiring hooks on creation, starting the subsystems in a fixed order,
 * then answering focus, back-key and quit notices. Work owned by higher layers goes through the
 * hooks, so the order and the conditions live here while the effects live elsewhere. Wiring has to
 * be installed before the object awakes, because Awake is the one place that applies it. The
 * notices can arrive before Initialize has built the flow, so the handlers check for it first.
 */
#include "core/GameManager.h"

#include "core/EventManager.h"
#include "core/KorvaneAdsManager.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rw::core {

namespace {

struct Wiring {
    uint64_t engineSerial = 0; // 0: set before any engine ran
    std::function<void(GameManager&)> wire;
};

Wiring& TheWiring() {
    static Wiring w;
    return w;
}

struct ClassWide {
    uint64_t engineSerial = 0;
    bool ButtonsClickBlock = false;
};

// The reset is lazy: the first call under a new engine clears the flag. A reference kept from an
// earlier engine skips that check, so fetch it again through the accessor.
ClassWide& Statics() {
    static ClassWide s;
    if (eng::Engine::HasCurrent() && s.engineSerial != eng::Engine::Current().Serial()) {
        s = ClassWide{};
        s.engineSerial = eng::Engine::Current().Serial();
    }
    return s;
}

template <typename F, typename... Args> void Run(const F& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

// The fallback counts only for an empty hook; a hook left at its default still answers for itself.
template <typename R> R Ask(const std::function<R()>& hook, R fallback) {
    return hook ? hook() : fallback;
}

} // namespace

void GameManager::SetWiring(std::function<void(GameManager&)> wiring) {
    TheWiring().engineSerial = eng::Engine::HasCurrent() ? eng::Engine::Current().Serial() : 0;
    TheWiring().wire = std::move(wiring);
}

bool& GameManager::ButtonsClickBlock() {
    return Statics().ButtonsClickBlock;
}

void GameManager::Awake() {
    const Wiring& w = TheWiring();
    // Wiring stored under serial 3 is skipped when engine 4 runs, and the hooks then keep their
    // defaults. Serial 0 matches any engine.
    const bool current = w.engineSerial == 0 ||
                         (eng::Engine::HasCurrent() && w.engineSerial == eng::Engine::Current().Serial());
    if (w.wire && current) {
        w.wire(*this);
    }
}

// Called before its step, so the last name recorded is the step that was started, not necessarily
// finished. The index must stay below 16, in line with kInitializeSteps.
void GameManager::Trace(size_t step) {
    _initializeTrace.emplace_back(kInitializeSteps[step]);
}

void GameManager::Initialize() {
    Trace(0);
    EventManager = &rw::core::EventManager::Current();
    Trace(1);
    Run(hooks.startLocalisation);
    Trace(2);
    Run(hooks.createGameData, *this);
    Trace(3);
    Run(hooks.createPlayerSettings, *this);
    Trace(4);
    GameFlow = std::make_unique<rw::core::GameFlow>(*this);
    Trace(5);
    Run(hooks.createServerStatistic, *this);
    Trace(6);
    // The account services call back on the main thread, possibly after the root object has
    // gone at quit: the callback holds it weakly.
    Run(hooks.addFirebaseManager, *this, [self = eng::Handle<GameManager>(this)] {
        if (self) {
            Run(self->hooks.startAnalytics);
        }
    });
    Trace(7);
    Run(hooks.addAppLovinAdsManager, *this);
    Trace(8);
    projectHelper = gameObject().AddComponent<ProjectCoreHelper>();
    Trace(9);
    Run(hooks.addRemoteTuning, *this);
    Trace(10);
    Run(hooks.addDailyRewardMechanics, *this);
    Trace(11);
    Run(hooks.addSafeArea, *this);
    Trace(12);
    if (KorvaneAdsManager* ads = KorvaneAdsManager::Instance()) {
        // Set before Init so that a consent request raised during Init already has its handler.
        ads->onConsentRequired = hooks.requestConsent;
        ads->Init();
    }
    Trace(13);
    Run(hooks.initPushNotifications);
    Trace(14);
    Run(hooks.addPlayFab, *this);
    Trace(15);
    Run(hooks.startSecondAnalytics);
}

void GameManager::Load() {
    Run(hooks.loadGameData);
    Run(hooks.loadLocalProfile);
    // Comes last because the volume is read from the profile loaded just above.
    Run(hooks.setMusicVolume, Ask(hooks.profileMusicVolume, 1.0f));
}

void GameManager::MinimizeApp(bool force) {
    if (!force && GameFlow &&
        (GameFlow->IsActivePopUp() || GameFlow->IsSomeForm() || GameFlow->IsConfirmWindow())) {
        return;
    }
    eng::Engine::Current().MoveToBackground();
}

// Without a login the callback still gets true, so true does not prove that a sync took place.
void GameManager::SyncTheGame(std::function<void(bool)> callback) {
    if (Ask(hooks.isSignedIn, false)) {
        Run(hooks.syncUserData, std::move(callback));
        return;
    }
    eng::Log::Info(NotLoggedText);
    if (callback) {
        callback(true);
    }
}

void GameManager::TryApplicationQuit() {
    if (GameFlow) {
        GameFlow->ExitGame();
    }
}

void GameManager::Update() {
    // The main menu answers the back key itself (it opens the exit window).
    if (eng::Engine::Current().input().BackKeyDown() && !eng::ResolveObject(mainMenuUIController.Id())) {
        MinimizeApp(false);
    }
}

void GameManager::OnApplicationFocus(bool focusStatus) {
    const auto scene = GameFlow ? GameFlow->CurrentScene() : UIConsts::SCENE_ID::STARTSCENE;
    if (!focusStatus && (scene == UIConsts::SCENE_ID::MAINMENU || scene == UIConsts::SCENE_ID::MATCH3)) {
        // A won level skips both the level save and the profile save.
        if (Ask(hooks.isLevelWin, false)) {
            return;
        }
        if (scene == UIConsts::SCENE_ID::MATCH3) {
            rw::core::EventManager::Current().CallOnNeedSaveLevelEvent(nullptr);
        }
        Run(hooks.saveProfile, [](bool) {});
        return;
    }
    if (Ask(hooks.isSignedIn, false) && !Ask(hooks.isSyncing, false)) {
        SyncTheGame([](bool) {});
    }
}

void GameManager::OnApplicationQuit() {
    TryApplicationQuit();
}

} // namespace rw::core
