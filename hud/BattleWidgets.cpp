/*
 * Turns battle events, clicks and the running level's data into highlights, texts, meter positions
 * and pop-ups. Battle state is not cached as a pointer here: the methods that need it look up the
 * active area again at each call. A steal passes from BattleSteal, which checks the turn and
 * creates the pop-up, to BattleStealResult, which draws the outcome, counts the item into the
 * level and, when clicked away, raises the event that reports it. The turn event coming back
 * switches the steal button on again. Tween and delayed callbacks capture handles and test them,
 * because the object may be gone when they run.
 */
#include "hud/BattleWidgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "engine/ui/UiSystem.h"
#include "hud/BattleHudTemplates.h"
#include "hud/ItemIcon.h"
#include "hud/RunningLevel.h"
#include "profile/Consts.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

using core::EventData;
using core::EventManager;
using core::MethodContainer;
using profile::BattleEnemyLogicDifficult;
using profile::BattlePlayer;
using profile::BoardType;
using profile::ItemType;
namespace Keys = core::EventKeys;

// Its saved state is read twice: in Draw, where anything but Shown forces a success, and in
// ClickCatcherOnClick, where Started changes which event reports the closing.
constexpr auto StealTutorial = profile::Consts::TutorialNames::TUTORIAL_44;

// Gives the fallback in three cases: no event data, no such key, or a value that is not stored as
// int32_t. Callers pick a fallback that suits their own test.
int ReadInt(const core::EventDataPtr& data, const char* key, int fallback) {
    const core::EventValue* value = data ? data->Find(key) : nullptr;
    return value ? value->TryAs<int32_t>().value_or(fallback) : fallback;
}

// Null while no level runs or the level has no active area, so every caller has to test the
// result.
profile::FieldAreaData* ActiveArea() {
    profile::MatchLevelData* level = CurrentMatchLevelData();
    return level ? level->ActiveAreaData() : nullptr;
}

// Each link of the chain can be absent while the scene is being built or torn down, so each is
// tested before the next is followed.
board::MatchBoard* Board() {
    core::GameManager* gm = core::GameManager::Instance();
    board::MatchManager* manager = gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
    return manager ? manager->GetBoard() : nullptr;
}

// A missing game manager or game flow counts as no window open.
bool SomeWindowOpen() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm && gm->GameFlow && gm->GameFlow->IsSomeWindow();
}

// A tutorial without a saved record, or a missing game manager, counts as NotShown. For the steal
// tutorial this means that a new profile's steal succeeds.
profile::UserTutorialsSavingData::TutorialShowingState TutorialState(profile::Consts::TutorialNames name) {
    using State = profile::UserTutorialsSavingData::TutorialShowingState;
    core::GameManager* gm = core::GameManager::Instance();
    if (!gm) {
        return State::NotShown;
    }
    for (const auto& saved : gm->Player().tutorialsSavingData) {
        if (saved.tutorialName == name) {
            return saved.tutorialState;
        }
    }
    return State::NotShown;
}

void OpenConfirm(const char* type) {
    auto data = std::make_shared<EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, static_cast<int32_t>(core::UIConsts::FORM_ID::CONFIRM_WINDOW));
    data->Set(Keys::type, std::string(type)).Set(Keys::parameter, std::string());
    EventManager::Current().CallOnOpenFormNeededEvent(data);
}

} // namespace

// ---------------------------------------------------------------- portraits

int BattleAvatarController::SpriteIndex(int index, size_t count) {
    // With 6 sprites, index 3 stays 3, while 6 and -1 both give 0. The sign is tested first
    // because a negative int cast to size_t becomes a huge number. A count of 0 also gives 0,
    // which is no valid index into an empty list, so ShowSprite tests for that itself.
    return index >= 0 && static_cast<size_t>(index) < count ? index : 0;
}

