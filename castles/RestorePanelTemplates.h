#pragma once
// Template components of the restoration panel: "RestorePanel" and "UpgradeScrollViewItem".

namespace eng {
class ComponentTypeRegistry;
}

namespace rw::castles {

void RegisterRestorePanelComponents(eng::ComponentTypeRegistry& registry);

} // namespace rw::castles
