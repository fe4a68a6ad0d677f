/*
 * Builds small board objects from cached art. The item and rock builders look up a sprite through
 * Cache and hand it to SpriteObject, which creates, places and parents the object; the chip
 * look-up returns just a picture, named from the player's upgrade level. The big text takes
 * another path: it is loaded as a template and needs the cache only for its component registry.
 */
#include "board/model/MatchAnimFabrik.h"

#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::board {

// Null while the game is quitting or when there is no manager, so each caller has to handle a
// missing cache. The quitting test comes first, so the manager is not asked for during shutdown.
MatchPrefabsCache* MatchAnimFabrik::Cache() {
    if (rw::core::GameManager::IsQuitting()) {
        return nullptr;
    }
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    return gm ? gm->PrefabsCache.Get() : nullptr;
}

eng::GameObject* MatchAnimFabrik::SpriteObject(std::string name, eng::GameObject* parent,
                                               const eng::Sprite* sprite) {
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(std::move(name));
    if (parent) {
        // The order matters: the parent's world position is written while the new object is still
        // outside the parent. Written after SetParent, the same numbers would be an offset from
        // the parent.
        object->transform().localPosition = parent->transform().position();
        object->transform().SetParent(&parent->transform(), true);
    }
    auto* renderer = object->AddComponent<eng::SpriteRenderer>();
    // Without a sprite the object still gets its renderer, so callers receive a placed object even
    // when the picture was not found.
    if (sprite) {
        renderer->sprite = *sprite;
    }
    return object;
}

eng::GameObject* MatchAnimFabrik::InstantiateInventoryItem(rw::profile::ItemType item,
                                                           eng::GameObject* parent) {
    const std::string name = rw::profile::GameData::GetStringFromInventoryItem(item);
    MatchPrefabsCache* cache = Cache();
    const eng::Sprite sprite = cache ? cache->GetSprite(name) : MatchPrefabsCache::WhiteSprite();
    return SpriteObject("Item:" + name, parent, &sprite);
}

eng::GameObject* MatchAnimFabrik::InstantiateRockItem(std::string_view itemName, eng::GameObject* parent) {
    MatchPrefabsCache* cache = Cache();
    std::optional<eng::Sprite> sprite;
    if (cache) {
        sprite = cache->CreateSpriteFromAtlas(MatchConsts::CELLS_ATLAS, itemName);
    }
    return SpriteObject(eng::Cat("Rock: ", itemName), parent, sprite ? &*sprite : nullptr);
}

std::string MatchAnimFabrik::ChipSpriteName(int chipType) {
    // The limit itself still counts as ordinary: 13 gets an upgrade suffix, 14 becomes plain
    // "chip_14".
    if (chipType > MatchConsts::MaxChipsCount) {
        return eng::Cat("chip_", chipType);
    }
    int level = 0;
    if (!rw::core::GameManager::IsQuitting()) {
        if (rw::core::GameManager* gm = rw::core::GameManager::Instance()) {
            // A profile from an older game may lack a kind's entry: that kind is not upgraded.
            const auto& upgrades = gm->Player().ChipUpgrades;
            // Upgrades are keyed from 0 while chip types count from 1, so type 5 is looked up
            // under 4. If that entry holds 2, the name is "chip_5_3"; with no entry, no manager or
            // during quitting, the level stays 0 and the name is "chip_5_1".
            if (upgrades.ContainsKey(chipType - 1)) {
                level = upgrades[chipType - 1];
            }
        }
    }
    return eng::Cat("chip_", chipType, "_", level + 1);
}

std::optional<eng::Sprite> MatchAnimFabrik::GetChipSprite(int chipType) {
    MatchPrefabsCache* cache = Cache();
    if (!cache) {
        return std::nullopt;
    }
    return cache->CreateSpriteFromAtlas(MatchConsts::CHIPS_ATLAS, ChipSpriteName(chipType));
}

eng::GameObject* MatchAnimFabrik::InstantiateObjectWithName(std::string_view name, eng::GameObject* parent,
                                                            bool keepWorldPosition,
                                                            bool keepTemplatePosition) {
    // The big text is asked for under several names; its own path comes first and the name is
    // only the fallback. Asked quietly, so a missing big text does not warn before the name is
    // tried.
    std::shared_ptr<const eng::Template> tmpl;
    if (eng::Assets::Exists(BigTextTemplatePath)) {
        tmpl = eng::Templates::Load(BigTextTemplatePath);
    }
    // Tests the loaded template, not whether the big text exists, so a big text that exists but
    // fails to load also falls back to the name.
    if (!tmpl && eng::Assets::Exists(name)) {
        tmpl = eng::Templates::Load(name);
    }
    if (!tmpl) {
        eng::Log::Error(
            eng::Cat(MissingPrefabText, name, " is not in PrefabsCache list or Resources folder!!!!!"));
        return nullptr;
    }
    MatchPrefabsCache* cache = Cache();
    // The cache's own registry wins when it has one; otherwise the global one serves, so templates
    // can be instantiated without a cache.
    const eng::ComponentTypeRegistry& registry =
        cache && cache->templateRegistry ? *cache->templateRegistry : eng::ComponentTypeRegistry::Global();
    return MatchPrefabsCache::InstantiateTemplate(*tmpl, parent, keepWorldPosition, keepTemplatePosition,
                                                  registry);
}

} // namespace rw::board
