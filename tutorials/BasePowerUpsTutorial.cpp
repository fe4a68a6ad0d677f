/*
 * Plays a repeated demonstration of a power-up on its real button: a hand carries a picture of it
 * to the middle while arrows light up and a shield covers the rest of the canvas. InitTutorial
 * finds the button, adds the helper parts and schedules StartActions, which runs one pass;
 * OnCarrierArrived plays its second half and starts the next. PowerUpActionsHandler sits on the
 * button and reports presses, uses and returns, which stop, finish or restart the demonstration.
 * FinishActions ends it once, guarded by _finished, and RemoveAddedParts takes away what was put
 * on objects outside the tutorial's own tree.
 */
#include "tutorials/BasePowerUpsTutorial.h"

#include <algorithm>

#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "hud/PowerUpsDock.h"
#include "tutorials/MainTutorialsManager.h"
#include "ui/PowerUpUIButton.h"

namespace rw::tutorials {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;

namespace {

// Gives null both for an object that has gone and for one without an image, so callers need a
// single test.
eng::UiImage* ImageOf(const eng::Handle<eng::GameObject>& object) {
    eng::GameObject* o = object.Get();
    return o ? o->GetComponent<eng::UiImage>() : nullptr;
}

void SetActive(const eng::Handle<eng::GameObject>& object, bool state) {
    if (eng::GameObject* o = object.Get()) {
        o->SetActive(state);
    }
}

eng::GameObject* MakeUiObject(const char* name, eng::GameObject* parent, eng::Vec2 size) {
    eng::GameObject* o = eng::Engine::Current().CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::RectTransform>();
    rect->SetSizeDelta(size);
    return o;
}

} // namespace

// --- PowerUpActionsHandler

void PowerUpActionsHandler::Awake() {
    // OnDestroy must remove the same object and method pairs that are added here. _subscribed
    // records that the adding took place, so a handler whose Awake did not run removes nothing.
    EventManager::OnPowerUpUsedEvent += MethodContainer(this, &PowerUpActionsHandler::OnPowerUpUsedEventHandler);
    EventManager::OnPowerUpDropedOnFieldEvent +=
        MethodContainer(this, &PowerUpActionsHandler::OnPowerUpDropedOnFieldEvent);
    _subscribed = true;
}

void PowerUpActionsHandler::OnDestroy() {
    if (_subscribed) {
        EventManager::OnPowerUpUsedEvent -=
            MethodContainer(this, &PowerUpActionsHandler::OnPowerUpUsedEventHandler);
        EventManager::OnPowerUpDropedOnFieldEvent -=
            MethodContainer(this, &PowerUpActionsHandler::OnPowerUpDropedOnFieldEvent);
        _subscribed = false;
    }
    // The entry must not outlive its handler: a later press would reach a finished tutorial.
    RemovePointerEntry();
    callBackAction = nullptr;
}

void PowerUpActionsHandler::Init(profile::PowerUpType _powerUpType) {
    powerUpType = _powerUpType;
    // A second Init first drops the entry of the first, so a press is not reported through two
    // entries.
    RemovePointerEntry();
    auto* trigger = gameObject().GetComponent<eng::EventTrigger>();
    if (!trigger) {
        trigger = gameObject().AddComponent<eng::EventTrigger>();
        // Remembers who made the trigger: RemovePointerEntry destroys one added here, but takes
        // just its own entry out of one that the button already had.
        _addedTrigger = true;
    }
    _trigger = trigger;
    eng::EventTrigger::Entry entry;
    entry.eventID = eng::EventTriggerType::PointerDown;
    eng::Handle<PowerUpActionsHandler> self(this);
    // This listener and the next hang on the same pointer-down entry, so one press reports
    // Activated twice. The tutorial answers with StopAnimation, which can run twice in a row
    // because it resets state and does not toggle it.
    entry.callback.AddListener([self](eng::PointerEventData& data) {
        if (PowerUpActionsHandler* h = self.Get()) {
            h->PointerBeginDrag(data);
        }
    });
    entry.callback.AddListener([self](eng::PointerEventData& data) {
        if (PowerUpActionsHandler* h = self.Get()) {
            h->PointerClick(data);
        }
    });
    // The mark is a listener that does nothing: the entry is recognised by it when it goes.
    _entryMark = std::make_shared<int>(0);
    std::weak_ptr<int> mark = _entryMark;
    entry.callback.AddListener([mark](eng::PointerEventData&) { (void)mark; });
    *_entryMark = static_cast<int>(trigger->triggers.size());
    // The mark was given the list's size before this push, which is the new entry's index: with
    // two entries already present it holds 2.
    trigger->triggers.push_back(std::move(entry));
}

// Finds the entry by its stored position, and checks that the position still exists and holds a
// pointer-down entry. It relies on the entries ahead of it staying in place.
bool PowerUpActionsHandler::HasPointerEntry() const {
    const eng::EventTrigger* trigger = _trigger.Get();
    if (!trigger || !_entryMark) {
        return false;
    }
    const auto index = static_cast<size_t>(*_entryMark);
    return index < trigger->triggers.size() &&
           trigger->triggers[index].eventID == eng::EventTriggerType::PointerDown;
}

void PowerUpActionsHandler::RemovePointerEntry() {
    eng::EventTrigger* trigger = _trigger.Get();
    if (trigger && _addedTrigger) {
        // The trigger was the tutorial's own: it goes whole.
        eng::Engine::Current().Destroy(trigger);
        trigger->triggers.clear();
    } else if (trigger && HasPointerEntry()) {
        trigger->triggers.erase(trigger->triggers.begin() + *_entryMark);
    }
    // With these fields reset, a second removal finds no trigger and does nothing, which matters
    // because both Init and OnDestroy call this method.
    _trigger = {};
    _addedTrigger = false;
    _entryMark.reset();
}

void PowerUpActionsHandler::PointerBeginDrag(eng::PointerEventData&) {
    Report(PowerUpActionTypeCallback::Activated);
}

void PowerUpActionsHandler::PointerClick(eng::PointerEventData&) {
    Report(PowerUpActionTypeCallback::Activated);
}

void PowerUpActionsHandler::OnPowerUpUsedEventHandler(const core::EventDataPtr&) {
    Report(PowerUpActionTypeCallback::Used);
}

// A power-up dropped back without being used counts as returned, which makes the tutorial play its
// demonstration again.
void PowerUpActionsHandler::OnPowerUpDropedOnFieldEvent(const core::EventDataPtr&) {
    Report(PowerUpActionTypeCallback::Returned);
}

void PowerUpActionsHandler::Report(PowerUpActionTypeCallback type) {
    // No report leaves a handler that is being destroyed, or one whose callback is not set yet or
    // has been cleared by RemoveAddedParts.
    if (IsDestroying() || !callBackAction) {
        return;
    }
    // A copy: the report may end the tutorial and this handler with it.
    auto action = callBackAction;
    action(type);
}

// --- BasePowerUpsTutorial

void BasePowerUpsTutorial::Awake() {
    // Invoke and CancelInvoke address StartActions by this string, so the name must match the one
    // used in InitTutorial and StopAnimation.
    RegisterCall("StartActions", [this] { StartActions(); });
    RegisterCall("CompleteTutorial", [this] { CompleteTutorial(); });
    BindParts();
}

void BasePowerUpsTutorial::OnDestroy() {
    // The handler, canvas and raycaster sit on the button and the shield under the UI canvas, so
    // they would not go away with this object. After a normal finish the handles are already empty
    // and nothing happens here.
    RemoveAddedParts();
}

void BasePowerUpsTutorial::BindParts() {
    eng::GameObject& root = gameObject();
    // Each part is settled in three steps: a reference that is already set wins, then a child of
    // the expected name, then a plain object made here. The carrier comes first because the hand
    // is looked for, and if need be made, beneath it.
    if (!HandWithPowerUp) {
        HandWithPowerUp = root.FindChild("HandWithPowerUp");
        if (!HandWithPowerUp) {
            HandWithPowerUp = MakeUiObject("HandWithPowerUp", &root, {120, 120});
        }
    }
    if (!HandRect) {
        HandRect = HandWithPowerUp->FindChild("Hand");
        if (!HandRect) {
            HandRect = root.FindChild("Hand");
        }
        if (!HandRect) {
            eng::GameObject* hand = MakeUiObject("Hand", HandWithPowerUp.Get(), {90, 110});
            // Alpha 0 keeps the hand invisible until StartActions fades it in.
            hand->AddComponent<eng::UiImage>()->color = {1, 1, 1, 0};
            HandRect = hand;
        }
    }
    if (!HandRect->GetComponent<eng::UiImage>()) {
        HandRect->AddComponent<eng::UiImage>()->color = {1, 1, 1, 0};
    }
    if (!arrowsContainer) {
        arrowsContainer = root.FindChild("Arrows");
        if (!arrowsContainer) {
            arrowsContainer = MakeUiObject("Arrows", &root, {300, 60});
        }
    }
    // The container's children are used just when no arrows were assigned. A container made above
    // has no children, so the arrow list stays empty and the sweeps light nothing.
    if (arrows.empty()) {
        for (eng::GameObject* child : arrowsContainer->children()) {
            arrows.emplace_back(child);
        }
    }
}

// Climbs from the tutorial to an ancestor named HudName and returns that ancestor's parent;
// without one it asks the game flow. The result can be null, and callers must then do without the
// canvas.
eng::GameObject* BasePowerUpsTutorial::UiCanvas() const {
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->name() == HudName) {
            return o->parent();
        }
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->GameFlow) {
        return gm->GameFlow->GetUICanvas();
    }
    return nullptr;
}

