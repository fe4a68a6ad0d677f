#pragma once
// One element of the main menu's element sets (the currency bar, the Play-next button, the
// feature buttons and similar): it slides off its screen edge, or fades out, while a dialogue
// or a story window needs the full view, and comes back afterwards. Each changer registers
// with the scene's UISetsManager when it is created (OnUpdateUISetsChangersListNeeded) and
// unregisters when it is destroyed; it reports every finished show or hide
// (OnUpgradeShowedInfoUpdateNeeded) so the manager can tell when all of them are on screen.
//
// Init runs at the first show or hide, never earlier: the visible place is where the layout put
// the element, the hidden place is beyond its anchor edge by its distance from that edge plus
// NotVisibleOffset; an element anchored neither to a left/right (or bottom/top) edge fades
// instead. At that first request the element jumps to its hidden place, so a first show
// slides it in from off screen. Shows and hides take SHOW_TIME / HIDE_TIME and are tweens bound
// to the element's object: an element destroyed mid-slide just stops.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace rw::meta {

enum class EHideDirection { Horizontal = 0, Vertical = 1, Alpha = 2 };

class UISetsChanger : public eng::Component {
public:
    static constexpr float SHOW_TIME = 0.5f;
    static constexpr float HIDE_TIME = 0.5f;

    EHideDirection HideDirection = EHideDirection::Horizontal;
    float NotVisibleOffset = 200;
    bool isInited = false;

    virtual void Init();
    void SetDefaultPositions();
    virtual void ShowElement(bool animated);
    void HideElement(bool animated);
    void ChangeUpgradeShowedState(bool showed);
    eng::RectTransform* Rect();

    eng::Vec3 visiblePosition() const { return _visiblePosition; }
    eng::Vec3 notVisiblePosition() const { return _notVisiblePosition; }

protected:
    void Awake() override;
    void OnDestroy() override;
    // True when the element's feature is off, so a show leaves it inactive (it still reports
    // itself shown): the zones panel while the castle on screen is unfinished or an event
    // castle. The main menu's feature buttons carry a changer only once they exist.
    virtual bool HeldBack() const;

    eng::Vec3 _visiblePosition{};
    eng::Vec3 _notVisiblePosition{};
    eng::Handle<eng::CanvasGroup> _canvasGroup;

    eng::CanvasGroup* Group();
    // Moves (or fades) to the place over duration seconds, a tween bound to the object.
    void TweenTo(eng::Vec3 position, float alpha, float duration, std::function<void()> done);

private:

    eng::Handle<eng::RectTransform> _rectTransform;
};

} // namespace rw::meta
