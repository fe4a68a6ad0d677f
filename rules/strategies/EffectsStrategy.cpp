/*
 * Drives the repeating shine of the level tiles and the sound, effect, shock wave and shake of
 * blasts. OnInit sorts the level tiles into lists by area; from then on the list of the active
 * area sets both which cells shine and how long the pause between waves is. Waves start once
 * ShineLevelTiles has run, called by the start animation's event or by BVT_ShineLevelTiles, and
 * Update then repeats them. BVT_TileGet shortens the lists, and with them the pause, as tiles go.
 */
#include "rules/strategies/EffectsStrategy.h"

#include <algorithm>
#include <memory>

#include "board/BoardShaker.h"
#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/effects/WaveExploPostProcessing.h"
#include "board/model/Cell.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/powerups/PowerUpsBase.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"
#include "profile/UserData.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventManager;
using rw::core::MethodContainer;

} // namespace

EffectsStrategy::~EffectsStrategy() {
    // The bus holds a pointer to this object, so the handler must be gone before the object is,
    // even if OnUnInit was not called.
    Unsubscribe();
}

void EffectsStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void EffectsStrategy::OnLevelComplete(MatchBoard&) {}

void EffectsStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    Subscribe();
    _shineEnabled = true;
    // Lists from an earlier level are dropped before the grid is read, or their cells would count
    // towards the new delays.
    _levelTiles.clear();
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    const rw::board::CellGrid grid = board.Cells();
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            Cell* cell = grid.At(x, y);
            if (!cell || cell->AreaIndex < 0 || cell->TileType != rw::profile::TileType::TT_LevelTile) {
                continue;
            }
            // Without area data the cell gets no delay of its own but is still listed, so it
            // shines and counts.
            if (level.AreaData.ContainsKey(cell->AreaIndex)) {
                cell->InitShineDelay(level.AreaData[cell->AreaIndex]);
            }
            _levelTiles[cell->AreaIndex].emplace_back(cell);
        }
    }
}

void EffectsStrategy::OnUnInit() {
    Unsubscribe();
    _board = nullptr;
}

void EffectsStrategy::Subscribe() {
    // The flag keeps a repeated OnInit from adding a second handler, which would run the event's
    // work twice.
    if (_subscribed) {
        return;
    }
    _subscribed = true;
    EventManager::OnStartLevelAnimationFinishedEvent +=
        MethodContainer(this, &EffectsStrategy::OnStartLevelAnimationFinishedEvent);
}

void EffectsStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    // The removal names the same object and method as the subscription, which is how the bus can
    // find the entry.
    EventManager::OnStartLevelAnimationFinishedEvent -=
        MethodContainer(this, &EffectsStrategy::OnStartLevelAnimationFinishedEvent);
}

void EffectsStrategy::OnStartLevelAnimationFinishedEvent(const rw::core::EventDataPtr&) {
    if (!_board) {
        return;
    }
    const rw::profile::UserData* player = _board->Session().Player();
    // The unlock is announced on this one level only; the shine below starts on other levels too,
    // and also when there is no player.
    if (player && player->CurrentLevelNumber == BootsUnlockLevel) {
        auto data = std::make_shared<rw::core::EventData>("OnPowerUpChangedEvent");
        data->Set(rw::core::EventKeys::UnlockPowerUp, static_cast<int>(rw::profile::PowerUpType::Boots));
        data->Set(rw::core::EventKeys::ShowUnlockAnim, true);
        EventManager::Current().CallOnPowerUpChangedEvent(data);
    }
    ShineLevelTiles();
}

void EffectsStrategy::ShineLevelTiles() {
    _shineUnlocked = true;
    // The delay is worked out first and then copied to the timer, so the next Update finds the
    // wave due at once instead of waiting a full pause.
    CalculateShineDelay();
    _shineTimer = _shineDelay;
}

