/*
 * Both overloads end in one lookup in the manager's prefab cache; a string is first turned into
 * its kind, so the cache is asked for the kind's own name, not the text passed in.
 */
#include "hud/ItemIcon.h"

#include "board/model/MatchPrefabsCache.h"
#include "core/GameManager.h"
#include "profile/GameData.h"

namespace rw::hud {

eng::Sprite ItemSprite(profile::ItemType type) {
    core::GameManager* gm = core::GameManager::Instance();
    board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    if (!cache) {
        return board::MatchPrefabsCache::WhiteSprite();
    }
    return cache->GetSprite(profile::GameData::GetStringFromInventoryItem(type));
}

eng::Sprite ItemSprite(std::string_view itemName) {
    return ItemSprite(profile::GameData::GetInventoryItemByString(itemName));
}

} // namespace rw::hud
