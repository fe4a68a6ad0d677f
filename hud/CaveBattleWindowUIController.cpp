/*
 * Runs a window with two faces: a cave reward notice that closes itself, and a battle intro with
 * two buttons. OpenForm picks the face from the event and passes the values to CaveBattleInner,
 * which switches the object groups and fills in text and portraits. The inner part keeps a handle
 * back to the window so its buttons can hide it before they raise their events. Button calls that
 * reach the window itself are forwarded to the inner part, and the back key during a battle intro
 * takes the same path as Leave.
 */
#include "hud/CaveBattleWindowUIController.h"

#include <memory>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "hud/BattleWidgets.h"
#include "hud/RunningLevel.h"
#include "profile/AnalyticsEvent.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace {

using core::EventData;
using core::EventManager;
namespace Keys = core::EventKeys;

// The level on which the two buttons record analytics events; on other levels they record none.
constexpr int TeachingLevel = 13;

// Gives the fallback for null data, for a missing key and for a value that is not an int32.
int ReadInt(const core::EventDataPtr& data, const char* key, int fallback) {
    const core::EventValue* value = data ? data->Find(key) : nullptr;
    return value ? value->TryAs<int32_t>().value_or(fallback) : fallback;
}

// Null when there is no game manager, so callers check it before use.
profile::UserData* Player() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm ? &gm->Player() : nullptr;
}

// An index outside the list leaves the picture as it is. This also covers an empty list, where no
// index is valid.
void ShowSprite(const eng::Handle<eng::UiImage>& image, const std::vector<std::string>& sprites, int index) {
    if (image && index >= 0 && static_cast<size_t>(index) < sprites.size()) {
        image->sprite = eng::Sprite::FromTexture(sprites[static_cast<size_t>(index)]);
    }
}

} // namespace

// ---------------------------------------------------------------- inner

CaveBattleInner::CaveBattleInner() {
    RegisterCall("ButtonBattleOnClick", [this] { ButtonBattleOnClick(); });
    RegisterCall("ButtonLeaveOnClick", [this] { ButtonLeaveOnClick(); });
}

bool CaveBattleInner::battleShowing() const {
    const eng::GameObject* battle = BattleObjects.Get();
    return battle && battle->activeSelf();
}

// Turns the battle group off as well as the cave group on, because the same window may have shown
// a battle before. Each handle is checked, so a layout lacking a piece still shows the rest.
void CaveBattleInner::ShowCave(int prize) {
    if (BattleObjects) {
        BattleObjects->SetActive(false);
    }
    if (CaveObjects) {
        CaveObjects->SetActive(true);
    }
    if (RewardAmountText) {
        RewardAmountText->text = std::to_string(prize);
    }
}

void CaveBattleInner::ShowBattle(int prize, int aiLevel) {
    if (CaveObjects) {
        CaveObjects->SetActive(false);
    }
    if (BattleObjects) {
        BattleObjects->SetActive(true);
    }
    // Both indexes come from stored data (the profile, the level snapshot): one past its list
    // shows the first picture.
    const profile::UserData* player = Player();
    // Without a player the portrait is chosen as for avatar 0. The chosen indexes are kept for the
    // accessors even if an image is missing.
    _playerSprite = BattleAvatarController::SpriteIndex(player ? player->AvatarId : 0, PlayersSprites.size());
    _enemySprite = BattleAvatarController::SpriteIndex(aiLevel, EnemiesSprites.size());
    ShowSprite(PlayersAvatarImage, PlayersSprites, _playerSprite);
    ShowSprite(EnemiesAvatarImage, EnemiesSprites, _enemySprite);
    if (RewardAmountText) {
        RewardAmountText->text = std::to_string(prize);
    }
    // The buttons close the window through this handle. Finding it here makes them work when
    // ShowBattle is called without OpenForm.
    caveBattleWindow = gameObject().GetComponentInParent<CaveBattleWindowUIController>();
}

void CaveBattleInner::ButtonBattleOnClick() {
    if (CaveBattleWindowUIController* window = caveBattleWindow.Get()) {
        window->Hide();
    }
    EventManager::Current().CallOnBattleIntroClosedEvent(
        std::make_shared<EventData>("OnBattleIntroClosedEvent"));
    profile::UserData* player = Player();
    if (player && player->CurrentLevelNumber == TeachingLevel) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0013_020_battle_started);
    }
}

