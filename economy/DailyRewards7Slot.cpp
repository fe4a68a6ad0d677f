/*
 * Takes one gift box from its set-up to its reward. InitSlot puts the box in its state for the
 * showing, and a tap on an openable box then sets off the lid, confetti, sounds and reward.
 * InitSlot must come first, because a tap does nothing without the window handle and the filled
 * mark. The tap claims the window and locks its buttons, then starts routines that run side by
 * side and are timed by their own waits. A missing template or template part just skips the step
 * that needs it.
 */
#include "economy/DailyRewards7Slot.h"

#include <cmath>
#include <functional>

#include "core/GameManager.h"
#include "core/ProjectCoreHelper.h"
#include "core/UIPrefabCache.h"
#include "economy/DailyReward7WindowUIController.h"
#include "economy/RewardArt.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserData.h"
#include "ui/WindowFlow.h"

namespace rw::economy {

namespace {

const eng::Color Greyed{1, 1, 1, 0.5f};
const eng::Color Normal{1, 1, 1, 1};

core::UIPrefabCache* Cache() {
    core::GameManager* gm = core::GameManager::Instance();
    return gm && gm->projectHelper ? gm->projectHelper->prefabCacheLoader.Get() : nullptr;
}

void ForEachImage(eng::GameObject& root, const std::function<void(eng::UiImage&)>& fn) {
    for (eng::UiImage* image : root.GetComponents<eng::UiImage>()) {
        fn(*image);
    }
    for (eng::GameObject* child : root.children()) {
        ForEachImage(*child, fn);
    }
}

} // namespace

DailyRewards7Slot::DailyRewards7Slot() {
    RegisterCall("ButtonSlotOnClick", [this] { ButtonSlotOnClick(); });
}

void DailyRewards7Slot::Awake() {
    BindParts();
}

// Fills only the handles that are still empty, so parts set beforehand are kept. InitSlot calls it
// as well as Awake, so a box initialised before it awakes still has its parts.
void DailyRewards7Slot::BindParts() {
    eng::GameObject& root = gameObject();
    auto image = [&root](const char* name) {
        eng::GameObject* o = root.FindChild(name);
        return eng::Handle<eng::UiImage>(o ? o->GetComponent<eng::UiImage>() : nullptr);
    };
    if (!Icon1) {
        Icon1 = image("Icon1");
    }
    if (!Icon2) {
        Icon2 = image("Icon2");
    }
    if (!Icon3) {
        Icon3 = image("Icon3");
    }
    if (!txtTopReward) {
        eng::GameObject* o = root.FindChild("TopReward");
        txtTopReward = o ? o->GetComponent<eng::Text>() : nullptr;
    }
    if (!giftBox) {
        giftBox = root.FindChild("GiftBox");
    }
}

eng::Button* DailyRewards7Slot::GetButton() {
    if (!button) {
        eng::GameObject* o = gameObject().FindChild("ButtonSlot");
        button = o ? o->GetComponent<eng::Button>() : nullptr;
    }
    return button.Get();
}

// Resets the box for a new showing. Grey is the base state and the others are laid over it: an
// opened box gets its lid moved but keeps its button off, while a box to fill is lit again by
// FillSlot. The opened list wins over fill, so with id 2 in openedRewardIDs slot 2 takes no taps
// even when fill is true.
void DailyRewards7Slot::InitSlot(DailyReward7WindowUIController* window, const profile::DailyReward& reward,
                                 int slotId, bool fill) {
    BindParts();
    _parentController = window;
    _dailyReward = reward;
    _slotId = slotId;
    _opening = false;
    _filled = false;
    // Sounds or a reward step still waiting from an earlier showing must not fire into this one.
    StopAllCoroutines();
    if (eng::GameObject* box = giftBox.Get()) {
        giftBoxTopElement = box->FindChild("top");
    }
    GreyOut();
    profile::UserData* player = window ? window->Player() : nullptr;
    bool opened = false;
    if (player) {
        for (int id : player->openedRewardIDs) {
            opened |= id == slotId;
        }
    }
    if (opened) {
        // With the animation off, triggers leave the lid open until FillSlot or GoToNormalState
        // switches it back on.
        _animationEnabled = false;
        SetLid(secondTopPositionOfGiftBox);
    } else if (fill) {
        FillSlot();
    }
    spawningItemStartPosition = {0, 0, 0};
    if (core::UIPrefabCache* cache = Cache()) {
        rewardItemTemplate = cache->Load(FlyingItemTemplateName);
    }
}

void DailyRewards7Slot::FillSlot() {
    _filled = true;
    _animationEnabled = true;
    if (eng::Button* b = GetButton()) {
        b->SetInteractable(true);
    }
    SetLid(firstTopPositionOfGiftBox);
    RestoreColor();
    CreateSunburst();
}

void DailyRewards7Slot::GreyOut() {
    if (eng::Button* b = GetButton()) {
        b->SetInteractable(false);
    }
    Tint(Greyed);
}

void DailyRewards7Slot::RestoreColor() {
    Tint(Normal);
}

// Replaces each image's whole colour, for the box and everything under it. The glow hangs under
// the slot, not under the box, so it is not tinted.
void DailyRewards7Slot::Tint(const eng::Color& color) {
    if (eng::GameObject* box = giftBox.Get()) {
        ForEachImage(*box, [&color](eng::UiImage& image) { image.color = color; });
    }
}

void DailyRewards7Slot::SetLid(eng::Vec3 position) {
    if (eng::GameObject* lid = giftBoxTopElement.Get()) {
        // A lid tween still running would write over the position set here.
        eng::Tweens::Kill(lid);
        eng::RectTransform::Of(*lid)->SetAnchoredPosition3D(position);
    }
}

void DailyRewards7Slot::CreateSunburst() {
    if (eng::Button* b = GetButton()) {
        b->gameObject().SetActive(true);
    }
    if (eng::Text* top = txtTopReward.Get()) {
        top->gameObject().SetActive(false);
    }
    // A glow that still lives is kept, so filling a box twice does not stack two. A template set
    // on the component is preferred to the cached one.
    if (!_sunburst) {
        std::shared_ptr<const eng::Template> glow = SunburstTemplate;
        if (!glow) {
            if (core::UIPrefabCache* cache = Cache()) {
                glow = cache->Load(GlowTemplateName);
            }
        }
        DailyReward7WindowUIController* window = _parentController.Get();
        const eng::ComponentTypeRegistry& registry = window && window->templateRegistry
                                                         ? *window->templateRegistry
                                                         : eng::ComponentTypeRegistry::Global();
        if (glow) {
            if (eng::GameObject* sunburst = eng::Templates::Instantiate(*glow, &gameObject(), registry)) {
                sunburst->transform().SetAsFirstSibling(); // behind the box
                sunburst->SetActive(true);
                // A slow turn, for as long as the glow lives.
                eng::Tweens::Rotate(sunburst->transform(), 360.0f, 12.0f).SetLoops(-1, eng::LoopType::Incremental);
                _sunburst = sunburst;
            }
        }
    }
    eng::Handle<DailyRewards7Slot> self(this);
    eng::Tweens::DelayedCall(BringToFrontDelay, [self] {
        if (DailyRewards7Slot* slot = self.Get()) {
            slot->transform().SetAsLastSibling();
        }
    }).SetTarget(&gameObject());
}

void DailyRewards7Slot::DestroySunburst() {
    if (eng::GameObject* sunburst = _sunburst.Get()) {
        eng::Engine::Current().Destroy(sunburst);
    }
    // Clearing the handle lets the next CreateSunburst build a new glow.
    _sunburst.Reset();
}

void DailyRewards7Slot::UpdateRewardIcons() {
    const profile::DailyRewardType kinds[3] = {_dailyReward.RewardType1, _dailyReward.RewardType2,
                                               _dailyReward.RewardType3};
    eng::Handle<eng::UiImage>* icons[3] = {&Icon1, &Icon2, &Icon3};
    for (int k = 0; k < 3; ++k) {
        eng::UiImage* icon = icons[k]->Get();
        if (!icon) {
            continue;
        }
        SetRewardIcon(*icon, kinds[k]);
        icon->gameObject().SetActive(false);
    }
}

// BeginOpening is asked last, so a box that is not filled or is already opening does not claim the
// window.
void DailyRewards7Slot::ButtonSlotOnClick() {
    DailyReward7WindowUIController* window = _parentController.Get();
    // The claim starts with the first tap: a second one, on this box or another, finds the
    // window busy with this opening and does nothing. (The button itself is already off here:
    // its tap switches it off before it calls.)
    if (!window || _opening || !_filled || !window->BeginOpening(_slotId)) {
        return;
    }
    _opening = true;
    // In front of the other boxes, so its confetti flies over them.
    transform().SetAsLastSibling();
    window->SetInteractable(false);
    if (eng::Button* close = window->FirstButton()) {
        close->SetInteractable(false);
    }
    if (eng::GameObject* sunburst = _sunburst.Get()) {
        eng::Tweens::Scale(sunburst->transform(), 0.0f, GlowFadeTime);
        window->DestroySunbursts();
    }
    UpdateRewardIcons();
    StartCoroutine(GiftAnimation());
    window->TurnOffInfoText();
    window->SetTicksValue(true);
    StartCoroutine(RewardAfterDelay());
}

// Runs through to co_return without waiting; the tweens and sound routines it starts carry the
// timing. The lid is triggered before the confetti is looked at, so it opens even without that
// template, while the firework sounds play only with it.
eng::Routine DailyRewards7Slot::GiftAnimation() {
    std::shared_ptr<const eng::Template> confetti;
    if (core::UIPrefabCache* cache = Cache()) {
        confetti = cache->Load(ConfettiTemplateName);
    }
    SetTrigger(ActivateOnceTrigger);
    if (confetti) {
        DailyReward7WindowUIController* window = _parentController.Get();
        const eng::ComponentTypeRegistry& registry = window && window->templateRegistry
                                                         ? *window->templateRegistry
                                                         : eng::ComponentTypeRegistry::Global();
        if (eng::GameObject* burst = eng::Templates::Instantiate(*confetti, &gameObject(), registry)) {
            eng::RectTransform::Of(*burst)->SetAnchoredPosition3D(spawningItemStartPosition);
            burst->SetActive(true);
            // Each piece flies out from the box and falls away; the burst goes once played.
            int k = 0;
            for (eng::GameObject* piece : burst->children()) {
                // Targets lie 0.6 radians apart on an ellipse centred 160 above the burst: piece 0
                // goes to (260, 160), piece 1 to about (215, 239). The fall is delayed by 0.8 s so
                // that it does not fight the outward move, and takes the other 2.2 s. Piece 0 thus
                // ends at y = 160 - 420 = -260 at 3 s, when the burst is destroyed.
                const float angle = 0.6f * static_cast<float>(k++);
                const eng::Vec3 to{260.0f * std::cos(angle), 160.0f + 140.0f * std::sin(angle), 0};
                eng::Tweens::MoveLocal(piece->transform(), to, 0.8f).SetEase(eng::Ease::OutCubic);
                eng::Tweens::Rotate(piece->transform(), 540.0f, CONFETTI_PLAYING_TIME);
                eng::Tweens::MoveLocalY(piece->transform(), to.y - 420.0f, CONFETTI_PLAYING_TIME - 0.8f)
                    .SetDelay(0.8f)
                    .SetEase(eng::Ease::InQuad);
            }
            eng::Handle<eng::GameObject> held(burst);
            eng::Tweens::DelayedCall(CONFETTI_PLAYING_TIME, [held] {
                if (eng::GameObject* b = held.Get()) {
                    eng::Engine::Current().Destroy(b);
                }
            }).SetTarget(burst);
        }
        for (const TimedSound& sound : FireworkSounds) {
            StartCoroutine(PlaySoundAt(sound.at, sound.name));
        }
    }
    co_return;
}

// Each sound waits in its own routine, so the times count from the start and do not add up. The
// name stays a bare pointer across the wait and must outlive it, as the literals in FireworkSounds
// do.
eng::Routine DailyRewards7Slot::PlaySoundAt(float seconds, const char* name) {
    co_await eng::WaitSeconds{seconds};
    ui::PlayUiSound(name);
}

eng::Routine DailyRewards7Slot::RewardAfterDelay() {
    co_await eng::WaitSeconds{RewardDelay};
    if (DailyReward7WindowUIController* window = _parentController.Get()) {
        window->lastOpenedSlotID = _slotId;
        window->ShowRewards();
    }
}

// A trigger ignored while the animation is off also leaves LastTrigger unchanged. A name other
// than the two known ones is recorded but moves nothing.
void DailyRewards7Slot::SetTrigger(const std::string& trigger) {
    if (!_animationEnabled) {
        return;
    }
    _lastTrigger = trigger;
    eng::GameObject* lid = giftBoxTopElement.Get();
    eng::GameObject* box = giftBox.Get();
    if (trigger == ActivateOnceTrigger) {
        if (lid) {
            eng::Tweens::Kill(lid);
            eng::Tweens::MoveLocal(lid->transform(), secondTopPositionOfGiftBox, 0.35f).SetEase(eng::Ease::OutBack);
            eng::Tweens::Rotate(lid->transform(), -25.0f, 0.35f);
        }
        if (box) {
            // Two yoyo loops of 0.15 s swell the box and bring it back to its starting size after
            // 0.3 s.
            eng::Tweens::Scale(box->transform(), 1.15f, 0.15f).SetLoops(2, eng::LoopType::Yoyo);
        }
    } else if (trigger == NormalStateTrigger) {
        if (lid) {
            // Killing a tween leaves the part wherever it had got to, so rotation, position and
            // scale are put back by hand.
            eng::Tweens::Kill(lid);
            lid->transform().localRotation = 0.0f;
            SetLid(firstTopPositionOfGiftBox);
        }
        if (box) {
            eng::Tweens::Kill(box);
            box->transform().localScale = {1, 1, 1};
        }
    }
}

void DailyRewards7Slot::GoToNormalState() {
    // Switched on first, since SetTrigger would otherwise ignore the call on a box shown as
    // opened.
    _animationEnabled = true;
    SetTrigger(NormalStateTrigger);
}

// The cast is needed because GetButton stores the button it finds. A button that is missing,
// hidden through a parent or switched off counts as not ready.
bool DailyRewards7Slot::IsReadyToCollect() const {
    auto* self = const_cast<DailyRewards7Slot*>(this);
    eng::Button* b = self->GetButton();
    return b && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

} // namespace rw::economy
