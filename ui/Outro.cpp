/*
 * Steps the player through the outro pages as a small state machine driven by button presses.
 * OutroUIController finds the Outro in Awake, and its OpenForm calls Play, which resets _state and
 * the picture groups; from then on ButtonOkOnClick reads _state to choose between ChangeText and
 * Close. PlayVoice runs from Play after a delay, or from ChangeText once the new text is written.
 * Close hands on the overlay that ShowShadow stored in Shadow, so Play has to come first.
 */
#include "ui/Outro.h"

#include <memory>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "core/Localer.h"
#include "core/UIConsts.h"
#include "engine/core/Tween.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/IntroOutroKeeper.h"
#include "ui/UIHelper.h"

namespace rw::ui {

namespace {
rw::profile::UserData* Player() {
    auto& player = IntroOutroKeeper::services().player;
    return player ? player() : nullptr;
}
} // namespace

Outro::Outro() {
    RegisterCall("ButtonOkOnClick", [this] { ButtonOkOnClick(); });
    RegisterCall("ShowShadow", [this] { ShowShadow(); });
    RegisterCall("ChangeVolumeForce", [this] { ChangeVolumeForce(); });
}

void Outro::Play() {
    ShowShadow();
    _state = 0;
    auto& services = IntroOutroKeeper::services();
    if (services.playTrack) {
        services.playTrack(Track, 2.0f);
    }
    rw::profile::UserData* player = Player();
    // A source set in the template wins, then one already on this object, and only then is a new
    // one added; the handle keeps it for the next Play.
    if (!ASource) {
        auto* own = gameObject().GetComponent<eng::AudioSource>();
        ASource = own ? own : gameObject().AddComponent<eng::AudioSource>();
    }
    if (eng::AudioSource* source = ASource.Get()) {
        source->SetVolume(player ? player->SoundVolume : 1.0f);
    }
    // The music is only turned down here: a player whose MusicVolume is at or below
    // INTRO_MUSIC_VOLUME keeps their own level.
    if (player && rw::profile::Consts::INTRO_MUSIC_VOLUME < player->MusicVolume && services.setMusicVolume) {
        services.setMusicVolume(rw::profile::Consts::INTRO_MUSIC_VOLUME, 1.0f);
    }

    if (eng::CanvasGroup* text = Group_text.Get()) {
        text->alpha = 1;
    }
    if (eng::CanvasGroup* first = Group_0.Get()) {
        first->alpha = 1;
    }
    if (eng::CanvasGroup* second = Group_1.Get()) {
        second->alpha = 0;
    }
    if (eng::Text* label = AText.Get()) {
        label->text = rw::core::Localer::GetText("outro_0");
    }
    // The callback holds a bare this, so the call is bound to this object and must not outlive it.
    eng::Tweens::DelayedCall(FirstSoundDelay, [this] { PlayVoice("outro_0"); }).SetTarget(&gameObject());
}

// The overlay goes beside the window, under the window's own parent, so hiding the window in Close
// does not take the overlay with it.
void Outro::ShowShadow() {
    eng::GameObject* parent = gameObject().parent();
    eng::GameObject* grandparent = parent ? parent->parent() : nullptr;
    eng::GameObject* shadow = eng::Templates::Instantiate(
        ShadowPrefab, grandparent,
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
    if (!shadow) {
        return; // the template store said why
    }
    shadow->SetName(ShadowName);
    shadow->transform().SetAsLastSibling();
    shadow->transform().localScale = {1, 1, 1};
    auto* group = shadow->GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = shadow->AddComponent<eng::CanvasGroup>();
    }
    group->alpha = 0;
    Helpers::FadeInCanvasGroup(shadow, group, ShadowFadeTime, false);
    Shadow = shadow;
}

void Outro::ChangeText(const std::string& id) {
    eng::Text* label = AText.Get();
    eng::CanvasGroup* group = Group_text.Get();
    if (!label || !group) {
        return;
    }
    eng::GameObject* owner = &label->gameObject();
    // The pending text swap below is bound to this same object, so this kill drops it too;
    // otherwise two quick presses would write both texts and start both voice lines.
    eng::Tweens::Kill(owner);
    // Scaling by the current alpha keeps a half-shown text from fading too slowly: a press at
    // alpha 0.4 gives 0.5 x 0.4 = 0.2 s, and at alpha 0 the swap has no fade to wait for.
    const float out = TextFadeTime * group->alpha;
    Helpers::FadeOutCanvasGroup(owner, group, out, false);
    const eng::Handle<eng::Text> labelHandle(label);
    const eng::Handle<eng::CanvasGroup> groupHandle(group);
    const eng::Handle<Outro> self(this);
    eng::Tweens::DelayedCall(out, [self, labelHandle, groupHandle, id] {
        eng::Text* text = labelHandle.Get();
        eng::CanvasGroup* g = groupHandle.Get();
        if (!text || !g) {
            return;
        }
        text->text = rw::core::Localer::GetText(id);
        Helpers::FadeInCanvasGroup(&text->gameObject(), g, TextFadeTime, false);
        if (Outro* outro = self.Get()) {
            outro->PlayVoice(id);
        }
    }).SetTarget(owner);
}

void Outro::ButtonOkOnClick() {
    switch (_state) {
    case 0:
        if (eng::CanvasGroup* second = Group_1.Get()) {
            Helpers::FadeInCanvasGroup(&second->gameObject(), second, SecondGroupFadeTime, false);
        }
        ChangeText("outro_1");
        break;
    case 1:
        ChangeText("outro_2");
        break;
    case 2:
        Close();
        break;
    default:
        return; // every page was shown
    }
    // _state runs 0, 1, 2, 3; the step to 3 after Close is what sends later presses to the default
    // branch until Play sets 0 again.
    ++_state;
}

void Outro::Close() {
    if (eng::GameObject* parent = gameObject().parent()) {
        if (auto* window = parent->GetComponent<OutroUIController>()) {
            // The qualified name calls the base Hide directly, past any override in the window's
            // class.
            window->BaseUIController::Hide();
        }
    }
    namespace Keys = rw::core::EventKeys;
    auto data = std::make_shared<rw::core::EventData>("OnOpenFormNeededEvent");
    data->Set(Keys::form, rw::core::UIConsts::FORM_ID::CONFIRM_WINDOW)
        .Set(Keys::type, std::string(FinalConfirmType))
        .Set(Keys::parameter, std::string())
        .Set(Keys::shadow, Shadow.Get());
    rw::core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

void Outro::ChangeVolumeForce() {
    if (auto& setMusicVolume = IntroOutroKeeper::services().setMusicVolume) {
        setMusicVolume(rw::profile::Consts::INTRO_MUSIC_VOLUME, 0);
    }
}

void Outro::PlayVoice(const std::string& id) {
    eng::AudioSource* source = ASource.Get();
    auto& soundClip = IntroOutroKeeper::services().soundClip;
    eng::ClipPtr clip = soundClip ? soundClip(id) : nullptr;
    if (!source || !clip) {
        return; // a missing voice line leaves the page silent
    }
    source->SetClip(std::move(clip));
    source->Play();
}

bool OutroUIController::OpenForm(const core::EventDataPtr& /*data*/) {
    if (Outro* outro = _outro.Get()) {
        outro->Play();
    }
    return true;
}

void OutroUIController::Awake() {
    BaseUIController::Awake();
    if (eng::GameObject* child = gameObject().FindChild(OutroName)) {
        _outro = child->GetComponent<Outro>();
    }
}

} // namespace rw::ui
