/*
 * Gives the docks a tweened number count with a capped duration, payload readers that fall back to
 * a default instead of failing, and a shop request sent through the current event manager.
 */
#include "hud/DockCounting.h"

#include <algorithm>
#include <cstdlib>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"

namespace rw::hud {

// The count's direction does not matter. From 100 to 250 at speed 0.01 takes 1.5 s, or 1 s if
// maxTime is 1.
float DockCountTime(int from, int to, float speed, float maxTime) {
    return std::min(static_cast<float>(std::abs(to - from)) * speed, maxTime);
}

eng::Tween StartDockCount(eng::TweenTarget owner, int from, int to, float seconds,
                          std::function<void(int)> show) {
    return eng::Tweens::Value(static_cast<float>(from), static_cast<float>(to), seconds,
                              [show = std::move(show)](float value) { show(static_cast<int>(value)); })
        .SetTarget(owner);
}

std::string PayloadText(const core::EventDataPtr& ob, std::string_view key) {
    const core::EventValue* value = ob ? ob->Find(key) : nullptr;
    auto text = value ? value->TryAs<std::string>() : std::nullopt;
    return text.value_or(std::string());
}

float PayloadNumber(const core::EventDataPtr& ob, std::string_view key) {
    const core::EventValue* value = ob ? ob->Find(key) : nullptr;
    if (!value) {
        return 0;
    }
    // The integer reading is tried first; a value that is neither integer nor float gives 0.
    if (auto i = value->TryAs<int32_t>()) {
        return static_cast<float>(*i);
    }
    if (auto f = value->TryAs<float>()) {
        return *f;
    }
    return 0;
}

core::GameManager* DockRoot() {
    return core::GameManager::Instance();
}

void OpenShopOnGoldTab() {
    auto data = std::make_shared<core::EventData>("OnOpenFormNeededEvent");
    data->Set(core::EventKeys::tab, "gold").Set(core::EventKeys::form, core::UIConsts::FORM_ID::SHOP);
    core::EventManager::Current().CallOnOpenFormNeededEvent(data);
}

} // namespace rw::hud
