// The level's end: the goals re-evaluated after every change, the all-cleared test behind the
// badge, the finish (special pieces first, then the win) and running out of moves.

#include <memory>
#include <string>

#include "board/LastLevelTilesParticleSpawner.h"
#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/input/BoardMouseStateBase.h"
#include "board/model/Mapweave.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/Log.h"
#include "profile/QuestRecords.h"
#include "profile/QuestsSO.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;
using rw::profile::BoardType;
using rw::profile::FieldAreaData;

bool IsBattle(const FieldAreaData& area) {
    // Reads the flag in the battle record, whereas the hints and the global test in IsClearedAll
    // go by BoardType.
    return area.BattleData.IsBattle;
}

bool IsCave(const FieldAreaData& area) {
    return area.CaveData.IsCave;
}

// An area counts as done for the level: its battle won, its cave completed, and (unless it is
// a cave) its board cleared.
bool IsAreaDone(const FieldAreaData& area) {
    // A won battle is not enough by itself: the area must still have its cave completed or its
    // board cleared. A cave's own AllCleared is not asked for.
    if (IsBattle(area) && !area.BattleData.Finished) {
        return false;
    }
    if (IsCave(area)) {
        return area.CaveData.Completed;
    }
    return area.BadgeStatistic.AllCleared;
}

void RaiseClearedNotice(MatchBoard::ClearedTilesNotifyType type, BoardType boardType, bool markMinimap) {
    auto data = std::make_shared<EventData>("OnShowLevelTilesClearedNotify");
    data->Set(Keys::Type, type).Set(Keys::BoardType, boardType);
    // The key is present only when the minimap is to be marked, so its absence means no.
    if (markMinimap) {
        data->Set(Keys::mark_minimap, true);
    }
    EventManager::Current().CallOnShowLevelTilesClearedNotify(data);
}

// The press that drops whatever the player was holding (a selection, a drag) when the level
// ends by itself.
void ReleaseInput(const std::shared_ptr<BoardMouseStateBase>& state) {
    if (state) {
        state->MouseDown({0.0f, 0.0f}, 1);
    }
}

void RaiseFreePowerUpClicked() {
    // Both ends of a level send this, the win from FinishLevel and the failure from
    // CheckOutOfMoves; the FinishLevel key marks it as sent by the level's end.
    auto data = std::make_shared<EventData>("OnFreePowerUpClickedEvent");
    data->Set(Keys::FinishLevel, true);
    EventManager::Current().CallOnFreePowerUpClickedEvent(data);
}

} // namespace

