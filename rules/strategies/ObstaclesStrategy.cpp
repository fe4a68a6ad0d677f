#include "rules/strategies/BoardArtLooks.h"
#include "rules/strategies/ObstaclesStrategy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/strategies/ObstaclesData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::board::CellAttribute;
using rw::profile::CellType;
using rw::profile::TileType;
namespace Keys = rw::core::EventKeys;

// The board's cells row by row, for one scan.
std::vector<Cell*> AllCells(const MatchBoard& board) {
    const rw::board::CellGrid grid = board.Cells();
    return std::vector<Cell*>(grid.cells, grid.cells + grid.count);
}

bool IsOpenable(const Cell& cell) {
    return cell.TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair) && !cell.IsBorder() &&
           cell.TileType != TileType::TT_None && cell.TileType != TileType::TT_Normal_1;
}

// The effect object and everything beneath it draw on the obstacles' layer, above the art.
void SortEffect(eng::GameObject& object, int parentOrder) {
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
        sprite->sortingLayerName = std::string(ObstaclesStrategy::EffectsSortingLayer);
        sprite->sortingOrder += parentOrder;
    }
    if (auto* particles = object.GetComponent<eng::ParticleSystem>()) {
        particles->sortingLayerName = std::string(ObstaclesStrategy::EffectsSortingLayer);
        particles->sortingOrder += parentOrder;
    }
    for (eng::GameObject* child : object.children()) {
        SortEffect(*child, parentOrder);
    }
}

std::shared_ptr<EventData> Payload(const char* name) {
    return std::make_shared<EventData>(name);
}

} // namespace

ObstaclesStrategy::ObstaclesStrategy(eng::GameObject* boardObject) : _boardObject(boardObject) {}

ObstaclesStrategy::~ObstaclesStrategy() {
    Unsubscribe();
    SwitchUiClicks(true);
}

void ObstaclesStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void ObstaclesStrategy::OnLevelComplete(MatchBoard&) {}

void ObstaclesStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    const rw::profile::UserData* player = board.Session().Player();
    _isFlipped = player && player->FlippedLevel;
    Subscribe();
    BuildObstacles();
}

void ObstaclesStrategy::OnUnInit() {
    Unsubscribe();
    // The step that gives the clicks back dies with the queue: give them back now.
    SwitchUiClicks(true);
    _actionWorker.ResetActions();
    _board = nullptr;
}

void ObstaclesStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    using S = ObstaclesStrategy;
    EventManager::OnCompletePuzzleEvent += MethodContainer(this, &S::OnCompletePuzzleEvent);
    EventManager::OnObstacleItemUsedEvent += MethodContainer(this, &S::OnObstacleItemUsedEvent);
    EventManager::OnHideObstaclePopupEvent += MethodContainer(this, &S::OnHideObstaclePopupEvent);
    EventManager::OnPlayObstacleUnlockAnimEvent += MethodContainer(this, &S::OnPlayObstacleUnlockAnimEvent);
    EventManager::OnObstacleMoveButtonClickedEvent += MethodContainer(this, &S::OnObstacleMoveButtonClickedEvent);
    EventManager::OnAreaClickedEvent += MethodContainer(this, &S::OnAreaClicked);
    EventManager::OnMinigameCanceled += MethodContainer(this, &S::OnMinigameCanceled);
    EventManager::OnObstacleItemCollectedEvent += MethodContainer(this, &S::OnObstacleItemCollected);
    EventManager::OnMoveToBoardEvent += MethodContainer(this, &S::OnObstacleItemCollected);
    EventManager::OnObstacleItemSaveLoadEvent += MethodContainer(this, &S::OnObstacleItemSaveLoad);
    EventManager::OnShowLevelTilesClearedNotify += MethodContainer(this, &S::OnShowLevelTilesClearedNotify);
    EventManager::OnHideObstacleMoveButtonEvent += MethodContainer(this, &S::OnHideObstacleMoveButtonEvent);
    EventManager::FinishLevelAnimBeforeStartEvent += MethodContainer(this, &S::OnAllGoldTilesCleared);
    EventManager::OnGoldClearedAnimationFinishedEvent +=
        MethodContainer(this, &S::OnGoldClearedAnimationFinishedEvent);
    const rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    const int level = player ? player->CurrentLevelNumber : 0;
    _tutorialSubscribed = level >= 3 && level <= 10;
    if (_tutorialSubscribed) {
        EventManager::OnTutorialStarted += MethodContainer(this, &S::OnTutorialStarted);
        EventManager::OnTutorialsQueueIsEmpty += MethodContainer(this, &S::OnTutorialsCompleted);
    }
}

void ObstaclesStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    using S = ObstaclesStrategy;
    EventManager::OnCompletePuzzleEvent -= MethodContainer(this, &S::OnCompletePuzzleEvent);
    EventManager::OnObstacleItemUsedEvent -= MethodContainer(this, &S::OnObstacleItemUsedEvent);
    EventManager::OnHideObstaclePopupEvent -= MethodContainer(this, &S::OnHideObstaclePopupEvent);
    EventManager::OnPlayObstacleUnlockAnimEvent -= MethodContainer(this, &S::OnPlayObstacleUnlockAnimEvent);
    EventManager::OnObstacleMoveButtonClickedEvent -= MethodContainer(this, &S::OnObstacleMoveButtonClickedEvent);
    EventManager::OnAreaClickedEvent -= MethodContainer(this, &S::OnAreaClicked);
    EventManager::OnMinigameCanceled -= MethodContainer(this, &S::OnMinigameCanceled);
    EventManager::OnObstacleItemCollectedEvent -= MethodContainer(this, &S::OnObstacleItemCollected);
    EventManager::OnMoveToBoardEvent -= MethodContainer(this, &S::OnObstacleItemCollected);
    EventManager::OnObstacleItemSaveLoadEvent -= MethodContainer(this, &S::OnObstacleItemSaveLoad);
    EventManager::OnShowLevelTilesClearedNotify -= MethodContainer(this, &S::OnShowLevelTilesClearedNotify);
    EventManager::OnHideObstacleMoveButtonEvent -= MethodContainer(this, &S::OnHideObstacleMoveButtonEvent);
    EventManager::FinishLevelAnimBeforeStartEvent -= MethodContainer(this, &S::OnAllGoldTilesCleared);
    EventManager::OnGoldClearedAnimationFinishedEvent -=
        MethodContainer(this, &S::OnGoldClearedAnimationFinishedEvent);
    if (_tutorialSubscribed) {
        _tutorialSubscribed = false;
        EventManager::OnTutorialStarted -= MethodContainer(this, &S::OnTutorialStarted);
        EventManager::OnTutorialsQueueIsEmpty -= MethodContainer(this, &S::OnTutorialsCompleted);
    }
}

// ---------------------------------------------------------------- lookups

ObstaclesStrategy::Obstacle* ObstaclesStrategy::Find(int id) {
    if (!_board) {
        return nullptr;
    }
    auto& data = _board->MatchBoardData().ObstaclesData;
    for (size_t i = 0; i < data.Keys().size(); ++i) {
        if (data.Keys()[i] == id) {
            return &data.Values()[i];
        }
    }
    return nullptr;
}

const ObstaclesStrategy::Obstacle* ObstaclesStrategy::Find(int id) const {
    return const_cast<ObstaclesStrategy*>(this)->Find(id);
}

bool ObstaclesStrategy::IsPortal(const Obstacle& obstacle) const {
    return obstacle.Type == Obstacle::PortalType;
}

eng::GameObject* ObstaclesStrategy::CentreArt(const Obstacle& obstacle) const {
    const Cell* cell = _board ? _board->GetCell(obstacle.Center) : nullptr;
    if (!cell) {
        return nullptr;
    }
    if (eng::GameObject* art = cell->GetObjectFromLayer(ArtLayerPrefix)) {
        return art;
    }
    return cell->CellObject.Get();
}

std::set<int> ObstaclesStrategy::GetObstaclesInArea(int areaIndex) const {
    std::set<int> ids;
    if (!_board) {
        return ids;
    }
    for (const Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        if (obstacle.ConnectedAreas.count(areaIndex)) {
            ids.insert(obstacle.Id);
        }
    }
    return ids;
}

int ObstaclesStrategy::GetObstacleIdByCell(const Cell* cell) const {
    if (!cell || !_board) {
        return -1;
    }
    for (const Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        for (const auto& handle : obstacle.Cells) {
            const Cell* own = handle.Get();
            if (own && own->BoardPos == cell->BoardPos) {
                return obstacle.Id;
            }
        }
    }
    return -1;
}

