/*
 * Runs the paired portals of a match level. At the start it reads them from the map layers, hides
 * gems among the ordinary pieces of each portal's gem area and, for a saved level, puts back the
 * gems already gathered. During play the board's value events drive it: gems that come to rest are
 * moved into the portal's slots, and the last one queues the opening of that portal and its
 * partner. A click on a filled portal then flies the camera to the partner's area. Delayed steps
 * and the arrow hints under the gems advance with Update, and both work through the board pointer
 * that OnInit sets and OnUnInit clears.
 */
#include "rules/strategies/BoardArtLooks.h"
#include "rules/strategies/PortalStrategy.h"

#include <algorithm>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/Mapweave.h"
#include "board/model/PortalSlots.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventManager;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::TileType;
namespace Keys = rw::core::EventKeys;

// Both ends belong to the range, so chip values 1 and 13 count as ordinary pieces, while 0 and 14
// do not.
constexpr int FirstOrdinaryChip = 1;
constexpr int LastOrdinaryChip = 13;

// Fades the object and everything beneath it to the alpha; the tween dies with the object.
void FadeTo(eng::GameObject* object, float alpha, float seconds) {
    if (!object) {
        return;
    }
    // The fade starts from the alpha of the first sprite found, inactive ones included; an object
    // without a sprite is taken as fully opaque.
    float from = 1.0f;
    if (auto* sprite = object->GetComponentInChildren<eng::SpriteRenderer>(true)) {
        from = sprite->color.a;
    }
    eng::Handle<eng::GameObject> held(object);
    // An earlier fade on the same object must go first, or two tweens would write different alphas
    // in the same frame.
    eng::Tweens::Kill(object);
    eng::Tweens::Value(from, alpha, seconds,
                       [held](float a) {
                           if (eng::GameObject* o = held.Get()) {
                               SetSpriteAlpha(*o, a);
                           }
                       })
        .SetTarget(object);
}

void RaiseAreaUnlocked(int area) {
    auto data = std::make_shared<EventData>("OnAreaUnlockedEvent");
    data->Set(Keys::area, area);
    data->Set(Keys::force, false);
    EventManager::Current().CallOnAreaUnlockedEvent(data);
}

bool IsOrdinaryPiece(const Cell& cell) {
    const int chip = static_cast<int>(cell.ChipType);
    return chip >= FirstOrdinaryChip && chip <= LastOrdinaryChip;
}

} // namespace

// Queued steps capture this object, so they are dropped before its members go away.
PortalStrategy::~PortalStrategy() {
    _actionWorker.ResetActions();
}

void PortalStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void PortalStrategy::OnLevelComplete(MatchBoard&) {}

// The order matters: the mirrored flag is needed by MakeSlots inside ReadPortals, and RestoreSaved
// needs the portals and their slots to exist already.
void PortalStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    const rw::profile::UserData* player = board.Session().Player();
    _isFlipped = player && player->FlippedLevel;
    _portals.clear();
    _cellsWithEffects.clear();
    _gemsEffectTimer = 0.0f;
    // With a zero delay the first Update that finds gems in the active area starts the hints at
    // once; UpdateGemHints then sets the regular period.
    GEMS_EFFECT_DELAY = 0.0f;
    ReadPortals();
    if (player && player->IsCurrentLevelSaved()) {
        RestoreSaved();
    }
}

// Dropping the queue here keeps steps of the finished level from running on the next one. With the
// board pointer null, methods that test it, such as UnlockPortal and CheckEffects, do nothing.
void PortalStrategy::OnUnInit() {
    _actionWorker.ResetActions();
    _cellsWithEffects.clear();
    _board = nullptr;
}

// Queues a step to run once the given seconds have passed. The queue advances in Update and
// nowhere else here, so no step runs while updates are stopped.
void PortalStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

// Gives a pointer into the board's own data, so a change made through it, as in FlyUsingPortal,
// changes the level's record. The key is tested before indexing, and a missing record gives null.
rw::profile::ObstacleUnlockingData* PortalStrategy::Record(int id) {
    if (!_board) {
        return nullptr;
    }
    auto& records = _board->MatchBoardData().ObstaclesData;
    return records.ContainsKey(id) ? &records[id] : nullptr;
}

