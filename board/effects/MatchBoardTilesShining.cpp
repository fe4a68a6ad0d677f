/*
 * Holds a glint back for a delay, then plays it as a tween across one tile. Shine arms the timer,
 * Update counts it up and hands over to StartGlint, and the tween there calls ShowGlint with the
 * falling offset. A negative timer means that nothing waits, so Update does no work then.
 */
#include "board/effects/MatchBoardTilesShining.h"

#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace rw::board {

void MatchBoardTilesShining::Start() {
    _timer = -1.0f;
}

// An order during a wait starts the wait again from zero; a glint already running goes on until
// the new delay has passed.
void MatchBoardTilesShining::Shine() {
    ++_orders;
    _timer = 0.0f;
}

void MatchBoardTilesShining::Update() {
    if (_timer < 0.0f) {
        return;
    }
    _timer += eng::Time::deltaTime();
    if (_timer >= Delay) {
        _timer = -1.0f;
        StartGlint();
    }
}

void MatchBoardTilesShining::StartGlint() {
    ++_glints;
    // The old tween has to go first, or two tweens would write the offset and move the same
    // sprite.
    _glint.Kill();
    _glowOffset = _startOffset;
    _glint = eng::Tweens::Value(_startOffset, _endOffset, _speed,
                                [this](float value) {
                                    _glowOffset = value;
                                    ShowGlint(value);
                                })
                 .SetTarget(this)
                 .OnComplete([this] {
                     if (eng::SpriteRenderer* r = _glintRenderer.Get()) {
                         r->SetEnabled(false);
                     }
                 });
}

void MatchBoardTilesShining::ShowGlint(float offset) {
    eng::GameObject* art = TileArt.Get();
    if (!art) {
        return;
    }
    eng::SpriteRenderer* glint = _glintRenderer.Get();
    // The sprite object is made on first use and reused by later glints; the enabled flag hides it
    // in between.
    if (!glint) {
        eng::GameObject* object = eng::Engine::Current().CreateGameObject(GlintName);
        object->transform().SetParent(&art->transform(), false);
        glint = object->AddComponent<eng::SpriteRenderer>();
        glint->sprite = eng::Sprite::FromTexture(GlintSprite);
        glint->sortingLayerName = "Grid_embelishments";
        glint->sortingOrder = 50;
        // Sorting one above the tile replaces the defaults, which stay only if the art has no
        // renderer.
        if (const auto* tile = art->GetComponent<eng::SpriteRenderer>()) {
            glint->sortingLayerName = tile->sortingLayerName;
            glint->sortingOrder = tile->sortingOrder + 1;
        }
        _glintRenderer = glint;
    }
    glint->SetEnabled(true);
    // Progress 0..1 of the glint; the spark crosses the tile's diagonal, brightest halfway.
    const float span = _startOffset - _endOffset;
    // An offset of 0.25 gives t = 0.5: the glint sits at (0, 0) with its full alpha of 0.9. A zero
    // span counts as finished, which also avoids the division.
    const float t = span != 0.0f ? (_startOffset - offset) / span : 1.0f;
    const float half = 0.31f;
    glint->transform().localPosition = {-half + 2.0f * half * t, half - 2.0f * half * t, 0.0f};
    glint->transform().localScale = {1.1f, 1.1f, 1.0f};
    glint->color = {1.0f, 1.0f, 0.9f, GlintAlpha * std::sin(std::numbers::pi_v<float> * t)};
}

CellShine* AddTilesShining(eng::GameObject& cellObject, eng::GameObject& tileArt) {
    auto* shine = cellObject.AddComponent<MatchBoardTilesShining>();
    shine->TileArt = &tileArt;
    return shine;
}

} // namespace rw::board
