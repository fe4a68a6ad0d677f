/*
 * Drives a bar that slides up over the board, first as a goal display counting the gold tiles
 * left, then as a finish panel with a button. Board events arrive at CheckProgressState, which
 * chooses between starting the gold-cleared animation, bringing up the finish panel and refreshing
 * the goal. ShowGoal, ActivatePanel and Hide move the bar through SlideTo and share the flags
 * goalShown, isShown, isMoving and _goalSliding, which decide whether a request is taken or
 * ignored. Awake binds the parts and subscribes, Start measures the filler, and nothing is shown
 * before the level intro is done.
 */
#include "hud/LevelCompletionBar.h"

#include <algorithm>
#include <cmath>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "hud/ScoreDock.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;
using core::UIConsts;
using profile::BoardType;

core::GameManager* Root() {
    return core::GameManager::Instance();
}

int CurrentLevel() {
    core::GameManager* gm = Root();
    return gm ? gm->Player().CurrentLevelNumber : 0;
}

board::MatchManager* CurrentMatchManager() {
    core::GameManager* gm = Root();
    core::ProjectCoreHelper* helper = gm ? gm->projectHelper.Get() : nullptr;
    return helper ? helper->matchManager.Get() : nullptr;
}

// -1 stands for having no percentage, and FillBar hides the track and the text on it. A missing
// manager gives the same value.
float ReadBadgePoints() {
    core::GameManager* gm = Root();
    return gm ? gm->Player().GetBadgePoints() : -1.0f;
}

const profile::FieldAreaData* ActiveArea() {
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    return data ? data->ActiveAreaData() : nullptr;
}

bool ActiveAreaIs(BoardType type) {
    const profile::FieldAreaData* area = ActiveArea();
    return area && area->BoardType == type;
}

// Also true when both counts are 0, which is why GoalWanted asks separately for a total above 0.
bool AllGoldCleared(const profile::MatchLevelData& data) {
    return data.BadgeStatistic.ClearedLevelTiles == data.BadgeStatistic.TotalLevelTiles;
}

// The bar listens to this event itself, so raising it also leads to OnLevelFinished, which fills
// and hides the bar.
void RaiseFinishLevel() {
    EventManager::Current().CallOnFinishLevelButtonPressed(
        std::make_shared<core::EventData>("OnFinishLevelButtonPressed"));
}

} // namespace

LevelCompletionBar::LevelCompletionBar() {
    RegisterCall("ButtonFinishLvlOnClick", [this] { ButtonFinishLvlOnClick(); });
    RegisterCall("BadgeOnClick", [this] { BadgeOnClick(); });
    RegisterCall("BadgeBlackOnClick", [this] { BadgeBlackOnClick(); });
    // The name must stay the same as the one TryToShowBar passes to Invoke.
    RegisterCall("ShowBar", [this] { ShowBar(); });
}

float LevelCompletionBar::ShowBarDelay() {
    return UIConsts::EFFECTS_FLY_OBSTACLE_TWEEN_TIME + ShowBarDelayExtra;
}

std::string LevelCompletionBar::GoalText(int tilesLeft) {
    std::string text = core::Localer::GetText(GoalTextId);
    const std::string count = std::to_string(tilesLeft);
    // Only the first placeholder is replaced, and 3 is its length. With 12 tiles "Left: {0}" gives
    // "Left: 12", while a text "Left" without a placeholder gives "Left 12".
    const size_t at = text.find("{0}");
    if (at == std::string::npos) {
        return text + " " + count;
    }
    return text.replace(at, 3, count);
}

std::string LevelCompletionBar::PercentText(float points) {
    // Rounded down, so 99.9 points read as 99% and 100% appears only when it is reached. The tests
    // for a full badge round the same way.
    return std::to_string(static_cast<int>(std::floor(points))) + "%";
}