// ---------------------------------------------------------------- building

void ObstaclesStrategy::BuildObstacles() {
    MatchBoard& board = *_board;
    auto& obstacles = board.MatchBoardData().ObstaclesData;
    obstacles.Clear();
    rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }

    // 1. One record per obstacle or portal layer that names its type on a tile.
    for (const auto& layer : map->Layers) {
        if (layer->NameWithoutIndex != "Obstacle" && layer->NameWithoutIndex != "Portal") {
            continue;
        }
        const auto* tiles = dynamic_cast<const rw::board::Mapweave::TileLayer*>(layer.get());
        if (!tiles) {
            continue;
        }
        Obstacle obstacle;
        bool typed = false;
        for (int x = 0; x < tiles->Width; ++x) {
            for (int y = 0; y < tiles->Height; ++y) {
                const rw::board::Mapweave::Tile* tile = tiles->Tiles(x, y);
                if (tile && tile->HasProperty("obstacletype")) {
                    obstacle.Type = tile->GetPropertyAsString("obstacletype");
                    obstacle.CellPosWithType = {_isFlipped ? map->Width - 1 - x : x, y};
                    typed = true;
                }
            }
        }
        if (!typed) {
            continue;
        }
        obstacle.Id = IsPortal(obstacle) ? layer->GetPropertyAsInt("gemsareaindex") + PortalIdBase : layer->Index;
        obstacle.Required = layer->GetPropertyAsString("unlockaction");
        obstacles.Set(obstacle.Id, std::move(obstacle));
    }

    // 2. What the data file says of each type (read only for a map that has obstacles).
    const std::vector<ObstacleTypeData> types = obstacles.Count() > 0 ? ObstaclesData::Load() : std::vector<ObstacleTypeData>{};
    for (const ObstacleTypeData& type : types) {
        for (Obstacle& obstacle : obstacles.Values()) {
            if (obstacle.Type != type.Type) {
                continue;
            }
            obstacle.Required = type.Required;
            obstacle.Item = type.ItemName;
            obstacle.UnlockSound = type.UnlockSound;
            obstacle.ParticlesData.insert(obstacle.ParticlesData.end(), type.Particles.begin(), type.Particles.end());
        }
    }

    // 3. The opened look of every obstacle sits in a second atlas at the same rectangles.
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        if (auto atlas = cache->GetAtlas(OpenedAtlas)) {
            _openedObstaclesTexture = atlas->AtlasTexture;
        }
    }

    // 4. The cells of each obstacle and the areas it joins.
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || !cell->ContainsObstacleArt) {
                continue;
            }
            Obstacle* obstacle = Find(cell->Obstacleid);
            if (!obstacle) {
                eng::Log::Warning(eng::Cat(StrayArtText, rw::board::ToString(cell->BoardPos), " (obstacle id ",
                                           cell->Obstacleid, "); the cell is left out"));
                continue;
            }
            obstacle->Cells.emplace_back(cell);
            const int area = cell->AreaIndex;
            if (!cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible) && area >= 0) {
                obstacle->ConnectedAreas.insert(area);
                if (obstacle->UnlockedFromArea == -1 || (area < obstacle->UnlockedFromArea && area != obstacle->Id)) {
                    obstacle->UnlockedFromArea = area;
                }
            }
        }
    }

    // 5. Centres, padlocks and effects.
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    for (Obstacle& obstacle : obstacles.Values()) {
        int minX = static_cast<int>(board.BoardSize.x), minY = static_cast<int>(board.BoardSize.y);
        int maxX = 0, maxY = 0;
        for (const auto& handle : obstacle.Cells) {
            const Cell* cell = handle.Get();
            if (!cell || (IsPortal(obstacle) && cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible))) {
                continue;
            }
            minX = std::min(minX, cell->BoardPos.x);
            minY = std::min(minY, cell->BoardPos.y);
            maxX = std::max(maxX, cell->BoardPos.x);
            maxY = std::max(maxY, cell->BoardPos.y);
        }
        const float cx = static_cast<float>(minX) + static_cast<float>(maxX - minX) / 2.0f;
        const float cy = static_cast<float>(minY) + static_cast<float>(maxY - minY) / 2.0f;
        const auto mirrored = [&](BoardPos pos) {
            const Cell* cell = board.GetCell(pos);
            const eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
            return art && art->transform().localScale.x < 0;
        };
        const BoardPos probe{static_cast<int>(std::ceil(cx)), static_cast<int>(std::ceil(cy))};
        obstacle.Center = mirrored(probe) ? BoardPos{static_cast<int>(std::floor(cx)), static_cast<int>(std::floor(cy))}
                                          : BoardPos{static_cast<int>(std::ceil(cx)), static_cast<int>(std::floor(cy))};
        obstacle.Flipped = mirrored(obstacle.Center);

        const bool locked = obstacle.Required == "Item" || obstacle.Required == "Puzzle";
        const rw::profile::FieldAreaData* from = nullptr;
        auto& areas = board.MatchBoardData().AreaData;
        if (obstacle.UnlockedFromArea >= 0 && areas.ContainsKey(obstacle.UnlockedFromArea)) {
            from = &areas[obstacle.UnlockedFromArea];
        }
        if (locked && !from) {
            eng::Log::Warning(eng::Cat(NoAreaText, obstacle.Id));
        } else if (locked && cache) {
            eng::GameObject* lock = cache->InstantiateBoardEffect(LockTemplate, board.EffectsContainer.Get());
            if (lock) {
                lock->transform().SetPosition(GetBestVisibleOBCellForLock(board, obstacle.Id, from->Center));
                lock->SetActive(false);
                obstacle.LockedButton = lock;
                _effects[obstacle.Id] = lock->GetComponentInChildren<eng::ParticleSystem>(true);
            }
        }
        AddLockedParticles(obstacle);
    }

    // 6. The obstacles bordering the start area show; their padlocks with them.
    CheckUnlockedAreaForObstacles(0);
    ShowPadlocksOfShownObstacles();
}

