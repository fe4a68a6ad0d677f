/*
 * Plays a story part on two independent tracks that Play starts together. The subtitle track is a
 * loop of callbacks: PlayNextSubtitle waits, AfterSubtitleWait fades the old text out, and
 * ShowSubtitleText shows the next and calls PlayNextSubtitle again. The art track is one long
 * routine with fixed waits that ends by requesting the main menu. The subtitle track ends with a
 * message to the parent object, whose handler can stop the art through Pause. Both reach the game
 * through one shared set of replaceable functions.
 */
#include "ui/IntroOutroKeeper.h"

#include <algorithm>
#include <utility>

#include "core/GameManager.h"
#include "core/Localer.h"
#include "core/MusicManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "profile/GameData.h"
#include "profile/UserData.h"
#include "ui/IntroAnimationKeeper.h"
#include "ui/WindowFlow.h"

namespace rw::ui {

namespace {
using SCENE_ID = rw::core::UIConsts::SCENE_ID;

// Built on first use and then shared by SetServices and services(). A new set is assigned in
// place, so a reference obtained earlier sees it too. Members of the set may be empty functions,
// which is why callers test them before the call.
IntroOutroKeeper::Services& Installed() {
    static IntroOutroKeeper::Services s = IntroOutroKeeper::DefaultServices();
    return s;
}

// The group must not be null. The fade starts from the alpha the group has at that moment, so a
// reversed fade continues from where the last one stopped. Being bound to the group's object, it
// can be stopped with Kill on that object.
eng::Tween FadeGroup(eng::CanvasGroup* group, float to, float duration) {
    return eng::Tweens::To<float>([group] { return group->alpha; }, [group](float v) { group->alpha = v; },
                                  to, duration)
        .SetTarget(&group->gameObject());
}
} // namespace

// Each function looks up the root object when it is called, not when the set is built, so the set
// can be created before the game is up. A missing root gives an empty result or no action.
IntroOutroKeeper::Services IntroOutroKeeper::DefaultServices() {
    Services s;
    s.subtitleDelays = [](std::string_view name) {
        std::vector<float> delays;
        auto* root = rw::core::GameManager::Instance();
        if (root && root->GameData) {
            root->GameData->XMLIntroOutroData.TryGetValue(std::string(name), delays);
        }
        return delays;
    };
    // Player() is used as a reference, so Settings has to be checked before it is called.
    s.player = []() -> rw::profile::UserData* {
        auto* root = rw::core::GameManager::Instance();
        return root && root->Settings ? &root->Player() : nullptr;
    };
    s.restoreSoundVolume = [] {
        auto* root = rw::core::GameManager::Instance();
        if (root && root->GameFlow) {
            root->GameFlow->RestoreSoundVolume();
        }
    };
    s.transitToScene = [](SCENE_ID scene) {
        auto* root = rw::core::GameManager::Instance();
        if (root && root->GameFlow) {
            root->GameFlow->TransitToScene(scene);
        }
    };
    s.minimizeApp = [] {
        if (auto* root = rw::core::GameManager::Instance()) {
            root->MinimizeApp(false);
        }
    };
    // A recording that is absent leaves the subtitle silent: Load reports it as nullptr quietly.
    s.loadVoice = [](const std::string& id) {
        // For the id "intro_0" this loads "VO/intro_0.mp3".
        return eng::AudioClips::Load(std::string(VoiceFolder) + id + ".mp3");
    };
    s.playTrack = [](const std::string& track, float crossfade) {
        rw::core::MusicManager::PlayTrack(track, crossfade);
    };
    s.setMusicVolume = [](float volume, float duration) {
        rw::core::MusicManager::setMusicVolume(volume, duration);
    };
    s.playMapTrack = [] {
        auto* root = rw::core::GameManager::Instance();
        if (root && root->hooks.playMapTrack) {
            root->hooks.playMapTrack();
        }
    };
    s.soundClip = [](const std::string& name) { return rw::core::MusicManager::getSoundClip(name); };
    return s;
}

void IntroOutroKeeper::SetServices(Services services) {
    Installed() = std::move(services);
}
IntroOutroKeeper::Services& IntroOutroKeeper::services() {
    return Installed();
}

IntroOutroKeeper::IntroOutroKeeper() {
    RegisterCall("ButtonSkipOnClick", [this] { ButtonSkipOnClick(); });
    RegisterCall("ShowSkipButton", [this] { ShowSkipButton(); });
}

// Everything here runs before the single wait at the end, so both tracks are already started when
// the routine first suspends.
eng::Routine IntroOutroKeeper::Play(std::string param) {
    if (auto* group = ATextGroup.Get()) {
        group->alpha = 0;
    }
    // PlayNextSubtitle increments before it reads, so starting from -1 makes the first delay index
    // 0.
    _subtitlesId = -1;
    _prefix = std::move(param);
    _delays = services().subtitleDelays ? services().subtitleDelays(_prefix) : std::vector<float>{};
    // An empty part (the profile asked for neither) runs the art alone; a named part the
    // table lacks is a data error.
    if (_delays.empty() && !_prefix.empty()) {
        eng::Log::Error(eng::Cat("No subtitle timings for the sequence '", _prefix, "'"));
    }
    if (!ASource) {
        // A template cannot place an audio source: the player's own object carries it.
        auto* own = gameObject().GetComponent<eng::AudioSource>();
        ASource = own ? own : gameObject().AddComponent<eng::AudioSource>();
    }
    if (auto* source = ASource.Get()) {
        auto* player = services().player ? services().player() : nullptr;
        source->SetVolume(player ? player->VoiceVolume : 1.0f);
    }
    // The handle is kept because Pause needs it to stop the sequence.
    _artSequence = StartCoroutine(PlayArtSequence());
    // With no delays this returns at once and no completion message follows; the art sequence then
    // reaches the main menu on its own.
    PlayNextSubtitle();
    if (auto* skip = SkipButton.Get()) {
        skip->gameObject().SetActive(false);
    }
    // Drops a call left from an earlier Play, which would otherwise show the button too soon in
    // this one.
    CancelInvoke("ShowSkipButton");
    Invoke("ShowSkipButton", SkipButtonDelay);
    // This wait is also what makes the function a coroutine.
    co_await eng::NextFrame{};
}

// Stops only the routine, so no later step begins. Fades and delayed calls it has already started
// are tweens and are not cancelled here.
void IntroOutroKeeper::Pause() {
    StopCoroutine(_artSequence);
}

// The subtitle tweens are killed first, including the pending wait, so no further subtitle comes
// up during the fade. HideSubtitleText must come after the kills, or its own fade would be stopped
// with them.
void IntroOutroKeeper::FadeOutSound(float time) {
    if (auto* label = SubtitleObject()) {
        eng::Tweens::Kill(label);
    }
    if (ATextGroup.Get()) {
        eng::Tweens::Kill(&ATextGroup->gameObject());
    }
    if (SubtitleAlpha() > 0) {
        HideSubtitleText();
    }
    auto* source = ASource.Get();
    // The source is stopped only once its volume has come down, so the voice does not break off
    // abruptly.
    if (source && source->isPlaying()) {
        eng::Tweens::To<float>([source] { return source->volume(); },
                               [source](float v) { source->SetVolume(v); }, 0.0f, time)
            .SetTarget(&source->gameObject())
            .OnComplete([source] { source->Stop(); });
    }
}

// Goes to the menu directly: the completion message is not sent, so the parent's closing steps are
// not part of a skip.
void IntroOutroKeeper::ButtonSkipOnClick() {
    if (services().restoreSoundVolume) {
        services().restoreSoundVolume();
    }
    PlayUiSound("button_click");
    if (services().transitToScene) {
        services().transitToScene(SCENE_ID::MAINMENU);
    }
}

void IntroOutroKeeper::ShowSkipButton() {
    if (auto* skip = SkipButton.Get()) {
        skip->gameObject().SetActive(true);
    }
}

void IntroOutroKeeper::RunRain() {
    for (auto& rain : RainParticles) {
        if (auto* object = rain.Get()) {
            object->SetActive(true);
        }
    }
}

void IntroOutroKeeper::StopRain() {
    for (auto& rain : RainParticles) {
        if (auto* object = rain.Get()) {
            object->SetActive(false);
        }
    }
}

// The art sequence asks for 0 and 1 however many effects are configured; an index outside the list
// is ignored.
void IntroOutroKeeper::RunLightning(int index) {
    if (index < 0 || index >= static_cast<int>(LightningParticles.size())) {
        return;
    }
    if (auto* object = LightningParticles[index].Get()) {
        object->SetActive(true);
    }
}

void IntroOutroKeeper::UpdateScale(eng::UiImage* image) {
    auto* canvasObject = eng::Engine::Current().Find("UICanvas");
    if (!image || !image->hasSprite() || !canvasObject) {
        return;
    }
    auto* canvasRect = canvasObject->GetComponent<eng::RectTransform>();
    const auto& spriteRect = image->sprite.rect;
    // Both sprite sides are divisors below, so an empty sprite rectangle has to leave here.
    if (!canvasRect || spriteRect.width <= 0 || spriteRect.height <= 0) {
        return;
    }
    const auto size = canvasRect->rect();
    const float ratio = std::max(size.width / spriteRect.width, size.height / spriteRect.height);
    // Never below 1: a 4096x3072 sprite on that canvas would give 0.85 and keeps its own size
    // instead.
    const float factor = std::max(1.0f, ratio / MIN_SCALE);
    image->transform().localScale = {factor, factor, 1};
}

// With delays {1, 4, 3} and no recordings, index 0 waits 1 s before subtitle 0, index 1 holds
// subtitle 0 for 4 s, and index 2 holds subtitle 1 for 3 s and ends the sequence.
void IntroOutroKeeper::PlayNextSubtitle() {
    ++_subtitlesId;
    const int count = static_cast<int>(_delays.size());
    if (_subtitlesId >= count) {
        return;
    }
    float wait = _delays[_subtitlesId];
    auto* source = ASource.Get();
    // The recording starts with the fade-in, but this wait starts after it, so a 4 s recording
    // keeps its text up for about 4.5 s.
    if (source && source->clip()) {
        wait = source->clip()->length();
    }
    // On the last delay the index goes back to -1, which AfterSubtitleWait reads as the end of the
    // sequence.
    if (_subtitlesId + 1 == count) {
        _subtitlesId = -1;
    }
    // Bound to the subtitle's object so that the Kill in FadeOutSound also cancels a pending wait.
    eng::Tweens::DelayedCall(wait, [this] { AfterSubtitleWait(); }).SetTarget(SubtitleObject());
}

// During the lead-in nothing is visible yet, so the first subtitle is shown without a fade-out.
// Later the next step waits for the fade to complete, so the text does not change while it can
// still be seen.
void IntroOutroKeeper::AfterSubtitleWait() {
    if (SubtitleAlpha() > 0) {
        FadeGroup(ATextGroup.Get(), 0, HIDE_SUBTITLE_TIME).OnComplete([this] {
            if (_subtitlesId < 0) {
                if (auto* parent = gameObject().parent()) {
                    parent->SendMessage(CompletedMessage, eng::SendMessageOptions::DontRequireReceiver);
                }
            } else {
                ShowSubtitleText();
            }
        });
        return;
    }
    ShowSubtitleText();
}

void IntroOutroKeeper::ShowSubtitleText() {
    // One id serves both as text key and as recording name, for example "intro_0".
    const std::string id = eng::Cat(_prefix, "_", _subtitlesId);
    if (auto* label = AText.Get()) {
        label->text = rw::core::Localer::GetText(id);
    }
    // Must come before PlayNextSubtitle, which takes its wait from the clip set here.
    PlaySound(id);
    if (auto* group = ATextGroup.Get()) {
        FadeGroup(group, 1, SHOW_SUBTITLE_TIME).OnComplete([this] { PlayNextSubtitle(); });
    } else {
        PlayNextSubtitle();
    }
}

void IntroOutroKeeper::HideSubtitleText() {
    if (auto* group = ATextGroup.Get()) {
        FadeGroup(group, 0, HIDE_SUBTITLE_TIME);
    }
}

void IntroOutroKeeper::PlaySound(const std::string& id) {
    auto* source = ASource.Get();
    if (!source) {
        return;
    }
    if (auto clip = services().loadVoice ? services().loadVoice(id) : nullptr) {
        source->SetClip(std::move(clip));
    }
    if (source->clip()) {
        source->Play();
    }
}

// Polls the back key every frame, whichever part is playing.
void IntroOutroKeeper::Update() {
    if (eng::Engine::Current().input().BackKeyDown() && services().minimizeApp) {
        services().minimizeApp();
    }
}

// Counts a missing group as invisible, so callers that see a value above 0 may use the group
// without a check.
float IntroOutroKeeper::SubtitleAlpha() const {
    return ATextGroup.Get() ? ATextGroup->alpha : 0.0f;
}

// Falls back to the keeper's own object so that the wait still has an owner to end with. The cast
// is needed because this method is const while tweens take a mutable target.
eng::GameObject* IntroOutroKeeper::SubtitleObject() const {
    if (auto* group = ATextGroup.Get()) {
        return &group->gameObject();
    }
    return const_cast<eng::GameObject*>(&gameObject());
}

// Raw pointers are read again from their handles after each wait, because the objects may be
// destroyed in between.
eng::Routine IntroOutroKeeper::PlayArtSequence() {
    if (auto* holder = eng::Engine::Current().Find(IntroAnimationKeeper::ObjectPath)) {
        if (auto* art = holder->GetComponent<IntroAnimationKeeper>()) {
            // Art found in the scene replaces the configured handles; without it the configured
            // ones stay in use.
            DayCastleObject = art->DayCastle;
            CastleBack = art->CastleBack;
            CastleTop = art->CastleTop;
            WeatherObject = art->WeatherObject;
        }
    }
    UpdateScale(CastleTop.Get());
    auto* black = BlackFaderGroup.Get();
    auto* logo = LogoGroup.Get();
    auto* castle = DayCastleObject.Get();
    if (black) {
        black->alpha = 1;
        FadeGroup(black, 0, 2);
    }
    if (logo) {
        logo->alpha = 0;
        logo->gameObject().SetActive(false);
    }
    if (castle) {
        castle->SetActive(true);
        castle->transform().localScale = {MIN_SCALE, MIN_SCALE, 1};
        eng::Tweens::Scale(castle->transform(), eng::Vec3{MAX_SCALE, MAX_SCALE, 1}, 42.5f);
    }
    co_await eng::WaitSeconds{40};

    if ((castle = DayCastleObject.Get())) {
        // The zoom was set for 42.5 s and is stopped at 40 s, so the castle holds just short of
        // full scale until the picture changes.
        eng::Tweens::Kill(castle);
    }
    eng::Tweens::DelayedCall(1, [this] { RunRain(); }).SetTarget(&gameObject());
    eng::Tweens::DelayedCall(2.5f, [this] { RunLightning(0); }).SetTarget(&gameObject());
    eng::Tweens::DelayedCall(3, [this] { RunLightning(1); }).SetTarget(&gameObject());
    if ((black = BlackFaderGroup.Get())) {
        FadeGroup(black, 1, 3);
    }
    // Slightly longer than the 3 s fade to black, so the castle pictures are exchanged while the
    // screen is covered.
    co_await eng::WaitSeconds{3.05f};

    if ((castle = DayCastleObject.Get())) {
        eng::Tweens::Kill(castle);
        eng::Tweens::Scale(castle->transform(), eng::Vec3{MIN_SCALE, MIN_SCALE, 1}, 50.5f);
    }
    if (auto* back = CastleBack.Get()) {
        back->sprite = CastleBackSprite;
    }
    if (auto* top = CastleTop.Get()) {
        // The order matters: the native size and the scale are both taken from the new sprite.
        top->sprite = CastleTopSprite;
        top->SetNativeSize();
        UpdateScale(top);
    }
    if ((black = BlackFaderGroup.Get())) {
        // Ends the fade to black before the opposite one starts on the same group.
        eng::Tweens::Kill(&black->gameObject());
        FadeGroup(black, 0, 3);
    }
    co_await eng::WaitSeconds{50};

    if ((black = BlackFaderGroup.Get())) {
        // This fade ends at 99.05 s, one second before the castle art is hidden, so its
        // disappearance is not seen.
        FadeGroup(black, 1, 6);
    }
    if ((logo = LogoGroup.Get())) {
        logo->gameObject().SetActive(true);
        FadeGroup(logo, 1, 3);
    }
    // Due at 101.55 s, after the art is hidden and half a second before the menu is requested.
    eng::Tweens::DelayedCall(8.5f, [this] { StopRain(); }).SetTarget(&gameObject());
    co_await eng::WaitSeconds{7};

    if ((logo = LogoGroup.Get())) {
        FadeGroup(logo, 0, 4);
    }
    if ((castle = DayCastleObject.Get()) && castle->parent()) {
        castle->parent()->SetActive(false);
    }
    co_await eng::WaitSeconds{2};

    // Reached only when Pause has not stopped the routine, as with an empty part, whose only way
    // to the menu without a skip is this request.
    if (services().transitToScene) {
        services().transitToScene(SCENE_ID::MAINMENU);
    }
}

} // namespace rw::ui
