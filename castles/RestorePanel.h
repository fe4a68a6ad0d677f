#pragma once
// The restoration panel of the castle scene: the castle's elements four at a time, their
// preview on the castle and their purchase for gold.

#include <vector>

#include "castles/UpgradeScrollViewItem.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rw::castles {

class RestorePanel : public eng::Component {
public:
    // Every tile built for the current castle, one per element.
    std::vector<eng::Handle<UpgradeScrollViewItem>> _itemsPool;
};

} // namespace rw::castles
