/*
 * Runs the treasure chests of a board: finds them in the map, offers a pop-up when the pointer
 * rests on one, opens them with keys and hands out what lies inside. OnInit builds the chest list
 * inside the level data, and the other methods look chests up there by id or by cell. Opening is a
 * chain of delayed steps on _actionWorker, from UnlockTreasureChest through
 * FinishUnlockingAnimation and GiveReward to EndChestWork. Those steps and the hover timer advance
 * only in Update, and OnUnInit drops the queued steps before it clears _board.
 */
#include "rules/strategies/BoardArtLooks.h"
#include "rules/strategies/TreasureChestStrategy.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/Mapweave.h"
#include "board/model/TiledAtlasScriptableObject.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiSystem.h"
#include "profile/AnalyticsEvent.h"
#include "profile/QuestRecords.h"
#include "profile/QuestsSO.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::CellAttribute;
using rw::board::MatchBoard;
using rw::board::MatchConsts;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::CellType;
using rw::profile::ItemType;
using rw::profile::TreasureChestType;
namespace Keys = rw::core::EventKeys;

// Gives null for an area that has no record, and the callers then update the level totals alone.
// This matters for a chest whose AreaIndex stayed -1.
rw::profile::BadgeStatistic* AreaGoals(MatchBoard& board, int areaIndex) {
    auto& areas = board.MatchBoardData().AreaData;
    return areas.ContainsKey(areaIndex) ? &areas[areaIndex].BadgeStatistic : nullptr;
}

// Every type other than gold maps to the silver key, matching OnInit, which makes a chest silver
// unless its property says gold.
ItemType KeyOf(TreasureChestType type) {
    return type == TreasureChestType::TCT_ItemGold ? ItemType::gold_treasure_chest_key
                                                   : ItemType::silver_treasure_chest_key;
}

} // namespace

TreasureChestStrategy::~TreasureChestStrategy() {
    Unsubscribe();
}

void TreasureChestStrategy::Subscribe() {
    // OnInit may run again without a tear-down; the flag keeps each handler registered once, so
    // that one used key is not handled twice.
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    using S = TreasureChestStrategy;
    EventManager::OnChestKeyUsedEvent += MethodContainer(this, &S::OnChestKeyUsedEvent);
    EventManager::OnHideTreasureChestPopupEvent += MethodContainer(this, &S::OnHideTreasureChestPopupEvent);
    EventManager::OnMoveToBoardEvent += MethodContainer(this, &S::OnMoveToBoard);
}

// Must remove exactly the handlers that Subscribe adds: one left behind would be called on a
// destroyed strategy. Both OnUnInit and the destructor come here, and the flag makes the second
// call do nothing.
void TreasureChestStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    using S = TreasureChestStrategy;
    EventManager::OnChestKeyUsedEvent -= MethodContainer(this, &S::OnChestKeyUsedEvent);
    EventManager::OnHideTreasureChestPopupEvent -= MethodContainer(this, &S::OnHideTreasureChestPopupEvent);
    EventManager::OnMoveToBoardEvent -= MethodContainer(this, &S::OnMoveToBoard);
}

// Queues a step that runs after the given seconds, counted by Update. Steps capture this and often
// a chest id, but no chest pointer: the list can be rebuilt in the meantime, so each step looks
// its chest up again.
void TreasureChestStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

// ---------------------------------------------------------------- the board contract

void TreasureChestStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void TreasureChestStrategy::OnLevelComplete(MatchBoard&) {}

void TreasureChestStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    auto& level = board.MatchBoardData();
    auto& chests = level.TreasureChestsData;
    // The list belongs to the level data and outlives this strategy, so it is emptied first;
    // otherwise a second set-up would list each chest twice.
    chests.clear();
    const rw::profile::UserData* player = board.Session().Player();
    const bool flipped = player && player->FlippedLevel;

    // 1. The anchors, column by column.
    if (board.MapData) {
        for (const auto& layerPtr : board.MapData->Layers) {
            const auto* layer = dynamic_cast<const rw::board::Mapweave::TileLayer*>(layerPtr.get());
            // Only tile layers with the chest layer's name hold anchors; the cast gives null for
            // the other layer kinds.
            if (!layer || layer->NameWithoutIndex != MatchConsts::CELL_TREASURECHESTS) {
                continue;
            }
            const int width = layer->Tiles.Width();
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < layer->Tiles.Height(); ++y) {
                    const auto* tile = layer->Tiles(x, y);
                    if (!tile || !tile->HasProperty(MatchConsts::CELL_CHESTTYPE)) {
                        continue;
                    }
                    TreasureChest chest;
                    // The id is the chest's index in the list: 0 for the first, 1 for the next.
                    // Saved levels refer to opened chests by these ids, so the order of layers,
                    // columns and rows in this scan must not change, or a resumed level would open
                    // the wrong chests.
                    chest.Id = static_cast<int>(chests.size());
                    chest.Type = tile->GetPropertyAsString(MatchConsts::CELL_CHESTTYPE) == GoldChestValue
                                     ? TreasureChestType::TCT_ItemGold
                                     : TreasureChestType::TCT_ItemSilver;
                    // A flipped level mirrors the columns: with a width of 10, a tile at x 2 gets
                    // its anchor at 10 - 1 - 2 = 7. The row stays as it is.
                    chest.Pos = {flipped ? width - 1 - x : x, y};
                    chests.push_back(std::move(chest));
                }
            }
        }
    }

    // 2. The opened look sits in a second atlas at the same rectangles.
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        if (auto atlas = cache->GetAtlas(OpenedAtlas)) {
            _openedChestsTexture = atlas->AtlasTexture;
        }
    }

    // 3. The cells under each chest, its area and whether it shows yet.
    const BoardPos half{MatchConsts::TreasureChestSize.x / 2, MatchConsts::TreasureChestSize.y / 2};
    for (TreasureChest& chest : chests) {
        Cell* anchor = board.GetCell(chest.Pos);
        chest.Flipped = flipped;
        // Art that is already mirrored by a negative x scale turns the flag round, so a flipped
        // level with mirrored art ends up as not flipped.
        if (const eng::GameObject* art = anchor ? anchor->ChestObject.Get() : nullptr) {
            if (art->transform().localScale.x < 0) {
                chest.Flipped = !chest.Flipped;
            }
        }
        // Starts from the anchor's area and is then overwritten by each footprint cell that has a
        // valid area, so the last such cell decides. -1 remains only when neither the anchor nor a
        // footprint cell supplies an area.
        chest.AreaIndex = anchor ? anchor->AreaIndex : -1;
        for (int dx = -half.x; dx <= half.x; ++dx) {
            for (int dy = -half.y; dy <= half.y; ++dy) {
                if (Cell* cell = board.GetCell(chest.Pos + BoardPos{dx, dy})) {
                    chest.Cells.emplace_back(cell);
                    if (cell->AreaIndex >= 0) {
                        chest.AreaIndex = cell->AreaIndex;
                    }
                }
            }
        }
        // A chest of an area not opened yet shows with its area.
        const bool visible = chest.AreaIndex == 0;
        for (const auto& handle : chest.Cells) {
            Cell* cell = handle.Get();
            // Art and cells are switched together, in a second pass, because the chest's area is
            // known only after all its cells have been looked at. Cells with art also take over
            // that area, so that the whole chest belongs to one.
            cell->Visible = visible;
            if (eng::GameObject* art = cell->ChestObject.Get()) {
                art->SetActive(visible);
                cell->AreaIndex = chest.AreaIndex;
            }
        }
        if (rw::profile::BadgeStatistic* goals = AreaGoals(board, chest.AreaIndex)) {
            ++goals->TrasureChestsTotal;
        }
    }

    // 4. A resumed level shows its opened chests opened at once.
    if (player && player->IsCurrentLevelSaved()) {
        for (int id : player->SavedLevelData.BoardData.OpenedTreasureChests) {
            if (TreasureChest* chest = GetTreasureChestById(id)) {
                chest->IsOpened = true;
                SwapOpenedTextureInChestCells(*chest, false);
            }
        }
    }

    // 5. The key counts come back with the level's counters when it is resumed.
    level.GoldTreasureChestKeysAvailable = 0;
    level.SilverTreasureChestKeysAvailable = 0;
    level.BadgeStatistic.TrasureChestsTotal = static_cast<int>(chests.size());
    // Starting on the active area lets pointing work there at once, without the settling wait of
    // OnCellMouseEnter.
    _area = level.ActiveArea;
    _areaChangeTimer = 0.0f;
    Subscribe();
}

