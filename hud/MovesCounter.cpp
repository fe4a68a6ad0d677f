/*
 * Keeps the number on the plate in step with the running level's MoveCount and asks for the
 * extra-moves window when that reaches zero. DelayedStart sets the first number and the plate's
 * rest position, then InitPopup adds the castles' moves to the level. Later changes go through
 * OnChangeMoves, whose count tween calls UpdateCount step by step, and UpdateCount sets the shake
 * that Update applies. _currentCount is the number last shown and MoveCount the level's real one,
 * so they differ while a count runs or the bonus waits for the pop-up. Update does nothing until
 * DelayedStart has run.
 */
#include "hud/MovesCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/LevelSession.h"
#include "board/actions/MoveSplineAction.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "core/QRemoteTuningVariables.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/CastleData.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

constexpr int StatisticTrailCount = 4;
constexpr float StatisticTrailFlightTime = 1.0f;
// A trail stays for a second after its one-second flight has ended.
constexpr float StatisticTrailLifeTime = 2.0f;
constexpr eng::Vec3 BootsTrailStart{0, -170, 0};
constexpr float BootsTrailFlightTime = 0.5f;
constexpr float BootsTrailLifeTime = 2.5f;
// Equal to BootsTrailFlightTime, so the "+N" text appears as the trail reaches the counter.
constexpr float PlusMovesDelay = 0.5f;
constexpr eng::Vec3 PlusMovesRise{0, 70, 0};
constexpr float PlusMovesRiseTime = 1.0f;
constexpr float PlusMovesFadeTime = 0.2f;
// The fade-out runs from 0.75 s to 0.95 s, inside both the rise of 1.0 s and the text's life of
// 1.1 s.
constexpr float PlusMovesFadeOutDelay = 0.75f;
constexpr float PlusMovesLifeTime = 1.1f;
constexpr int DefaultBootsMoves = 30;
constexpr eng::Color White{1, 1, 1, 1};
constexpr eng::Color BlinkRed{1, 0, 0, 1};

core::GameManager* Root() {
    return core::GameManager::Instance();
}

// The profile the running level plays for.
profile::UserData* Player() {
    board::LevelSession* level = RunningLevel();
    return level ? level->Player() : nullptr;
}

profile::MatchLevelData* LevelData() {
    return CurrentMatchLevelData();
}

// Entries may be negative, so the sum can be a malus: 3, 2 and -6 give -1. With no castles it is
// 0.
int CastleSum(const profile::UserData& player) {
    int sum = 0;
    for (int moves : player.CastleMoves.Values()) {
        sum += moves;
    }
    return sum;
}

// With no player the level counts as not saved.
bool IsSaved(const profile::UserData* player) {
    return player && player->IsCurrentLevelSaved();
}

std::vector<eng::Vec3> Spline(int index) {
    const std::string name = "chip_get_" + std::to_string(index);
    core::GameManager* gm = Root();
    std::vector<eng::Vec3> points;
    // A spline that is found but has no points is treated like a missing one, so callers get at
    // least two points.
    if (gm && gm->GameData && gm->GameData->XMLSplineData.TryGetValue(name, points) && !points.empty()) {
        return points;
    }
    // Without the game data's splines the effect flies straight.
    return {{0, 0, 0}, {1, 0, 0}};
}

eng::Text* TextOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::Text>() : nullptr;
}

// The call is bound to the object it destroys, so it ends with that object if something else
// removes it first; the captured raw pointer depends on this binding.
void DestroyLater(eng::GameObject* object, float seconds) {
    eng::Tweens::DelayedCall(seconds, [object] { eng::Engine::Current().Destroy(object); }).SetTarget(object);
}

} // namespace

MovesCounter::MovesCounter() {
    RegisterCall("DelayedStart", [this] { DelayedStart(); });
    RegisterCall("DisableCount", [this] { DisableCount(); });
    RegisterCall("ShowPopup", [this] { ShowPopup(); });
}