// ---------------------------------------------------------------- reading and scattering

void PortalStrategy::ReadPortals() {
    rw::board::Mapweave::Map* map = _board->MapData;
    if (!map) {
        return;
    }
    for (const auto& layer : map->Layers) {
        if (layer->NameWithoutIndex != LayerName) {
            continue;
        }
        PortalData portal;
        portal.LinkedAreaIndex = layer->GetPropertyAsInt("LinkedAreaIndex");
        portal.SlotsCount = std::max(0, layer->GetPropertyAsInt("GemsCount"));
        portal.GemsAreaIndex = layer->GetPropertyAsInt("GemsAreaIndex");
        // The id follows from the gem area alone, so area 2 gives PortalIdBase + 2. The same
        // number finds the obstacle record, answers clicks through the cell's Obstacleid and keys
        // the saved gem counts, so a change to it must reach all of them.
        portal.Id = portal.GemsAreaIndex + PortalIdBase;
        const rw::profile::ObstacleUnlockingData* record = Record(portal.Id);
        if (!record) {
            eng::Log::Warning(eng::Cat(NoRecordText, portal.Id, " for the layer '", layer->Name,
                                       "' (no tile names its type); the portal is skipped"));
            continue;
        }
        // The record holds the type tile's cell as the board lays it out, already mirrored on a
        // mirrored level.
        portal.CenterCell = record->CellPosWithType;
        if (portal.SlotsCount > 0) {
            // Scattered first: an area short of cells lowers the count the slots are made for.
            ScatterGems(portal);
        }
        // Tested a second time because ScatterGems may have lowered the count to zero.
        if (portal.SlotsCount > 0) {
            MakeSlots(portal, *record);
        }
        _portals.push_back(std::move(portal));
    }
}

// Hangs the slot art on the object of the portal's centre cell. If the prefab cache, that object
// or the template is missing, Slots stays empty and the portal still counts gems and opens, just
// without showing them.
void PortalStrategy::MakeSlots(PortalData& portal, const rw::profile::ObstacleUnlockingData& record) {
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    Cell* centre = _board->GetCell(portal.CenterCell);
    eng::GameObject* art = centre ? centre->CellObject.Get() : nullptr;
    if (!cache || !art) {
        return;
    }
    // The art counts as mirrored either by its record or by a negative horizontal scale.
    const bool artMirrored = record.Flipped || art->transform().localScale.x < 0;
    // The flipped template is for mirrored art on an unmirrored level; on a mirrored level the
    // plain template is used and adjusted further down.
    eng::GameObject* slots =
        cache->InstantiateBoardEffect(artMirrored && !_isFlipped ? SlotsFlippedTemplate : SlotsTemplate, art);
    if (!slots) {
        return;
    }
    // The template's children are the slots, in fill order.
    auto* component = slots->GetComponent<rw::board::PortalSlots>();
    if (!component) {
        component = slots->AddComponent<rw::board::PortalSlots>();
    }
    // Slots the template already lists are kept as they are. Otherwise they come from its
    // children: with five children and a SlotsCount of 3, the first three become slots and the
    // last two are switched off.
    if (component->Slots.empty()) {
        // As many slots as the portal wants gems; the art's others are put away.
        for (eng::GameObject* child : slots->children()) {
            if (static_cast<int>(component->Slots.size()) < portal.SlotsCount) {
                component->Slots.emplace_back(child);
            } else {
                child->SetActive(false);
            }
        }
    }
    // The slots start invisible and appear when ShowSlots fades them in.
    SetSpriteAlpha(*slots, 0.0f);
    if (_isFlipped) {
        slots->transform().localPosition = artMirrored ? eng::Vec3{-0.01f, 0.07f, 0.0f} : eng::Vec3{0.1f, 0.08f, 0.0f};
        slots->transform().localRotation = artMirrored ? -1.0f : -11.0f;
    }
    portal.Slots = slots;
}

