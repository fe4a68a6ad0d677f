/*
 * Runs a cave area of a level from the camera's arrival until the board is shown again. Board
 * values drive it: the camera's move to an area switches the cave on or off, and cleared dirt
 * feeds the digging, which ends in the finish, the confirm window, the reward and the way back.
 * These stages are joined by bus events and by delayed steps on the strategy's own runner, so
 * nothing later happens unless Update keeps being called. Progress is written to the area's
 * CaveData as it is made, while the members hold working copies that entering the cave fills
 * again. The rows and the lantern's start must therefore be set on entry before digging, the meter
 * or the lantern's following can use them.
 */
#include "rules/strategies/CaveLevelStrategy.h"

#include <algorithm>
#include <string>

#include "board/MatchBoard.h"
#include "board/actions/BoardActionTools.h"
#include "board/effects/PlayCountAnimators.h"
#include "board/model/BoardCameraScaler.h"
#include "board/model/Cell.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/ExecuteAction.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "profile/Consts.h"
#include "profile/GameData.h"
#include "profile/QuestRecords.h"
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
using rw::profile::FieldAreaData;
using rw::profile::TileType;
namespace Keys = rw::core::EventKeys;

// A function-local static is built at first use, so the offer can be set at start-up whatever the
// order in which other statics are built. The slot is shared by all strategies and outlives them.
std::shared_ptr<ICaveRewardOffer>& OfferSlot() {
    static std::shared_ptr<ICaveRewardOffer> offer;
    return offer;
}

// Overwrites the alpha of the object and its whole subtree and leaves the colour channels alone. A
// child that had its own partial alpha loses it: after a fade to 1 everything is fully opaque.
void SetAlphaRecursive(eng::GameObject& object, float alpha) {
    if (auto* sprite = object.GetComponent<eng::SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
    for (eng::GameObject* child : object.children()) {
        SetAlphaRecursive(*child, alpha);
    }
}

// Accepts a null parent, so an expired handle can be passed straight in.
eng::GameObject* ChildNamed(eng::GameObject* parent, std::string_view name) {
    return parent ? parent->FindChild(name) : nullptr;
}

} // namespace

// Replaces the former offer. Passing null clears the slot, and finished caves then go on to the
// reward without an offer.
void CaveLevelStrategy::SetRewardOffer(std::shared_ptr<ICaveRewardOffer> offer) {
    OfferSlot() = std::move(offer);
}

// The slot keeps ownership. Do not store the pointer, since the next SetRewardOffer may destroy
// the object behind it.
ICaveRewardOffer* CaveLevelStrategy::RewardOffer() {
    return OfferSlot().get();
}

// Does nothing more when OnUnInit has already run, because _subscribed is then false.
CaveLevelStrategy::~CaveLevelStrategy() {
    Unsubscribe();
}

void CaveLevelStrategy::OnMatch(MatchBoard&, rw::board::RefreshType, BoardPos, const std::vector<Cell*>&) {}

void CaveLevelStrategy::Update(MatchBoard& board, float dt) {
    if (_actionWorker.HasActions()) {
        _actionWorker.UpdateActions(dt);
    }
    if (!_active) {
        return;
    }
    eng::Camera* camera = board.GetCamera();
    FieldAreaData* cave = CaveArea();
    if (!camera || !cave) {
        return;
    }
    // The lantern moves by as much as the camera has moved since its start was noted. With a start
    // of (1, 2, 0) and a camera that went from (0, 0, 0) to (0, -3, 0), the result is (1, -1, 0).
    const eng::Vec3 at =
        _lanternStartPosition + (camera->gameObject().transform().position() - _cameraStartPosition);
    cave->CaveData.LanternFaderPositionX = at.x;
    cave->CaveData.LanternFaderPositionY = at.y;
    cave->CaveData.LanternFaderPositionZ = at.z;
    if (eng::GameObject* lantern = _lanternFader.Get()) {
        const rw::board::CaveRectModifier& modifier = rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER();
        // The extra offset goes to the drawn object and not to the saved place. EnterCave reads
        // the saved place back as the new start, so an offset stored there would be added again on
        // each restore.
        lantern->transform().SetPosition(at + eng::Vec3{modifier.LanternExtraDx, modifier.LanternExtraDy, 0});
    }
}