void LevelCompletionBar::Awake() {
    BindParts();
    // Each subscription here needs its counterpart in OnDestroy with the same method, or the event
    // would go on calling a destroyed bar.
    EventManager::OnUpdateGameBoardStatistic +=
        MethodContainer(this, &LevelCompletionBar::OnUpdateGameBoardStatistic);
    EventManager::OnStartLevelAnimationFinishedEvent +=
        MethodContainer(this, &LevelCompletionBar::OnStartLevelAnimationFinished);
    EventManager::OnGoldClearedAnimationFinishedEvent +=
        MethodContainer(this, &LevelCompletionBar::OnGoldClearedAnimationFinished);
    EventManager::OnChangeBoardUIEvent += MethodContainer(this, &LevelCompletionBar::OnChangeBoardUI);
    EventManager::OnHideWindowEvent += MethodContainer(this, &LevelCompletionBar::OnHideWindow);
    EventManager::OnFinishLevelButtonPressed +=
        MethodContainer(this, &LevelCompletionBar::OnFinishLevelButtonPressed);
    EventManager::ActivatedFinishLevelActions +=
        MethodContainer(this, &LevelCompletionBar::OnActivatedFinishLevelActions);
    EventManager::OnLocalizationLoadedEvent += MethodContainer(this, &LevelCompletionBar::OnLocalizationLoaded);
    _subscribed = true;
}

void LevelCompletionBar::OnDestroy() {
    // A bar whose Awake never ran has nothing to remove.
    if (!_subscribed) {
        return;
    }
    EventManager::OnUpdateGameBoardStatistic -=
        MethodContainer(this, &LevelCompletionBar::OnUpdateGameBoardStatistic);
    EventManager::OnStartLevelAnimationFinishedEvent -=
        MethodContainer(this, &LevelCompletionBar::OnStartLevelAnimationFinished);
    EventManager::OnGoldClearedAnimationFinishedEvent -=
        MethodContainer(this, &LevelCompletionBar::OnGoldClearedAnimationFinished);
    EventManager::OnChangeBoardUIEvent -= MethodContainer(this, &LevelCompletionBar::OnChangeBoardUI);
    EventManager::OnHideWindowEvent -= MethodContainer(this, &LevelCompletionBar::OnHideWindow);
    EventManager::OnFinishLevelButtonPressed -=
        MethodContainer(this, &LevelCompletionBar::OnFinishLevelButtonPressed);
    EventManager::ActivatedFinishLevelActions -=
        MethodContainer(this, &LevelCompletionBar::OnActivatedFinishLevelActions);
    EventManager::OnLocalizationLoadedEvent -= MethodContainer(this, &LevelCompletionBar::OnLocalizationLoaded);
    _subscribed = false;
}

// A part that is already set is kept, and one missing from the layout leaves its handle empty; the
// code that uses the parts tests for that.
void LevelCompletionBar::BindParts() {
    eng::GameObject& self = gameObject();
    rect = eng::RectTransform::Of(self);
    if (!levelCompletionFiller) {
        if (eng::GameObject* filler = self.FindChild("Track/Filler")) {
            levelCompletionFiller = eng::RectTransform::Of(*filler);
        }
    }
    if (!levelCompletionText) {
        if (eng::GameObject* text = self.FindChild("PercentText")) {
            levelCompletionText = text->GetComponent<eng::Text>();
        }
    }
    if (!finishLvlBtn) {
        if (eng::GameObject* button = self.FindChild("ButtonFinishLvl")) {
            finishLvlBtn = button->GetComponent<eng::Button>();
        }
    }
    if (!glowImage) {
        glowImage = self.FindChild("Glow");
    }
    if (!glowImageSparkles) {
        glowImageSparkles = self.FindChild("Glow/Sparkles");
    }
    if (!goalText) {
        if (eng::GameObject* text = self.FindChild("GoalText")) {
            goalText = text->GetComponent<eng::Text>();
        }
    }
}

