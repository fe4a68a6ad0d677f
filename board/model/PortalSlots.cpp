/*
 * Puts the chip art of a gem into the first empty slot of a portal, either flying in from the
 * board or set down at once. Both attach calls go through CreateGem, which picks the slot and
 * creates the art under it. That new child is what marks the slot as taken, so no separate count
 * is kept. The two calls differ only in the transform they give the art afterwards.
 */
#include "board/model/PortalSlots.h"

#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

eng::GameObject* PortalSlots::GetFreeSlot() const {
    for (const auto& slot : Slots) {
        // A slot object that no longer exists gives null here and is passed over like a taken one.
        eng::GameObject* object = slot.Get();
        if (object && object->children().empty()) {
            return object;
        }
    }
    return nullptr;
}

eng::GameObject* PortalSlots::CreateGem(rw::profile::ChipType gemType, eng::GameObject*& slot) {
    slot = GetFreeSlot();
    if (!slot) {
        eng::Log::Info(
            eng::Cat("PortalSlots: no free slot on ", gameObject().name(), "; the gem is not shown"));
        return nullptr;
    }
    // IsQuitting is asked first, so Instance is not called while the game shuts down.
    rw::core::GameManager* gm =
        rw::core::GameManager::IsQuitting() ? nullptr : rw::core::GameManager::Instance();
    MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    if (!cache) {
        return nullptr;
    }
    eng::GameObject* gem = cache->InstantiateChipObject(gemType, slot);
    if (eng::GameObject* art = gem->FindChild("art")) {
        if (auto* renderer = art->GetComponent<eng::SpriteRenderer>()) {
            renderer->sortingLayerName = std::string(GemSortingLayer);
            renderer->sortingOrder = GemSortingOrder;
        }
    }
    return gem;
}

eng::GameObject* PortalSlots::AttachGem(const Cell& gemCell) {
    eng::GameObject* slot = nullptr;
    eng::GameObject* gem = CreateGem(gemCell.ChipType, slot);
    if (!gem) {
        return nullptr;
    }
    // Slot-local, yet the plain difference of world positions: the slots are unscaled.
    eng::Transform& t = gem->transform();
    // A gem at (3, 2) and a slot at (5, 6) give a start of (-2, -4), which puts the art over the
    // gem's cell.
    t.localPosition = gemCell.transform().position() - slot->transform().position();
    // Both tweens last the same time and end at the offset and scale that AttachGemFromLoad sets
    // directly.
    eng::Tweens::MoveLocal(t, GemLocalPosition, GemFlightSeconds).SetEase(eng::Ease::InBack);
    eng::Tweens::Scale(t, GemLocalScale, GemFlightSeconds);
    return gem;
}

eng::GameObject* PortalSlots::AttachGemFromLoad(rw::profile::ChipType gemType) {
    eng::GameObject* slot = nullptr;
    eng::GameObject* gem = CreateGem(gemType, slot);
    if (!gem) {
        return nullptr;
    }
    gem->transform().localPosition = GemLocalPosition;
    gem->transform().localScale = GemLocalScale;
    return gem;
}

} // namespace rw::board
