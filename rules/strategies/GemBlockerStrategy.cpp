/*
 * Places gem keys among the pieces, takes them off the board when they reach the bottom, and opens
 * the gem blockers of their colour. A key passes through CollectGemBlockerKey, StartFlyItemToPanel
 * and OnCheckGemBlockers to UnlockBlocker; the flight's end returns as OnUnlockGemLockersEvent,
 * which blows the blockers. Separate lists hold keys that are rising, at work or in flight, so
 * that one is neither spent early nor lost in a save. Delayed steps check the _life token, which
 * is renewed in OnInit and dropped in OnUnInit. Update separately runs the hints drawn beneath
 * keys.
 */
#include "rules/strategies/GemBlockerStrategy.h"
#include "rules/strategies/MapText.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/Mapweave.h"
#include "board/model/TiledAtlasScriptableObject.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "profile/AnalyticsEvent.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::board::MatchConsts;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::ItemType;
using rw::profile::TileType;
namespace Keys = rw::core::EventKeys;

// IsKeyItem tests a range, so the key items must stay together in the enum, with triangle_gem
// first and oval_gem last.
constexpr int FirstKeyItem = static_cast<int>(ItemType::triangle_gem);
constexpr int LastKeyItem = static_cast<int>(ItemType::oval_gem);
// The distance between a key as an item and as a piece: placement subtracts it and
// GetKeyItemFromCell adds it. Reordering either enum breaks both conversions.
constexpr int KeyItemToPiece = 27;
// Blocker types 1 to 4 become item values 44 to 47, so their order must match that of the key
// items.
constexpr int BlockerToKeyItem = 43;

bool IsKeyItem(ItemType item) {
    const int value = static_cast<int>(item);
    return value >= FirstKeyItem && value <= LastKeyItem;
}

// Another range test: a chip type added between Food and GreenBottle would count as ordinary and
// could be turned into a key.
bool IsOrdinaryPiece(const Cell& cell) {
    const int chip = static_cast<int>(cell.ChipType);
    return chip >= static_cast<int>(ChipType::Food) && chip <= static_cast<int>(ChipType::GreenBottle);
}

// The cell a "putgemblockerkey[x,y]" name fixes; Zero (anywhere) without a bracket, and with a
// bracket that does not hold two whole numbers (logged).
BoardPos BracketPosition(std::string_view name, std::string_view layer) {
    const BracketPair bracket = ReadBracketPair(name);
    if (!bracket.present) {
        // Zero doubles as the mark for a free choice, so a name that fixes the zero position is
        // treated as having no fixed cell.
        return rw::board::BoardPosZero;
    }
    if (!bracket.value) {
        eng::Log::Warning(eng::Cat("GemBlockerStrategy: the cell of ", name, " in layer ", layer,
                                   " is not two whole numbers; the key takes any cell of its area"));
        return rw::board::BoardPosZero;
    }
    return BoardPos{bracket.value->first, bracket.value->second};
}

// The cells of the active area's bounding rectangle, rows outer, columns inner.
template <typename Visit> void ForEachActiveAreaCell(MatchBoard& board, Visit visit) {
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (!area) {
        return;
    }
    // Both edges are included. Cells are not filtered by AreaIndex, so one from another area
    // inside the rectangle is visited too.
    for (int y = area->BoundRectTL.y; y <= area->BoundRectRB.y; ++y) {
        for (int x = area->BoundRectTL.x; x <= area->BoundRectRB.x; ++x) {
            if (Cell* cell = board.GetCell(x, y)) {
                visit(*cell);
            }
        }
    }
}

// The cells of the board's active rectangle, rows from its top to its bottom, each edge
// truncated to a whole cell.
template <typename Visit> void ForEachActiveRectCell(MatchBoard& board, Visit visit) {
    const rw::board::BoardRect rect = board.ActiveRect;
    // With top 2.7 and bottom 9.2 the rows run from 2 to 9, the last one included.
    for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y) {
        for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x) {
            if (Cell* cell = board.GetCell(x, y)) {
                visit(*cell);
            }
        }
    }
}

// Scales the start speed for particles still to come and the velocity of those already flying,
// then does the same for the children. Calls add up: factor 2 applied twice gives four times the
// speed.
void SpeedUpParticles(eng::GameObject& object, float factor) {
    if (auto* particles = object.GetComponent<eng::ParticleSystem>()) {
        particles->startSpeed *= factor;
        for (eng::Particle& p : particles->mutableParticles()) {
            p.velocity = p.velocity * factor;
        }
    }
    for (eng::GameObject* child : object.children()) {
        SpeedUpParticles(*child, factor);
    }
}

} // namespace

