/*
 * Shows the play-next hint: an arrow at the button, a bubble with a close button and, at level 2,
 * a dimmed interface with this object raised in its own layer. A show event runs InitArrow and
 * then InitPlayNextHint, in that order because the bubble depends on whether the arrow is showing.
 * The bubble's delay and fades are tweens targeted at the bubble object, so killing that target
 * cancels whatever is pending. Each way of hiding the bubble goes through HintButtonOnClick, which
 * also lifts the dimming.
 */
#include "castles/effects/ButtonPlayNextArrowScript.h"

#include "castles/effects/ArrowsManager.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "profile/UserData.h"
#include "tutorials/ArrowScript.h"
#include "ui/UIFader.h"

namespace rw::castles {

namespace {

namespace Keys = rw::core::EventKeys;
using rw::core::EventManager;
using rw::core::GameManager;
using rw::core::MethodContainer;

GameManager* LiveRoot() {
    return GameManager::IsQuitting() ? nullptr : GameManager::Instance();
}

// Without a game manager the level is 0, which keeps the level 2 block from starting.
int PlayerLevel() {
    GameManager* gm = LiveRoot();
    return gm ? gm->Player().CurrentLevelNumber : 0;
}

} // namespace

ButtonPlayNextArrowScript::ButtonPlayNextArrowScript() {
    // The bubble is a button itself and has a close button: both fade it out.
    RegisterCall("PlayNextHintOnClick", [this] { HintButtonOnClick(); });
    RegisterCall("HintCloseButtonOnClick", [this] { HintButtonOnClick(); });
}

void ButtonPlayNextArrowScript::Awake() {
    EventManager::OnArrowShowNeeded += MethodContainer(this, &ButtonPlayNextArrowScript::OnArrowShowNeeded);
    EventManager::OnArrowShowingFinished +=
        MethodContainer(this, &ButtonPlayNextArrowScript::OnArrowShowingFinished);
    EventManager::OnShownClickCatchers += MethodContainer(this, &ButtonPlayNextArrowScript::HidePlayNextArrow);
    EventManager::OnHiddenClickCatchers += MethodContainer(this, &ButtonPlayNextArrowScript::ShowPlayNextArrow);
}

void ButtonPlayNextArrowScript::OnDestroy() {
    EventManager::OnArrowShowNeeded -= MethodContainer(this, &ButtonPlayNextArrowScript::OnArrowShowNeeded);
    EventManager::OnArrowShowingFinished -=
        MethodContainer(this, &ButtonPlayNextArrowScript::OnArrowShowingFinished);
    EventManager::OnShownClickCatchers -= MethodContainer(this, &ButtonPlayNextArrowScript::HidePlayNextArrow);
    EventManager::OnHiddenClickCatchers -= MethodContainer(this, &ButtonPlayNextArrowScript::ShowPlayNextArrow);
    // The bubble may outlive this component, so its pending tweens are cancelled here.
    if (eng::GameObject* hint = PlayNextHint.Get()) {
        eng::Tweens::Kill(hint);
    }
    // The click block is shared by the whole game; left set, it would outlast the hint that asked
    // for it.
    ReleaseBlock();
}

float ButtonPlayNextArrowScript::WorldPerCanvasUnit() const {
    // The arrow is placed in world units; on a camera canvas one canvas unit is far less than
    // one world unit, so the offsets (canvas units) are scaled by the canvas's own scale.
    const eng::GameObject* target = button.Get();
    // At a scale of 0.01 an offset of 50 canvas units becomes 0.5 world units.
    return target ? target->transform().lossyScale().y : 1.0f;
}

bool ButtonPlayNextArrowScript::ArrowShowing() const {
    const rw::tutorials::ArrowScript* arrow = arrowScript.Get();
    return arrow && arrow->isShowing;
}

void ButtonPlayNextArrowScript::OnArrowShowNeeded(const rw::core::EventDataPtr& e) {
    if (!e || !e->Has(Keys::priority) || PlayerLevel() > MAX_LEVEL_ARROW) {
        return;
    }
    if (e->Get<int>(Keys::priority) != 3) {
        return;
    }
    InitArrow();
    InitPlayNextHint();
}

void ButtonPlayNextArrowScript::InitArrow() {
    rw::tutorials::ArrowScript* arrow = arrowScript.Get();
    // Tested again at show time, because an affordable upgrade goes before the play-next hint. The
    // finish event carries no data and so no stopArrows, which lets the manager choose again at
    // once.
    if (ArrowsManager::CheckAvailableUpgrades()) {
        if (arrow) {
            arrow->HideArrowAsSimple();
        }
        EventManager::Current().CallOnArrowShowingFinished(nullptr);
        return;
    }
    if (arrow) {
        // The arrow's object may have been inactive, so it is switched on before the arrow is
        // asked to show.
        arrow->gameObject().SetActive(true);
        arrow->ShowArrowAsSimple(rw::core::UIConsts::ArrowType::Down, button.Get(), ARROW_OFFSET * WorldPerCanvasUnit());
    }
}

// Above the level limit, or under the donkey's pop-up, the bubble is left as it is. Otherwise it
// follows the arrow: shown with it, faded out without it.
void ButtonPlayNextArrowScript::InitPlayNextHint() {
    if (PlayerLevel() > MAX_LEVEL_HINT ||
        rw::core::GameFlow::CurrentActivePopUp() == rw::core::UIConsts::POP_UP_ID::DONKEY_STATE_CHANGED_POP_UP) {
        return;
    }
    if (ArrowShowing()) {
        ShowHintButton();
    } else {
        HintButtonOnClick();
    }
}

void ButtonPlayNextArrowScript::ShowHintButton() {
    eng::GameObject* hint = PlayNextHint.Get();
    if (!hint) {
        return;
    }
    // A fade-out still running would put the bubble away under its new appearance.
    eng::Tweens::Kill(hint);
    hint->SetActive(true);
    // The callback runs after a delay, when this component may be gone, so it holds a handle
    // instead of the bare pointer.
    const eng::Handle<ButtonPlayNextArrowScript> self(this);
    eng::Tweens::DelayedCall(HINT_DELAY, [self] {
        ButtonPlayNextArrowScript* script = self.Get();
        eng::GameObject* target = script ? script->button.Get() : nullptr;
        eng::GameObject* bubble = script ? script->PlayNextHint.Get() : nullptr;
        if (!target || !bubble) {
            return;
        }
        // Read after the delay, so the bubble goes where the button is by then.
        eng::Vec3 at = target->transform().position();
        at.y += HINT_RAISE * script->WorldPerCanvasUnit();
        bubble->transform().SetPosition(at);
        script->FadeHint(1.0f, false);
    }).SetTarget(hint);
    // The block starts at once, while the bubble is still waiting for its delay.
    if (PlayerLevel() == 2) {
        // Block must follow, because ReleaseBlock clears this flag only while _blocking is set.
        GameManager::ButtonsClickBlock() = true;
        Block();
    }
}

// A second call while blocking does nothing; it would otherwise create a second shade and lose the
// handle to the first.
void ButtonPlayNextArrowScript::Block() {
    if (_blocking) {
        return;
    }
    _blocking = true;
    // The dimming covers the interface the holder belongs to: the outermost canvas above it.
    eng::GameObject* root = nullptr;
    // The walk goes on to the top, and each canvas found replaces the one before, so the last is
    // the outermost.
    for (eng::GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<eng::Canvas>()) {
            root = o;
        }
    }
    // Without a canvas or the template there is no dimming, but the block still counts and the
    // holder is still raised.
    if (eng::GameObject* shade = root ? eng::Templates::Instantiate(FaderTemplate, root) : nullptr) {
        _fader = shade;
        _faderLayer = rw::tutorials::LiftedElement::Raise(*shade, rw::tutorials::DimmingOrder, true);
        if (auto* fader = shade->GetComponent<rw::ui::UIFader>()) {
            fader->Show();
        }
    }
    // The returned layer record is kept, since ReleaseBlock needs it to put the holder back.
    _holderLayer = rw::tutorials::LiftedElement::Raise(gameObject(), rw::tutorials::ElementOrder, true);
}