// The strength grows by 0.3 with each move lost: 10 left gives 1 * 0.3 = 0.3, and 1 left gives 10
// * 0.3 = 3.0, which is MAX_SHAKE_STRENGTH. With 0 or 11 moves left it is 0. The divisor 10
// matches MIN_MOVES_TO_START_SHAKE, so changing that constant alone would move the peak away from
// the maximum.
float MovesCounter::ShakeStrength(int movesLeft) {
    if (movesLeft < 1 || movesLeft > MIN_MOVES_TO_START_SHAKE) {
        return 0;
    }
    return static_cast<float>(MIN_MOVES_TO_START_SHAKE + 1 - movesLeft) * (MAX_SHAKE_STRENGTH / 10.0f);
}

float MovesCounter::CountTime(int from, int to) {
    return static_cast<float>(std::abs(to - from)) * CHANGE_SPEED;
}

// With 20 moves and a sum of -25 the result is max(-5, 1) = 1. With 0 moves and a sum of -3 it is
// max(-3, 0) = 0, and with 0 moves and a sum of 5 it is 5, so a bonus still counts.
int MovesCounter::MovesWithCastleBonus(int moveCount, int castleSum) {
    const int moves = moveCount + castleSum;
    // A malus may take moves away but not the level's last one; a level that already starts
    // without moves is not given one either.
    return std::max(moves, std::min(moveCount, 1));
}

void MovesCounter::Awake() {
    BindParts();
    const profile::UserData* player = Player();
    // Without a player the handlers are subscribed as in a normal level.
    if (!(player && player->RelaxedMode)) {
        Subscribe();
    }
}

void MovesCounter::OnDestroy() {
    // The handlers go first, so no event can add a new action to the runner after it is reset.
    Unsubscribe();
    _actionWorker.ResetActions();
}

// A part already set by the template is kept; the search by child name only fills the empty ones.
// A child that is not found leaves its handle empty, which is why the other methods test the parts
// before use.
void MovesCounter::BindParts() {
    eng::GameObject& self = gameObject();
    const auto text = [&self](eng::Handle<eng::Text>& part, std::string_view child) {
        if (!part) {
            part = TextOf(self.FindChild(child));
        }
    };
    const auto object = [&self](eng::Handle<eng::GameObject>& part, std::string_view child) {
        if (!part) {
            part = self.FindChild(child);
        }
    };
    text(CounterText, "CounterText");
    text(MovesText, "MovesText");
    object(BackImage, "BackImage");
    object(RelaxedModeLabel, "RelaxedModeLabel");
    object(popup, "popup");
    // The three pop-up texts are children of the pop-up itself, so they can only be looked up once
    // popup is bound.
    if (eng::GameObject* p = popup.Get()) {
        const auto popupText = [p](eng::Handle<eng::Text>& part, std::string_view child) {
            if (!part) {
                part = TextOf(p->FindChild(child));
            }
        };
        popupText(PopupMoves, "PopupMoves");
        popupText(PopupPlusMoves, "PopupPlusMoves");
        popupText(PopupTotalMoves, "PopupTotalMoves");
    }
}

void MovesCounter::Subscribe() {
    // The flag keeps a second call from adding every handler twice, which would run each of them
    // twice per event.
    if (_subscribed) {
        return;
    }
    EventManager::OnChangeMovesEvent += MethodContainer(this, &MovesCounter::OnChangeMoves);
    EventManager::OnStartLevelAnimationFinishedEvent +=
        MethodContainer(this, &MovesCounter::OnStartLevelAnimationFinished);
    EventManager::OnMorningstarCounterShowEvent +=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterShow);
    EventManager::OnMorningstarCounterHideEvent +=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterHide);
    EventManager::OnMorningstarCounterUpdateEvent +=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterUpdate);
    EventManager::OnOpenFormNeededEvent += MethodContainer(this, &MovesCounter::OnOpenFormNeeded);
    _subscribed = true;
}