GemBlockerStrategy::~GemBlockerStrategy() {
    Unsubscribe();
}

void GemBlockerStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void GemBlockerStrategy::OnLevelComplete(MatchBoard&) {}

void GemBlockerStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    // Replacing the token expires the old one, so steps still waiting from an earlier level find
    // their weak pointer dead and do nothing.
    _life = std::make_shared<bool>(true);
    _actionWorker.ResetActions();
    _cellsWithEffects.clear();
    _keysRising.clear();
    _keysAtWork.clear();
    _keysInFlight.clear();
    _leavingCells.clear();
    _openingBlockers.clear();
    _keysOnWayToDock = 0;
    // A zero delay makes the first Update with keys on the board start the hints at once; Update
    // then sets the regular cycle.
    GEMS_EFFECT_DELAY = 0.0f;
    _gemsEffectTimer = 0.0f;
    _openingTexture = {};
    // The texture is optional: without a cache or atlas it stays invalid and SpawnKeyInBlocker
    // leaves the lock's sprite as it is.
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        if (auto atlas = cache->GetAtlas(OpeningAtlas)) {
            _openingTexture = atlas->AtlasTexture;
        }
    }
    Subscribe();
    PlaceKeys(board);
}

// Three kinds of pending work are cut off here: bus events by unsubscribing, hint actions by
// emptying the worker, and delayed steps by dropping _life.
void GemBlockerStrategy::OnUnInit() {
    Unsubscribe();
    _actionWorker.ResetActions();
    _life.reset();
    _board = nullptr;
}

void GemBlockerStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    EventManager::OnUnlockGemLockersEvent += MethodContainer(this, &GemBlockerStrategy::OnUnlockGemLockersEvent);
}

void GemBlockerStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    EventManager::OnUnlockGemLockersEvent -= MethodContainer(this, &GemBlockerStrategy::OnUnlockGemLockersEvent);
}

void GemBlockerStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float, BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_CollectGemBlockerKey:
        // Forced: the key is collected wherever it stands, without the test for the bottom.
        CollectGemBlockerKey(board.GetCell(boardPos), true);
        break;
    case BoardValueType::BVT_CheckGemBlockerKey: {
        // The keys are gathered before the first is collected, because collecting changes cells
        // and sends events while the scan would still be running.
        std::vector<Cell*> keys;
        ForEachActiveRectCell(board, [&keys](Cell& cell) {
            if (cell.IsGemBlockerKey()) {
                keys.push_back(&cell);
            }
        });
        for (Cell* cell : keys) {
            CollectGemBlockerKey(cell, false);
        }
        CheckEffects();
        break;
    }
    case BoardValueType::BVT_CameraMovedToBoard:
        // While keys are on their way, the arrival of each one runs this check itself, so the
        // camera's move need not.
        if (_keysOnWayToDock <= 0) {
            OnCheckGemBlockers();
        }
        break;
    case BoardValueType::BVT_SaveLevel:
        SaveKeysOnTheirWay();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the colours

ItemType GemBlockerStrategy::GetKeyForBlocker(const Cell& blocker) {
    // Types outside 1 to 4 give None. OnCheckGemBlockers relies on that limit when it uses the
    // type as an array index.
    if (blocker.CellType != CellType::CT_GemBlocker || blocker.GemBlockerType < 1 || blocker.GemBlockerType > 4) {
        return ItemType::None;
    }
    return static_cast<ItemType>(blocker.GemBlockerType + BlockerToKeyItem);
}

ChipType GemBlockerStrategy::GetChipTypeFromKey(ItemType key) {
    switch (key) {
    case ItemType::diamond_gem:
        return ChipType::OrangeGemBlocker;
    case ItemType::circle_gem:
        return ChipType::RedGemBlocker;
    case ItemType::oval_gem:
        return ChipType::GreenGemBlocker;
    // The remaining key, triangle_gem, lands here, as would an item that is no key; callers pass
    // keys only.
    default:
        return ChipType::BlueGemBlocker;
    }
}

ItemType GemBlockerStrategy::GetKeyItemFromCell(const Cell& cell) {
    return cell.IsGemBlockerKey() ? static_cast<ItemType>(static_cast<int>(cell.ChipType) + KeyItemToPiece)
                                  : ItemType::None;
}

