#include "meta/MetaTemplates.h"

#include "meta/UISetsChanger.h"

namespace rw::meta {

void RegisterMetaComponents(eng::ComponentTypeRegistry& registry) {
    registry.RegisterEnum<EHideDirection>({{"Horizontal", EHideDirection::Horizontal},
                                           {"Vertical", EHideDirection::Vertical},
                                           {"Alpha", EHideDirection::Alpha}});
    registry.Register<UISetsChanger>("UISetsChanger")
        .Property("HideDirection", &UISetsChanger::HideDirection)
        .Property("NotVisibleOffset", &UISetsChanger::NotVisibleOffset);
}

} // namespace rw::meta