// Has to name the same handlers as Subscribe; one added there and left out here would still be
// registered after the counter is gone. In relaxed mode nothing was subscribed and the flag ends
// the call at once.
void MovesCounter::Unsubscribe() {
    if (!_subscribed) {
        return;
    }
    EventManager::OnChangeMovesEvent -= MethodContainer(this, &MovesCounter::OnChangeMoves);
    EventManager::OnStartLevelAnimationFinishedEvent -=
        MethodContainer(this, &MovesCounter::OnStartLevelAnimationFinished);
    EventManager::OnMorningstarCounterShowEvent -=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterShow);
    EventManager::OnMorningstarCounterHideEvent -=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterHide);
    EventManager::OnMorningstarCounterUpdateEvent -=
        MethodContainer(this, &MovesCounter::OnMorningstarCounterUpdate);
    EventManager::OnOpenFormNeededEvent -= MethodContainer(this, &MovesCounter::OnOpenFormNeeded);
    _subscribed = false;
}

void MovesCounter::ShowRelaxedLook() {
    for (eng::Text* text : {CounterText.Get(), MovesText.Get()}) {
        if (text) {
            text->gameObject().SetActive(false);
        }
    }
    if (BackImage) {
        BackImage->SetActive(false);
    }
    if (RelaxedModeLabel) {
        RelaxedModeLabel->SetActive(true);
    }
}

void MovesCounter::DelayedStart() {
    profile::UserData* player = Player();
    // Returning here leaves _actionWorkerCreated false, so Update stays idle and no castle moves
    // are added in relaxed mode.
    if (player && player->RelaxedMode) {
        ShowRelaxedLook();
        return;
    }
    if (RelaxedModeLabel) {
        RelaxedModeLabel->SetActive(false);
    }
    _actionWorker.ResetActions();
    _actionWorkerCreated = true;
    // Stopping first puts a plate still shaking from a previous level back at rest.
    SetShake(false, 0);
    _blickTimer = 0;
    if (BackImage) {
        // The rest position is read after the shake has stopped; read earlier, it could take in a
        // shaken offset and shift the plate for good.
        _startShakePos = BackImage->transform().localPosition;
    }
    eng::GameObject& self = gameObject();
    _morningstarIcon = self.FindChild("MorningstarIcon");
    _morningstarCounter = self.FindChild("MorningstarCounter");
    _textLabel = self.FindChild("TextLabel");
    const profile::MatchLevelData* data = LevelData();
    // Sets the number at once, without counting. It comes before the free levels set
    // _countDisabled, since UpdateCount would then return without storing _currentCount.
    UpdateCount(data ? data->MoveCount : 0);
    if (eng::Text* label = TextOf(_textLabel.Get())) {
        label->text = core::Localer::GetText(MovesTextId);
    }
    if (player && player->CurrentLevelNumber <= LastFreeMovesLevel) {
        _countDisabled = true;
        if (CounterText) {
            CounterText->text = InfiniteText;
            CounterText->fontSize = InfiniteFontSize;
        }
    }
    // Comes after UpdateCount on purpose: the bonus changes MoveCount but not the shown number,
    // which counts up or down to the new total later, when the pop-up closes.
    InitPopup();
}

void MovesCounter::DisableCount() {
    // From here UpdateCount returns early, so a count tween that is still running cannot replace
    // the dash.
    _countDisabled = true;
    if (CounterText) {
        CounterText->text = DisabledText;
    }
    // UpdateCount no longer reaches SetShake once counting is disabled, so a running shake has to
    // be ended here.
    SetShake(false, 0);
}

void MovesCounter::InitPopup() {
    profile::UserData* player = Player();
    if (!player) {
        return;
    }
    // The pop-up and its trigger follow the first castle in the list: they are on only if that one
    // is finished. On the free levels, or with no castles, both keep the state they had.
    if (player->CurrentLevelNumber > LastFreeMovesLevel && !player->CastlesData.empty()) {
        const bool firstFinished =
            player->CastlesData.front().castleState == profile::CastleData::CastleUpgradeState::finished;
        if (popup) {
            popup->SetActive(firstFinished);
        }
        popupTriggerEnabled = firstFinished;
    }
    // The steps below, the castle bonus among them, run only with an active pop-up that has all
    // three texts.
    if (!popup || !popup->activeSelf() || !PopupMoves || !PopupPlusMoves || !PopupTotalMoves) {
        return;
    }
    int tableMoves = 0;
    if (core::GameManager* gm = Root(); gm && gm->GameData) {
        tableMoves =
            gm->GameData->GetMovesForLevel(player->GetRealLevelNumber(), player->IsCurrentLevelTested);
    }
    // This text shows the table's moves for the level, not MoveCount, so the pop-up reads as base,
    // bonus and total.
    PopupMoves->text = std::to_string(tableMoves) + " " + core::Localer::GetText(MovesTextId);
    player->ChangeMovesByDerelict();
    profile::MatchLevelData* data = LevelData();
    // A saved level keeps its MoveCount as it is; adding the sum again on every return to it would
    // change the moves each time.
    if (data && !player->IsCurrentLevelSaved()) {
        data->MoveCount = MovesWithCastleBonus(data->MoveCount, CastleSum(*player));
    }
    // Filled after the bonus is applied, as the total is read from MoveCount.
    FillPopupTexts();
}