// Tells whether a key has nowhere further to fall. The cell below must exist, hold no piece and be
// disabled, and must not be of a kind listed here, such as a crate, fog or iron bars. Above one of
// those the key stays on the board.
bool GemBlockerStrategy::IsGemCellBottom(const MatchBoard& board, const Cell& cell) {
    const Cell* below = board.GetCell(cell.BoardPos.x, cell.BoardPos.y + 1);
    if (!below || below->IsChip() || below->Enabled) {
        return false;
    }
    switch (below->TileType) {
    case TileType::TT_Crate:
    case TileType::TT_Dirt:
    case TileType::TT_TopDirt:
        return false;
    default:
        break;
    }
    switch (below->CellType) {
    case CellType::CT_ItemInRock:
    case CellType::CT_GemBlocker:
    case CellType::CT_IronBars:
    case CellType::CT_Fog:
    case CellType::CT_SpiderWeb:
        return false;
    default:
        return true;
    }
}

// ---------------------------------------------------------------- placement

std::vector<ItemPlacingBatchData> GemBlockerStrategy::ReadPlacementBatches(const rw::board::Mapweave::Map& map) {
    std::vector<ItemPlacingBatchData> batches;
    for (const auto& layer : map.Layers) {
        const std::string& base = layer->NameWithoutIndex;
        // Properties may be absent, and layers with other base names are passed over even if they
        // carry a key request.
        if (!layer->Properties ||
            (base != MatchConsts::CELL_MAIN && base != MatchConsts::CELL_NEW && base != MatchConsts::CELL_HIDDENAREA)) {
            continue;
        }
        ItemPlacingBatchData batch;
        bool asked = false;
        for (const auto& [name, value] : *layer->Properties) {
            if (!name.starts_with(PutGemBlockerKeyPrefix)) {
                continue;
            }
            // Set before the item is checked, so a layer whose requests are all invalid still
            // yields a batch, with an empty item list.
            asked = true;
            const BoardPos position = BracketPosition(name, layer->Name);
            const ItemType item = rw::profile::GameData::GetInventoryItemByString(eng::Cat(value, KeyNameSuffix));
            if (!IsKeyItem(item)) {
                eng::Log::Error(eng::Cat(PlaceErrorText, value, ">"));
                continue;
            }
            batch.ItemsList.push_back({position, item});
        }
        if (asked) {
            // The full name is compared here, not the base name: a hidden-area layer whose name
            // carries an index uses that index instead.
            batch.AreaIndex = layer->Name == MatchConsts::CELL_HIDDENAREA ? HiddenAreaIndex : layer->Index;
            batches.push_back(std::move(batch));
        }
    }
    return batches;
}

void GemBlockerStrategy::PlaceKeys(MatchBoard& board) {
    if (!board.MapData) {
        return;
    }
    _placingJobs = ReadPlacementBatches(*board.MapData);
    if (_placingJobs.empty()) {
        return;
    }
    const rw::profile::UserData* player = Player();
    if (player && player->CurrentLevelNumber == TutorialLevel) {
        if (Cell* cell = board.GetCell(TutorialKeyCell)) {
            // On the tutorial level the first batch gets this one cell as its whole choice, so a
            // freely placed key lands there. Other batches get no cells and their items are
            // skipped with a warning.
            _placingJobs.front().CellsList.push_back(cell);
        }
    } else {
        // The scan order fixes the order of the candidate list, and so which cell a given random
        // number picks.
        for (int x = 0; x < board.MapData->Width; ++x) {
            for (int y = 0; y < board.MapData->Height; ++y) {
                Cell* cell = board.GetCell(x, y);
                // Ice and chained pieces are left out, and so are cells at the bottom, where a key
                // would be collected without having to fall.
                if (!cell || !IsOrdinaryPiece(*cell) || cell->CellType != CellType::CT_Normal || cell->IsIce() ||
                    cell->IsChain() || IsGemCellBottom(board, *cell)) {
                    continue;
                }
                for (ItemPlacingBatchData& batch : _placingJobs) {
                    if (batch.AreaIndex == cell->AreaIndex) {
                        batch.CellsList.push_back(cell);
                    }
                }
            }
        }
    }
    for (ItemPlacingBatchData& batch : _placingJobs) {
        ProcessPlacementBatch(batch);
    }
    _placingJobs.clear();
}

