#pragma once
// The root object: a single-instance component on an object that survives every scene change.
// It creates and owns the event bus, the game data, the player settings, the scene and window
// flow and the statistics poster, adds the service components to its object, gives every
// subsystem the current profile (Player()), and is where scene controllers register while
// their scene runs.
//
// Layering: most of what the root object owns or starts belongs to higher subsystems. Core
// holds those by forward declaration (shared pointers for owned objects, weak handles for
// components and registered controllers), and reaches their behaviour through Hooks, a set of
// functions that do nothing harmful until app/ wires them (app/GameWiring.cpp). The wiring is
// installed with SetWiring before the root object exists and runs when it is created, so the
// start point finds a wired root object.
//
// Registered controllers are weak handles: a controller that went with its scene reads as
// absent, whether or not it cleared its registration.
//
// Initialize runs its steps in a fixed order (see kInitializeSteps); each step is recorded in
// InitializeTrace(). Focus loss saves (main menu and board), focus gain or loss elsewhere
// compares the cloud copy when signed in, the back key minimises when nothing is open, and
// the quit notice ends the game through GameFlow::ExitGame (which runs once per run).

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameFlow.h"
#include "core/MatchCheats.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rw::profile {
class GameData;
class PlayerSettings;
class UserData;
class QStat;
class FirebaseManager;
class KorvanePlayFab;
} // namespace rw::profile
namespace rw::ui {
class SafeArea;
}
namespace rw::board {
class MatchPrefabsCache;
}
namespace rw::castles {
class CastlesUpgradesController;
}
namespace rw::meta {
class ChainController;
class DialoguesController;
class MainMenuUIController;
} // namespace rw::meta
namespace rw::economy {
class DailyRewardMechanics;
}

namespace rw::core {

class EventManager;
class ProjectCoreHelper;
class KorvaneAdsManager;
class QRemoteTuningVariables;
class AppLovinAdsManager;

class GameManager : public Singleton<GameManager> {
public:
    // What the root object, the start point and the flow need of higher subsystems. Every
    // member starts as a harmless default (nothing happens, level 0, not signed in, windows
    // allowed); app/ wires the real ones.
    struct Hooks {
        // Profile.
        std::function<int()> currentLevelNumber = [] { return 0; };
        std::function<bool()> isLevelWin = [] { return false; };
        std::function<void()> clearLevelWin = [] {};
        std::function<float()> profileMusicVolume = [] { return 1.0f; };
        std::function<float()> profileSoundVolume = [] { return 1.0f; };
        // PlayerSettings::Save with this callback (may be empty) and both flags false.
        std::function<void(std::function<void(bool)>)> saveProfile = [](std::function<void(bool)>) {};
        std::function<void()> loadGameData = [] {};
        std::function<void()> loadLocalProfile = [] {};
        // Music and sound.
        std::function<void()> initMusic = [] {};
        std::function<void(float)> setMusicVolume = [](float) {}; // both music players, no glide
        std::function<void(float)> setSoundVolume = [](float) {};
        std::function<void()> playMapTrack = [] {};
        std::function<void()> playMatch3Tracks = [] {};
        std::function<void()> stopAllMusic = [] {};
        std::function<void()> loadSounds = [] {}; // the current template cache's sounds
        std::function<bool()> switchMusicInStart = [] { return false; };
        // The back key's common meaning in the scene's windows (ui/BackKey.h), asked in the
        // late step of the frame the key went down; true when it took the key. Unwired (or
        // false), the key sends the game to the background.
        std::function<bool()> routeBackKey = [] { return false; };
        // Initialize steps whose owners live higher up, in their place in the order.
        std::function<void()> startLocalisation = [] {};
        std::function<void(GameManager&)> createGameData = [](GameManager&) {};
        std::function<void(GameManager&)> createPlayerSettings = [](GameManager&) {};
        std::function<void(GameManager&)> createServerStatistic = [](GameManager&) {};
        // Adds the account-services component and starts its dependency check; onReady runs
        // once the check has succeeded (never on failure).
        std::function<void(GameManager&, std::function<void()> onReady)> addFirebaseManager =
            [](GameManager&, std::function<void()>) {};
        std::function<void()> startAnalytics = [] {};
        std::function<void(GameManager&)> addAppLovinAdsManager = [](GameManager&) {};
        std::function<void(GameManager&)> addRemoteTuning = [](GameManager&) {};
        std::function<void(GameManager&)> addDailyRewardMechanics = [](GameManager&) {};
        std::function<void(GameManager&)> addSafeArea = [](GameManager&) {}; // adds and initialises
        std::function<void()> initPushNotifications = [] {};
        std::function<void(GameManager&)> addPlayFab = [](GameManager&) {};
        std::function<void()> startSecondAnalytics = [] {};
        // Asked when no stored consent exists; the consent window answers through
        // KorvaneAdsManager::OnAccepted. Unwired, the game waits on the start scene.
        std::function<void(KorvaneAdsManager&)> requestConsent = [](KorvaneAdsManager&) {};
        // Login and cloud copy.
        std::function<bool()> isSignedIn = [] { return false; };
        std::function<bool()> isSyncing = [] { return false; };
        // A Facebook user is logged in (no sign-in reward button is offered then).
        std::function<bool()> isFacebookLoggedIn = [] { return false; };
        std::function<void(std::function<void(bool)>)> syncUserData = [](std::function<void(bool)>) {};
        // Ads.
        std::function<bool()> isInterstitialShowing = [] { return false; };
        // Developer cheats (the class-wide cheat flag of the board tools).
        std::function<void(bool)> setCheatEnabled = [](bool on) { MatchCheats::IsCheatEnabled = on; };
        // Scene controllers the flow asks before opening a window.
        std::function<bool()> levelIntroIsDone = [] { return true; };
        std::function<bool()> allowOpenWindowByTutorials = [] { return true; };
        // The main menu's castle: clears the zone selection of a fully restored castle.
        std::function<void()> clearCastleZoneSelection = [] {};
        // Draws the scene-transition fade over the screen (alpha in the colour), every frame
        // while it is not clear.
        std::function<void(eng::Color)> drawSceneFader = [](eng::Color) {};
    };