void MatchBoard::UpdateBoardStatistic(bool checkLevelTileOnly) {
    // Actions ended by the tear-down still report in; the level is not played any more, and
    // the cells its goals are read from may already be gone with the scene.
    if (BoardState == GameBoardState::GBS_Unloading) {
        return;
    }
    rw::profile::MatchLevelData& level = MatchBoardData();
    // FinishLevel sets this flag on the win. Actions that settle later then raise no notice and
    // start no second finish.
    if (level.BadgeStatistic.Finished) {
        return;
    }
    auto isClearedAll = [this](bool global) { return IsClearedAll(global); };
    FieldAreaData* area = level.ActiveAreaData();
    if (area) {
        // The test is passed in as a callback, so CheckBadge decides whether to run it and for the
        // area or the whole level.
        area->BadgeStatistic.CheckBadge(isClearedAll, false, level.BadgeStatistic.Finished);
    }

    if (level.BadgeStatistic.GetResultOfClearedGoldTiles()) {
        // Zero means not recorded yet, so the count of the first time is kept: goal tiles gone at
        // move 12 still read 12 at move 15.
        if (level.MovesToClearGoldTiles == 0) {
            level.MovesToClearGoldTiles = level.MovesUsed;
        }
        EventManager::Current().CallOnUpdateGameBoardStatistic(nullptr);
    }

    // Three separate questions over the level's areas: allBadges gates the goal-tiles notice,
    // allDone starts the finish, allCaves settles the cave state.
    bool allBadges = true;
    bool allDone = true;
    bool allCaves = true;
    for (const FieldAreaData& each : level.AreaData.Values()) {
        allBadges = allBadges && each.BadgeStatistic.Badge;
        allDone = allDone && IsAreaDone(each);
        allCaves = allCaves && (!IsCave(each) || each.CaveData.Completed);
    }
    // This has to come before FinishLevel, because IsClearedAll(true) refuses as long as CaveState
    // is not Completed. A level without caves gets the state here as well.
    if (allCaves) {
        level.BadgeStatistic.CaveState = rw::profile::ECaveState::Completed;
    }

    // The handlers above may have moved the level on; the area is looked up again.
    area = level.ActiveAreaData();
    // For the notice a won battle is enough, while IsAreaDone also wants its board cleared, so a
    // battle area can be announced here and still hold back allDone.
    const bool areaDone =
        area && (IsBattle(*area) ? area->BattleData.Finished : area->BadgeStatistic.AllCleared);
    // The notice is for an area finished while others remain; once the last one is done, the
    // finish below takes its place.
    if (areaDone && !allDone) {
        RaiseClearedNotice(ClearedTilesNotifyType::BoardCleared,
                           IsBattle(*area) ? BoardType::Battle : area->BoardType, true);
        // The refresh looks up the active area when the delay ends, which may by then be another
        // one.
        AfterDelay(AreaClearedRefreshDelay, [this] { Refresh(MatchBoardData().ActiveArea); });
        if (!area->PlayedBoardClearedSound) {
            if (area->BoardType != BoardType::Battle && area->BoardType != BoardType::Cave) {
                rw::core::MusicManager::playSound(BoardClearedSound);
            }
            // Set for battles and caves too, although no sound is played for them here.
            area->PlayedBoardClearedSound = true;
        }
    } else if (allDone) {
        level.BadgeStatistic.TriggeredLevelTilesCleared = false;
        level.BadgeStatistic.AllCleared = false;
        FinishLevel(BoardValueType::BVT_AllLevelStuffCleared);
        // The finish raises events and may leave the board uninitialised; the code below would
        // then go on working with its areas and cells.
        if (_unInitialized) {
            // Asked for by the caller's flag: the area's goal tiles are gone, but some area of the
            // level still lacks its badge. MoveCameraToArea passes false and so does not get here.
            return;
        }
    } else if (checkLevelTileOnly && area && !IsBattle(*area) &&
               area->BadgeStatistic.GetResultOfClearedGoldTiles() && !allBadges) {
        const rw::profile::UserData* player = ActionTools::Player();
        // One level number goes without the notice and its sound. With no player record the notice
        // is shown.
        if (!player || player->CurrentLevelNumber != NoGoalTilesNoticeLevel) {
            RaiseClearedNotice(ClearedTilesNotifyType::LevelTilesCleared, area->BoardType, false);
            if (!area->PlayedLevelTilesClearedSound) {
                rw::core::MusicManager::playSound(GoalTilesClearedSound);
                area->PlayedLevelTilesClearedSound = true;
            }
        }
    }

    area = level.ActiveAreaData();
    if (!area) {
        return;
    }
    const rw::profile::BadgeStatistic& badge = area->BadgeStatistic;
    // With 20 goal tiles and 18 cleared, 2 are left; once that number is down to
    // LastGoalTilesSparkle, the remaining tiles of the active area get their spawner.
    if (MapData && badge.TotalLevelTiles - badge.ClearedLevelTiles <= LastGoalTilesSparkle) {
        for (int y = 0; y < MapData->Height; ++y) {
            for (int x = 0; x < MapData->Width; ++x) {
                Cell* cell = GetCell(x, y);
                if (!cell || cell->AreaIndex != area->Index ||
                    cell->TileType != rw::profile::TileType::TT_LevelTile) {
                    continue;
                }
                eng::GameObject* tile = cell->TileObject.Get();
                // This runs again after later changes, so the component is looked for first;
                // otherwise a tile would collect another spawner at every pass.
                if (tile && !tile->GetComponent<LastLevelTilesParticleSpawner>()) {
                    tile->AddComponent<LastLevelTilesParticleSpawner>();
                }
            }
        }
    }

    if (badge.AllCleared || area->BoardType == BoardType::Battle || area->BoardType == BoardType::Cave) {
        hintNeeded = false;
        // A battle that wants hints keeps those on show, though hintNeeded goes false for it like
        // for the others.
        const bool battleWantsHints = area->BoardType == BoardType::Battle && area->BattleData.needHints;
        if (!battleWantsHints && MatchCore) {
            MatchCore->DestroyHints();
        }
    } else {
        hintNeeded = true;
    }
}

