/*
 * Clears the spider webs of the active area with a wind. Start locks the web cells and gives each
 * a random delay on the private runner; when a delay ends, StartTremblingAndFly opens an entry in
 * _windDatas, Update shakes that entry's web, and BlowWebAway sends it off once its shaking is
 * done. The cells stay web cells all this time: End, working from the list Start made, turns them
 * back to normal and asks the board for a refresh. Both lists hold cells by weak handle, because a
 * cell can go while the wind blows.
 */
#include "board/powerups/Tornado.h"

#include "board/BoardShaker.h"
#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/MusicManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;

constexpr const char* TopEffectsLayer = "TopEffects";

} // namespace

void Tornado::Start() {
    PowerUpsBase::Start();
    if (!_board) {
        return;
    }
    // Kept because End refreshes this same area, whichever area is active by then.
    BoardArea = _board->MatchBoardData().ActiveArea;
    for (Cell* cell : PowerUpRules::ActiveRectCells(*_board)) {
        if (cell->CellType == CellType::CT_SpiderWeb) {
            _cells.emplace_back(cell);
        }
    }
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        if (eng::GameObject* wind =
                cache->InstantiateBoardEffect("WindPowerup", _board->EffectsContainer.Get())) {
            // The top-left corner of the visible design area.
            const eng::Vec3 b = _board->GetBoardPos();
            const eng::Vec3 d = rw::core::UIConsts::DESIGN_RESOLUTION;
            wind->transform().SetPosition(
                {(b.x - d.x * 0.5f) / 100.0f, (b.y + d.y * 0.5f) / 100.0f, (b.z - d.z * 0.5f) / 100.0f});
            PowerUpRules::DestroyAfter(wind, EffectLife);
        }
    }
    eng::Random& random = eng::Random::Cosmetic();
    for (const auto& handle : _cells) {
        Cell* cell = handle.Get();
        cell->Locked = true;
        cell->UnlockByPowerupAnimActive = true;
        const eng::Handle<Cell> web(cell);
        // The latest web starts at 2.0 s, shakes for 0.7 s and flies for 0.7 s, about 3.4 s in all
        // and inside the 4 s of Duration. Longer times here need a longer Duration, or End
        // destroys webs in mid-flight.
        After(random.Range(MinShakeDelay, MaxShakeDelay), [this, web] {
            if (Cell* live = web.Get()) {
                StartTremblingAndFly(*live);
            }
        });
    }
    rw::core::MusicManager::playSound("tornado");
}

void Tornado::StartTremblingAndFly(Cell& cell) {
    auto& entry = _windDatas[cell.GetUniqueId()];
    entry.first = &cell;
    entry.second = WindData{};
    entry.second.Tremble.StartTremble(BLOCKER_SHAKE_STRENGTH, ShakeTime);
}

void Tornado::Update(float dt) {
    _time += dt;
    // Tested before the runner is stepped, so no delayed step or shaking happens in the frame that
    // completes.
    if (_time > Duration) {
        SetComplete();
        return;
    }
    _worker.UpdateActions(dt);
    for (auto& [id, entry] : _windDatas) {
        Cell* cell = entry.first.Get();
        WindData& wind = entry.second;
        eng::GameObject* web = cell ? cell->BlockerObject.Get() : nullptr;
        // A blown web's tremble stays done, so BlowWebAway runs once per web; a web that has gone
        // by other means is passed over as well.
        if (wind.Tremble.IsDone() || !web) {
            continue;
        }
        wind.Timer += dt;
        // Replaces the full strength given at the start with one that grows: 0.06 * 0.35 / 1.0 =
        // 0.021 halfway, and about 0.042 at the end, because BLOCKER_SHAKE_TIME is longer than
        // ShakeTime.
        wind.Tremble.SetStrength(BLOCKER_SHAKE_STRENGTH * wind.Timer / BLOCKER_SHAKE_TIME);
        wind.Tremble.Update(dt);
        if (!wind.Tremble.IsDone()) {
            web->transform().localPosition = {wind.Tremble.Offset.x, wind.Tremble.Offset.y, 0.0f};
        } else {
            BlowWebAway(*cell);
        }
    }
}

// Called while Update walks _windDatas, so it must not add or remove entries there.
void Tornado::BlowWebAway(Cell& cell) {
    eng::GameObject* web = cell.BlockerObject.Get();
    auto* renderer = web ? web->GetComponent<eng::SpriteRenderer>() : nullptr;
    if (!renderer) {
        return;
    }
    _board->AddScorePoints(&cell, MatchConsts::POINTS_FOR_POWERUP_PER_PIECE, false);
    renderer->sortingLayerName = TopEffectsLayer;
    web->transform().localPosition = {0, 0, 0};
    if (MatchBoardShaker* shaker = _board->BoardShaker.Get()) {
        shaker->ShakeBoard(0.01f, 0.1f);
    }
    // The callback captures weak handles and not this, so it needs neither the cell, the web nor
    // the power-up to be alive. The comparison keeps it from resetting another object that has
    // taken the web's place in the cell.
    const eng::Handle<Cell> owner(&cell);
    const eng::Handle<eng::GameObject> webHandle(web);
    eng::Tweens::MoveLocal(web->transform(), {12, 0, 0}, FlyTime)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([owner, webHandle] {
            if (eng::GameObject* live = webHandle.Get()) {
                eng::Engine::Current().Destroy(live);
            }
            if (Cell* liveCell = owner.Get(); liveCell && liveCell->BlockerObject == webHandle) {
                liveCell->BlockerObject.Reset();
            }
        });
    eng::Tweens::Rotate(web->transform(), eng::Random::Cosmetic().Range(5.0f, 180.0f), TurnTime);
    if (cell.HiddenItem != rw::profile::ItemType::None) {
        _board->SetBoardValue(BoardValueType::BVT_CollectItem, 0, 0.0f, cell.BoardPos);
    }
}

void Tornado::End() {
    _windDatas.clear();
    for (const auto& handle : _cells) {
        Cell* cell = handle.Get();
        if (!cell || cell->CellType != CellType::CT_SpiderWeb) {
            continue;
        }
        // Covers webs that never finished their flight, as when the board ends the power-up early;
        // the engine itself may already be gone then.
        if (eng::GameObject* web = cell->BlockerObject.Get(); web && eng::Engine::HasCurrent()) {
            eng::Engine::Current().Destroy(web);
        }
        cell->BlockerObject.Reset();
        cell->Locked = false;
        cell->Enabled = true;
        cell->CellType = CellType::CT_Normal;
        cell->UnlockByPowerupAnimActive = false;
    }
    _cells.clear();
    // A run cut short has restored its cells above but sends no refresh, end value or event.
    if (_board && !_board->IsUnInitialized() && IsComplete()) {
        MatchBoard* board = _board;
        const int area = BoardArea;
        // Captures the board and the area by value, not this: the power-up may be gone before the
        // delay is over.
        _board->AddParalelAction(std::make_shared<rw::core::ExecuteAction>(
            [board, area] { board->SetMustRefresh(area, RefreshType::RT_Normal); }, RefreshDelay));
        // Its own id, as the bomb and the lightning end with theirs.
        _board->SetBoardValue(BoardValueType::BVT_EndBonus, EndBonusId, 0.0f, BoardPosZero);
        auto data = std::make_shared<EventData>("OnPowerUpUsedEvent");
        data->Set(Keys::type, static_cast<int>(_type));
        EventManager::Current().CallOnPowerUpUsedEvent(data);
    }
    PowerUpsBase::End();
    if (_board) {
        _board->MatchBoardData().IsPowerupWorks = false;
    }
}

} // namespace rw::board
