/*
 * Hangs one effect under its object at start and sets its local scale to one, doing nothing when
 * the cache or the effect is null.
 */
#include "board/LastLevelTilesParticleSpawner.h"

#include "board/actions/BoardActionTools.h"
#include "board/model/MatchPrefabsCache.h"
#include "engine/core/GameObject.h"

namespace rw::board {

void LastLevelTilesParticleSpawner::Start() {
    const MatchPrefabsCache* cache = ActionTools::PrefabsCache();
    if (!cache) {
        return;
    }
    if (eng::GameObject* effect = cache->InstantiateBoardEffect(EffectName, &gameObject())) {
        effect->transform().localScale = {1.0f, 1.0f, 1.0f};
    }
}

} // namespace rw::board
