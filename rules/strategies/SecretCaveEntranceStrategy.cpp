/*
 * Runs the entrances that lead from an area of the level into a secret cave and back. They are
 * built at set-up from the map's layers and the cells that belong to them; an entrance turns from
 * Locked to Unlocked when the player holds a treasure map, and to Used when its cave is finished.
 * A press on an unlocked entrance zooms in and opens the linked area, and BVT_CaveLevelFinished
 * leads back to the entry area. _activeCaveIndex remembers the entrance taken, for the way back
 * and for the save. Delays run on an action runner that Update must step, and the delayed steps
 * find their entrance again by id.
 */
#include "rules/strategies/BoardArtLooks.h"
#include "rules/strategies/SecretCaveEntranceStrategy.h"

#include <algorithm>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "profile/AnalyticsEvent.h"
#include "engine/core/Log.h"
#include "profile/Consts.h"
#include "profile/GameDataEnums.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::BoardType;
using rw::profile::CellType;
using State = SecretCaveEntranceDataState;
namespace Keys = rw::core::EventKeys;

constexpr const char* TreasureMapName = "treasure_map";
constexpr const char* LitSound = "cave_lit_up";
constexpr const char* EnterSound = "portal_use";

// Art that is missing or has no sprite renderer is passed over, so callers may hand in the result
// of a handle directly. A grey of 1 shows the art in its full colours; smaller values darken it
// without making it transparent.
void Tint(eng::GameObject* art, float grey, float alpha = 1.0f) {
    if (auto* renderer = art ? art->GetComponent<eng::SpriteRenderer>() : nullptr) {
        renderer->color = {grey, grey, grey, alpha};
    }
}

// Every renderer of the effect, and of everything beneath it, draws on the obstacles' layer.
// The effect object is passed once by itself and once more among its own descendants, so its own
// renderers end twice as far above their template order as its children's.
void SetLayerForParticle(eng::GameObject& object, int parentOrder) {
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
        sprite->sortingLayerName = std::string(SecretCaveEntranceStrategy::EffectsSortingLayer);
        sprite->sortingOrder += parentOrder;
    }
    if (auto* particles = object.GetComponent<eng::ParticleSystem>()) {
        particles->sortingLayerName = std::string(SecretCaveEntranceStrategy::EffectsSortingLayer);
        particles->sortingOrder += parentOrder;
    }
}

// The list starts with the object itself, followed by each child and what lies beneath it. Entries
// are appended, so the caller supplies an empty list.
void CollectDescendants(eng::GameObject& object, std::vector<eng::GameObject*>& out) {
    out.push_back(&object);
    for (eng::GameObject* child : object.children()) {
        CollectDescendants(*child, out);
    }
}

// The order is added to the one already set, not put in its place. With a parentOrder of 10, a
// root and a child that both start at 2 end at 22 and 12. Running this twice on one effect would
// lift it again.
void SetCorrectLayersForParticles(eng::GameObject& root, int parentOrder) {
    SetLayerForParticle(root, parentOrder);
    std::vector<eng::GameObject*> all;
    CollectDescendants(root, all);
    for (eng::GameObject* each : all) {
        SetLayerForParticle(*each, parentOrder);
    }
}

} // namespace

// The events belong to EventManager and outlive this object, so a handler left behind would be
// called on a destroyed strategy.
SecretCaveEntranceStrategy::~SecretCaveEntranceStrategy() {
    Unsubscribe();
}

void SecretCaveEntranceStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos,
                                         const std::vector<Cell*>&) {}

void SecretCaveEntranceStrategy::Update(MatchBoard&, float dt) {
    _actionWorker.UpdateActions(dt);
}

// The board pointer has to be set before BuildEntrances, which uses it unchecked. The used texture
// is optional: without a prefab cache or atlas it is not assigned here, and SwapUnlockedTexture
// leaves the sprites alone when it is not valid.
void SecretCaveEntranceStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    // -1 stands for no entrance taken yet.
    _activeCaveIndex = -1;
    _zooming = false;
    if (const rw::profile::UserData* player = board.Session().Player()) {
        _isFlipped = player->FlippedLevel;
    }
    Subscribe();
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
        if (auto atlas = cache->GetAtlas(UsedAtlas)) {
            _usedTexture = atlas->AtlasTexture;
        }
    }
    BuildEntrances();
}

