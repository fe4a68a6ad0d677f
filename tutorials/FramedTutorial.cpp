/*
 * Slides a tutorial panel in, holds it for a set time and slides it out for good. Show starts the
 * tween and the closing timer; the timer, or a click on the catcher, leads to Hide, which reports
 * to the callback at once but runs NextTutorial only after the slide. The derived panels add
 * animated frames, a picture or a gem reward around this same path. Tweens and listeners hold
 * handles to the panel rather than pointers, because the object may be destroyed before they fire.
 */
#include "tutorials/FramedTutorial.h"

#include <algorithm>
#include <charconv>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/MusicManager.h"
#include "core/UIConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "tutorials/TutorFramedAnimator.h"
#include "tutorials/TutorTextChanger.h"

namespace rw::tutorials {

using core::UIConsts;

namespace {

eng::Vec2 SizeOf(const eng::UiImage& image) {
    const eng::Rect r = image.rectTransform()->rect();
    return {r.width, r.height};
}

} // namespace

// Takes the digits after the last underscore: "hint_2_10" gives 10, and "hint_7b" gives 7 because
// parsing stops at the first non-digit. A name without an underscore, with no digits after it or
// with a number too large for int gives 0.
int FrameNumber(std::string_view spriteName) {
    const size_t underscore = spriteName.find_last_of('_');
    if (underscore == std::string_view::npos) {
        return 0;
    }
    const std::string_view digits = spriteName.substr(underscore + 1);
    int number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return result.ec == std::errc() ? number : 0;
}

// --- the panel

void FramedTutorial::Awake() {
    if (!rect) {
        rect = eng::RectTransform::Of(gameObject());
    }
    SetPosition(UIConsts::START_POSITION);
    if (eng::GameObject* catcher = ClickCatcher.Get()) {
        if (auto* button = catcher->GetComponent<eng::Button>()) {
            eng::Handle<FramedTutorial> self(this);
            _catcherListener = button->onClick.AddListener([self] {
                if (FramedTutorial* panel = self.Get()) {
                    panel->ClickCatcherOnClick();
                }
            });
        }
    }
}

void FramedTutorial::SetPosition(eng::Vec3 position) {
    if (eng::RectTransform* r = rect.Get()) {
        r->SetAnchoredPosition3D(position);
    }
}

void FramedTutorial::SendCallback() {
    if (_callback) {
        // Called through a copy, so the callback may replace _callback without destroying the
        // function that is running.
        std::function<void()> callback = _callback;
        callback();
    }
}

// Sets the text even when there is no picture to show; an empty sprite list leaves the old picture
// and frame as they are. Only the first sprite is used here.
void FramedTutorial::SetData(std::string_view textId, const std::vector<eng::Sprite>& sprites) {
    if (TutorTextChanger* text = Text.Get()) {
        text->TextId = std::string(textId);
        text->SetText();
    }
    eng::UiImage* picture = Image();
    if (sprites.empty() || !picture) {
        return;
    }
    picture->sprite = sprites.front();
    // Native size must come first, since the width limit below is measured on it.
    picture->SetNativeSize();
    eng::RectTransform* pictureRect = picture->rectTransform();
    eng::Vec2 size = SizeOf(*picture);
    if (size.x > PictureMaxWidth) {
        // Scales the height by the same factor as the width: a sprite twice PictureMaxWidth wide
        // ends at PictureMaxWidth and half its height. Narrower sprites are not enlarged.
        size = {PictureMaxWidth, size.y * PictureMaxWidth / size.x};
        pictureRect->SetSizeDelta(size);
    }
    if (eng::UiImage* frame = Frame.Get()) {
        eng::RectTransform* frameRect = frame->rectTransform();
        frameRect->SetAnchoredPosition(pictureRect->anchoredPosition());
        frameRect->SetSizeDelta({size.x + FramePadding, size.y + FramePadding});
    }
}

// Call it after SetData, which sets the frame's size anew and would undo the growth of a Filled
// frame.
void FramedTutorial::SetFrameType(FrameType type) {
    eng::UiImage* frame = Frame.Get();
    if (!frame) {
        return;
    }
    switch (type) {
    case FrameType::Remove:
        frame->gameObject().SetActive(false);
        break;
    case FrameType::Filled: {
        const eng::UiImage* picture = Image();
        const eng::Vec2 size = picture ? SizeOf(*picture) : eng::Vec2{};
        // Both sides must be under the limit; one long side is enough to keep the frame as it was.
        // Without a picture the size counts as zero, so the frame grows.
        if (size.x < FilledFrameBelow && size.y < FilledFrameBelow) {
            eng::RectTransform* frameRect = frame->rectTransform();
            const eng::Vec2 delta = frameRect->sizeDelta();
            frameRect->SetSizeDelta({delta.x + FilledFrameGrowth, delta.y + FilledFrameGrowth});
        }
        break;
    }
    case FrameType::Empty:
        break;
    }
}

void FramedTutorial::SwitchToRightLayout() {
    if (eng::RectTransform* text = TextRect.Get()) {
        text->SetAnchoredPosition(RightLayoutTextPosition);
    }
}

eng::Routine FramedTutorial::AutoClosing() {
    co_await eng::WaitSeconds{timeForDisplaying};
    Hide();
}

void FramedTutorial::Show() {
    // A panel on its way out is gone for good.
    if (_hiding) {
        return;
    }
    core::MusicManager::playSound(SlideSound);
    // Drops a slide still running on this object, so two tweens never move the panel at once.
    eng::Tweens::Kill(&gameObject());
    eng::Handle<FramedTutorial> self(this);
    eng::Tweens::Value<eng::Vec3>(UIConsts::START_POSITION, UIConsts::STOP_POSITION,
                                  UIConsts::SHOW_TWEEN_TIME,
                                  [self](eng::Vec3 p) {
                                      if (FramedTutorial* panel = self.Get()) {
                                          panel->SetPosition(p);
                                      }
                                  })
        .SetEase(UIConsts::SHOW_EASE)
        .SetDelay(UIConsts::SHOW_DELAY_TIME)
        .SetTarget(&gameObject())
        .OnComplete([self] {
            if (FramedTutorial* panel = self.Get()) {
                panel->OnShowed();
            }
        });
    // A repeated Show restarts the full display time instead of leaving two timers to close the
    // panel.
    _autoClosing.Stop();
    _autoClosing = StartCoroutine(AutoClosing());
}

void FramedTutorial::Hide() {
    if (_hiding) {
        return;
    }
    // Set before the callback runs, so a callback that calls Hide again returns at once and one
    // that calls Show cannot bring the panel back.
    _hiding = true;
    SendCallback();
    core::EventManager::Current().CallOnHideWindowEvent(nullptr);
    core::MusicManager::playSound(SlideSound);
    _autoClosing.Stop();
    eng::Tweens::Kill(&gameObject());
    // Starts from where the panel is now, so closing it halfway through the slide in causes no
    // jump.
    const eng::Vec3 from = rect ? rect->anchoredPosition3D() : UIConsts::STOP_POSITION;
    eng::Handle<FramedTutorial> self(this);
    eng::Tweens::Value<eng::Vec3>(from, UIConsts::START_POSITION, UIConsts::HIDE_TWEEN_TIME,
                                  [self](eng::Vec3 p) {
                                      if (FramedTutorial* panel = self.Get()) {
                                          panel->SetPosition(p);
                                      }
                                  })
        .SetEase(UIConsts::HIDE_EASE)
        .SetDelay(UIConsts::HIDE_DELAY_TIME)
        .SetTarget(&gameObject())
        .OnComplete([self] {
            FramedTutorial* panel = self.Get();
            if (!panel) {
                return;
            }
            panel->OnHided();
            // Reached only while the panel still exists, so DestroyDelay has to outlast the hide
            // delay and tween together, or NextTutorial is never run.
            if (panel->NextTutorial) {
                std::function<void()> next = panel->NextTutorial;
                next();
            }
        });
    eng::Handle<eng::GameObject> object(&gameObject());
    // Scheduled after the Kill above, which would otherwise cancel it, as both use the panel's
    // object as target.
    eng::Tweens::DelayedCall(DestroyDelay, [object] {
        if (eng::GameObject* o = object.Get()) {
            eng::Engine::Current().Destroy(o);
        }
    }).SetTarget(object.Get());
}

// --- the animated picture

void TutorialTextAnimationController::Awake() {
    // An animator set in the template wins; otherwise the picture's object supplies one or gets a
    // new one. With neither animator nor picture it stays empty, and the later steps skip it.
    if (!animator) {
        eng::GameObject* holder = _Image ? &_Image->gameObject() : nullptr;
        if (holder) {
            animator = holder->GetComponent<TutorFramedAnimator>();
            if (!animator) {
                animator = holder->AddComponent<TutorFramedAnimator>();
            }
        }
    }
    FramedTutorial::Awake();
}

// Falls back on the animator's image, so a template may set either one.
eng::UiImage* TutorialTextAnimationController::Image() {
    if (eng::UiImage* image = _Image.Get()) {
        return image;
    }
    TutorFramedAnimator* frames = animator.Get();
    return frames ? frames->Image() : nullptr;
}

void TutorialTextAnimationController::SetData(std::string_view textId,
                                              const std::vector<eng::Sprite>& sprites) {
    std::vector<eng::Sprite> ordered = sprites;
    // Sorts by number, not by text, so "hint_10" follows "hint_9". The sort is stable: sprites
    // with equal numbers, such as unnumbered ones at 0, keep the order they were given in.
    std::stable_sort(ordered.begin(), ordered.end(), [](const eng::Sprite& a, const eng::Sprite& b) {
        return FrameNumber(a.name) < FrameNumber(b.name);
    });
    if (TutorFramedAnimator* frames = animator.Get()) {
        frames->Frames = ordered;
    }
    // The base gets the sorted list too, so the still picture shown during the slide in is the
    // animation's first frame.
    FramedTutorial::SetData(textId, ordered);
}

void TutorialTextAnimationController::SwitchToRightLayout() {
    if (eng::UiImage* picture = Image()) {
        picture->rectTransform()->SetAnchoredPosition(RightLayoutPicturePosition);
    }
    FramedTutorial::SwitchToRightLayout();
}

// Frames start only once the panel has arrived, and OnHided stops them after it has left.
void TutorialTextAnimationController::OnShowed() {
    if (TutorFramedAnimator* frames = animator.Get()) {
        frames->Show();
    }
}

void TutorialTextAnimationController::OnHided() {
    if (TutorFramedAnimator* frames = animator.Get()) {
        frames->Hide();
    }
}

// --- the picture panel

void TutorialTextImageController::SwitchToRightLayout() {
    if (eng::UiImage* picture = Image()) {
        picture->rectTransform()->SetAnchoredPosition(RightLayoutPicturePosition);
    }
    FramedTutorial::SwitchToRightLayout();
}

// --- the power-up panel

int TutorialPowerupController::GemsAmount() const {
    // Instance() is not asked for during shutdown. A missing manager, missing game data or a type
    // absent from the table all give 0.
    core::GameManager* gm = core::GameManager::IsQuitting() ? nullptr : core::GameManager::Instance();
    if (!gm || !gm->GameData) {
        return 0;
    }
    profile::PowerUpData data;
    return gm->GameData->XMLPowerUpData.TryGetValue(type, data) ? data.GemsCost : 0;
}

void TutorialPowerupController::Show() {
    // A hiding panel is excluded because the base Show would refuse to display it, and the gems
    // would be paid unseen.
    if (!_rewarded && !IsHiding()) {
        // Once per panel: a second show must not pay the gems again.
        _rewarded = true;
        const int amount = GemsAmount();
        if (core::GameManager* gm =
                core::GameManager::IsQuitting() ? nullptr : core::GameManager::Instance()) {
            gm->Player().AddGems(amount, true);
        }
        if (eng::Text* price = TextPrice.Get()) {
            // Shows the same amount that was paid, so a cost of 50 reads "+50".
            price->text = "+" + std::to_string(amount);
        }
    }
    FramedTutorial::Show();
}

} // namespace rw::tutorials