void CaveLevelStrategy::OnInit(MatchBoard& board) {
    _board = &board;
    _active = false;
    _rewardPaid = false;
    Subscribe();

    eng::GameObject* container = board.EffectsContainer.Get();
    if (const rw::board::MatchPrefabsCache* cache = rw::board::ActionTools::PrefabsCache();
        cache && container) {
        // Created hidden, since the player may never reach the cave. SetCaveCellsVisible shows it
        // together with the cells.
        if (eng::GameObject* bottom =
                cache->InstantiateBackground(CaveBottomTemplate, container, false, true)) {
            bottom->SetActive(false);
            _caveBottom = bottom;
        }
        if (eng::GameObject* lantern = cache->InstantiateLanternFader(container)) {
            const float scale = rw::board::BoardCameraScaler::CAVE_RECT_MODIFIER().LanternScale;
            lantern->transform().localScale = {scale, scale, 1};
            _lanternStartPosition = lantern->transform().position();
            lantern->SetActive(false);
            _lanternFader = lantern;
        }
    }
    // A placeholder until EnterCave notes the real camera position. Update does not read it before
    // then, because _active is still false.
    _cameraStartPosition = {0, 0, 0};

    // The first area of type Cave is taken. An index of -1 means the level has none, and CaveArea
    // then returns null, which turns the methods that depend on it into no-ops.
    _caveAreaIndex = -1;
    const rw::profile::MatchLevelData& level = board.MatchBoardData();
    for (const FieldAreaData& area : level.AreaData.Values()) {
        if (area.BoardType == BoardType::Cave) {
            _caveAreaIndex = area.Index;
            break;
        }
    }
    // A level that starts inside the cave keeps its cells visible. Otherwise they stay hidden
    // until the camera moves there.
    if (_caveAreaIndex >= 0 && _caveAreaIndex != level.ActiveArea) {
        SetCaveCellsVisible(false);
    }
}

// The queued steps capture this, so the runner is reset here along with the subscriptions.
void CaveLevelStrategy::OnUnInit() {
    Unsubscribe();
    _actionWorker.ResetActions();
    _active = false;
}

// The flag keeps a repeated OnInit from adding the handlers twice, which would run each event's
// handler twice.
void CaveLevelStrategy::Subscribe() {
    if (_subscribed) {
        return;
    }
    using S = CaveLevelStrategy;
    EventManager::OnCaveExitEvent += MethodContainer(this, &S::OnCaveExitEvent);
    EventManager::OnCaveFinishedMessageShowedEvent +=
        MethodContainer(this, &S::OnCaveFinishedMessageShowedEvent);
    _subscribed = true;
}

void CaveLevelStrategy::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    using S = CaveLevelStrategy;
    EventManager::OnCaveExitEvent -= MethodContainer(this, &S::OnCaveExitEvent);
    EventManager::OnCaveFinishedMessageShowedEvent -=
        MethodContainer(this, &S::OnCaveFinishedMessageShowedEvent);
    _subscribed = false;
}

// Looks the area up anew on each call instead of keeping a pointer. Returns null before OnInit, in
// a level without a cave, and when the level's data has no area of that index.
FieldAreaData* CaveLevelStrategy::CaveArea() {
    if (!_board || _caveAreaIndex < 0) {
        return nullptr;
    }
    auto& areas = _board->MatchBoardData().AreaData;
    return areas.ContainsKey(_caveAreaIndex) ? &areas[_caveAreaIndex] : nullptr;
}

void CaveLevelStrategy::OnSetValue(MatchBoard& board, BoardValueType type, int, float value,
                                   BoardPos boardPos) {
    switch (type) {
    case BoardValueType::BVT_CameraMovesToBoard: {
        FieldAreaData* active = board.MatchBoardData().ActiveAreaData();
        const bool wasActive = _active;
        _active = active && active->BoardType == BoardType::Cave;
        if (wasActive && !_active) {
            // Left by any road (a restore straight into the way back too): the cave goes dark.
            TurnOffCaveBoard();
        }
        if (_active) {
            // The level's first cave is the one this strategy runs.
            _caveAreaIndex = active->Index;
            // The index has to be set before this call: EnterCave reaches the area through
            // CaveArea in FollowLine and TurnOnCaveBoard.
            EnterCave(*active);
        }
        break;
    }
    case BoardValueType::BVT_TileGet: {
        // The tile type travels as a float in the board value, hence the cast back through int.
        const auto tile = static_cast<TileType>(static_cast<int>(value));
        if (_active && (tile == TileType::TT_Dirt || tile == TileType::TT_TopDirt)) {
            Dig(boardPos.y);
        }
        break;
    }
    default:
        break;
    }
}

void CaveLevelStrategy::OnLevelComplete(MatchBoard&) {}

