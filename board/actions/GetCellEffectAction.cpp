/*
 * Takes its copy of the piece in the constructor, so the action has to be built before the piece
 * leaves the cell; from Start on only the copy is touched. The tweens do the visible work while
 * Update merely counts time. End and the destructor share one clean-up, which empties the handle
 * first, so the second call finds nothing to do.
 */
#include "board/actions/GetCellEffectAction.h"

#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchHelperTools.h"
#include "board/model/MatchPrefabsCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"

namespace rw::board {

namespace {

// Tweens are killed per target, so the object, its components and its children are each visited
// before the copy is destroyed.
void KillTweensRecursive(eng::GameObject* object) {
    eng::Tweens::Kill(object);
    for (const auto& component : object->components()) {
        eng::Tweens::Kill(component.get());
    }
    for (eng::GameObject* child : object->children()) {
        KillTweensRecursive(child);
    }
}

} // namespace

GetCellEffectAction::GetCellEffectAction(MatchBoard& board, Cell* cell) : _cell(cell) {
    (void)board;
    if (!cell) {
        return;
    }
    BoardArea = cell->AreaIndex;
    flippedScale = static_cast<int>(cell->FlippedScale.x);
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        _fakeChip = cache->InstantiateChipObject(cell->ChipType, &cell->gameObject());
    }
}

GetCellEffectAction::~GetCellEffectAction() {
    // Made in the constructor: an effect that never ran must not leave its copy behind.
    DestroyFakeChip();
}

void GetCellEffectAction::Start() {
    eng::GameObject* copy = _fakeChip.Get();
    if (!copy) {
        return;
    }
    MatchHelperTools::LeanTweenAlphaRecursive(copy, 0.0f, _endTime);
    // The facing is kept while growing: a piece flipped to -1 goes from (-1, 1) to (-1.4, 1.4).
    const float fs = static_cast<float>(flippedScale);
    copy->transform().localScale = {fs, 1.0f, 1.0f};
    eng::Tweens::Scale(copy->transform(), {GrowScale * fs, GrowScale, 1.0f}, _endTime);
}

void GetCellEffectAction::Update(float dt) {
    // With the default 0.3 s the action completes once the time reaches 0.303 s.
    _time += dt;
    // A little after the tweens, so the copy is gone only once it is invisible.
    if (_time / (_endTime * 1.01f) >= 1.0f) {
        SetComplete();
    }
}

void GetCellEffectAction::End() {
    DestroyFakeChip();
}

void GetCellEffectAction::DestroyFakeChip() {
    eng::GameObject* copy = _fakeChip.Get();
    _fakeChip.Reset();
    if (!copy || !eng::Engine::HasCurrent()) {
        return;
    }
    KillTweensRecursive(copy);
    eng::Engine::Current().Destroy(copy);
}

} // namespace rw::board