// Gives null without a board or when the active area has no listed tiles. The pointer leads into
// _levelTiles, so it must not be kept past a clear in OnInit.
const std::vector<eng::Handle<Cell>>* EffectsStrategy::ActiveList() const {
    if (!_board) {
        return nullptr;
    }
    const auto it = _levelTiles.find(_board->MatchBoardData().ActiveArea);
    return it == _levelTiles.end() ? nullptr : &it->second;
}

size_t EffectsStrategy::LevelTilesOf(int area) const {
    const auto it = _levelTiles.find(area);
    return it == _levelTiles.end() ? 0 : it->second.size();
}

void EffectsStrategy::CalculateShineDelay() {
    if (const auto* list = ActiveList()) {
        // Five tiles give max(4, 10) = 10 seconds, one tile gives max(4, 2) = 4. An emptied list
        // also gives 4, and with no list the previous delay stands.
        _shineDelay = std::max(MinShineDelay, ShineDelayPerTile * static_cast<float>(list->size()));
    }
}

void EffectsStrategy::Update(MatchBoard&, float dt) {
    if (!_shineUnlocked) {
        return;
    }
    _shineTimer += dt;
    const auto* list = ActiveList();
    // Without a list the timer keeps running, so an area that becomes active later with tiles of
    // its own may shine at once.
    if (_shineTimer >= _shineDelay && list) {
        for (const auto& handle : *list) {
            // A handle whose cell is gone gives null and is passed over.
            if (Cell* cell = handle.Get()) {
                cell->Shine();
            }
        }
        _shineTimer = 0.0f;
    }
}

void EffectsStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int id, float, BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_TileGet: {
        if (const Cell* cell = board.GetCell(boardPos)) {
            const auto it = _levelTiles.find(cell->AreaIndex);
            if (it != _levelTiles.end()) {
                std::erase_if(it->second, [cell](const eng::Handle<Cell>& h) { return h.Get() == cell; });
            }
        }
        // The timer is left as it is, so a shorter delay can bring the wave forward: with 8.5
        // seconds run and five tiles cut to four, the delay falls from 10 to 8 and the next Update
        // shines.
        CalculateShineDelay();
        break;
    }
    case BoardValueType::BVT_GlowChipExplosion:
        GlowChipExplosion(board, id, boardPos);
        break;
    case BoardValueType::BVT_ShineLevelTiles:
        ShineLevelTiles();
        break;
    default:
        break;
    }
}

// Sound and shake need just a known id, while the effect and the wave also need a cell at the
// position. An id missing from Blasts does nothing at all.
void EffectsStrategy::GlowChipExplosion(MatchBoard& board, int id, BoardPos pos) {
    const Blast* blast = nullptr;
    for (const Blast& b : Blasts) {
        if (b.id == id) {
            blast = &b;
        }
    }
    if (!blast) {
        return;
    }
    rw::core::MusicManager::playSingleSound(BlastSound);
    Cell* cell = board.GetCell(pos);
    if (cell) {
        if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache()) {
            rw::board::PowerUpRules::DestroyAfter(cache->InstantiateBoardEffect(blast->effect, &cell->gameObject()),
                                                  BlastEffectLife);
        }
        if (eng::Camera* camera = board.GetCamera()) {
            // Relative to the screen's centre, y up: the canvas's coordinates on a canvas the
            // size of the screen, whatever the canvas's own scale.
            const eng::Vec2 screen = eng::UiSystem::ScreenSize();
            if (screen.x > 0 && screen.y > 0) {
                const eng::Vec2 pixel = camera->WorldToScreenPoint(cell->transform().position(), screen);
                if (auto* wave = rw::board::WaveExploPostProcessing::Get(camera)) {
                    // On a 1000 by 2000 screen, pixel (750, 500) becomes (250, 500): right of the
                    // centre and above it.
                    wave->StartIt({pixel.x - screen.x * 0.5f, screen.y * 0.5f - pixel.y}, blast->waveAmplitude);
                }
            }
        }
    }
    if (rw::board::MatchBoardShaker* shaker = board.BoardShaker.Get()) {
        shaker->ShakeBoard(blast->shakeStrength, blast->shakeTime);
    }
}

} // namespace rw::rules