// Tries the known path under the canvas first, then for lightning a second path, and last asks the
// dock itself. A null result makes InitTutorial end the step.
eng::GameObject* BasePowerUpsTutorial::FindButton(PowerUpType type) const {
    const bool isBomb = type == PowerUpType::Bomb;
    if (eng::GameObject* canvas = UiCanvas()) {
        if (eng::GameObject* b = canvas->FindChild(isBomb ? BombButtonPath : LightningButtonPath)) {
            return b;
        }
        if (!isBomb) {
            if (eng::GameObject* b = canvas->FindChild(LightningButtonDockPath)) {
                return b;
            }
        }
    }
    if (auto* dock = eng::Engine::Current().FindObjectOfType<hud::PowerUpsDock>(true)) {
        if (ui::PowerUpUIButton* button = dock->ButtonOf(type)) {
            return &button->gameObject();
        }
    }
    return nullptr;
}

eng::GameObject* BasePowerUpsTutorial::MakeDemonstration(PowerUpType type) {
    const bool isBomb = type == PowerUpType::Bomb;
    const char* effectName = isBomb ? BombEffectName : LightningEffectName;
    eng::GameObject* demo = nullptr;
    const std::string& path = isBomb ? bomb : lighting;
    if (!path.empty() && eng::Templates::Load(path)) {
        demo = eng::Templates::Instantiate(path, HandWithPowerUp.Get());
    }
    if (!demo) {
        // A plain stand-in: the dock's picture of the power-up and a bright flash for the effect.
        demo = MakeUiObject(isBomb ? "BombDemonstration" : "LightningDemonstration", HandWithPowerUp.Get(),
                            {100, 100});
        eng::GameObject* picture = MakeUiObject(PictureName, demo, {100, 100});
        auto* image = picture->AddComponent<eng::UiImage>();
        image->sprite = eng::Sprite::FromTexture(isBomb ? "Sprites/UI/PowerUps/Bomb" : "Sprites/UI/PowerUps/Lightning");
        // The demonstration is only for show, so its images must not catch touches meant for the
        // button.
        image->raycastTarget = false;
        eng::GameObject* effect = MakeUiObject(effectName, demo, {220, 220});
        auto* flash = effect->AddComponent<eng::UiImage>();
        flash->color = isBomb ? eng::Color{1.0f, 0.6f, 0.2f, 0.8f} : eng::Color{0.6f, 0.8f, 1.0f, 0.8f};
        flash->raycastTarget = false;
    }
    powerUpPicture = demo->FindChild(PictureName);
    particlePowerUpEffect = demo->FindChild(effectName);
    return demo;
}

