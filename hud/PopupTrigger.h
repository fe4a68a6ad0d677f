#pragma once
// A tooltip on a touchable widget: PopupTrigger sits on the widget and, on a tap, shows an
// AutosizedPopup built from its template under parentForPopup (the trigger's own object when
// unset); a second tap hides it again. The pop-up is made on first need and reused.
//
// A disabled trigger, or one whose `active` flag is off, shows nothing; a text set while the
// pop-up does not exist yet is kept and written when it is made. The pop-up's parts are found
// by name: "Text" (its label) and a CanvasGroup on its root (added when missing). Fades are
// tweens bound to the pop-up object, so they end with it. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class AutosizedPopup : public eng::Component {
public:
    static constexpr float FadeTime = 0.2f;

    eng::Handle<eng::Text> text;
    eng::Handle<eng::CanvasGroup> canvasGroup;

    void SetText(std::string_view value);
    // Fades in over FadeTime x (1 - alpha) seconds.
    void ShowPopup();
    // Fades out over FadeTime x alpha seconds, then hides the object.
    void HidePopup();
    void HidePopupForce();
    bool shown() const { return _shown; }

protected:
    void Awake() override;

private:
    void Bind();
    bool _shown = false;
};

class PopupTrigger : public eng::Component, public eng::IPointerClickHandler {
public:
    std::shared_ptr<const eng::Template> popupTemplate;
    eng::Handle<eng::GameObject> parentForPopup;
    // Off: taps show nothing (the enabled flag works the same way).
    bool active = true;
    // Where the pop-up template finds its component types; the global registry when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    void SetTextId(std::string_view id);
    void SetText(std::string_view value);
    const std::string& text() const { return _text; }
    // The pop-up, made from the template when it does not exist yet; nullptr without one.
    AutosizedPopup* GetPopupScript();
    void HidePopup();

    void OnPointerClick(eng::PointerEventData& data) override;

private:
    std::string _text;
    eng::Handle<AutosizedPopup> _popup;
};

} // namespace rw::hud
