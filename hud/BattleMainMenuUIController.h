#pragma once
// The battle overlay of the board HUD: both portraits, both defence meters, both sequence docks,
// the steal, exit and help buttons, the attacks flying to a meter and the opponent's cursor.
// The board window adds it to its own object when it is built; it finds its pieces by name among
// the window's layers (PlayerDefenceMeter, EnemyDefenceMeter, PlayerAvatar, EnemyAvatar,
// StealObject, ExitObject/ButtonExit, BattleHelpButton/HelpButton, PlayerSequencePlace,
// EnemySequencePlace) when it starts, and makes the two battle sequence docks there.
//
// Events:
//   OnStartBattle, OnBattleBoardGo       show the pieces (a pending hide is dropped)
//   OnBattleWonMessageShowedEvent,
//   OnBattleBoardLeave, OnBattleLeaveEvent hide them 1 s later
//   OnBoardTypeSet {"type"}              hide them at once unless the level's type is Battle
//   OnUpdateBattleProgress               both meters from the active area's BattleData
//   OnShowEnemyCursorMove {"from", "to"} (HUD canvas positions from its centre)
//                                        the cursor shows at from, glides to to (0.3 s wait,
//                                        0.25 s), rests 0.8 s and goes back to the portrait
//   OnAttackInBattle {"x", "y", "stun", "damage"}
//                                        the projectile of the side on turn flies from (x, y)
//                                        to the other side's meter in 1 s (with "match4", a
//                                        match's centre: the HUD canvas position / 100; else a
//                                        sequence dock's world position); its
//                                        landing raises OnAtackAnimationComplete {"atacker",
//                                        "damage"} once, with the side that was on turn when it
//                                        started. A stunning attack of the player shows the big
//                                        text at (x, y) x 100.
// The exit button moves the camera back to the area before the battle, only during the player's
// turn, before the turn's swap, with no window open. On level 13 there is no steal button.
//
// Delayed hides carry a generation number instead of being killed, so showing again cancels a
// pending hide without touching the attacks in flight. Landings are delayed calls bound to the
// overlay's object, so they come even when the projectile's art is missing; a scene change drops
// them with the window. Main thread only.

#include <vector>

#include "core/EventData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"

namespace rw::hud {

class DefenceMeter;
class SequenceDock;

class BattleMainMenuUIController : public eng::Component {
public:
    static constexpr float HideDelay = 1.0f;
    static constexpr float FlightTime = 1.0f;
    static constexpr float ProjectileLife = 4.0f;
    static constexpr float MeterRetry = 0.05f;
    static constexpr float CursorWait = 0.3f;
    static constexpr float CursorGlide = 0.25f;
    static constexpr float CursorRest = 0.8f;
    static constexpr float BigTextScale = 0.8f;
    static constexpr int NoStealLevel = 13;
    static constexpr const char* SequenceDockTemplate = "Prefabs/UI/match_3_main_menu/BattleSequenceDock";
    static constexpr const char* AttackSound = "battle board spell cast on opponent";
    static constexpr const char* LandingSound = "battle board bomb stuns opponent_2";
    static constexpr const char* ClickSound = "button_click";
    static constexpr const char* BigTextId = "Match5BigNewText";
    static constexpr const char* BigTextMaterial = "MinionPro-Bold_Outline_2";

    void OnStartBattle(const core::EventDataPtr& data);
    void OnHideRequest(const core::EventDataPtr& data);
    void OnBoardTypeSet(const core::EventDataPtr& data);
    void OnUpdateBattleProgress(const core::EventDataPtr& data);
    void OnShowEnemyCursorMove(const core::EventDataPtr& data);
    void OnAttackInBattle(const core::EventDataPtr& data);
    void ExitButtonClick();

    void ShowPieces();
    void HidePieces();
    void HideLater();

    DefenceMeter* playerDefence() const;
    DefenceMeter* enemyDefence() const;
    SequenceDock* playerSequence() const;
    SequenceDock* enemySequence() const;
    eng::GameObject* enemyCursor() const { return _enemyCursor.Get(); }
    eng::GameObject* stealObject() const { return _stealObject.Get(); }
    eng::GameObject* exitButton() const { return _exitButton.Get(); }
    bool started() const { return _started; }
    eng::Vec2 matchPosition{};

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    eng::GameObject* Find(const char* path) const;
    // at: a world position, or with canvasUnits the HUD canvas position / 100 (a match's centre).
    eng::GameObject* MakeProjectile(bool player, eng::Vec3 at, bool canvasUnits);
    eng::Vec3 CursorHome() const;
    void ShowBigText();
    void SetPiecesActive(bool active);
    void SetPanelsAside(bool aside);

    eng::Handle<eng::GameObject> _playerDefence, _enemyDefence, _playerAvatar, _enemyAvatar;
    eng::Handle<eng::GameObject> _stealObject, _exitButton, _exitObject, _helpButton, _helpObject;
    eng::Handle<eng::GameObject> _playerPlace, _enemyPlace;
    eng::Handle<eng::GameObject> _playerSequence, _enemySequence;
    eng::Handle<eng::GameObject> _enemyCursor;
    // The panels whose places the battle's pieces take (the score, the moves counter), and those
    // of them the battle set aside, to be shown again when its pieces go.
    eng::Handle<eng::GameObject> _scoreDock, _movesCounter;
    std::vector<eng::Handle<eng::GameObject>> _setAside;
    int _hideGeneration = 0;
    int _exitListener = -1;
    bool _started = false;
};

} // namespace rw::hud
