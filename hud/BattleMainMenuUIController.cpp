/*
 * Drives the battle overlay from events: it shows and hides the battle's pieces, fills the defence
 * meters, moves the opponent's cursor and plays attacks. Awake subscribes and Start looks up the
 * pieces, so a handler may run before they are bound; null checks and a retry for the meters cover
 * that gap. Showing and hiding share _hideGeneration, a counter that cancels delayed hides that
 * are out of date. An attack runs from OnAttackInBattle through a projectile to a delayed
 * OnAtackAnimationComplete event, which carries the damage on to its listeners.
 */
#include "hud/BattleMainMenuUIController.h"

#include <memory>
#include <string>

#include "board/MatchBoard.h"
#include "board/MatchManager.h"
#include "board/model/MatchAnimFabrik.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/ProjectCoreHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "hud/BattleHudTemplates.h"
#include "hud/BattleWidgets.h"
#include "hud/RunningLevel.h"
#include "hud/SequenceDock.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

namespace {

using core::EventData;
using core::EventManager;
using core::MethodContainer;
using profile::BattlePlayer;
using profile::BoardType;
namespace Keys = core::EventKeys;

board::MatchBoard* Board() {
    core::GameManager* gm = core::GameManager::Instance();
    board::MatchManager* manager = gm && gm->projectHelper ? gm->projectHelper->matchManager.Get() : nullptr;
    return manager ? manager->GetBoard() : nullptr;
}

// Gives the active area only while it is a battle, so null covers both no level and an area of
// another type.
profile::FieldAreaData* BattleArea() {
    profile::MatchLevelData* level = CurrentMatchLevelData();
    profile::FieldAreaData* area = level ? level->ActiveAreaData() : nullptr;
    return area && area->BoardType == BoardType::Battle ? area : nullptr;
}

float ReadFloat(const core::EventDataPtr& data, const char* key) {
    const core::EventValue* value = data ? data->Find(key) : nullptr;
    if (!value) {
        return 0.0f;
    }
    // Numbers may come as float or int32: 3.5f is returned as it is, an int 3 becomes 3.0f, and a
    // value of another type reads as 0, like a missing key.
    if (auto f = value->TryAs<float>()) {
        return *f;
    }
    return static_cast<float>(value->TryAs<int32_t>().value_or(0));
}

// Without the board's asset cache (a HUD built outside the board scene) the same look is made
// in place: a UI image of the battle art.
eng::GameObject* ImageObject(const char* name, const char* sprite, eng::GameObject* parent) {
    eng::GameObject* object = eng::Engine::Current().CreateGameObject(name, parent);
    eng::RectTransform::Of(*object)->SetSizeDelta({96, 96});
    auto* image = object->AddComponent<eng::UiImage>();
    image->sprite = eng::Sprite::FromTexture(std::string("Sprites/UI/Battle/") + sprite);
    // The picture lies over the overlay, so it must not catch taps meant for the buttons.
    image->raycastTarget = false;
    return object;
}

void SetActive(eng::GameObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

} // namespace

void BattleMainMenuUIController::Awake() {
    EventManager::OnStartBattle += MethodContainer(this, &BattleMainMenuUIController::OnStartBattle);
    EventManager::OnBattleBoardGo += MethodContainer(this, &BattleMainMenuUIController::OnStartBattle);
    EventManager::OnAttackInBattle += MethodContainer(this, &BattleMainMenuUIController::OnAttackInBattle);
    EventManager::OnUpdateBattleProgress +=
        MethodContainer(this, &BattleMainMenuUIController::OnUpdateBattleProgress);
    EventManager::OnShowEnemyCursorMove +=
        MethodContainer(this, &BattleMainMenuUIController::OnShowEnemyCursorMove);
    EventManager::OnBattleWonMessageShowedEvent +=
        MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBattleBoardLeave += MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBattleLeaveEvent += MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBoardTypeSet += MethodContainer(this, &BattleMainMenuUIController::OnBoardTypeSet);
}

void BattleMainMenuUIController::OnDestroy() {
    EventManager::OnStartBattle -= MethodContainer(this, &BattleMainMenuUIController::OnStartBattle);
    EventManager::OnBattleBoardGo -= MethodContainer(this, &BattleMainMenuUIController::OnStartBattle);
    EventManager::OnAttackInBattle -= MethodContainer(this, &BattleMainMenuUIController::OnAttackInBattle);
    EventManager::OnUpdateBattleProgress -=
        MethodContainer(this, &BattleMainMenuUIController::OnUpdateBattleProgress);
    EventManager::OnShowEnemyCursorMove -=
        MethodContainer(this, &BattleMainMenuUIController::OnShowEnemyCursorMove);
    EventManager::OnBattleWonMessageShowedEvent -=
        MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBattleBoardLeave -= MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBattleLeaveEvent -= MethodContainer(this, &BattleMainMenuUIController::OnHideRequest);
    EventManager::OnBoardTypeSet -= MethodContainer(this, &BattleMainMenuUIController::OnBoardTypeSet);
    // The object or its button may be gone by now, and the id counts only if Start added a
    // listener, so each is checked before the removal.
    if (eng::GameObject* exit = _exitButton.Get(); exit && _exitListener >= 0) {
        if (auto* button = exit->GetComponent<eng::Button>()) {
            button->onClick.RemoveListener(_exitListener);
        }
    }
}

eng::GameObject* BattleMainMenuUIController::Find(const char* path) const {
    return gameObject().FindChild(path);
}

// Binds the pieces by path, builds both docks and the cursor, and leaves exit and help hidden. A
// path that finds nothing leaves a null handle, which the later steps skip.
void BattleMainMenuUIController::Start() {
    _playerDefence = Find("PlayerDefenceMeter");
    _enemyDefence = Find("EnemyDefenceMeter");
    _enemyAvatar = Find("EnemyAvatar");
    _playerAvatar = Find("PlayerAvatar");
    _stealObject = Find("StealObject");
    _exitObject = Find("ExitObject");
    _exitButton = Find("ExitObject/ButtonExit");
    _helpObject = Find("BattleHelpButton");
    _helpButton = Find("BattleHelpButton/HelpButton");
    _playerPlace = Find("PlayerSequencePlace");
    _enemyPlace = Find("EnemySequencePlace");
    core::GameManager* gm = core::GameManager::Instance();
    if (gm && gm->Player().CurrentLevelNumber == NoStealLevel && _stealObject) {
        // The battle that teaches the rules has no stealing.
        eng::Engine::Current().Destroy(_stealObject.Get());
        // With the handle cleared, SetPiecesActive passes over the steal piece from here on,
        // whenever the destroy takes effect.
        _stealObject = eng::Handle<eng::GameObject>();
    }
    if (eng::GameObject* exit = _exitButton.Get()) {
        if (auto* button = exit->GetComponent<eng::Button>()) {
            _exitListener = button->onClick.AddListener([this] { ExitButtonClick(); });
        }
    }
    const auto makeDock = [](eng::GameObject* place, BattlePlayer side) -> eng::GameObject* {
        if (!place) {
            return nullptr;
        }
        eng::GameObject* dock = InstantiateBattleHud(SequenceDockTemplate, place);
        if (SequenceDock* sequence = dock ? dock->GetComponent<SequenceDock>() : nullptr) {
            sequence->PlayerDependency = side;
        }
        return dock;
    };
    _playerSequence = makeDock(_playerPlace.Get(), BattlePlayer::Player);
    _enemySequence = makeDock(_enemyPlace.Get(), BattlePlayer::Enemy);

    const board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    eng::GameObject* cursor =
        cache ? cache->InstantiateObjectWithName("EnemyCursor", &gameObject(), false, true)
              : ImageObject("EnemyCursor", "cursor", &gameObject());
    if (cursor) {
        _enemyCursor = cursor;
        cursor->transform().SetPosition(CursorHome());
        cursor->SetActive(false);
    }
    // These two stay hidden until ShowPieces or the first meter update that finds an active area,
    // whichever comes first.
    SetActive(_exitObject.Get(), false);
    SetActive(_helpObject.Get(), false);
    _started = true;
}

// Null before Start has bound the handle; OnUpdateBattleProgress uses this to tell that it must
// wait.
DefenceMeter* BattleMainMenuUIController::playerDefence() const {
    return _playerDefence ? _playerDefence->GetComponent<DefenceMeter>() : nullptr;
}
DefenceMeter* BattleMainMenuUIController::enemyDefence() const {
    return _enemyDefence ? _enemyDefence->GetComponent<DefenceMeter>() : nullptr;
}
SequenceDock* BattleMainMenuUIController::playerSequence() const {
    return _playerSequence ? _playerSequence->GetComponent<SequenceDock>() : nullptr;
}
SequenceDock* BattleMainMenuUIController::enemySequence() const {
    return _enemySequence ? _enemySequence->GetComponent<SequenceDock>() : nullptr;
}

eng::Vec3 BattleMainMenuUIController::CursorHome() const {
    return _enemyAvatar ? _enemyAvatar->transform().position() : gameObject().transform().position();
}

// ---------------------------------------------------------------- showing and hiding

void BattleMainMenuUIController::SetPiecesActive(bool active) {
    // The docks are children of the two places and go with them. The cursor is not in the list:
    // showing the pieces leaves it hidden until a cursor event, and HidePieces switches it off
    // itself.
    for (const auto* piece : {&_playerDefence, &_enemyDefence, &_playerPlace, &_enemyPlace, &_playerAvatar,
                              &_enemyAvatar, &_exitObject, &_helpObject, &_stealObject}) {
        SetActive(piece->Get(), active);
    }
    SetPanelsAside(active);
}

// Can be repeated: a second call with true finds the panels already inactive and stores nothing
// twice, and a second call with false finds an empty list.
void BattleMainMenuUIController::SetPanelsAside(bool aside) {
    if (!aside) {
        for (const auto& panel : _setAside) {
            SetActive(panel.Get(), true);
        }
        _setAside.clear();
        return;
    }
    // The board may say it is a battle before this overlay has started.
    if (!_scoreDock) {
        _scoreDock = Find("ScoreDock");
    }
    if (!_movesCounter) {
        _movesCounter = Find("RightUIPanel/Top/MovesCounter");
    }
    // Only what is showing is set aside: a cave level keeps its score dock hidden.
    for (const auto* panel : {&_scoreDock, &_movesCounter}) {
        if (eng::GameObject* object = panel->Get(); object && object->activeSelf()) {
            object->SetActive(false);
            _setAside.push_back(*panel);
        }
    }
}

void BattleMainMenuUIController::ShowPieces() {
    ++_hideGeneration; // a pending hide is dropped
    SetPiecesActive(true);
    if (eng::GameObject* steal = _stealObject.Get()) {
        if (auto* widget = steal->GetComponent<BattleSteal>()) {
            // The steal widget is kept between battles, so a flag left from the last one is
            // cleared here.
            widget->pressed = false;
        }
    }
}

void BattleMainMenuUIController::HidePieces() {
    SetPiecesActive(false);
    SetActive(_enemyCursor.Get(), false);
}

// Each request takes a new generation, and its callback acts only if that is still the latest. Say
// the count goes from 3 to 4 here: if ShowPieces raises it to 5 before HideDelay is over, the
// callback compares 5 with 4 and does nothing. A second hide request also replaces the first, so
// the delay starts afresh.
void BattleMainMenuUIController::HideLater() {
    const int generation = ++_hideGeneration;
    const eng::Handle<BattleMainMenuUIController> self(this);
    eng::Tweens::DelayedCall(HideDelay, [self, generation] {
        if (self && self->_hideGeneration == generation) {
            self->HidePieces();
        }
    }).SetTarget(&gameObject());
}

void BattleMainMenuUIController::OnStartBattle(const core::EventDataPtr&) {
    ShowPieces();
}

void BattleMainMenuUIController::OnHideRequest(const core::EventDataPtr&) {
    HideLater();
}

void BattleMainMenuUIController::OnBoardTypeSet(const core::EventDataPtr& data) {
    const core::EventValue* value = data ? data->Find(Keys::type) : nullptr;
    const int type = value ? value->TryAs<int32_t>().value_or(-1) : -1;
    if (type != static_cast<int>(BoardType::Battle)) {
        // Hiding is immediate here, so a delayed hide still waiting has nothing left to do and is
        // dropped.
        ++_hideGeneration;
        HidePieces();
    } else {
        // A level resumed on its battle board shows the pieces without an intro.
        SetPanelsAside(true);
    }
}

// Leaves the battle if it is the player's turn, the board reports no player move yet and no window
// is open. The click sound plays even when the exit is refused.
void BattleMainMenuUIController::ExitButtonClick() {
    ui::PlayUiSound(ClickSound);
    const profile::FieldAreaData* area = BattleArea();
    board::MatchBoard* board = Board();
    core::GameManager* gm = core::GameManager::Instance();
    if (!area || area->BattleData.ActiveBattlePlayer != BattlePlayer::Player) {
        return;
    }
    // A missing board or game manager does not block the exit; without a board the camera move is
    // skipped and the pieces still hide.
    if ((board && board->IsPlayerMadeMoveInBattle()) ||
        (gm && gm->GameFlow && gm->GameFlow->IsSomeWindow())) {
        return;
    }
    if (board) {
        board->MoveCameraToArea(board->MatchBoardData().PrevArea, true, 1.0f);
    }
    HideLater();
}

// ---------------------------------------------------------------- meters

void BattleMainMenuUIController::OnUpdateBattleProgress(const core::EventDataPtr& data) {
    DefenceMeter* player = playerDefence();
    // Before Start the meter is null, so the same event is replayed after MeterRetry, and again
    // until the meter is there. The callback holds the data pointer, which keeps the payload alive
    // until then.
    if (!player) {
        const eng::Handle<BattleMainMenuUIController> self(this);
        eng::Tweens::DelayedCall(MeterRetry, [self, data] {
            if (self) {
                self->OnUpdateBattleProgress(data);
            }
        }).SetTarget(&gameObject());
        return;
    }
    // The event is just a signal: the meter values come from the active area's data, so a replayed
    // event shows what is current at that time, not what was current when it was raised.
    profile::MatchLevelData* level = CurrentMatchLevelData();
    const profile::FieldAreaData* area = level ? level->ActiveAreaData() : nullptr;
    if (!area) {
        return;
    }
    const profile::BattleData& battle = area->BattleData;
    player->SetFillerValue(battle.PlayerMeter, battle.PlayerMeterFull);
    if (DefenceMeter* enemy = enemyDefence()) {
        enemy->SetFillerValue(battle.EnemyMeter, battle.EnemyMeterFull);
    }
    if (_exitObject && !_exitObject->activeSelf()) {
        SetActive(_exitObject.Get(), true);
        SetActive(_helpObject.Get(), true);
    }
}

// ---------------------------------------------------------------- the opponent's cursor

void BattleMainMenuUIController::OnShowEnemyCursorMove(const core::EventDataPtr& data) {
    eng::GameObject* cursor = _enemyCursor.Get();
    if (!cursor || !data) {
        return;
    }
    const eng::Vec3 from = data->Find(Keys::from)
                               ? data->Find(Keys::from)->TryAs<eng::Vec3>().value_or(eng::Vec3{})
                               : eng::Vec3{};
    const eng::Vec3 to =
        data->Find(Keys::to) ? data->Find(Keys::to)->TryAs<eng::Vec3>().value_or(eng::Vec3{}) : eng::Vec3{};
    // The glide and the later return both have the cursor as target, so this drops whatever an
    // earlier event left running; an old return could otherwise pull the cursor home in the middle
    // of the new glide.
    eng::Tweens::Kill(cursor);
    cursor->SetActive(true);
    eng::RectTransform* rect = eng::RectTransform::Of(*cursor);
    rect->SetAnchoredPosition({from.x, from.y});
    const eng::Handle<BattleMainMenuUIController> self(this);
    const eng::Handle<eng::GameObject> held(cursor);
    // After CursorWait the cursor moves in a straight line over CursorGlide: from (0, 0) to (200,
    // 100), t = 0.25 puts it at (50, 25). It then rests for CursorRest and jumps back to its home.
    eng::Tweens::Value(0.0f, 1.0f, CursorGlide,
                       [held, from, to](float t) {
                           if (eng::GameObject* c = held.Get()) {
                               const eng::Vec3 at = from + (to - from) * t;
                               eng::RectTransform::Of(*c)->SetAnchoredPosition({at.x, at.y});
                           }
                       })
        .SetDelay(CursorWait)
        .SetTarget(cursor)
        .OnComplete([self, held] {
            eng::GameObject* c = held.Get();
            if (!c) {
                return;
            }
            eng::Tweens::DelayedCall(CursorRest, [self, held] {
                if (self && held) {
                    // The home is a world position while the glide uses anchored ones, so it is
                    // set through the transform.
                    held->transform().SetPosition(self->CursorHome());
                }
            }).SetTarget(c);
        });
}

// ---------------------------------------------------------------- attacks

eng::GameObject* BattleMainMenuUIController::MakeProjectile(bool player, eng::Vec3 at, bool canvasUnits) {
    const char* name = player ? "BattleAttack" : "BattleAttackEnemy";
    core::GameManager* gm = core::GameManager::Instance();
    const board::MatchPrefabsCache* cache = gm ? gm->PrefabsCache.Get() : nullptr;
    eng::GameObject* projectile =
        cache ? cache->InstantiateObjectWithName(name, &gameObject(), false, true)
              : ImageObject(name, player ? "projectile_player" : "projectile_enemy", &gameObject());
    if (!projectile) {
        return nullptr;
    }
    projectile->SetActive(true);
    eng::RectTransform* rect = eng::RectTransform::Of(*projectile);
    if (canvasUnits && rect) {
        // A match's centre comes as the HUD canvas position from its centre, divided by 100.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // With the anchors in the centre, the offset counts from the parent's middle: at = (1.5,
        // -2) lands at (150, -200). The anchors have to be set first, as an anchored position is
        // measured from them.
        rect->SetAnchoredPosition({at.x * 100.0f, at.y * 100.0f});
    } else {
        projectile->transform().SetPosition(at);
    }
    // The projectile is removed after ProjectileLife, whether or not a flight was started, so the
    // caller does not have to destroy it.
    const eng::Handle<eng::GameObject> held(projectile);
    eng::Tweens::DelayedCall(ProjectileLife, [held] {
        if (held) {
            eng::Engine::Current().Destroy(held.Get());
        }
    }).SetTarget(projectile);
    return projectile;
}

// Reads matchPosition, so the caller has to set that before the call.
void BattleMainMenuUIController::ShowBigText() {
    eng::GameObject* text = board::MatchAnimFabrik::InstantiateObjectWithName(
        board::MatchAnimFabrik::BigTextTemplatePath, &gameObject(), false, true);
    if (!text) {
        return;
    }
    auto* big = text->GetComponent<BigTextConfirm>();
    if (!big) {
        big = text->AddComponent<BigTextConfirm>();
    }
    text->transform().SetAsLastSibling();
    text->transform().localScale = {BigTextScale, BigTextScale, 1};
    big->ShowMessage(core::Localer::GetText(BigTextId), matchPosition, BigTextMaterial);
}

void BattleMainMenuUIController::OnAttackInBattle(const core::EventDataPtr& data) {
    ui::PlayUiSound(AttackSound);
    profile::FieldAreaData* area = BattleArea();
    if (area) {
        area->BattleData.NotAllowExit();
    }
    const float x = ReadFloat(data, Keys::x);
    const float y = ReadFloat(data, Keys::y);
    const float damage = ReadFloat(data, Keys::damage);
    const core::EventValue* stunValue = data ? data->Find(Keys::stun) : nullptr;
    const bool stun = stunValue && stunValue->TryAs<bool>().value_or(false);
    // Taken now and carried by the landing callback, because the active player may have changed by
    // the time the flight ends. Without a battle area it is None, which is handled like an enemy
    // attack: enemy projectile, player's meter as target.
    const BattlePlayer attacker = area ? area->BattleData.ActiveBattlePlayer : BattlePlayer::None;
    const bool player = attacker == BattlePlayer::Player;
    if (player && stun) {
        // The same scale as in MakeProjectile: x = 1.2 and y = -0.5 give (120, -50).
        matchPosition = {x * 100.0f, y * 100.0f};
        ShowBigText();
    }
    eng::GameObject* target = player ? _enemyDefence.Get() : _playerDefence.Get();
    // The key's presence counts, not its value. It decides whether x and y are read as canvas
    // units divided by 100 or as a world position.
    const bool fromMatch = data && data->Has(Keys::match4);
    if (eng::GameObject* projectile = MakeProjectile(player, {x, y, 0}, fromMatch)) {
        if (target) {
            eng::Tweens::Move(projectile->transform(), target->transform().position(), FlightTime)
                .SetTarget(projectile);
        }
    }
    // Tied to the overlay and not to the projectile, so the landing is announced after FlightTime
    // even if no projectile or target was found. The damage travels in this event; the meters are
    // not changed here.
    eng::Tweens::DelayedCall(FlightTime, [attacker, damage] {
        ui::PlayUiSound(LandingSound);
        auto landed = std::make_shared<EventData>("OnAtackAnimationComplete");
        landed->Set(Keys::atacker, attacker).Set(Keys::damage, damage);
        EventManager::Current().CallOnAtackAnimationComplete(landed);
    }).SetTarget(&gameObject());
}

} // namespace rw::hud