void TreasureChestStrategy::OnUnInit() {
    Unsubscribe();
    // The queued steps use _board, some without a test of their own, so they must be dropped
    // before the pointer is cleared.
    _actionWorker.ResetActions();
    _board = nullptr;
}

void TreasureChestStrategy::Update(MatchBoard&, float dt) {
    _areaChangeTimer += dt;
    _actionWorker.UpdateActions(dt);
    // Hover time is counted only while a chest cell is under the pointer and no pop-up is up.
    if (!_board || !_overCell || _popupVisible) {
        return;
    }
    _overTimer += dt;
    if (_overTimer >= PopupDelay) {
        TreasureChest* chest = GetTreasureChestByCell(_overCell.Get());
        // Timer and cell are cleared before the pop-up is shown, so one stay of the pointer leads
        // to one try; the next needs a new mouse-enter on a cell.
        _overTimer = 0.0f;
        _overCell.Reset();
        if (chest) {
            ShowPopup(*chest);
        }
    }
}

// Board messages are the way in for pointing, found keys and unlocking. A key used in the pop-up
// also arrives here, since OnChestKeyUsedEvent passes it on as BVT_UnlockTreasureChest with the
// chest's id.
void TreasureChestStrategy::OnSetValue(MatchBoard&, BoardValueType type, int id, float value, BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_OnCellMouseEnter:
        OnCellMouseEnter(boardPos);
        break;
    case BoardValueType::BVT_HiddenItemFound:
        KeyFound(boardPos, value);
        break;
    case BoardValueType::BVT_UnlockTreasureChest:
        UnlockTreasureChest(id);
        break;
    case BoardValueType::BVT_MouseLeaveOnUI:
        // ShowPopup sets this flag, so the first leave message after the pop-up appears is
        // swallowed and does not close it; the next one does.
        if (_ignoreMouseEnterUI) {
            _ignoreMouseEnterUI = false;
            break;
        }
        _overTimer = 0.0f;
        _overCell.Reset();
        if (_popupVisible) {
            ClosePopup();
        }
        break;
    case BoardValueType::BVT_UnlockTreasureChestByCheat:
        UnlockByCheat(boardPos);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- look-ups

TreasureChestStrategy::TreasureChest* TreasureChestStrategy::GetTreasureChestById(int id) {
    // Gives null without a board. Callers rely on this: a non-null chest proves that _board is
    // set, which is why several of them use _board with no further test. The pointer leads into
    // the level's list and is good only until that list changes.
    if (!_board) {
        return nullptr;
    }
    for (TreasureChest& chest : _board->MatchBoardData().TreasureChestsData) {
        if (chest.Id == id) {
            return &chest;
        }
    }
    return nullptr;
}

TreasureChestStrategy::TreasureChest* TreasureChestStrategy::GetTreasureChestByCell(const Cell* cell) {
    if (!_board || !cell) {
        return nullptr;
    }
    for (TreasureChest& chest : _board->MatchBoardData().TreasureChestsData) {
        for (const auto& handle : chest.Cells) {
            const Cell* own = handle.Get();
            // Cells are matched by board position, not by address. Were two footprints to overlap,
            // the chest earlier in the list would be returned.
            if (own && own->BoardPos == cell->BoardPos) {
                return &chest;
            }
        }
    }
    return nullptr;
}

bool TreasureChestStrategy::ActiveAreaHasChests() const {
    if (!_board) {
        return false;
    }
    const auto& level = _board->MatchBoardData();
    return std::any_of(level.TreasureChestsData.begin(), level.TreasureChestsData.end(),
                       [&](const TreasureChest& chest) { return chest.AreaIndex == level.ActiveArea; });
}

size_t TreasureChestStrategy::SparklesShown() const {
    // Sparkles destroyed elsewhere leave empty handles in the list, so its size alone could be too
    // high.
    return static_cast<size_t>(std::count_if(_chestParticles.begin(), _chestParticles.end(),
                                             [](const auto& handle) { return handle.Get() != nullptr; }));
}

eng::Vec3 TreasureChestStrategy::CanvasPos(const Cell& cell) const {
    return _board ? _board->ConvertPositionFromLocalToScreenSpace(cell.transform().position()) : eng::Vec3{};
}

// ---------------------------------------------------------------- pointing and the pop-up

void TreasureChestStrategy::OnCellMouseEnter(BoardPos pos) {
    if (!_board) {
        return;
    }
    MatchBoard& board = *_board;
    const int active = board.MatchBoardData().ActiveArea;
    const bool hasChests = ActiveAreaHasChests();
    // Just after the camera has moved to an area with chests, pointing waits for it to settle.
    if (_areaChangeTimer > AreaSettleTime || !hasChests) {
        _area = active;
        _areaChangeTimer = 0.0f;
    }
    if (_area != active) {
        return;
    }
    Cell* cell = board.GetCell(pos);
    const eng::GameObject* art = cell ? cell->ChestObject.Get() : nullptr;
    // Each of these cases means that no chest can be pointed at here: the cell is outside the
    // active rectangle, has no visible chest art, or still holds a chip or an obstacle on top. An
    // open pop-up is closed as well.
    if (!cell || !board.IsCellInActiveRect(*cell) || cell->CellType != CellType::CT_TreasureChest || !art ||
        !art->activeSelf() || cell->IsChip() || cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible) ||
        !hasChests) {
        ClosePopup();
        return;
    }
    TreasureChest* chest = GetTreasureChestByCell(cell);
    if (!chest || chest->IsOpened) {
        return;
    }
    const Cell* anchor = board.GetCell(chest->Pos);
    const eng::Camera* camera = board.GetCamera();
    if (!anchor || !camera) {
        return;
    }
    // The pointer is kept in screen pixels from the bottom left; the camera projects downward.
    // The distance is taken in three dimensions: the pointer lies at depth 0, the anchor at its
    // distance in front of the camera, so the zone is a little narrower than its radius.
    const eng::Vec2 screen = eng::UiSystem::ScreenSize();
    const eng::Vec3 world = anchor->transform().position();
    const eng::Vec2 pixel = camera->WorldToScreenPoint(world, screen);
    const float dx = pixel.x - board.MousePos.x;
    const float dy = (screen.y - pixel.y) - board.MousePos.y;
    const float dz = world.z - camera->transform().position().z;
    // Squares are compared, which avoids a root: offsets of 3, 4 and 12 give 9 + 16 + 144 = 169,
    // so the radius would have to be above 13. Each new entry inside the zone starts the hover
    // time again from zero.
    if (dx * dx + dy * dy + dz * dz < POPUP_HOTZONE_RADIUS * POPUP_HOTZONE_RADIUS) {
        _overCell = cell;
        _overTimer = 0.0f;
    } else {
        // Off the hot zone the chest waits for the pointer to come back near its centre.
        _overCell.Reset();
        _overTimer = 0.0f;
    }
}

