#pragma once
// Saving the level in progress into the profile's snapshot (UserData::SavedLevelData) and
// rebuilding a saved level from it: every cell, the level's counters and lists, the items
// stolen in battle and the level's quest counters. Other strategies add their own parts to the
// same record in the same broadcasts.
//
// The snapshot holds copies. The save copies the running level's records (scores, goal
// counters, areas) into the snapshot, and the restore copies them back, so the profile written
// at any later moment holds the level exactly as it was at the save, and play after a restore
// never reaches into the stored record.
//
// A snapshot is only put back on the map it was taken from. When the board is set up for a
// saved level, OnInit checks the snapshot against the map just loaded and against the ranges
// of every stored enumeration, list position and table row the restore would use; a snapshot
// that does not fit (a changed map, a damaged or foreign profile) is dropped from the profile
// with a warning before the later strategies and the board's camera placement see it, and the
// level starts afresh. (The item-in-rock strategy, first in the list, is set up before this
// check; it must look up the saved cells by key and never trust them further.) The restore
// checks again, so nothing unchecked is ever applied.
//
// Lifetime: the interface update after a restore is a delayed action on this strategy's own
// runner, stepped from Update; OnUnInit and the destructor reset the runner, so it never runs
// after the board is torn down.

#include <string>
#include <string_view>
#include <vector>

#include "board/IBoardStrategy.h"
#include "core/QActionWorker.h"

namespace rw::profile {
struct SavedLevelData;
}

namespace rw::rules {

class SaveLoadStrategy : public rw::board::IBoardStrategy {
public:
    // Logged as a warning before the reason when a snapshot is dropped.
    static constexpr std::string_view SnapshotDroppedText =
        "The saved level does not fit the level's map and is dropped, the level starts afresh: ";
    // Seconds from a restore to the interface update.
    static constexpr float UpdateUIDelay = 0.1f;

    SaveLoadStrategy() = default;
    ~SaveLoadStrategy() override;

    void OnMatch(rw::board::MatchBoard& board, rw::board::RefreshType type, rw::board::BoardPos lastCell,
                 const std::vector<rw::board::Cell*>& aCell) override;
    void Update(rw::board::MatchBoard& board, float dt) override;
    void OnInit(rw::board::MatchBoard& board) override;
    void OnUnInit() override;
    void OnSetValue(rw::board::MatchBoard& board, rw::board::BoardValueType type, int id, float value,
                    rw::board::BoardPos boardPos) override;
    void OnLevelComplete(rw::board::MatchBoard& board) override;

    // Removes the rune-stone border pieces that join a cleared rune-stone cell to its
    // neighbour at position + offset.
    void ClearRuneStoneBridge(rw::board::MatchBoard& board, rw::board::BoardPos position,
                              rw::board::BoardPos offset);
    // The interface update after a restore: the goal-achieved pop-up when every gold tile was
    // already cleared, then the obstacle items dock's "Load".
    void UpdateUI();

    // Why the snapshot cannot be put back on this board's map and level; empty when it fits.
    static std::string FindSnapshotFault(rw::board::MatchBoard& board,
                                         const rw::profile::SavedLevelData& saved);

    bool AllTilesCollected() const { return _allTilesCollected; }

private:
    void SaveLevel(rw::board::MatchBoard& board);
    void RestoreLevel(rw::board::MatchBoard& board);
    // True when the profile's snapshot of the current level fits the board; drops it when not.
    bool KeepSnapshotIfItFits(rw::board::MatchBoard& board);

    rw::board::MatchBoard* _board = nullptr;
    rw::core::QActionWorker _worker;
    bool _allTilesCollected = false;
};

} // namespace rw::rules