void BasePowerUpsTutorial::InitTutorial(TutorialNodeData::CustomActionType customActionType) {
    using Custom = TutorialNodeData::CustomActionType;
    // Other action types leave the tutorial untouched: nothing is created and no callback is sent.
    if (customActionType != Custom::BombTutorial && customActionType != Custom::LightingTutorial) {
        return;
    }
    currentType = customActionType == Custom::BombTutorial ? PowerUpType::Bomb : PowerUpType::Lightning;

    auto unlock = std::make_shared<rw::core::EventData>("UnlockPowerUp");
    unlock->Set(Keys::UnlockPowerUp, static_cast<int>(currentType)).Set(Keys::ShowUnlockAnim, true);
    EventManager::Current().CallOnPowerUpChangedEvent(unlock);

    eng::GameObject* button = FindButton(currentType);
    if (!button) {
        // Nothing to teach on: the step ends rather than hold the player.
        eng::Log::Warning(std::string(NoButtonText) + profile::EnumName(currentType));
        _button = {};
        // Ending is scheduled and not called directly, so the step's callback is not sent from
        // within InitTutorial.
        eng::Tweens::DelayedCall(0, [this] { FinishActions(); }).SetTarget(this);
        return;
    }
    _button = button;
    auto* handler = button->AddComponent<PowerUpActionsHandler>();
    // Init hooks up the press before callBackAction is set further down; until then Report drops
    // what arrives, so nothing reaches a tutorial that is half set up.
    handler->Init(currentType);
    powerUpActionsHandler = handler;

    eng::GameObject* demo = MakeDemonstration(currentType);

    // The button draws and takes touches above the shield.
    eng::Canvas* canvas = button->GetComponent<eng::Canvas>();
    // Recorded so that cleanup destroys a canvas added here, but merely moves one that the button
    // already had back to the "UI" layer.
    _addedButtonCanvas = canvas == nullptr;
    if (!canvas) {
        canvas = button->AddComponent<eng::Canvas>();
    }
    _buttonCanvas = canvas;
    targetElementRaycaster = button->AddComponent<eng::GraphicRaycaster>();

    HandStartPosition = {-60, -41, 0};
    demo->transform().SetAsFirstSibling();

    originalPowerUpTransform = button->parent();
    // The slot, the button's parent, gives the starting point; a button without a parent uses its
    // own position. With the slot at (4, -3) the arrows start at (3, -3) and the carrier at (4,
    // -3), both with z 0. ResetMainAnimation returns to these points on each pass.
    const eng::Vec3 slot = button->parent() ? button->parent()->transform().position() : button->transform().position();
    arrowsStartPosition = {slot.x - 1, slot.y, 0};
    HandWithPowerUpStartPosition = {slot.x, slot.y, 0};

    // The handler lives on the button and can outlast the tutorial, so the callback holds a handle
    // and does nothing once the tutorial has gone.
    handler->callBackAction = [self = eng::Handle<BasePowerUpsTutorial>(this)](CallbackType type) {
        if (BasePowerUpsTutorial* t = self.Get()) {
            t->PowerUpCallbackHandler(type);
        }
    };

    // Without a canvas there is no shield, and the demonstration runs without one; later uses of
    // raycastBlocker therefore test for null.
    if (eng::GameObject* ui = UiCanvas()) {
        GameManager* gm = GameManager::Instance();
        rw::core::UIPrefabCache* cache =
            gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
        std::shared_ptr<const eng::Template> blocker = cache ? cache->Load(RaycastBlockerName) : nullptr;
        eng::GameObject* shield = blocker ? eng::Templates::Instantiate(*blocker, ui) : nullptr;
        if (!shield) {
            shield = eng::Engine::Current().CreateGameObject(RaycastBlockerName, ui);
            auto* rect = shield->AddComponent<eng::RectTransform>();
            // Anchors at opposite corners with a zero size delta stretch the shield over its whole
            // parent. The image has alpha 0: it is there to catch touches, not to be seen.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            shield->AddComponent<eng::UiImage>()->color = {0, 0, 0, 0};
        }
        // A shield from the template may lack these parts. It needs a canvas for
        // SetOrderOfCanvasObjects to sort it below the button, and a raycaster to take touches on
        // that canvas.
        if (!shield->GetComponent<eng::Canvas>()) {
            shield->AddComponent<eng::Canvas>();
        }
        if (!shield->GetComponent<eng::GraphicRaycaster>()) {
            shield->AddComponent<eng::GraphicRaycaster>();
        }
        raycastBlocker = shield;
        // The shield stays off until the first pass turns it on, as do the objects that
        // SetElementsState hides below.
        shield->SetActive(false);
    }

    SetElementsState(false);
    Invoke("StartActions", 0);
}