void TreasureChestStrategy::ShowPopup(TreasureChest& chest) {
    // Tested again here because the hover delay has passed since the pointer entered, and the
    // chest may have been opened or a power-up drag begun meanwhile.
    if (!_board || chest.IsOpened || _board->IsPowerupDragging) {
        return;
    }
    const Cell* anchor = _board->GetCell(chest.Pos);
    const Cell* pointed = _board->CellOnMouse.Get();
    // With no cell under the pointer the pop-up starts at the anchor, so its start and final
    // positions are the same.
    if (!pointed) {
        pointed = anchor;
    }
    const eng::Vec3 at = pointed ? CanvasPos(*pointed) : eng::Vec3{};
    const eng::Vec3 final = anchor ? CanvasPos(*anchor) : eng::Vec3{};
    auto data = std::make_shared<EventData>("OnShowTreasureChestPopupEvent");
    data->Set(Keys::x, at.x)
        .Set(Keys::y, at.y)
        .Set(Keys::finalX, final.x)
        .Set(Keys::finalY, final.y)
        .Set(Keys::chestId, chest.Id)
        .Set(Keys::flipped, chest.Flipped);
    EventManager::Current().CallOnShowTreasureChestPopupEvent(data);
    SendAnalyticstreasurechest();
    // Stops Update from timing another chest until the pop-up is closed.
    _popupVisible = true;
    _ignoreMouseEnterUI = true;
}