// PlayerDependency has to be set before this runs: it decides here whether the portrait listens
// for the board coming up. The player's portrait needs no such event, as Start fills it from the
// profile.
void BattleAvatarController::Awake() {
    EventManager::OnChangeBattlePlayer +=
        MethodContainer(this, &BattleAvatarController::OnChangeBattlePlayer);
    if (PlayerDependency == BattlePlayer::Enemy) {
        EventManager::OnChangeBoardUIEvent +=
            MethodContainer(this, &BattleAvatarController::OnChangeBoardUIEvent);
    }
}

void BattleAvatarController::OnDestroy() {
    EventManager::OnChangeBattlePlayer -=
        MethodContainer(this, &BattleAvatarController::OnChangeBattlePlayer);
    EventManager::OnChangeBoardUIEvent -=
        MethodContainer(this, &BattleAvatarController::OnChangeBoardUIEvent);
}

void BattleAvatarController::Start() {
    const bool player = PlayerDependency == BattlePlayer::Player;
    // Until the first turn is known the highlight rests on the player's side, without the pulse
    // that ApplyTurn adds.
    if (eng::GameObject* highlight = Highlighter.Get()) {
        highlight->SetActive(player);
    }
    if (player) {
        core::GameManager* gm = core::GameManager::Instance();
        if (gm) {
            if (eng::Text* name = PlayerName.Get()) {
                name->text = gm->Player().Name;
            }
            // The avatar id comes from the stored profile: an id past the list shows the first.
            ShowSprite(SpriteIndex(gm->Player().AvatarId, EnemiesSprites.size()));
        }
    }
    const eng::Handle<BattleAvatarController> self(this);
    eng::Tweens::DelayedCall(FirstRefreshDelay, [self] {
        if (self) {
            self->TryRefresh();
        }
    }).SetTarget(&gameObject());
}

// Reschedules itself until both the game manager and an active area exist, then stops, whatever
// the area's type. A turn change after that reaches the portrait through OnChangeBattlePlayer.
// Binding each delayed call to the game object ends the polling together with the portrait.
void BattleAvatarController::TryRefresh() {
    core::GameManager* gm = core::GameManager::Instance();
    profile::FieldAreaData* area = ActiveArea();
    if (!gm || !area) {
        const eng::Handle<BattleAvatarController> self(this);
        eng::Tweens::DelayedCall(RefreshStep, [self] {
            if (self) {
                self->TryRefresh();
            }
        }).SetTarget(&gameObject());
        return;
    }
    if (area->BoardType == BoardType::Battle) {
        ApplyTurn(area->BattleData.ActiveBattlePlayer);
    }
}

void BattleAvatarController::ShowSprite(int index) {
    // An empty list leaves the image and _shownSprite as they were; without this return the index
    // 0 handed in by SpriteIndex would read past the end.
    if (EnemiesSprites.empty()) {
        return;
    }
    _shownSprite = index;
    if (eng::UiImage* image = AvatarImage.Get()) {
        image->sprite = eng::Sprite::FromTexture(EnemiesSprites[static_cast<size_t>(index)]);
    }
}

void BattleAvatarController::OnChangeBattlePlayer(const core::EventDataPtr& data) {
    // An event without a readable side becomes None, which matches neither portrait, so the
    // highlight goes off on both.
    ApplyTurn(static_cast<BattlePlayer>(ReadInt(data, Keys::Player, static_cast<int>(BattlePlayer::None))));
}

void BattleAvatarController::ApplyTurn(BattlePlayer side) {
    eng::GameObject* highlight = Highlighter.Get();
    if (!highlight) {
        eng::Log::Error(MissingHighlighterText);
        return;
    }
    // The pulse loops without end and writes the scale at each step, so it has to be killed before
    // the scale is reset. Otherwise it would overwrite the rest scale, and every new player turn
    // would add one more pulse to the same object.
    eng::Tweens::Kill(highlight);
    highlight->transform().localScale = {RestScale, RestScale, 1};
    highlight->SetActive(side == PlayerDependency);
    if (side == PlayerDependency && PlayerDependency == BattlePlayer::Player) {
        eng::Tweens::Scale(highlight->transform(), eng::Vec3{PulseScale, PulseScale, 1}, PulseTime)
            .SetEase(eng::Ease::InOutElastic)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetTarget(highlight);
    }
}