eng::Canvas* BasePowerUpsTutorial::ShieldCanvas() const {
    eng::GameObject* shield = raycastBlocker.Get();
    return shield ? shield->GetComponent<eng::Canvas>() : nullptr;
}

// Raising a canvas sets the tutorial layer and the order. Lowering only changes the layer name
// back, so order has no effect when state is false; a null canvas is ignored.
void BasePowerUpsTutorial::SetOrderOfCanvasObjects(eng::Canvas* canvas, bool state, int order) {
    if (!canvas) {
        return;
    }
    if (state) {
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "UITutorials";
        canvas->sortingOrder = order;
    } else {
        canvas->sortingLayerName = "UI";
    }
}

// Despite the list's name, these objects are shown while the demonstration plays: StartActions
// passes true, InitTutorial and StopAnimation pass false.
void BasePowerUpsTutorial::SetElementsState(bool state) {
    for (const auto& object : gameObjectsToDisable) {
        SetActive(object, state);
    }
}

void BasePowerUpsTutorial::StartActions() {
    // A late timer or report can still arrive after the end; this test keeps it from starting the
    // show again.
    if (_finished) {
        return;
    }
    // With playingTimes 3, three calls each play a pass and the fourth finishes the tutorial.
    // StopAnimation sets the count back to 0, so a returned power-up gets the full number of
    // passes again.
    if (currentPlayingTimes >= playingTimes) {
        FinishActions();
        return;
    }
    ++currentPlayingTimes;
    // Timers left from an earlier pass would otherwise hide the picture or start another pass in
    // the middle of this one.
    KillPassTweens();
    SetElementsState(true);
    if (eng::GameObject* shield = raycastBlocker.Get()) {
        shield->SetActive(true);
    }
    if (eng::Canvas* shieldCanvas = ShieldCanvas()) {
        // StopAnimation disables the canvas as well as the object, so a restart has to turn both
        // on again.
        shieldCanvas->SetEnabled(true);
        SetOrderOfCanvasObjects(shieldCanvas, true, ShieldOrder);
    }
    SetOrderOfCanvasObjects(_buttonCanvas.Get(), true, ButtonOrder);

    // The carrier and the hand go back to their starts before any new tween is set up, so each
    // pass begins at the slot.
    ResetMainAnimation();
    if (eng::UiImage* hand = ImageOf(HandRect)) {
        eng::Handle<eng::UiImage> image(hand);
        const float from = hand->color.a;
        // The fade takes only the share of HandFadeTime that is left: from alpha 0.4 it lasts 0.6
        // of it. Its target is the hand, so StopAnimation's kill on the hand stops it.
        eng::Tweens::Value(from, 1.0f, HandFadeTime * (1 - from), [image](float a) {
            if (eng::UiImage* i = image.Get()) {
                i->color.a = a;
            }
        }).SetTarget(HandRect);
    }
    // Undoes the end of the previous pass, which hid the picture.
    SetActive(powerUpPicture, true);
    SetActive(particlePowerUpEffect, false);
    // Two sweeps running at once would switch the same arrows against each other, so the old one
    // is stopped first.
    if (_arrowsRoutine) {
        StopCoroutine(_arrowsRoutine);
    }
    _arrowsRoutine = StartCoroutine(StartArrowsAnimation());

    if (eng::GameObject* carrier = HandWithPowerUp.Get()) {
        eng::Handle<eng::GameObject> carrierHandle(carrier);
        eng::Handle<BasePowerUpsTutorial> self(this);
        // The wait belongs to the carrier, so a press that comes before the move starts cancels it
        // through StopAnimation's kill on the carrier. When the move ends, OnCarrierArrived takes
        // the pass further.
        eng::Tweens::DelayedCall(CarrierStartDelay, [carrierHandle, self] {
            eng::GameObject* c = carrierHandle.Get();
            if (!c) {
                return;
            }
            eng::Tweens::Move(c->transform(), {0, 0, 0}, CarrierMoveTime)
                .SetEase(eng::Ease::OutSine)
                .OnComplete([self] {
                    if (BasePowerUpsTutorial* t = self.Get()) {
                        t->OnCarrierArrived();
                    }
                });
        }).SetTarget(carrier);
    }
}