void MovesCounter::FillPopupTexts() {
    const profile::UserData* player = Player();
    const profile::MatchLevelData* data = LevelData();
    if (!player || !PopupPlusMoves || !PopupTotalMoves) {
        return;
    }
    // The sum is shown in full even where MovesWithCastleBonus held the level at 1: 20 moves with
    // -25 read "-25" and a total of 1. A negative number brings its own minus sign, so only the
    // plus is added by hand.
    const int sum = CastleSum(*player);
    eng::Color colour = NeutralColor;
    if (sum > 0) {
        PopupPlusMoves->text = "+" + std::to_string(sum);
        colour = PlusColor;
    } else if (sum < 0) {
        PopupPlusMoves->text = std::to_string(sum);
        colour = MinusColor;
    } else {
        PopupPlusMoves->text = "+/- 0 ";
    }
    PopupPlusMoves->color = colour;
    PopupTotalMoves->color = colour;
    PopupTotalMoves->text =
        std::to_string(data ? data->MoveCount : 0) + " " + core::Localer::GetText(MovesTextId);
}

void MovesCounter::OnStartLevelAnimationFinished(const core::EventDataPtr& /*ob*/) {
    ShowPopup();
}

// Holds the pop-up for 3 s, fades it for 1 s and starts the count at 4 s, just as the fade ends.
// Without an active pop-up, or on a battle board, there is nothing to wait for and the
// out-of-moves test runs at once.
void MovesCounter::ShowPopup() {
    const profile::MatchLevelData* data = LevelData();
    const profile::FieldAreaData* area = data ? data->ActiveAreaData() : nullptr;
    const bool battle = area && area->BoardType == profile::BoardType::Battle;
    if (!popup || !popup->activeSelf() || battle) {
        ShowNoMovesPopup(false);
        return;
    }
    // The trigger stays off while the pop-up is held open and comes back when the fade starts.
    popupTriggerEnabled = false;
    eng::GameObject* p = popup.Get();
    auto* group = p->GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = p->AddComponent<eng::CanvasGroup>();
    }
    // An earlier fade leaves the group at alpha 0 with the object still active, so the alpha is
    // set back before each showing.
    group->alpha = 1;
    const eng::Handle<eng::CanvasGroup> groupHandle = group;
    const eng::Handle<MovesCounter> self = this;
    eng::Tweens::DelayedCall(PopupHoldTime, [self, groupHandle] {
        if (!self) {
            return;
        }
        self->popupTriggerEnabled = true;
        if (eng::CanvasGroup* g = groupHandle.Get()) {
            eng::Tweens::Value(1.0f, 0.0f, PopupFadeTime, [groupHandle](float a) {
                if (eng::CanvasGroup* fading = groupHandle.Get()) {
                    fading->alpha = a;
                }
            }).SetTarget(&g->gameObject());
        }
    }).SetTarget(&gameObject());
    eng::Tweens::DelayedCall(PopupCountDelay, [self] {
        if (self) {
            // With no event data the special cases in OnChangeMoves are skipped, leaving the plain
            // count to the level's current MoveCount.
            self->OnChangeMoves(nullptr);
        }
    }).SetTarget(&gameObject());
}