void GemBlockerStrategy::ProcessPlacementBatch(ItemPlacingBatchData& batch) {
    if (!_board) {
        return;
    }
    const rw::profile::UserData* player = Player();
    const bool mirrored = player && player->FlippedLevel;
    const int width = _board->MapData ? _board->MapData->Width : 0;
    for (const PutItemData& data : batch.ItemsList) {
        // Tested before the fixed position, so with no candidates left even an item with a fixed
        // cell is skipped.
        if (batch.CellsList.empty()) {
            eng::Log::Warning(std::string(NotEnoughCellsText));
            continue;
        }
        Cell* cell = nullptr;
        if (data.PredefinedPosition != rw::board::BoardPosZero) {
            BoardPos at = data.PredefinedPosition;
            if (mirrored) {
                // On a map 9 wide, column 2 becomes 9 - 1 - 2 = 6; rows are unchanged. Cells
                // picked from the list are already board positions and need no mirroring.
                at.x = width - 1 - at.x;
            }
            cell = _board->GetCell(at);
            // A fixed cell must be one a piece stands in: anything else would turn a hole, a
            // blocker or a special piece into a key.
            if (!cell || !IsOrdinaryPiece(*cell) || cell->CellType != CellType::CT_Normal) {
                eng::Log::Warning(eng::Cat("GemBlockerStrategy: cannot place ", rw::profile::EnumName(data.Item),
                                           " at ", rw::board::ToString(at), ": no ordinary piece stands there"));
                continue;
            }
        } else {
            cell = batch.CellsList[static_cast<size_t>(_random->Range(0, static_cast<int>(batch.CellsList.size())))];
        }
        // Taken out of this batch's list so that its next free key cannot draw the same cell.
        BoardItemsStrategy::RemoveCellFromList(batch.CellsList, cell->BoardPos);
        cell->ChipType = static_cast<ChipType>(static_cast<int>(data.Item) - KeyItemToPiece);
        cell->UpdateChipObject();
        if (rw::profile::FieldAreaData* area = AreaOf(*cell)) {
            // This count lets Update show hints. It goes down again when the key leaves its cell,
            // not when its collection begins.
            ++area->GemBlockerKeys;
        }
    }
}

// ---------------------------------------------------------------- the key's road

void GemBlockerStrategy::CollectGemBlockerKey(Cell* cell, bool forced) {
    // Collection clears ChipType below, so a second call for the same key ends here. Without
    // force, a key that can still fall is left in place.
    if (!_board || !cell || !cell->IsGemBlockerKey() || (!forced && !IsGemCellBottom(*_board, *cell))) {
        return;
    }
    // Must be read before ChipType is cleared, since the item is worked out from it.
    const ItemType key = GetKeyItemFromCell(*cell);
    if (rw::profile::UserData* player = Player()) {
        // The player owns the key from this moment, though its art is still rising. The entry in
        // _keysRising keeps HasKeyInDock from offering it yet.
        player->GemBlockerItems.push_back(key);
    }
    const eng::Vec3 canvas = _board->ConvertPositionFromLocalToScreenSpace(cell->transform().position());
    cell->ChipType = ChipType::None;
    // The key's art stays in its cell while it rises on the HUD; nothing falls in over it. A
    // blasted key's cell is being emptied by the blast, which owns it.
    if (!forced) {
        cell->Locked = true;
    }
    auto show = std::make_shared<EventData>("OnItemCollectedShowAnimaion");
    show->Set(Keys::x, canvas.x)
        .Set(Keys::y, canvas.y)
        .Set(Keys::item, key)
        .Set(Keys::moveup, false)
        .Set(Keys::count, static_cast<int32_t>(1));
    EventManager::Current().CallOnItemCollectedShowAnimaion(show);
    if (!_board) {
        return; // the broadcast tore the board down
    }
    ++_keysOnWayToDock;
    _keysRising.push_back(key);

    const eng::Handle<Cell> handle(cell);
    // Listed while the cell is locked and still counted in its area; SaveKeysOnTheirWay corrects a
    // save made in that time.
    _leavingCells.push_back(handle);
    After(&cell->gameObject(), KeyLeavesCellDelay, [this, handle] {
        Cell* live = handle.Get();
        if (!live) {
            return;
        }
        if (auto it = std::find(_leavingCells.begin(), _leavingCells.end(), handle); it != _leavingCells.end()) {
            _leavingCells.erase(it);
        }
        // ChipType has been empty since collection began, so the art is brought into line only
        // now. After that the cell can be unlocked and its area refreshed for pieces to fall in.
        live->UpdateChipObject();
        live->Locked = false;
        if (rw::profile::FieldAreaData* area = AreaOf(*live)) {
            --area->GemBlockerKeys;
        }
        _board->SetMustRefresh(live->AreaIndex, rw::board::RefreshType::RT_Normal);
        _board->UpdateBoardStatistic(false);
        // Tested again because the calls just before may have ended the level and cleared the
        // board.
        if (_board) {
            CheckEffects();
        }
    });
    // The screen position is captured by value, so the flight starts where the key was collected
    // even if the cell is gone by then.
    After(&cell->gameObject(), COLLECT_ANIMATION_TIME, [this, handle, key, canvas] {
        StartFlyItemToPanel(handle.Get(), key, canvas, 1);
    });
    SendAnalyticsDropGemOffBoard();
}