// Second half of a pass, timed from the carrier's arrival: the effect comes on, the picture goes
// off, the hand slides aside and fades, and then the next pass starts. The timers are kept in
// _passTweens so that a press or a restart can cancel them together.
void BasePowerUpsTutorial::OnCarrierArrived() {
    eng::Handle<eng::GameObject> effect = particlePowerUpEffect;
    eng::Handle<eng::GameObject> picture = powerUpPicture;
    _passTweens.push_back(eng::Tweens::DelayedCall(EffectDelay, [effect] { SetActive(effect, true); }).SetTarget(this));
    _passTweens.push_back(
        eng::Tweens::DelayedCall(PictureHideDelay, [picture] { SetActive(picture, false); }).SetTarget(this));
    if (eng::GameObject* hand = HandRect.Get()) {
        eng::Handle<eng::GameObject> handHandle(hand);
        eng::Tweens::MoveLocalX(hand->transform(), hand->transform().localPosition.x - HandSlideDistance, HandSlideTime)
            .OnComplete([handHandle] {
                // The hand is looked up again after the slide, since it may have been destroyed
                // meanwhile; without its image there is nothing to fade.
                eng::GameObject* h = handHandle.Get();
                eng::UiImage* image = h ? h->GetComponent<eng::UiImage>() : nullptr;
                if (!image) {
                    return;
                }
                eng::Handle<eng::UiImage> imageHandle(image);
                eng::Tweens::Value(image->color.a, 0.0f, HandFadeTime, [imageHandle](float a) {
                    if (eng::UiImage* i = imageHandle.Get()) {
                        i->color.a = a;
                    }
                }).SetTarget(h);
            });
    }
    eng::Handle<BasePowerUpsTutorial> self(this);
    _passTweens.push_back(eng::Tweens::DelayedCall(NextPassDelay, [self] {
                              BasePowerUpsTutorial* t = self.Get();
                              if (!t) {
                                  return;
                              }
                              SetActive(t->particlePowerUpEffect, false);
                              if (t->_arrowsRoutine) {
                                  t->StopCoroutine(t->_arrowsRoutine);
                              }
                              // StartActions decides whether another pass follows or the tutorial
                              // ends, so the pass limit is tested in one place.
                              t->StartActions();
                          }).SetTarget(this));
}