// The keys in the event choose the path: relax and textonly end the call early, while the
// statistic trails and the boots effect are added to what follows. Several keys can act on one
// event, so their order matters; a textonly event can still send out trails.
void MovesCounter::OnChangeMoves(const core::EventDataPtr& ob) {
    if (ob && ob->Has(EventKeys::relax)) {
        ShowRelaxedLook();
        return;
    }
    const profile::UserData* player = Player();
    if (ob && ob->Has(EventKeys::statisticWindowAnim) && player && player->ShowAnimations) {
        FlyStatisticTrails(*ob);
    }
    if (ob && ob->Has(EventKeys::textonly)) {
        if (CounterText) {
            const core::EventValue* count = ob->Find(EventKeys::count);
            // Only the label changes here. _currentCount keeps its value, so the next count starts
            // from the last number UpdateCount stored, not from this text.
            CounterText->text = count ? count->ToString() : std::string();
        }
        return;
    }
    if (ob && ob->Has(EventKeys::UsePowerUpEffect)) {
        PlayBootsEffect();
    }

    FillPopupTexts();
    // Two counts at once would write different numbers in turn. The new one starts from
    // _currentCount, the point where the stopped one had got to.
    _countTween.Kill();
    const profile::MatchLevelData* data = LevelData();
    const int target = data ? data->MoveCount : 0;
    const eng::Handle<MovesCounter> self = this;
    const bool quiet = IsSaved(player);
    _countTween = eng::Tweens::Value(static_cast<float>(_currentCount), static_cast<float>(target),
                                     CountTime(_currentCount, target),
                                     [self, quiet](float value) {
                                         if (!self) {
                                             return;
                                         }
                                         // The cast drops the fraction, so counting from 12 to 15
                                         // a value of 13.9 shows 13, and 15 appears only when the
                                         // tween reaches it.
                                         self->UpdateCount(static_cast<int>(value));
                                         if (!quiet) {
                                             core::MusicManager::playSingleSound(CountingSound);
                                         }
                                     })
                      .SetTarget(&gameObject());
    // Tests MoveCount itself, so the delay starts now and does not wait for the shown number to
    // reach 0.
    ShowNoMovesPopup(true);
}

// Sets the label, the stored number and the shake together, so the shake follows the number on
// screen, not the level's real count. Without a label or with counting disabled all three stay as
// they were.
void MovesCounter::UpdateCount(int count) {
    if (!CounterText || _countDisabled) {
        return;
    }
    CounterText->text = std::to_string(count);
    _currentCount = count;
    const float strength = ShakeStrength(count);
    SetShake(strength > 0, strength);
}

// Can be called repeatedly while the shake is on; that only changes the strength. The plate is
// moved only on the change from on to off, so a call with a shake already off leaves its position
// alone.
void MovesCounter::SetShake(bool on, float strength) {
    // The plate goes back to rest when the shaking stops, instead of staying where the last
    // shaken frame left it.
    if (_updateBlinkShake && !on && BackImage) {
        BackImage->transform().localPosition = _startShakePos;
    }
    _updateBlinkShake = on;
    _shakeStrength = on ? strength : 0;
}

void MovesCounter::Update() {
    if (!_actionWorkerCreated) {
        return;
    }
    // The flying effects advance here, before the shake test, so they also move while the plate is
    // at rest.
    _actionWorker.UpdateActions(eng::Time::deltaTime());
    if (!_updateBlinkShake) {
        return;
    }
    _blickTimer += eng::Time::deltaTime();
    // The first blink comes after 2 s of shaking. A blink lasts 2 * 0.4 = 0.8 s, so it has ended
    // before the next one starts.
    if (_blickTimer >= BlinkInterval) {
        Blink();
        _blickTimer = 0;
    }
    if (BackImage) {
        eng::Random& random = eng::Random::Cosmetic();
        const eng::Vec3 offset{random.Range(-_shakeStrength, 0.0f),
                               random.Range(-_shakeStrength, _shakeStrength), 0};
        // The offset is added to the stored rest position, not to the current one; otherwise the
        // random steps would add up and the plate would drift away. At strength 3 it moves 0 to 3
        // units to the left and up to 3 either way vertically.
        BackImage->transform().localPosition = _startShakePos + offset;
    }
}