bool MatchBoard::IsClearedAll(bool global) {
    // Nothing is cleared on a board being torn down (see UpdateBoardStatistic).
    if (BoardState == GameBoardState::GBS_Unloading) {
        return false;
    }
    rw::profile::MatchLevelData& level = MatchBoardData();
    // The global answer comes from the area records alone and reads no cell; the local one further
    // down walks the cells of the active rectangle.
    if (global) {
        if (level.BadgeStatistic.CaveState != rw::profile::ECaveState::Completed) {
            return false;
        }
        for (const FieldAreaData& area : level.AreaData.Values()) {
            // Each kind of area has its own proof: completion for a cave, the won battle for a
            // battle, the cleared board for the rest. The first area that falls short decides.
            switch (area.BoardType) {
            case BoardType::Cave:
                if (!area.CaveData.Completed) {
                    return false;
                }
                break;
            case BoardType::Battle:
                if (!area.BattleData.Finished) {
                    return false;
                }
                break;
            default:
                if (!area.BadgeStatistic.AllCleared) {
                    return false;
                }
                break;
            }
        }
        return true;
    }

    const int activeArea = level.ActiveArea;
    const char* reason = nullptr;
    const Cell* refused = nullptr;
    // Stops at the first cell that refuses. The order of the tests does not change the answer,
    // only the reason logged: a cell with ice over a tile to clear is reported as ice.
    VisitInnerActiveCells([&](Cell& cell) {
        if (cell.IsBlocker()) {
            reason = "a blocker";
        } else if (cell.IsIce()) {
            reason = "ice";
        } else if (cell.IsChain()) {
            reason = "a chain";
        } else if (cell.IsGem()) {
            reason = "a portal gem";
        } else if (cell.IsGemBlockerKey()) {
            reason = "a gem-blocker key";
        } else if (cell.IsCrate() || cell.CellType == rw::profile::CellType::CT_Crate) {
            reason = "a crate";
        } else if (cell.CellType == rw::profile::CellType::CT_Fog) {
            reason = "fog";
        } else if (cell.AreaIndex == activeArea &&
                   static_cast<int>(cell.TileType) >= static_cast<int>(rw::profile::TileType::TT_Ground)) {
            reason = "a tile to clear";
        }
        if (reason) {
            refused = &cell;
        }
        return reason != nullptr;
    });
    if (refused) {
        eng::Log::Info(
            eng::Cat("IsClearedAll: ", reason, " at ", refused->BoardPos.x, ",", refused->BoardPos.y));
        eng::Log::Info(eng::Cat(ClearedAllRefusalText, refused->gameObject().name()));
        return false;
    }
    const FieldAreaData* area = level.ActiveAreaData();
    // The caves are asked about only when no cell has refused. An area without caves passes; with
    // two caves and one cleared the answer is false.
    if (!area || area->BadgeStatistic.CavesTotal <= 0) {
        return true;
    }
    return area->BadgeStatistic.CavesClered >= area->BadgeStatistic.CavesTotal;
}

