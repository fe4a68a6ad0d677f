#pragma once
// The play-next hint (priority 3 of ArrowsManager): a pointer arrow at the play-next button and,
// up to level MAX_LEVEL_HINT, a small bubble above it. The component sits on the button's
// holder ("ButtonPlayNext", Prefabs/UI/main_menu/ButtonPlayNext) beside the arrow (an ArrowUI
// instance, "PlayNextArrow") and the bubble ("PlayNextHint", with its canvas group, text and
// close button): the bubble's clicks ("PlayNextHintOnClick", "HintCloseButtonOnClick") reach
// it there, while the button's own click still goes to the menu.
//
// When an upgrade is affordable the play-next hint hands over at once: it hides its arrow and
// raises OnArrowShowingFinished, and the manager chooses again (the upgrade hint). Above level
// MAX_LEVEL_ARROW nothing is shown. On level 2 the bubble also sets the global click block, so
// that only play-next acts (its click clears the block on level 2). The block is shown as the
// tutorials show theirs: a UI fader dims the screen and the holder (button, arrow, bubble) is
// lifted above it, so the dimmed buttons are plainly out of play. Whenever the bubble goes
// (closed, tapped, or put away for a window or another hint) the block and the fader go with it.
//
// The arrow and bubble follow the flow's click catcher: hidden while it is up, back when it
// goes. The bubble's appearance is a 0.5 s delayed call and its fades 0.5 s tweens, all bound
// to the bubble, so they end with it; OnDestroy kills them and unsubscribes.

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "tutorials/UITutorialAction.h"

namespace eng {
class ComponentTypeRegistry;
}
namespace rw::tutorials {
class ArrowScript;
} // namespace rw::tutorials

namespace rw::castles {

class ButtonPlayNextArrowScript : public eng::Component {
public:
    static constexpr int MAX_LEVEL_ARROW = 15;
    static constexpr int MAX_LEVEL_HINT = 10;
    static constexpr float HINT_DELAY = 0.5f;
    static constexpr float HINT_FADE_TIME = 0.5f;
    // The arrow's distance above the button's centre and the bubble's, in canvas units: the
    // arrow's tip just over the button's top edge, the bubble above the arrow.
    static constexpr float ARROW_OFFSET = 160.0f;
    static constexpr float HINT_RAISE = 300.0f;
    static constexpr const char* FaderTemplate = "Prefabs/UI/Tutorials/UIFader";

    // The play-next button the arrow points at.
    eng::Handle<eng::GameObject> button;
    eng::Handle<rw::tutorials::ArrowScript> arrowScript;
    eng::Handle<eng::GameObject> PlayNextHint;
    eng::Handle<eng::GameObject> playNextHintText;
    eng::Handle<eng::CanvasGroup> canvasGroup;
    eng::Handle<eng::GameObject> hintCloseButton;

    ButtonPlayNextArrowScript();

    void OnArrowShowNeeded(const rw::core::EventDataPtr& e);
    void InitArrow();
    void InitPlayNextHint();
    void ShowHintButton();
    void HintButtonOnClick();
    void OnArrowShowingFinished(const rw::core::EventDataPtr& e);
    void HidePlayNextArrow(const rw::core::EventDataPtr& e);
    void ShowPlayNextArrow(const rw::core::EventDataPtr& e);

    bool ArrowShowing() const;
    // The level-2 block is on: the screen dimmed, only the holder above the dimming.
    bool Blocking() const { return _blocking; }
    eng::GameObject* Fader() const { return _fader.Get(); }
    // World units per canvas unit at the button (its lossy scale).
    float WorldPerCanvasUnit() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FadeHint(float to, bool deactivateAtEnd);
    void Block();
    void ReleaseBlock();

    bool _blocking = false;
    eng::Handle<eng::GameObject> _fader;
    rw::tutorials::LiftedElement _faderLayer;
    rw::tutorials::LiftedElement _holderLayer;
};

void RegisterPlayNextArrowComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