void MovesCounter::Blink() {
    const eng::Handle<eng::Text> moves = MovesText;
    const eng::Handle<eng::Text> counter = CounterText;
    // The two yoyo loops take the colour from white to red and back, so both texts end up white.
    eng::Tweens::Value(White, BlinkRed, BlinkHalfTime,
                       [moves, counter](eng::Color c) {
                           for (eng::Text* text : {moves.Get(), counter.Get()}) {
                               if (text) {
                                   text->color = c;
                               }
                           }
                       })
        .SetLoops(2, eng::LoopType::Yoyo)
        .SetTarget(&gameObject());
}

// Goes on only with level data and no moves left. If the extra-moves window already counts as
// active, no second request is made. ActiveResurrect decides this alone when it is set; the list
// of open windows is asked only without it.
void MovesCounter::ShowNoMovesPopup(bool delayed) {
    const profile::MatchLevelData* data = LevelData();
    if (!data || data->MoveCount > 0) {
        return;
    }
    bool resurrectActive = false;
    if (ActiveResurrect) {
        resurrectActive = ActiveResurrect();
    } else if (core::GameManager* gm = Root(); gm && gm->GameFlow) {
        resurrectActive =
            gm->GameFlow->ContainsWindowInTheOpenedList(core::UIConsts::FORM_ID::RESURRECT_WINDOW);
    }
    if (resurrectActive) {
        return;
    }
    if (!delayed) {
        CallResurrectWindow();
        return;
    }
    const eng::Handle<MovesCounter> self = this;
    eng::Tweens::DelayedCall(ResurrectDelay, [self] {
        if (self) {
            self->CallResurrectWindow();
        }
    }).SetTarget(&gameObject());
}

// Makes the last checks when the request is due, so after a delay they see the level as it is
// then. A badge already won stops it. So does a true result for the cleared gold tiles, until
// GoldTilesClearedAnimShowed is set as well.
void MovesCounter::CallResurrectWindow() {
    const profile::MatchLevelData* data = LevelData();
    if (!data || data->BadgeStatistic.Badge) {
        return;
    }
    if (data->GoldTilesClearedAnimShowed || !data->BadgeStatistic.GetResultOfClearedGoldTiles()) {
        EventManager::Current().CallOnNeedOpenRESURRECTEvent(nullptr);
    }
}

void MovesCounter::FadeGraphics(eng::GameObject* object, float target) {
    if (!object) {
        return;
    }
    std::vector<eng::Graphic*> graphics = object->GetComponents<eng::Graphic>();
    if (graphics.empty()) {
        return;
    }
    std::vector<eng::Handle<eng::Graphic>> handles(graphics.begin(), graphics.end());
    // All graphics of the object take the same alpha, starting from that of the first one; with
    // alphas of 1 and 0.5 the second jumps to 1 at the first step. Only alpha is written, so each
    // keeps its own colour.
    eng::Tweens::Value(graphics.front()->color.a, target, MORNING_CHANGE_SPEED, [handles](float a) {
        for (const auto& handle : handles) {
            if (eng::Graphic* g = handle.Get()) {
                g->color.a = a;
            }
        }
    }).SetTarget(object);
}

// Swaps the two displays by alpha alone: no object is switched off, so the moves number can go on
// changing while it is invisible. OnMorningstarCounterHide has to mirror these four calls, or one
// part would stay in the wrong state.
void MovesCounter::OnMorningstarCounterShow(const core::EventDataPtr& /*ob*/) {
    FadeGraphics(CounterText ? &CounterText->gameObject() : nullptr, 0);
    FadeGraphics(_textLabel.Get(), 0);
    FadeGraphics(_morningstarCounter.Get(), 1);
    FadeGraphics(_morningstarIcon.Get(), 1);
}

void MovesCounter::OnMorningstarCounterHide(const core::EventDataPtr& /*ob*/) {
    FadeGraphics(CounterText ? &CounterText->gameObject() : nullptr, 1);
    FadeGraphics(_textLabel.Get(), 1);
    FadeGraphics(_morningstarCounter.Get(), 0);
    FadeGraphics(_morningstarIcon.Get(), 0);
}

void MovesCounter::OnMorningstarCounterUpdate(const core::EventDataPtr& ob) {
    eng::Text* text = TextOf(_morningstarCounter.Get());
    const core::EventValue* count = ob ? ob->Find(EventKeys::count) : nullptr;
    // An event without a count leaves the old text in place.
    if (text && count) {
        text->text = count->ToString();
    }
}

