#pragma once
// The level's gold: 10 for every goal tile cleared (with the gold effect at its cell), the
// gold a resource vein gives up, and the gold of a won battle (with the effect at the cell the
// battle names). Every gain goes to the level's purse (MatchLevelData::Match3Gold) and the HUD
// hears the new total.

#include <vector>

#include "board/IBoardStrategy.h"

namespace rw::rules {

class ResourcesStrategy : public rw::board::IBoardStrategy {
public:
    // The gold effect's kind in OnShowAddResourceEffect.
    static constexpr int GoldEffectType = 1;
    static constexpr const char* GoldResource = "Gold";

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

private:
    void ReceiveGold(rw::board::MatchBoard& board, int gold);
    void ShowGoldEffect(rw::board::MatchBoard& board, rw::board::BoardPos pos);

    rw::board::MatchBoard* _board = nullptr;
};

} // namespace rw::rules