void LevelCompletionBar::Start() {
    isShown = false;
    isMoving = false;
    finishLevelWindowShowed = false;
    goalShown = false;
    if (levelCompletionFiller) {
        // The filler is shifted, not scaled: moved aside by its full width it stands for 0%, at x
        // 0 for 100%. FillBar needs both ends.
        minx = -levelCompletionFiller->rect().width;
        maxx = 0;
    }
    if (glowImage) {
        glowImage->SetActive(false);
    }
    // The button stays dead until OnOpened, when the panel has reached its place.
    SetFinishButtonInteractable(false);
    StartCoroutine(WaitForLevelStart());
}

eng::Routine LevelCompletionBar::WaitForLevelStart() {
    co_await eng::WaitUntil{[] { return CurrentMatchLevelData() != nullptr; }};
    co_await eng::WaitUntil{[] {
        board::MatchManager* manager = CurrentMatchManager();
        return manager && manager->LevelIntroIsDone;
    }};
    // The level data is fetched again because both waits can last many frames and the earlier
    // result may no longer hold.
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    // A board whose gold is already cleared when the level starts goes straight to the finish
    // panel, without the animation. Otherwise ShowGoal decides for itself whether there is a goal
    // to display.
    if (data && CurrentLevel() > 1 && AllGoldCleared(*data)) {
        TryToShowForce();
    } else {
        ShowGoal();
    }
}

void LevelCompletionBar::OnUpdateGameBoardStatistic(const core::EventDataPtr& ob) {
    CheckProgressState(ob);
}

void LevelCompletionBar::OnStartLevelAnimationFinished(const core::EventDataPtr& /*ob*/) {
    // Passing null skips the extra-moves branch and only looks at the progress.
    CheckProgressState(nullptr);
}

void LevelCompletionBar::OnFinishLevelButtonPressed(const core::EventDataPtr& /*ob*/) {
    OnLevelFinished();
}

// If both finish events come for one level, the second changes nothing on screen: Hide ignores a
// bar that is already closing or down.
void LevelCompletionBar::OnActivatedFinishLevelActions(const core::EventDataPtr& /*ob*/) {
    OnLevelFinished();
}

bool LevelCompletionBar::TutorialCheckPasses() const {
    if (CurrentLevel() != CaveTutorialLevel) {
        return true;
    }
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    // Fails only on the cave tutorial level, while the cave is the active area and is not yet
    // marked as visited.
    return !(ActiveAreaIs(BoardType::Cave) && data && !data->CaveWasVisited);
}

void LevelCompletionBar::CheckBadge() const {
    profile::MatchLevelData* data = CurrentMatchLevelData();
    if (!data) {
        return;
    }
    board::MatchManager* manager = CurrentMatchManager();
    board::MatchBoard* board = manager ? manager->GetBoard() : nullptr;
    // Without a board there is nothing to look at: the goals stand as last checked.
    if (!board) {
        return;
    }
    // The level data asks about the board through this callback, and its flag is passed on
    // unchanged to IsClearedAll.
    data->CheckBadge([board](bool global) { return board->IsClearedAll(global); }, true);
}

void LevelCompletionBar::StartGoldClearedAnim() {
    // Set before the message goes out, so that a statistic update raised while the animation
    // starts cannot start it a second time.
    _goldClearedAnimStarted = true;
    // The HUD window owns the animation; it is reached by name so the bar works under any
    // window that offers it.
    for (eng::GameObject* up = gameObject().parent(); up; up = up->parent()) {
        // The walk ends at the first ancestor that took the call, so the animation is started
        // once. Ancestors without the call are simply passed over.
        if (up->SendMessage(GoldClearedAnimCall, eng::SendMessageOptions::DontRequireReceiver) > 0) {
            break;
        }
    }
}