void MovesCounter::OnOpenFormNeeded(const core::EventDataPtr& /*ob*/) {}

void MovesCounter::FlyStatisticTrails(const core::EventData& ob) {
    eng::Vec3 target{0, 0, 0};
    if (const core::EventValue* finalPos = ob.Find(EventKeys::finalPos)) {
        if (auto world = finalPos->TryAs<eng::Vec3>()) {
            // The trails are children of the counter and move in its local space, so the world
            // position has to be converted. Without a usable finalPos they end at the counter's
            // own origin.
            target = transform().InverseTransformPoint(*world);
        }
    }
    for (int i = 0; i < StatisticTrailCount; ++i) {
        eng::GameObject* trail = Instantiate(TrailTemplate, &gameObject());
        if (!trail) {
            // A trail that cannot be created is skipped and the others still fly.
            continue;
        }
        trail->transform().localPosition = {0, 0, 0};
        const int spline = eng::Random::Cosmetic().Range(1, 4);
        _actionWorker.AddParalelAction(std::make_shared<board::MoveSplineAction>(
            trail, Spline(spline), eng::Vec3{0, 0, 0}, target, StatisticTrailFlightTime));
        DestroyLater(trail, StatisticTrailLifeTime);
    }
}

// The trail and the "+N" text are independent: if the trail cannot be created, the text still
// follows after its delay.
void MovesCounter::PlayBootsEffect() {
    if (eng::GameObject* trail = Instantiate(BootsTrailTemplate, &gameObject())) {
        trail->transform().localPosition = BootsTrailStart;
        _actionWorker.AddParalelAction(std::make_shared<board::MoveSplineAction>(
            trail, Spline(2), BootsTrailStart, eng::Vec3{0, 0, 0}, BootsTrailFlightTime));
        DestroyLater(trail, BootsTrailLifeTime);
    }
    int bootsMoves = DefaultBootsMoves;
    if (core::GameManager* gm = Root(); gm && gm->RemoteTuningVariables) {
        // The number is read now and copied into the delayed call, so the text shows the tuning
        // value from the moment the boots were used.
        bootsMoves = gm->RemoteTuningVariables->OutOfMoves02Boots;
    }
    const eng::Handle<MovesCounter> self = this;
    eng::Tweens::DelayedCall(PlusMovesDelay, [self, bootsMoves] {
        if (!self || self->plusMovesTemplate.empty()) {
            return;
        }
        eng::GameObject* plus = self->Instantiate(self->plusMovesTemplate, &self->gameObject());
        if (!plus) {
            return;
        }
        plus->transform().localPosition = {0, 0, 0};
        eng::Text* text = TextOf(plus);
        if (!text) {
            text = plus->GetComponentInChildren<eng::Text>();
        }
        const eng::Handle<eng::Text> label = text;
        if (text) {
            text->text = "+" + std::to_string(bootsMoves);
            // Starts invisible, so the text does not flash at full alpha before the fade-in takes
            // its first step.
            text->color.a = 0;
        }
        const auto fade = [label](float a) {
            if (eng::Text* t = label.Get()) {
                t->color.a = a;
            }
        };
        eng::Tweens::MoveLocal(plus->transform(), PlusMovesRise, PlusMovesRiseTime)
            .SetEase(eng::Ease::OutQuad);
        eng::Tweens::Value(0.0f, 1.0f, PlusMovesFadeTime, fade).SetTarget(plus);
        eng::Tweens::Value(1.0f, 0.0f, PlusMovesFadeTime, fade)
            .SetDelay(PlusMovesFadeOutDelay)
            .SetTarget(plus);
        DestroyLater(plus, PlusMovesLifeTime);
    }).SetTarget(&gameObject());
}

// Objects are built with the counter's own registry when one is set, otherwise with the global
// one. Callers test the result for null.
eng::GameObject* MovesCounter::Instantiate(const std::string& path, eng::GameObject* parent) const {
    return eng::Templates::Instantiate(
        path, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
}

} // namespace rw::hud
