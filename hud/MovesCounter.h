#pragma once
// The moves counter of the board HUD ("RightUIPanel/Top/MovesCounter"): shows the moves left
// (MatchLevelData.MoveCount), counts the number towards every change, adds the castles' moves to
// the level once at its start and shows them in a pop-up, swaps in the morning-star hit counter
// while that power-up is aimed, shakes and blinks on the last ten moves, and asks for the
// extra-moves window one second after the moves run out.
//
// Template parts, set from the template or found by these child names when not set:
//   CounterText, MovesText (Text), BackImage (the plate, which shakes), RelaxedModeLabel,
//   popup with its texts popup/PopupMoves, popup/PopupPlusMoves, popup/PopupTotalMoves.
// Found by name when the counter starts: "MorningstarIcon", "MorningstarCounter", "TextLabel".
// plusMovesTemplate is the "+N" text of the boots effect.
//
// Life cycle: the handlers are subscribed in Awake (not in relaxed mode) and removed in
// OnDestroy. The board calls "DelayedStart" by name once the level's map is loaded, and
// "DisableCount" when a tutorial takes the moves over. The count tween, the blink, the pop-up's
// timers and the out-of-moves delay are bound to the counter's object, and the flying effects
// run on its own runner, so all of them end with it. Main thread only.
//
// The castles' moves never leave the level with fewer than 1 move at its start: a malus bigger
// than the level's moves would otherwise open the extra-moves window before the first swap.

#include <functional>
#include <string>

#include "core/EventData.h"
#include "core/QActionWorker.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"

namespace rw::hud {

class MovesCounter : public eng::Component {
public:
    static constexpr int MIN_MOVES_TO_START_SHAKE = 10;
    static constexpr float MAX_SHAKE_STRENGTH = 3.0f;
    static constexpr float CHANGE_SPEED = 0.005f;
    static constexpr float SHOW_HIDE_SPEED = 0.2f;
    static constexpr float MORNING_CHANGE_SPEED = 0.2f;

    // Levels up to this one play with unlimited moves: the number stays "∞".
    static constexpr int LastFreeMovesLevel = 8;
    static constexpr float BlinkInterval = 2.0f;
    static constexpr float BlinkHalfTime = 0.4f;
    static constexpr float PopupHoldTime = 3.0f;
    static constexpr float PopupFadeTime = 1.0f;
    static constexpr float PopupCountDelay = 4.0f;
    static constexpr float ResurrectDelay = 1.0f;
    static constexpr const char* InfiniteText = "\xE2\x88\x9E"; // ∞
    static constexpr float InfiniteFontSize = 60;
    static constexpr const char* DisabledText = "-";
    static constexpr const char* MovesTextId = "Moves";
    static constexpr const char* CountingSound = "level_summary_counting";
    static constexpr const char* TrailTemplate = "Prefabs/Match3/Board/Effects/ScroreTrail_particle";
    static constexpr const char* BootsTrailTemplate = "Prefabs/Match3/Board/Effects/BootsTrail_particle";
    static constexpr eng::Color PlusColor{0, 1, 0, 1};
    static constexpr eng::Color MinusColor{1, 0, 0, 1};
    static constexpr eng::Color NeutralColor{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1};

    // Whether the extra-moves window is open or its boots were just used. The HUD module sets
    // it at start-up (ResurrectWindowUIController); unset, the flow's list of open windows
    // answers. Tests reset it.
    static inline std::function<bool()> ActiveResurrect;

    // --- template parts
    eng::Handle<eng::Text> CounterText;
    eng::Handle<eng::Text> MovesText;
    eng::Handle<eng::GameObject> BackImage;
    eng::Handle<eng::GameObject> RelaxedModeLabel;
    eng::Handle<eng::GameObject> popup;
    eng::Handle<eng::Text> PopupMoves;
    eng::Handle<eng::Text> PopupPlusMoves;
    eng::Handle<eng::Text> PopupTotalMoves;
    std::string plusMovesTemplate;
    // Where the counter's runtime templates find their component types; the global registry
    // when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // BackImage's pop-up trigger: a tap on the plate shows the castles' moves while it is on.
    bool popupTriggerEnabled = false;

    MovesCounter();

    void DelayedStart();
    void DisableCount();
    void UpdateCount(int count);
    void ShowPopup();
    void ShowNoMovesPopup(bool delayed);
    void CallResurrectWindow();
    void OnChangeMoves(const core::EventDataPtr& ob);

    // The shake amplitude for n moves left; 0 means no shake.
    static float ShakeStrength(int movesLeft);
    // Seconds the shown number takes to count from one value to another.
    static float CountTime(int from, int to);
    // The level's moves after the castles' moves: never below 1 because of a malus.
    static int MovesWithCastleBonus(int moveCount, int castleSum);

    int currentCount() const { return _currentCount; }
    bool countDisabled() const { return _countDisabled; }
    bool updateBlinkShake() const { return _updateBlinkShake; }
    float shakeStrength() const { return _shakeStrength; }
    eng::Vec3 startShakePos() const { return _startShakePos; }
    bool started() const { return _actionWorkerCreated; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BindParts();
    void Subscribe();
    void Unsubscribe();
    void ShowRelaxedLook();
    void InitPopup();
    void FillPopupTexts();
    void SetShake(bool on, float strength);
    void Blink();
    void FadeGraphics(eng::GameObject* object, float target);
    void FlyStatisticTrails(const core::EventData& ob);
    void PlayBootsEffect();
    eng::GameObject* Instantiate(const std::string& path, eng::GameObject* parent) const;

    void OnStartLevelAnimationFinished(const core::EventDataPtr& ob);
    void OnMorningstarCounterShow(const core::EventDataPtr& ob);
    void OnMorningstarCounterHide(const core::EventDataPtr& ob);
    void OnMorningstarCounterUpdate(const core::EventDataPtr& ob);
    void OnOpenFormNeeded(const core::EventDataPtr& ob);

    int _currentCount = 0;
    bool _countDisabled = false;
    bool _updateBlinkShake = false;
    float _blickTimer = 0;
    float _shakeStrength = 0;
    eng::Vec3 _startShakePos;
    core::QActionWorker _actionWorker;
    bool _actionWorkerCreated = false;
    bool _subscribed = false;
    eng::Tween _countTween;
    eng::Handle<eng::GameObject> _morningstarIcon;
    eng::Handle<eng::GameObject> _morningstarCounter;
    eng::Handle<eng::GameObject> _textLabel;
};

} // namespace rw::hud