void SecretCaveEntranceStrategy::OnUnInit() {
    Unsubscribe();
    _actionWorker.ResetActions();
    // Replacing the token lets go of the old one, so the weak pointer held by a zoom still under
    // way expires and its arrival step does nothing. Resetting the runner is not enough, as that
    // step may be waiting on a tween instead. The new token serves the next set-up.
    _life = std::make_shared<bool>(true);
    _zooming = false;
}

// The flag keeps a second OnInit without an OnUnInit between them from adding the handlers twice,
// which would run each of them twice per event.
void SecretCaveEntranceStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    using S = SecretCaveEntranceStrategy;
    EventManager::OnTryUnlockCaveEvent += MethodContainer(this, &S::OnTryUnlockCave);
    EventManager::OnChangeBoardUIEvent += MethodContainer(this, &S::OnChangeBoardUI);
    EventManager::OnCaveFinish += MethodContainer(this, &S::OnCaveFinish);
    _subscribed = true;
}

void SecretCaveEntranceStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    using S = SecretCaveEntranceStrategy;
    // A removal names the same object and method as the subscription, so a handler added in
    // Subscribe needs its matching line here.
    EventManager::OnTryUnlockCaveEvent -= MethodContainer(this, &S::OnTryUnlockCave);
    EventManager::OnChangeBoardUIEvent -= MethodContainer(this, &S::OnChangeBoardUI);
    EventManager::OnCaveFinish -= MethodContainer(this, &S::OnCaveFinish);
    _subscribed = false;
}

// Works in two passes: the layers give the entrances with their ids and areas, then the cells of
// the map are handed out to them. The old entrances are cleared first, so pointers from Find do
// not survive a rebuild.
void SecretCaveEntranceStrategy::BuildEntrances() {
    _entrances.clear();
    MatchBoard& board = *_board;
    rw::board::Mapweave::Map* map = board.MapData;
    if (!map) {
        return;
    }
    for (const auto& layer : map->Layers) {
        if (layer->NameWithoutIndex != LayerName) {
            continue;
        }
        // A layer without one of the two properties gets -1 in place of that area's index.
        SecretCaveEntranceData entrance;
        entrance.Id = layer->Index;
        entrance.LinkedAreaIndex =
            layer->HasProperty("LinkedAreaIndex") ? layer->GetPropertyAsInt("LinkedAreaIndex") : -1;
        entrance.EntryAreaIndex =
            layer->HasProperty("EntryAreaIndex") ? layer->GetPropertyAsInt("EntryAreaIndex") : -1;
        _entrances[entrance.Id] = std::move(entrance);
    }
    for (int x = 0; x < map->Width; ++x) {
        for (int y = 0; y < map->Height; ++y) {
            Cell* cell = board.GetCell(x, y);
            if (!cell || cell->CellType != CellType::CT_SecretCaveEntrance) {
                continue;
            }
            // The cell's area index is looked up as an entrance id, since both come from the
            // layer's index: cells in area 3 belong to the entrance made from layer 3. Entrance
            // cells outside such a layer are left out and keep their art as it is.
            auto found = _entrances.find(cell->AreaIndex);
            if (found == _entrances.end()) {
                continue;
            }
            found->second.Cells.emplace_back(cell);
            // The art stays hidden until a change of the board UI, an unlocking or a restore
            // switches it on.
            if (eng::GameObject* art = cell->CellObject.Get()) {
                art->SetActive(false);
            }
        }
    }
    // Drops layers that received no cells, so the searches by area below cannot settle on an
    // entrance with nothing to show.
    std::erase_if(_entrances, [](const auto& entry) { return entry.second.Cells.empty(); });
    for (auto& [id, entrance] : _entrances) {
        for (const auto& handle : entrance.Cells) {
            if (Cell* cell = handle.Get()) {
                // Darkened while still hidden, so that a locked entrance is already dark when
                // OnChangeBoardUI shows it. The constant's name speaks of alpha, but the value is
                // used as the grey level.
                Tint(cell->CellObject.Get(), CAVE_ALPHA_AT_START);
            }
        }
    }
}

// The pointer leads into _entrances and is meant for immediate use. Steps that run later capture
// the id and call this again, which gives null if the entrance has gone by then.
SecretCaveEntranceData* SecretCaveEntranceStrategy::Find(int id) {
    auto found = _entrances.find(id);
    return found == _entrances.end() ? nullptr : &found->second;
}

