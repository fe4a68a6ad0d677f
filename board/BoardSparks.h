#pragma once
// The sparks that fly where a piece leaves the board: a small spray in the piece's colour for a
// matched (or blasted) piece, a bigger one when a special piece goes off.
//
// Cheap by construction: one "MatchSparks" object per board, under the board's effects
// container (so it goes with the board), holding a fixed pool of PoolSize one-shot emitters made
// on first use. A burst takes the next idle emitter, moves it to the piece and plays it; when
// every emitter is busy (a long cascade) the oldest is cut short and reused. However long the
// cascade, the board never holds more than PoolSize emitters and PoolSize x BigCount sparks.
//
// Presentation only: nothing here reads or writes a rule's state, and the emitters draw from
// random sources of their own (fixed seeds), so the rules' and the cosmetic streams see the same
// draws with or without sparks. No effects container (a board outside a scene), or a run that has
// not drawn a frame of the world yet (headless play: nobody would see them): nothing happens.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "profile/BoardRecords.h"

namespace rw::board {

class Cell;
class MatchBoard;

class BoardSparks : public eng::Component {
public:
    static constexpr const char* ObjectName = "MatchSparks";
    static constexpr int PoolSize = 24;
    static constexpr int SmallCount = 8;
    static constexpr int BigCount = 20;
    static constexpr float SmallLifetime = 0.45f;
    static constexpr float BigLifetime = 0.75f;
    static constexpr const char* SortingLayer = "TopEffects";

    // The board's sparks, made under its effects container on first use; nullptr without one.
    static BoardSparks* Of(MatchBoard& board);
    // A burst where the cell's piece is, in the piece's colour; big for a special piece.
    static void BurstAt(MatchBoard& board, const Cell& cell);

    void Burst(eng::Vec3 worldPosition, eng::Color color, bool big);

    // The piece's colour; white for kinds without one of their own.
    static eng::Color ColorOf(rw::profile::ChipType chip);

    int EmitterCount() const { return static_cast<int>(_pool.size()); }
    // Bursts played since the board began.
    int Bursts() const { return _bursts; }
    int LiveParticles() const;
    int PlayingEmitters() const;

private:
    eng::ParticleSystem* Take();
    void MakePool();

    std::vector<eng::Handle<eng::ParticleSystem>> _pool;
    size_t _next = 0;
    int _bursts = 0;
};

} // namespace rw::board