void BattleAvatarController::OnChangeBoardUIEvent(const core::EventDataPtr& data) {
    // _enemySkill doubles as the "already filled in" mark. It is set only once a battle area was
    // found, so an event that comes too early leaves the portrait open for the next one.
    if (PlayerDependency != BattlePlayer::Enemy || _enemySkill != BattleEnemyLogicDifficult::None) {
        return;
    }
    if (static_cast<BoardType>(ReadInt(data, Keys::BoardType, -1)) != BoardType::Battle) {
        return;
    }
    profile::FieldAreaData* area = ActiveArea();
    if (!area) {
        return;
    }
    BattleEnemyLogicDifficult skill = area->BattleData.EnemySkill;
    // The skill comes from the level snapshot: one outside the six shows the first opponent.
    const int index =
        SpriteIndex(static_cast<int>(skill), EnemiesSprites.empty() ? 6 : EnemiesSprites.size());
    // A stored skill of 9 with 6 sprites gives index 0, and the skill is then changed to value 0
    // as well. Picture, name and description thus describe the same opponent, and EnumName gets a
    // value from the checked range.
    if (index != static_cast<int>(skill)) {
        skill = static_cast<BattleEnemyLogicDifficult>(index);
    }
    _enemySkill = skill;
    ShowSprite(SpriteIndex(index, EnemiesSprites.size()));
    const std::string name(profile::EnumName(skill));
    if (eng::Text* text = PlayerName.Get()) {
        text->text = core::Localer::GetText(EnemyNamePrefix + name);
    }
    if (eng::Text* text = DescriptionText.Get()) {
        text->text = core::Localer::GetText(EnemyDescriptionPrefix + name);
    }
}

// ---------------------------------------------------------------- help

BattleHelpButton::BattleHelpButton() {
    RegisterCall("HelpButtonOnClick", [this] { HelpButtonOnClick(); });
}

void BattleHelpButton::HelpButtonOnClick() {
    // The refusal comes before anything changes, so a click during the opponent's turn leaves the
    // button usable. Without an active area, or on a board of another type, the help opens.
    const profile::FieldAreaData* area = ActiveArea();
    if (area && area->BoardType == BoardType::Battle &&
        area->BattleData.ActiveBattlePlayer == BattlePlayer::Enemy) {
        return;
    }
    OpenConfirm(HelpConfirmType);
    if (eng::GameObject* button = HelpButton.Get()) {
        if (auto* b = button->GetComponent<eng::Button>()) {
            b->SetInteractable(false);
        }
    }
}

// ---------------------------------------------------------------- steal button

void BattleSteal::Awake() {
    EventManager::OnChangeBattlePlayer += MethodContainer(this, &BattleSteal::OnChangeBattlePlayer);
}

void BattleSteal::Start() {
    if (eng::Button* button = StealButton.Get()) {
        // The listener captures this, so its id is kept for OnDestroy to remove it. The id stays
        // -1 when there was no button to listen to.
        _clickListener = button->onClick.AddListener([this] { StealButtonClick(); });
    }
    if (eng::GameObject* info = Info.Get()) {
        info->SetActive(false);
    }
}

void BattleSteal::OnDestroy() {
    EventManager::OnChangeBattlePlayer -= MethodContainer(this, &BattleSteal::OnChangeBattlePlayer);
    if (eng::Button* button = StealButton.Get(); button && _clickListener >= 0) {
        button->onClick.RemoveListener(_clickListener);
    }
}

bool BattleSteal::InfoShowing() const {
    const eng::GameObject* info = Info.Get();
    return info && info->activeSelf();
}

void BattleSteal::SetInteractable(bool value) {
    if (eng::Button* button = StealButton.Get()) {
        button->SetInteractable(value);
    }
}