// Matches on the area an entrance is entered from, not on the cave it leads to. If several
// entrances share that area, the first one met is taken.
SecretCaveEntranceData* SecretCaveEntranceStrategy::EntranceOfActiveArea() {
    if (!_board) {
        return nullptr;
    }
    const int active = _board->MatchBoardData().ActiveArea;
    for (auto& [id, entrance] : _entrances) {
        if (entrance.EntryAreaIndex == active) {
            return &entrance;
        }
    }
    return nullptr;
}

void SecretCaveEntranceStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int id, float, BoardPos) {
    switch (type) {
    case BoardValueType::BVT_OnMouseDown: {
        // Only an entrance cell without a chip on it takes the press; on other cells this strategy
        // does nothing.
        Cell* cell = board.GetCellOnPoint(board.MousePos);
        if (!cell || cell->CellType != CellType::CT_SecretCaveEntrance ||
            cell->ChipType != rw::profile::ChipType::None) {
            break;
        }
        SecretCaveEntranceData* entrance = Find(cell->AreaIndex);
        eng::GameObject* container = board.EffectsContainer.Get();
        // Refused while a zoom runs, so a second press cannot start another entry. EnterCave ties
        // its tween to this container, and the test also holds presses back while any other tween
        // moves it.
        if (!entrance || entrance->State != State::Unlocked || _zooming ||
            (container && eng::Tweens::IsTweening(container))) {
            break;
        }
        EnterCave(*entrance, *cell);
        break;
    }
    case BoardValueType::BVT_CaveLevelFinished:
        // An id of 1 means the cave was finished; other values mean it was left unfinished.
        CaveLevelFinished(id == 1);
        break;
    case BoardValueType::BVT_SaveLevel:
        SaveLevel();
        break;
    case BoardValueType::BVT_RestoreLevel:
        RestoreLevel();
        break;
    case BoardValueType::BVT_CameraMovesToBoard:
        if (SecretCaveEntranceData* entrance = EntranceOfActiveArea()) {
            const int entranceId = entrance->Id;
            // Arriving in the area with a map in hand opens its entrance.
            After(ArrivalUnlockDelay, [this, entranceId] {
                // UnlockEntry tests the state and the map count when the delay is over, so an
                // entrance opened in the meantime or a map already spent leaves things as they
                // are.
                if (SecretCaveEntranceData* e = Find(entranceId)) {
                    UnlockEntry(*e);
                }
            });
        }
        break;
    default:
        break;
    }
}

void SecretCaveEntranceStrategy::OnLevelComplete(MatchBoard&) {}

// ---------------------------------------------------------------- opening

void SecretCaveEntranceStrategy::OnTryUnlockCave(const EventDataPtr&) {
    if (SecretCaveEntranceData* entrance = EntranceOfActiveArea()) {
        UnlockEntry(*entrance);
    }
}

// Makes the active area's entrance visible without touching its colour, so a locked one appears
// dark and an opened one lit.
void SecretCaveEntranceStrategy::OnChangeBoardUI(const EventDataPtr&) {
    if (SecretCaveEntranceData* entrance = EntranceOfActiveArea()) {
        for (const auto& handle : entrance->Cells) {
            if (Cell* cell = handle.Get(); cell && cell->CellObject.Get()) {
                cell->CellObject.Get()->SetActive(true);
            }
        }
    }
}

// Needs a locked entrance, a player and at least one treasure map; otherwise nothing happens. It
// is reached from the unlock event and from the delayed arrival in the area, and may be called
// repeatedly.
void SecretCaveEntranceStrategy::UnlockEntry(SecretCaveEntranceData& entrance) {
    rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (entrance.State != State::Locked || !player ||
        player->GetObstcleItemsCount(rw::profile::ItemType::treasure_map) < 1) {
        return;
    }
    // The state changes at once and not after the delay, so a second call during the animation
    // returns early and does not announce the item's use twice.
    entrance.State = State::Unlocked;
    if (Cell* first = entrance.Cells.empty() ? nullptr : entrance.Cells.front().Get()) {
        PlayUseItemAnimation(*first);
    }
    const int id = entrance.Id;
    After(UnlockDelay, [this, id] {
        if (SecretCaveEntranceData* e = Find(id)) {
            UnlockEntryReal(*e, false);
        }
    });
}

