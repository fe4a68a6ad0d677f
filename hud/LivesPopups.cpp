/*
 * Runs three small HUD pieces: an amount label that rises and vanishes, a tooltip that opens and
 * closes on pointer input, and a timed effect. They dim through a CanvasGroup, which GroupOf finds
 * or adds and FadeGroup animates. The tooltip keeps its state in IsShowing, _canClose and _isOver,
 * which Update reads each frame to decide on closing. The label and the tooltip take their group
 * in Awake, so it must have run before their fades start.
 */
#include "hud/LivesPopups.h"

#include <algorithm>

#include "core/Localer.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"

namespace rw::hud {

namespace {

eng::CanvasGroup* GroupOf(eng::GameObject& object) {
    auto* group = object.GetComponent<eng::CanvasGroup>();
    return group ? group : object.AddComponent<eng::CanvasGroup>();
}

// The primary pointer button, or a touch, was released in this frame.
bool PointerReleased() {
    // Button 0 and touches are both checked, and any touch that ended counts, not just the first
    // finger.
    const eng::Input& input = eng::Engine::Current().input();
    if (input.GetMouseButtonUp(0)) {
        return true;
    }
    return std::any_of(input.touches().begin(), input.touches().end(),
                       [](const eng::Touch& t) { return t.phase == eng::TouchPhase::Ended; });
}

void FadeGroup(eng::CanvasGroup* group, float from, float to, float time) {
    if (!group) {
        return;
    }
    // The tween looks the group up through the handle on each step, so a group destroyed in
    // mid-fade is skipped instead of written to.
    const eng::Handle<eng::CanvasGroup> handle = group;
    eng::Tweens::Value(from, to, time, [handle](float a) {
        if (eng::CanvasGroup* g = handle.Get()) {
            g->alpha = a;
        }
    }).SetTarget(&group->gameObject());
}

} // namespace

// --- HeartDockPlusPopup

std::string HeartDockPlusPopup::AmountText(int amount) {
    return amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount);
}

void HeartDockPlusPopup::Awake() {
    if (!CounterText) {
        CounterText = gameObject().GetComponentInChildren<eng::Text>();
    }
    _group = GroupOf(gameObject());
}

void HeartDockPlusPopup::Start() {
    if (eng::Text* text = CounterText.Get()) {
        // Only the label's alpha is cleared; Animate reads it as the starting point of the
        // fade-in.
        text->color.a = 0;
    }
}

void HeartDockPlusPopup::SetAmount(int amount) {
    if (eng::Text* text = CounterText.Get()) {
        text->text = AmountText(amount);
    }
}

void HeartDockPlusPopup::StartAnimation() {
    StartCoroutine(Animate());
}

// The label fades in over 0.5 s while it rises to y 20 over 2 s. At 2 s the whole group fades for
// 0.5 s, and at 3 s the object is destroyed, half a second after it became invisible.
eng::Routine HeartDockPlusPopup::Animate() {
    if (eng::Text* text = CounterText.Get()) {
        const eng::Handle<eng::Text> label = text;
        eng::Tweens::Value(text->color.a, 1.0f, TextFadeTime, [label](float a) {
            if (eng::Text* t = label.Get()) {
                t->color.a = a;
            }
        }).SetTarget(&text->gameObject());
        eng::Tweens::MoveLocalY(text->transform(), RiseY, RiseTime);
    }
    co_await eng::WaitSeconds{HoldTime};
    FadeGroup(_group.Get(), 1.0f, 0.0f, GroupFadeTime);
    co_await eng::WaitSeconds{DestroyDelay};
    eng::Engine::Current().Destroy(&gameObject());
}

// --- LivesFeatherPopup

LivesFeatherPopup::LivesFeatherPopup() {
    // ShowPopup and ShowForce schedule SetCanClose by this string, so the two spellings have to
    // stay equal.
    RegisterCall("SetCanClose", [this] { SetCanClose(); });
    RegisterCall("OnEnterPopup", [this] { OnEnterPopup(); });
    RegisterCall("OnExitPopup", [this] { OnExitPopup(); });
}

void LivesFeatherPopup::Awake() {
    InitPopup();
}

void LivesFeatherPopup::InitPopup() {
    if (eng::GameObject* button = gameObject().FindChild("FeatherButton")) {
        _button = button->GetComponent<eng::Button>();
    }
    _group = GroupOf(gameObject());
}

void LivesFeatherPopup::ReInit() {
    if (eng::GameObject* label = gameObject().FindChild("Text")) {
        if (auto* text = label->GetComponent<eng::Text>()) {
            text->text = core::Localer::GetText(TextId);
        }
    }
}

