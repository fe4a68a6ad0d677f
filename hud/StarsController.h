#pragma once
// The star row of the level's end windows: three stars that fly in from above one after the
// other, each landing with a sparkle, a pulse, its sound and the gold it is worth rising from
// it. The windows that show it call PlayStars with the number of stars won.
//
// Timeline of PlayStars(n): at once the three star pop-ups get their point thresholds (and
// become tappable with all three stars); star i starts 0.5 + 0.65 x i seconds later: fades in
// over 0.105 s while it shrinks from 10 times its size and flies down from 1200 units above
// (800 to the left for the first star, to the right for the last) over 0.35 s. At the end of
// the shrink: the sparkle (destroyed 4 s later), two 0.1 s pulses to 1.2 and the sound
// "star<i+1>"; at the end of the flight: the rising gold amount (GOLD_PER_STAR x (i + 1)).
//
// Template parts: Stars and StarsPopups (three each, referenced as "@a,@b,@c" or found as
// "Star<i>" and "Star<i>/Popup"), the sparkle template path and the gold amount template path
// (its root must answer the call "PlayAnimation" with the amount; a missing template is
// logged by the template store and skipped). Every delay and tween is bound to this component
// or to the star it moves, so closing the window mid-row leaves nothing running. Main thread
// only.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace rw::hud {

class StarsController : public eng::Component {
public:
    static constexpr int StarCount = 3;
    static constexpr float STAR_ANIM_ALL_TIME = 0.35f;
    static constexpr float STAR_ANIM_EXTRA_DELAY = 0.3f;
    static constexpr float STAR_ANIM_SCALE_PART = 1.0f;
    static constexpr float STAR_ANIM_OPACITY_PART = 0.3f;
    static constexpr float FirstStarDelay = 0.5f;
    static constexpr float StartScale = 10.0f;
    static constexpr float StartHeight = 1200.0f;
    static constexpr float StartSideOffset = 800.0f;
    static constexpr float SparkleScale = 3.0f;
    static constexpr float SparkleLifeTime = 4.0f;
    static constexpr float PulseScale = 1.2f;
    static constexpr float PulseTime = 0.1f;
    static constexpr eng::Vec3 GoldAmountOffset{0, -50, 0};
    static constexpr const char* PointsTextId = "pts";
    static constexpr const char* StarSoundPrefix = "star";
    static constexpr const char* GoldAmountCall = "PlayAnimation";
    static constexpr const char* DefaultGoldAmountTemplate =
        "Prefabs/UI/match_3_main_menu/BadgeCompleteAnimation";

    // --- template parts
    std::array<eng::Handle<eng::GameObject>, StarCount> Stars;
    std::array<eng::Handle<eng::GameObject>, StarCount> StarsPopups;
    std::string sparkleTemplate;
    std::string goldAmountTemplate = DefaultGoldAmountTemplate;
    // When set, used in place of the template at goldAmountTemplate.
    std::shared_ptr<const eng::Template> goldAmountPrefab;
    // Where the row's templates find their component types; the global registry when unset.
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    StarsController();

    // starsCount is clamped to 0..3.
    void PlayStars(int starsCount);

    // Seconds from PlayStars to the start of star i.
    static float StarDelay(int i) {
        return FirstStarDelay + (STAR_ANIM_ALL_TIME + STAR_ANIM_EXTRA_DELAY) * i;
    }
    const std::array<int, StarCount>& pointsForStars() const { return _pointsForStars; }

protected:
    void Awake() override;
    void Start() override;

private:
    void BindParts();
    void PlayStar(int n);
    void OnStarShrunk(int n);
    void OnStarLanded(int n);
    eng::GameObject* Instantiate(const std::string& path, eng::GameObject* parent) const;

    std::array<int, StarCount> _pointsForStars{};
};

} // namespace rw::hud
