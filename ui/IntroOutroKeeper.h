#pragma once
// The story intro and outro player: subtitles from the text tables on a timeline from the game
// data ("Data/Dialogs/introoutrodata"), a voice recording per subtitle, and the castle art
// sequence (zoom, storm, second castle picture, logo).
//
// Subtitle timeline of a sequence with N delays (N - 1 subtitles):
//   delay 0 is the lead-in before subtitle 0; delay k is how long subtitle k - 1 stays after
//   its 0.5 s fade-in; a voice recording, once loaded, replaces the table's delay with its own
//   length. After the last delay the subtitle fades out (0.25 s) and the keeper sends
//   "OnIntroOutroCompleted" by name to its parent object.
// Art sequence: 0 s black fade-in and zoom, 40 s storm, 43.05 s second picture, 93.05 s logo,
//   100.05 s art hidden, 102.05 s the main menu is requested.
// The skip button is hidden for the first 2 s of a sequence.
//
// Timers and fades are tweens bound to the objects they change, and the sequences are routines
// of this component, so they end with the scene. What the keeper needs of the game (delays,
// profile, flow, music) goes through Services, which the narrated intro and the outro share;
// tests install their own and put the defaults back.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/UIConsts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/UIButton.h"

namespace rw::profile {
class UserData;
}

namespace rw::ui {

class IntroOutroKeeper : public eng::Component {
public:
    static constexpr float SHOW_SUBTITLE_TIME = 0.5f;
    static constexpr float HIDE_SUBTITLE_TIME = 0.25f;
    static constexpr float MIN_SCALE = 0.55f;
    static constexpr float MAX_SCALE = 1.0f;
    static constexpr float SkipButtonDelay = 2.0f;
    static constexpr const char* CompletedMessage = "OnIntroOutroCompleted";
    static constexpr const char* VoiceFolder = "VO/";

    struct Services {
        // The delays of that sequence; empty when the table lacks it.
        std::function<std::vector<float>(std::string_view name)> subtitleDelays;
        // The current profile, or nullptr.
        std::function<rw::profile::UserData*()> player;
        std::function<void()> restoreSoundVolume;
        std::function<void(rw::core::UIConsts::SCENE_ID)> transitToScene;
        std::function<void()> minimizeApp; // without force
        // The voice recording of that subtitle id, or nullptr when there is none.
        std::function<eng::ClipPtr(const std::string& id)> loadVoice;
        // Music and the sound table, for the narrated intro, the outro and their shadows.
        std::function<void(const std::string& track, float crossfade)> playTrack;
        std::function<void(float volume, float duration)> setMusicVolume;
        std::function<void()> playMapTrack;
        // The clip of that name in the sound table, or nullptr (quietly) when it has none.
        std::function<eng::ClipPtr(const std::string& name)> soundClip;
    };
    // The defaults go through the root object (game data, profile, flow).
    static Services DefaultServices();
    static void SetServices(Services services);
    static Services& services();

    // --- set in the scene's configuration
    eng::Handle<eng::GameObject> DayCastleObject;
    eng::Handle<eng::GameObject> WeatherObject;
    eng::Handle<eng::UiImage> CastleBack, CastleTop;
    eng::Handle<eng::CanvasGroup> BlackFaderGroup;
    eng::Handle<eng::CanvasGroup> LogoGroup;
    eng::Handle<eng::AudioSource> ASource;
    eng::Handle<UIButton> SkipButton;
    eng::Handle<eng::Text> AText;
    eng::Handle<eng::CanvasGroup> ATextGroup;
    std::vector<eng::Handle<eng::GameObject>> RainParticles;
    std::vector<eng::Handle<eng::GameObject>> LightningParticles;
    eng::Sprite CastleBackSprite, CastleTopSprite;

    IntroOutroKeeper();

    eng::Routine Play(std::string param);
    void Pause();
    void FadeOutSound(float time);
    void ButtonSkipOnClick();
    void ShowSkipButton();
    void RunRain();
    void StopRain();
    void RunLightning(int index);
    void UpdateScale(eng::UiImage* image);
    void PlayNextSubtitle();
    void ShowSubtitleText();
    void HideSubtitleText();
    void PlaySound(const std::string& id);

    int subtitlesId() const { return _subtitlesId; }
    const std::string& prefix() const { return _prefix; }

protected:
    void Update() override;

private:
    eng::Routine PlayArtSequence();
    void AfterSubtitleWait();
    float SubtitleAlpha() const;
    eng::GameObject* SubtitleObject() const;

    int _subtitlesId = -1;
    std::string _prefix;
    std::vector<float> _delays;
    eng::RoutineHandle _artSequence;
};

} // namespace rw::ui