void LevelCompletionBar::CheckProgressState(const core::EventDataPtr& ob) {
    if (ob && ob->Has(EventKeys::fromResurrectWindow)) {
        // Over the extra-moves window the bar must stay usable, so it leaves the HUD window.
        core::GameManager* gm = Root();
        eng::GameObject* canvas = gm && gm->GameFlow ? gm->GameFlow->GetUICanvas() : nullptr;
        // Only the parent changes here; the progress is not examined for this event.
        if (canvas) {
            gameObject().transform().SetParent(&canvas->transform(), true);
            gameObject().transform().SetAsLastSibling();
        }
        return;
    }
    profile::MatchLevelData* data = CurrentMatchLevelData();
    board::MatchManager* manager = CurrentMatchManager();
    // If any condition fails, or the panel is already up, control drops to the plain refresh at
    // the end, where ShowGoal again makes its own checks.
    if (data && manager && manager->LevelIntroIsDone && !isShown && AllGoldCleared(*data) &&
        TutorialCheckPasses()) {
        // ButtonFinishLvlOnClick sets this flag when the finish window is requested. From then on
        // the bar returns without the animation.
        if (data->FinishLevelPanelShowed) {
            TryToShowBar();
            return;
        }
        // A statistic update while the animation plays (or after it) must not start it again.
        if (!_goldClearedAnimStarted && !data->GoldTilesClearedAnimShowed) {
            CheckBadge();
            StartGoldClearedAnim();
            EventManager::Current().CallFinishLevelAnimBeforeStartEvent(nullptr);
            // The goal is reached: the goal display gives way to the finish rules.
            Hide();
            return;
        }
    }
    FillBar();
    ShowGoal();
}

void LevelCompletionBar::ShowGoalTilesLeft() {
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    if (!data || !goalText) {
        return;
    }
    const profile::BadgeStatistic& goal = data->BadgeStatistic;
    // With 37 of 40 tiles cleared this is 3. It never falls below 0, so the -1 set by
    // OnLocalizationLoaded cannot match and always forces a rewrite.
    const int left = std::max(0, goal.TotalLevelTiles - goal.ClearedLevelTiles);
    // Update comes here every frame while the goal is up, so the text is touched only when the
    // number changes.
    if (left != _goalTilesShown) {
        _goalTilesShown = left;
        goalText->text = GoalText(left);
    }
}

void LevelCompletionBar::OnLocalizationLoaded(const core::EventDataPtr& /*ob*/) {
    // The goal line is only rewritten when its count changes: a new language rewrites it now.
    _goalTilesShown = -1;
    ShowGoalTilesLeft();
}

void LevelCompletionBar::Update() {
    // The board counts each cleared gold tile without an event of its own: the goal line
    // follows the count.
    if (goalShown) {
        ShowGoalTilesLeft();
    }
}

bool LevelCompletionBar::GoalWanted() const {
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    board::MatchManager* manager = CurrentMatchManager();
    // The goal is displayed only for a level that has gold tiles, some of them still uncleared,
    // and outside the cave and battle areas.
    return data && manager && manager->LevelIntroIsDone && data->BadgeStatistic.TotalLevelTiles > 0 &&
           !AllGoldCleared(*data) && !finishLevelWindowShowed && !ActiveAreaIs(BoardType::Cave) &&
           !ActiveAreaIs(BoardType::Battle);
}

void LevelCompletionBar::ShowGoal() {
    // Progress events call this again and again; once goalShown is set the further calls end here
    // instead of restarting the slide.
    if (goalShown || isShown || isMoving || !GoalWanted()) {
        return;
    }
    goalShown = true;
    SetFinishButtonShown(false);
    FillBar();
    // The null callback marks this as a goal slide, which leaves isMoving false and so lets
    // ActivatePanel take over before it ends.
    SlideTo(openedPosition.y, UIConsts::ONE_SECOND_TIME, nullptr);
}