// Undoes Block. The early return lets each hiding path call it freely and leaves alone a click
// block that this hint did not set.
void ButtonPlayNextArrowScript::ReleaseBlock() {
    if (!_blocking) {
        return;
    }
    _blocking = false;
    GameManager::ButtonsClickBlock() = false;
    _holderLayer.Lower();
    _faderLayer.Lower();
    if (eng::GameObject* shade = _fader.Get()) {
        if (auto* fader = shade->GetComponent<rw::ui::UIFader>()) {
            // With a fader the shade is told to hide; without one it is destroyed straight away.
            // The handle is dropped in both cases, so the next Block makes a new shade.
            fader->Hide();
        } else {
            eng::Engine::Current().Destroy(shade);
        }
    }
    _fader.Reset();
}

// Besides answering the two clicks, this is the common way to put the bubble away from code.
void ButtonPlayNextArrowScript::HintButtonOnClick() {
    ReleaseBlock();
    FadeHint(0.0f, true);
}

// Starts from the current alpha, so a fade interrupted at 0.4 goes on from 0.4 without a jump. It
// does nothing unless both the bubble and its canvas group are set.
void ButtonPlayNextArrowScript::FadeHint(float to, bool deactivateAtEnd) {
    eng::GameObject* hint = PlayNextHint.Get();
    eng::CanvasGroup* group = canvasGroup.Get();
    if (!hint || !group) {
        return;
    }
    // One fade at a time; a fade-out also cancels an appearance still waiting for its delay.
    eng::Tweens::Kill(hint);
    const eng::Handle<eng::CanvasGroup> target(group);
    const eng::Handle<eng::GameObject> bubble(hint);
    eng::Tweens::Value<float>(group->alpha, to, HINT_FADE_TIME,
                              [target](float a) {
                                  if (eng::CanvasGroup* g = target.Get()) {
                                      g->alpha = a;
                                  }
                              })
        .SetTarget(hint)
        .OnComplete([bubble, deactivateAtEnd] {
            // The bubble is switched off only once it has faded, and only for a fade-out.
            if (eng::GameObject* b = bubble.Get(); b && deactivateAtEnd) {
                b->SetActive(false);
            }
        });
}

