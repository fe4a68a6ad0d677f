#pragma once
// Small sprite objects of the board and its HUD: an inventory item's icon (inside a rock or on
// an obstacle), the rune-rock art, a piece's picture as the player has upgraded it, and the big
// floating text of the battle HUD. Static operations only; the art comes from the board's
// asset cache (GameManager.PrefabsCache). Without a cache, sprites fall back as the cache's
// own look-ups do: a white square for an item, nothing for an atlas picture.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "profile/GameDataEnums.h"

namespace rw::board {

class MatchPrefabsCache;

class MatchAnimFabrik {
public:
    MatchAnimFabrik() = default;

    static constexpr std::string_view BigTextTemplatePath = "Prefabs/UI/match_3_main_menu/BigTextConfirm";
    // Error: "Prefab - <name> is not in PrefabsCache list or Resources folder!!!!!"
    static constexpr std::string_view MissingPrefabText = "Prefab - ";

    // "Item:" + the item's name, at the parent's position, under it, showing the cache's
    // sprite of that name.
    static eng::GameObject* InstantiateInventoryItem(rw::profile::ItemType item, eng::GameObject* parent);
    // "Rock: " + the name, showing that sprite of the cells atlas.
    static eng::GameObject* InstantiateRockItem(std::string_view itemName, eng::GameObject* parent);
    // "chip_{type}" above the ordinary kinds, else "chip_{type}_{upgrade level + 1}", from the
    // pieces atlas; nothing when the atlas or the picture is missing.
    static std::optional<eng::Sprite> GetChipSprite(int chipType);
    // The sprite name GetChipSprite asks for (the player's upgrade level read from the profile).
    static std::string ChipSpriteName(int chipType);
    // The big-text template (BigTextTemplatePath, else the name as a path), at the parent's
    // position or the template's own; nullptr after MissingPrefabText when neither exists.
    static eng::GameObject* InstantiateObjectWithName(std::string_view name, eng::GameObject* parent,
                                                      bool keepWorldPosition, bool keepTemplatePosition);

private:
    static MatchPrefabsCache* Cache();
    static eng::GameObject* SpriteObject(std::string name, eng::GameObject* parent,
                                         const eng::Sprite* sprite);
};

} // namespace rw::board
