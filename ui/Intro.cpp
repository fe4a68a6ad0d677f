/*
 * Runs one narrated picture as a chain of timed steps. Start sets the music, picture and text to
 * their opening state and launches the Narration routine, which plays the clip and offers the
 * skip. Either the end of that routine or a skip click calls OnEndNarrator, and from there named
 * calls lead through HideBlackImage to CloseIntro. The _canSkip flag is the gate between the two
 * ways out, so that the closing chain begins once.
 */
#include "ui/Intro.h"

#include <memory>
#include <utility>

#include "core/EventData.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/IntroOutroKeeper.h"
#include "ui/UIButton.h"
#include "ui/UIHelper.h"

namespace rw::ui {

namespace {
void SetActive(eng::Component* component, bool active) {
    if (component) {
        component->gameObject().SetActive(active);
    }
}
} // namespace

Intro::Intro() {
    // Invoke finds these functions by the registered string, so each name here must match the one
    // passed to Invoke, letter for letter.
    RegisterCall("ButtonSkipOnClick", [this] { ButtonSkipOnClick(); });
    RegisterCall("HideBlackImage", [this] { HideBlackImage(); });
    RegisterCall("CloseIntro", [this] { CloseIntro(); });
    RegisterCall("ChangeVolumeForce", [this] { ChangeVolumeForce(); });
}

// Adds the audio source on first use, which is why callers use the result without a null check.
eng::AudioSource* Intro::Source() {
    auto* source = gameObject().GetComponent<eng::AudioSource>();
    return source ? source : gameObject().AddComponent<eng::AudioSource>();
}

// The fades act on the canvas group beside the text; the result is null when the text or its group
// is absent, so callers test it.
eng::CanvasGroup* Intro::TextGroup() const {
    return AText ? AText->gameObject().GetComponent<eng::CanvasGroup>() : nullptr;
}

void Intro::SetUiCanvasPixelPerfectOff() {
    if (eng::GameObject* canvasObject = eng::Engine::Current().Find("UICanvas")) {
        if (auto* canvas = canvasObject->GetComponent<eng::Canvas>()) {
            canvas->pixelPerfect = false;
        }
    }
}

// Only the sign of the argument counts: above zero closes the cover, anything else clears it. The
// running fade is killed first, or two opposite fades would work on the same image. Closing takes
// 1 s and the next step comes after 1.1 s, so the cover is fully closed by then.
void Intro::FadeBlack(float to) {
    eng::UiImage* black = BlackImage.Get();
    if (!black) {
        return;
    }
    eng::Tweens::Kill(&black->gameObject());
    to > 0 ? Helpers::FadeInImage(&black->gameObject(), black, BlackFadeTime, false)
           : Helpers::FadeOutImage(&black->gameObject(), black, BlackFadeTime, false);
}

void Intro::Start() {
    auto& services = IntroOutroKeeper::services();
    if (services.playTrack) {
        services.playTrack(Track, TrackCrossfade);
    }
    rw::profile::UserData* player = services.player ? services.player() : nullptr;
    Source()->SetVolume(player ? player->SoundVolume : 1.0f);
    // Music is only ever lowered here: a player whose own volume is at or below the intro's keeps
    // it.
    if (player && rw::profile::Consts::INTRO_MUSIC_VOLUME < player->MusicVolume) {
        Invoke("ChangeVolumeForce", 1);
    }

    _canSkip = false;
    FadeBlack(0);
    if (eng::CanvasGroup* skip = SkipButtonGroup.Get()) {
        skip->alpha = 0;
        skip->gameObject().SetActive(false);
        if (auto* button = skip->gameObject().GetComponentInChildren<UIButton>(true)) {
            button->SetLabel(rw::core::Localer::GetText("Skip"));
        }
    }
    if (eng::CanvasGroup* text = TextGroup()) {
        text->alpha = 0;
    }

    if (eng::UiImage* image = Image.Get()) {
        // With a 12 s clip the zoom lasts 24 s while the narration ends at 14.8 s, so the picture
        // is still moving when the cover closes.
        const float zoom = _clip ? 2 * _clip->length() : ZoomTime;
        eng::Tweens::Scale(image->transform(), eng::Vec3{1, 1, 1}, zoom);
    }
    SetUiCanvasPixelPerfectOff();
    transform().localScale = {1, 1, 1};

    StartCoroutine(Narration(NarrationDelay, NarrationName, _clip));
}

// The parameters are taken by value because a coroutine outlives the call that started it, and a
// reference could dangle after the first wait. Scene objects are fetched again from their handles
// after each wait for a similar reason.
eng::Routine Intro::Narration(float delay, std::string textName, eng::ClipPtr clip) {
    co_await eng::WaitSeconds{delay};
    if (eng::Text* label = AText.Get()) {
        label->text = rw::core::Localer::GetText(textName + TextSuffix);
    }
    if (clip) {
        eng::AudioSource* source = Source();
        source->SetClip(clip);
        source->Play();
    }
    _canSkip = true;
    if (eng::CanvasGroup* text = TextGroup()) {
        Helpers::FadeInCanvasGroup(&text->gameObject(), text, 0.5f, true);
    }
    co_await eng::WaitSeconds{SkipShowDelay};
    if (eng::CanvasGroup* skip = SkipButtonGroup.Get()) {
        skip->gameObject().SetActive(true);
        Helpers::FadeInCanvasGroup(&skip->gameObject(), skip, 1.0f, true);
    }
    // The clip started before the SkipShowDelay wait, so only the rest remains: for a 12 s clip, 2
    // s have passed and 10 s are left.
    co_await eng::WaitSeconds{clip ? clip->length() - SkipShowDelay : 1.0f};
    // A skip during the waits has already cleared the flag and begun the closing steps; without
    // this test they would run a second time.
    if (_canSkip) {
        OnEndNarrator();
    }
}

void Intro::ButtonSkipOnClick() {
    if (_canSkip) {
        OnEndNarrator();
    }
}

// Does not test _canSkip itself; both callers in this class do so first.
void Intro::OnEndNarrator() {
    // Cleared before anything else, so that further clicks and the end of the Narration routine do
    // nothing.
    _canSkip = false;
    Source()->Stop();
    FadeBlack(1);
    Invoke("HideBlackImage", StepDelay);
    if (eng::CanvasGroup* skip = SkipButtonGroup.Get()) {
        // The button may still be in its 1 s fade-in when it is clicked; that tween has to go
        // before the fade-out starts.
        eng::Tweens::Kill(&skip->gameObject());
        Helpers::FadeOutCanvasGroup(&skip->gameObject(), skip, 0.25f, true);
        if (auto* button = skip->gameObject().GetComponentInChildren<UIButton>(true)) {
            button->Disable();
        }
    }
}

// The picture, text and shadow are switched off in the same call that starts to clear the cover,
// so they are gone before it becomes transparent.
void Intro::HideBlackImage() {
    FadeBlack(0);
    if (eng::UiImage* black = BlackImage.Get()) {
        if (auto* group = black->gameObject().GetComponent<eng::CanvasGroup>()) {
            group->blocksRaycasts = true;
        }
    }
    SetActive(Image.Get(), false);
    SetActive(AText.Get(), false);
    SetActive(Shadow.Get(), false);
    Invoke("CloseIntro", StepDelay);
}

void Intro::CloseIntro() {
    if (eng::GameObject* parent = gameObject().parent()) {
        parent->transform().SetParent(nullptr);
    }
    rw::core::EventManager::Current().CallOnIntroCompleteEvent(
        std::make_shared<rw::core::EventData>("OnIntroCompleteEvent"));
    // The delayed call holds a handle instead of a raw pointer, since the object may already be
    // gone when it fires; Get then gives null and nothing is destroyed.
    const eng::Handle<eng::GameObject> self(&gameObject());
    eng::Tweens::DelayedCall(DestroyDelay, [self] {
        if (eng::GameObject* object = self.Get()) {
            eng::Engine::Current().Destroy(object);
        }
    }).SetTarget(&gameObject());
    if (auto& playMapTrack = IntroOutroKeeper::services().playMapTrack) {
        playMapTrack();
    }
    SetUiCanvasPixelPerfectOff();
}

void Intro::ChangeVolumeForce() {
    if (auto& setMusicVolume = IntroOutroKeeper::services().setMusicVolume) {
        setMusicVolume(rw::profile::Consts::INTRO_MUSIC_VOLUME, 0);
    }
}

} // namespace rw::ui
