/*
 * Lends a tutorial step's cells to the power-ups' shared list of allowed cells and takes them
 * back. Show fills that list and puts the outline on the first cell; Hide or, for a step destroyed
 * while showing, OnDestroy empties it. The _shown flag ties these together, so the list is cleared
 * only by a step that was shown.
 */
#include "tutorials/ForcePowerupTutorial.h"

#include <algorithm>

#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/powerups/PowerUpsBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rw::tutorials {

void ForcePowerupTutorial::Show() {
    auto& allowed = rw::board::PowerUpsBase::forcedCells();
    for (const eng::Handle<rw::board::Cell>& cell : forcedCells) {
        if (cell && std::find(allowed.begin(), allowed.end(), cell) == allowed.end()) {
            allowed.push_back(cell);
        }
    }
    // Set before the empty check, so a step without cells still reaches NextTutorial through Hide.
    _shown = true;
    if (forcedCells.empty()) {
        return;
    }
    cellWithSelection = forcedCells.front();
    rw::board::Cell* cell = cellWithSelection.Get();
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (cell && cache && !effect) {
        effect = cache->InstantiateBoardEffect(OutlineEffect, &cell->gameObject());
    }
}

void ForcePowerupTutorial::Hide() {
    // Only a shown step has anything to give back.
    if (!_shown) {
        return;
    }
    _shown = false;
    if (eng::GameObject* outline = effect.Get()) {
        eng::Engine::Current().Destroy(outline);
    }
    effect = {};
    rw::board::PowerUpsBase::forcedCells().clear();
    if (NextTutorial) {
        // The copy keeps the function alive if it replaces NextTutorial while running.
        std::function<void()> next = NextTutorial;
        next();
    }
}

void ForcePowerupTutorial::OnDestroy() {
    // A step that goes while it shows (the level is left) must not keep the power-ups tied.
    if (_shown) {
        rw::board::PowerUpsBase::forcedCells().clear();
        if (eng::GameObject* outline = effect.Get()) {
            eng::Engine::Current().Destroy(outline);
        }
    }
}

} // namespace rw::tutorials
