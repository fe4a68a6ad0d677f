/*
 * Takes one tile layer off a cell in two phases. Start counts the layer, plays its sound and
 * animation and rewrites the tile type; End, working from the cell type that Start leaves alone,
 * opens up a blocker cell and reports the result. The removed type is remembered between the two,
 * because by End the cell may already show another one. Counting goes through a pair of level and
 * area statistics that live in the board's level record, so they are shared with other tile
 * removals.
 */
#include "board/actions/GetTileAction.h"

#include <array>
#include <memory>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchHelperTools.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::profile::BadgeStatistic;
using rw::profile::TileType;
using Quest = rw::profile::QuestsSO::QuestRequirement;

// By tile type - 2, from TT_Ground to TT_IronBars.
constexpr std::array<std::string_view, 10> kDestroyAnimations{
    "tile2_destroy_anim",       "tile3_destroy_anim", "tile4_destroy_anim", "tile5_destroy_anim",
    "tile6_destroy_anim",       "tile7_destroy_anim", "tile8_destroy_anim", "itemsinrock_destroy_anim",
    "itemsinrock_destroy_anim", "grass_destroy_anim",
};

int AsInt(TileType type) {
    return static_cast<int>(type);
}

// Destroys the object when the timer ends; the timer is bound to the object, so an object that
// goes first (with its cell) ends it silently.
void DestroyAfter(eng::GameObject* object, float seconds) {
    const eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (eng::GameObject* live = handle.Get()) {
            eng::Engine::Current().Destroy(live);
        }
    }).SetTarget(object);
}

// The level-wide counters and, when the cell belongs to an area of the record, the area's.
struct Counters {
    BadgeStatistic& level;
    BadgeStatistic* area;

    // Applies the same change to both records, or to the level's alone when the cell's area is not
    // in the record, so the two cannot drift apart at a call site.
    template <typename Fn> void Both(Fn&& fn) {
        fn(level);
        if (area) {
            fn(*area);
        }
    }
};

Counters CountersOf(rw::profile::MatchLevelData& level, int areaIndex) {
    BadgeStatistic* area =
        level.AreaData.ContainsKey(areaIndex) ? &level.AreaData[areaIndex].BadgeStatistic : nullptr;
    return {level.BadgeStatistic, area};
}

} // namespace

GetTileAction::GetTileAction(MatchBoard& board, Cell* cell) : _board(&board), _cell(cell) {
    BoardArea = cell ? cell->AreaIndex : 0;
}

void GetTileAction::PlaySoundEffectForTile(TileType tileType) {
    std::string_view sound;
    switch (tileType) {
    case TileType::TT_Ground:
        sound = "dirt_destroy";
        break;
    case TileType::TT_Grass:
        sound = "grass_destroy";
        break;
    case TileType::TT_Sand:
        sound = "sand_destroy";
        break;
    case TileType::TT_Crate:
        sound = "crate_destroy";
        break;
    case TileType::TT_Dirt:
    case TileType::TT_TopDirt:
        sound = "dirt_blocker_cleared";
        break;
    case TileType::TT_LevelTile:
        sound = "goal_tile_remove";
        break;
    case TileType::TT_ItemRock:
        sound = "rune_rock_destroy";
        break;
    default:
        return;
    }
    rw::core::MusicManager::playSingleSound(sound);
}

std::string_view GetTileAction::DestroyAnimationName(TileType tileType) {
    // TT_Ground gives index 0 and TT_IronBars index 9; a type before or after that range gets an
    // empty name.
    const int index = AsInt(tileType) - AsInt(TileType::TT_Ground);
    if (index < 0 || index >= static_cast<int>(kDestroyAnimations.size())) {
        return {};
    }
    return kDestroyAnimations[static_cast<size_t>(index)];
}