// Runs press, release and hold in this order. A press and release seen in the same frame therefore
// end as not pressed, and the hold time does not start.
void BattleSteal::Update() {
    const eng::Input& input = eng::Engine::Current().input();
    eng::Button* button = StealButton.Get();
    if (input.GetMouseButtonDown(0) && button) {
        // The press is tested against the button's rectangle instead of taken from its click,
        // since a click arrives only on release and could not time a hold.
        if (const eng::RectTransform* rect = eng::RectTransform::Of(button->gameObject())) {
            if (eng::RectTransformUtility::RectangleContainsScreenPoint(*rect, input.mousePosition())) {
                pressed = true;
                // Clearing the mark at each new press keeps an old one from swallowing a later
                // click, for example when the finger slid off the button and the release brought
                // no click.
                _explained = false;
            }
        }
    }
    if (input.GetMouseButtonUp(0)) {
        pressed = false;
        // The time is reset on release, not on press, and wherever the pointer is by then, so the
        // next hold counts from 0.
        timer = 0.0f;
        if (InfoShowing()) {
            Info->SetActive(false);
            SetInteractable(true);
        }
    }
    if (pressed) {
        timer += eng::Engine::Current().time().deltaTime;
        // Once the panel shows, InfoShowing keeps this from running again in each further frame of
        // the hold. Without an Info panel nothing is marked as explained, so a long press then
        // counts as an ordinary click.
        if (timer >= LongPressTime && !InfoShowing() && Info) {
            Info->SetActive(true);
            SetInteractable(false);
            _explained = true;
        }
    }
}

void BattleSteal::StealButtonClick() {
    if (_explained) {
        // The release of a long press: it explained, it does not steal.
        _explained = false;
        return;
    }
    const profile::FieldAreaData* area = ActiveArea();
    const board::MatchBoard* board = Board();
    // The turn is checked here and not left to the button's state, because OnChangeBattlePlayer
    // only switches the button on and does nothing when the opponent's turn begins.
    if (!area || area->BoardType != BoardType::Battle ||
        area->BattleData.ActiveBattlePlayer != BattlePlayer::Player) {
        return;
    }
    // A missing board counts as no swap made yet.
    if ((board && board->IsPlayerMadeMoveInBattle()) || SomeWindowOpen()) {
        return;
    }
    ui::PlayUiSound(ClickSound);
    SetInteractable(false);
    // The pop-up becomes a sibling of the steal button's object; only an object without a parent
    // takes it as its own child.
    eng::GameObject* parent = gameObject().parent() ? gameObject().parent() : &gameObject();
    _lastPopup = InstantiateBattleHud(PopupTemplatePath, parent);
}

void BattleSteal::OnChangeBattlePlayer(const core::EventDataPtr& data) {
    // Only the player's turn is acted on. This is what brings the button back after a steal
    // switched it off.
    if (static_cast<BattlePlayer>(ReadInt(data, Keys::Player, 0)) == BattlePlayer::Player) {
        SetInteractable(true);
    }
}

// ---------------------------------------------------------------- steal result

BattleStealResult::BattleStealResult() {
    RegisterCall("ClickCatcherOnClick", [this] { ClickCatcherOnClick(); });
}

void BattleStealResult::Start() {
    // The pop-up is moved to its start place before anything is drawn, so it is not seen at its
    // final place during the short delay before the slide.
    if (eng::RectTransform* rect = eng::RectTransform::Of(gameObject())) {
        rect->SetAnchoredPosition3D(START_POSITION);
    }
    if (eng::Button* catcher = ClickCatcher.Get()) {
        if (eng::RectTransform* rect = eng::RectTransform::Of(catcher->gameObject())) {
            // Twice the screen in each direction, so a 1920 x 1080 screen gives a size delta of
            // 3840 x 2160 and clicks well beside the panel still close it.
            const eng::Vec2 screen = eng::UiSystem::ScreenSize();
            rect->SetSizeDelta({screen.x * 2.0f, screen.y * 2.0f});
        }
        _clickListener = catcher->onClick.AddListener([this] { ClickCatcherOnClick(); });
    }
    Draw();
    Slide(STOP_POSITION, eng::Ease::OutBack, ShowDelay, false);
}