void LevelCompletionBar::OnGoldClearedAnimationFinished(const core::EventDataPtr& /*ob*/) {
    // The badge goals are checked again first, because AllCleared decides the branch below.
    CheckBadge();
    const profile::MatchLevelData* data = CurrentMatchLevelData();
    const int level = CurrentLevel();
    // Below FinishButtonLevel, or with everything cleared, the level ends at once. On exactly that
    // level the player gets the bar and its button; on later levels the finish window opens as if
    // the button had been pressed.
    if (level < FinishButtonLevel || (data && data->BadgeStatistic.AllCleared)) {
        RaiseFinishLevel();
    } else if (level == FinishButtonLevel) {
        TryToShowBar();
    } else {
        ButtonFinishLvlOnClick();
    }
}

void LevelCompletionBar::ButtonFinishLvlOnClick() {
    const profile::FieldAreaData* area = ActiveArea();
    // In a battle the press is ignored while it is the enemy's turn.
    if (area && area->BoardType == BoardType::Battle &&
        area->BattleData.ActiveBattlePlayer == profile::BattlePlayer::Enemy) {
        return;
    }
    ui::PlayUiSound("button_click");
    EventManager::Current().CallOnResurrectWindowHideNeeded(nullptr);
    eng::Tweens::DelayedCall(UIConsts::SHOW_TWEEN_TIME, [] {
        // The manager is looked up when the delay ends, not captured, since it may have gone in
        // the meantime.
        core::GameManager* gm = Root();
        if (gm && gm->GameFlow) {
            gm->GameFlow->ShowFinishLevelWindow();
        }
    }).SetTarget(&gameObject());
    if (profile::MatchLevelData* data = CurrentMatchLevelData()) {
        // Makes later progress checks skip the animation. If the window closes without finishing
        // the level, OnHideWindow brings the bar back.
        data->FinishLevelPanelShowed = true;
    }
    Hide();
}

void LevelCompletionBar::TryToShowBar() {
    if (CurrentLevel() == 1) {
        return;
    }
    if (isShown) {
        FillBar();
        return;
    }
    // The state can change during the delay, so ShowBar tests its conditions anew when it runs.
    Invoke("ShowBar", ShowBarDelay());
}

void LevelCompletionBar::ShowBar() {
    // Uses the points stored by the last FillBar rather than reading them again.
    if (static_cast<int>(std::floor(badgePoints)) == 100 || finishLevelWindowShowed ||
        ActiveAreaIs(BoardType::Cave)) {
        return;
    }
    ActivatePanel(false);
    // Set right away and not just at the end of the slide, so a progress check in between does not
    // ask for the bar once more.
    isShown = true;
}

void LevelCompletionBar::TryToShowForce() {
    // The first test is more than a question: with a full badge it raises the finish event. It
    // therefore stands before the tutorial check, which must not hold that back.
    if (!LevelIsReadyToFinish() && TutorialCheckPasses()) {
        ActivatePanel(true);
    }
}

bool LevelCompletionBar::LevelIsReadyToFinish() {
    if (static_cast<int>(std::floor(ReadBadgePoints())) == 100) {
        RaiseFinishLevel();
        return true;
    }
    return false;
}

void LevelCompletionBar::FillBar() {
    ShowGoalTilesLeft();
    // Stored even when it is -1, because ShowBar decides by this value.
    badgePoints = ReadBadgePoints();
    // A board with nothing but gold tiles to clear has no per cent to show.
    for (const char* part : {"Track", "PercentText"}) {
        if (eng::GameObject* object = gameObject().FindChild(part)) {
            object->SetActive(badgePoints != -1.0f);
        }
    }
    if (badgePoints == -1.0f) {
        return;
    }
    if (levelCompletionText) {
        levelCompletionText->text = PercentText(badgePoints);
    }
    if (levelCompletionFiller) {
        eng::Vec2 at = levelCompletionFiller->anchoredPosition();
        // With a filler 400 wide, minx is -400 and maxx 0, so 25 points give -400 + 400 x 25 x
        // 0.01 = -300.
        at.x = minx + (maxx - minx) * badgePoints * 0.01f;
        levelCompletionFiller->SetAnchoredPosition(at);
    }
}