// Only announces the use: the event carries the item's name, the cell and its place on the screen,
// and nothing is taken from the player's items in this method.
void SecretCaveEntranceStrategy::PlayUseItemAnimation(Cell& cell) {
    auto data = std::make_shared<EventData>("OnObstacleItemUsedEvent");
    data->Set(Keys::itemName, std::string(TreasureMapName));
    data->Set(Keys::cell, &cell);
    data->Set(Keys::position, _board->ConvertPositionFromLocalToScreenSpace(cell.transform().position()));
    // The canvas is left out of the event when the board has none, so a listener cannot count on
    // that key.
    if (eng::Canvas* canvas = _board->GetCanvas()) {
        data->Set(Keys::canvas, canvas);
    }
    EventManager::Current().CallOnObstacleItemUsedEvent(data);
}

// With force set, as in a restore, the entrance takes its lit look at once and in silence.
// Otherwise a sound plays and the grey rises from the starting value to 1 over LightUpTime.
void SecretCaveEntranceStrategy::UnlockEntryReal(SecretCaveEntranceData& entrance, bool force) {
    if (!force) {
        rw::core::MusicManager::playSound(LitSound);
    }
    for (const auto& handle : entrance.Cells) {
        Cell* cell = handle.Get();
        eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
        if (!art) {
            continue;
        }
        art->SetActive(true);
        if (force) {
            Tint(art, 1.0f);
            continue;
        }
        // The art may be destroyed while the tween runs. The handle then gives null, which Tint
        // ignores.
        eng::Handle<eng::GameObject> held(art);
        eng::Tweens::Value(CAVE_ALPHA_AT_START, 1.0f, LightUpTime, [held](float grey) {
            Tint(held.Get(), grey);
        }).SetTarget(art);
    }
    AddLockedParticlesToCave(entrance);
}

// ---------------------------------------------------------------- art and effects

eng::GameObject* SecretCaveEntranceStrategy::EntranceArt(const SecretCaveEntranceData& entrance) const {
    // Only the first cell is searched, so an entrance of four cells carries its particle effect on
    // one piece of art and not on four.
    const Cell* first = entrance.Cells.empty() ? nullptr : entrance.Cells.front().Get();
    if (!first) {
        return nullptr;
    }
    for (eng::GameObject* child : first->gameObject().children()) {
        if (child->name().starts_with(ArtPrefix)) {
            return child;
        }
    }
    return nullptr;
}

// The effect names are one step behind the states: this one goes on an entrance that has just
// become Unlocked, while the "unlocked" effect belongs to the look of a used one.
void SecretCaveEntranceStrategy::AddLockedParticlesToCave(SecretCaveEntranceData& entrance) {
    AddParticlesToCave(entrance, EffectLocked);
}

void SecretCaveEntranceStrategy::AddUnlockedParticlesToCave(SecretCaveEntranceData& entrance) {
    AddParticlesToCave(entrance, EffectUnlocked);
}

void SecretCaveEntranceStrategy::AddParticlesToCave(SecretCaveEntranceData& entrance,
                                                    std::string_view effectName) {
    eng::GameObject* art = EntranceArt(entrance);
    const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
    // An effect is decoration, so missing art or a missing cache ends the call quietly and the
    // entrance works without it.
    if (!art || !cache) {
        return;
    }
    if (eng::GameObject* effect = cache->InstantiateBoardEffect(effectName, art)) {
        effect->SetName(std::string(effectName));
        // The position is relative to the art. On a mirrored level only the x offset changes.
        effect->transform().localPosition = {_isFlipped ? MirroredEffectX : 0.0f, 0.0f, 0.0f};
        SetCorrectLayersForParticles(*effect, EffectsSortingOrder);
    }
}

void SecretCaveEntranceStrategy::RemoveAllParticlesFromCave(SecretCaveEntranceData& entrance) {
    if (eng::GameObject* art = EntranceArt(entrance)) {
        for (eng::GameObject* child : art->children()) {
            // Every child of the art is switched off, not only those that AddParticlesToCave put
            // there, and none is destroyed.
            child->SetActive(false);
        }
    }
}