void BasePowerUpsTutorial::KillPassTweens() {
    for (const eng::Tween& tween : _passTweens) {
        tween.Kill();
    }
    _passTweens.clear();
}

void BasePowerUpsTutorial::ResetMainAnimation() {
    ResetArrowsAnimation();
    if (eng::GameObject* carrier = HandWithPowerUp.Get()) {
        carrier->transform().SetPosition(HandWithPowerUpStartPosition);
    }
    if (eng::GameObject* hand = HandRect.Get()) {
        // The hand is placed in local coordinates and the carrier in world ones: a hand beneath
        // the carrier keeps its offset while it is carried along.
        hand->transform().localPosition = HandStartPosition;
    }
}

void BasePowerUpsTutorial::ResetArrowsAnimation() {
    if (eng::GameObject* container = arrowsContainer.Get()) {
        container->transform().SetPosition(arrowsStartPosition);
    }
    for (const auto& arrow : arrows) {
        SetActive(arrow, false);
    }
}

eng::Routine BasePowerUpsTutorial::StartArrowsAnimation() {
    ResetArrowsAnimation();
    for (int sweep = 0; sweep < ArrowSweeps; ++sweep) {
        // Each sweep lights the arrows one after another and then puts them out in the same order,
        // so three arrows take six waits of ArrowStepTime. The loop keeps its place in the list
        // across those waits, so arrows must not be added or removed while the routine runs.
        for (const auto& arrow : arrows) {
            SetActive(arrow, true);
            co_await eng::WaitSeconds{ArrowStepTime};
        }
        for (const auto& arrow : arrows) {
            SetActive(arrow, false);
            co_await eng::WaitSeconds{ArrowStepTime};
        }
        if (eng::GameObject* container = arrowsContainer.Get()) {
            eng::Transform& t = container->transform();
            // The shift adds up: after two sweeps the container stands two offsets from its start,
            // until ResetArrowsAnimation puts it back.
            t.SetPosition(t.position() - arrowsDirectionOffset);
        }
    }
    co_await eng::NextFrame{};
}

