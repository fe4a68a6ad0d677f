/*
 * Holds what the power-ups have in common: Create builds and vets one, Start registers it and
 * tells the board, After schedules its delayed steps, and End takes it off the shared lists. Those
 * lists are static and hold weak pointers: _running lists started power-ups, and _powerUps those
 * that FinishRunPowerUps may cut short. The static switches route a type to the matching class's
 * targeting rules without needing an instance. PowerUpRules holds the cell filters and effect
 * helpers that the subclasses share.
 */
#include "board/powerups/PowerUpsBase.h"

#include <algorithm>
#include <cmath>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/CellAttributes.h"
#include "board/powerups/Bomb.h"
#include "board/powerups/Fire.h"
#include "board/powerups/Lightning.h"
#include "board/powerups/MorningStar.h"
#include "board/powerups/Tornado.h"
#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"

namespace rw::board {

namespace {

using rw::core::EventData;
using rw::core::EventManager;
namespace Keys = rw::core::EventKeys;
using rw::profile::PowerUpType;

} // namespace

std::vector<eng::Handle<Cell>>& PowerUpsBase::forcedCells() {
    // A function-local static is built on first use and then shared by the whole program, so it
    // outlives any board. ResetClassState is what empties it and the two lists below.
    static std::vector<eng::Handle<Cell>> cells;
    return cells;
}

std::vector<std::weak_ptr<PowerUpsBase>>& PowerUpsBase::_powerUps() {
    // Weak pointers keep the list from prolonging a power-up's life; readers must lock each entry
    // and expect some to be expired.
    static std::vector<std::weak_ptr<PowerUpsBase>> list;
    return list;
}

std::vector<std::weak_ptr<PowerUpsBase>>& PowerUpsBase::_running() {
    static std::vector<std::weak_ptr<PowerUpsBase>> list;
    return list;
}

void PowerUpsBase::ResetClassState() {
    forcedCells().clear();
    _powerUps().clear();
    _running().clear();
}

std::vector<std::shared_ptr<PowerUpsBase>> PowerUpsBase::RunningOn(const MatchBoard& board) {
    std::vector<std::shared_ptr<PowerUpsBase>> found;
    auto& list = _running();
    // Expired entries are swept out first. The result holds owning pointers in a separate vector,
    // so the caller can end power-ups while walking it, although End erases from _running.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& weak) { return weak.expired(); }),
               list.end());
    for (const auto& weak : list) {
        if (auto powerUp = weak.lock(); powerUp && powerUp->_board == &board) {
            found.push_back(std::move(powerUp));
        }
    }
    return found;
}

std::shared_ptr<PowerUpsBase> PowerUpsBase::Create(PowerUpType type, BoardPos pos, MatchBoard* board) {
    std::shared_ptr<PowerUpsBase> powerUp;
    switch (type) {
    case PowerUpType::Boots:
        powerUp = std::make_shared<Boots>();
        break;
    case PowerUpType::Bomb:
        powerUp = std::make_shared<Bomb>();
        break;
    case PowerUpType::Lightning:
        powerUp = std::make_shared<Lightning>();
        break;
    case PowerUpType::Tornado:
        powerUp = std::make_shared<Tornado>();
        break;
    case PowerUpType::Morningstar:
        powerUp = std::make_shared<MorningStar>();
        break;
    case PowerUpType::Fire:
        powerUp = std::make_shared<Fire>();
        break;
    default:
        // An unknown type returns before the list is cleared, so the previous power-up can still
        // be finished. One that is refused further down has already emptied the list.
        return nullptr;
    }
    // Each construction starts a new list of power-ups to finish together.
    _powerUps().clear();
    // Position and board must be set before CanRunBonus, which looks up the target cell through
    // them.
    powerUp->_pos = pos;
    powerUp->_board = board;
    powerUp->_type = type;
    // The null test stands first because the pause check reads the board. A paused board refuses
    // every type, whatever its target.
    if (!board || !powerUp->CanRunBonus() || board->PauseType != BoardPauseType::BPT_None) {
        return nullptr;
    }
    if (powerUp->CanFinishBonus()) {
        _powerUps().push_back(powerUp);
    }
    return powerUp;
}

bool PowerUpsBase::CanGetCell(const MatchBoard& board, const Cell* tc) {
    return tc && PowerUpRules::PassesChipRule(*tc) && PowerUpRules::InActiveRect(board, *tc);
}

