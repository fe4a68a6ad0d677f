// ObstaclesStrategy: opening an obstacle, the hover pop-up, the move button and the camera's
// moves between areas (the building of the obstacles is in ObstaclesStrategy.cpp).

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "rules/strategies/ObstaclesStrategy.h"

namespace rw::rules {

namespace {

using rw::board::BoardPos;
using rw::board::BoardValueType;
using rw::board::Cell;
using rw::board::GameBoardState;
using rw::board::MatchBoard;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::board::CellAttribute;
using rw::profile::CellType;
namespace Keys = rw::core::EventKeys;

// The one type whose opened cells keep offering the move button even when they carry
// CA_OB_OpenOnRepair; OnCellMouseEnter makes the exception.
constexpr const char* LiansType = "lians";

// A missing event or a missing key reads as -1, so callers look the result up with Find or test it
// for a negative value before acting on it.
int IdOf(const EventDataPtr& data, const char* key) {
    return data && data->Has(key) ? data->Get<int>(key) : -1;
}

// Shared by the fade of an opened padlock and by the blink. The scale is set on any object; the
// alpha only when it has a sprite renderer of its own.
void SetPadlockLook(eng::GameObject& lock, float alpha, float scale) {
    lock.transform().localScale = {scale, scale, 1};
    if (auto* sprite = lock.GetComponent<eng::SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
}

} // namespace

// ---------------------------------------------------------------- frame step and board events

void ObstaclesStrategy::Update(MatchBoard& board, float dt) {
    // Must come before the early return below: EnablePopupShowing, which lifts _popupBlocked after
    // an opening or a move, is itself a step on this queue, and stepping it later would leave the
    // pop-ups blocked for good.
    _actionWorker.UpdateActions(dt);
#if RUNEWICK_DEV_TOOLS
    DeveloperKeys();
#endif
    // While blocked, the hover, the move button's pause and the blink count all stand still, so a
    // pause set during a block starts to run down only once the block is lifted.
    if (_popupBlocked) {
        return;
    }
    const bool playing = board.BoardState == GameBoardState::GBS_Normal ||
                         board.BoardState == GameBoardState::GBS_LevelTilesCleared;
    const eng::EventSystem* events = eng::EventSystem::current();
    const bool overUi = events && events->IsPointerOverGameObject();
    if (playing && _overCell && !overUi) {
        const int id = GetObstacleIdByCell(_overCell.Get());
        // A pop-up already up for the same obstacle is not raised again. With the pop-up of
        // obstacle 3 showing, another cell of 3 does nothing, while a cell of obstacle 5 calls
        // ShowPopup(5).
        if (id >= 0 && (!_popupVisible || id != currentOBPopUpId)) {
            ShowPopup(id);
        }
    }
    // Clamped so that it lands on exactly 0, because OnCellMouseEnter compares it with 0.0f. A
    // pause of 0.5 stepped by 0.2 goes 0.3, 0.1, 0.
    _dontShowMoveButtonTimer = std::max(0.0f, _dontShowMoveButtonTimer - dt);
    if (_blinkPadlock) {
        _lockedBlinkTimer += dt;
        if (_lockedBlinkTimer >= BlinkPeriod) {
            _lockedBlinkTimer = 0.0f;
            const rw::profile::UserData* player = board.Session().Player();
            const int level = player ? player->CurrentLevelNumber : 0;
            for (int id : GetObstaclesInArea(board.MatchBoardData().ActiveArea)) {
                Obstacle* obstacle = Find(id);
                // BlinkingLock is set by CheckUnlockAnim for obstacles the player can open and
                // cleared by UnlockObstacle, so other padlocks in the area stay still.
                if (!obstacle || !obstacle->BlinkingLock) {
                    continue;
                }
                BlinkObstacleLockButton(*obstacle);
                // On levels 7 and 8, while a tutorial runs, the first blinking padlock found is
                // the only one that pulses.
                if ((level == 7 || level == 8) && tutorial) {
                    break;
                }
            }
        }
    }
    // A remembered hover lasts for one unblocked frame. If it could not be used now, because of
    // the board's state or a widget under the pointer, the next mouse-enter message has to set it
    // again.
    _overCell.Reset();
}

// The meaning of id, value and boardPos depends on the message. BVT_UnlockObstacle takes the
// obstacle in id, or the cell at boardPos when id is negative; BVT_UnlockPortalLockedArea takes
// the obstacle in id and the area in value.
void ObstaclesStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int id, float value, BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_OnCellMouseEnter:
        OnCellMouseEnter(boardPos);
        break;
    case BoardValueType::BVT_ObstacleEyeButtonPress: {
        // ObstacleEyeButtonPress sends the obstacle's Center as the position, and the obstacle is
        // found again here from the cell at that place.
        Obstacle* obstacle = Find(GetObstacleIdByCell(board.GetCell(boardPos)));
        if (!obstacle) {
            break;
        }
        EventManager::Current().CallOnHideLevelTilesClearedNotify(std::make_shared<EventData>("OnHideLevelTilesClearedNotify"));
        // A portal has its own way of travelling: the request is passed on with the obstacle's id,
        // and MoveIntoArea is not used.
        if (IsPortal(*obstacle)) {
            board.SetBoardValue(BoardValueType::BVT_FlyUsingPortal, obstacle->Id, 0, rw::board::BoardPosZero);
            break;
        }
        if (const int target = MoveTargetArea(board.MatchBoardData(), *obstacle); target >= 0) {
            MoveIntoArea(target);
        }
        break;
    }
    case BoardValueType::BVT_CameraMovesToBoard:
        EventManager::Current().CallOnHideLevelTilesClearedNotify(std::make_shared<EventData>("OnHideLevelTilesClearedNotify"));
        // From here until BVT_CameraMovedToBoard, OnCellMouseEnter ignores the mouse, as cells
        // slide under a pointer that may not have moved.
        _cameraMoving = true;
        break;
    case BoardValueType::BVT_CameraMovedToBoard:
        _cameraMoving = false;
        break;
    case BoardValueType::BVT_UnlockObstacle: {
        const int target = id >= 0 ? id : GetObstacleIdByCell(board.GetCell(boardPos));
        if (Find(target)) {
            CreateUnlockingSequence(target);
        }
        break;
    }
    case BoardValueType::BVT_UnlockPortalLockedArea: {
        const int area = static_cast<int>(value);
        // The position serves as a flag here: {0, 0} asks for the animated unlocking, any other
        // position for the plain one.
        UnlockLockedArea(id, area, boardPos == BoardPos{0, 0}, true, true);
        ShowPadlocksOpenedFrom(area);
        break;
    }
    case BoardValueType::BVT_RestoreLevel:
        // After the save strategy (earlier in the list) has put the cells back.
        if (board.MatchBoardData().RestoreLevelFromSavedState) {
            RestoreSaved();
        }
        break;
    default:
        break;
    }
}