// ---------------------------------------------------------------- entering

void CaveLevelStrategy::EnterCave(FieldAreaData& cave) {
    // Sets the row counters, the lantern and the camera, and then schedules the fade, the window
    // and the meter. A cave with no saved row starts at its top, while one with a saved row jumps
    // to it without animation.
    MatchBoard& board = *_board;
    const int top = cave.BoundRectTL.y;
    const int bottom = cave.BoundRectRB.y;
    const int left = cave.BoundRectTL.x;
    const int right = cave.BoundRectRB.x;
    // Rows grow downwards. With a top of 20 and a bottom of 30 there are 10 lines to dig, and
    // because the deepest row starts at 20, clearing row 20 itself moves nothing.
    _cameraStartLine = _lastBlowingLine = _groundStartLine = top;
    _groundEndLine = bottom;
    _totalLines = bottom - top;
    // A cave that was completed before this entry counts as paid, so its finished message pays
    // nothing.
    if (cave.CaveData.Completed) {
        _rewardPaid = true;
    }

    // The lantern starts at the middle of the top row, half a cell to the left. Integer division
    // picks the cell: columns 4 to 11 give 4 + 3 = 7. If the board has no cell there, the position
    // noted in OnInit stays.
    if (const Cell* middle = board.GetCell(left + (right - left) / 2, top)) {
        _lanternStartPosition = middle->transform().position() -
                                eng::Vec3{rw::board::MatchConsts::HALF_CELL_SIZE.x / 100.0f, 0, 0};
    }
    if (eng::GameObject* lantern = _lanternFader.Get()) {
        lantern->transform().SetPosition(_lanternStartPosition);
    }

    // A saved line of -1 means that no row has been dug yet.
    if (cave.CaveData.LastBlowingLine == -1) {
        cave.Center.y = top + 3;
        board.RecalcActiveArea();
        board.MoveCameraToPos(cave.Center, false, {MatchBoard::AreaMiddleDx(cave), CAMERA_DY, 0}, 1.0f);
    } else {
        // The saved lantern place replaces the one computed above. It is set after the camera's
        // jump, and the camera's position is noted after both, so the two starts belong together.
        _lastBlowingLine = cave.CaveData.LastBlowingLine;
        FollowLine(_lastBlowingLine, false);
        _lanternStartPosition = {cave.CaveData.LanternFaderPositionX, cave.CaveData.LanternFaderPositionY,
                                 cave.CaveData.LanternFaderPositionZ};
    }

    // The lantern keeps its place relative to the camera from here on, not only from the fade's
    // start, so the first frames in the cave do not throw it (and its saved place) off.
    if (eng::Camera* camera = board.GetCamera()) {
        _cameraStartPosition = camera->gameObject().transform().position();
    }
    TurnOnCaveBoard();
    cave.CaveData.isVisited = true;
    if (!cave.CaveData.Completed) {
        After(FaderDelay, [this] { ShowFader(); });
    }

    // Places the art two rows below the last one and at the middle column, whose half is cut off.
    // With columns 4 to 11 and a bottom of 30, x is 7.5 cut to 7, giving 4.34, and y is 32, giving
    // -19.84. The sign flips because rows count downwards while y points up.
    if (eng::GameObject* art = _caveBottom.Get()) {
        const float x = static_cast<float>(
            static_cast<int>(static_cast<float>(left) + static_cast<float>(right - left) * 0.5f));
        const float y = static_cast<float>(bottom + 2);
        art->transform().localPosition = {x * 62.0f / 100.0f, -(y * 62.0f) / 100.0f, 0};
    }

    // The flag belongs to the level and not to the area, so the window opens once per level, even
    // after leaving and coming back.
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    if (!level.CaveWasVisited) {
        level.CaveWasVisited = true;
        After(CaveWindowDelay, [this] { ShowWindowBeforeCave(); });
    }
    // The meter is worked out when the step runs, so it shows the restored row if there was one.
    After(MeterDelay, [this] { UpdateMeter(false); });
}

// Notes the camera's position again as the base for the lantern's movement, then fades from 0 to
// 1. The lantern's start is left as it is, so Update places it there for the camera's present
// position.
void CaveLevelStrategy::ShowFader() {
    if (eng::Camera* camera = _board ? _board->GetCamera() : nullptr) {
        _cameraStartPosition = camera->gameObject().transform().position();
    }
    SetLanternAlpha(0.0f, 1.0f);
}