void SecretCaveEntranceStrategy::SwapUnlockedTexture(SecretCaveEntranceData& entrance, bool animated) {
    for (const auto& handle : entrance.Cells) {
        Cell* cell = handle.Get();
        eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
        auto* renderer = art ? art->GetComponent<eng::SpriteRenderer>() : nullptr;
        if (!renderer || !renderer->sprite.IsValid()) {
            continue;
        }
        // The old look, copied and faded out over the used one.
        if (animated) {
            // Has to run before the texture is replaced below, because it copies what the renderer
            // shows at this moment.
            FadeOutOldLook(*art, *renderer, UsedLookFadeTime, 0);
        }
        if (_usedTexture.IsValid()) {
            renderer->sprite.texture = _usedTexture;
            renderer->sprite.pivot = {0.5f, 0.5f};
        }
    }
}

// The order counts: the new effect becomes a child of the same art, so clearing the children after
// adding it would switch it off as well.
void SecretCaveEntranceStrategy::ShowUsedLook(SecretCaveEntranceData& entrance, bool animated) {
    SwapUnlockedTexture(entrance, animated);
    RemoveAllParticlesFromCave(entrance);
    AddUnlockedParticlesToCave(entrance);
}

// ---------------------------------------------------------------- into the cave and back

void SecretCaveEntranceStrategy::EnterCave(SecretCaveEntranceData& entrance, Cell& cell) {
    MatchBoard& board = *_board;
    // From here to the arrival the player sees a zoom into the pressed cell, while the linked area
    // is announced and the way back is noted. The area itself is changed only in the arrival step.
    rw::core::MusicManager::playSound(EnterSound);
    for (eng::Camera* camera : eng::Engine::Current().FindObjectsOfType<eng::Camera>(true)) {
        if (camera->gameObject().tag == MatchBoard::SuperMapCameraTag) {
            camera->SetEnabled(false);
        }
    }
    EventManager::Current().CallOnStartFadeToCaveTransition(
        std::make_shared<EventData>("OnStartFadeToCaveTransition"));
    SendAnalyticsEnterOnCave();

    // Blocks further presses until the arrival step clears it. Taking the board down or setting it
    // up again clears it as well.
    _zooming = true;
    _activeCaveIndex = entrance.Id;
    const int caveArea = entrance.LinkedAreaIndex;
    eng::Camera* camera = board.GetCamera();
    // Read before the camera starts to move, because the arrival step puts this size back after
    // the zoom has changed it. A board without a camera gives 0, which is then not used.
    const float size = camera ? camera->orthographicSize : 0.0f;
    // The entrance ends in the room's middle at the size the camera zooms to.
    board.MoveCameraToPos(cell.BoardPos, true, {0, 0, 0}, ZoomTime, ZoomSize);
    // The cave's area index travels in the float value, and the id is -1.
    board.SetBoardValue(BoardValueType::BVT_UnlockPortalLockedArea, -1, static_cast<float>(caveArea),
                        rw::board::BoardPosZero);

    const std::weak_ptr<bool> life = _life;
    // The token is tested first because it is a captured copy and can be read even if the strategy
    // is gone; _board is a member and may only be touched once the token is known to be alive. The
    // same step serves the tween and the plain delay below.
    auto arrive = [this, life, size, caveArea] {
        if (life.expired() || !_board || _board->IsUnInitialized()) {
            return;
        }
        _zooming = false;
        _board->MatchBoardData().BadgeStatistic.CaveState = rw::profile::ECaveState::Visited;
        if (eng::Camera* cam = _board->GetCamera()) {
            cam->orthographicSize = size;
        }
        _board->MoveCameraToArea(caveArea, false, 1.0f);
    };
    // The camera may disappear during the zoom, so the tween holds a handle and asks it again for
    // each new value.
    eng::Handle<eng::Camera> heldCamera(camera);
    eng::GameObject* container = board.EffectsContainer.Get();
    if (camera && container) {
        eng::Tweens::Value(size, ZoomSize, ZoomTime,
                           [heldCamera](float s) {
                               if (eng::Camera* cam = heldCamera.Get()) {
                                   cam->orthographicSize = s;
                               }
                           })
            .SetEase(eng::Ease::InOutSine)
            .SetTarget(container)
            .OnComplete(arrive);
    } else {
        // No camera to zoom (a board outside the scene): the cave opens after the zoom's time.
        After(ZoomTime, arrive);
    }
}

