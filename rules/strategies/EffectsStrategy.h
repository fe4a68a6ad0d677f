#pragma once
// The board's presentation of its goals and blasts:
// - the gold goal tiles of the active area shine in a repeating diagonal wave once the level's
//   start animation has ended (or BVT_ShineLevelTiles asks, after a camera move into an area):
//   a wave every max(4, 2 x the gold tiles left) seconds, each tile after its own delay;
// - an amphora's or a bomb's blast (BVT_GlowChipExplosion, id 3 or 4) plays "bomb", puts its
//   effect ("CrossBomb" or "Bomb") on the cell for 1 s, sends a screen shock wave from the cell
//   and shakes the board;
// - on level 9 the start of the level announces the boots power-up's unlocking to the
//   power-ups dock (OnPowerUpChangedEvent).
//
// The gold tiles are listed per area in OnInit and leave their list when their layer goes
// (BVT_TileGet). Subscribes to the bus in OnInit and unsubscribes in OnUnInit and its
// destructor. Cosmetic only: no rule reads what it does.

#include <map>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/EventData.h"
#include "engine/core/Object.h"

namespace rw::board {
class Cell;
}

namespace rw::rules {

class EffectsStrategy : public rw::board::IBoardStrategy {
public:
    static constexpr float MinShineDelay = 4.0f;
    static constexpr float ShineDelayPerTile = 2.0f;
    static constexpr int BootsUnlockLevel = 9;
    static constexpr float BlastEffectLife = 1.0f;
    static constexpr const char* BlastSound = "bomb";

    struct Blast {
        int id;
        const char* effect;
        float shakeStrength;
        float shakeTime;
        float waveAmplitude;
    };
    static constexpr Blast Blasts[] = {
        {3, "CrossBomb", 0.02f, 0.2f, 0.015f}, // amphora
        {4, "Bomb", 0.03f, 0.3f, 0.03f},       // bomb piece or bomb power-up
    };

    ~EffectsStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    void CalculateShineDelay();
    void ShineLevelTiles();

    float ShineDelay() const { return _shineDelay; }
    float ShineTimer() const { return _shineTimer; }
    bool ShineUnlocked() const { return _shineUnlocked; }
    // The gold tiles still listed for the area.
    size_t LevelTilesOf(int area) const;

private:
    void OnStartLevelAnimationFinishedEvent(const rw::core::EventDataPtr& data);
    void GlowChipExplosion(rw::board::MatchBoard& board, int id, rw::board::BoardPos pos);
    void Subscribe();
    void Unsubscribe();
    const std::vector<eng::Handle<rw::board::Cell>>* ActiveList() const;

    rw::board::MatchBoard* _board = nullptr;
    std::map<int, std::vector<eng::Handle<rw::board::Cell>>> _levelTiles;
    bool _shineEnabled = false;
    bool _shineUnlocked = false;
    float _shineTimer = 0.0f;
    float _shineDelay = 0.0f;
    bool _subscribed = false;
};

} // namespace rw::rules
