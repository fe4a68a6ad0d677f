#pragma once
// The intro scene's controller. When it starts it marks the part it plays as shown at once
// (IntroNeeded -> IntroShowed, OutroNeeded -> OutroShowed; the next save carries it), so a
// player who skips or quits does not see it again; then it starts the player with that part.
// On the player's "OnIntroOutroCompleted" it hides the castle art, fades the voice and its
// interface group out and changes to the main menu (the flow takes a level-1 player to the
// board instead).
//
// The controller sits on the parent object of the player, since the player reports its end by
// name to its parent. The fade is a tween of the group's object and ends with the scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "ui/IntroAnimationKeeper.h"
#include "ui/IntroOutroKeeper.h"

namespace rw::profile {
class UserData;
}

namespace rw::ui {

// Moves a needed part to shown; other states stay. Returns the part's name ("intro",
// "outro") for the state it found, or empty.
std::string ChangeIntroOutroState(rw::profile::UserData& user);

class IntroController : public eng::Component {
public:
    static constexpr float GroupFadeTime = 1.0f;

    IntroController();

    std::string _parameter;
    eng::Handle<IntroOutroKeeper> _keeper;
    eng::Handle<eng::CanvasGroup> _group;
    eng::Handle<IntroAnimationKeeper> introAnimKeeper;

    void OnIntroOutroCompleted();

protected:
    void Start() override;

private:
    void ShowDayCastle(bool show);
};

} // namespace rw::ui