void TreasureChestStrategy::ClosePopup() {
    // The hide event is raised only for a pop-up that is showing. It comes back to this object
    // through OnHideTreasureChestPopupEvent, which just clears the flag and raises nothing, so
    // there is no loop.
    if (_popupVisible) {
        EventManager::Current().CallOnHideTreasureChestPopupEvent(
            std::make_shared<EventData>("OnHideTreasureChestPopupEvent"));
    }
    _popupVisible = false;
    _overCell.Reset();
}

// Keeps the flag right when the pop-up is closed by someone else; without it Update would never
// time another chest.
void TreasureChestStrategy::OnHideTreasureChestPopupEvent(const EventDataPtr&) {
    _popupVisible = false;
}

void TreasureChestStrategy::SendAnalyticstreasurechest() {
    rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (player && player->CurrentLevelNumber == AnalyticsLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0007_050_treasure_chest);
    }
}

// ---------------------------------------------------------------- keys found on the board

void TreasureChestStrategy::KeyFound(BoardPos pos, float value) {
    const Cell* cell = _board ? _board->GetCell(pos) : nullptr;
    if (!cell || cell->HiddenItem == ItemType::None) {
        return;
    }
    // The sign of value picks the sound, and it plays for any hidden item; only the two kinds of
    // key go on to be counted.
    rw::core::MusicManager::playSingleSound(value < 0 ? KeyFoundUnderRockSound : KeyFoundSound);
    const ItemType item = cell->HiddenItem;
    if (item != ItemType::silver_treasure_chest_key && item != ItemType::gold_treasure_chest_key) {
        return;
    }
    // The item is captured by value, so the right counter grows even if the cell's hidden item
    // changes during the delay.
    After(KeyCountDelay, [this, item] {
        if (!_board) {
            return;
        }
        auto& level = _board->MatchBoardData();
        ++(item == ItemType::silver_treasure_chest_key ? level.SilverTreasureChestKeysAvailable
                                                       : level.GoldTreasureChestKeysAvailable);
    });
}

// ---------------------------------------------------------------- opening

void TreasureChestStrategy::OnChestKeyUsedEvent(const EventDataPtr& data) {
    if (!_board) {
        return;
    }
    // Ids start at 0, so -1 for a missing key matches no chest and ends in the warning below.
    const int id = data && data->Has(Keys::chestId) ? data->Get<int>(Keys::chestId) : -1;
    TreasureChest* chest = GetTreasureChestById(id);
    if (!chest) {
        eng::Log::Warning(eng::Cat(NoChestText, id));
        return;
    }
    // A second key on the same chest (two quick uses of the pop-up) must not count it twice.
    if (chest->IsOpened) {
        eng::Log::Warning(eng::Cat(OpenedChestText, id));
        return;
    }
    rw::profile::UserData* player = _board->Session().Player();
    const ItemType key = KeyOf(chest->Type);
    // This is the player's own stock of keys, separate from the per-level counters that KeyFound
    // raises and UnlockTreasureChest lowers.
    if (!player || player->GetItemsCount(key) <= 0) {
        eng::Log::Warning(eng::Cat(NoKeyText, id));
        return;
    }
    _popupVisible = false;
    _board->SetBoardValue(BoardValueType::BVT_UnlockTreasureChest, chest->Id, 0, rw::board::BoardPosZero);
    if (!_board) {
        return; // the broadcast tore the board down
    }
    player->AddItem(key, -1);
    rw::board::ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Open_X_TreasureChests, 1);
    rw::board::ActionTools::AddQuestCounter(_board->MatchBoardData(),
                                            rw::profile::QuestsSO::QuestRequirement::Open_X_TreasureChests);
}