// Turns randomly chosen pieces of the portal's gem area into gems. Only ordinary pieces on normal
// cells free of ice and chains qualify, and a cell where a gem would already be at rest is left
// out, as it could be collected without being moved.
void PortalStrategy::ScatterGems(PortalData& portal) {
    MatchBoard& board = *_board;
    rw::board::Mapweave::Map* map = board.MapData;
    std::vector<Cell*> candidates;
    // The scan order, column by column, is part of the result: the shuffle works on positions in
    // this list, so another order would give other gems for the same seed.
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            Cell* cell = board.GetCell(x, y);
            if (cell && cell->AreaIndex == portal.GemsAreaIndex && IsOrdinaryPiece(*cell) &&
                cell->CellType == CellType::CT_Normal && !IsGemCellBottom(*cell) && !cell->IsIce() &&
                !cell->IsChain()) {
                candidates.push_back(cell);
            }
        }
    }
    // Drawn one by one from the rules' stream, so a seed gives the same gems on every platform.
    eng::Random& random = eng::Random::Rules();
    // Shuffles from the back, so the draw has to stay below i. Four candidates take three draws,
    // with i at 4, 3 and 2. The whole list is shuffled even when few gems are wanted; stopping
    // early would shift later draws from the shared rules stream.
    for (size_t i = candidates.size(); i > 1; --i) {
        const size_t j = static_cast<size_t>(random.Range(0, static_cast<int>(i)));
        std::swap(candidates[i - 1], candidates[j]);
    }
    // With five gems wanted and three candidates, three are placed and SlotsCount becomes 3, so
    // the portal can still be filled.
    const int placed = std::min(portal.SlotsCount, static_cast<int>(candidates.size()));
    if (placed < portal.SlotsCount) {
        eng::Log::Warning(eng::Cat(FewCellsText, portal.GemsAreaIndex, ": portal ", portal.Id, " wants ",
                                   portal.SlotsCount, " gems, ", placed, " placed; it opens with those"));
        portal.SlotsCount = placed;
    }
    auto& areas = board.MatchBoardData().AreaData;
    for (int i = 0; i < placed; ++i) {
        Cell* cell = candidates[static_cast<size_t>(i)];
        cell->ChipType = ChipType::PortalGem;
        cell->UpdateChipObject();
        // This per-area count drives the hints: UpdateGemHints stays idle at zero, and
        // CollectPortalGem takes one off for each gem.
        if (areas.ContainsKey(portal.GemsAreaIndex)) {
            ++areas[portal.GemsAreaIndex].PortalGems;
        }
    }
}

// Puts the saved gem counts back into portals that ReadPortals has just built. Portals without a
// saved entry, or with a count of zero or less, keep their fresh state.
void PortalStrategy::RestoreSaved() {
    const rw::profile::UserData* player = _board->Session().Player();
    const auto& saved = player->SavedLevelData.BoardData.PortalsData;
    for (PortalData& portal : _portals) {
        if (!saved.ContainsKey(portal.Id)) {
            continue;
        }
        int count = saved[portal.Id];
        if (count <= 0) {
            continue;
        }
        // The map may now want fewer gems than were saved: a saved 7 against 5 slots is read as 5.
        // If no slots are left the portal is skipped, or zero gathered of zero wanted would pass
        // for a filled portal below.
        if (count > portal.SlotsCount) {
            eng::Log::Warning(eng::Cat(SavedCountText, portal.Id, " is ", count, ", it needs ", portal.SlotsCount,
                                       "; read as ", portal.SlotsCount));
            count = portal.SlotsCount;
            if (count == 0) {
                continue;
            }
        }
        portal.CollectedGems = count;
        if (auto* slots = portal.Slots.Get() ? portal.Slots.Get()->GetComponent<rw::board::PortalSlots>() : nullptr) {
            for (int i = 0; i < count; ++i) {
                slots->AttachGemFromLoad(ChipType::PortalGem);
            }
        }
        // A portal saved as filled gets its opened look at once, without the sound, the delay or
        // the unlock-obstacle value that UnlockPortal sends.
        if (portal.CollectedGems == portal.SlotsCount) {
            CreateUnlockedPortalEffect(portal);
            if (PortalData* partner = GetLinkedPortal(portal)) {
                CreateUnlockedPortalEffect(*partner);
                _board->SetBoardValue(BoardValueType::BVT_UnlockPortalLockedArea, partner->Id,
                                      static_cast<float>(portal.LinkedAreaIndex), BoardPos{0, 0});
            }
        }
    }
}

// ---------------------------------------------------------------- lookups

