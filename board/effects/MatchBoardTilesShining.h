#pragma once
// The glint of one gold goal tile. The cell gives it its delay from its place in the area
// ((x + y - the area's top-left x and y) / 15 s), so that a shine order sweeps the area as a
// diagonal wave; Shine starts (or restarts) the wait, and once the delay has passed the glint
// runs: the glow offset moves from 0.5 to 0 in 0.45 s.
//
// The glow offset is what a shining material would scroll; our renderer has no such material,
// so the offset also drives a soft white glint that crosses the tile from its top-left to its
// bottom-right corner, brightest halfway. The glint object lives under the tile's art and goes
// with it. The wait and the glint run on the frame's scaled time.

#include "board/model/Cell.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

class MatchBoardTilesShining : public CellShine {
public:
    static constexpr const char* GlintSprite = "Sprites/Board/Effects/spark_white";
    static constexpr const char* GlintName = "Glint";
    static constexpr float GlintAlpha = 0.9f;

    // The tile art the glint crosses (the cell's gold tile object).
    eng::Handle<eng::GameObject> TileArt;

    void Shine() override;
    // Seconds since the last shine order, or -1 while no glint waits.
    float Timer() const { return _timer; }
    // The glow texture's offset on x: 0.5 before and at the start of a glint, 0 at its end.
    float GlowOffset() const { return _glowOffset; }
    bool IsGlinting() const { return _glint.IsActive(); }
    int Glints() const { return _glints; }
    // Shine orders received.
    int Orders() const { return _orders; }

    float _startOffset = 0.5f;
    float _endOffset = 0.0f;
    float _speed = 0.45f;

protected:
    void Start() override;
    void Update() override;

private:
    void StartGlint();
    void ShowGlint(float offset);

    float _timer = -1.0f;
    float _glowOffset = 0.5f;
    int _glints = 0;
    int _orders = 0;
    eng::Tween _glint;
    eng::Handle<eng::SpriteRenderer> _glintRenderer;
};

// The cell's hook: adds the glint to a gold tile's cell object.
CellShine* AddTilesShining(eng::GameObject& cellObject, eng::GameObject& tileArt);

} // namespace rw::board
