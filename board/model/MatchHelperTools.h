#pragma once
// Small static helpers of the board: which inventory item instantly charges which power-up,
// canvas fades, an alpha tween over a whole object tree, a point-in-rectangle test, a percent
// chance and whether the player has any power-up.
//
// The fades and the alpha tween are bound to the objects they change: a target destroyed
// mid-tween ends its tween silently (Tween.h), so nothing writes into a freed object.

#include <vector>

#include "board/model/BoardRect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "profile/GameDataEnums.h"

namespace eng {
class CanvasGroup;
class GameObject;
} // namespace eng

namespace rw::profile {
class UserData;
}

namespace rw::board {

class MatchHelperTools : public eng::Component {
public:
    using ItemType = rw::profile::ItemType;
    using PowerUpType = rw::profile::PowerUpType;

    // Owned counts at or below this still want an instant charge.
    static constexpr int NeededInstaChargeCount = 2;

    // Power-up <-> the item that charges it; None for anything else (ItemType::None is -1,
    // PowerUpType::None is 0).
    static ItemType GetInstaForPowerUp(PowerUpType powerup);
    static PowerUpType GetPowerUpForInsta(ItemType insta);
    // One of the six charging items, each equally likely.
    static ItemType GetRandomInstaCharger(eng::Random& random = eng::Random::Rules());
    // The charging items of the unlocked power-ups the player holds few of, in the order of
    // the player's power-up states. A power-up without a count holds none.
    static std::vector<ItemType> GetNeededInstaCharges(const rw::profile::UserData& player);
    // Whether any power-up is unlocked (a state of 0 or more); the no-argument form asks the
    // current profile.
    static bool IsAnyPowerupUnlocked(const rw::profile::UserData& player);
    static bool IsAnyPowerupUnlocked();

    // Edges included.
    static bool IsPointInRect(eng::Vec2 point, const BoardRect& rect);

    // From the group's alpha now to 1 (or 0) over time seconds; the caller may chain on the
    // returned tween. No group: an inactive tween.
    static eng::Tween FadeInCanvasGroup(eng::CanvasGroup* group, float time);
    static eng::Tween FadeOutCanvasGroup(eng::CanvasGroup* group, float time);

    // Tweens the colour alpha of the object's sprite and UI graphic, and of every descendant's,
    // to alpha over time seconds.
    static void LeanTweenAlphaRecursive(eng::GameObject* object, float alpha, float time);

    // True with the given chance in per cent: 0 never, 100 always. Drawn from a fresh,
    // time-seeded generator, apart from the rules' and cosmetics' streams.
    static bool GetChance(float percent);
};

} // namespace rw::board