#if RUNEWICK_DEV_TOOLS
// Developer key, in builds with the developer tools only: Ctrl with O opens the first locked
// obstacle of the active area as the pop-up and the item dock would (its item is granted when
// none is owned).
void ObstaclesStrategy::DeveloperKeys() {
    if (!_board || !eng::Engine::HasCurrent()) {
        return;
    }
    const eng::Input& input = eng::Engine::Current().input();
    if ((!input.GetKey(eng::Key::LeftCtrl) && !input.GetKey(eng::Key::RightCtrl)) || !input.GetKeyDown(eng::Key::O)) {
        return;
    }
    for (int id : GetObstaclesInArea(_board->MatchBoardData().ActiveArea)) {
        Obstacle* obstacle = Find(id);
        const rw::profile::ItemType item =
            obstacle ? rw::profile::GameData::GetInventoryItemByString(obstacle->Item) : rw::profile::ItemType::None;
        rw::profile::UserData* player = _board->Session().Player();
        // Obstacles already open, or whose item name matches no item kind, are passed over; the
        // first one left is opened and the search ends.
        if (!obstacle || obstacle->Unlocked || item == rw::profile::ItemType::None || !player) {
            continue;
        }
        // OnObstacleItemUsedEvent does not check that the player owns the item before removing it,
        // so one is granted here first.
        if (!obstacle->CouldBeUnlocked(*player)) {
            player->AddObstacleItem(item, 1);
        }
        auto used = std::make_shared<EventData>("OnObstacleItemUsedEvent");
        used->Set(Keys::itemName, obstacle->Item);
        used->Set(Keys::obstacleId, id);
        // OnObstacleItemUsedEvent tests only that this key is present, not its value; without the
        // key it would ignore the event.
        used->Set(Keys::handled_by_obstacle, true);
        EventManager::Current().CallOnObstacleItemUsedEvent(used);
        After(1.0f, [this, id] {
            auto arrived = std::make_shared<EventData>("OnPlayObstacleUnlockAnimEvent");
            arrived->Set(Keys::obstacleId, id);
            EventManager::Current().CallOnPlayObstacleUnlockAnimEvent(arrived);
        });
        return;
    }
}
#endif

// ---------------------------------------------------------------- opening

void ObstaclesStrategy::OnObstacleItemUsedEvent(const EventDataPtr& data) {
    // Item events without the handled_by_obstacle key are not meant for an obstacle on the board
    // and leave everything as it is.
    if (!_board || !data || !data->Has(Keys::handled_by_obstacle)) {
        return;
    }
    const int id = IdOf(data, Keys::obstacleId);
    Obstacle* obstacle = Find(id);
    // Refusing an obstacle that is open or opening keeps a repeated event from spending a second
    // item on it.
    if (!obstacle || obstacle->Unlocked || obstacle->Unlocking) {
        return;
    }
    const std::string itemName = data->Has(Keys::itemName) ? data->Get<std::string>(Keys::itemName) : std::string();
    // Resolved first: a name no item kind has would spend nothing, so it opens nothing.
    const rw::profile::ItemType item = rw::profile::GameData::GetInventoryItemByString(itemName);
    if (item == rw::profile::ItemType::None) {
        eng::Log::Warning(eng::Cat(UnknownItemText, itemName, "'; obstacle ", id, " stays locked"));
        return;
    }
    if (_board->MatchCore) {
        _board->MatchCore->DestroyHints();
    }
    // Stays set through the opening. For obstacles that require an item or a puzzle,
    // UnlockObstacle queues EnablePopupShowing to lift it.
    _popupBlocked = true;
    _overCell.Reset();
    RemoveArrow(id);
    // Marks the obstacle unlocked before anything is animated, so a second event for it is turned
    // away by the test above. The visible part waits for CreateUnlockingSequence.
    UpdateUnclokedObstacleData(id);
    // Without a player the obstacle still opens; there is just no item to take.
    if (rw::profile::UserData* player = _board->Session().Player()) {
        player->RemoveObstacleItem(item);
    }
    MoveBoardToObstacle(id);
    // Nothing of the interface starts while the camera goes to the obstacle.
    SwitchUiClicks(false);
    After(UiClicksOffTime, [this] { SwitchUiClicks(true); });
    // The item dock flies the item and answers when it lands. A board without one (the tools,
    // a board outside the level HUD) would wait forever: the strategy is then the only one
    // listening, and it lands the item itself after the flight's time.
    if (EventManager::OnObstacleItemUsedEvent.HandlerCount() <= 1) {
        After(ItemFlightTime, [this, id] {
            // Checked again when the step runs: a sequence started by someone else in the meantime
            // has set Unlocking, and a second one must not run beside it.
            if (const Obstacle* used = Find(id); used && used->Unlocked && !used->Unlocking) {
                CreateUnlockingSequence(id);
            }
        });
    }
}

