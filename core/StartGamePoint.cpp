#include "core/StartGamePoint.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KorvaneAdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"

namespace rw::core {

void StartGamePoint::Awake() {
    eng::Engine::Current().targetFrameRate = TargetFrameRate;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        return;
    }
    gm->Initialize();
    auto& hooks = gm->hooks;
    if (hooks.initMusic) {
        hooks.initMusic();
    }
    gm->Load();
    eng::Tweens::SetCapacity(TweensCapacity);
    if (hooks.setCheatEnabled) {
        hooks.setCheatEnabled(false);
    }
    const int level = hooks.currentLevelNumber ? hooks.currentLevelNumber() : 0;
    const auto& play = level == 1 ? hooks.playMatch3Tracks : hooks.playMapTrack;
    if (play) {
        play();
    }
}

void StartGamePoint::Start() {
    if (StartingScene != UIConsts::SCENE_ID::NONE) {
        StartCoroutine(TransitAfterGDPR());
    }
}

eng::Routine StartGamePoint::TransitAfterGDPR() {
    co_await eng::NextFrame{};
    // The facade lives for the whole run; looked up again each frame since it may have gone
    // at quit. A game that runs without ads (consent refused, no consent window, no working
    // ad service) goes on all the same.
    co_await eng::WaitUntil{[] {
        KorvaneAdsManager* ads = KorvaneAdsManager::Instance();
        return ads && (ads->finishedInit || ads->RunsWithoutAds());
    }};
    co_await eng::WaitUntil{[] {
        KorvaneAdsManager* ads = KorvaneAdsManager::Instance();
        return ads && (ads->GDPRAccepted || ads->RunsWithoutAds());
    }};
    EventManager::Current().CallOnShowLoaderEvent(nullptr);
    if (GameManager* gm = GameManager::Instance(); gm && gm->GameFlow) {
        gm->GameFlow->TransitToScene(StartingScene);
    }
}

} // namespace rw::core