void GetTileAction::Start() {
    Cell* cell = _cell.Get();
    // Types up to TT_Normal_2 have no layer to take; such a cell skips to the event below with the
    // removed type still TT_None, as does a cell that is gone.
    if (cell && AsInt(cell->TileType) > AsInt(TileType::TT_Normal_2)) {
        const TileType tile = cell->TileType;
        rw::profile::MatchLevelData& level = _board->MatchBoardData();
        Counters counters = CountersOf(level, cell->AreaIndex);
        if (tile == TileType::TT_Ground || tile == TileType::TT_Grass || tile == TileType::TT_Sand) {
            counters.Both([](BadgeStatistic& s) { ++s.GroundTilesCollected; });
        } else if (tile == TileType::TT_LevelTile) {
            counters.Both([](BadgeStatistic& s) { ++s.ClearedLevelTiles; });
            if (counters.area) {
                // Asked after the tile has been counted. When the area has no goal tile left, the
                // flag leaves the statistics update to End; otherwise the update is made here once
                // three or fewer remain: with 10 in total, the seventh removal is the first to
                // trigger it.
                if (!counters.area->ContainsLevelTile()) {
                    counters.area->TriggeredLevelTilesCleared = true;
                } else if (counters.area->TotalLevelTiles - counters.area->ClearedLevelTiles <= 3) {
                    _board->UpdateBoardStatistic(true);
                }
            }
        }
        PlaySoundEffectForTile(tile);
        // Must be read before the fade, which empties the art handle; read later, every crate
        // would look as if its art had gone earlier and would lose its destroy animation.
        const bool crateArtGone = cell->CellType == CellType::CT_Crate && !cell->BlockerObject;
        if (cell->BlockerObject && !cell->IsChain() && !cell->IsIce()) {
            FadeOutBlocker(*cell);
            if (tile == TileType::TT_Dirt || tile == TileType::TT_TopDirt ||
                tile == TileType::TT_GemBlocker) {
                rw::core::MusicManager::playSingleSound("dirt_blocker_cleared");
                SendAnalyticsRemoveDirt();
            } else if (tile == TileType::TT_Crate) {
                ActionTools::AddQuestCounter(level, Quest::Destroy_X_Crates);
                rw::core::MusicManager::playSingleSound("crate_destroy");
            }
        }
        if (!crateArtGone) {
            // Looks up the animation by the cell's current tile type, so it has to run before the
            // type is set to TT_Normal_2, which has no animation.
            PlayDestroyAnimation(*cell);
        }
        _cellPrevTileType = tile;
        // With a floor kept under the blocker, the type is left as it is until MakeNormalCell puts
        // that floor in place during End.
        if (!cell->ContainsUnderBlockerTile) {
            cell->TileType = TileType::TT_Normal_2;
            cell->UpdateTileObject();
        }
    }
    auto data = std::make_shared<rw::core::EventData>("GetTileAction");
    data->Set(rw::core::EventKeys::tileType, _cellPrevTileType);
    rw::core::EventManager::Current().CallOnTileTriggered(data);
    SetComplete();
}

void GetTileAction::FadeOutBlocker(Cell& cell) {
    // The caller has checked that the art exists; it is used here without a test.
    eng::GameObject* art = cell.BlockerObject.Get();
    const float time = cell.CellType == CellType::CT_GemBlocker ? GemBlockerFadeTime : BlockerFadeTime;
    MatchHelperTools::LeanTweenAlphaRecursive(art, 0.0f, time);
    DestroyAfter(art, time);
    // The slot is emptied at once, while the art itself lives on until its timer ends, so the cell
    // no longer counts the fading art as its blocker.
    cell.BlockerObject.Reset();
}

void GetTileAction::PlayDestroyAnimation(Cell& cell) {
    const std::string_view name = DestroyAnimationName(cell.TileType);
    const MatchPrefabsCache* cache = ActionTools::PrefabsCache();
    // A missing template is skipped quietly: asking the cache for it would log a miss.
    if (name.empty() || !cache || !cache->animations().contains(std::string(name))) {
        return;
    }
    if (eng::GameObject* anim = cache->InstantiateTileAnimation(name, &cell.gameObject())) {
        anim->transform().SetPosition(cell.transform().position());
        anim->transform().localRotation = 0.0f;
        DestroyAfter(anim, DestroyAnimationLife);
    }
}