void ObstaclesStrategy::UpdateUnclokedObstacleData(int id) {
    if (Obstacle* obstacle = Find(id)) {
        obstacle->Unlocked = true;
        // The area behind an obstacle has the obstacle's own id, so id fills both arguments. This
        // call changes the data without animating or showing; UnlockObstacleNeeded calls again
        // with animated and visible set.
        UnlockLockedArea(id, id, false, false, false);
    }
}

void ObstaclesStrategy::MoveBoardToObstacle(int id) {
    if (const Obstacle* obstacle = Find(id)) {
        _board->MoveCameraToSee(obstacle->Center, true, MoveToObstacleTime);
    }
}

void ObstaclesStrategy::OnPlayObstacleUnlockAnimEvent(const EventDataPtr& data) {
    const int id = IdOf(data, Keys::obstacleId);
    if (Find(id)) {
        CreateUnlockingSequence(id);
    }
}

// False without a player or with an empty level list; CreateUnlockingSequence then opens the
// obstacle without asking for a minigame.
bool ObstaclesStrategy::HasMinigameList() const {
    const rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    return player && !player->MinigamesLevels.empty();
}

// A kind the list has no entry for has no level available: its obstacle opens at once.
int ObstaclesStrategy::NextMinigameLevel(int kind) const {
    const rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (!player || kind < 0 || static_cast<size_t>(kind) >= player->MinigamesLevels.size()) {
        // The largest int compares as past the last level, so callers need no separate test for a
        // missing entry. It is above -2, the last level of a kind without a list, as well as above
        // 11 for a kind with twelve levels.
        return std::numeric_limits<int>::max();
    }
    return player->MinigamesLevels[static_cast<size_t>(kind)];
}

// Changes an existing entry only. A kind outside the list is ignored, and the list is not extended
// for it.
void ObstaclesStrategy::SetMinigameLevel(int kind, int level) {
    rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (player && kind >= 0 && static_cast<size_t>(kind) < player->MinigamesLevels.size()) {
        player->MinigamesLevels[static_cast<size_t>(kind)] = level;
    }
}

int ObstaclesStrategy::GetMinigameLevelsCount(int kind) {
    // Pipes, spot the difference, gears, nonogram and spell tracing have level lists.
    if (kind < 0 || kind > 4 || !MinigameLevelsCount) {
        return -2;
    }
    // Twelve levels give 11 and an empty list gives -1. With -1 or -2 a stored level of 0 is
    // already past the last, so nothing is offered to play.
    return MinigameLevelsCount(kind) - 1;
}

// The comparison is exact and case-sensitive. Any other type, an empty one included, gives -1, and
// CreateUnlockingSequence then finishes the obstacle with no minigame.
int ObstaclesStrategy::GetMinigameTypeByObstacle(const std::string& type) {
    if (type == "holewithwater") {
        return 0;
    }
    if (type == "magicmirror") {
        return 1;
    }
    if (type == "pulldowngate") {
        return 2;
    }
    if (type == "painbrush") {
        return 3;
    }
    return -1;
}

// The visible part of an opening, reached from the dock's answer, from BVT_UnlockObstacle and from
// the fallback flight. It swaps the effects and fades the padlock, then either finishes through
// UnlockObstacleNeeded or asks for the minigame window. In the second case nothing more happens
// here until OnCompletePuzzleEvent or OnMinigameCanceled carries on.
void ObstaclesStrategy::CreateUnlockingSequence(int id) {
    Obstacle* obstacle = Find(id);
    if (!obstacle) {
        return;
    }
    // Set until UnlockObstacle clears it. In between, CheckUnlockAnim does not mark the padlock
    // for blinking and a further item event is refused.
    obstacle->Unlocking = true;
    RemoveUnNeadedLockedParticles(*obstacle, false);
    AddUnlockedParticles(*obstacle, false);
    PlayUnlockObstacleAnimation(id);
    const int kind = GetMinigameTypeByObstacle(obstacle->Type);
    if (kind < 0 || !HasMinigameList()) {
        UnlockObstacleNeeded(id, true, true);
        return;
    }
    const int last = GetMinigameLevelsCount(kind);
    // With last = 11 and a stored level of 12, the level becomes 10 and the test below opens the
    // window. With last = 9 there is no level 10 to return to, so the stored level stays and the
    // obstacle finishes at once. A kind with no entry also stays past the last, since
    // SetMinigameLevel has nothing to change.
    if (NextMinigameLevel(kind) > last && 10 <= last) {
        // Past the last level the minigame starts again at its tenth.
        SetMinigameLevel(kind, 10);
    }
    if (NextMinigameLevel(kind) > last) {
        // No level left to play: the obstacle opens as the move button's road opens it.
        obstacle->BlockedByMinigame = false;
        UnlockObstacleNeeded(id, true, true);
        return;
    }
    // The window is told both the kind and the obstacle. Its result must name the obstacle again,
    // under Keys::id, because nothing here remembers which one is being played.
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, MINIGAME_WINDOW);
    data->Set(Keys::type, kind);
    data->Set(Keys::obstacleId, id);
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// Returns the length of the padlock's animation, or 0 for an unknown obstacle or a portal.
// CreateUnlockingSequence does not wait for it and moves on at once.
float ObstaclesStrategy::PlayUnlockObstacleAnimation(int id) {
    Obstacle* obstacle = Find(id);
    if (!obstacle || IsPortal(*obstacle)) {
        return 0.0f;
    }
    _lockedBlinkTimer = 0.0f;
    if (eng::GameObject* lock = obstacle->LockedButton.Get()) {
        // Ends a blink still in progress. Its tweens have the padlock as their target and write
        // the same alpha and scale, so they would fight the fade.
        eng::Tweens::Kill(lock);
        // The padlock may be destroyed before the tween ends, for instance with the board, so each
        // callback looks it up through the handle instead of keeping the pointer.
        eng::Handle<eng::GameObject> held(lock);
        eng::Tweens::Value(1.0f, 0.0f, PadlockFadeTime,
                           [held](float a) {
                               if (auto* l = held.Get()) {
                                   SetPadlockLook(*l, a, 1.0f);
                               }
                           })
            .SetTarget(lock)
            .OnComplete([held] {
                if (auto* l = held.Get()) {
                    eng::Engine::Current().Destroy(l);
                }
            });
        // Let go at once, although the object lives until the fade ends. UnlockObstacle then finds
        // no padlock to destroy and does not cut the fade short, and the blink and the arrow no
        // longer see one.
        obstacle->LockedButton.Reset();
        _effects.erase(id);
    }
    Queue([this, id] { PlayUnlockObstacleSound(id); });
    return PadlockAnimationTime;
}

