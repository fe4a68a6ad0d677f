#pragma once
// Where the cell's art comes from: the board scene's asset cache and the sprite factory, both
// reached through the root object (GameManager.PrefabsCache) when one exists; the cell never
// creates the root object. Internal to the cell's sources.

#include "board/model/MatchPrefabsCache.h"
#include "engine/core/GameObject.h"
#include "profile/GameDataEnums.h"

namespace rw::board::CellArt {

// The scene's cache, or nullptr outside the board scene (then no art is made).
MatchPrefabsCache* Cache();
// The player's current level number as the root object reports it; 0 without one.
int CurrentLevelNumber();
eng::GameObject* InstantiateInventoryItem(rw::profile::ItemType item, eng::GameObject* parent);

} // namespace rw::board::CellArt
