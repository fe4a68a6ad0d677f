/*
 * Drives one scripted tutorial step on the match board, from its set-up to its clean-up.
 * Initialize stores the step's data and, by its condition, finds cells, raises a fader, lifts the
 * cells' sprites to the hint layer, places an arrow or turns interface hits off; some conditions
 * only wait for events. Board events, listened to from Awake on, go to FinishCheck or
 * NotClearedCheck, which compare the payload's keys with the step. A step ends through
 * FinishAction, which undoes the visuals and then reports, or through SendCallback, which reports
 * at most once. TearDown unsubscribes and undoes what a step still running has changed, including
 * the blocking flags it shares with the director.
 */
#include "tutorials/GameBoardTutorialActionsController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/SimpleArrow.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "hud/ObstacleMoveButton.h"
#include "profile/AnalyticsEvent.h"
#include "profile/Consts.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "tutorials/MainTutorialsManager.h"
#include "tutorials/TutorialFaderBehaviour.h"
#include "tutorials/TutorialWindowController.h"
#include "ui/SimpleInfoPopUp.h"

namespace rw::tutorials {

namespace Keys = rw::core::EventKeys;
using rw::board::Cell;
using rw::board::MatchBoard;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;
using Condition = GameBoardTutorialActionsController::Condition;
using LinkedType = GameBoardTutorialActionsController::LinkedType;

namespace {

// A static inside the function exists from its first use, whatever the start-up order of other
// files. It begins empty, and Board then asks the game manager.
std::function<MatchBoard*()>& BoardSource() {
    static std::function<MatchBoard*()> source;
    return source;
}

// Empty by default as well; the idle-move check then takes a new window from the director.
std::function<TutorialWindowController*()>& WindowSource() {
    static std::function<TutorialWindowController*()> source;
    return source;
}

// Null while the game is quitting, so that a step torn down during shutdown does not reach for the
// root. Callers must test the result.
GameManager* LiveRoot() {
    return GameManager::IsQuitting() ? nullptr : GameManager::Instance();
}

std::string_view HintLayer() {
    return rw::profile::Consts::TUTORIAL_HINT_SORTING_LAYER;
}

// A null payload, a missing key and a value that is not an int all give nullopt. An empty optional
// equals no number, so a test such as IntOf(ob, key) == 0 fails for a missing id instead of taking
// it for 0.
std::optional<int> IntOf(const EventDataPtr& ob, std::string_view key) {
    const rw::core::EventValue* value = ob ? ob->Find(key) : nullptr;
    return value ? value->TryAs<int32_t>() : std::nullopt;
}

// Null means either a missing key or a null cell. Where the difference matters, HasBothCells is
// asked first.
Cell* CellOf(const EventDataPtr& ob, std::string_view key) {
    const rw::core::EventValue* value = ob ? ob->Find(key) : nullptr;
    if (!value) {
        return nullptr;
    }
    return value->TryAs<Cell*>().value_or(nullptr);
}

// Tests that the keys are present, not that the cells are valid. The checks below use it to tell a
// swap from the other events that reach the same code.
bool HasBothCells(const EventDataPtr& ob) {
    return ob && ob->Has(Keys::firstCell) && ob->Has(Keys::secondCell);
}

// The item name a payload carries, as text whatever its kind.
std::optional<std::string> ItemNameOf(const EventDataPtr& ob) {
    const rw::core::EventValue* value = ob ? ob->Find(Keys::itemName) : nullptr;
    // No name gives nullopt, not an empty string, so it equals no item's name when FinishCheck
    // compares the two.
    if (!value) {
        return std::nullopt;
    }
    if (auto text = value->TryAs<std::string>()) {
        return *text;
    }
    return value->ToString();
}

// For these kinds each found cell is selected and lifted with its blocker, and a step that finds
// no cells ends at once. MatchChains is left out because ConfigureCells puts its blockers on
// another layer.
bool IsStandardKind(Condition c) {
    return c == Condition::Match3 || c == Condition::MatchGoldTiles || c == Condition::MatchAmphora ||
           c == Condition::MatchBomb || c == Condition::MatchRocks;
}

// The order of the cell list matters for these kinds: entries 0 and 1 are the swap, and only they
// are selected; the rest are lifted to show the line.
bool IsPairKind(Condition c) {
    return c == Condition::Match4 || c == Condition::Match5 || c == Condition::BattleMatch4;
}

// The fixed cells of a forced swap: the pair, then the line the first one's piece completes
// once it takes the second one's place.
bool SwapLinesUp(const std::vector<Cell*>& cells) {
    // Two cells or fewer hold no line to compare; without this test the loop would not run and the
    // answer would be true.
    if (cells.size() < 3) {
        return false;
    }
    // Cell 1 is skipped because its piece leaves that place in the swap. With five cells, cell 0
    // is compared with cells 2, 3 and 4, and one mismatch refuses the move.
    for (size_t i = 2; i < cells.size(); ++i) {
        if (!rw::rules::MatchStrategy::EqualCell(*cells[0], *cells[i])) {
            return false;
        }
    }
    return true;
}

bool IsObstacleKind(Condition c) {
    return c == Condition::ObstaclePopUp || c == Condition::ObstacleUnlock;
}

// Null both without a board and when the board's MatchCore is of another type. The pointer is
// borrowed from the board and must not be kept beyond it.
rw::rules::MatchStrategy* RulesOf(MatchBoard* board) {
    return board ? dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get()) : nullptr;
}

int CurrentLevel() {
    GameManager* gm = LiveRoot();
    return gm ? gm->Player().CurrentLevelNumber : 0;
}

// The point of the board's position in board units (100 per world unit) at a cell's middle.
eng::Vec3 VisiblePoint(rw::profile::BoardPos cell, const MatchBoard& board) {
    const eng::Vec2 size = rw::board::MatchConsts::CELL_SIZE;
    const eng::Vec2 half = rw::board::MatchConsts::HALF_CELL_SIZE;
    // Rows count downwards, so y is negated; x steps back half a cell and y a whole one. With
    // cells of 100 by 100 and a half of 50, cell {3, 2} gives x = 3 - 0.5 = 2.5 and y = -2 - 1 =
    // -3.
    const float x = size.x / 100.0f * static_cast<float>(cell.x) - half.x / 100.0f;
    const float y = size.y / 100.0f * static_cast<float>(-cell.y) - size.y / 100.0f;
    const eng::Vec3 b = board.GetBoardPos();
    // The board's position is in board units, so the point is scaled up before the subtraction and
    // down again after it. For x = 2.5 and a board at 50 this is (250 - 50) / 100 = 2.
    return {(x * 100.0f - b.x) / 100.0f, (y * 100.0f - b.y) / 100.0f, 0.0f};
}

// Accepts null and a missing engine, so the ending paths can call it without knowing whether an
// arrow was ever made.
void DestroyObject(eng::GameObject* object) {
    if (object && eng::Engine::HasCurrent()) {
        eng::Engine::Current().Destroy(object);
    }
}

} // namespace