void ObstaclesStrategy::PlayUnlockObstacleSound(int id) {
    // An empty sound name means a silent opening.
    if (const Obstacle* obstacle = Find(id); obstacle && !obstacle->UnlockSound.empty()) {
        rw::core::MusicManager::playSound(obstacle->UnlockSound);
    }
}

void ObstaclesStrategy::OnCompletePuzzleEvent(const EventDataPtr& data) {
    // The result events carry the obstacle under Keys::id, whereas the requests sent from here use
    // Keys::obstacleId.
    const int id = IdOf(data, Keys::id);
    if (Find(id)) {
        UnlockObstacleNeeded(id, true, true);
    }
}

void ObstaclesStrategy::OnMinigameCanceled(const EventDataPtr& data) {
    const int id = IdOf(data, Keys::id);
    if (!_board || !Find(id)) {
        return;
    }
    // The view goes back to the active area first, and the obstacle opens after a delay as long as
    // that move. The camera is then left where it is and the area is not shown.
    _board->FrameActiveArea(true, MoveToObstacleTime);
    After(MoveToObstacleTime, [this, id] { UnlockObstacleNeeded(id, false, false); });
}

void ObstaclesStrategy::SkipObstacle(int id) {
    UnlockObstacleNeeded(id, true, true);
}

// The common end of every opening, with or without a minigame. It queues UnlockObstacle, then the
// showing of the area and the padlocks reached from it, and announces the area. Portals skip the
// area steps, since BVT_UnlockPortalLockedArea handles their areas.
void ObstaclesStrategy::UnlockObstacleNeeded(int id, bool moveCamera, bool showArea) {
    Obstacle* obstacle = Find(id);
    if (!obstacle) {
        return;
    }
    Queue([this, id, moveCamera] { UnlockObstacle(id, moveCamera); });
    if (!IsPortal(*obstacle)) {
        // Blocked again because an opening can arrive here without an item event, from
        // BVT_UnlockObstacle for example, and no pop-up should appear while the area is being
        // shown.
        _popupBlocked = true;
        if (showArea) {
            Queue([this, id] { UnlockLockedArea(id, id, true, true, true); });
        }
        // Runs even when the area stays hidden. The obstacle's id is again used as the id of the
        // area it opens.
        After(PadlockShowDelay, [this, id] { ShowPadlocksOpenedFrom(id); });
    } else {
        _popupBlocked = false;
    }
    // Sent for portals and after a closed minigame as well, so listeners must not take it as proof
    // that the area is visible.
    auto data = std::make_shared<EventData>("OnAreaUnlockedEvent");
    data->Set(Keys::area, id);
    data->Set(Keys::force, false);
    EventManager::Current().CallOnAreaUnlockedEvent(data);
}

void ObstaclesStrategy::UnlockObstacle(int id, bool moveCamera) {
    Obstacle* obstacle = Find(id);
    if (!obstacle || !_board) {
        return;
    }
    _lockedBlinkTimer = 0.0f;
    // Only obstacles that require an item or a puzzle move the camera and bring the pop-ups back
    // from here. For any other requirement those steps are left to whoever asked for the opening.
    if (obstacle->Required == "Item" || obstacle->Required == "Puzzle") {
        if (moveCamera) {
            After(CameraIntoAreaDelay, [this, id] { _board->MoveCameraToArea(id, true, MatchBoard::BOARD_MOVE_TIME); });
            // The delay is 0.51 against the camera's 0.5, so the refresh comes after the move has
            // been asked for.
            After(CameraIntoAreaDelay + 0.01f,
                  [this] { _board->SetMustRefresh(-1, rw::board::RefreshType::RT_Normal); });
            After(5.0f, [this] {
                _board->ActiveRectExtender = 1;
                _board->RecalcActiveArea();
            });
        }
        // Lifts the block set at the start of the opening. _dontShowMoveButtonTimer, set below,
        // does not count down while blocked, so the move button is held back for about 0.5 + 0.5 =
        // 1 second.
        After(PopupsAgainDelay, [this] { EnablePopupShowing(); });
    }
    // Ends the opening: with BlinkingLock off, Update no longer pulses the padlock, and with
    // Unlocking off, the obstacle no longer counts as being in progress.
    obstacle->Unlocking = false;
    obstacle->BlinkingLock = false;
    // Whatever road led here (a won minigame, the portal rules), an open obstacle has no padlock.
    if (eng::GameObject* lock = obstacle->LockedButton.Get()) {
        eng::Engine::Current().Destroy(lock);
        obstacle->LockedButton.Reset();
        _effects.erase(id);
    }
    // Raised after the flags and the padlock are settled, so listeners that read the obstacle see
    // it opened.
    auto data = std::make_shared<EventData>("OnObstacleWasUnlockedEvent");
    data->Set(Keys::obstacleId, id);
    EventManager::Current().CallOnObstacleWasUnlockedEvent(data);
    _dontShowMoveButtonTimer = MoveButtonPauseAfterOpen;
    bool refill = false;
    // Decides what the freed cells become. Given a crate, another blocker and a free cell, the
    // crate's cell turns into CT_Crate, the other blocker is left alone and the free cell asks for
    // a refill. Cells without CA_OB_OpenOnRepair, border cells and those of type TT_None or
    // TT_Normal_1 are skipped.
    for (const auto& handle : obstacle->Cells) {
        Cell* cell = handle.Get();
        if (!cell || !cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair) || cell->IsBorder() ||
            cell->TileType == rw::profile::TileType::TT_None || cell->TileType == rw::profile::TileType::TT_Normal_1) {
            continue;
        }
        if (cell->IsBlocker()) {
            if (cell->IsCrate()) {
                cell->CellType = CellType::CT_Crate;
            }
        } else {
            // One flag for all cells: however many are freed, the board is refreshed once, after
            // the loop.
            refill = true;
        }
    }
    if (refill) {
        // The freed cells take pieces from above as any empty cell does.
        _board->SetMustRefresh(-1, rw::board::RefreshType::RT_Normal);
    }
    SwapUnlockedTexture(*obstacle, true);
}

