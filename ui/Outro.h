#pragma once
// The three-page outro and its window. Opening the window plays the outro: a darkening
// overlay ("outro_shadow") fades in over the canvas, "Track_9" starts, and the first page's
// text "outro_0" shows with its voice line 0.5 s later. The OK button turns the pages: the
// first press fades the second picture group in and shows "outro_1", the second "outro_2",
// the third closes the window and asks the flow for the confirm window with the type
// "final_200" and the overlay under "shadow" (the confirm window takes the overlay over);
// later presses do nothing.
//
// A page change fades the text out for 0.5 s x its current alpha, then writes the new text,
// fades it in (0.5 s) and plays its voice line; a press during a change cancels the previous
// one. Fades are tweens bound to the objects they change and end with them. Music, profile
// and sounds go through IntroOutroKeeper::services(). Main thread only.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/BaseUIController.h"

namespace rw::ui {

class Outro : public eng::Component {
public:
    static constexpr const char* DefaultShadowPath = "Prefabs/UI/outro/OutroShadow";
    static constexpr const char* ShadowName = "outro_shadow";
    static constexpr const char* Track = "Track_9";
    static constexpr const char* FinalConfirmType = "final_200";
    static constexpr float ShadowFadeTime = 0.5f;
    static constexpr float TextFadeTime = 0.5f;
    static constexpr float FirstSoundDelay = 0.5f;
    static constexpr float SecondGroupFadeTime = 1.0f;
    static constexpr int PageCount = 3;

    Outro();

    // --- set in the template
    eng::Handle<eng::CanvasGroup> Group_0;
    eng::Handle<eng::CanvasGroup> Group_1;
    eng::Handle<eng::CanvasGroup> Group_text;
    // The darkening overlay's template.
    std::string ShadowPrefab = DefaultShadowPath;
    eng::Handle<eng::Text> AText;
    eng::Handle<eng::AudioSource> ASource;
    // Registry of the overlay's component types; nullptr: ComponentTypeRegistry::Global().
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // The overlay made by ShowShadow.
    eng::Handle<eng::GameObject> Shadow;
    int _state = 0;

    void Play();
    void ShowShadow();
    void ChangeText(const std::string& id);
    void ButtonOkOnClick();
    void Close();
    void ChangeVolumeForce();

private:
    void PlayVoice(const std::string& id);
};

// The outro's window: when created it finds the Outro on its child "Outro"; opening it plays
// the outro. It shows and hides with the base class's slides.
class OutroUIController : public BaseUIController {
public:
    static constexpr const char* OutroName = "Outro";

    eng::Handle<Outro> _outro;

    bool OpenForm(const core::EventDataPtr& data) override;

protected:
    void Awake() override;
};

} // namespace rw::ui
