#pragma once
// The gem slots of a portal's art: collected portal gems are shown sitting in them, in fill
// order. The slots are objects of the portal's own art; a slot holds a gem while it has a
// child object.
//
// A portal needs at most as many gems as it has slots; a gem collected beyond that finds no
// slot and is not shown (AttachGem gives nullptr).

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;

class PortalSlots : public eng::Component {
public:
    static constexpr std::string_view GemSortingLayer = "Obstacles_2";
    static constexpr int GemSortingOrder = 20000;
    static constexpr eng::Vec3 GemLocalPosition{-0.01f, 0.03f, 0.0f};
    static constexpr eng::Vec3 GemLocalScale{0.6f, 0.6f, 0.0f};
    static constexpr float GemFlightSeconds = 1.0f;

    std::vector<eng::Handle<eng::GameObject>> Slots;

    // The first slot without a child object, or nullptr.
    eng::GameObject* GetFreeSlot() const;
    // A collected gem: its chip art starts over the gem's cell and flies into the free slot.
    eng::GameObject* AttachGem(const Cell& gemCell);
    // A restored level: the gem's chip art sits in the free slot at once.
    eng::GameObject* AttachGemFromLoad(rw::profile::ChipType gemType);

private:
    // The chip art of the gem under the free slot, drawn over the portal; nullptr without one.
    eng::GameObject* CreateGem(rw::profile::ChipType gemType, eng::GameObject*& slot);
};

} // namespace rw::board