void SecretCaveEntranceStrategy::SendAnalyticsEnterOnCave() {
    rw::profile::UserData* player = _board->Session().Player();
    // The event is recorded on one level only, the one whose number equals
    // EnterCaveAnalyticsLevel.
    if (player && player->CurrentLevelNumber == EnterCaveAnalyticsLevel) {
        player->AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0010_020_enter_cave, true);
    }
}

void SecretCaveEntranceStrategy::CaveLevelFinished(bool finished) {
    // Handles the way back from a cave, finished or not. The entrance is chosen in three steps:
    // the one remembered, then one that leads to the active area, then simply the first there is,
    // so that the player has an area to return to.
    MatchBoard& board = *_board;
    // The entrance actually used; a stale snapshot must not override it, and an area index is
    // no entrance id. Only without one is the entrance leading to the cave being left taken.
    SecretCaveEntranceData* entrance = _activeCaveIndex != -1 ? Find(_activeCaveIndex) : nullptr;
    if (!entrance) {
        const int active = board.MatchBoardData().ActiveArea;
        for (auto& [id, each] : _entrances) {
            if (each.LinkedAreaIndex == active) {
                entrance = &each;
                break;
            }
        }
    }
    if (!entrance && !_entrances.empty()) {
        entrance = &_entrances.begin()->second;
    }
    if (!entrance) {
        return;
    }
    _activeCaveIndex = entrance->Id;
    // A cave left unfinished keeps its entrance in the state it had, so an unlocked one can be
    // entered again. CountCave follows the change of state because it counts the entrances marked
    // Used.
    if (finished) {
        entrance->State = State::Used;
        CountCave(entrance->EntryAreaIndex);
    }
    EventManager::Current().CallOnStartFadeToCaveTransition(
        std::make_shared<EventData>("OnStartFadeToCaveTransition"));
    const int id = entrance->Id;
    // The camera moves only after this delay, which gives the fade raised above time to start. The
    // used look is put on after the move, so its change plays out in the entry area.
    After(WayBackDelay, [this, id, finished] {
        SecretCaveEntranceData* e = Find(id);
        if (!e || !_board) {
            return;
        }
        _board->MoveCameraToArea(e->EntryAreaIndex, false, 1.0f);
        if (finished) {
            ShowUsedLook(*e, true);
        }
    });
}

// Marks and counts the finished cave but moves no camera and starts no fade; those belong to
// CaveLevelFinished. Unlike there, no entrance is taken at random when neither the remembered id
// nor the active area fits: the method just returns.
void SecretCaveEntranceStrategy::OnCaveFinish(const EventDataPtr&) {
    if (!_board) {
        return;
    }
    SecretCaveEntranceData* entrance = Find(_activeCaveIndex);
    if (!entrance) {
        const int active = _board->MatchBoardData().ActiveArea;
        for (auto& [id, each] : _entrances) {
            if (each.LinkedAreaIndex == active) {
                entrance = &each;
                break;
            }
        }
    }
    if (!entrance) {
        return;
    }
    entrance->State = State::Used;
    auto& areas = _board->MatchBoardData().AreaData;
    if (areas.ContainsKey(entrance->EntryAreaIndex)) {
        // The completed state is written to the area the cave is entered from, not to the cave's
        // own area.
        areas[entrance->EntryAreaIndex].BadgeStatistic.CaveState = rw::profile::ECaveState::Completed;
    }
    CountCave(entrance->EntryAreaIndex);
}

// Recounts from the beginning each time and adds nothing to the old figures, so OnCaveFinish and
// CaveLevelFinished can both call it for one cave without counting it twice. The level's figure
// comes from completed cave areas, the entry area's from used entrances.
void SecretCaveEntranceStrategy::CountCave(int entryArea) {
    rw::profile::MatchLevelData& level = _board->MatchBoardData();
    // Both counts are capped by this total: 3 completed caves with a total of 2 are shown as 2. A
    // negative total is treated as 0, so the capped counts cannot fall below zero.
    const int total = std::max(0, level.BadgeStatistic.CavesTotal);
    int completed = 0;
    for (const rw::profile::FieldAreaData& area : level.AreaData.Values()) {
        completed += area.CaveData.IsCave && area.CaveData.Completed ? 1 : 0;
    }
    level.BadgeStatistic.CavesClered = std::min(completed, total);
    // Tested before the dictionary is indexed, since an entrance may carry -1 or another index the
    // level has no area for. The level's figure is already written by then.
    if (!level.AreaData.ContainsKey(entryArea)) {
        return;
    }
    int used = 0;
    for (const auto& [id, entrance] : _entrances) {
        used += entrance.EntryAreaIndex == entryArea && entrance.State == State::Used ? 1 : 0;
    }
    level.AreaData[entryArea].BadgeStatistic.CavesClered = std::min(used, total);
}

