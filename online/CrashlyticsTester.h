#pragma once
// A developer component that checks the crash reporter end to end: once its handler has run,
// it throws "test exception please ignore" in its next frame and again on every 61st frame
// after that. Only developer builds (RUNEWICK_DEV_TOOLS) have it, so no player's game can be
// made to throw by it.
//
// The engine does not catch what a component's Update throws, and an escaped exception would
// end the game, so the component catches its own throw where the engine would: the message
// goes to the crash reporter as a non-fatal report and to the log as an error.

#if !RUNEWICK_DEV_TOOLS
#error "CrashlyticsTester exists only in developer builds (RUNEWICK_DEV_TOOLS)"
#endif

#include <string_view>

#include "engine/core/Component.h"

namespace rw::core {

class CrashlyticsTester : public eng::Component {
public:
    static constexpr std::string_view ExceptionText = "test exception please ignore";

    // Frames still to wait before the next throw; set to 60 at each throw.
    int updatesBeforeException = 0;

    // Arms the tester. Nothing in the game calls it; a developer does.
    void CrashlyticsInitHandler() { _armed = true; }

protected:
    void Update() override;

private:
    void ThrowExceptionEvery60Updates();
    bool _armed = false;
};

} // namespace rw::core