void ButtonPlayNextArrowScript::OnArrowShowingFinished(const rw::core::EventDataPtr& e) {
    // The finish that InitArrow raises without data stops here, so it does not come back to hide
    // the arrow a second time.
    if (!e || !e->Has(Keys::destroyPlayNextArrow)) {
        return;
    }
    GameManager* gm = LiveRoot();
    // A missing game manager or GameFlow counts as no window open.
    const bool noWindow = !gm || !gm->GameFlow || gm->GameFlow->openedWindowsList.empty();
    if (noWindow && ArrowsManager::CheckAvailableUpgrades()) {
        if (rw::tutorials::ArrowScript* arrow = arrowScript.Get()) {
            arrow->HideArrowAsSimple();
        }
        HintButtonOnClick();
    }
}

// Only the arrow's picture is switched off and HideArrowAsSimple is not called, so
// ShowPlayNextArrow can bring the arrow back by switching the picture on.
void ButtonPlayNextArrowScript::HidePlayNextArrow(const rw::core::EventDataPtr&) {
    rw::tutorials::ArrowScript* arrow = arrowScript.Get();
    if (!arrow) {
        return;
    }
    if (eng::GameObject* picture = arrow->ArrowObj.Get()) {
        picture->SetActive(false);
    }
    // Needed even though the bubble is switched off right after: it lifts the block and cancels an
    // appearance still waiting.
    HintButtonOnClick();
    if (eng::GameObject* hint = PlayNextHint.Get()) {
        hint->SetActive(false);
    }
}

void ButtonPlayNextArrowScript::ShowPlayNextArrow(const rw::core::EventDataPtr&) {
    rw::tutorials::ArrowScript* arrow = arrowScript.Get();
    if (!arrow) {
        return;
    }
    if (eng::GameObject* picture = arrow->ArrowObj.Get()) {
        picture->SetActive(true);
    }
    // Goes through the level, pop-up and arrow tests again, so the bubble returns only if the
    // arrow still counts as showing.
    InitPlayNextHint();
}

// Names the type and its layout links for templates; the block, shade and layer members are
// run-time state and stay out.
void RegisterPlayNextArrowComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<ButtonPlayNextArrowScript>("ButtonPlayNextArrowScript")
        .Property("button", &ButtonPlayNextArrowScript::button)
        .Property("arrowScript", &ButtonPlayNextArrowScript::arrowScript)
        .Property("PlayNextHint", &ButtonPlayNextArrowScript::PlayNextHint)
        .Property("playNextHintText", &ButtonPlayNextArrowScript::playNextHintText)
        .Property("canvasGroup", &ButtonPlayNextArrowScript::canvasGroup)
        .Property("hintCloseButton", &ButtonPlayNextArrowScript::hintCloseButton);
}

} // namespace rw::castles