// ---------------------------------------------------------------- save and restore

void SecretCaveEntranceStrategy::SaveLevel() {
    rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (!player) {
        return;
    }
    rw::profile::MatchBoardSaveData& data = player->SavedLevelData.BoardData;
    data.ActiveCaveIndex = _activeCaveIndex;
    // States are stored under the entrance id, which is the map layer's index, so they find their
    // entrance again after BuildEntrances has made new ones.
    for (const auto& [id, entrance] : _entrances) {
        data.EntrancesStates.Set(id, entrance.State);
    }
}

// Relies on OnInit having built the entrances. When SaveLoadStrategy has dropped a misfit
// snapshot, the level no longer counts as saved and the entrances stay as they were set up.
void SecretCaveEntranceStrategy::RestoreLevel() {
    rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (!player || !player->IsCurrentLevelSaved()) {
        return;
    }
    const rw::profile::MatchBoardSaveData& data = player->SavedLevelData.BoardData;
    _activeCaveIndex = data.ActiveCaveIndex;
    for (const auto& [id, state] : data.EntrancesStates) {
        SecretCaveEntranceData* entrance = Find(id);
        // Ids without an entrance on this map are skipped, and entrances without a saved state
        // keep the one from set-up.
        if (!entrance || !rw::profile::IsKnown(state)) {
            continue;
        }
        entrance->State = state;
        switch (state) {
        case State::Unlocked:
            UnlockEntryReal(*entrance, true);
            break;
        case State::Used:
            // The used look is put on without the fade. BuildEntrances left the art hidden and
            // dark, so the loop below also has to show it and give it its full colours.
            ShowUsedLook(*entrance, false);
            for (const auto& handle : entrance->Cells) {
                if (Cell* cell = handle.Get(); cell && cell->CellObject.Get()) {
                    cell->CellObject.Get()->SetActive(true);
                    Tint(cell->CellObject.Get(), 1.0f);
                }
            }
            break;
        case State::Locked: {
            // A locked entrance is shown only if something directly beneath its first cell is
            // active; otherwise all its art stays hidden. It is darkened in both cases, so it
            // looks right whenever it is shown later.
            const Cell* first = entrance->Cells.empty() ? nullptr : entrance->Cells.front().Get();
            bool shown = false;
            if (first) {
                for (const eng::GameObject* child : first->gameObject().children()) {
                    shown = shown || child->activeSelf();
                }
            }
            for (const auto& handle : entrance->Cells) {
                if (Cell* cell = handle.Get(); cell && cell->CellObject.Get()) {
                    cell->CellObject.Get()->SetActive(shown);
                    Tint(cell->CellObject.Get(), CAVE_ALPHA_AT_START);
                }
            }
            break;
        }
        }
    }
    // Covers a level saved inside a cave that was already completed: the way back is started here,
    // since the cave has nothing left to finish. The areas are the running level's, so
    // SaveLoadStrategy must have put them back before this point.
    rw::profile::FieldAreaData* active = _board->MatchBoardData().ActiveAreaData();
    if (active && active->BoardType == BoardType::Cave && active->CaveData.Completed) {
        if (active->CaveData.RewardPending) {
            // Saved between the bottom and the finished message: the nugget is paid here, as
            // the way back leaves no message to press.
            active->CaveData.RewardPending = false;
            // The pending mark is lowered together with the payment, so a save made from here on
            // does not carry the reward a second time.
            player->AddItem(rw::profile::ItemType::gold_nugget, rw::profile::Consts::GOLD_NUGGETS_PER_CAVE);
            eng::Log::Info("Cave: the reward of a cave finished before the save is paid on its restore");
        }
        // Sent as a broadcast and not as a direct call, so the other strategies hear of the
        // finished cave too. It comes back to this strategy through OnSetValue with id 1.
        _board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, 1, 0.0f, rw::board::BoardPosZero);
    }
}

// Each step waits for its own time beside the others. OnUnInit resets the runner, which matters
// because the steps passed in hold a bare pointer to this strategy.
void SecretCaveEntranceStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

} // namespace rw::rules