void GetTileAction::End() {
    Cell* cell = _cell.Get();
    if (!cell) {
        return;
    }
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    Counters counters = CountersOf(level, cell->AreaIndex);
    // Chosen by cell type, since Start may already have turned the tile type into TT_Normal_2.
    // Other cell types need no conversion and go straight to the badge check.
    switch (cell->CellType) {
    case CellType::CT_IronBars:
        counters.Both([](BadgeStatistic& s) { ++s.ClearedIronBars; });
        SendAnalyticsGridExploded();
        MakeNormalCell(*cell);
        break;
    case CellType::CT_GemBlocker:
        MakeNormalCell(*cell);
        break;
    case CellType::CT_Crate: {
        const rw::profile::FieldAreaData* active = level.ActiveAreaData();
        if (active && active->BoardType == rw::profile::BoardType::Cave) {
            // Runs while this cell is still marked as a crate, which is why the row check leaves
            // the cell itself out.
            CheckCaveRowsForQuests(*cell);
        } else {
            counters.Both([](BadgeStatistic& s) { ++s.ClearedCratesAndDirt; });
        }
        ActionTools::AddQuestCounter(level, Quest::DestroyCratesDirt);
        ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Destroy_X_Crates, 1);
        MakeNormalCell(*cell);
        break;
    }
    default:
        break;
    }
    if (counters.area) {
        MatchBoard* board = _board;
        // Comes after the switch so that the badge check sees the blocker just counted.
        counters.area->CheckBadge([board](bool global) { return board->IsClearedAll(global); }, false,
                                  level.BadgeStatistic.Finished);
        // The flag sits in the shared area record, so the first tile action of the area to reach
        // End consumes it, and the statistics are updated once per raised flag. The argument tells
        // whether this action's own layer was a goal tile.
        if (counters.area->TriggeredLevelTilesCleared) {
            counters.area->TriggeredLevelTilesCleared = false;
            _board->UpdateBoardStatistic(_cellPrevTileType == TileType::TT_LevelTile);
        }
    }
    // Sent after the conversion, so the id is what now lies in the cell: a crate over a kept
    // ground floor reports TT_Ground with the value of TT_Crate, and one without a floor reports
    // TT_Normal_2.
    _board->SetBoardValue(BoardValueType::BVT_TileGet, AsInt(cell->TileType),
                          static_cast<float>(AsInt(_cellPrevTileType)), cell->BoardPos);
    // A further call of End would find no cell and return without counting again.
    _cell.Reset();
}

void GetTileAction::MakeNormalCell(Cell& cell) {
    cell.CellType = CellType::CT_Normal;
    cell.Enabled = true;
    // The kept floor is moved into the cell and its record cleared, so it becomes an ordinary
    // layer for the next hit and cannot be restored twice.
    if (cell.ContainsUnderBlockerTile) {
        cell.TileType = cell.UnderBlockerTileType;
        cell.ContainsUnderBlockerTile = false;
        cell.UnderBlockerTileType = TileType::TT_None;
    }
    // Under a chain or ice the art slot holds that overlay, which the cell still shows and
    // must still be able to replace.
    if (!cell.IsChain() && !cell.IsIce()) {
        cell.BlockerObject.Reset();
    }
    // Comes last, so the tile object is rebuilt from the final type.
    cell.UpdateTileObject();
}

void GetTileAction::CheckCaveRowsForQuests(const Cell& cell) {
    const int first = static_cast<int>(_board->ActiveRect.left);
    const int last = static_cast<int>(_board->ActiveRect.right);
    // The right edge is excluded: left 0 and right 8 check columns 0 to 7. Positions without a
    // cell are skipped, and a single other crate means the row is not cleared yet.
    for (int x = first; x < last; ++x) {
        const Cell* other = _board->GetCell(x, cell.BoardPos.y);
        if (other && other != &cell && other->CellType == CellType::CT_Crate) {
            return;
        }
    }
    ActionTools::AddQuestCounter(_board->MatchBoardData(), Quest::ClearCaveRows);
}

void GetTileAction::SendAnalyticsRemoveDirt() {
    if (rw::profile::UserData* player = ActionTools::Player(); player && player->CurrentLevelNumber == 2) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0002_010_remove_dirt, false, false);
    }
}

void GetTileAction::SendAnalyticsGridExploded() {
    if (rw::profile::UserData* player = ActionTools::Player(); player && player->CurrentLevelNumber == 14) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0014_020_grid_explode, false, false);
    }
}

} // namespace rw::board