void ObstaclesStrategy::ShowPadlocksOfShownObstacles() {
    for (Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        eng::GameObject* lock = obstacle.LockedButton.Get();
        const eng::GameObject* art = CentreArt(obstacle);
        if (lock && art && art->activeSelf()) {
            lock->SetActive(true);
        }
    }
}

void ObstaclesStrategy::ShowPadlocksOpenedFrom(int area) {
    if (!_board) {
        return;
    }
    for (Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        if (eng::GameObject* lock = obstacle.LockedButton.Get(); lock && obstacle.UnlockedFromArea == area) {
            lock->SetActive(true);
        }
    }
}

void ObstaclesStrategy::DestroyPadlock(Obstacle& obstacle) {
    if (eng::GameObject* lock = obstacle.LockedButton.Get()) {
        eng::Engine::Current().Destroy(lock);
    }
    obstacle.LockedButton.Reset();
    _effects.erase(obstacle.Id);
    RemoveArrow(obstacle.Id);
}

void ObstaclesStrategy::RestoreSaved() {
    MatchBoard& board = *_board;
    const rw::profile::UserData* player = board.Session().Player();
    if (!player) {
        return;
    }
    const auto& saved = player->SavedLevelData.BoardData;
    for (int id : saved.OpenedObstacles) {
        Obstacle* obstacle = Find(id);
        if (!obstacle) {
            continue;
        }
        SwapUnlockedTexture(*obstacle, false);
        obstacle->Unlocked = true;
        DestroyPadlock(*obstacle);
        for (const auto& handle : obstacle->Cells) {
            if (Cell* cell = handle.Get()) {
                if (eng::GameObject* art = cell->CellObject.Get()) {
                    art->SetActive(true);
                }
                cell->Visible = true;
                cell->UpdateVisible(false);
            }
        }
        for (Cell* cell : AllCells(board)) {
            if (cell && cell->AreaIndex == id) {
                cell->Visible = true;
                cell->UpdateVisible(false);
            }
        }
        RemoveUnNeadedLockedParticles(*obstacle, false);
        AddUnlockedParticles(*obstacle, false);
        UnlockLockedArea(id, id % PortalIdBase, false, true, true);
        auto data = Payload("OnAreaUnlockedEvent");
        data->Set(Keys::area, id % PortalIdBase);
        data->Set(Keys::force, true);
        EventManager::Current().CallOnAreaUnlockedEvent(data);
    }
    for (int id : saved.BlockedByMinigameObstacles) {
        if (Obstacle* obstacle = Find(id)) {
            obstacle->BlockedByMinigame = true;
        }
    }
    ShowPadlocksOfShownObstacles();
}

// ---------------------------------------------------------------- areas and art

