#pragma once
// The restoration panel's element-set changer. Besides the menu's show and hide requests it
// slides the panel in and out when a castle is built, switched or finished (ShowPanel /
// HidePanel, which send no shown report), and shows ButtonsGroup (the buttons that depend on
// the game's completion) when "every castle is finished" equals ShowWhenFinal. While the
// profile's current castle is finished a show request only reports the panel shown: it stays
// where it is, off screen. The group's buttons, by object name, replay the story: the narrated
// intro ("ButtonReplayIntro"), the story character window ("ButtonReplayStory", opened with
// "replay") and the outro ("ButtonReplayOutro").

#include "castles/RestorePanelLinks.h"
#include "engine/ui/Canvas.h"
#include "meta/UISetsChanger.h"

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::meta {

class UISetsChangerReplayOutro : public UISetsChanger, public rw::castles::IPanelSlide {
public:
    eng::Handle<eng::CanvasGroup> ButtonsGroup;
    bool ShowWhenFinal = true;

    UISetsChangerReplayOutro();

    void ShowElement(bool animated) override;
    void ShowPanel(float time) override;
    void HidePanel(float time) override;
};

// Registers the template component "UISetsChangerReplayOutro" (needs the enum names that
// RegisterMetaComponents gives EHideDirection).
void RegisterReplayOutroComponent(eng::ComponentTypeRegistry& registry);

} // namespace rw::meta
