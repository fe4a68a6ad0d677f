/*
 * Plays the row of won stars at the end of a level, as a chain of delayed calls and tween
 * callbacks. PlayStars fills the point pop-ups and schedules one PlayStar per star won; each
 * PlayStar displaces its star and tweens it back to rest, and the ends of those tweens lead to
 * OnStarShrunk and OnStarLanded. The star and pop-up handles are shared by all these steps, which
 * look a star up again and skip it when it is gone. Callbacks hold handles instead of bare
 * pointers, because the window may close between two steps.
 */
#include "hud/StarsController.h"

#include <algorithm>

#include "board/LevelSession.h"
#include "core/GameManager.h"
#include "core/Localer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "hud/PopupTrigger.h"
#include "hud/RunningLevel.h"
#include "profile/Consts.h"
#include "profile/UserData.h"
#include "ui/UIHelper.h"
#include "ui/WindowFlow.h"

namespace rw::hud {

StarsController::StarsController() {
    RegisterCall("PlayStars", [this](const std::any& arg) {
        // The pointer form of any_cast gives null for an argument of another type, so a call
        // without an int is ignored instead of throwing.
        if (const int* count = std::any_cast<int>(&arg)) {
            PlayStars(*count);
        }
    });
}

void StarsController::Awake() {
    BindParts();
}

// Won stars are switched on again one at a time by PlayStar; those not won stay hidden.
void StarsController::Start() {
    for (const auto& star : Stars) {
        if (eng::GameObject* object = star.Get()) {
            object->SetActive(false);
        }
    }
}

// Fills only the empty handles, so references set by the template win over the name search and
// repeated calls do no harm.
void StarsController::BindParts() {
    for (int i = 0; i < StarCount; ++i) {
        const std::string name = "Star" + std::to_string(i);
        if (!Stars[i]) {
            Stars[i] = gameObject().FindChild(name);
        }
        if (!StarsPopups[i]) {
            StarsPopups[i] = gameObject().FindChild(name + "/Popup");
        }
    }
}

void StarsController::PlayStars(int starsCount) {
    BindParts();
    // Clamping keeps the star loop inside the three-element arrays: 5 becomes 3, and -1 becomes 0,
    // which plays no star but still fills the pop-ups.
    starsCount = std::clamp(starsCount, 0, StarCount);
    const board::LevelSession* level = RunningLevel();
    // Without a running level the thresholds are all 0, and each pop-up reads "0" and the points
    // word.
    _pointsForStars = level ? level->StarThresholds() : std::array<int, StarCount>{};
    const std::string points = core::Localer::GetText(PointsTextId);
    for (int i = 0; i < StarCount; ++i) {
        eng::GameObject* popup = StarsPopups[i].Get();
        PopupTrigger* trigger = popup ? popup->GetComponent<PopupTrigger>() : nullptr;
        if (!trigger) {
            continue;
        }
        trigger->SetText(std::to_string(_pointsForStars[i]) + " " + points);
        if (starsCount == StarCount) {
            trigger->SetEnabled(true);
        }
    }
    for (int i = 0; i < starsCount; ++i) {
        // A star starts 0.3 s after the one before it has landed: star 0 flies from 0.5 to 0.85 s,
        // star 1 starts at 1.15 s and star 2 at 1.8 s.
        eng::Tweens::DelayedCall(StarDelay(i), [self = eng::Handle<StarsController>(this), i] {
            if (StarsController* row = self.Get()) {
                row->PlayStar(i);
            }
        }).SetTarget(this);
    }
}

// Takes the star's present scale and position as its resting ones, so both must be read before the
// lines that enlarge and displace it. The tweens then end exactly where the template placed the
// star.
void StarsController::PlayStar(int n) {
    eng::GameObject* star = Stars[n].Get();
    if (!star) {
        return;
    }
    star->SetActive(true);
    auto* group = star->GetComponent<eng::CanvasGroup>();
    if (!group) {
        group = star->AddComponent<eng::CanvasGroup>();
    }
    group->alpha = 0;
    ui::Helpers::FadeInCanvasGroup(star, group, STAR_ANIM_ALL_TIME * STAR_ANIM_OPACITY_PART, false);

    eng::Transform& t = star->transform();
    const eng::Vec3 scale = t.localScale;
    const eng::Vec3 place = t.localPosition;
    t.localScale = {scale.x * StartScale, scale.y * StartScale, 1};
    const float side = n == 0 ? -StartSideOffset : (n == StarCount - 1 ? StartSideOffset : 0.0f);
    t.localPosition = {place.x + side, place.y + StartHeight, place.z};

    const eng::Handle<StarsController> self(this);
    // With STAR_ANIM_SCALE_PART at 1 the shrink lasts as long as the flight, 0.35 s; lowering it
    // would bring the sparkle and sound before the landing.
    eng::Tweens::Scale(t, scale, STAR_ANIM_ALL_TIME * STAR_ANIM_SCALE_PART)
        .SetTarget(star)
        .OnComplete([self, n] {
            if (StarsController* row = self.Get()) {
                row->OnStarShrunk(n);
            }
        });
    eng::Tweens::MoveLocal(t, place, STAR_ANIM_ALL_TIME).SetTarget(star).OnComplete([self, n] {
        if (StarsController* row = self.Get()) {
            row->OnStarLanded(n);
        }
    });
}

// Runs only after the shrink has ended, since the pulse below drives the same localScale and the
// two tweens would otherwise fight over it.
void StarsController::OnStarShrunk(int n) {
    eng::GameObject* star = Stars[n].Get();
    if (!star) {
        return;
    }
    if (!sparkleTemplate.empty()) {
        if (eng::GameObject* sparkle = Instantiate(sparkleTemplate, star)) {
            sparkle->transform().localScale = {SparkleScale, SparkleScale, 1};
            sparkle->transform().localPosition = {0, 0, 0};
            const eng::Handle<eng::GameObject> handle(sparkle);
            eng::Tweens::DelayedCall(SparkleLifeTime, [handle] {
                if (eng::GameObject* object = handle.Get()) {
                    eng::Engine::Current().Destroy(object);
                }
            }).SetTarget(sparkle);
        }
    }
    // Four yoyo loops are two full pulses, 0.4 s in all; an even number is needed for the star to
    // end at the scale it started from.
    eng::Tweens::Scale(star->transform(), eng::Vec3{PulseScale, PulseScale, 1}, PulseTime)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(4, eng::LoopType::Yoyo)
        .SetTarget(star);
    ui::PlayUiSound(StarSoundPrefix + std::to_string(n + 1));
}

// The prefab takes precedence over the template path, and with neither set the star lands without
// an amount. Subtracting the star's rotation from the row's keeps the amount level with the row:
// under a star tilted by 15 degrees in an upright row it is turned by -15.
void StarsController::OnStarLanded(int n) {
    eng::GameObject* star = Stars[n].Get();
    if (!star || (!goldAmountPrefab && goldAmountTemplate.empty())) {
        return;
    }
    const eng::ComponentTypeRegistry& registry =
        templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
    eng::GameObject* amount = goldAmountPrefab
                                  ? eng::Templates::Instantiate(*goldAmountPrefab, star, registry)
                                  : Instantiate(goldAmountTemplate, star);
    if (!amount) {
        return;
    }
    // Made with the row's placement, then hung under the star just below its centre.
    amount->transform().localRotation = transform().rotation() - star->transform().rotation();
    amount->transform().localPosition = GoldAmountOffset;
    // The amount grows with the star: 1, 2 and 3 times GOLD_PER_STAR, so a full row shows 6 times
    // in total. It is only passed on here; this class adds nothing to the player's gold.
    amount->SendMessage(GoldAmountCall, std::any(profile::Consts::GOLD_PER_STAR * (n + 1)));
}

eng::GameObject* StarsController::Instantiate(const std::string& path, eng::GameObject* parent) const {
    return eng::Templates::Instantiate(
        path, parent, templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global());
}

} // namespace rw::hud
