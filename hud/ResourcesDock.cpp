/*
 * Shows gold as a number that counts towards its target, and places short-lived effects and notes
 * beside the dock. Gold events lead to SetCount, which animates from the number on screen, or to
 * SetCountForce, which jumps; both end in Show, which writes CurrentCount and the text. Effects
 * and notes become children of the dock's parent, so without a parent they are skipped. Subscribe
 * picks the gold handler by IsInMatch3, and a starting routine fills the first number.
 */
#include "hud/ResourcesDock.h"

#include <cmath>

#include "board/actions/MoveSplineAction.h"
#include "board/model/MatchPrefabsCache.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "hud/DockCounting.h"
#include "hud/RunningLevel.h"
#include "profile/BoardRecords.h"
#include "profile/GameData.h"
#include "profile/UserData.h"

namespace rw::hud {

namespace {

namespace EventKeys = core::EventKeys;
using core::EventManager;
using core::MethodContainer;

profile::MatchLevelData* LevelData() {
    return CurrentMatchLevelData();
}

int PlayerGold() {
    core::GameManager* gm = DockRoot();
    return gm ? gm->Player().Gold : 0;
}

// Falls back to the straight line when there is no game manager or game data, when the drawn name
// is unknown, or when its spline has no points.
std::vector<eng::Vec3> EffectSpline() {
    const std::string name = "chip_get_" + std::to_string(eng::Random::Cosmetic().Range(1, 4));
    core::GameManager* gm = DockRoot();
    std::vector<eng::Vec3> points;
    if (gm && gm->GameData && gm->GameData->XMLSplineData.TryGetValue(name, points) && !points.empty()) {
        return points;
    }
    // Without the game data's splines the effect flies straight.
    return {{0, 0, 0}, {1, 0, 0}};
}

// The board's effects are world sprites, which only the main camera draws, at world places; in
// the HUD they must be drawn by the canvas at canvas places, so each sprite becomes a UI image of
// the same picture.
void DrawWithCanvas(eng::GameObject& object) {
    // The sprite renderer is switched off once its sprite and colour are taken over, so the
    // picture isn't drawn twice.
    if (auto* renderer = object.GetComponent<eng::SpriteRenderer>()) {
        auto* image = object.AddComponent<eng::UiImage>();
        image->sprite = renderer->sprite;
        image->color = renderer->color;
        image->raycastTarget = false;
        image->SetNativeSize();
        renderer->SetEnabled(false);
    }
    for (eng::GameObject* child : object.children()) {
        DrawWithCanvas(*child);
    }
}

// The lambda holds a raw pointer, so the call is bound to the object as its target: it must not
// fire after something else has destroyed that object.
void DestroyAfter(eng::GameObject* object, float seconds) {
    eng::Tweens::DelayedCall(seconds, [object] { eng::Engine::Current().Destroy(object); }).SetTarget(object);
}

} // namespace

void ResourcesDock::Awake() {
    ResourceCounter& gold = Counters[GoldCounter];
    if (!gold.AText) {
        if (eng::GameObject* text = gameObject().FindChild("GoldCount")) {
            gold.AText = text->GetComponent<eng::Text>();
        }
    }
    Subscribe(true);
}

void ResourcesDock::Start() {
    StartCoroutine(StartRoutine());
}

void ResourcesDock::Update() {
    _actionWorker.UpdateActions(eng::Time::deltaTime());
}

void ResourcesDock::OnDestroy() {
    Subscribe(false);
    for (auto& [index, counter] : Counters) {
        counter.tween.Kill();
    }
    _actionWorker.ResetActions();
}

// Calling it twice with the same value does nothing, so a handler is neither added nor removed
// twice. IsInMatch3 is read on both calls and must not change between them, or the removal would
// aim at the wrong channel.
void ResourcesDock::Subscribe(bool on) {
    if (on == _subscribed) {
        return;
    }
    _subscribed = on;
    const auto apply = [on](core::EventChannel& channel, MethodContainer handler) {
        if (on) {
            channel += std::move(handler);
        } else {
            channel -= std::move(handler);
        }
    };
    if (IsInMatch3) {
        apply(EventManager::OnResourceCollectedInMatch3Event,
              MethodContainer(this, &ResourcesDock::OnResourceCollectedInMatch3Event));
    } else {
        apply(EventManager::OnResourceCollectedGlobalEvent,
              MethodContainer(this, &ResourcesDock::OnResourceCollectedGlobalEvent));
    }
    apply(EventManager::OnShowAddResourceEffect,
          MethodContainer(this, &ResourcesDock::OnShowAddResourceEffect));
    apply(EventManager::OnResourceVeinDepleted,
          MethodContainer(this, &ResourcesDock::OnResourceVeinDepleted));
}

// The game manager and the level are looked up anew at each poll, since either may still be null
// while the scene is being set up.
eng::Routine ResourcesDock::StartRoutine() {
    co_await eng::NextFrame{};
    co_await eng::WaitUntil{[] { return DockRoot() != nullptr; }};
    co_await eng::WaitUntil{[] {
        core::GameManager* gm = DockRoot();
        return gm && gm->Settings != nullptr;
    }};
    if (!IsInMatch3) {
        SetCountForce(PlayerGold());
        co_return;
    }
    co_await eng::WaitUntil{[] { return LevelData() != nullptr; }};
    // A restored level starts with gold in its purse; a fresh one shows 0 until its first gold.
    co_await eng::WaitUntil{[] {
        profile::MatchLevelData* level = LevelData();
        return level && level->Match3Gold != 0;
    }};
    SetCountForce(LevelData()->Match3Gold);
}

// The payload's amount is the new total, not a gain: with 25 shown, an amount of 40 counts from 25
// to 40. An event with update_gold_force needs no type or amount, because the total is read from
// the level, or is 0 without one.
void ResourcesDock::OnResourceCollectedInMatch3Event(const core::EventDataPtr& ob) {
    if (ob && ob->Has(EventKeys::update_gold_force)) {
        profile::MatchLevelData* level = LevelData();
        SetCount(level ? level->Match3Gold : 0);
        return;
    }
    if (PayloadText(ob, EventKeys::type) != GoldType) {
        return;
    }
    const int amount = static_cast<int>(PayloadNumber(ob, EventKeys::amount));
    if (ob->Has(EventKeys::force)) {
        SetCountForce(amount);
    } else {
        SetCount(amount);
    }
}

// The event is only a signal here: its amount is not read, so the player's gold must already be
// changed when it is raised.
void ResourcesDock::OnResourceCollectedGlobalEvent(const core::EventDataPtr& ob) {
    if (PayloadText(ob, EventKeys::type) != GoldType) {
        return;
    }
    if (ob->Has(EventKeys::force)) {
        SetCountForce(PlayerGold());
    } else {
        SetCount(PlayerGold());
    }
}

// Count holds the target and CurrentCount the number on screen. A new target stops the running
// count and starts from what is shown: if a count from 10 to 50 has reached 30 when 80 arrives,
// the next one runs from 30 to 80.
void ResourcesDock::SetCount(int count) {
    ResourceCounter& counter = Counters[GoldCounter];
    counter.Count = count;
    counter.tween.Kill();
    const eng::Handle<ResourcesDock> self = this;
    counter.tween =
        StartDockCount(this, counter.CurrentCount, count,
                       DockCountTime(counter.CurrentCount, count, CHANGE_SPEED, MAX_TIME), [self](int value) {
                           if (self) {
                               self->Show(self->Counters[GoldCounter], value);
                           }
                       });
}

// The running count is killed first; its next step would otherwise overwrite the forced number.
void ResourcesDock::SetCountForce(int count) {
    ResourceCounter& counter = Counters[GoldCounter];
    counter.tween.Kill();
    counter.Count = count;
    Show(counter, count);
}

void ResourcesDock::Show(ResourceCounter& counter, int value) {
    counter.CurrentCount = value;
    if (counter.AText) {
        counter.AText->text = std::to_string(value);
    }
}

void ResourcesDock::OnShowAddResourceEffect(const core::EventDataPtr& ob) {
    const int type = static_cast<int>(PayloadNumber(ob, EventKeys::type));
    core::GameManager* gm = DockRoot();
    eng::GameObject* parent = gameObject().parent();
    // The type serves both as the number in the effect's name and as its landing row, so values
    // outside 1 to EffectTypes stop here, as do players with animations switched off.
    if (type < 1 || type > EffectTypes || !gm || !gm->Player().ShowAnimations || !parent) {
        return;
    }
    board::MatchPrefabsCache* cache = gm->PrefabsCache.Get();
    if (!cache) {
        return;
    }
    const auto effectTemplate = cache->GetAnimation(EffectName + std::to_string(type));
    eng::GameObject* effect = board::MatchPrefabsCache::InstantiateTemplate(
        *effectTemplate, parent, false, false,
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
    if (!effect) {
        return;
    }
    DrawWithCanvas(*effect);
    // First in the HUD window: every panel and button is drawn over the flying effect, which
    // slips under the dock as it lands.
    effect->transform().SetSiblingIndex(0);
    const eng::Vec3 from{PayloadNumber(ob, EventKeys::x), PayloadNumber(ob, EventKeys::y), 0};
    eng::RectTransform::Of(*effect)->SetAnchoredPosition3D(from);
    // The landing point steps down by RESOURCES_EFFECT_OFFSET for each type. With the dock at
    // (400, 300), type 1 lands at (250, 400) and type 3 at (250, 200).
    const eng::Vec3 dock = gameObject().transform().localPosition;
    const eng::Vec3 to{dock.x + EffectTargetOffset.x,
                       dock.y + EffectTargetOffset.y - static_cast<float>(type - 1) * RESOURCES_EFFECT_OFFSET,
                       0};
    _actionWorker.AddParalelAction(
        std::make_shared<board::MoveSplineAction>(effect, EffectSpline(), from, to, EffectFlightTime));
    DestroyAfter(effect, EffectLifeTime);
}

void ResourcesDock::OnResourceVeinDepleted(const core::EventDataPtr& ob) {
    eng::GameObject* parent = gameObject().parent();
    if (!parent) {
        return;
    }
    eng::GameObject* note = eng::Templates::Instantiate(
        DepletedPopupTemplate, parent,
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
    if (!note) {
        return;
    }
    const float x = PayloadNumber(ob, EventKeys::x);
    const float y = PayloadNumber(ob, EventKeys::y);
    eng::RectTransform::Of(*note)->SetAnchoredPosition3D({x, y, 0});
    if (eng::GameObject* label = note->FindChild("Text")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = core::Localer::GetText(DepletedTextId);
        }
    }
    // The note is destroyed when the rise ends at 1.3 seconds. The fade out starts at 1.0 and
    // takes 0.2, so the note is already invisible for the last 0.1 second.
    eng::Tweens::MoveLocal(note->transform(), {x, y + DepletedRise, 0}, DepletedRiseTime)
        .SetEase(eng::Ease::InOutSine)
        .OnComplete([note] { eng::Engine::Current().Destroy(note); });
    eng::CanvasGroup* group = note->GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = note->AddComponent<eng::CanvasGroup>();
    }
    const eng::Handle<eng::CanvasGroup> fade = group;
    const auto setAlpha = [fade](float a) {
        if (fade) {
            fade->alpha = a;
        }
    };
    // Hidden at once, so the note can't flash at full strength before the first fade step. The
    // second fade's delay of 1.0 keeps it clear of the first, which ends at 0.2; both write the
    // same alpha.
    setAlpha(0);
    eng::Tweens::Value(0.0f, 1.0f, DepletedFadeTime, setAlpha).SetTarget(note);
    eng::Tweens::Value(1.0f, 0.0f, DepletedFadeTime, setAlpha).SetDelay(DepletedFadeOutDelay).SetTarget(note);
}

} // namespace rw::hud