// ---------------------------------------------------------------- hints: blinking padlocks

void ObstaclesStrategy::CheckUnlockAnim(bool showArrow) {
    if (!_board) {
        return;
    }
    const rw::profile::UserData* player = _board->Session().Player();
    if (!player) {
        return;
    }
    for (int id : GetObstaclesInArea(_board->MatchBoardData().ActiveArea)) {
        Obstacle* obstacle = Find(id);
        // An obstacle already opening is skipped too, or its padlock would start to blink while it
        // fades.
        if (!obstacle || obstacle->Unlocked || obstacle->Unlocking || !obstacle->CouldBeUnlocked(*player)) {
            continue;
        }
        obstacle->BlinkingLock = true;
        // Until this is set, Update does not count towards a blink at all.
        _blinkPadlock = true;
        // This call walks all obstacles itself, so with two openable ones it runs twice. The
        // second run sets the same particle values and leaves a living arrow in place.
        ObstacleItemCanBeUsedShow(showArrow);
    }
}

// Strengthens the particles, and on early levels adds a pointer arrow, for each obstacle opened
// from the active area whose requirement the player meets. Obstacles without an item name are left
// out.
void ObstaclesStrategy::ObstacleItemCanBeUsedShow(bool showArrow) {
    const rw::profile::UserData* player = _board ? _board->Session().Player() : nullptr;
    if (!player) {
        return;
    }
    const int active = _board->MatchBoardData().ActiveArea;
    for (Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        if (obstacle.Item.empty() || obstacle.UnlockedFromArea != active || obstacle.Unlocked ||
            !obstacle.CouldBeUnlocked(*player)) {
            continue;
        }
        if (auto effect = _effects.find(obstacle.Id); effect != _effects.end()) {
            // An entry can outlive its particle system, as _effects holds weak handles, so finding
            // the id is not enough.
            if (eng::ParticleSystem* particles = effect->second.Get()) {
                particles->maxParticles = 150;
                particles->rateOverTime = 100;
            }
        }
        // Level 10 still gets an arrow, level 11 does not.
        if (showArrow && player->CurrentLevelNumber <= ArrowLastLevel) {
            MakeArrow(obstacle);
        }
    }
}

// A pointer arrow at the obstacle's padlock, made once while none is alive; shown at once
// unless a tutorial runs (its end shows it).
void ObstaclesStrategy::MakeArrow(Obstacle& obstacle) {
    eng::GameObject* lock = obstacle.LockedButton.Get();
    // ArrowOf is the test for a living arrow: an entry whose object has gone counts as none, and a
    // new arrow then replaces it in the map.
    if (!lock || ArrowOf(obstacle.Id)) {
        return;
    }
    const rw::core::GameManager* gm = rw::core::GameManager::Instance();
    const rw::core::UIPrefabCache* cache =
        gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
    const std::shared_ptr<const eng::Template> arrowTemplate = cache ? cache->Load(ArrowTemplate) : nullptr;
    if (!arrowTemplate) {
        eng::Log::Info(eng::Cat(NoArrowTemplateText, obstacle.Id));
        return;
    }
    // Placed beside the padlock, under the same parent, so the padlock's pulsing scale does not
    // carry over to the arrow. It also does not go away with the padlock, which is why RemoveArrow
    // exists.
    eng::GameObject* arrow = eng::Templates::Instantiate(*arrowTemplate, lock->parent());
    if (!arrow) {
        return;
    }
    _arrows[obstacle.Id] = arrow;
    if (!tutorial) {
        ShowArrow(obstacle.Id);
    }
}

// Null when there is no entry, when the object has gone or when it has no arrow component.
rw::core::ISimpleArrow* ObstaclesStrategy::ArrowOf(int id) const {
    const auto found = _arrows.find(id);
    eng::GameObject* object = found != _arrows.end() ? found->second.Get() : nullptr;
    return object ? object->GetComponent<rw::core::ISimpleArrow>() : nullptr;
}

void ObstaclesStrategy::RemoveArrow(int id) {
    const auto found = _arrows.find(id);
    if (found == _arrows.end()) {
        return;
    }
    if (rw::core::ISimpleArrow* arrow = ArrowOf(id); arrow && arrow->IsShowing()) {
        arrow->HideArrow();
    } else if (eng::GameObject* object = found->second.Get()) {
        eng::Engine::Current().Destroy(object);
    }
    // The entry goes at once, even while a shown arrow is still fading, so a later hint can make a
    // new one without waiting.
    _arrows.erase(found);
}

// Does nothing unless the obstacle, a living arrow and the padlock are all present, so
// OnTutorialsCompleted can call it for every entry without checking first.
void ObstaclesStrategy::ShowArrow(int id) {
    const Obstacle* obstacle = Find(id);
    rw::core::ISimpleArrow* arrow = ArrowOf(id);
    if (obstacle && arrow && obstacle->LockedButton) {
        arrow->Show(rw::core::UIConsts::ArrowType::Up, obstacle->LockedButton.Get(), ArrowOffset);
    }
}