void BattleStealResult::OnDestroy() {
    if (eng::Button* catcher = ClickCatcher.Get(); catcher && _clickListener >= 0) {
        catcher->onClick.RemoveListener(_clickListener);
    }
}

// Walks the accepted quests in their stored order up to the first collect task that is not
// completed. None tells Draw to pick a random item instead.
ItemType BattleStealResult::GetRequiredItemForQuest() {
    core::GameManager* gm = core::GameManager::Instance();
    const profile::MatchLevelData* level = CurrentMatchLevelData();
    if (!gm) {
        return ItemType::None;
    }
    for (const profile::Quest& quest : gm->Player().CurrentQuests) {
        if (!quest.Accepted) {
            continue;
        }
        for (const auto& task : quest.QuestData.Requirements) {
            if (task.RequirementType != profile::QuestsSO::QuestRequirement::CollectItems || task.Completed) {
                continue;
            }
            // The first unfinished collect task decides alone.
            int stolen = 0;
            if (level && level->BattleStolenItems.ContainsKey(task.ItemType)) {
                stolen = level->BattleStolenItems[task.ItemType];
            }
            // Items stolen in this battle are not yet in CurrentAmount, so they are subtracted
            // too. With 5 wanted, 3 held and 1 stolen, need is 1 and the coin is flipped; with 2
            // stolen it is 0, and None comes back without a flip.
            const int need = task.Amount - task.CurrentAmount - stolen;
            if (need >= 1 && eng::Random::Rules().Range(0, 2) == 1) {
                return task.ItemType;
            }
            return ItemType::None;
        }
    }
    return ItemType::None;
}

void BattleStealResult::Draw() {
    // The draw changes the level's data, so a second run would count a second item.
    if (_drawn) {
        return;
    }
    _drawn = true;
    eng::Random& random = eng::Random::Rules();
    // The upper bound is exclusive: the roll is 1 to 99, and 1 to 49 win. It is taken before the
    // tutorial check, so the random sequence moves on by this roll even when the success is
    // forced.
    stolen = random.Range(1, 100) < 50;
    if (TutorialState(StealTutorial) != profile::UserTutorialsSavingData::TutorialShowingState::Shown) {
        // The first steal, which the tutorial walks through, always succeeds.
        stolen = true;
    }
    if (!stolen) {
        if (ItemIcon) {
            ItemIcon->gameObject().SetActive(false);
        }
        if (ItemName) {
            ItemName->gameObject().SetActive(false);
        }
        if (Title) {
            Title->text = core::Localer::GetText(FailedTitleId);
        }
        if (StolenFailedText) {
            StolenFailedText->SetActive(true);
        }
        return;
    }
    ItemType item = GetRequiredItemForQuest();
    if (item == ItemType::None) {
        // The + 1 makes up for the exclusive upper bound, so that the last rune can be drawn as
        // well.
        item = static_cast<ItemType>(random.Range(static_cast<int>(ItemType::gold_nugget),
                                                  static_cast<int>(ItemType::RuneOfDisith) + 1));
    }
    _item = item;
    const std::string name = profile::GameData::GetStringFromInventoryItem(item);
    if (StolenFailedText) {
        StolenFailedText->SetActive(false);
    }
    if (eng::UiImage* icon = ItemIcon.Get()) {
        icon->sprite = ItemSprite(item);
    }
    if (ItemName) {
        ItemName->text = core::Localer::GetText(name);
    }
    if (Title) {
        Title->text = core::Localer::GetText(StolenTitleId);
    }
    // The item is counted when the pop-up appears, not when it is closed. A first gold_nugget sets
    // the count to 1, a second one to 2; GetRequiredItemForQuest reads the same counts at the next
    // steal. Without a running level the item is shown but not counted.
    if (profile::MatchLevelData* level = CurrentMatchLevelData()) {
        const int held = level->BattleStolenItems.ContainsKey(item) ? level->BattleStolenItems[item] : 0;
        level->BattleStolenItems.Set(item, held + 1);
    }
}