// A press stops the demonstration so that the player can act, a use ends the tutorial, and a
// return without use starts it again from the first pass. Reports after the end are ignored.
void BasePowerUpsTutorial::PowerUpCallbackHandler(CallbackType callbackType) {
    if (_finished) {
        return;
    }
    switch (callbackType) {
    case CallbackType::Activated:
        StopAnimation();
        return;
    case CallbackType::Used:
        FinishActions();
        return;
    case CallbackType::Returned:
        StartActions();
        return;
    }
}

// Stops the show without ending the tutorial: _finished stays as it is, so StartActions can begin
// again. The button's canvas stays raised, as only RemoveAddedParts restores it.
void BasePowerUpsTutorial::StopAnimation() {
    currentPlayingTimes = 0;
    // A press can come before the first pass has begun; without this the scheduled StartActions
    // would still run after it.
    CancelInvoke("StartActions");
    if (HandWithPowerUp) {
        eng::Tweens::Kill(HandWithPowerUp);
    }
    if (HandRect) {
        eng::Tweens::Kill(HandRect);
    }
    KillPassTweens();
    if (_arrowsRoutine) {
        StopCoroutine(_arrowsRoutine);
    }
    _arrowsRoutine = {};
    if (eng::Canvas* shieldCanvas = ShieldCanvas()) {
        SetOrderOfCanvasObjects(shieldCanvas, false, 0);
        shieldCanvas->SetEnabled(false);
    }
    // With the shield off, the rest of the canvas is no longer covered while the player uses the
    // power-up.
    if (eng::GameObject* shield = raycastBlocker.Get()) {
        shield->SetActive(false);
    }
    SetElementsState(false);
}

