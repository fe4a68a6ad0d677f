#pragma once
// The game's scenes, one builder per entry of UIConsts::SCENE_NAMES. The start scene holds the
// start point, which changes to the main menu (and what buildStartScene adds); every other scene gets its
// interface from buildSceneInterface (the window library installs the scene's interface builder there) and
// holds only what start-up and the scene flow need so far.

#include <functional>

#include "core/UIConsts.h"

namespace eng {
class Engine;
}

namespace rw::app {

struct SceneOptions {
    // The first scene the start point changes to.
    rw::core::UIConsts::SCENE_ID startingScene = rw::core::UIConsts::SCENE_ID::MAINMENU;
    // Builds a scene's interface (its UICreator object and what it needs); called by every
    // scene's builder except the start scene's. Empty: scenes have no interface yet.
    std::function<void(eng::Engine&, rw::core::UIConsts::SCENE_ID)> buildSceneInterface;
    // Adds what the start scene holds beside its start point (the loading overlay); called
    // before the start point is made, so the overlay hears the start point's first show
    // event. Empty: the start point alone.
    std::function<void(eng::Engine&)> buildStartScene;
};

void RegisterScenes(eng::Engine& engine, SceneOptions options);

// The main menu and the board get their tutorial director (on by default); a test that plays
// the scenes without tutorials may switch it off.
void SetTutorialsInScenes(bool on);
bool TutorialsInScenes();

} // namespace rw::app