void CaveLevelStrategy::SetLanternAlpha(float from, float to) {
    eng::GameObject* lantern = _lanternFader.Get();
    if (!lantern) {
        return;
    }
    // The tween runs on after this call returns, so it holds a weak handle and skips its work once
    // the lantern is gone.
    eng::Handle<eng::GameObject> held(lantern);
    eng::Tweens::Value(from, to, FaderTime, [held](float a) {
        if (eng::GameObject* l = held.Get()) {
            SetAlphaRecursive(*l, a);
        }
    }).SetTarget(lantern);
}

// The prize shown is the nugget count times the nugget's cost: 3 nuggets at a cost of 50 would
// show 150. Without game data or the item's record the cost stays 0 and the window still opens.
void CaveLevelStrategy::ShowWindowBeforeCave() {
    int cost = 0;
    if (const rw::core::GameManager* root = rw::core::GameManager::Instance(); root && root->GameData) {
        if (const auto* item = root->GameData->XMLItemsData.Find(rw::profile::ItemType::gold_nugget)) {
            cost = item->Cost;
        }
    }
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, rw::core::UIConsts::FORM_ID::CAVE_BATTLE_WINDOW);
    data->Set(Keys::setting, std::string("cave"));
    data->Set(Keys::prize, static_cast<int32_t>(rw::profile::Consts::GOLD_NUGGETS_PER_CAVE * cost));
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

// ---------------------------------------------------------------- showing and hiding the cave

void CaveLevelStrategy::SetCaveCellsVisible(bool visible) {
    const FieldAreaData* cave = CaveArea();
    if (!cave || !_board) {
        return;
    }
    // Covers a border of one cell around the cave. For corners (4, 20) and (11, 30) it visits
    // columns 3 to 12 and rows 19 to 31, and positions without a cell are skipped.
    for (int y = cave->BoundRectTL.y - 1; y <= cave->BoundRectRB.y + 1; ++y) {
        for (int x = cave->BoundRectTL.x - 1; x <= cave->BoundRectRB.x + 1; ++x) {
            if (Cell* cell = _board->GetCell(x, y)) {
                cell->gameObject().SetActive(visible);
            }
        }
    }
    if (eng::GameObject* bottom = _caveBottom.Get()) {
        bottom->SetActive(visible);
    }
    // UpdateMeter measures depth from this row, so it is refreshed whenever the cells are
    // switched.
    _groundStartLine = cave->BoundRectTL.y;
}

void CaveLevelStrategy::TurnOnCaveBoard() {
    SetCaveCellsVisible(true);
}

void CaveLevelStrategy::TurnOffCaveBoard() {
    SetCaveCellsVisible(false);
    if (!_board) {
        return;
    }
    // Ends the input pause that finishing the cave has set. Without this the player would return
    // to a board that still ignores input.
    _board->PauseType = rw::board::BoardPauseType::BPT_None;
    // The board may have been uninitialised during the delay, so it is checked again when the step
    // runs.
    After(GoalsAgainDelay, [this] {
        if (_board && !_board->IsUnInitialized()) {
            _board->UpdateBoardStatistic(false);
        }
    });
}

// ---------------------------------------------------------------- digging

void CaveLevelStrategy::FollowLine(int row, bool animated) {
    FieldAreaData* cave = CaveArea();
    if (!cave) {
        return;
    }
    // While both start lines hold the same top row they cancel out, and the centre lies two rows
    // above the dug one: 25 + 20 - 20 - 2 = 23.
    cave->Center.y = row + _cameraStartLine - _groundStartLine - 2;
    _board->RecalcActiveArea();
    _board->MoveCameraToPos(cave->Center, animated, {MatchBoard::AreaMiddleDx(*cave), CAMERA_DY, 0}, 1.0f);
}

// Accepts a row only if it is deeper than the deepest so far, so clearing dirt beside or above it
// changes nothing. Rows may be skipped: going from 21 to 25 moves the camera once.
void CaveLevelStrategy::Dig(int row) {
    FieldAreaData* cave = CaveArea();
    if (!cave || cave->CaveData.Completed || row <= _lastBlowingLine) {
        return;
    }
    _lastBlowingLine = row;
    // Saved next to the member, so a snapshot taken at any moment of the dig holds the deepest
    // row.
    cave->CaveData.LastBlowingLine = row;
    FollowLine(row, true);
    if (row < _groundEndLine) {
        UpdateMeter(true);
        return;
    }
    // The bottom row is reached. The check for remaining moves and the player's input are switched
    // off before the closing scene starts.
    if (_board->MatchCore) {
        _board->MatchCore->SetCheckNoMoreMove(false);
    }
    _board->PauseType = rw::board::BoardPauseType::BPT_Input;
    MoveCameraToCaveBottom({cave->Center.x, row});
}