void ObstaclesStrategy::CheckUnlockedAreaForObstacles(int areaIndex) {
    if (!_board) {
        return;
    }
    for (int id : GetObstaclesInArea(areaIndex)) {
        for (Cell* cell : AllCells(*_board)) {
            if (!cell || cell->Obstacleid != id) {
                continue;
            }
            if (eng::GameObject* art = cell->CellObject.Get()) {
                art->SetActive(true);
            }
            if (cell->AreaIndex == areaIndex) {
                cell->Visible = true;
                cell->UpdateVisible(false);
            }
        }
        const Obstacle* obstacle = Find(id);
        if (obstacle && IsPortal(*obstacle)) {
            After(0.01f, [this, id] {
                if (_board) {
                    _board->SetBoardValue(BoardValueType::BVT_ShowPortalSlots, id, 0, rw::board::BoardPosZero);
                }
            });
        }
    }
}

void ObstaclesStrategy::UnlockLockedArea(int obstacleId, int areaId, bool animated, bool dontUpdateMinimap,
                                         bool visible) {
    if (!_board) {
        return;
    }
    MatchBoard& board = *_board;
    const int active = board.MatchBoardData().ActiveArea;
    if (Obstacle* obstacle = Find(obstacleId)) {
        for (const auto& handle : obstacle->Cells) {
            Cell* cell = handle.Get();
            if (!cell || !IsOpenable(*cell)) {
                continue;
            }
            cell->Locked = false;
            cell->Enabled = true;
            cell->Visible = true;
            if (visible && cell->AreaIndex != active) {
                cell->UpdateVisible(animated);
            }
            if (cell->IsBlocker()) {
                cell->Enabled = false;
                cell->CellType = CellType::CT_Crate;
            }
        }
    }
    for (Cell* cell : AllCells(board)) {
        if (cell && cell->AreaIndex == areaId) {
            cell->Locked = false;
            cell->Visible = true;
            if (visible) {
                cell->UpdateVisible(false);
            }
        }
    }
    board.SetMustRefresh(-1, rw::board::RefreshType::RT_Normal);
    if (visible) {
        CheckUnlockedAreaForObstacles(areaId);
    }
    board.SetBoardValue(BoardValueType::BVT_NewAreaUnlocked, areaId, 0, rw::board::BoardPosZero);
    if (!dontUpdateMinimap) {
        auto data = Payload("OnAreaUnlockedEvent");
        data->Set(Keys::area, areaId);
        data->Set(Keys::setcurrent, true);
        EventManager::Current().CallOnAreaUnlockedEvent(data);
    }
}

void ObstaclesStrategy::SwapUnlockedTexture(Obstacle& obstacle, bool animated) {
    for (const auto& handle : obstacle.Cells) {
        Cell* cell = handle.Get();
        eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
        auto* renderer = art ? art->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (!renderer || !renderer->sprite.IsValid()) {
            continue;
        }
        if (animated) {
            // The closed look fades out over the opened one.
            FadeOutOldLook(*art, *renderer, OpenedArtFadeTime, 0);
        }
        if (_openedObstaclesTexture.IsValid()) {
            renderer->sprite.texture = _openedObstaclesTexture;
            renderer->sprite.pivot = {0.5f, 0.5f};
        }
    }
}

void ObstaclesStrategy::AddLockedParticles(Obstacle& obstacle) {
    AddParticles(obstacle, true);
}

void ObstaclesStrategy::AddUnlockedParticles(Obstacle& obstacle, bool) {
    AddParticles(obstacle, false);
}

// The obstacle's effects of one phase (those shown while locked, or the others), under the art
// of its centre cell.
void ObstaclesStrategy::AddParticles(Obstacle& obstacle, bool locked) {
    eng::GameObject* parent = CentreArt(obstacle);
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    if (!parent || !cache) {
        return;
    }
    const auto* art = parent->GetComponent<eng::SpriteRenderer>();
    for (const auto& entry : obstacle.ParticlesData) {
        if (entry.Locked != locked) {
            continue;
        }
        if (eng::GameObject* effect = cache->InstantiateBoardEffect(entry.Name, parent)) {
            effect->SetName(entry.Name);
            effect->transform().localPosition = {entry.X, entry.Y, 0};
            SortEffect(*effect, art ? art->sortingOrder : 0);
            effect->transform().localScale = eng::Vec3::One();
        }
    }
}

