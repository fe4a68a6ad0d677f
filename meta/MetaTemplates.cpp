#include "meta/MetaTemplates.h"

#include "meta/DialogBubble.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/UISetsChanger.h"
#include "meta/ZizavoWindowUIController.h"
#include "ui/FrameworkTemplates.h"

namespace rw::meta {

void RegisterMetaComponents(eng::ComponentTypeRegistry& registry) {
    registry.RegisterEnum<EHideDirection>({{"Horizontal", EHideDirection::Horizontal},
                                           {"Vertical", EHideDirection::Vertical},
                                           {"Alpha", EHideDirection::Alpha}});
    registry.Register<UISetsChanger>("UISetsChanger")
        .Property("HideDirection", &UISetsChanger::HideDirection)
        .Property("NotVisibleOffset", &UISetsChanger::NotVisibleOffset);
    registry.Register<DialogBubble>("DialogBubble");
    auto dialogueWindow = registry.Register<SimpleDialogueWindow>("SimpleDialogueWindow");
    rw::ui::WindowProperties(dialogueWindow);
    auto storyWindow = registry.Register<ZizavoWindowUIController>("ZizavoWindowUIController");
    rw::ui::WindowProperties(storyWindow);
}

} // namespace rw::meta