void MatchBoard::FinishLevel(BoardValueType finishCommand) {
    // The finish takes several passes. The first switches the board to GBS_BlowingAllBeforeFinish
    // and either sets off the special pieces or calls straight back in; a pass that finds that
    // state and no special piece left goes on to the win.
    if (_unInitialized) {
        return;
    }
    rw::profile::MatchLevelData& level = MatchBoardData();
    rw::profile::UserData* player = ActionTools::Player();

    ReleaseInput(MouseState);
    RaiseFreePowerUpClicked();

    // Once per level: the re-entries of the finish must not count the win again.
    using Quest = rw::profile::QuestsSO::QuestRequirement;
    auto& counters = level.TempQuestRequirements;
    // The key is tested before it is read, so a level without the counter counts as zero.
    // AddQuestCounter below then records the win that later passes find here.
    if ((counters.ContainsKey(Quest::CompleteLevels) ? counters[Quest::CompleteLevels] : 0) == 0) {
        ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Win_X_levels, 1);
        ActionTools::AddQuestCounter(level, Quest::CompleteLevels, 1);
        ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::FinishLevelWith_X_Extra_Moves,
                                       level.ExtraMoveCount);
    }

    if (finishCommand == BoardValueType::BVT_AllLevelStuffCleared) {
        EventManager::Current().CallOnShowGoalAchievedPopup(
            std::make_shared<EventData>("OnShowGoalAchievedPopup"));
        EventManager::Current().CallActivatedFinishLevelActions(
            std::make_shared<EventData>("ActivatedFinishLevelActions"));
    }
    // Kept in a member so that a later pass, begun once the special pieces have blown, can end
    // with the same command.
    _finishBoardCommand = finishCommand;

    const bool specialsLeft = MatchCore && MatchCore->IsFieldContainsBombsOrAmphoras(*this);
    // Special pieces hold the finish back even when the state is already set, since the explosions
    // may have left new ones.
    if (specialsLeft || BoardState != GameBoardState::GBS_BlowingAllBeforeFinish) {
        BoardState = GameBoardState::GBS_BlowingAllBeforeFinish;
        if (player) {
            player->LastLevelWinTrigger = true;
        }
        PauseType = BoardPauseType::BPT_Input;
        if (specialsLeft) {
            // The settled board sets off any new ones and comes back here when none is left.
            MatchCore->BlowAllBombsBeforeFinish(*this);
        } else {
            // Goes one level deep: the state now matches and no special piece was found, so the
            // nested call passes this block unless one has turned up since.
            FinishLevel(_finishBoardCommand);
        }
        return;
    }

    // Runs after the last explosions, so the level's badge is judged on the settled records. The
    // callback again leaves the choice of scope to CheckBadge.
    level.CheckBadge([this](bool global) { return IsClearedAll(global); }, true);
    PauseType = BoardPauseType::BPT_Input;
    // A different finish command stops short of this: the badge has been checked and input paused,
    // but the level is not marked as won.
    if (finishCommand == BoardValueType::BVT_AllLevelStuffCleared) {
        BoardState = GameBoardState::GBS_Win;
        if (player) {
            player->LastLevelWinTrigger = true;
        }
        // Set before the delayed command, so that changes reported during the wait make
        // UpdateBoardStatistic return at once.
        level.BadgeStatistic.Finished = true;
        AfterDelay(FinishEventDelay, [this, finishCommand] { SetBoardValue(finishCommand); });
    }
}

void MatchBoard::CheckOutOfMoves() {
    const rw::profile::MatchLevelData& level = MatchBoardData();
    if (level.MoveCount > 0) {
        return;
    }
    // Running out of moves does not fail the level while a challenge, battle or cave is the active
    // area.
    if (const FieldAreaData* area = level.ActiveAreaData();
        area && (area->BoardType == BoardType::Challenge || area->BoardType == BoardType::Battle ||
                 area->BoardType == BoardType::Cave)) {
        return;
    }
    // A winning last move is not turned into a failure: by then FinishLevel has left these two
    // states and paused the input.
    if ((BoardState != GameBoardState::GBS_Normal && BoardState != GameBoardState::GBS_LevelTilesCleared) ||
        PauseType != BoardPauseType::BPT_None) {
        return;
    }
    ReleaseInput(MouseState);
    RaiseFreePowerUpClicked();
    rw::core::MusicManager::playSound(OutOfMovesSound);
    // The state changes at once and the event follows later. A second call during the delay stops
    // at the state test above, so the failure is sent once.
    BoardState = GameBoardState::GBS_Failed;
    AfterDelay(OutOfMovesEventDelay, [this] { SetBoardValue(BoardValueType::BVT_OutOfMoves); });
}

} // namespace rw::board
