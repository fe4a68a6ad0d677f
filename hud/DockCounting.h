#pragma once
// What the currency and resource docks share: the count of a shown number towards its target
// and the reading of their event payloads.
//
// A count is a float tween from the shown number to the target; every step shows the value cut
// to an integer. It is bound to the dock, so it stops when the dock goes. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "core/EventData.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"

namespace rw::core {
class GameManager;
}

namespace rw::hud {

// |to - from| x speed seconds, at most maxTime.
float DockCountTime(int from, int to, float speed, float maxTime);

// Starts the count; show gets every step's value cut to an integer (the last one is `to`).
eng::Tween StartDockCount(eng::TweenTarget owner, int from, int to, float seconds,
                          std::function<void(int)> show);

// The payload's text, or empty when the key is missing or holds no text.
std::string PayloadText(const core::EventDataPtr& ob, std::string_view key);
// The payload's number, given as an int or a float; 0 when missing.
float PayloadNumber(const core::EventDataPtr& ob, std::string_view key);

// The root object, or nullptr outside a running game.
core::GameManager* DockRoot();

// Raises the request that opens the shop on its gold tab (both currency docks' "+" buttons).
void OpenShopOnGoldTab();

} // namespace rw::hud
