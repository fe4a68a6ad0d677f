#pragma once
// The small widgets of the battle overlay, each a component of a piece of its layout.
//
// BattleAvatarController: a portrait (PlayerDependency Player or Enemy) with its turn highlight.
//   The player's shows the profile's name and the sprite of EnemiesSprites at UserData.AvatarId;
//   the opponent's fills in once per level from the battle area's EnemySkill when a battle board
//   comes up (OnChangeBoardUIEvent with BoardType Battle): the sprite at the skill's value and the
//   texts "EnemyName_<skill>" and "EnemyDescr_<skill>". Both indexes come from stored data, so an
//   index outside the list shows sprite 0 instead. OnChangeBattlePlayer shows the highlight
//   (scale 0.7) on the side on turn only; on the player's portrait it pulses to 0.9 and back
//   (1 s, elastic) until the turn changes. 1.9 s after start the portrait polls every 0.1 s for
//   a running battle and applies its side on turn once.
// BattleHelpButton: HelpButtonOnClick opens the battle's explanation (confirm type
//   "battle_help") unless it is the opponent's turn on a battle board, and then stays off for
//   the level.
// BattleSteal: the steal button. A press held 0.5 s shows the explanation panel (Info) and
//   switches the button off, so the long press explains instead of stealing; the release hides
//   the panel and switches it on again, and the click of that release is dropped. A click steals
//   only during the player's turn, before the turn's swap, with no window open: the button goes
//   off and a BattleStealResultPopup slides in beside it. The player's next turn switches it on.
// BattleStealResult: that pop-up. It draws once when it starts: 49 of 99 draws steal (always
//   while the steal tutorial has not been shown); a stolen item is the item a collect-items
//   quest still needs (half of the time, when one does), else a treasure or rune 6..22. The item
//   is counted into the level's BattleStolenItems (paid when the battle is won). Its click catcher
//   ends the player's turn (OnEndBattleTurn; OnStealResultPopupClosed while the steal tutorial
//   runs), hides the move button and slides the pop-up out and away.
// DefenceMeter: SetFillerValue (value, total) sets the front filler at once, trails the second
//   one from the last fraction over 1 s and writes "value/total" in whole numbers.
// BigTextConfirm: the big text over a stunning attack: grows to 4 in 1 s while it rises (100
//   above y 355, else 200) in 1.5 s, waits 1 s, fades out in 1 s and goes.
//
// Each subscribes in Awake and unsubscribes in OnDestroy; tweens and delayed calls are bound to
// their own objects. Main thread only.

#include <string>
#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"

namespace rw::hud {

class BattleAvatarController : public eng::Component {
public:
    static constexpr float FirstRefreshDelay = 1.9f;
    static constexpr float RefreshStep = 0.1f;
    static constexpr float RestScale = 0.7f;
    static constexpr float PulseScale = 0.9f;
    static constexpr float PulseTime = 1.0f;
    static constexpr const char* MissingHighlighterText = "BattleAvatarController.Highlighter = null";
    static constexpr const char* EnemyNamePrefix = "EnemyName_";
    static constexpr const char* EnemyDescriptionPrefix = "EnemyDescr_";

    profile::BattlePlayer PlayerDependency = profile::BattlePlayer::Player;
    eng::Handle<eng::GameObject> Highlighter;
    eng::Handle<eng::Text> PlayerName;
    eng::Handle<eng::Text> DescriptionText;
    std::vector<std::string> EnemiesSprites;
    eng::Handle<eng::UiImage> AvatarImage;

    void OnChangeBattlePlayer(const core::EventDataPtr& data);
    void OnChangeBoardUIEvent(const core::EventDataPtr& data);

    // The index into a list of count sprites for an index read from stored data: itself when
    // inside the list, else 0.
    static int SpriteIndex(int index, size_t count);
    // The sprite index shown, -1 before any.
    int shownSprite() const { return _shownSprite; }
    profile::BattleEnemyLogicDifficult enemySkill() const { return _enemySkill; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSprite(int index);
    void ApplyTurn(profile::BattlePlayer side);
    void TryRefresh();

    profile::BattleEnemyLogicDifficult _enemySkill = profile::BattleEnemyLogicDifficult::None;
    int _shownSprite = -1;
};

class BattleHelpButton : public eng::Component {
public:
    static constexpr const char* HelpConfirmType = "battle_help";

    eng::Handle<eng::GameObject> HelpButton;

    BattleHelpButton();
    void HelpButtonOnClick();
};

class BattleSteal : public eng::Component {
public:
    static constexpr float LongPressTime = 0.5f;
    static constexpr const char* PopupTemplatePath = "Prefabs/UI/match_3_main_menu/BattleStealResultPopup";
    static constexpr const char* ClickSound = "button_click";

    eng::Handle<eng::Button> StealButton;
    eng::Handle<eng::GameObject> Info;
    bool pressed = false;
    float timer = 0.0f;

    void StealButtonClick();
    void OnChangeBattlePlayer(const core::EventDataPtr& data);
    // The pop-up of the last steal, while it lives.
    eng::GameObject* lastPopup() const { return _lastPopup.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetInteractable(bool value);
    bool InfoShowing() const;

    eng::Handle<eng::GameObject> _lastPopup;
    int _clickListener = -1;
    // The explanation showed during this press: the click of its release steals nothing.
    bool _explained = false;
};

class BattleStealResult : public eng::Component {
public:
    static constexpr eng::Vec3 START_POSITION{0, 1080, 0};
    static constexpr eng::Vec3 STOP_POSITION{0, 0, 0};
    static constexpr float SlideTime = 0.35f;
    static constexpr float ShowDelay = 0.1f;
    static constexpr const char* SlideSound = "menu_slide_in";
    static constexpr const char* StolenTitleId = "Stolen";
    static constexpr const char* FailedTitleId = "StolenFailedTitle";

    eng::Handle<eng::Text> Title;
    eng::Handle<eng::UiImage> ItemIcon;
    eng::Handle<eng::Text> ItemName;
    eng::Handle<eng::GameObject> StolenFailedText;
    eng::Handle<eng::Button> ClickCatcher;
    bool stolen = false;

    BattleStealResult();
    void ClickCatcherOnClick();
    profile::ItemType item() const { return _item; }
    bool drawn() const { return _drawn; }
    // The item a collect-items quest of the player still needs beyond what was stolen in this
    // battle, on a coin flip; none (-1) otherwise.
    static profile::ItemType GetRequiredItemForQuest();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Draw();
    void Slide(eng::Vec3 to, eng::Ease ease, float delay, bool destroyAfter);

    profile::ItemType _item = profile::ItemType::None;
    bool _drawn = false;
    bool _closed = false;
    int _clickListener = -1;
};

class DefenceMeter : public eng::Component {
public:
    static constexpr float TrailTime = 1.0f;

    eng::Handle<eng::UiImage> Filler;
    eng::Handle<eng::UiImage> FillerForAnim;
    eng::Handle<eng::Text> DefenceCounter;
    float FillerHeight = 0.0f;
    float PrevAmount = 1.0f;

    void SetFillerValue(float value, float total);
    // Slides the image down by the empty part of the meter.
    void SetValue(eng::UiImage* image, float fillAmount);

protected:
    void Awake() override;
};

class BigTextConfirm : public eng::Component {
public:
    static constexpr float FADER_TIME = 0.5f;
    static constexpr float HighY = 355.0f;

    void ShowMessage(const std::string& message, eng::Vec2 position, const std::string& materialName);
    eng::Vec2 stopPosition() const { return _stop; }

private:
    eng::Vec2 _stop{};
};

} // namespace rw::hud
