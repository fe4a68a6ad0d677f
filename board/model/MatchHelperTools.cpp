/*
 * Maps power-ups to their charging items, picks chargers, tests unlock state and chance, and fades
 * objects. Both mapping directions scan one table, and the list of needed charges is built through
 * it from the player's states and counts. The fades hold their targets through handles, and the
 * recursive one starts a separate tween for each sprite renderer or graphic it finds in the tree.
 */
#include "board/model/MatchHelperTools.h"

#include <array>
#include <chrono>
#include <random>
#include <utility>

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "profile/UserData.h"

namespace rw::board {

namespace {

using ItemType = rw::profile::ItemType;
using PowerUpType = rw::profile::PowerUpType;

// Each power-up and each item appears once, which makes the two look-ups exact inverses. A new
// pair must also be added to the separate list in GetRandomInstaCharger, or it will never be
// drawn.
constexpr std::array<std::pair<PowerUpType, ItemType>, 6> InstaChargers = {{
    {PowerUpType::Boots, ItemType::Insta_jump},
    {PowerUpType::Bomb, ItemType::Insta_bomb},
    {PowerUpType::Lightning, ItemType::Insta_lightning},
    {PowerUpType::Tornado, ItemType::Insta_tornado},
    {PowerUpType::Morningstar, ItemType::Insta_morningstar},
    {PowerUpType::Fire, ItemType::Insta_fire},
}};

// The starting alpha is read once, at the call, so a half-faded group continues from where it
// stands: from 0.4, a fade in runs 0.4 to 1. The setter goes through the handle because the group
// may be destroyed before the tween ends.
eng::Tween FadeGroup(eng::CanvasGroup* group, float to, float time) {
    if (!group) {
        return {};
    }
    const eng::Handle<eng::CanvasGroup> handle(group);
    return eng::Tweens::Value(group->alpha, to, time,
                              [handle](float alpha) {
                                  if (eng::CanvasGroup* g = handle.Get()) {
                                      g->alpha = alpha;
                                  }
                              })
        .SetTarget(group);
}

// Works for any component with a color.a member. Only the alpha is written, so the red, green and
// blue set elsewhere during the tween are kept.
template <typename T> void TweenColorAlpha(T* component, float alpha, float time) {
    if (!component) {
        return;
    }
    const eng::Handle<T> handle(component);
    eng::Tweens::To<float>([handle] { return handle ? handle->color.a : 0.0f; },
                           [handle](float a) {
                               if (T* c = handle.Get()) {
                                   c->color.a = a;
                               }
                           },
                           alpha, time)
        .SetTarget(component);
}

} // namespace

ItemType MatchHelperTools::GetInstaForPowerUp(PowerUpType powerup) {
    for (const auto& [power, item] : InstaChargers) {
        if (power == powerup) {
            return item;
        }
    }
    return ItemType::None;
}

PowerUpType MatchHelperTools::GetPowerUpForInsta(ItemType insta) {
    for (const auto& [power, item] : InstaChargers) {
        if (item == insta) {
            return power;
        }
    }
    return PowerUpType::None;
}

ItemType MatchHelperTools::GetRandomInstaCharger(eng::Random& random) {
    static constexpr std::array<ItemType, 6> chargers = {
        ItemType::Insta_jump,      ItemType::Insta_bomb,        ItemType::Insta_fire,
        ItemType::Insta_lightning, ItemType::Insta_morningstar, ItemType::Insta_tornado};
    // The upper bound is exclusive, giving indices 0 to 5. The order of the list decides which
    // item a given draw yields, so reordering it changes the results of a seeded generator.
    return chargers[static_cast<size_t>(random.Range(0, static_cast<int>(chargers.size())))];
}

std::vector<ItemType> MatchHelperTools::GetNeededInstaCharges(const rw::profile::UserData& player) {
    std::vector<ItemType> needed;
    const auto& states = player.PowerUpsState;
    for (int i = 0; i < states.Count(); ++i) {
        // A negative state means the power-up is still locked, so no charge is wanted for it.
        if (states.GetValueAt(i) < 0) {
            continue;
        }
        const PowerUpType powerup = states.GetKeyAt(i);
        int owned = 0;
        player.PowerUpCounter.TryGetValue(powerup, owned);
        // The limit is inclusive: with 2 owned the item is still listed, with 3 it is not.
        if (owned <= NeededInstaChargeCount) {
            needed.push_back(GetInstaForPowerUp(powerup));
        }
    }
    return needed;
}

bool MatchHelperTools::IsAnyPowerupUnlocked(const rw::profile::UserData& player) {
    for (int state : player.PowerUpsState.Values()) {
        if (state >= 0) {
            return true;
        }
    }
    return false;
}

bool MatchHelperTools::IsAnyPowerupUnlocked() {
    rw::core::GameManager* gm = rw::core::GameManager::Instance();
    // Without a manager there is no profile to ask, and the answer is false.
    return gm && IsAnyPowerupUnlocked(gm->Player());
}

bool MatchHelperTools::IsPointInRect(eng::Vec2 point, const BoardRect& rect) {
    // Top is the smaller y here, so y grows downwards. A rectangle whose top exceeds its bottom,
    // or left its right, contains no point.
    return rect.left <= point.x && point.x <= rect.right && rect.top <= point.y && point.y <= rect.bottom;
}

eng::Tween MatchHelperTools::FadeInCanvasGroup(eng::CanvasGroup* group, float time) {
    return FadeGroup(group, 1.0f, time);
}

eng::Tween MatchHelperTools::FadeOutCanvasGroup(eng::CanvasGroup* group, float time) {
    return FadeGroup(group, 0.0f, time);
}

void MatchHelperTools::LeanTweenAlphaRecursive(eng::GameObject* object, float alpha, float time) {
    if (!object) {
        return;
    }
    // An object may carry either component, both or neither; a missing one is skipped. Each tween
    // starts from its component's own alpha, so parts that begin at different values still reach
    // the target over the same time.
    TweenColorAlpha(object->GetComponent<eng::SpriteRenderer>(), alpha, time);
    TweenColorAlpha(object->GetComponent<eng::Graphic>(), alpha, time);
    for (eng::GameObject* child : object->children()) {
        LeanTweenAlphaRecursive(child, alpha, time);
    }
}

bool MatchHelperTools::GetChance(float percent) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device{}()));
    // 32 random bits over 2^32: never 1, which a float distribution may round up to, and which
    // would make 100 per cent fail now and then.
    const double value = static_cast<double>(generator()) / 4294967296.0;
    // At 25 per cent the draw succeeds when the 32-bit number is below 1073741824, a quarter of
    // the range. The strict comparison makes 0 always fail, since a draw of exactly 0 is possible.
    return value < static_cast<double>(percent) / 100.0;
}

} // namespace rw::board