void BasePowerUpsTutorial::FinishActions() {
    if (_finished) {
        return;
    }
    StopAnimation();
    StopAllCoroutines();
    // Set before the callback, because the receiver may call back into the tutorial; a nested
    // FinishActions then returns at once and the step is reported a single time. The added parts
    // go last, after the step has been told.
    _finished = true;
    SendCallback();
    RemoveAddedParts();
}

void BasePowerUpsTutorial::RemoveAddedParts() {
    eng::Engine& engine = eng::Engine::Current();
    if (PowerUpActionsHandler* handler = powerUpActionsHandler.Get()) {
        // Cleared before the destroy, so a report that still comes through the handler goes
        // nowhere.
        handler->callBackAction = nullptr;
        engine.Destroy(handler);
    }
    powerUpActionsHandler = {};
    if (eng::GameObject* shield = raycastBlocker.Get()) {
        engine.Destroy(shield);
    }
    raycastBlocker = {};
    if (eng::GraphicRaycaster* raycaster = targetElementRaycaster.Get()) {
        engine.Destroy(raycaster);
    }
    targetElementRaycaster = {};
    if (eng::Canvas* canvas = _buttonCanvas.Get()) {
        // Only a canvas added by InitTutorial is destroyed. One that the button had before is kept
        // and goes back to the "UI" layer, since the button needs it after the tutorial.
        if (_addedButtonCanvas) {
            engine.Destroy(canvas);
        } else {
            SetOrderOfCanvasObjects(canvas, false, 0);
        }
    }
    _buttonCanvas = {};
    _addedButtonCanvas = false;
}

// Ends the tutorial from outside by its registered name: the entry that matches the current
// power-up leaves the director's queue first, and FinishActions then sends the callback. Without a
// director only the finish takes place.
void BasePowerUpsTutorial::CompleteTutorial() {
    GameManager* gm = GameManager::Instance();
    MainTutorialsManager* director = gm && gm->projectHelper ? gm->projectHelper->tutorialsManager.Get() : nullptr;
    if (director) {
        director->RemoveTutorialFromQueue(
            currentType == PowerUpType::Bomb ? TutorialNames::TUTORIAL_7 : TutorialNames::TUTORIAL_9, true);
    }
    FinishActions();
}

void RegisterPowerUpTutorialComponents(eng::ComponentTypeRegistry& registry) {
    // These strings are the names under which the type and its fields can be set from outside, so
    // renaming a member must not change them. The two Reference entries append to their lists, and
    // arrows given that way make BindParts skip the container's children.
    registry.Register<BasePowerUpsTutorial>("BasePowerUpsTutorial")
        .Property("HandRect", &BasePowerUpsTutorial::HandRect)
        .Property("HandWithPowerUp", &BasePowerUpsTutorial::HandWithPowerUp)
        .Property("bomb", &BasePowerUpsTutorial::bomb)
        .Property("lighting", &BasePowerUpsTutorial::lighting)
        .Reference("arrows",
                   [](BasePowerUpsTutorial& t, eng::GameObject& target) { t.arrows.emplace_back(&target); })
        .Property("arrowsContainer", &BasePowerUpsTutorial::arrowsContainer)
        .Property("arrowsDirectionOffset", &BasePowerUpsTutorial::arrowsDirectionOffset)
        .Reference("gameObjectsToDisable",
                   [](BasePowerUpsTutorial& t, eng::GameObject& target) {
                       t.gameObjectsToDisable.emplace_back(&target);
                   })
        .Property("playingTimes", &BasePowerUpsTutorial::playingTimes);
}

} // namespace rw::tutorials