PortalData* PortalStrategy::GetPortalDataFromObstacle(int obstacleId) {
    for (PortalData& portal : _portals) {
        if (portal.Id == obstacleId) {
            return &portal;
        }
    }
    return nullptr;
}

// Finds the other end of a portal. A portal leading back to this one's gem area is preferred;
// failing that, one that stands in the area this one leads to. For example, a portal in area 1
// leading to 2 pairs with one leading to 1, and without such a portal, with one whose gem area is
// 2. Neither loop stops early, so the last match in layer order wins. The result is null when
// nothing matches.
PortalData* PortalStrategy::GetLinkedPortal(const PortalData& portal) {
    PortalData* found = nullptr;
    for (PortalData& other : _portals) {
        if (other.LinkedAreaIndex == portal.GemsAreaIndex) {
            found = &other;
        }
    }
    if (found) {
        return found;
    }
    for (PortalData& other : _portals) {
        if (other.GemsAreaIndex == portal.LinkedAreaIndex) {
            found = &other;
        }
    }
    return found;
}

// Gives the first portal that wants gems from the cell's area; portals without slots are passed
// over, so the result may be null.
PortalData* PortalStrategy::GetPortalForCell(const Cell* cell) {
    if (!cell) {
        return nullptr;
    }
    for (PortalData& portal : _portals) {
        if (portal.SlotsCount > 0 && portal.GemsAreaIndex == cell->AreaIndex) {
            return &portal;
        }
    }
    return nullptr;
}

// Tells whether a gem in this cell has come to rest above something out of play. Rows grow
// downwards, so a gem at (4, 6) is judged by the cell at (4, 7). That cell must exist, hold no
// chip, be disabled and carry none of the four tiles listed below; a missing cell gives false.
bool PortalStrategy::IsGemCellBottom(const Cell& cell) const {
    const Cell* below = _board ? _board->GetCell(cell.BoardPos.x, cell.BoardPos.y + 1) : nullptr;
    if (!below || below->IsChip() || below->Enabled) {
        return false;
    }
    const TileType tile = below->TileType;
    return tile != TileType::TT_Crate && tile != TileType::TT_Dirt && tile != TileType::TT_TopDirt &&
           tile != TileType::TT_IronBars;
}

// ---------------------------------------------------------------- board events

void PortalStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int id, float, BoardPos boardPos) {
    _board = &board;
    switch (type) {
    case BoardValueType::BVT_OnMouseDown:
        OnMouseDown();
        break;
    case BoardValueType::BVT_CheckGems: {
        const rw::board::BoardRect rect = board.ActiveRect;
        const int active = board.MatchBoardData().ActiveArea;
        for (size_t i = 0; i < _portals.size(); ++i) {
            // Gems are gathered for portals of the active area only; the rest wait until their
            // area becomes active.
            if (_portals[i].SlotsCount <= 0 || _portals[i].GemsAreaIndex != active) {
                continue;
            }
            // Both edges of the rectangle are included.
            for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y) {
                for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x) {
                    // The rectangle reaches into the areas beside this one: their gems are not
                    // this portal's.
                    Cell* cell = board.GetCell(x, y);
                    if (cell && cell->AreaIndex == _portals[i].GemsAreaIndex) {
                        CollectPortalGem(cell, &_portals[i], false);
                    }
                }
            }
        }
        // Gems may have moved even if none was collected, so stale arrows are cleared in either
        // case.
        CheckEffects();
        break;
    }
    case BoardValueType::BVT_FlyUsingPortal:
        FlyUsingPortal(id);
        break;
    case BoardValueType::BVT_CollectPortalGem: {
        Cell* cell = board.GetCell(boardPos);
        // A forced collection takes the gem wherever it lies, without the test for a resting
        // place.
        CollectPortalGem(cell, GetPortalForCell(cell), true);
        break;
    }
    case BoardValueType::BVT_SaveLevel:
        if (rw::profile::UserData* player = board.Session().Player()) {
            auto& saved = player->SavedLevelData.BoardData.PortalsData;
            // Zero counts are written too, replacing any older entry; RestoreSaved ignores them
            // when reading.
            for (const PortalData& portal : _portals) {
                saved.Set(portal.Id, portal.CollectedGems);
            }
        }
        break;
    case BoardValueType::BVT_ShowPortalSlots:
        if (const PortalData* portal = GetPortalDataFromObstacle(id)) {
            ShowSlots(*portal, SlotsShowTime);
        }
        break;
    default:
        break;
    }
}