void ObstaclesStrategy::BlinkObstacleLockButton(Obstacle& obstacle) {
    eng::GameObject* lock = obstacle.LockedButton.Get();
    if (!lock) {
        return;
    }
    eng::Handle<eng::GameObject> held(lock);
    // Three pulses start at 0, 0.5 and 1.0 seconds, each 0.25 out and 0.25 back, and end at 1.5,
    // well inside the BlinkPeriod of 3. At the peak the alpha is 0.75 and the scale 1.3; halfway
    // there they are 0.875 and 1.15. The last step returns the padlock to full alpha and scale 1.
    for (int pulse = 0; pulse < 3; ++pulse) {
        const float start = 0.5f * static_cast<float>(pulse);
        eng::Tweens::Value(0.0f, 1.0f, 0.25f,
                           [held](float t) {
                               if (auto* l = held.Get()) {
                                   SetPadlockLook(*l, 1.0f - 0.25f * t, 1.0f + 0.3f * t);
                               }
                           })
            .SetTarget(lock)
            .SetDelay(start);
        eng::Tweens::Value(1.0f, 0.0f, 0.25f,
                           [held](float t) {
                               if (auto* l = held.Get()) {
                                   SetPadlockLook(*l, 1.0f - 0.25f * t, 1.0f + 0.3f * t);
                               }
                           })
            .SetTarget(lock)
            .SetDelay(start + 0.25f);
    }
}

// ---------------------------------------------------------------- hover, pop-up, move button

void ObstaclesStrategy::OnCellMouseEnter(BoardPos pos) {
    // A locked obstacle's cell is remembered for Update, an opened one may raise the move button,
    // and a cell that offers nothing closes what is showing. While blocked or during a camera
    // move, the message is dropped and nothing is closed either.
    if (!_board || _popupBlocked || _cameraMoving) {
        return;
    }
    MatchBoard& board = *_board;
    Cell* cell = board.GetCell(pos);
    const eng::GameObject* art = cell ? cell->CellObject.Get() : nullptr;
    if (!cell || cell->CellType != CellType::CT_Obstacle || !art || !art->activeSelf() ||
        cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_Accessible) ||
        cell->TileAttributes.ContainsAttr(CellAttribute::CA_NoPopup)) {
        ClosePopup();
        return;
    }
    Obstacle* obstacle = Find(GetObstacleIdByCell(cell));
    if (!obstacle) {
        return;
    }
    if (!obstacle->Unlocked) {
        // Only remembered here. Update raises the pop-up, since it also checks the board's state
        // and whether a widget lies under the pointer.
        _overCell = cell;
        return;
    }
    // Such a cell joins the playing field once its obstacle is open, so hovering it should not
    // offer a move. LiansType is the exception.
    const bool openable = cell->TileAttributes.ContainsAttr(CellAttribute::CA_OB_OpenOnRepair);
    if (openable && obstacle->Type != LiansType) {
        ClosePopup();
        return;
    }
    // Nothing is closed on this path: a move button already showing stays up while the mouse
    // passes over further cells of opened obstacles.
    if (_moveButtonVisible || _dontShowMoveButtonTimer != 0.0f || IsPortal(*obstacle) || board.IsCameraMoving ||
        ObstaclesBlockedByTutorial()) {
        return;
    }
    // A battle board is left only while its battle allows it and no window is open.
    if (const rw::profile::FieldAreaData* active = board.MatchBoardData().ActiveAreaData();
        active && active->BoardType == rw::profile::BoardType::Battle) {
        const rw::core::GameManager* root = board.Session().Root();
        if (!active->BattleData.IsAllowExit() || (root && root->GameFlow && root->GameFlow->IsSomeWindow())) {
            return;
        }
    }
    const eng::Vec3 p = GetBestVisibleOBCell(obstacle->Id);
    const eng::Vec3 b = board.GetBoardPos();
    auto data = std::make_shared<EventData>("OnShowObstacleMoveButtonEvent");
    // Scene units become the button's units at 100 to 1, less the board's own offset. A scene x of
    // 2.17 with the board at 0 gives 217.
    data->Set(Keys::x, 100.0f * p.x - b.x);
    data->Set(Keys::y, 100.0f * p.y - b.y);
    data->Set(Keys::obstacleId, obstacle->Id);
    EventManager::Current().CallOnShowObstacleMoveButtonEvent(data);
    _moveButtonVisible = true;
}

int ObstaclesStrategy::MoveTargetArea(const rw::profile::MatchLevelData& level, const Obstacle& obstacle) {
    // With area 3 active, an obstacle joining 3 and 5 gives 5, and one joining 3 alone gives -1.
    for (int area : obstacle.ConnectedAreas) {
        if (area != level.ActiveArea) {
            return area;
        }
    }
    return -1;
}

std::optional<rw::core::UIConsts::ArrowType> ObstaclesStrategy::MoveButtonDirection(
    const rw::profile::MatchLevelData& level, int obstacleId) {
    using ArrowType = rw::core::UIConsts::ArrowType;
    if (!level.ObstaclesData.ContainsKey(obstacleId)) {
        return std::nullopt;
    }
    const Obstacle& obstacle = level.ObstaclesData[obstacleId];
    const int target = MoveTargetArea(level, obstacle);
    if (target < 0 || !level.AreaData.ContainsKey(target)) {
        return std::nullopt;
    }
    // Board rows grow downwards. The longer leg names the side; a tie (or an area centred on
    // the obstacle) counts as sideways, as areas mostly lie side by side.
    const int dx = level.AreaData[target].Center.x - obstacle.Center.x;
    const int dy = level.AreaData[target].Center.y - obstacle.Center.y;
    // dx = -6, dy = 4 is wider than tall and gives Left; dx = 2, dy = 5 gives Down; dx = 3, dy =
    // -3 is a tie and gives Right.
    if (std::abs(dy) > std::abs(dx)) {
        return dy > 0 ? ArrowType::Down : ArrowType::Up;
    }
    return dx < 0 ? ArrowType::Left : ArrowType::Right;
}