void BattleStealResult::ClickCatcherOnClick() {
    // A click can come in through the registered call as well as the button's listener, and the
    // pop-up lives on while it slides out. The flag lets only the first one through, so the turn
    // is not ended twice.
    if (_closed) {
        return;
    }
    _closed = true;
    if (eng::Button* catcher = ClickCatcher.Get()) {
        catcher->SetInteractable(false);
    }
    if (TutorialState(StealTutorial) == profile::UserTutorialsSavingData::TutorialShowingState::Started) {
        EventManager::Current().CallOnStealResultPopupClosed(
            std::make_shared<EventData>("OnStealResultPopupClosed"));
    } else {
        EventManager::Current().CallOnEndBattleTurn(std::make_shared<EventData>("OnEndBattleTurn"));
    }
    EventManager::Current().CallOnHideObstacleMoveButtonEvent(
        std::make_shared<EventData>("OnHideObstacleMoveButtonEvent"));
    Slide(START_POSITION, eng::Ease::InBack, 0.0f, true);
}

// Moves the pop-up from wherever it is now, so a close during the slide in starts from the place
// reached. The start is read at the call, before the delay runs.
void BattleStealResult::Slide(eng::Vec3 to, eng::Ease ease, float delay, bool destroyAfter) {
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    if (!rect) {
        return;
    }
    const eng::Vec3 from = rect->anchoredPosition3D();
    const eng::Handle<BattleStealResult> self(this);
    // Drops a slide still running or waiting on this object; two at once would both write the
    // position.
    eng::Tweens::Kill(&gameObject());
    eng::Tweens::Value(
        0.0f, 1.0f, SlideTime,
        [self, from, to](float t) {
            if (self) {
                // The position is computed by hand from t, so the Back eases, which leave the
                // range 0 to 1, carry the pop-up a little past its end points.
                eng::RectTransform::Of(self->gameObject())->SetAnchoredPosition3D(from + (to - from) * t);
            }
        })
        .SetEase(ease)
        .SetDelay(delay)
        .SetTarget(&gameObject())
        .OnComplete([self, destroyAfter] {
            if (!self) {
                return;
            }
            ui::PlayUiSound(SlideSound);
            if (destroyAfter) {
                eng::Engine::Current().Destroy(&self->gameObject());
            }
        });
}

// ---------------------------------------------------------------- defence meter

void DefenceMeter::Awake() {
    // A height set beforehand is kept; otherwise the front filler's own height is used. It has to
    // be known before the two SetValue calls below, which scale by it.
    if (FillerHeight <= 0.0f) {
        if (eng::UiImage* filler = Filler.Get()) {
            if (const eng::RectTransform* rect = eng::RectTransform::Of(filler->gameObject())) {
                FillerHeight = rect->sizeDelta().y;
            }
        }
    }
    // Both images start where the last shown fraction puts them, so the first change trails
    // from there.
    SetValue(Filler.Get(), PrevAmount);
    SetValue(FillerForAnim.Get(), PrevAmount);
}

// The image is moved, not resized: for a height of 200, a fraction of 1 gives y 0, 0.25 gives -150
// and 0 gives -200. Only y changes; x stays as the layout put it.
void DefenceMeter::SetValue(eng::UiImage* image, float fillAmount) {
    if (!image) {
        return;
    }
    eng::Vec3 at = image->gameObject().transform().localPosition;
    at.y = -(FillerHeight - FillerHeight * fillAmount);
    if (eng::RectTransform* rect = eng::RectTransform::Of(image->gameObject())) {
        const eng::Vec2 anchored = rect->anchoredPosition();
        rect->SetAnchoredPosition({anchored.x, at.y});
    } else {
        image->gameObject().transform().localPosition = at;
    }
}