std::vector<Cell*> PowerUpsBase::GetCells(PowerUpType, const MatchBoard&, BoardPos) {
    return {};
}

// The CanGetCell functions are static and cannot be overridden, so the type picks the class here.
// A new power-up with its own rule needs a case, or it falls back to the base rule, as Boots does.
// Tornado shares the bomb's rule.
bool PowerUpsBase::TargetTest(PowerUpType type, const MatchBoard& board, const Cell* tc) {
    switch (type) {
    case PowerUpType::Bomb:
    case PowerUpType::Tornado:
        return Bomb::CanGetCell(board, tc);
    case PowerUpType::Lightning:
        return Lightning::CanGetCell(board, tc);
    case PowerUpType::Morningstar:
        return MorningStar::CanGetCell(board, tc);
    case PowerUpType::Fire:
        return Fire::CanGetCell(board, tc);
    default:
        return PowerUpsBase::CanGetCell(board, tc);
    }
}

std::vector<Cell*> PowerUpsBase::AffectedCells(PowerUpType type, const MatchBoard& board, BoardPos pos) {
    switch (type) {
    case PowerUpType::Bomb:
        return Bomb::GetCells(type, board, pos);
    case PowerUpType::Lightning:
        return Lightning::GetCells(type, board, pos);
    case PowerUpType::Morningstar:
        return MorningStar::GetCells(type, board, pos);
    case PowerUpType::Fire:
        return Fire::GetCells(type, board, pos);
    default:
        // Types without a case, Tornado and Boots among them, highlight nothing.
        return {};
    }
}

void PowerUpsBase::AttachPowerUpCursor(PowerUpType type, bool stuckedCursor) {
    auto data = std::make_shared<EventData>("OnSetMatch3Cursor");
    // The cursor is identified by the enum's name, so DetachPowerUpCursor has to be given the same
    // type that was attached. For the morning star the pair also hides and restores the original
    // cursor.
    data->Set(Keys::cursor, std::string(rw::profile::EnumName(type)));
    data->Set(Keys::powerup, true);
    data->Set(Keys::stucked, stuckedCursor);
    if (type == PowerUpType::Morningstar) {
        data->Set(Keys::hide_original, true);
    }
    EventManager::Current().CallOnSetMatch3Cursor(data);
}

void PowerUpsBase::DetachPowerUpCursor(PowerUpType type) {
    auto data = std::make_shared<EventData>("OnRemoveMatch3Cursor");
    data->Set(Keys::cursor, std::string(rw::profile::EnumName(type)));
    if (type == PowerUpType::Morningstar) {
        data->Set(Keys::show_original, true);
    }
    EventManager::Current().CallOnRemoveMatch3Cursor(data);
}

void PowerUpsBase::FinishRunPowerUps() {
    // Only marks the power-ups as complete and leaves End to whoever runs them. The loop walks the
    // shared list itself, so nothing called from SetComplete may erase from that list, as End
    // does.
    for (const auto& weak : _powerUps()) {
        if (auto powerUp = weak.lock(); powerUp && !powerUp->IsComplete()) {
            powerUp->SetComplete();
        }
    }
}

void PowerUpsBase::Start() {
    if (!_board) {
        return;
    }
    // The weak pointer is expired when the object is not owned by a shared_ptr; such a power-up
    // still runs, but RunningOn does not find it.
    if (auto self = weak_from_this(); !self.expired()) {
        _running().push_back(self);
    }
    // The history is extended before the board is notified, so whoever reacts to BVT_PowerUpUsed
    // already finds this use in it.
    _board->MatchBoardData().UsedPowerupsHistory.push_back(_type);
    _board->SetBoardValue(BoardValueType::BVT_PowerUpUsed, static_cast<int>(_type), 0.0f, BoardPosZero);
}

void PowerUpsBase::End() {
    auto& running = _running();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [this](const std::weak_ptr<PowerUpsBase>& weak) {
                                     auto locked = weak.lock();
                                     // Drops this power-up along with any expired entries. A
                                     // second End finds nothing left to remove and does no harm.
                                     return !locked || locked.get() == this;
                                 }),
                  running.end());
    auto& list = _powerUps();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::weak_ptr<PowerUpsBase>& weak) {
                                  auto locked = weak.lock();
                                  return !locked || locked.get() == this;
                              }),
               list.end());
}

