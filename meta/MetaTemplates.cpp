/*
 * Fills the component registry with the dialogue and menu component types, so that templates can
 * create them by name and set the listed properties. Each string ties a template's spelling to a
 * C++ type, member or enumerator.
 */
#include "meta/MetaTemplates.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "meta/DialogBubble.h"
#include "meta/DialoguesViewer.h"
#include "meta/HelperWindowUIController.h"
#include "meta/SimpleDialogueWindow.h"
#include "meta/UISetsChanger.h"
#include "meta/ZizavoWindowUIController.h"
#include "ui/FrameworkTemplates.h"

namespace rw::meta {

void RegisterMetaComponents(eng::ComponentTypeRegistry& registry) {
    registry.RegisterEnum<EHideDirection>({{"Horizontal", EHideDirection::Horizontal},
                                           {"Vertical", EHideDirection::Vertical},
                                           {"Alpha", EHideDirection::Alpha}});
    // The strings are what templates are matched against: a C++ member can be renamed freely if
    // its string stays, while a changed string cuts off the templates that use it.
    registry.Register<UISetsChanger>("UISetsChanger")
        .Property("HideDirection", &UISetsChanger::HideDirection)
        .Property("NotVisibleOffset", &UISetsChanger::NotVisibleOffset);
    registry.Register<DialogBubble>("DialogBubble");
    // The registration is kept in a variable because WindowProperties adds the shared window
    // properties to it; the two windows below do the same.
    auto dialogueWindow = registry.Register<SimpleDialogueWindow>("SimpleDialogueWindow");
    rw::ui::WindowProperties(dialogueWindow);
    auto storyWindow = registry.Register<ZizavoWindowUIController>("ZizavoWindowUIController");
    rw::ui::WindowProperties(storyWindow);
    auto helperWindow = registry.Register<HelperWindowUIController>("HelperWindowUIController");
    rw::ui::WindowProperties(helperWindow);
    registry.Register<DialoguesViewer>("DialoguesViewer")
        .Property("Back", &DialoguesViewer::Back)
        .Property("Frame", &DialoguesViewer::Frame)
        .Property("Haze", &DialoguesViewer::Haze)
        .Property("SkipButton", &DialoguesViewer::SkipButton)
        .Property("SkipButtonGroup", &DialoguesViewer::SkipButtonGroup);
    registry.Register<TestDialogsScript>("TestDialogsScript").Property("m_Viewer", &TestDialogsScript::m_Viewer);
}

} // namespace rw::meta