void PortalStrategy::ShowSlots(const PortalData& portal, float seconds) {
    FadeTo(portal.Slots.Get(), 1.0f, seconds);
}

// Moves one gem from its cell to the portal and does the bookkeeping. Unless forced, the gem must
// be at rest by IsGemCellBottom.
void PortalStrategy::CollectPortalGem(Cell* cell, PortalData* portal, bool forceCollect) {
    // A gem in an area where no portal waits for gems stays where it is.
    if (!cell || !portal || !_board || !cell->IsGem() || (!forceCollect && !IsGemCellBottom(*cell))) {
        return;
    }
    MatchBoard& board = *_board;
    // The slots are handed the cell while it still holds its gem, so this must come before the
    // chip type is cleared.
    if (auto* slots = portal->Slots.Get() ? portal->Slots.Get()->GetComponent<rw::board::PortalSlots>() : nullptr) {
        slots->AttachGem(*cell);
    }
    RemoveCellWithEffect(cell);
    cell->ChipType = ChipType::None;
    cell->UpdateChipObject();
    cell->Locked = false;
    const int area = cell->AreaIndex;
    auto& areas = board.MatchBoardData().AreaData;
    if (areas.ContainsKey(area)) {
        --areas[area].PortalGems;
    }
    ++portal->CollectedGems;
    // The count rises by one per gem, so equality is met once and the opening is queued once. The
    // step keeps the id and looks the portal up again when it runs.
    if (portal->CollectedGems == portal->SlotsCount) {
        const int id = portal->Id;
        After(OpenDelay, [this, id] { UnlockPortal(id, false); });
    }
    // The area is captured as a copy, and the board is tested when the step runs, as it may have
    // been cleared by then.
    After(RefreshDelay, [this, area] {
        if (_board) {
            _board->SetMustRefresh(area, rw::board::RefreshType::RT_Normal);
        }
    });
    After(ExtenderDelay, [this] {
        if (_board) {
            _board->ActiveRectExtender = 1;
            _board->RecalcActiveArea();
        }
    });
    board.UpdateBoardStatistic(false);
    CheckEffects();
}

// ---------------------------------------------------------------- opening and flying

void PortalStrategy::UnlockPortal(int portalId, bool quiet) {
    if (!_board) {
        return;
    }
    MatchBoard& board = *_board;
    board.SetBoardValue(BoardValueType::BVT_UnlockObstacle, portalId, 0, rw::board::BoardPosZero);
    PortalData* portal = GetPortalDataFromObstacle(portalId);
    if (!portal) {
        return;
    }
    PortalData* partner = GetLinkedPortal(*portal);
    if (quiet) {
        board.SetBoardValue(BoardValueType::BVT_UnlockPortalLockedArea, portal->Id,
                            static_cast<float>(portal->GemsAreaIndex), BoardPos{-1, 1});
        RaiseAreaUnlocked(portal->LinkedAreaIndex);
        return;
    }
    ShowSlots(*portal, SlotsOpenTime);
    if (partner) {
        ShowSlots(*partner, SlotsOpenTime);
    }
    rw::core::MusicManager::playSound(ActivateSound);
    CreateUnlockedPortalEffect(*portal);
    if (partner) {
        CreateUnlockedPortalEffect(*partner);
        // The value names the partner but carries the area this portal leads to, so it is the far
        // side that opens.
        board.SetBoardValue(BoardValueType::BVT_UnlockPortalLockedArea, partner->Id,
                            static_cast<float>(portal->LinkedAreaIndex), BoardPos{0, 0});
    }
    rw::profile::UserData* player = board.Session().Player();
    if (player && player->CurrentLevelNumber == TutorialLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0015_020_open_portal);
        auto data = std::make_shared<EventData>("OnPortalUnlocked");
        data->Set(Keys::property, std::string("portal"));
        EventManager::Current().CallOnPortalUnlocked(data);
    }
}