// SHOW_HIDE_SPEED is the seconds a full fade takes, so a partial fade is shorter: from 0 to 1
// lasts 0.2 s, from 0.5 to 1 only 0.1 s. A missing group counts as alpha 0.
float LivesFeatherPopup::FadeTime(float target) const {
    const float a = _group ? _group->alpha : 0.0f;
    return std::abs(target - a) * SHOW_HIDE_SPEED;
}

void LivesFeatherPopup::FadeTo(float target) {
    eng::CanvasGroup* group = _group.Get();
    if (!group) {
        return;
    }
    FadeGroup(group, group->alpha, target, FadeTime(target));
}

void LivesFeatherPopup::ShowPopup() {
    // The closing delay restarts before the IsShowing test, so showing an open tooltip again also
    // gives the new tap its 0.05 s.
    CancelInvoke("SetCanClose");
    _canClose = false;
    Invoke("SetCanClose", CanCloseDelay);
    if (IsShowing) {
        return;
    }
    transform().localScale = {1, 1, 1};
    // A hide fade may still be running; without the kill, two tweens would write the same alpha.
    // FadeTo then continues from the alpha reached so far.
    eng::Tweens::Kill(&gameObject());
    IsShowing = true;
    if (eng::CanvasGroup* group = _group.Get()) {
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    FadeTo(1);
    ReInit();
}

void LivesFeatherPopup::HidePopup() {
    eng::Tweens::Kill(&gameObject());
    // Without a name this drops each pending call of the component, so a late SetCanClose cannot
    // arrive after the hide.
    CancelInvoke();
    IsShowing = false;
    if (eng::CanvasGroup* group = _group.Get()) {
        // Input is released at once, not at the end of the fade, so the vanishing tooltip does not
        // block what lies under it.
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    FadeTo(0);
}

// Sets the final alpha directly and has no early return for an open tooltip, so it also completes
// a show whose fade is half done.
void LivesFeatherPopup::ShowForce() {
    transform().localScale = {1, 1, 1};
    eng::Tweens::Kill(&gameObject());
    IsShowing = true;
    if (eng::CanvasGroup* group = _group.Get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    ReInit();
    _canClose = false;
    CancelInvoke("SetCanClose");
    Invoke("SetCanClose", CanCloseDelay);
}

void LivesFeatherPopup::HideForce() {
    eng::Tweens::Kill(&gameObject());
    IsShowing = false;
    if (eng::CanvasGroup* group = _group.Get()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
}

void LivesFeatherPopup::Update() {
    // A release over the tooltip is left to its own contents, since _isOver is set and cleared by
    // the enter and exit calls.
    if (IsShowing && _canClose && !_isOver && PointerReleased()) {
        HidePopup();
    }
}

// --- PhoenixFeatherEffect

PhoenixFeatherEffect::PhoenixFeatherEffect() {
    RegisterCall("HideEffect", [this] { HideEffect(); });
}

void PhoenixFeatherEffect::Start() {
    gameObject().SetName(ObjectName);
    transform().localScale = {0, 0, 1};
    eng::Tweens::Scale(transform(), eng::Vec3{1, 1, 1}, GrowTime);
    if (!Group) {
        Group = GroupOf(gameObject());
    }
    Group->alpha = 0;
    FadeGroup(Group.Get(), 0.0f, 1.0f, FadeInTime);
    Invoke("HideEffect", HideDelay);
    core::MusicManager::playSingleSound(Sound);
}

// With the constants given, hiding begins 2.5 s after Start, the fade takes 0.5 s and the object
// goes 0.6 s after hiding began, about 3.1 s in all.
void PhoenixFeatherEffect::HideEffect() {
    if (eng::CanvasGroup* group = Group.Get()) {
        FadeGroup(group, group->alpha, 0.0f, FadeOutTime);
    }
    eng::GameObject* self = &gameObject();
    // The callback holds a plain pointer, so the delayed call has to stay bound to the object it
    // destroys.
    eng::Tweens::DelayedCall(DestroyDelay, [self] { eng::Engine::Current().Destroy(self); }).SetTarget(self);
}

void RegisterLivesComponents(eng::ComponentTypeRegistry& registry) {
    registry.Register<HeartDockPlusPopup>("HeartDockPlusPopup").Property("CounterText", &HeartDockPlusPopup::CounterText);
    // No property is listed because InitPopup finds the button by its child name.
    registry.Register<LivesFeatherPopup>("LivesFeatherPopup");
    registry.Register<LivesAskPopup>("LivesAskPopup");
    registry.Register<PhoenixFeatherEffect>("PhoenixFeatherEffect").Property("Group", &PhoenixFeatherEffect::Group);
    registry.Register<PopupTriggerHeartDock>("PopupTriggerHeartDock")
        .Property("templateVertical", &PopupTriggerHeartDock::templateVertical)
        .Property("objectVertical", &PopupTriggerHeartDock::objectVertical)
        .Property("TextIdVertical", &PopupTriggerHeartDock::TextIdVertical);
}

} // namespace rw::hud