void LevelCompletionBar::SetFinishButtonShown(bool on) {
    if (finishLvlBtn) {
        finishLvlBtn->gameObject().SetActive(on);
    }
}

void LevelCompletionBar::SetFinishButtonInteractable(bool on) {
    if (finishLvlBtn) {
        finishLvlBtn->SetInteractable(on);
    }
}

// A callback marks a slide of the finish panel, null one of the goal display. Without a rect
// nothing moves and the callback is not run.
void LevelCompletionBar::SlideTo(float y, float time, std::function<void()> done) {
    eng::RectTransform* r = rect.Get();
    if (!r) {
        return;
    }
    // Only the slide stops: the finish window's delayed request is bound to the bar as well.
    _slideTween.Kill();
    // The goal display's own slides do not count as moving: the finish rules may take the bar
    // over in the middle of one.
    const bool counts = done != nullptr;
    isMoving = counts;
    _goalSliding = !counts;
    const eng::Handle<eng::RectTransform> handle = r;
    // Starting from where the bar stands lets a slide replace another halfway without a jump; x is
    // left as it is.
    const eng::Vec2 from = r->anchoredPosition();
    _slideTween = eng::Tweens::Value(from, eng::Vec2{from.x, y}, time,
                                     [handle](eng::Vec2 v) {
                                         if (handle) {
                                             handle->SetAnchoredPosition(v);
                                         }
                                     })
                      .SetTarget(&gameObject())
                      .OnComplete([this, done = std::move(done)] {
                          // Both flags fall before the callback runs, so the callback finds the
                          // bar at rest.
                          isMoving = false;
                          _goalSliding = false;
                          if (done) {
                              done();
                          }
                      });
}

void LevelCompletionBar::OnOpened() {
    FillBar();
    // Must be true before Blink starts, as its loop runs only while the panel is shown. _blinking
    // keeps a second loop from starting beside one still running.
    isShown = true;
    if (CurrentLevel() <= FinishButtonLevel && !_blinking) {
        StartCoroutine(Blink());
    }
    SetFinishButtonInteractable(true);
}

void LevelCompletionBar::ActivatePanel(bool force) {
    // One request wins: while a finish slide runs or the panel is shown, further ones are dropped,
    // and no second opened event is sent.
    if (isMoving || isShown) {
        return;
    }
    FillBar();
    SetFinishButtonShown(true);
    // The height alone is not enough, since a goal slide may just be leaving the open position. In
    // that case the panel slides from wherever the bar is.
    const bool up = rect && rect->anchoredPosition().y == openedPosition.y && !_goalSliding;
    // From here on Hide treats the bar as the finish panel and no longer as the goal display.
    goalShown = false;
    if (up) {
        // Already up as the goal display: it only takes its finish button.
        _slideTween.Kill();
        OnOpened();
    } else {
        SlideTo(openedPosition.y, force ? ForcedSlideTime : UIConsts::ONE_SECOND_TIME, [this] { OnOpened(); });
    }
    // Announces the opening when the slide starts, so listeners may hear of it before the bar is
    // in place.
    auto data = std::make_shared<core::EventData>(PopUpActionName);
    data->Set(EventKeys::actionType, UIConsts::POP_UP_ACTION_TYPE::OPENED)
        .Set(EventKeys::popUpID, UIConsts::POP_UP_ID::LEVEL_COMPLETION_BAR);
    EventManager::Current().CallOnPopUpAction(data);
}