void PortalStrategy::CreateUnlockedPortalEffect(const PortalData& portal) {
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    Cell* centre = _board ? _board->GetCell(portal.CenterCell) : nullptr;
    eng::GameObject* art = centre ? centre->CellObject.Get() : nullptr;
    if (!cache || !art) {
        return;
    }
    eng::GameObject* effect = cache->InstantiateBoardEffect(OpenedTemplate, art);
    if (!effect) {
        return;
    }
    for (eng::GameObject* child : effect->children()) {
        if (child->GetComponent<eng::SpriteRenderer>()) {
            // FadeTo reads its starting alpha from the sprite, so the child must be made invisible
            // first or there would be nothing to fade in.
            SetSpriteAlpha(*child, 0.0f);
            FadeTo(child, 1.0f, OpenedFadeTime);
        }
    }
}

// Starts a flight when the click lands on an obstacle cell of a filled portal. Clicks are ignored
// while a powerup, gems or a chest are at work.
void PortalStrategy::OnMouseDown() {
    MatchBoard& board = *_board;
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    if (level.IsPowerupWorks || level.IsGemsWorks || level.IsChestWorks) {
        return;
    }
    const Cell* cell = board.GetCellOnPoint(eng::Vec2{board.MousePos.x, board.MousePos.y});
    if (!cell || cell->CellType != CellType::CT_Obstacle || cell->IsChip()) {
        return;
    }
    const PortalData* portal = GetPortalDataFromObstacle(cell->Obstacleid);
    // The test for zero slots is needed on its own: with 0 gathered of 0 wanted, the comparison
    // alone would treat the portal as filled.
    if (!portal || portal->SlotsCount <= 0 || portal->CollectedGems < portal->SlotsCount) {
        return;
    }
    rw::core::MusicManager::playSound(UseSound);
    board.SetBoardValue(BoardValueType::BVT_FlyUsingPortal, cell->Obstacleid, 0, rw::board::BoardPosZero);
    EventManager::Current().CallOnHideObstacleMoveButtonEvent(
        std::make_shared<EventData>("OnHideObstacleMoveButtonEvent"));
}

// Takes the player to the area at the other end; without a partner nothing happens.
void PortalStrategy::FlyUsingPortal(int id) {
    MatchBoard& board = *_board;
    PortalData* portal = GetPortalDataFromObstacle(id);
    PortalData* partner = portal ? GetLinkedPortal(*portal) : nullptr;
    if (!portal || !partner) {
        return;
    }
    // Copied up front because UnlockPortal below calls out to the board and to event listeners;
    // the later steps then don't rely on the portal pointers.
    const int area = portal->LinkedAreaIndex;
    const int partnerId = partner->Id;
    const BoardPos partnerCentre = partner->CenterCell;
    // Runs on the first flight only, as the record is marked before anything else is called. With
    // a portal in area 1 leading to 2 and a partner leading back to 1, the quiet unlock raises the
    // event for area 1, and the line after it for area 2.
    if (rw::profile::ObstacleUnlockingData* record = Record(partnerId); record && !record->Unlocked) {
        record->Unlocked = true;
        UnlockPortal(partnerId, true);
        RaiseAreaUnlocked(area);
    }
    board.MoveCameraToPos(partnerCentre, true, {0, 0, 0}, FlyTime);
    board.SetBoardValue(BoardValueType::BVT_MovingToNewBoard);
    board.MoveCameraToArea(area, true, FlyTime);
    EventManager::Current().CallOnHideObstaclePopupEvent(std::make_shared<EventData>("OnHideObstaclePopupEvent"));
    After(ShineDelay, [this] {
        if (_board) {
            _board->UpdateBoardStatistic(true);
            _board->SetBoardValue(BoardValueType::BVT_ShineLevelTiles);
        }
    });
}

// ---------------------------------------------------------------- falling-arrow hints

void PortalStrategy::Update(MatchBoard& board, float dt) {
    _board = &board;
    _actionWorker.UpdateActions(dt);
    UpdateGemHints(dt);
}