bool PowerUpsBase::CanRunBonus() {
    return PassesForcedCells();
}

bool PowerUpsBase::PassesForcedCells() const {
    const auto& forced = forcedCells();
    // Cells gone with their map (a tutorial step that never emptied the list before the scene
    // ended) pin nothing: otherwise no targeted power-up could run on any later board.
    const bool anyLive = std::any_of(forced.begin(), forced.end(),
                                     [](const eng::Handle<Cell>& cell) { return cell.Get() != nullptr; });
    if (!anyLive) {
        return true;
    }
    const Cell* target = _board ? _board->GetCell(_pos) : nullptr;
    // The null check on target matters: an expired handle also yields null, so a missing target
    // would otherwise match a dead entry. With one live and one dead forced cell, a position off
    // the board is refused.
    return target && std::any_of(forced.begin(), forced.end(),
                                 [target](const eng::Handle<Cell>& cell) { return cell.Get() == target; });
}

void PowerUpsBase::After(float seconds, std::function<void()> fn) {
    // Parallel actions count their delays side by side instead of one after another: steps set for
    // 0.10 and 0.13 s fire 0.03 s apart. They advance only while the subclass's Update drives
    // _worker.
    _worker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(fn), seconds));
}

namespace PowerUpRules {

bool PassesChipRule(const Cell& cell) {
    // Locked is what keeps power-ups off each other's cells: one that locks its targets makes them
    // fail here until it lets go.
    return cell.Enabled && cell.IsChip() && !cell.Locked &&
           !cell.ChipAttributes.ContainsAttr(CellAttribute::CA_DontMove);
}

bool InActiveRect(const MatchBoard& board, const Cell& cell) {
    return board.IsCellInActiveRect(cell);
}

std::vector<Cell*> ActiveRectCells(const MatchBoard& board) {
    std::vector<Cell*> cells;
    const BoardRect& rect = board.ActiveRect;
    // Bounds are cut towards zero and the far edge is included: left 1.5 and right 4.0 visit
    // columns 1 to 4. That can take in cells on the border, so callers still filter the result, as
    // Lightning does with CanGetCell.
    for (int y = static_cast<int>(std::trunc(rect.top)); static_cast<float>(y) <= rect.bottom; ++y) {
        for (int x = static_cast<int>(std::trunc(rect.left)); static_cast<float>(x) <= rect.right; ++x) {
            // Positions without a cell are skipped, so the result contains no null pointers.
            if (Cell* cell = board.GetCell(x, y)) {
                cells.push_back(cell);
            }
        }
    }
    return cells;
}

void DestroyAfter(eng::GameObject* object, float seconds) {
    if (!object) {
        return;
    }
    // The delayed call holds a handle, so an object already destroyed by then, for instance along
    // with its parent, is left alone.
    const eng::Handle<eng::GameObject> handle(object);
    eng::Tweens::DelayedCall(seconds, [handle] {
        if (eng::GameObject* live = handle.Get()) {
            eng::Engine::Current().Destroy(live);
        }
    }).SetTarget(object);
}

void FadeOutSprites(eng::GameObject* object, float seconds) {
    if (!object) {
        return;
    }
    // An explicit stack walks the object and all its descendants, so sprites on child objects fade
    // too.
    std::vector<eng::GameObject*> pending{object};
    while (!pending.empty()) {
        eng::GameObject* current = pending.back();
        pending.pop_back();
        for (eng::SpriteRenderer* renderer : current->GetComponents<eng::SpriteRenderer>()) {
            const eng::Handle<eng::SpriteRenderer> handle(renderer);
            // Each sprite starts from its own alpha: one at 0.4 fades from 0.4 without first
            // jumping to full.
            const float from = renderer->color.a;
            // The tweens are tied to the root object, not to the child that carries the sprite;
            // the handle covers a child that goes earlier.
            eng::Tweens::Value(from, 0.0f, seconds, [handle](float a) {
                if (eng::SpriteRenderer* live = handle.Get()) {
                    live->color.a = a;
                }
            }).SetTarget(object);
        }
        pending.insert(pending.end(), current->children().begin(), current->children().end());
    }
}

} // namespace PowerUpRules

} // namespace rw::board