// Hides the window, unlocks the exit, then raises the event, in that order, so listeners already
// find leaving allowed. Without a current level nothing is unlocked and prevArea is sent as 0.
void CaveBattleInner::ButtonLeaveOnClick() {
    if (CaveBattleWindowUIController* window = caveBattleWindow.Get()) {
        window->Hide();
    }
    profile::MatchLevelData* level = CurrentMatchLevelData();
    if (profile::FieldAreaData* area = level ? level->ActiveAreaData() : nullptr) {
        area->BattleData.AllowExit();
    }
    auto data = std::make_shared<EventData>("OnBattleLeaveEvent");
    data->Set(Keys::prevArea, level ? level->PrevArea : 0);
    EventManager::Current().CallOnBattleLeaveEvent(data);
    profile::UserData* player = Player();
    if (player && player->CurrentLevelNumber == TeachingLevel) {
        player->AddAnalyticsEvent(profile::AnalyticsEvent::yy_0013_022_battle_leave);
    }
}

// ---------------------------------------------------------------- window

CaveBattleWindowUIController::CaveBattleWindowUIController() {
    // The inner part is looked up at click time, not in the constructor, where the child objects
    // need not exist yet.
    RegisterCall("ButtonBattleOnClick", [this] {
        if (CaveBattleInner* inner = Inner()) {
            inner->ButtonBattleOnClick();
        }
    });
    RegisterCall("ButtonLeaveOnClick", [this] {
        if (CaveBattleInner* inner = Inner()) {
            inner->ButtonLeaveOnClick();
        }
    });
}

void CaveBattleWindowUIController::Start() {
    ReInit();
    // A window that is not Dynamic is switched off after its setup and stays so until it is
    // opened.
    if (!Dynamic) {
        gameObject().SetActive(false);
    }
}

// Searched afresh on each call and not cached; null if the child or its component is absent.
CaveBattleInner* CaveBattleWindowUIController::Inner() const {
    eng::GameObject* fon = gameObject().FindChild(InnerName);
    return fon ? fon->GetComponent<CaveBattleInner>() : nullptr;
}

// A missing or unknown setting changes neither face, yet the form still counts as opened.
bool CaveBattleWindowUIController::OpenForm(const core::EventDataPtr& data) {
    BaseUIController::OpenForm(data);
    const core::EventValue* setting = data ? data->Find(Keys::setting) : nullptr;
    const std::string mode = setting ? setting->TryAs<std::string>().value_or("") : "";
    const int prize = ReadInt(data, Keys::prize, 0);
    CaveBattleInner* inner = Inner();
    // Counts every opening, in battle mode too, so that a timer can tell whether it belongs to the
    // current one.
    const int generation = ++_openGeneration;
    if (mode == "cave") {
        if (inner) {
            inner->ShowCave(prize);
        }
        const eng::Handle<CaveBattleWindowUIController> self(this);
        // The timer closes just the opening that started it. If the notice opens at 0 s as
        // generation 1 and again at 2 s as generation 2, the call at 3 s finds 2 instead of 1 and
        // does nothing, and the one at 5 s hides the window.
        eng::Tweens::DelayedCall(CaveNoticeTime, [self, generation] {
            if (self && self->_openGeneration == generation && !self->isHiding()) {
                self->Hide();
            }
        }).SetTarget(&gameObject());
    } else if (mode == "battle") {
        // Raised before the portraits are filled in, and also when the inner part is missing.
        EventManager::Current().CallOnStartBattle(std::make_shared<EventData>("OnStartBattle"));
        if (inner) {
            inner->caveBattleWindow = this;
            inner->ShowBattle(prize, ReadInt(data, Keys::ailevel, 0));
        }
    }
    return true;
}

// During a battle intro, closing must also allow the exit and raise the leave event, so it goes
// through the Leave button's handler. In cave mode there is nothing to leave and hiding is enough.
bool CaveBattleWindowUIController::OnBackKey() {
    CaveBattleInner* inner = Inner();
    if (inner && inner->battleShowing()) {
        inner->ButtonLeaveOnClick();
    } else {
        Hide();
    }
    return true;
}

} // namespace rw::hud