void TreasureChestStrategy::UnlockTreasureChest(int chestId) {
    TreasureChest* chest = GetTreasureChestById(chestId);
    // Only a closed chest that exists opens: anything else would leave the board busy for nothing.
    if (!chest || chest->IsOpened) {
        return;
    }
    auto& level = _board->MatchBoardData();
    level.IsChestWorks = true;
    // Openings can overlap, so they are counted: with two chests under way the first EndChestWork
    // goes from 2 to 1 and IsChestWorks stays true until the second.
    ++_chestsOpening;
    _unlockingChest = chest->Id;
    int& keys = chest->Type == TreasureChestType::TCT_ItemGold ? level.GoldTreasureChestKeysAvailable
                                                               : level.SilverTreasureChestKeysAvailable;
    // Held at 0, because the player's stock can allow an opening when the level's own counter is
    // already empty.
    keys = std::max(0, keys - 1);
    ++level.BadgeStatistic.TrasureChestsOpened;
    if (rw::profile::BadgeStatistic* goals = AreaGoals(*_board, chest->AreaIndex)) {
        ++goals->TrasureChestsOpened;
    }
    // Must be set, and the key counted off, before OnMoveToBoard, which rebuilds the sparkles from
    // just these values and skips opened chests. It also blocks a second opening while the key is
    // still flying.
    chest->IsOpened = true;
    OnMoveToBoard(nullptr);
    const int id = chest->Id;
    After(KeyFlightTime, [this, id] { FinishUnlockingAnimation(id); });
}

// Does the same bookkeeping as UnlockTreasureChest, but takes no key and skips the key's flight,
// so the opening finishes within this call.
void TreasureChestStrategy::UnlockByCheat(BoardPos pos) {
    TreasureChest* chest = _board ? GetTreasureChestByCell(_board->GetCell(pos)) : nullptr;
    if (!chest || chest->IsOpened) {
        return;
    }
    auto& level = _board->MatchBoardData();
    level.IsChestWorks = true;
    ++_chestsOpening;
    _unlockingChest = chest->Id;
    ++level.BadgeStatistic.TrasureChestsOpened;
    if (rw::profile::BadgeStatistic* goals = AreaGoals(*_board, chest->AreaIndex)) {
        ++goals->TrasureChestsOpened;
    }
    chest->IsOpened = true;
    FinishUnlockingAnimation(chest->Id);
    OnMoveToBoard(nullptr);
}

void TreasureChestStrategy::FinishUnlockingAnimation(int chestId) {
    TreasureChest* chest = GetTreasureChestById(chestId);
    if (!chest) {
        return;
    }
    if (Cell* anchor = _board->GetCell(chest->Pos)) {
        _board->AddScorePoints(anchor, SCORE_FOR_OPEN_TC, false);
    }
    rw::core::MusicManager::playSingleSound(UnlockSound);
    _unlockingChest = chest->Id;
    // Closes a pop-up that may have appeared for another chest during the key's flight.
    ClosePopup();
    SwapOpenedTextureInChestCells(*chest, true);
    After(RewardDelay, [this, chestId] { GiveReward(chestId); });
}