void GemBlockerStrategy::StartFlyItemToPanel(Cell* cell, ItemType item, eng::Vec3 position, int count) {
    if (rw::profile::UserData* player = Player()) {
        player->AddObstacleItem(item, count);
    }
    auto data = std::make_shared<EventData>("OnObstacleItemCollectedEvent");
    data->Set(Keys::x, position.x)
        .Set(Keys::y, position.y)
        .Set(Keys::itemName, rw::profile::GameData::GetStringFromInventoryItem(item))
        .Set(Keys::NoScale, true);
    EventManager::Current().CallOnObstacleItemCollectedEvent(data);
    After(cell ? &cell->gameObject() : nullptr, DockArrivalCheckDelay, [this, item] {
        // One entry is removed, not every match, because two keys of the same colour can be rising
        // together.
        if (auto it = std::find(_keysRising.begin(), _keysRising.end(), item); it != _keysRising.end()) {
            _keysRising.erase(it);
        }
        // The counter and the rising list are settled before the check; otherwise HasKeyInDock
        // would still hold this key back.
        _keysOnWayToDock = std::max(0, _keysOnWayToDock - 1);
        OnCheckGemBlockers();
    });
}

bool GemBlockerStrategy::HasKeyInDock(ItemType key) const {
    const rw::profile::UserData* player = Player();
    if (!player) {
        return false;
    }
    const auto held = std::count(player->GemBlockerItems.begin(), player->GemBlockerItems.end(), key);
    const auto rising = std::count(_keysRising.begin(), _keysRising.end(), key);
    // The player's list includes rising keys, so they are taken off: two held with one rising
    // leaves one to use, one held with one rising leaves none.
    return held > rising;
}

bool GemBlockerStrategy::IsOpening(const Cell& blocker) const {
    return std::any_of(_openingBlockers.begin(), _openingBlockers.end(),
                       [&blocker](const eng::Handle<Cell>& h) { return h.Get() == &blocker; });
}

void GemBlockerStrategy::OnCheckGemBlockers() {
    if (!_board) {
        return;
    }
    // One blocker per colour, the last one met; colours in the order they are first met.
    Cell* kept[5] = {};
    std::vector<int> order;
    ForEachActiveAreaCell(*_board, [&](Cell& cell) {
        if (GetKeyForBlocker(cell) == ItemType::None || IsOpening(cell)) {
            return;
        }
        if (!kept[cell.GemBlockerType]) {
            order.push_back(cell.GemBlockerType);
        }
        kept[cell.GemBlockerType] = &cell;
    });
    for (int colour : order) {
        const ItemType key = GetKeyForBlocker(*kept[colour]);
        // A colour already given a key keeps it: a second one would open nothing.
        if (std::find(_keysAtWork.begin(), _keysAtWork.end(), key) != _keysAtWork.end()) {
            continue;
        }
        if (HasKeyInDock(key)) {
            UnlockBlocker(key, *kept[colour]);
            // UnlockBlocker sends an event, and a listener may unbind the board; the remaining
            // colours are then dropped.
            if (!_board) {
                return;
            }
        }
    }
}

void GemBlockerStrategy::UnlockBlocker(ItemType key, Cell& blocker) {
    // Two lists with different ends: a key leaves _keysInFlight when its flight arrives, but stays
    // in _keysAtWork until the opening is complete. Both are filled before the event, so a
    // listener that answers at once finds the key in them.
    _keysAtWork.push_back(key);
    _keysInFlight.push_back(key);
    auto data = std::make_shared<EventData>("OnGemBlockerKeyUsedEvent");
    data->Set(Keys::itemName, rw::profile::GameData::GetStringFromInventoryItem(key))
        .Set(Keys::position, _board->ConvertPositionFromLocalToScreenSpace(blocker.transform().position()))
        .Set(Keys::start_cell, &blocker)
        .Set(Keys::canvas, _board->GetCanvas());
    EventManager::Current().CallOnGemBlockerKeyUsedEvent(data);
    if (rw::profile::UserData* player = Player()) {
        auto& held = player->GemBlockerItems;
        if (auto it = std::find(held.begin(), held.end(), key); it != held.end()) {
            // One key is spent, even if the player holds several of this colour. From here until
            // arrival, _keysInFlight is what a save has to record it.
            held.erase(it);
        }
    }
    // The choice of sound draws from Cosmetic() and not from _random, so it does not shift the
    // sequence that places keys.
    rw::core::MusicManager::playSingleSound(eng::Random::Cosmetic().Range(0, 2) == 0
                                                ? "obstacle gem goes to obstacle_2"
                                                : "obstacle gem goes to obstacle");
    rw::core::MusicManager::playSingleSound("battle board bomb stuns opponent");
}

