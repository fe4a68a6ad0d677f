#pragma once
// What the ads facade and the mediation wrapper need from the subsystems above core: the end
// of the experiment-value fetch, the analytics facade, and the level on the board. app/ sets
// them when it wires the root object; an unset hook does nothing (or, for the fetch, counts
// as a fetch that has ended: there is none to wait for).
//
// The hooks belong to the running engine, so a test's hooks, and what they hold, never reach
// the next test.

#include <functional>
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.h"

namespace rw::core {

struct AdsHooks {
    // The experiment-value fetch has ended, whatever its outcome, or will never run (the
    // hosted platform's dependency check failed). The consent window waits for it.
    std::function<bool()> experimentFetchEnded;
    // The analytics facade's ad events.
    std::function<void()> interstitialShown;
    std::function<void(const std::string& name)> rewardedAdComplete;
    std::function<void()> rewardedAdDeclined;
    // Straight to the first analytics service: not queued, no cheat-mode test.
    std::function<void(const std::string& name, const std::vector<eng::services::EventParameter>& parameters)>
        logFirstServiceEvent;
    // Extra moves already granted for ads in the level on the board.
    std::function<int()> resurrectionsWithAds;

    static AdsHooks& Current();
    static void Set(AdsHooks hooks) { Current() = std::move(hooks); }
};

} // namespace rw::core
