#pragma once
// The start scene's start point. When it is created it builds and initialises the root object,
// starts music, loads the game data and the profile, reserves the tweens, switches cheats off
// and picks the first music; when it starts it waits a frame, then for the ads facade to have
// started with the player's consent known, raises the show-loader event and changes to
// StartingScene (NONE: it stays in the start scene).

#include "core/UIConsts.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace rw::core {

class StartGamePoint : public eng::Component {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr size_t TweensCapacity = 800;

    explicit StartGamePoint(UIConsts::SCENE_ID startingScene = UIConsts::SCENE_ID::NONE)
        : StartingScene(startingScene) {}

    UIConsts::SCENE_ID StartingScene;

protected:
    void Awake() override;
    void Start() override;

private:
    eng::Routine TransitAfterGDPR();
};

} // namespace rw::core