void GemBlockerStrategy::OnUnlockGemLockersEvent(const rw::core::EventDataPtr& data) {
    if (!_board || !data) {
        return;
    }
    // A missing or unreadable name leaves None, which opens nothing but still goes through the
    // completion step at the end.
    ItemType key = ItemType::None;
    if (const rw::core::EventValue* value = data->Find(Keys::key)) {
        if (auto name = value->TryAs<std::string>()) {
            key = rw::profile::GameData::GetInventoryItemByString(*name);
        }
    }
    Cell* start = nullptr;
    if (const rw::core::EventValue* value = data->Find(Keys::start_cell)) {
        start = value->TryAs<Cell*>().value_or(nullptr);
    }
    // Off the in-flight list before the blockers open, so a save made from now on does not give
    // the key back.
    if (auto it = std::find(_keysInFlight.begin(), _keysInFlight.end(), key); it != _keysInFlight.end()) {
        _keysInFlight.erase(it);
    }
    if (IsKeyItem(key)) {
        TryUnlockBlockersWithKey(key, start);
        SendAnalyticsUnlockGemBlocker();
    }
    // Every flight's end completes its key's work, whether it found blockers or not.
    After(nullptr, UnlockCompletedDelay, [this, key] { OnGemsUnlockCompleted(key); });
}

// One key opens the blockers of its colour across the active area's rectangle, not just the one it
// flew to. They go one after another, nearest to the start cell first.
void GemBlockerStrategy::TryUnlockBlockersWithKey(ItemType key, Cell* startCell) {
    if (!_board) {
        return;
    }
    std::vector<Cell*> blockers;
    ForEachActiveAreaCell(*_board, [&](Cell& cell) {
        if (GetKeyForBlocker(cell) == key && !IsOpening(cell)) {
            blockers.push_back(&cell);
        }
    });
    if (blockers.empty()) {
        return;
    }
    // Without a start cell the first blocker in scan order serves as the origin.
    const BoardPos origin = startCell ? startCell->BoardPos : blockers.front()->BoardPos;
    // The sort is stable, so blockers at equal distance keep their scan order, row by row.
    std::stable_sort(blockers.begin(), blockers.end(), [origin](const Cell* a, const Cell* b) {
        return rw::board::DistanceTo(a->BoardPos, origin) < rw::board::DistanceTo(b->BoardPos, origin);
    });
    const ChipType keyPiece = GetChipTypeFromKey(key);
    const std::weak_ptr<bool> life = _life;
    for (size_t i = 0; i < blockers.size(); ++i) {
        const eng::Handle<Cell> handle(blockers[i]);
        // Marked now although the blow comes later: until then the cell still reads as a blocker,
        // and another check would pick it for a second key.
        _openingBlockers.push_back(handle);
        const float step = static_cast<float>(i);
        // The steps are staggered by index: the third blocker, i = 2, blows at FirstBlowDelay + 2
        // * BlowInterval and shows its key at 2 * SpawnKeyInterval. These actions sit in the
        // board's queue and do not go through After, so they test _life themselves before using
        // this object.
        _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this, life, handle] {
                if (Cell* live = handle.Get(); live && !life.expired()) {
                    BlowBlocker(*live);
                }
            },
            FirstBlowDelay + BlowInterval * step));
        _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this, life, handle, keyPiece] {
                if (Cell* live = handle.Get(); live && !life.expired()) {
                    SpawnKeyInBlocker(keyPiece, *live);
                }
            },
            SpawnKeyInterval * step));
    }
}

void GemBlockerStrategy::BlowBlocker(Cell& blocker) {
    if (!_board) {
        return;
    }
    _board->AddParalelAction(std::make_shared<rw::board::GetTileAction>(*_board, &blocker));
    // The board is captured directly, and the live token vouches for it: once OnUnInit or another
    // OnInit has run, the refresh is skipped.
    MatchBoard* board = _board;
    const int area = blocker.AreaIndex;
    const std::weak_ptr<bool> life = _life;
    _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
        [board, area, life] {
            if (!life.expired()) {
                board->SetMustRefresh(area, rw::board::RefreshType::RT_Normal);
            }
        },
        BlowRefreshDelay));
}