// --- the draw-order group

TutorialDrawOrderGroup* TutorialDrawOrderGroup::Lift(eng::GameObject* object, std::string_view layer, int order) {
    // The null result tells the controller's own Lift that there is nothing to record for the
    // restore.
    if (!object) {
        return nullptr;
    }
    auto* group = object->GetComponent<TutorialDrawOrderGroup>();
    // An object carries a single group. One left inert by Remove is found here and used again, and
    // lifting twice only changes the layer and order while the saved places stay.
    if (!group) {
        group = object->AddComponent<TutorialDrawOrderGroup>();
    }
    group->sortingLayerName = std::string(layer);
    group->sortingOrder = order;
    group->Apply();
    return group;
}

void TutorialDrawOrderGroup::Remove(eng::GameObject* object) {
    if (!object) {
        return;
    }
    // The group stays on the object, inert: a destroyed component lingers until the frame's
    // sweep, and a step lifting the same cell in that frame would reuse it and lose its lift
    // when the sweep put the renderers back.
    if (auto* group = object->GetComponent<TutorialDrawOrderGroup>()) {
        group->Restore();
    }
}

void TutorialDrawOrderGroup::Apply() {
    if (!_applied) {
        // The renderers' own places, kept once: a group lifted again keeps the first ones.
        std::vector<eng::GameObject*> open{&gameObject()};
        // Walks the object and all its descendants with an explicit stack. Renderers added below
        // the object after this walk are not in _saved, so they are neither lifted nor restored
        // until a Restore allows a new walk.
        while (!open.empty()) {
            eng::GameObject* o = open.back();
            open.pop_back();
            for (eng::SpriteRenderer* renderer : o->GetComponents<eng::SpriteRenderer>()) {
                _saved.push_back({renderer, renderer->sortingLayerName, renderer->sortingOrder});
            }
            open.insert(open.end(), o->children().begin(), o->children().end());
        }
        _applied = true;
    }
    for (Saved& saved : _saved) {
        // A renderer destroyed since the walk gives null here and is passed over.
        if (eng::SpriteRenderer* renderer = saved.renderer.Get()) {
            renderer->sortingLayerName = sortingLayerName;
            // A negative order keeps each renderer's own: sprites at 2 and 5 stay at 2 and 5
            // inside the new layer, while an order of 7 would put both at 7.
            renderer->sortingOrder = sortingOrder >= 0 ? sortingOrder : saved.order;
        }
    }
}

void TutorialDrawOrderGroup::Restore() {
    for (Saved& saved : _saved) {
        if (eng::SpriteRenderer* renderer = saved.renderer.Get()) {
            renderer->sortingLayerName = saved.layer;
            renderer->sortingOrder = saved.order;
        }
    }
    // Emptying the list and clearing the flag make the next Apply record the places afresh, and
    // make a second Restore in a row do nothing.
    _saved.clear();
    _applied = false;
}

// --- set-up

void GameBoardTutorialActionsController::SetBoardSource(std::function<MatchBoard*()> source) {
    // The source is shared by all controllers. Setting an empty function brings back the board of
    // the game manager.
    BoardSource() = std::move(source);
}

// Used only for the window of the idle-move check; ShowWindow goes by the director's window.
void GameBoardTutorialActionsController::SetWindowSource(std::function<TutorialWindowController*()> source) {
    WindowSource() = std::move(source);
}

// Looked up anew on each call and not stored, as the board may be missing or change during a step.
// When a source is set its answer is final, even null: there is no fall-back to the game manager.
MatchBoard* GameBoardTutorialActionsController::Board() const {
    if (BoardSource()) {
        return BoardSource()();
    }
    GameManager* gm = LiveRoot();
    rw::board::MatchManager* manager = gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
    return manager ? manager->GetBoard() : nullptr;
}

// The canvas whose raycaster PointerHitsOff switches, and the root under which the move button and
// the idle window's arrow target are searched by path.
eng::GameObject* GameBoardTutorialActionsController::UIRoot() const {
    GameManager* gm = LiveRoot();
    return gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
}

void GameBoardTutorialActionsController::Awake() {
    sortingLayerName = std::string(HintLayer());
    // Events raised while the step starts already reach it.
    Subscribe(true);
}

void GameBoardTutorialActionsController::OnDestroy() {
    // Does nothing when the runner's Destroy has already torn the step down.
    TearDown();
}

void GameBoardTutorialActionsController::Subscribe(bool on) {
    // Without this guard a second subscription would deliver each event twice, and an idle move
    // would count as two.
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    using C = GameBoardTutorialActionsController;
    // One list serves both directions, so an event added here is also removed. The handler is
    // built anew for the removal, which therefore depends on two containers of the same object and
    // method comparing equal.
    auto apply = [on](rw::core::EventChannel& channel, MethodContainer handler) {
        if (on) {
            channel += handler;
        } else {
            channel -= handler;
        }
    };
    apply(EventManager::OnUsedMove, MethodContainer(this, &C::OnUsedMove));
    apply(EventManager::OnHidePopUpEvent, MethodContainer(this, &C::OnHidePopUp));
    apply(EventManager::OnObstacleWasUnlockedEvent, MethodContainer(this, &C::OnObstacleWasUnlocked));
    apply(EventManager::OnObstacleItemCollectedEvent, MethodContainer(this, &C::OnObstacleItemCollected));
    apply(EventManager::OnTileTriggered, MethodContainer(this, &C::OnTileTriggered));
    apply(EventManager::OnIronBarsBrokeEvent, MethodContainer(this, &C::OnIronBarsBroke));
    apply(EventManager::OnBlowSpecialChipEvent, MethodContainer(this, &C::OnBlowSpecialChip));
    apply(EventManager::OnMoveToBoardEvent, MethodContainer(this, &C::OnMoveToBoard));
    apply(EventManager::OnShowLevelTilesClearedNotify, MethodContainer(this, &C::OnLevelTilesCleared));
    // The move button's click: first the not-cleared pop-up, then the finish check.
    apply(EventManager::OnObstacleMoveButtonClickedEvent, MethodContainer(this, &C::OnMoveButtonClicked));
    apply(EventManager::OnOpenedWindowEvent, MethodContainer(this, &C::OnOpenedWindow));
    apply(EventManager::OnShowTreasureChestPopupEvent, MethodContainer(this, &C::OnShowTreasureChestPopup));
    apply(EventManager::OnHideWindowEvent, MethodContainer(this, &C::OnHideWindow));
    apply(EventManager::OnShowObstacleMoveButtonEvent, MethodContainer(this, &C::OnShowObstacleMoveButton));
}

