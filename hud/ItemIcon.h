#pragma once
// The picture of an item kind as the HUD shows it (the item docks, the obstacle pop-up, the
// inventory): the sprite of the board's template cache named after the item's ItemType name.
// Without the cache (a bare test scene) or without that sprite it is the white square, so a
// widget is laid out even before its art exists.

#include <string_view>

#include "engine/render/Sprite.h"
#include "profile/GameDataEnums.h"

namespace rw::hud {

eng::Sprite ItemSprite(profile::ItemType type);
eng::Sprite ItemSprite(std::string_view itemName);

} // namespace rw::hud