void DefenceMeter::SetFillerValue(float value, float total) {
    // 30 of 120 gives 0.25. A total of 0 or less gives an empty meter instead of a division by
    // zero, and values outside the range stop at empty or full.
    const float fill = total > 0.0f ? std::clamp(value / total, 0.0f, 1.0f) : 0.0f;
    if (eng::UiImage* trail = FillerForAnim.Get()) {
        // A trail from an earlier hit may still run and would go on writing the same image's
        // position.
        eng::Tweens::Kill(&trail->gameObject());
        const eng::Handle<DefenceMeter> self(this);
        const eng::Handle<eng::UiImage> held(trail);
        eng::Tweens::Value(PrevAmount, fill, TrailTime, [self, held](float f) {
            if (self && held) {
                self->SetValue(held.Get(), f);
            }
        }).SetTarget(&trail->gameObject());
    }
    SetValue(Filler.Get(), fill);
    if (eng::Text* counter = DefenceCounter.Get()) {
        counter->text = std::to_string(static_cast<int>(std::floor(value))) + "/" +
                        std::to_string(static_cast<int>(std::floor(total)));
    }
    // Set after the trail was started, since the trail needs the old fraction as its start. It
    // holds the last target, not the place the trailing image has reached.
    PrevAmount = fill;
}

// ---------------------------------------------------------------- big text

void BigTextConfirm::ShowMessage(const std::string& message, eng::Vec2 position,
                                 const std::string& materialName) {
    auto* text = gameObject().GetComponent<eng::Text>();
    (void)materialName; // the outline material is the template's own font look here
    eng::RectTransform* rect = eng::RectTransform::Of(gameObject());
    if (rect) {
        rect->SetAnchoredPosition(position);
    }
    // From y 300 the text rises to 500, and from 400 also to 500: the shorter way for high starts
    // keeps the text from climbing as far up.
    _stop = {position.x, position.y + (position.y > HighY ? 100.0f : 200.0f)};
    auto* group = gameObject().GetComponent<eng::CanvasGroup>();
    // The fade works through a CanvasGroup, so one is added when the template has none.
    if (!group) {
        group = gameObject().AddComponent<eng::CanvasGroup>();
    }
    group->alpha = 1.0f;
    if (text) {
        text->text = message;
    }
    eng::GameObject* owner = &gameObject();
    // Growth and rise start together, but the growth takes 1 s and the rise 1.5 s. InQuint starts
    // very slowly, so most of the climb comes after the text has reached its full size.
    eng::Tweens::Scale(owner->transform(), 4.0f, 2.0f * FADER_TIME).SetTarget(owner);
    const eng::Handle<BigTextConfirm> self(this);
    const eng::Vec2 from = position;
    const eng::Vec2 to = _stop;
    eng::Tweens::Value(
        0.0f, 1.0f, 3.0f * FADER_TIME,
        [self, from, to](float t) {
            if (self) {
                eng::RectTransform::Of(self->gameObject())->SetAnchoredPosition(from + (to - from) * t);
            }
        })
        .SetEase(eng::Ease::InQuint)
        .SetTarget(owner)
        .OnComplete([self] {
            if (!self) {
                return;
            }
            eng::GameObject* owner = &self->gameObject();
            const eng::Handle<eng::CanvasGroup> fade(owner->GetComponent<eng::CanvasGroup>());
            // The fade is created only when the rise has ended, and its own completion destroys
            // the object. From the call to the removal it takes 1.5 + 1 + 1 = 3.5 s.
            eng::Tweens::Value(1.0f, 0.0f, 2.0f * FADER_TIME,
                               [fade](float a) {
                                   if (fade) {
                                       fade->alpha = a;
                                   }
                               })
                .SetDelay(2.0f * FADER_TIME)
                .SetTarget(owner)
                .OnComplete([self] {
                    if (self) {
                        eng::Engine::Current().Destroy(&self->gameObject());
                    }
                });
        });
}

} // namespace rw::hud
