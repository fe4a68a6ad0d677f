#pragma once
// One tile of the restoration panel: one castle element with its icon and price, a check mark
// once bought, a chain and padlock while locked. The castle reads the name and icon of the
// previewed element's tile to outline it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"

namespace rw::castles {

class UpgradeScrollViewItem : public eng::Component {
public:
    std::string UpgradeName;
    eng::Handle<eng::UiImage> Icon;
};

} // namespace rw::castles
