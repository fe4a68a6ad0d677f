/*
 * Holds one set of hooks for the running engine; the first call under a new engine serial starts
 * again with empty hooks.
 */
#include "core/AdsHooks.h"

#include "engine/core/Engine.h"

namespace rw::core {

AdsHooks& AdsHooks::Current() {
    struct PerEngine {
        uint64_t engineSerial = 0;
        AdsHooks hooks;
    };
    static PerEngine state;
    if (eng::Engine::HasCurrent() && state.engineSerial != eng::Engine::Current().Serial()) {
        state = PerEngine{};
        state.engineSerial = eng::Engine::Current().Serial();
    }
    return state.hooks;
}

} // namespace rw::core