// Sends the depth as a share of the cave: with a top of 20, 10 lines and row 25 it is 5 / 10 =
// 0.5, and rows past the bottom are capped at 1. A cave one row high has no lines, and the early
// return avoids dividing by zero.
void CaveLevelStrategy::UpdateMeter(bool animated) {
    if (_totalLines <= 0) {
        return;
    }
    const float depth = static_cast<float>(std::min(_totalLines, _lastBlowingLine - _groundStartLine)) /
                        static_cast<float>(_totalLines);
    auto data = std::make_shared<EventData>("OnCaveMarkerPositionChangedEvent");
    data->Set(Keys::Position, depth);
    data->Set(Keys::Animated, animated);
    EventManager::Current().CallOnCaveMarkerPositionChangedEvent(data);
}

void CaveLevelStrategy::MoveCameraToCaveBottom(BoardPos position) {
    MatchBoard& board = *_board;
    auto bottom = std::make_shared<EventData>("OnCaveMarkerPositionChangedEvent");
    // This event carries the bottom flag instead of a depth, which is why Dig does not call
    // UpdateMeter for the last row.
    bottom->Set(Keys::MoveToBotoom, true);
    EventManager::Current().CallOnCaveMarkerPositionChangedEvent(bottom);
    auto plant = std::make_shared<EventData>("OnPlayFinalCaveAnimation");
    plant->Set(Keys::plantName, std::string(FinalPlant));
    EventManager::Current().CallOnPlayFinalCaveAnimation(plant);

    FieldAreaData* cave = CaveArea();
    if (!cave) {
        return;
    }
    const int height = board.MapData ? board.MapData->Height : position.y + 2;
    cave->Center.y = std::min(height - 1, position.y + 1);

    // A cave counts once: the level's count is the number of completed caves, capped at the
    // level's total, so a finish seen again (a restore, the way back) adds nothing.
    const bool wasCompleted = cave->CaveData.Completed;
    cave->CaveData.Completed = true;
    // The old Completed value was read first, so the reward becomes pending on the first finish. A
    // later finish keeps the flag as it is, and payment clears it.
    cave->CaveData.RewardPending = cave->CaveData.RewardPending || !wasCompleted;
    rw::profile::MatchLevelData& level = board.MatchBoardData();
    if (!wasCompleted) {
        // This cave is already marked, so the count includes it. With 2 completed and a total of 1
        // the result is 1, and a negative total counts as 0.
        int completed = 0;
        for (const FieldAreaData& area : level.AreaData.Values()) {
            completed += area.CaveData.IsCave && area.CaveData.Completed ? 1 : 0;
        }
        level.BadgeStatistic.CavesClered = std::min(completed, std::max(0, level.BadgeStatistic.CavesTotal));
    }
    EventManager::Current().CallOnCaveFinish(std::make_shared<EventData>("OnCaveFinish"));

    board.MoveCameraToPos(cave->Center, true, {MatchBoard::AreaMiddleDx(*cave), BottomCameraDy, 0},
                          BottomCameraTime);
    // Dig has set this already. It is repeated for a direct call of this public method.
    board.PauseType = rw::board::BoardPauseType::BPT_Input;

    // Quest progress follows the same rule as the count, so a repeated finish does not advance it.
    if (!wasCompleted) {
        rw::board::ActionTools::OnDailyQuestEvent(rw::profile::DailyQuestType::Spelunk_X_Caves, 1);
        rw::board::ActionTools::AddQuestCounter(level, rw::profile::QuestsSO::QuestRequirement::ClearCaves);
    }

    After(FinishedMessageDelay, [] {
        auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
        data->Set(Keys::form, rw::core::UIConsts::FORM_ID::CONFIRM_WINDOW);
        data->Set(Keys::type, std::string("cave_finished"));
        data->Set(Keys::parameter, std::string());
        EventManager::Current().CallOnOpenFormNeededEvent(data);
    });
}

// ---------------------------------------------------------------- reward and the way back

