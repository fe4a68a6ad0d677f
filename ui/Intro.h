#pragma once
// The narrated intro picture: one picture slowly zooming in while a narrator reads its text,
// then a black fade and the map music. Its template places it; it starts by itself the first
// time it becomes active.
//
// Timeline, in seconds from its start (L the narration's length, none when _clip is empty):
//   0        "Track_9" with a 2 s cross-fade (the music drops to INTRO_MUSIC_VOLUME 1 s later
//            when the player's is louder); the black cover clears over 1 s; the picture zooms
//            to scale 1 over 7 s, or over 2 L.
//   2.8      the text "<name>_text" fades in (0.5 s) and the narration plays; skipping allowed.
//   4.8      the skip button fades in (1 s).
//   2.8 + L  (4.8 + 1 without a narration) the narration ends unless the player skipped first:
//            the black cover closes (1 s), the skip button fades out and stops answering.
//   +1.1     HideBlackImage: the cover clears again and blocks input; picture, text and shadow
//            go.
//   +1.1     CloseIntro: the parent moves to the scene root, OnIntroCompleteEvent, the map
//            music; the intro's own object is destroyed 0.1 s later.
// Every wait is a routine or a named call of this component, and every fade a tween bound to
// the object it changes, so all of it ends with the intro. Music and profile go through
// IntroOutroKeeper::services(). Main thread only.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace rw::ui {

class Intro : public eng::Component {
public:
    static constexpr float NarrationDelay = 2.8f;
    static constexpr const char* NarrationName = "intro";
    static constexpr const char* TextSuffix = "_text";
    static constexpr const char* Track = "Track_9";
    static constexpr float TrackCrossfade = 2.0f;
    static constexpr float ZoomTime = 7.0f;
    static constexpr float BlackFadeTime = 1.0f;
    static constexpr float StepDelay = 1.1f;
    static constexpr float DestroyDelay = 0.1f;
    static constexpr float SkipShowDelay = 2.0f;

    Intro();

    // --- set in the template
    eng::Handle<eng::CanvasGroup> SkipButtonGroup;
    eng::Handle<eng::UiImage> Image;
    eng::Handle<eng::UiImage> BlackImage;
    eng::Handle<eng::Text> AText;
    eng::Handle<eng::UiImage> Shadow;
    eng::ClipPtr _clip;

    void ButtonSkipOnClick();
    void OnEndNarrator();
    void HideBlackImage();
    void CloseIntro();
    void ChangeVolumeForce();

    bool canSkip() const { return _canSkip; }

protected:
    void Start() override;

private:
    eng::Routine Narration(float delay, std::string textName, eng::ClipPtr clip);
    eng::CanvasGroup* TextGroup() const;
    eng::AudioSource* Source();
    void FadeBlack(float to);
    static void SetUiCanvasPixelPerfectOff();

    bool _canSkip = false;
};

} // namespace rw::ui