void ObstaclesStrategy::RemoveUnNeadedLockedParticles(Obstacle& obstacle, bool) {
    eng::GameObject* parent = CentreArt(obstacle);
    if (!parent) {
        return;
    }
    const std::vector<eng::GameObject*> children = parent->children();
    for (eng::GameObject* child : children) {
        for (const auto& entry : obstacle.ParticlesData) {
            if (entry.Locked && !entry.Unlocked && child->name() == entry.Name) {
                child->SetActive(false);
                eng::Engine::Current().Destroy(child);
                break;
            }
        }
    }
}

BoardPos ObstaclesStrategy::GetCellToShowMoveButton(const Obstacle& obstacle, BoardPos corner) const {
    if (corner == BoardPos{0, 0}) {
        return obstacle.Center;
    }
    int best = 0;
    BoardPos found = obstacle.Center;
    for (const auto& handle : obstacle.Cells) {
        const Cell* cell = handle.Get();
        if (!cell || cell->Enabled || cell->BlockerObject || cell->ChipType != rw::profile::ChipType::None ||
            cell->AreaIndex < 0 || !cell->DisabledByObstacle) {
            continue;
        }
        const int dx = cell->BoardPos.x - obstacle.Center.x;
        const int dy = cell->BoardPos.y - obstacle.Center.y;
        const int sx = corner.x != 0 ? -100 * corner.x * dx : -10 * std::abs(dx);
        const int sy = corner.y != 0 ? -100 * corner.y * dy : -10 * std::abs(dy);
        if (sx + sy > best) {
            best = sx + sy;
            found = cell->BoardPos;
        }
    }
    return found;
}

eng::Vec3 ObstaclesStrategy::GetBestVisibleOBCellForLock(MatchBoard& board, int obstacleId, BoardPos a) const {
    const Obstacle* obstacle = Find(obstacleId);
    if (!obstacle) {
        return {};
    }
    const BoardPos c = obstacle->Center;
    const auto side = [](int centre, int area) { return std::abs(area - centre) <= 3 ? 0 : (centre > area ? 1 : -1); };
    const int sx = side(c.x, a.x);
    const int sy = side(c.y, a.y);
    const BoardPos p = GetCellToShowMoveButton(*obstacle, {sx, sy});
    const Cell* cell = board.GetCell(p);
    const eng::Vec3 at = cell ? cell->transform().position() : eng::Vec3{};
    eng::Vec3 lock{at.x + 0.62f * static_cast<float>(sx), at.y - 0.32f * static_cast<float>(sy), at.z};

    // The centre cell of an even-sized body is a cell beside its middle, and the step above
    // points away from the area; on a narrow body the two together put the padlock on the far
    // half. So: on an axis the area does not face, the padlock takes the body's middle; on a
    // facing axis it may come in from the near edge but never past the middle.
    bool any = false;
    eng::Vec3 low{}, high{};
    for (const auto& handle : obstacle->Cells) {
        const Cell* body = handle.Get();
        if (!body || body->TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible)) {
            continue;
        }
        const eng::Vec3 w = body->transform().position();
        low = any ? eng::Vec3{std::min(low.x, w.x), std::min(low.y, w.y), 0} : w;
        high = any ? eng::Vec3{std::max(high.x, w.x), std::max(high.y, w.y), 0} : w;
        any = true;
    }
    if (!any) {
        return lock;
    }
    const float midX = (low.x + high.x) / 2.0f;
    const float midY = (low.y + high.y) / 2.0f;
    // Board x grows with world x; board y grows as world y falls.
    lock.x = sx == 0 ? midX : (sx > 0 ? std::min(lock.x, midX) : std::max(lock.x, midX));
    lock.y = sy == 0 ? midY : (sy > 0 ? std::max(lock.y, midY) : std::min(lock.y, midY));
    return lock;
}

bool ObstaclesStrategy::IsNeighbourCellsObstacles(MatchBoard& board, const Cell& cell) const {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const Cell* n = board.GetCell(cell.BoardPos.x + dx, cell.BoardPos.y + dy);
            if (n && n->CellType != CellType::CT_Obstacle) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------- timed steps

void ObstaclesStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

void ObstaclesStrategy::Queue(std::function<void()> step) {
    _actionWorker.AddAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), 0.0f));
}

} // namespace rw::rules