// Gives the cells still alive in the order they were found; destroyed ones are dropped, so the
// result can be shorter than frameCells.
std::vector<Cell*> GameBoardTutorialActionsController::FrameCells() const {
    std::vector<Cell*> cells;
    for (const auto& handle : frameCells) {
        if (Cell* cell = handle.Get()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void GameBoardTutorialActionsController::SetFrameCells(const std::vector<Cell*>& cells) {
    frameCells.clear();
    for (Cell* cell : cells) {
        frameCells.emplace_back(cell);
    }
    // Set even for an empty list: it records that the step has looked for cells, and TakeDownFully
    // removes the outlines only in that case.
    frameCellsSet = true;
}

// --- starting

void GameBoardTutorialActionsController::Initialize(const BoardData& data, MainTutorialsManager& director,
                                                    std::function<void()> callback) {
    _tutorialGameBoardData = data;
    // The callback and the director must be in place before the switch, because a step without
    // cells or without an arrow target completes inside this call.
    callbackAction = std::move(callback);
    mainTutorialsManager = &director;
    tutorialCondition = data.condition;
    sortingLayerName = std::string(HintLayer());
    MatchBoard* board = Board();
    const auto& arrowData = data.tutorialArrowData;

    switch (tutorialCondition) {
    case Condition::Match3:
    case Condition::Match4:
    case Condition::Match5:
    case Condition::MatchGoldTiles:
    case Condition::MatchAmphora:
    case Condition::MatchBomb:
    case Condition::MatchChains:
    case Condition::MatchRocks:
    case Condition::BattleMatch4:
        // Without the fader these kinds have no lesson to show and report at once. SendCallback is
        // enough, as nothing has been lifted or switched off yet.
        if (data.fader) {
            FaderStep(board);
        } else {
            SendCallback();
        }
        // A battle step that completed at once leaves the interface clickable: nothing of the
        // step would switch pointer hits back on.
        if (tutorialCondition == Condition::BattleMatch4 && Alive()) {
            PointerHitsOff();
        }
        break;
    case Condition::ObstaclePopUp:
    case Condition::ObstacleUnlock:
        StartObstacleStep(board);
        break;
    case Condition::CaveUnlocked: {
        if (data.fader) {
            FaderStep(board);
        }
        if (!Alive()) {
            break;
        }
        PointerHitsOff();
        if (data.arrow) {
            std::vector<Cell*> cells = FrameCells();
            // The arrow points at the first cave cell. A null target is passed on deliberately:
            // MakeArrow then ends the step, and FinishAction turns the pointer hits back on.
            eng::GameObject* target = arrowData.linkedObjectType == LinkedType::Cave && !cells.empty()
                                          ? &cells.front()->gameObject()
                                          : nullptr;
            MakeArrow(target, false);
        }
        break;
    }
    case Condition::PortalUnlocked: {
        ShowWindow(data.uiForm);
        if (data.fader) {
            FaderStep(board);
        }
        // For this kind the window form's containsArrow decides about the arrow, not data.arrow as
        // in the cave and chest steps; the arrow's type and offset still come from
        // tutorialArrowData.
        if (Alive() && data.uiForm.containsArrow) {
            Cell* cell = board && arrowData.linkedObjectType == LinkedType::Portal ? board->GetCell(PortalArrowCell)
                                                                                  : nullptr;
            MakeArrow(cell ? &cell->gameObject() : nullptr, false);
        }
        break;
    }
    case Condition::TreasureChest: {
        if (data.fader) {
            FaderStep(board);
        }
        if (!Alive()) {
            break;
        }
        if (data.arrow) {
            Cell* cell = board && arrowData.linkedObjectType == LinkedType::TreasureChest
                             ? board->GetCell(ChestArrowCell)
                             : nullptr;
            // False means the step is over. Going on would turn pointer hits off and block
            // obstacles after the clean-up, and TearDown does not undo them for a completed step.
            if (!MakeArrow(cell ? &cell->gameObject() : nullptr, false)) {
                break;
            }
        }
        PointerHitsOff();
        // FinishAction and TakeDownFully both clear this flag again.
        if (data.turnOffObstacles) {
            director.ObstaclesIsBlocked = true;
        }
        break;
    }
    case Condition::GemOnBoard: {
        ShowWindow(data.uiForm);
        if (data.uiForm.containsArrow) {
            eng::GameObject* target = nullptr;
            if (arrowData.linkedObjectType == LinkedType::Gem && board) {
                // This kind has neither fader nor lifting, so it searches for the gem itself; the
                // first cell found becomes the arrow's target.
                rw::rules::CellList cells;
                if (rw::rules::MatchStrategy* rules = RulesOf(board)) {
                    rules->GetCellsByTutorialCondition(*board, cells, board->ActiveRect,
                                                       rw::rules::MatchStrategy::TutorialGameBoardCondition::GemOnBoard);
                }
                SetFrameCells(cells);
                target = cells.empty() ? nullptr : &cells.front()->gameObject();
            }
            // As with the chest, a step ended by its missing arrow must not switch the pointer
            // hits off afterwards.
            if (!MakeArrow(target, false)) {
                break;
            }
        }
        PointerHitsOff();
        break;
    }
    case Condition::MatchNearFog:
    case Condition::CollectItem:
    case Condition::WithoutMatchedTiles:
    case Condition::NotClearedGoldTilesOnSpecificArea:
    case Condition::WithoutGridDestroyed:
    case Condition::WithoutClearedCells:
    case Condition::WithoutClearedIce:
        break;
    }
}

void GameBoardTutorialActionsController::FaderStep(MatchBoard* board) {
    // The move search only offers swaps the player could touch now. A forced move chained after
    // another finds the board still blocked (the block waits for this very fader), so it would
    // find no move and lose its lesson: the search runs with the gate open, and the fader below
    // sets the gate for this step's cells.
    if (MainTutorialsManager* director = mainTutorialsManager.Get()) {
        director->GameplayIsBlocked = false;
        director->FaderIsActivated = false;
    }
    rw::rules::CellList cells;
    if (rw::rules::MatchStrategy* rules = RulesOf(board)) {
        // The cast carries the condition over by number, so the two enums must give the same
        // condition the same value. Adding or moving an entry in one of them needs the same change
        // in the other.
        rules->GetCellsByTutorialCondition(
            *board, cells, board->ActiveRect,
            static_cast<rw::rules::MatchStrategy::TutorialGameBoardCondition>(tutorialCondition));
    }
    // The order matters: CreateFader reads the frame cells to decide whether a fader is due, and
    // ConfigureCells comes last because it may end the step, which has to fade out the fader just
    // made.
    SetFrameCells(cells);
    CreateFader();
    if (board) {
        ConfigureCells(*board);
    } else if (IsStandardKind(tutorialCondition)) {
        eng::Log::Info(NoFrameCellsText);
        FinishAction();
    }
}

void GameBoardTutorialActionsController::StartObstacleStep(MatchBoard* board) {
    const BoardData& data = _tutorialGameBoardData;
    if (board) {
        board->activeMovingThroughAreas = false;
        // Remembers that this step stopped the moves between areas, so that an early end gives
        // them back only when the step had taken them.
        _stoppedAreaMoves = true;
    }
    // The step's own obstacle, with or without the fader: a step without it still waits for
    // that obstacle's unlock and points at its button.
    obstacleID = data.obstacleID;
    if (data.fader) {
        std::vector<Cell*> cells;
        rw::profile::ObstacleUnlockingData record;
        // An obstacle missing from the level data leaves the list empty: the camera stays, and
        // CreateFader makes no fader.
        if (board && board->MatchBoardData().ObstaclesData.TryGetValue(obstacleID, record)) {
            for (const auto& handle : record.Cells) {
                if (Cell* cell = handle.Get()) {
                    cells.push_back(cell);
                }
            }
            board->MoveCameraToSee(record.Center, true, ObstacleCameraTime);
        }
        SetFrameCells(cells);
        CreateFader();
        if (board) {
            ConfigureCells(*board);
        }
        if (tutorialCondition == Condition::ObstacleUnlock) {
            GateLevelFix(board);
        }
    }
    const bool unlock = tutorialCondition == Condition::ObstacleUnlock;
    if (unlock) {
        PointerHitsOff();
    }
    if (data.arrow) {
        const LinkedType linked = data.tutorialArrowData.linkedObjectType;
        if (linked == LinkedType::ObstacleLock) {
            // The look-up also lifts the lock it finds, so it is done once and its result kept.
            if (!obstacleLock) {
                obstacleLock = GetObstacleLockGameObjectById(obstacleID);
            }
            if (!MakeArrow(obstacleLock.Get(), false)) {
                return;
            }
        } else if (unlock && linked == LinkedType::ObstacleMoveButton) {
            eng::GameObject* root = UIRoot();
            eng::GameObject* button = root ? root->FindChild(MoveButtonPath) : nullptr;
            // The button is brought inside the screen before the arrow is placed on it.
            // VisiblePoint answers in world units and the clamp takes board units, so {2.5, -3} is
            // passed as 250 and -300.
            if (button && board) {
                if (auto* moveButton = button->GetComponent<rw::hud::ObstacleMoveButton>()) {
                    rw::profile::ObstacleUnlockingData record;
                    if (board->MatchBoardData().ObstaclesData.TryGetValue(obstacleID, record)) {
                        const eng::Vec3 at = VisiblePoint(record.Center, *board);
                        moveButton->ClampPositionIntoScreen(at.x * 100.0f, at.y * 100.0f);
                    }
                }
            }
            if (!MakeArrow(button, true)) {
                return;
            }
        } else if (!unlock || linked == LinkedType::Obstacle) {
            if (!MakeArrow(nullptr, false)) {
                return;
            }
        }
    } else if (!obstacleLock) {
        obstacleLock = GetObstacleLockGameObjectById(obstacleID);
    }
    // The pop-up kind switches hits off only after its arrow, as a failed arrow has already
    // returned above. The unlock kind did so before its arrow and gets them back from
    // FinishAction.
    if (!unlock && Alive()) {
        PointerHitsOff();
    }
}

void GameBoardTutorialActionsController::CreateFader() {
    MainTutorialsManager* director = mainTutorialsManager.Get();
    if (!director) {
        return;
    }
    if (!FrameCells().empty()) {
        // A step keeps a single fader; a second call leaves the first one and the flags as they
        // are.
        if (tutorialFader) {
            return;
        }
        GameManager* gm = LiveRoot();
        const rw::core::UIPrefabCache* cache =
            gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
        // The game root, the cache, the template and the camera may each be absent. Without a
        // template no fader is made and the warning below is logged; without a camera the fader
        // gets no parent.
        const auto faderTemplate = cache ? cache->Load(TutorialFaderBehaviour::TemplateName) : nullptr;
        eng::Camera* camera = eng::Camera::main();
        eng::GameObject* fader =
            faderTemplate ? eng::Templates::Instantiate(*faderTemplate, camera ? &camera->gameObject() : nullptr)
                          : nullptr;
        if (fader) {
            // Zero x and y centre the fader on the camera it hangs from, while the template's own
            // depth is kept.
            fader->transform().localPosition = {0, 0, fader->transform().localPosition.z};
            tutorialFader = fader->GetComponent<TutorialFaderBehaviour>();
        }
        if (TutorialFaderBehaviour* behaviour = tutorialFader.Get()) {
            behaviour->FadeIn();
        } else {
            // The gating still holds without the picture: only the step's cells can be touched.
            eng::Log::Warning(NoFaderText);
        }
        director->FaderIsActivated = true;
    } else {
        director->FaderIsActivated = false;
    }
    director->BlockGameBoardGameplayByTutorial(false);
}

// --- lifting

void GameBoardTutorialActionsController::ConfigureCells(MatchBoard& board) {
    const std::vector<Cell*> cells = FrameCells();
    const std::string_view layer = HintLayer();
    // The parts get fixed orders because they now share one layer. A part the cell does not have
    // is null, and Lift ignores it.
    auto liftPiece = [this, layer](Cell& cell) {
        Lift(cell.BaseTileObject.Get(), layer, BaseTileOrder);
        Lift(cell.TileObject.Get(), layer, TileOrder);
        Lift(cell.ChipObject.Get(), layer, ChipOrder);
    };
    // Obstacle, cave, portal and chest steps go on without cells, as the events that end them are
    // not compared with cells.
    if (cells.empty()) {
        if (IsStandardKind(tutorialCondition)) {
            eng::Log::Info(NoFrameCellsText);
            FinishAction();
        }
        return;
    }
    rw::rules::MatchStrategy* rules = RulesOf(&board);
    if (IsPairKind(tutorialCondition) && !SwapLinesUp(cells)) {
        // Only the pair could be touched, and their swap would be refused: a level resumed
        // from its save, or moved on before the step, would be stuck for good.
        eng::Log::Info(MoveNotOnBoardText);
        FinishAction();
        return;
    }
    if (IsPairKind(tutorialCondition)) {
        for (size_t i = 0; i < cells.size(); ++i) {
            Cell& cell = *cells[i];
            // The pair is outlined with the numbers 1 and 2 and may be touched. The remaining
            // cells are only lifted, so the player sees the line the swap completes.
            if (i < 2) {
                cell.selectedByTutorial = true;
                if (rules) {
                    rules->CreateHintAroundCell(&cell, static_cast<int>(i) + 1, true);
                }
            } else {
                cell.selectedByTutorial = false;
            }
            liftPiece(cell);
        }
    } else if (IsStandardKind(tutorialCondition)) {
        // All found cells may be touched here, but CreateTutorialCellHints outlines only those
        // marked selectedToMatch.
        for (Cell* cell : cells) {
            cell->selectedByTutorial = true;
            liftPiece(*cell);
            Lift(cell->BlockerObject.Get(), layer, BlockerOrder);
        }
        CreateTutorialCellHints(&board);
    } else if (tutorialCondition == Condition::MatchChains) {
        for (Cell* cell : cells) {
            cell->selectedByTutorial = true;
            liftPiece(*cell);
        }
        // The Blockers child goes to the UI layer and not to the hint layer. Lift records it like
        // the pieces, so one restore brings both back.
        for (Cell* cell : cells) {
            Lift(cell->gameObject().FindChild("Blockers"), "UI");
        }
        CreateTutorialCellHints(&board);
    } else if (IsObstacleKind(tutorialCondition)) {
        // The obstacle's part of each cell is found by name: id 3 looks for "Obstacle-3". A cell
        // without that child is simply not lifted.
        const std::string child = "Obstacle-" + std::to_string(obstacleID);
        for (Cell* cell : cells) {
            cell->selectedByTutorial = true;
            Lift(cell->gameObject().FindChild(child), layer);
        }
    } else if (tutorialCondition == Condition::CaveUnlocked) {
        // The entrance of the first cell, the one the arrow points at, goes to the UI layer; the
        // others go to the hint layer.
        for (size_t i = 0; i < cells.size(); ++i) {
            Lift(cells[i]->gameObject().FindChild("SecretCaveEntry-0"),
                                         i == 0 ? std::string_view("UI") : layer);
        }
    } else if (tutorialCondition == Condition::PortalUnlocked) {
        for (Cell* cell : cells) {
            Lift(cell->gameObject().FindChild("Portal(Clone)"), layer);
        }
        // A cell's portal has one of two names; the second is tried only when the first is not
        // there.
        for (Cell* cell : cells) {
            eng::GameObject* portal = cell->gameObject().FindChild("Portal-1");
            Lift(portal ? portal : cell->gameObject().FindChild("Portal-2"), layer);
        }
    } else if (tutorialCondition == Condition::TreasureChest) {
        for (Cell* cell : cells) {
            Lift(cell->gameObject().FindChild("TreasureChests"), layer);
        }
    }
}

void GameBoardTutorialActionsController::CreateTutorialCellHints(MatchBoard* board) {
    rw::rules::MatchStrategy* rules = RulesOf(board);
    if (!rules) {
        return;
    }
    // The number grows only for outlined cells: when the second and fourth of five cells are
    // marked, they get 1 and 2.
    int n = 1;
    for (Cell* cell : FrameCells()) {
        if (cell->selectedToMatch) {
            rules->CreateHintAroundCell(cell, n++, true);
        }
    }
}

void GameBoardTutorialActionsController::RestoreUsedCellsOrder() {
    for (Cell* cell : FrameCells()) {
        cell->selectedByTutorial = false;
        cell->selectedToMatch = false;
    }
    // Everything the step lifted goes back, wherever it has moved since (a swapped piece) and
    // whatever kind lifted it (a cave entrance left on the UI layer would draw over the HUD).
    for (const auto& handle : _lifted) {
        TutorialDrawOrderGroup::Remove(handle.Get());
    }
    // Once the list is empty, another call has no object left to put back.
    _lifted.clear();
}

// Lifting through here, not through the group directly, is what makes RestoreUsedCellsOrder undo
// it. An object lifted twice is listed twice, and its second Remove finds nothing saved.
void GameBoardTutorialActionsController::Lift(eng::GameObject* object, std::string_view layer, int order) {
    if (TutorialDrawOrderGroup::Lift(object, layer, order)) {
        _lifted.emplace_back(object);
    }
}

// Besides finding the lock this lifts it, so a call changes what is drawn. The records are
// compared by their own Id, and one whose button is gone does not stop the search.
eng::GameObject* GameBoardTutorialActionsController::GetObstacleLockGameObjectById(int id) {
    MatchBoard* board = Board();
    if (!board) {
        return nullptr;
    }
    const auto& obstacles = board->MatchBoardData().ObstaclesData;
    for (const rw::profile::ObstacleUnlockingData& record : obstacles.Values()) {
        if (record.Id != id) {
            continue;
        }
        if (eng::GameObject* lock = record.LockedButton.Get()) {
            Lift(lock, HintLayer());
            return lock;
        }
    }
    return nullptr;
}

// --- arrows, windows, pointer hits

bool GameBoardTutorialActionsController::MakeArrow(eng::GameObject* target, bool isUI) {
    // True tells the caller that the step goes on, not that an arrow exists: it is also the answer
    // when there is one already or no director to make it.
    if (tutorialArrow || !mainTutorialsManager) {
        return true;
    }
    const auto& arrowData = _tutorialGameBoardData.tutorialArrowData;
    if (!target) {
        // The arrow logs its own skip; the step then ends through its own finish, once, so no
        // part of it stays behind to end a later step.
        mainTutorialsManager->CreateArrow(nullptr, arrowData.arrowType, arrowData.offset, isUI, false);
        eng::Log::Info(std::string(NoArrowTargetText) + std::to_string(static_cast<int>(tutorialCondition)));
        // FinishAction leaves the moves between areas alone, so they are given back here, before
        // its callback can start another step.
        if (_stoppedAreaMoves) {
            if (MatchBoard* board = Board()) {
                board->activeMovingThroughAreas = true;
            }
        }
        FinishAction();
        return false;
    }
    eng::GameObject* arrow = mainTutorialsManager->CreateArrow(target, arrowData.arrowType, arrowData.offset, isUI, true);
    if (!Alive()) {
        return false;
    }
    tutorialArrow = arrow;
    // An arrow on the board is lifted so that it shows with the cells. It bypasses _lifted because
    // the ending destroys the arrow instead of restoring it.
    if (arrow && !isUI) {
        TutorialDrawOrderGroup::Lift(arrow, HintLayer());
    }
    return true;
}

void GameBoardTutorialActionsController::PointerHitsOff() {
    if (!_tutorialGameBoardData.turnOffUIRaycast || _pointerHitsOff) {
        return;
    }
    eng::GameObject* root = UIRoot();
    // The flag is set only when a raycaster was found and disabled, so PointerHitsOn enables just
    // what this step has switched off. Disabling it stops the hits on the whole canvas, not on
    // single buttons.
    if (auto* raycaster = root ? root->GetComponent<eng::GraphicRaycaster>() : nullptr) {
        raycaster->SetEnabled(false);
        _pointerHitsOff = true;
    }
}

void GameBoardTutorialActionsController::PointerHitsOn() {
    if (!_pointerHitsOff) {
        return;
    }
    _pointerHitsOff = false;
    eng::GameObject* root = UIRoot();
    if (auto* raycaster = root ? root->GetComponent<eng::GraphicRaycaster>() : nullptr) {
        raycaster->SetEnabled(true);
    }
}

// Prefers the director's window and otherwise searches the scene; with neither, the step goes on
// without a window.
void GameBoardTutorialActionsController::ShowWindow(const TutorialNodeData::TutorialUIFormData& form) {
    if (!eng::Engine::HasCurrent()) {
        return;
    }
    TutorialWindowController* window = mainTutorialsManager ? mainTutorialsManager->tutorialWindow.Get() : nullptr;
    if (!window) {
        window = eng::Engine::Current().FindObjectOfType<TutorialWindowController>();
    }
    if (window) {
        window->ShowWindow(form);
    }
}

// --- ending

void GameBoardTutorialActionsController::SendCallback() {
    if (_completed || _tornDown) {
        return;
    }
    // Marked before the callback runs, as the callback may come back here or tear the step down,
    // and the report must not go out twice.
    _completed = true;
    if (TutorialFaderBehaviour* fader = tutorialFader.Get()) {
        fader->FadeOut();
    }
    if (mainTutorialsManager) {
        mainTutorialsManager->FaderIsActivated = false;
    }
    // The callback is copied first: it may lead to TearDown, which clears callbackAction, and the
    // function being run must outlive that.
    if (auto callback = callbackAction) {
        callback();
    }
}

void GameBoardTutorialActionsController::FinishAction() {
    if (!Alive()) {
        return;
    }
    // Everything is undone before SendCallback, because the callback may start the next step,
    // which can lift the same cells or switch off the same raycaster; a later clean-up would spoil
    // its set-up.
    PointerHitsOn();
    if (mainTutorialsManager) {
        mainTutorialsManager->ObstaclesIsBlocked = false;
    }
    RestoreUsedCellsOrder();
    DestroyObject(tutorialArrow.Get());
    tutorialArrow.Reset();
    SendCallback();
    // After the callback the step may be torn down, so from here on only the game root is used and
    // none of the step's members.
    GameManager* gm = LiveRoot();
    if (!gm) {
        return;
    }
    rw::profile::UserData& player = gm->Player();
    // The level number alone picks the event. Steps that end through SendCallback directly add
    // none.
    if (player.CurrentLevelNumber == 5) {
        player.AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0005_020_match_chain_piece);
    } else if (player.CurrentLevelNumber == 6) {
        player.AddAnalyticsEvent(rw::profile::AnalyticsEvent::yy_0006_020_match_rock_piece);
    }
}

void GameBoardTutorialActionsController::BlockAndFinish() {
    // Blocks before finishing: the callback in FinishAction may start the next forced move, whose
    // FaderStep opens the gate, and a block set afterwards would shut that step's board.
    if (mainTutorialsManager) {
        mainTutorialsManager->BlockGameBoardGameplayByTutorial(true);
    }
    FinishAction();
}

void GameBoardTutorialActionsController::TearDown() {
    if (_tornDown) {
        return;
    }
    // A completed step skips the full take-down, which would otherwise reopen the board that
    // BlockAndFinish has just blocked.
    const bool wasRunning = !_completed;
    // Dropped first, so that nothing in the take-down can report a cancelled step as done.
    callbackAction = nullptr;
    Subscribe(false);
    if (wasRunning) {
        TakeDownFully();
    }
    _tornDown = true;
    // The idle window can outlive the step, so its callback is taken off here.
    if (TutorialWindowController* window = _idleWindow.Get()) {
        window->SetCallbackAction(false, nullptr);
    }
    eng::Log::Info(DestroyedText);
}

void GameBoardTutorialActionsController::TakeDownFully() {
    PointerHitsOn();
    RestoreUsedCellsOrder();
    // A fader already on its way out is left to finish and not started again.
    if (TutorialFaderBehaviour* fader = tutorialFader.Get(); fader && !fader->IsFadingOut()) {
        fader->FadeOut();
    }
    DestroyObject(tutorialArrow.Get());
    tutorialArrow.Reset();
    if (auto* arrow = _idleWindowArrow.Get() ? _idleWindowArrow.Get()->GetComponent<rw::core::ISimpleArrow>()
                                             : nullptr) {
        arrow->HideArrow();
    }
    if (ui::SimpleInfoPopUp* popUp = currentInfoPopUp.Get()) {
        // The callback is removed before the pop-up is hidden, since it leads to SendCallback and
        // a step being torn down must not report.
        popUp->SetCallbackInstance(nullptr);
        popUp->HidePopUp();
    }
    MatchBoard* board = Board();
    if (_stoppedAreaMoves && board) {
        board->activeMovingThroughAreas = true;
    }
    // The outlines showed this step's move; the board's own hints come back by themselves.
    if (rw::rules::MatchStrategy* rules = frameCellsSet ? RulesOf(board) : nullptr) {
        rules->DestroyHints();
    }
    if (MainTutorialsManager* director = mainTutorialsManager.Get()) {
        director->FaderIsActivated = false;
        director->GameplayIsBlocked = false;
        director->ObstaclesIsBlocked = false;
    }
}

// --- level 10

void GameBoardTutorialActionsController::GateLevelFix(MatchBoard* board) {
    if (CurrentLevel() != GateLevel || !board) {
        return;
    }
    if (Cell* cell = board->GetCell(GateLevelCell)) {
        // The cell ends up active; the aim is the switching itself, not a new state. It is done
        // only on the gate level.
        cell->gameObject().SetActive(false);
        cell->gameObject().SetActive(true);
    }
}

void GameBoardTutorialActionsController::EnableAndDisableObctacleButton() {
    if (CurrentLevel() != GateLevel) {
        return;
    }
    eng::GameObject* root = UIRoot();
    eng::GameObject* button = root ? root->FindChild(MoveButtonPath) : nullptr;
    if (!button || !eng::Engine::HasCurrent()) {
        return;
    }
    // During TUTORIAL_15 the button needs a raycaster of its own, apart from the canvas's one that
    // PointerHitsOff disables. At other times that raycaster and the button's Canvas are removed.
    const bool teaching = mainTutorialsManager &&
                          mainTutorialsManager->GetCurrentTutorialName() == TutorialNames::TUTORIAL_15;
    auto* receiver = button->GetComponent<eng::GraphicRaycaster>();
    if (!teaching) {
        if (receiver) {
            eng::Engine::Current().Destroy(receiver);
        }
        if (auto* layer = button->GetComponent<eng::Canvas>()) {
            eng::Engine::Current().Destroy(layer);
        }
    } else if (!receiver) {
        button->AddComponent<eng::GraphicRaycaster>();
    }
}

// --- idle moves

void GameBoardTutorialActionsController::CheckWithoutTilesUsedMathes(bool sendCallback) {
    // Counts swaps that bring the step no nearer its goal. With amountWithoutMatches at 3, the
    // first two calls only count; the third sets the count back to 0 and shows the window, and
    // three more are needed for the next.
    ++amountWithoutMoves;
    if (amountWithoutMoves < _tutorialGameBoardData.amountWithoutMatches || !mainTutorialsManager) {
        return;
    }
    amountWithoutMoves = 0;
    TutorialWindowController* window =
        WindowSource() ? WindowSource()() : mainTutorialsManager->GetNewTutorialWindow();
    if (!window) {
        return;
    }
    const auto& form = _tutorialGameBoardData.uiForm;
    window->ShowWindow(form);
    // Kept so that TearDown can take the callback off a window still open.
    _idleWindow = window;
    if (form.containsArrow) {
        eng::GameObject* root = UIRoot();
        eng::GameObject* target = root ? root->FindChild(form.linkedArrow.linkedGameObjectName) : nullptr;
        // A missing target only costs the arrow: the window still explains the move.
        _idleWindowArrow = mainTutorialsManager->CreateArrow(target, form.linkedArrow.arrowType,
                                                             form.linkedArrow.offset, true, false);
    }
    // The callback holds handles and not raw pointers, as the controller or the window may be gone
    // when it runs.
    const eng::Handle<GameBoardTutorialActionsController> self(this);
    const eng::Handle<TutorialWindowController> windowHandle(window);
    window->SetCallbackAction(true, [self, windowHandle, sendCallback](
                                        const ui::TutorialCallbackResponse<ui::WindowCallbackData>& response) {
        GameBoardTutorialActionsController* controller = self.Get();
        if (!controller || !controller->Alive()) {
            return;
        }
        // A failed window ends the step even when sendCallback is false, whereas a normal closing
        // ends it only when it is true.
        if (response.Status == ui::CallBackResult::Failure) {
            eng::Log::Info(WindowFailureText);
            if (TutorialWindowController* w = windowHandle.Get()) {
                w->SetCallbackAction(false, nullptr);
            }
            controller->SendCallback();
            return;
        }
        // Other window actions leave the callback in place, so the later closing still arrives.
        if (response.Result.windowAction != ui::WindowCallbackData::WindowAction::Closed) {
            return;
        }
        if (TutorialWindowController* w = windowHandle.Get()) {
            w->SetCallbackAction(false, nullptr);
        }
        if (eng::GameObject* arrow = controller->_idleWindowArrow.Get()) {
            if (auto* simple = arrow->GetComponent<rw::core::ISimpleArrow>()) {
                simple->HideArrow();
            }
        }
        // With false the step lives on after the window closes, and the count can bring the window
        // up again.
        if (sendCallback) {
            controller->SendCallback();
        }
    });
}

// --- the finish check

void GameBoardTutorialActionsController::FinishCheck(const EventDataPtr& ob) {
    // Many events share this check, and it does not learn which one was raised: each kind
    // recognises its own by the keys in the payload. An event without the expected key leaves the
    // step waiting.
    if (!Alive() || !ob) {
        return;
    }
    MatchBoard* board = Board();
    auto matchCheck = [&]() {
        if (!HasBothCells(ob)) {
            return false;
        }
        Cell* first = CellOf(ob, Keys::firstCell);
        Cell* second = CellOf(ob, Keys::secondCell);
        // The move must touch the step's own cells: a piece of the same kind elsewhere is
        // another move.
        for (Cell* cell : FrameCells()) {
            if (cell == first || cell == second) {
                return true;
            }
            eng::GameObject* chip = cell->ChipObject.Get();
            // The pieces may have changed places by now, so a step's cell also counts when it
            // shares its chip with one of the moved cells. Empty cells are excluded first, or two
            // nulls would pass for the same chip.
            if (chip && ((first && chip == first->ChipObject.Get()) || (second && chip == second->ChipObject.Get()))) {
                return true;
            }
        }
        return false;
    };
    const BoardData& data = _tutorialGameBoardData;
    switch (tutorialCondition) {
    case Condition::Match3:
    case Condition::Match4:
    case Condition::Match5:
    case Condition::MatchGoldTiles:
    case Condition::MatchChains:
    case Condition::MatchRocks:
        if (matchCheck()) {
            BlockAndFinish();
        }
        break;
    case Condition::BattleMatch4:
        // A payload with both cells is judged by the cells alone. Only one without them can end
        // the step by its board id, and then the board is not blocked.
        if (HasBothCells(ob)) {
            if (matchCheck()) {
                BlockAndFinish();
            }
        } else if (IntOf(ob, Keys::BoardId) == 1) {
            FinishAction();
        }
        break;
    case Condition::MatchAmphora:
    case Condition::MatchBomb: {
        const rw::core::EventValue* chip = ob->Find(Keys::chip);
        // The special chip alone decides here; the step's cells are not compared.
        if (chip && chip->TryAs<std::string>() == std::string(SpecialChipValue)) {
            BlockAndFinish();
        }
        break;
    }
    case Condition::ObstaclePopUp:
        // The id must be present and equal to 0; a payload without one does not end the step.
        if (IntOf(ob, Keys::popUpId) == 0) {
            if (board) {
                // Given back before FinishAction, because an obstacle step started by its callback
                // switches the moves off again.
                board->activeMovingThroughAreas = true;
                _stoppedAreaMoves = false;
                board->FrameActiveArea(true, BackToAreaCameraTime);
            }
            FinishAction();
        }
        break;
    case Condition::ObstacleUnlock:
        // The unlock of any other obstacle is ignored.
        if (IntOf(ob, Keys::obstacleId) == obstacleID) {
            if (board) {
                board->activeMovingThroughAreas = true;
                _stoppedAreaMoves = false;
            }
            FinishAction();
            // Comes after FinishAction, whose callback may move the director on: the button is set
            // by the tutorial that is current then.
            EnableAndDisableObctacleButton();
        }
        break;
    case Condition::CollectItem:
        if (ItemNameOf(ob) == rw::profile::GameData::GetStringFromInventoryItem(data.itemType)) {
            SendCallback();
        }
        break;
    case Condition::WithoutMatchedTiles: {
        const rw::profile::BadgeStatistic* badge = board ? &board->MatchBoardData().BadgeStatistic : nullptr;
        // The order of the tests counts. All tiles cleared ends the step, say 12 of 12; otherwise
        // a tile of the step's type sets the count back to 0, and only then does a swap add to it.
        if (badge && badge->ClearedLevelTiles >= badge->TotalLevelTiles) {
            SendCallback();
        } else if (IntOf(ob, Keys::tileType) == data.tilesType) {
            amountWithoutMoves = 0;
        } else if (HasBothCells(ob)) {
            CheckWithoutTilesUsedMathes(true);
        }
        break;
    }
    case Condition::WithoutGridDestroyed: {
        const rw::profile::BadgeStatistic* badge = board ? &board->MatchBoardData().BadgeStatistic : nullptr;
        // With all bars broken, swaps are no longer counted. A level without bars passes this test
        // too, since 0 >= 0.
        if (badge && badge->ClearedIronBars >= badge->TotalIronBars) {
            break;
        }
        if (board && board->MatchBoardData().ActiveArea == 0 && HasBothCells(ob)) {
            CheckWithoutTilesUsedMathes(true);
        }
        break;
    }
    case Condition::CaveUnlocked:
        if (IntOf(ob, Keys::BoardId) == 2) {
            FinishAction();
        }
        break;
    case Condition::PortalUnlocked:
        if (IntOf(ob, Keys::BoardId) == 1) {
            FinishAction();
        }
        break;
    case Condition::TreasureChest:
        if (ob->Has(Keys::chestId)) {
            FinishAction();
        }
        break;
    case Condition::GemOnBoard:
        if (ob->Has(Keys::activeClicksCatcher)) {
            FinishAction();
        }
        break;
    case Condition::WithoutClearedCells:
    case Condition::WithoutClearedIce: {
        const bool ice = tutorialCondition == Condition::WithoutClearedIce;
        const bool remain = board && (ice ? board->IsBoardContainIce()
                                          : board->IsBoardContainCells(static_cast<rw::profile::CellType>(data.cellType)));
        // While some remain, swaps are counted and the window's closing does not end the step
        // (false). Once none remain, or there is no board, the step waits for its item to be
        // collected.
        if (remain) {
            if (HasBothCells(ob)) {
                CheckWithoutTilesUsedMathes(false);
            }
        } else {
            // The ice kind waits for Insta_fire whatever item the step's data names.
            const rw::profile::ItemType item = ice ? rw::profile::ItemType::Insta_fire : data.itemType;
            if (ItemNameOf(ob) == rw::profile::GameData::GetStringFromInventoryItem(item)) {
                SendCallback();
            }
        }
        break;
    }
    case Condition::MatchNearFog:
    case Condition::NotClearedGoldTilesOnSpecificArea:
        break;
    }
}

// --- the not-cleared pop-up

void GameBoardTutorialActionsController::NotClearedCheck(const EventDataPtr& ob) {
    if (tutorialCondition != Condition::NotClearedGoldTilesOnSpecificArea || !Alive() || !ob) {
        return;
    }
    // These keys mean that the player has moved on: a pop-up on show is hidden and the step
    // reports. Without a pop-up the event is dropped, so it cannot bring one up.
    if (ob->Has(Keys::obstacleId) || ob->Has(Keys::form)) {
        if (ui::SimpleInfoPopUp* popUp = currentInfoPopUp.Get()) {
            popUp->HidePopUp();
            // Hiding may already have run the pop-up's own callback; SendCallback reports once in
            // either case.
            SendCallback();
        }
        return;
    }
    if (!ob->Has(Keys::Type) || currentInfoPopUp || !mainTutorialsManager) {
        return;
    }
    MatchBoard* board = Board();
    if (!board) {
        return;
    }
    rw::profile::MatchLevelData& level = board->MatchBoardData();
    const rw::profile::FieldAreaData* active = level.ActiveAreaData();
    // Goes on only when the active area counts as cleared of gold tiles; the pop-up is for a
    // connected area that does not.
    if (!active || !active->BadgeStatistic.GetResultOfClearedGoldTiles()) {
        return;
    }
    const int activeIndex = level.ActiveArea;
    for (const rw::profile::ObstacleUnlockingData& obstacle : level.ObstaclesData.Values()) {
        if (!obstacle.ConnectedAreas.contains(activeIndex) || !obstacle.Unlocked) {
            continue;
        }
        // Only the first unlocked obstacle of the area and its first other area are looked at.
        for (int areaIndex : obstacle.ConnectedAreas) {
            // The active area itself and the value -1 are passed over: with area 1 active and the
            // connections -1, 1 and 2, area 2 is the one looked at.
            if (areaIndex == activeIndex || areaIndex == -1) {
                continue;
            }
            rw::profile::FieldAreaData other;
            if (level.AreaData.TryGetValue(areaIndex, other) && !other.BadgeStatistic.GetResultOfClearedGoldTiles()) {
                ui::SimpleInfoPopUp* popUp = mainTutorialsManager->CreateTutorialPopUp(
                    VisiblePoint(obstacle.Center, *board), _tutorialGameBoardData.tutorialPopUp, true);
                currentInfoPopUp = popUp;
                if (popUp) {
                    // The pop-up may outlast the controller, so its callback holds a handle.
                    const eng::Handle<GameBoardTutorialActionsController> self(this);
                    popUp->SetCallbackInstance([self] {
                        if (GameBoardTutorialActionsController* controller = self.Get()) {
                            controller->SendCallback();
                        }
                    });
                }
            }
            break;
        }
        break;
    }
}

// --- event handlers

void GameBoardTutorialActionsController::OnUsedMove(const EventDataPtr& ob) {
    // The handlers differ only in the checks they feed; the payload decides what happens there.
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnHidePopUp(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnObstacleWasUnlocked(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnObstacleItemCollected(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnTileTriggered(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnIronBarsBroke(const EventDataPtr&) {
    // A broken bar is progress, so the count of idle swaps starts again, whatever the payload
    // holds.
    amountWithoutMoves = 0;
}
void GameBoardTutorialActionsController::OnBlowSpecialChip(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnMoveToBoard(const EventDataPtr& ob) {
    NotClearedCheck(ob);
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnLevelTilesCleared(const EventDataPtr& ob) {
    NotClearedCheck(ob);
}
void GameBoardTutorialActionsController::OnMoveButtonClicked(const EventDataPtr& ob) {
    NotClearedCheck(ob);
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnOpenedWindow(const EventDataPtr& ob) {
    NotClearedCheck(ob);
}
void GameBoardTutorialActionsController::OnShowTreasureChestPopup(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnHideWindow(const EventDataPtr& ob) {
    FinishCheck(ob);
}
void GameBoardTutorialActionsController::OnShowObstacleMoveButton(const EventDataPtr& ob) {
    // The payload must carry the event's own name as a value; any other payload on this channel is
    // ignored.
    if (!Alive() || !ob || !ob->ContainsValue(rw::core::EventValue("OnShowObstacleMoveButtonEvent"))) {
        return;
    }
    if (CurrentLevel() != GateLevel) {
        return;
    }
    if (MatchBoard* board = Board()) {
        // The moves between areas come back while the step still runs. Clearing the flag tells the
        // take-down that there is nothing left to give back.
        board->activeMovingThroughAreas = true;
        _stoppedAreaMoves = false;
    }
    EnableAndDisableObctacleButton();
}

// --- the runner's step

void GameBoardTutorialAction::Start() {
    MainTutorialsManager& director = Director();
    director.InitGameBoardAction(Step().gameBoardData);
    // The step can finish inside InitGameBoardAction. The director's controller may by then be
    // gone or belong to a later step, so it is not taken as this one's.
    if (!IsFinished()) {
        _controller = director.GBTutorialController;
    }
}

void GameBoardTutorialAction::Destroy() {
    MainTutorialsManager& director = Director();
    GameBoardTutorialActionsController* controller = _controller.Get();
    if (!controller) {
        // Used when Start kept no controller, for example because the step ended while it was
        // still starting.
        controller = director.GBTutorialController.Get();
    }
    if (controller) {
        // Torn down at once and not left to the destruction: a destroyed component lingers until
        // the frame's sweep and would go on receiving events until then.
        controller->TearDown();
        if (eng::Engine::HasCurrent()) {
            eng::Engine::Current().Destroy(controller);
        }
        // Cleared only when the director still holds this controller, so that a newer one is not
        // lost.
        if (director.GBTutorialController.Get() == controller) {
            director.GBTutorialController.Reset();
        }
    }
    _controller.Reset();
}

} // namespace rw::tutorials