// Starts a round of arrows under the gems in view each time the period runs out. The timer stands
// still while the active area has no gems left.
void PortalStrategy::UpdateGemHints(float dt) {
    if (!_board) {
        return;
    }
    MatchBoard& board = *_board;
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    if (!level.AreaData.ContainsKey(level.ActiveArea) || level.AreaData[level.ActiveArea].PortalGems <= 0) {
        return;
    }
    _gemsEffectTimer += dt;
    if (_gemsEffectTimer < GEMS_EFFECT_DELAY) {
        return;
    }
    _gemsEffectTimer = 0.0f;
    const rw::board::BoardRect rect = board.ActiveRect;
    for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y) {
        for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x) {
            const Cell* cell = board.GetCell(x, y);
            if (!cell || !cell->IsGem()) {
                continue;
            }
            // The step keeps the position instead of the cell pointer and looks the cell up
            // afresh.
            const BoardPos pos = cell->BoardPos;
            After(GEMS_EFFECT_DELAY, [this, pos] {
                // The gem may have moved or gone meanwhile.
                const Cell* gem = _board ? _board->GetCell(pos) : nullptr;
                if (gem && gem->IsGem()) {
                    CreateEffectForGem(*gem);
                }
            });
        }
    }
    // Set after the loop, so the first round is queued with no delay. Later rounds queue their
    // arrows with the full period, so these show one period after the timer fires.
    GEMS_EFFECT_DELAY = ArrowsPeriod;
}

// Lays a trail of up to ArrowRows arrows below the gem, one per cell, starting in the next row
// down. A cell that already has an arrow also ends the trail, so no map entry is overwritten and
// its arrow lost track of.
void PortalStrategy::CreateEffectForGem(const Cell& gem) {
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (!_board || !cache) {
        return;
    }
    for (int dy = 1; dy <= ArrowRows; ++dy) {
        Cell* cell = _board->GetCell(gem.BoardPos.x, gem.BoardPos.y + dy);
        // The trail ends where the gem would come to rest: out of play (the portal's body, a gap).
        if (!cell || !cell->Enabled || cell->IsBorder() || cell->IsBlocker() || cell->IsGem() ||
            _cellsWithEffects.contains(cell)) {
            break;
        }
        eng::GameObject* arrow = cache->InstantiateBoardEffect(ArrowTemplate, &cell->gameObject());
        if (!arrow) {
            return;
        }
        _cellsWithEffects[cell] = arrow;
        // The cell may be gone when the time is up; the handle then gives null, which
        // RemoveCellWithEffect ignores.
        eng::Handle<Cell> held(cell);
        After(ArrowLifeTime, [this, held] { RemoveCellWithEffect(held.Get()); });
    }
}

// Takes the arrow off a cell, and does nothing for null or a cell without one. The entry is erased
// at once while the arrow is still fading, so the cell can take a new arrow in the meantime.
void PortalStrategy::RemoveCellWithEffect(const Cell* cell) {
    auto it = cell ? _cellsWithEffects.find(cell) : _cellsWithEffects.end();
    if (it == _cellsWithEffects.end()) {
        return;
    }
    if (eng::GameObject* effect = it->second.Get()) {
        // The arrow fades while it goes.
        FadeTo(effect, 0.0f, ArrowFadeTime);
        eng::Handle<eng::GameObject> held(effect);
        After(ArrowFadeTime, [held] {
            if (eng::GameObject* e = held.Get()) {
                eng::Engine::Current().Destroy(e);
            }
        });
    }
    _cellsWithEffects.erase(it);
}

// Removes arrows that no longer have a gem within ArrowRows rows above them, the same reach
// CreateEffectForGem uses downwards. The search stops at row 0, so an arrow in row 2 looks at rows
// 1 and 0 at most.
void PortalStrategy::CheckEffects() {
    if (!_board) {
        return;
    }
    // Cells are gathered first and cleared afterwards, because RemoveCellWithEffect erases from
    // the map and would break the loop running over it.
    std::vector<const Cell*> bare;
    for (const auto& [cell, effect] : _cellsWithEffects) {
        bool gemAbove = false;
        for (int dy = 1; dy <= ArrowRows && cell->BoardPos.y - dy >= 0; ++dy) {
            const Cell* above = _board->GetCell(cell->BoardPos.x, cell->BoardPos.y - dy);
            if (above && above->IsGem()) {
                gemAbove = true;
                break;
            }
        }
        if (!gemAbove) {
            bare.push_back(cell);
        }
    }
    for (const Cell* cell : bare) {
        RemoveCellWithEffect(cell);
    }
}

} // namespace rw::rules