// Computed from the obstacle's centre alone, without looking at its cells. Columns and rows are
// 0.62 scene units apart, and y is negated because rows grow downwards: centre (4, 3) gives x =
// 2.48 - 0.31 = 2.17 and y = -1.86 - 0.62 = -2.48. An unknown id gives the zero vector.
eng::Vec3 ObstaclesStrategy::GetBestVisibleOBCell(int id) const {
    const Obstacle* obstacle = Find(id);
    if (!obstacle) {
        return {};
    }
    const float cx = static_cast<float>(obstacle->Center.x);
    const float cy = static_cast<float>(obstacle->Center.y);
    return {0.62f * cx - 0.31f, -0.62f * cy - 0.62f, 0.0f};
}

void ObstaclesStrategy::ShowPopup(int id) {
    const Obstacle* obstacle = Find(id);
    // A refusal leaves _popupVisible and currentOBPopUpId unchanged, so a later hover can try
    // again once the chest, the drag or the tutorial step is over.
    if (!obstacle || IsPortal(*obstacle) || obstacle->Unlocked || _board->MatchBoardData().IsChestWorks ||
        _board->IsPowerupDragging || ObstaclesBlockedByTutorial()) {
        return;
    }
    currentOBPopUpId = id;
    // The pop-up is placed at the cell the board reports under the mouse, or else at the
    // remembered hover. With neither, it is placed at the screen's origin.
    const Cell* hovered = _board->CellOnMouse.Get();
    if (!hovered) {
        hovered = _overCell.Get();
    }
    const eng::Vec3 screen =
        hovered ? _board->ConvertPositionFromLocalToScreenSpace(hovered->transform().position()) : eng::Vec3{};
    auto data = std::make_shared<EventData>("OnShowObstaclePopupEvent");
    data->Set(Keys::x, screen.x);
    data->Set(Keys::y, screen.y);
    data->Set(Keys::obstacleId, id);
    EventManager::Current().CallOnShowObstaclePopupEvent(data);
    _popupVisible = true;
}

bool ObstaclesStrategy::ObstaclesBlockedByTutorial() {
    const TutorialGate& tutorials = MatchStrategy::Tutorials();
    // A gate function that has not been set blocks nothing.
    return tutorials.obstaclesIsBlocked && tutorials.obstaclesIsBlocked();
}

void ObstaclesStrategy::SwitchUiClicks(bool on) {
    if (on) {
        // Only a raycaster this strategy switched off is switched on again; a second call finds an
        // empty handle and does nothing.
        if (eng::GraphicRaycaster* clicks = _clicksTakenFrom.Get()) {
            clicks->SetEnabled(true);
        }
        _clicksTakenFrom.Reset();
        return;
    }
    const eng::Canvas* canvas = _board ? _board->GetCanvas() : nullptr;
    eng::GraphicRaycaster* clicks = canvas ? canvas->gameObject().GetComponent<eng::GraphicRaycaster>() : nullptr;
    // Clicks already off are not recorded, so switching on later leaves them off. A repeated
    // switch-off likewise keeps the handle taken by the first.
    if (clicks && clicks->enabled()) {
        clicks->SetEnabled(false);
        _clicksTakenFrom = clicks;
    }
}

// OnCellMouseEnter calls this for every cell that offers nothing, so each hide event is raised
// only while its widget is marked as showing; otherwise the bus would get one for each cell
// passed.
void ObstaclesStrategy::ClosePopup() {
    if (_popupVisible) {
        EventManager::Current().CallOnHideObstaclePopupEvent(std::make_shared<EventData>("OnHideObstaclePopupEvent"));
        _popupVisible = false;
        _overCell.Reset();
    }
    if (_moveButtonVisible) {
        EventManager::Current().CallOnHideObstacleMoveButtonEvent(
            std::make_shared<EventData>("OnHideObstacleMoveButtonEvent"));
        _moveButtonVisible = false;
    }
}

void ObstaclesStrategy::EnablePopupShowing() {
    if (_board) {
        // The mouse position and the remembered cell are dropped together, so a hover from before
        // the block is not taken up after it.
        _board->MousePos = MatchBoard::NoMousePos;
    }
    _popupBlocked = false;
    _overCell.Reset();
}

void ObstaclesStrategy::OnObstacleMoveButtonClickedEvent(const EventDataPtr& data) {
    const int id = IdOf(data, Keys::obstacleId);
    Obstacle* obstacle = Find(id);
    if (!obstacle) {
        return;
    }
    const auto& level = _board->MatchBoardData();
    if (const rw::profile::FieldAreaData* active = level.ActiveAreaData();
        active && active->BoardType == rw::profile::BoardType::Battle) {
        // Not while a swap, an attack or the opponent's turn is under way.
        if (!active->BattleData.IsAllowExit()) {
            return;
        }
        EventManager::Current().CallOnBattleBoardLeave(std::make_shared<EventData>("OnBattleBoardLeave"));
    }
    // Returning before ClosePopup leaves the move button up, so it can be pressed again when the
    // power-up, gem or chest has finished.
    if (level.IsPowerupWorks || level.IsGemsWorks || level.IsChestWorks) {
        return;
    }
    if (!obstacle->BlockedByMinigame) {
        ObstacleEyeButtonPress(id);
    } else if (HasMinigameList()) {
        const int kind = GetMinigameTypeByObstacle(obstacle->Type);
        // A level equal to the last is still played: with last = 11, a stored 11 opens the window,
        // while 12 lifts the block and moves on. The stored level is not set back to 10 here, as
        // CreateUnlockingSequence does.
        if (kind == -1 || NextMinigameLevel(kind) > GetMinigameLevelsCount(kind)) {
            obstacle->BlockedByMinigame = false;
            ObstacleEyeButtonPress(id);
        } else {
            auto open = std::make_shared<EventData>("OnOpenFormNeededEvent");
            open->Set(Keys::form, MINIGAME_WINDOW);
            open->Set(Keys::type, kind);
            open->Set(Keys::obstacleId, id);
            EventManager::Current().CallOnOpenFormNeededEvent(open);
        }
    } else {
        obstacle->BlockedByMinigame = false;
    }
    ClosePopup();
}