    // Names of the Initialize steps, in their order; InitializeTrace() records them as they run.
    static constexpr std::array<std::string_view, 16> kInitializeSteps = {
        "EventManager",
        "Localer.Init",
        "GameData",
        "PlayerSettings",
        "GameFlow",
        "QStat",
        "FirebaseManager",
        "AppLovinAdsManager",
        "ProjectCoreHelper",
        "QRemoteTuningVariables",
        "DailyRewardMechanics",
        "SafeArea",
        "KorvaneAdsManager.Init",
        "KorvanePushNotificationsManager.Initialize",
        "KorvanePlayFab",
        "SecondAnalytics",
    };

    // Runs on every root object created in the current engine, before anything else uses it.
    // Tests and the app set it once per engine; an engine started later does not inherit it.
    static void SetWiring(std::function<void(GameManager&)> wiring);

    Hooks hooks;

    // --- fields, in the order of the root object's record
    eng::Handle<ProjectCoreHelper> projectHelper;
    // Global buttons-blocked flag: set and cleared by the castle and the main menu.
    static bool& ButtonsClickBlock();
    std::shared_ptr<rw::profile::PlayerSettings> Settings;
    std::shared_ptr<rw::profile::GameData> GameData;
    std::unique_ptr<rw::core::GameFlow> GameFlow;
    rw::core::EventManager* EventManager = nullptr;
    std::shared_ptr<rw::profile::QStat> ServerStatistic;
    eng::Handle<rw::profile::FirebaseManager> firebaseManager;
    eng::Handle<rw::board::MatchPrefabsCache> PrefabsCache;
    eng::Handle<rw::economy::DailyRewardMechanics> dailyRewardMechanics;
    eng::Handle<QRemoteTuningVariables> RemoteTuningVariables;
    eng::Handle<rw::castles::CastlesUpgradesController> castlesUpgradesController;
    eng::Handle<rw::meta::ChainController> ChainController;
    eng::Handle<rw::meta::DialoguesController> dialoguesController;
    eng::Handle<rw::ui::SafeArea> safeAreaManager;
    int LevelInterstitialRemoteOrganic = 0;
    int LevelInterstitialRemoteNonOrganic = 0;
    bool isOrganicPlayer = true;
    eng::Handle<rw::meta::MainMenuUIController> mainMenuUIController;
    eng::Handle<rw::profile::KorvanePlayFab> PlayFabHelper;
    eng::Handle<AppLovinAdsManager> appLovinAdsManager;
    int FreeSpinTimeSeconds = 0;

    // --- operations
    void Initialize();
    // Game data, then the local profile, then the music volume from the profile.
    void Load();
    // The current profile (Settings->User); defined with the profile (profile/).
    rw::profile::UserData& Player();
    int LevelToStartInterstitials() const {
        return isOrganicPlayer ? LevelInterstitialRemoteOrganic : LevelInterstitialRemoteNonOrganic;
    }
    // Sends the application to the background unless (without force) a window, a confirm
    // window or a registered pop-up is open.
    void MinimizeApp(bool force);
    void SyncTheGame(std::function<void(bool)> callback);
    void TryApplicationQuit();

    const std::vector<std::string>& InitializeTrace() const { return _initializeTrace; }

    static constexpr std::string_view NotLoggedText = "NOt Logged";

protected:
    void Awake() override;
    // The back key, after every Update of the frame, so windows that answer it themselves
    // have had their turn.
    void LateUpdate() override;
    void OnApplicationFocus(bool focusStatus) override;
    void OnApplicationQuit() override;

private:
    void Trace(size_t step);
    std::vector<std::string> _initializeTrace;
};

} // namespace rw::core
