/*
 * Each tap is handled in two halves: OnMouseDown locks the cell and spends a hit at once, and
 * SmashCell does the damage after a delay run by the worker. _hitsCount counts the hits left and
 * _pendingSmashes the smashes still under way; the club completes when both are zero, or through
 * Break. The on-screen counter is kept up to date through events sent from Start, SmashCell and
 * End.
 */
#include "board/powerups/MorningStar.h"

#include "board/BoardShaker.h"
#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/actions/GetCellAction.h"
#include "board/actions/GetTileAction.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/MusicManager.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;

} // namespace

bool MorningStar::CanGetCell(const MatchBoard& board, const Cell* tc) {
    // A crate is accepted without the chip rule, so a locked or disabled one passes too; the
    // active rectangle applies to both kinds.
    return tc && (PowerUpRules::PassesChipRule(*tc) || tc->CellType == CellType::CT_Crate) &&
           PowerUpRules::InActiveRect(board, *tc);
}

std::vector<Cell*> MorningStar::GetCells(PowerUpType, const MatchBoard& board, BoardPos pos) {
    Cell* cell = board.GetCell(pos);
    // The highlight is narrower than the tap test: CT_ItemInRock cells are left out here only.
    // CanGetCell comes first because it refuses a null cell.
    if (CanGetCell(board, cell) && cell->CellType != CellType::CT_ItemInRock) {
        return {cell};
    }
    return {};
}

MorningStar::MorningStar() {
    int upgrade = 0;
    if (const rw::profile::UserData* player = ActionTools::Player()) {
        player->PowerUpsUpgradeLevel.TryGetValue(PowerUpType::Morningstar, upgrade);
    }
    // Without a player the upgrade stays 0 and the club has its starting hits; an upgrade level of
    // 2 gives 3 + 2 = 5.
    _hitsCount = upgrade + MatchConsts::MORNING_STAR_START_HIT;
}

void MorningStar::Start() {
    PowerUpsBase::Start();
    EventManager::Current().CallOnMorningstarCounterShowEvent(
        std::make_shared<EventData>("OnMorningstarCounterShowEvent"));
    UpdateCounter();
}

void MorningStar::UpdateCounter() {
    auto data = std::make_shared<EventData>("OnMorningstarCounterUpdateEvent");
    data->Set(Keys::count, _hitsCount);
    EventManager::Current().CallOnMorningstarCounterUpdateEvent(data);
}

// Returns whether hits remain after this tap, so false means either a refused tap or the last hit
// being spent. The cell is not checked against CanGetCell here; the caller has to do that.
bool MorningStar::OnMouseDown(Cell* cell) {
    if (_hitsCount <= 0 || !cell || IsComplete()) {
        return false;
    }
    cell->Locked = true;
    EventManager::Current().CallOnPlaySmashAnim(std::make_shared<EventData>("OnPlaySmashAnim"));
    const eng::Handle<Cell> target(cell);
    ++_pendingSmashes;
    After(SmashDelay, [this, target] {
        // Counted down before SmashCell, which must find zero when it is the last smash.
        --_pendingSmashes;
        if (Cell* live = target.Get()) {
            SmashCell(*live);
        } else if (_hitsCount <= 0 && _pendingSmashes == 0) {
            // With the cell gone SmashCell does not run, so this branch has to complete the club,
            // which would otherwise wait forever.
            SetComplete();
        }
    });
    _isUsed = true;
    // Spent at the tap and not at the smash, so quick taps cannot exceed the hits. Three taps
    // within 0.1 s leave 0 hits and 3 pending smashes, and the third smash completes the club.
    --_hitsCount;
    return _hitsCount > 0;
}

void MorningStar::SmashCell(Cell& cell) {
    if (!_board || _board->IsUnInitialized()) {
        return;
    }
    if (static_cast<int>(cell.TileType) > static_cast<int>(TileType::TT_Normal_2) && !cell.IsIce() &&
        !cell.IsChain()) {
        _board->AddParalelAction(std::make_shared<GetTileAction>(*_board, &cell));
    }
    if (MatchBoardShaker* shaker = _board->BoardShaker.Get()) {
        shaker->ShakeBoard(0.03f, 0.2f);
    }
    if (const MatchPrefabsCache* cache = ActionTools::PrefabsCache()) {
        PowerUpRules::DestroyAfter(cache->InstantiateBoardEffect("Bulava_particle", &cell.gameObject()),
                                   EffectLife);
    }
    rw::core::MusicManager::playSound("morningstar_hit");
    // The mark has to be on the cell before OnMatch and the actions below get to see it.
    if (cell.IsIce()) {
        cell.RemoveIceWithBomb = true;
    }
    cell.Locked = false;
    cell.DestroyedWithBombOrPowerup = true;
    _board->OnMatch(RefreshType::RT_None, BoardPosZero, std::vector<Cell*>{&cell});
    if (_board->IsUnInitialized()) {
        return;
    }
    if (cell.IsGlowingChip()) {
        _board->BlowSpecialChip(&cell);
    } else {
        _board->AddParalelAction(std::make_shared<GetCellAction>(*_board, &cell, false));
    }
    _board->SetBoardValue(BoardValueType::BVT_CheckCrate, 0, 0.0f, cell.BoardPos);
    _board->AddScorePoints(&cell, MatchConsts::POINTS_FOR_POWERUP_PER_PIECE, false);
    if (cell.IsGem()) {
        _board->SetBoardValue(BoardValueType::BVT_CollectPortalGem, 0, 0.0f, cell.BoardPos);
    }
    // Sends the current count, not one per smash: two quick taps from 3 hits make both smashes
    // report 1.
    UpdateCounter();
    if (_hitsCount <= 0 && _pendingSmashes == 0) {
        SetComplete();
    }
}

void MorningStar::Break() {
    // Set before completing, so that End does not report the power-up as used.
    _breaked = true;
    SetComplete();
}

void MorningStar::Update(float dt) {
    _worker.UpdateActions(dt);
}

void MorningStar::End() {
    PowerUpsBase::End();
    EventManager::Current().CallOnMorningstarCounterHideEvent(
        std::make_shared<EventData>("OnMorningstarCounterHideEvent"));
    // The used event needs a regular completion; a club ended early by its board only hides its
    // counter.
    if (!_breaked && IsComplete()) {
        auto data = std::make_shared<EventData>("OnPowerUpUsedEvent");
        data->Set(Keys::type, static_cast<int>(_type));
        EventManager::Current().CallOnPowerUpUsedEvent(data);
    }
}

} // namespace rw::board