void TreasureChestStrategy::SwapOpenedTextureInChestCells(TreasureChest& chest, bool animated) {
    for (const auto& handle : chest.Cells) {
        Cell* cell = handle.Get();
        eng::GameObject* art = cell ? cell->ChestObject.Get() : nullptr;
        auto* renderer = art ? art->GetComponent<eng::SpriteRenderer>() : nullptr;
        // Cells without art or without a valid sprite are passed over, so a chest with partial art
        // still swaps the rest.
        if (!renderer || !renderer->sprite.IsValid()) {
            continue;
        }
        // The fade has to start before the texture is replaced, while the renderer still carries
        // the closed look.
        if (animated) {
            // The closed look fades out over the opened one.
            FadeOutOldLook(*art, *renderer, OpenedArtFadeTime, 1);
        }
        if (_openedChestsTexture.IsValid()) {
            // Only texture and pivot change; the sprite keeps its rectangle, which fits because
            // both atlases share one layout. If the opened atlas was not found, the closed look
            // stays.
            renderer->sprite.texture = _openedChestsTexture;
            renderer->sprite.pivot = {0.5f, 0.5f};
        }
    }
}

void TreasureChestStrategy::GiveReward(int chestId) {
    TreasureChest* chest = GetTreasureChestById(chestId);
    Cell* cell = chest ? _board->GetCell(chest->Pos) : nullptr;
    if (!cell) {
        // With nothing to reward the work still ends here, or the count would stay up and leave
        // IsChestWorks true.
        EndChestWork();
        return;
    }
    const rw::profile::UserData* player = _board->Session().Player();
    int bombs = 0;
    if (player) {
        player->PowerUpCounter.TryGetValue(rw::profile::PowerUpType::Bomb, bombs);
    }
    // A bomb is considered only for a player who has none, and a successful roll replaces whatever
    // the cell was hiding. Without a player the count is 0, so the roll takes place too.
    if (bombs <= 0 && _random->Range(1, 101) <= CHANCE_TO_PUT_BOMN_INTO_CHEST) {
        cell->HiddenItem = ItemType::Insta_bomb;
    }
    const int area = cell->AreaIndex;
    _board->SetBoardValue(BoardValueType::BVT_CollectItem, static_cast<int>(cell->HiddenItem), 0, cell->BoardPos);
    // The collect message may end in a tear-down that clears _board; steps queued after that would
    // run without one.
    if (!_board) {
        return;
    }
    After(StatisticDelay, [this] { _board->UpdateBoardStatistic(false); });
    After(RefreshDelay, [this, area] { _board->SetMustRefresh(area, rw::board::RefreshType::RT_Normal); });
    After(BusyAfterReward, [this] { EndChestWork(); });
}

// The count is held at 0, and the busy mark is lifted only when the last opening has ended.
void TreasureChestStrategy::EndChestWork() {
    _chestsOpening = std::max(0, _chestsOpening - 1);
    if (_chestsOpening == 0 && _board) {
        _board->MatchBoardData().IsChestWorks = false;
        _unlockingChest = -1;
    }
}

// ---------------------------------------------------------------- sparkles

void TreasureChestStrategy::OnMoveToBoard(const EventDataPtr&) {
    for (const auto& handle : _chestParticles) {
        if (eng::GameObject* object = handle.Get()) {
            eng::Engine::Current().Destroy(object);
        }
    }
    _chestParticles.clear();
    if (!_board) {
        return;
    }
    const auto& level = _board->MatchBoardData();
    if (level.SilverTreasureChestKeysAvailable <= 0) {
        return;
    }
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (!cache) {
        return;
    }
    for (const TreasureChest& chest : level.TreasureChestsData) {
        // Only closed chests of the active area sparkle, so the set has to be rebuilt whenever the
        // area or a chest's state changes.
        if (chest.IsOpened || chest.AreaIndex != level.ActiveArea) {
            continue;
        }
        if (Cell* anchor = _board->GetCell(chest.Pos)) {
            // The effect is made with the anchor's object, and its handle is kept so that the next
            // call can destroy it.
            if (eng::GameObject* sparkles = cache->InstantiateBoardEffect(SparklesTemplate, &anchor->gameObject())) {
                _chestParticles.emplace_back(sparkles);
            }
        }
    }
}

} // namespace rw::rules