void ObstaclesStrategy::ObstacleEyeButtonPress(int id) {
    const Obstacle* obstacle = Find(id);
    if (!obstacle || !_board) {
        return;
    }
    if (_board->MatchCore) {
        _board->MatchCore->DestroyHints();
    }
    const rw::profile::MatchLevelData& level = _board->MatchBoardData();
    const rw::profile::FieldAreaData* target = level.AreaData.ContainsKey(id) ? &level.AreaData[id] : nullptr;
    const rw::profile::FieldAreaData* active = level.ActiveAreaData();
    // The area with the obstacle's id is the one looked at. The event is sent only on going from
    // another kind of board to a battle board, not from one battle to the next.
    if (target && target->BoardType == rw::profile::BoardType::Battle &&
        !(active && active->BoardType == rw::profile::BoardType::Battle)) {
        EventManager::Current().CallOnBattleBoardGo(std::make_shared<EventData>("OnBattleBoardGo"));
    }
    // Sent through the board rather than by calling MoveIntoArea, so the message reaches
    // OnSetValue, where portals and ordinary obstacles part ways.
    _board->SetBoardValue(BoardValueType::BVT_ObstacleEyeButtonPress, 0, 0, obstacle->Center);
    _overCell.Reset();
    _popupBlocked = true;
    After(PopupsAgainDelay, [this] { EnablePopupShowing(); });
    ClosePopup();
    _board->MousePos = MatchBoard::NoMousePos;
    // The count stands still while the pop-ups are blocked, so the button stays away for about 0.5
    // + 1.0 = 1.5 seconds after the press.
    _dontShowMoveButtonTimer = MoveButtonPauseAfterEye;
}

void ObstaclesStrategy::MoveIntoArea(int area) {
    if (!_board) {
        return;
    }
    _board->MoveCameraToArea(area, true, MatchBoard::BOARD_MOVE_TIME);
    // The statistics and the shine of the level tiles wait for the length of the camera move,
    // whereas BVT_MovingToNewBoard below goes out as the move begins.
    After(MatchBoard::BOARD_MOVE_TIME, [this] {
        _board->UpdateBoardStatistic(true);
        _board->SetBoardValue(BoardValueType::BVT_ShineLevelTiles);
    });
    _board->SetBoardValue(BoardValueType::BVT_MovingToNewBoard);
    // Padlocks in the new area wait a full BlinkPeriod before their first pulse.
    _lockedBlinkTimer = 0.0f;
}

void ObstaclesStrategy::OnAreaClicked(const EventDataPtr& data) {
    const int area = IdOf(data, Keys::area);
    if (!_board || area < 0) {
        return;
    }
    for (const Obstacle& obstacle : _board->MatchBoardData().ObstaclesData.Values()) {
        // An area beyond an obstacle still held by its minigame cannot be entered by a click, but
        // the side it is opened from can. If the obstacle joins 2 and 5 and is opened from 2, a
        // click on 5 is ignored and this obstacle does not stop a click on 2.
        if (obstacle.ConnectedAreas.count(area) && obstacle.BlockedByMinigame && area != obstacle.UnlockedFromArea) {
            return;
        }
    }
    MoveIntoArea(area);
}

// ---------------------------------------------------------------- other bus handlers

void ObstaclesStrategy::OnHideObstaclePopupEvent(const EventDataPtr&) {
    // Keeps the flag in step when something other than ClosePopup hides the window. Dropping the
    // hover keeps Update from raising the pop-up again straight away.
    _popupVisible = false;
    _overCell.Reset();
}

void ObstaclesStrategy::OnHideObstacleMoveButtonEvent(const EventDataPtr&) {
    // OnCellMouseEnter raises no move button while this flag is set, so it has to follow every
    // hiding of the button.
    _moveButtonVisible = false;
}

void ObstaclesStrategy::OnObstacleItemCollected(const EventDataPtr&) {
    CheckUnlockAnim(false);
}

void ObstaclesStrategy::OnObstacleItemSaveLoad(const EventDataPtr& data) {
    // The presence of the key decides; its value is not read, and an event without it changes
    // nothing.
    if (data && data->Has(Keys::Load)) {
        CheckUnlockAnim(false);
    }
}

void ObstaclesStrategy::OnShowLevelTilesClearedNotify(const EventDataPtr& data) {
    // Of the hints started from the bus handlers, this is the one that also asks for pointer
    // arrows.
    if (data && data->Has(Keys::Type) && data->Get<int>(Keys::Type) == 1) {
        CheckUnlockAnim(true);
    }
}

void ObstaclesStrategy::OnAllGoldTilesCleared(const EventDataPtr&) {
    // Holds back the pop-ups and the move button until OnGoldClearedAnimationFinishedEvent.
    _popupBlocked = true;
}

void ObstaclesStrategy::OnGoldClearedAnimationFinishedEvent(const EventDataPtr&) {
    _popupBlocked = false;
}

void ObstaclesStrategy::OnTutorialStarted(const EventDataPtr&) {
    tutorial = true;
    // A shown arrow fades out and goes (a later hint makes a new one); one not shown yet waits
    // for the tutorial's end.
    for (auto it = _arrows.begin(); it != _arrows.end();) {
        rw::core::ISimpleArrow* arrow = ArrowOf(it->first);
        // An entry whose arrow no longer exists is dropped along with the shown ones. The iterator
        // moves on through erase, as the erased one is no longer valid.
        if (!arrow || arrow->IsShowing()) {
            if (arrow) {
                arrow->HideArrow();
            }
            it = _arrows.erase(it);
        } else {
            ++it;
        }
    }
}

void ObstaclesStrategy::OnTutorialsCompleted(const EventDataPtr&) {
    tutorial = false;
    // What remains here was made but held back, either before the tutorial or during it by
    // MakeArrow. ShowArrow only reads the map, so calling it inside the loop does not disturb the
    // iteration.
    for (const auto& [id, arrow] : _arrows) {
        ShowArrow(id);
    }
}

} // namespace rw::rules