void CaveLevelStrategy::OnCaveFinishedMessageShowedEvent(const EventDataPtr&) {
    const FieldAreaData* cave = CaveArea();
    // One reward per cave: a second press of the message's button, or a message for a cave that
    // is not finished, pays nothing.
    if (!_board || !_active || !cave || !cave->CaveData.Completed || _rewardPaid) {
        return;
    }
    // Set before the offer opens, so a second message that arrives while the offer is on screen is
    // turned away.
    _rewardPaid = true;
    CaveArea()->CaveData.RewardPending = false;
    // The nuggets enter the profile now, before the offer and the flight, so they do not depend on
    // the later steps.
    if (rw::profile::UserData* player = _board->Session().Player()) {
        player->AddItem(rw::profile::ItemType::gold_nugget, rw::profile::Consts::GOLD_NUGGETS_PER_CAVE);
    }
    // The steps are queued on the runner instead of being called here, so they run from Update and
    // not inside the offer's callback.
    auto resume = [this] {
        _actionWorker.AddAction(std::make_shared<rw::core::ExecuteAction>([this] { GiveReward(); }, 0.0f));
        _actionWorker.AddAction(
            std::make_shared<rw::core::ExecuteAction>([this] { OpenBottomChest(); }, 0.0f));
    };
    eng::Canvas* canvas = _board->GetCanvas();
    ICaveRewardOffer* offer = RewardOffer();
    // The rest of the reward must be started once. A shown offer does it through its callback when
    // it closes. If there is no offer, or it reports that it could not be shown, the callback is
    // called here.
    if (!offer || !offer->Offer(canvas ? &canvas->gameObject() : nullptr, resume)) {
        if (!offer) {
            eng::Log::Warning(std::string(NoOfferText));
        }
        resume();
    }
}

// Quietly does nothing when the cave bottom is gone or has no animator.
void CaveLevelStrategy::OpenBottomChest() {
    eng::GameObject* bottom = _caveBottom.Get();
    if (auto* chest = bottom ? bottom->GetComponent<rw::board::CaveBottomAnimator>() : nullptr) {
        chest->PlayCollectPlantAnimation();
    }
}

void CaveLevelStrategy::GiveReward() {
    rw::core::MusicManager::playSound(RewardSound);
    eng::Vec3 at{0, 0, 0};
    // The item starts from the opened chest, or from the cave bottom when that child is missing,
    // or from the origin when neither exists.
    if (eng::GameObject* opened = ChildNamed(_caveBottom.Get(), ChestOpenedName)) {
        at = opened->transform().position();
    } else if (eng::GameObject* bottom = _caveBottom.Get()) {
        at = bottom->transform().position();
    }
    auto data = std::make_shared<EventData>("OnCollectItemWithoutCellEvent");
    data->Set(Keys::Position, at);
    data->Set(Keys::Item, rw::profile::ItemType::gold_nugget);
    data->Set(Keys::Count, static_cast<int32_t>(rw::profile::Consts::GOLD_NUGGETS_PER_CAVE));
    EventManager::Current().CallOnCollectItemWithoutCellEvent(data);
    After(WayBackDelay, [this] { MoveBackOnBoard(true); });
}

// An exit event that arrives outside the cave is ignored. Leaving this way reports the cave as not
// finished and pays nothing.
void CaveLevelStrategy::OnCaveExitEvent(const EventDataPtr&) {
    if (_active) {
        MoveBackOnBoard(false);
    }
}

void CaveLevelStrategy::MoveBackOnBoard(bool finished) {
    if (!_board) {
        return;
    }
    for (eng::Camera* camera : eng::Engine::Current().FindObjectsOfType<eng::Camera>(true)) {
        if (camera->gameObject().tag == MatchBoard::SuperMapCameraTag) {
            camera->SetEnabled(true);
        }
    }
    // The outcome is passed in the id argument, 1 for finished and 0 for an early exit. The float
    // value is not used for it.
    _board->SetBoardValue(BoardValueType::BVT_CaveLevelFinished, finished ? 1 : 0, 0.0f,
                          rw::board::BoardPosZero);
    // The cave stays visible for a moment while the board handles the return. If the camera's
    // arrival has already turned it off through OnSetValue, hiding it again leaves the same state.
    After(LanternOffDelay, [this] {
        SetLanternAlpha(1.0f, 0.0f);
        TurnOffCaveBoard();
    });
}

// Delayed steps are added in parallel, so their delays overlap: the steps of EnterCave count from
// the same moment and do not wait for one another. The reward steps use AddAction instead, because
// they have to follow in order.
void CaveLevelStrategy::After(float seconds, std::function<void()> step) {
    _actionWorker.AddParalelAction(std::make_shared<rw::core::ExecuteAction>(std::move(step), seconds));
}

} // namespace rw::rules