void GemBlockerStrategy::SpawnKeyInBlocker(ChipType keyPiece, Cell& blocker) {
    eng::GameObject* art = blocker.BlockerObject.Get();
    if (!art) {
        return;
    }
    // The lock shows open with its key in it while it fades.
    if (_openingTexture.IsValid()) {
        if (auto* renderer = art->GetComponent<eng::SpriteRenderer>()) {
            renderer->sprite.texture = _openingTexture;
        }
    }
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        cache->InstantiateChipObject(keyPiece, art);
    }
}

void GemBlockerStrategy::OnGemsUnlockCompleted(ItemType key) {
    if (auto it = std::find(_keysAtWork.begin(), _keysAtWork.end(), key); it != _keysAtWork.end()) {
        _keysAtWork.erase(it);
    }
    // With two colours at work, the first to finish leaves the flag alone and the second clears
    // it.
    if (_board && _keysAtWork.empty()) {
        _board->MatchBoardData().IsGemsWorks = false;
    }
}

// Completes a save made while keys are between places. It edits the saved copy and leaves the live
// cells and counts as they are, so the cells and areas must already be in that copy; those that
// are not found are skipped.
void GemBlockerStrategy::SaveKeysOnTheirWay() {
    rw::profile::UserData* player = Player();
    if (!player) {
        return;
    }
    rw::profile::SavedLevelData& saved = player->SavedLevelData;
    // UnlockBlocker has already taken these from the player's list, so without this a save during
    // the flight would lose them.
    saved.CollectedGemBlockerItems.insert(saved.CollectedGemBlockerItems.end(), _keysInFlight.begin(),
                                          _keysInFlight.end());
    for (const eng::Handle<Cell>& handle : _leavingCells) {
        const Cell* cell = handle.Get();
        if (!cell) {
            continue;
        }
        if (saved.Cells.ContainsKey(cell->GetUniqueId())) {
            // The step that unlocks the cell is a pending call that is not part of the save; a
            // cell stored as locked would stay so after loading.
            saved.Cells[cell->GetUniqueId()].Locked = false;
        }
        auto& areas = saved.BoardData.AreaData;
        if (areas.ContainsKey(cell->AreaIndex)) {
            int& keys = areas[cell->AreaIndex].GemBlockerKeys;
            // The key has left but its count has not yet gone down. Two leaving cells in an area
            // saved with 3 keys bring it to 1, and the count stops at zero.
            keys = std::max(0, keys - 1);
        }
    }
}

// ---------------------------------------------------------------- falling-arrow hints

void GemBlockerStrategy::Update(MatchBoard& board, float dt) {
    // Runs before the key test, so hints still end on time after the last key of the area has
    // gone.
    _actionWorker.UpdateActions(dt);
    const rw::profile::FieldAreaData* area = board.MatchBoardData().ActiveAreaData();
    if (!area || area->GemBlockerKeys <= 0) {
        return;
    }
    _gemsEffectTimer += dt;
    if (_gemsEffectTimer < GEMS_EFFECT_DELAY) {
        return;
    }
    _gemsEffectTimer = 0.0f;
    ForEachActiveRectCell(board, [this](Cell& cell) {
        if (!cell.IsGemBlockerKey()) {
            return;
        }
        const eng::Handle<Cell> handle(&cell);
        // No token is needed here: the worker belongs to this object and is emptied in OnInit and
        // OnUnInit. The delay is the current one, zero on the first pass and HintCycle later.
        _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this, handle] {
                if (Cell* live = handle.Get()) {
                    CreateEffectForGem(*live);
                }
            },
            GEMS_EFFECT_DELAY));
    });
    GEMS_EFFECT_DELAY = HintCycle;
}

bool GemBlockerStrategy::HasHint(const Cell& cell) const {
    return std::any_of(_cellsWithEffects.begin(), _cellsWithEffects.end(),
                       [&cell](const Hint& h) { return h.cell.Get() == &cell; });
}

void GemBlockerStrategy::CreateEffectForGem(Cell& keyCell) {
    // Tested again because this runs from a delayed action, and the key may have been collected
    // meanwhile.
    if (!_board || !keyCell.IsGemBlockerKey()) {
        return;
    }
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    for (int dy = 1; dy <= HintReach; ++dy) {
        Cell* cell = _board->GetCell(keyCell.BoardPos.x, keyCell.BoardPos.y + dy);
        // The walk downwards ends at the first cell that cannot take a hint, so the hints form an
        // unbroken run beneath the key. A cell hinted already ends it too, which keeps effects
        // from piling up.
        if (!cell || cell->IsBorder() || cell->IsBlocker() || cell->IsGemBlockerKey() || HasHint(*cell)) {
            break;
        }
        eng::GameObject* effect = cache ? cache->InstantiateBoardEffect(HintEffect, &cell->gameObject()) : nullptr;
        // The cell is recorded even when no effect could be made; it then counts as hinted until
        // HintLife is over.
        _cellsWithEffects.push_back({eng::Handle<Cell>(cell), eng::Handle<eng::GameObject>(effect)});
        const eng::Handle<Cell> handle(cell);
        _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [this, handle] {
                if (Cell* live = handle.Get()) {
                    RemoveCellWithEffect(*live);
                }
            },
            HintLife));
    }
}