void LevelCompletionBar::Hide() {
    if (goalShown && !isShown) {
        // The goal display goes down even while it is still rising.
        goalShown = false;
        SlideTo(closedPosition.y, UIConsts::ONE_SECOND_TIME, nullptr);
        return;
    }
    // Unlike the goal display, the finish panel is not turned round in the middle of its slide.
    if (isMoving || !isShown) {
        return;
    }
    SetFinishButtonInteractable(false);
    // isShown stays true until the bar is down, so requests to open the panel or the goal are
    // refused while it closes.
    SlideTo(closedPosition.y, UIConsts::ONE_SECOND_TIME, [this] { isShown = false; });
}

void LevelCompletionBar::OnLevelFinished() {
    FillBar();
    // Only Start clears this again. Until then it keeps ShowBar, the goal display and OnHideWindow
    // from bringing the bar back.
    finishLevelWindowShowed = true;
    Hide();
}

void LevelCompletionBar::OnHideWindow(const core::EventDataPtr& ob) {
    // Only the finish window's closing counts, and only when the event does not say that the level
    // is finishing; the player is then back on the board and needs the button again.
    if (!ob || finishLevelWindowShowed || ob->Has(EventKeys::levelFinishing) ||
        !ob->ContainsValue(core::EventValue(UIConsts::FORM_ID::FINISHLEVEL_WINDOW))) {
        return;
    }
    ActivatePanel(false);
}

void LevelCompletionBar::OnChangeBoardUI(const core::EventDataPtr& ob) {
    if (!ob || !ob->Has(EventKeys::UpdateBoardUI) || !ob->Has(EventKeys::BoardType)) {
        return;
    }
    const core::EventValue* typeValue = ob->Find(EventKeys::BoardType);
    const auto type = typeValue->TryAs<BoardType>();
    const auto update = ob->Find(EventKeys::UpdateBoardUI)->TryAs<bool>();
    // Entering the cave or a battle takes the bar down. Any other change, such as the return to
    // the main board, checks the progress and can raise it again.
    if (type && (*type == BoardType::Cave || *type == BoardType::Battle) && update.value_or(false)) {
        Hide();
        return;
    }
    CheckProgressState(nullptr);
}

eng::Routine LevelCompletionBar::Blink() {
    _blinking = true;
    const auto fade = [this](float from, float to) {
        eng::GameObject* glow = glowImage.Get();
        eng::Graphic* graphic = glow ? glow->GetComponent<eng::Graphic>() : nullptr;
        if (!graphic) {
            return;
        }
        // The tween holds a handle and tests it on each step, because the glow can be destroyed
        // during a fade.
        const eng::Handle<eng::Graphic> g = graphic;
        eng::Tweens::Value(from, to, BlinkFadeTime, [g](float a) {
            if (g) {
                g->color.a = a;
            }
        }).SetTarget(glow);
    };
    // isShown is tested only between rounds, so a round begun before the bar closed plays to its
    // end. If the panel reopens before the pause is over, this same loop carries on.
    while (isShown) {
        if (eng::GameObject* glow = glowImage.Get()) {
            glow->SetActive(true);
            if (auto* graphic = glow->GetComponent<eng::Graphic>()) {
                // Starts transparent, or the glow would flash at full strength before its first
                // fade.
                graphic->color.a = 0;
            }
        }
        if (eng::GameObject* sparkles = glowImageSparkles.Get()) {
            sparkles->SetActive(true);
        }
        // One round is two fades in and two out, each followed by BlinkHoldTime, then BlinkPause
        // with the glow switched off.
        for (int i = 0; i < 2; ++i) {
            fade(0, 1);
            co_await eng::WaitSeconds{BlinkHoldTime};
            fade(1, 0);
            co_await eng::WaitSeconds{BlinkHoldTime};
        }
        if (eng::GameObject* glow = glowImage.Get()) {
            glow->SetActive(false);
        }
        if (eng::GameObject* sparkles = glowImageSparkles.Get()) {
            sparkles->SetActive(false);
        }
        co_await eng::WaitSeconds{BlinkPause};
    }
    _blinking = false;
}

} // namespace rw::hud