void GemBlockerStrategy::RemoveCellWithEffect(Cell& cell) {
    auto it = std::find_if(_cellsWithEffects.begin(), _cellsWithEffects.end(),
                           [&cell](const Hint& h) { return h.cell.Get() == &cell; });
    if (it == _cellsWithEffects.end()) {
        return;
    }
    if (eng::GameObject* effect = it->effect.Get()) {
        SpeedUpParticles(*effect, HintFadeSpeedUp);
        eng::Tweens::DelayedCall(HintFadeTime, [effect] { eng::Engine::Current().Destroy(effect); }).SetTarget(effect);
    }
    // The entry goes at once while the effect fades for HintFadeTime longer, so the cell can take
    // a new hint in the meantime.
    _cellsWithEffects.erase(it);
}

// Removes hints that no longer have a key above them, for instance after the key has fallen past
// or been collected.
void GemBlockerStrategy::CheckEffects() {
    if (!_board) {
        return;
    }
    // Dead cells are dropped first, because the loop below uses the pointers without testing them.
    std::erase_if(_cellsWithEffects, [](const Hint& h) { return !h.cell.Get(); });
    // Gathered separately, since RemoveCellWithEffect erases from the very list being walked.
    std::vector<Cell*> orphans;
    for (const Hint& hint : _cellsWithEffects) {
        Cell* cell = hint.cell.Get();
        bool keyAbove = false;
        // Looks up as far as CreateEffectForGem reaches down and stops at row 0. A hint in row 6
        // with a key in row 4 finds it at dy = 2, if HintReach allows; what lies between is not
        // examined.
        for (int dy = 1; dy <= HintReach && cell->BoardPos.y - dy >= 0 && !keyAbove; ++dy) {
            const Cell* above = _board->GetCell(cell->BoardPos.x, cell->BoardPos.y - dy);
            keyAbove = above && above->IsGemBlockerKey();
        }
        if (!keyAbove) {
            orphans.push_back(cell);
        }
    }
    for (Cell* cell : orphans) {
        RemoveCellWithEffect(*cell);
    }
}

// ---------------------------------------------------------------- helpers

void GemBlockerStrategy::SendAnalyticsDropGemOffBoard() {
    // Sent on the tutorial level only, and skipped when there is no player.
    if (rw::profile::UserData* player = Player(); player && player->CurrentLevelNumber == TutorialLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0012_020_drop_gem_off_board);
    }
}

void GemBlockerStrategy::SendAnalyticsUnlockGemBlocker() {
    if (rw::profile::UserData* player = Player(); player && player->CurrentLevelNumber == TutorialLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0012_030_unlock_gem_blocker);
    }
}

// Null without a board and also once the session is retired, so callers test the result each time
// instead of keeping it.
rw::profile::UserData* GemBlockerStrategy::Player() const {
    return _board && !_board->Session().IsRetired() ? _board->Session().Player() : nullptr;
}

// The pointer leads to the board's own record, so changes to its key count take effect directly;
// null means the area has no data.
rw::profile::FieldAreaData* GemBlockerStrategy::AreaOf(const Cell& cell) const {
    if (!_board) {
        return nullptr;
    }
    auto& areas = _board->MatchBoardData().AreaData;
    return areas.ContainsKey(cell.AreaIndex) ? &areas[cell.AreaIndex] : nullptr;
}

void GemBlockerStrategy::After(eng::GameObject* host, float seconds, std::function<void()> step) {
    const std::weak_ptr<bool> life = _life;
    auto call = eng::Tweens::DelayedCall(seconds, [this, life, step = std::move(step)] {
        // The token is tested before _board, and the order matters: if this object has been
        // destroyed, its token is gone too, and reading _board would touch freed memory. The token
        // is the one current when the step was scheduled, so a later level does not revive old
        // steps.
        if (!life.expired() && _board) {
            step();
        }
    });
    if (host) {
        call.SetTarget(host);
    }
}

} // namespace rw::rules
