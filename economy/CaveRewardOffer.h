#pragma once
// The cave's double-reward offer as the board's cave rules ask for it: the template
// "DoubleRewardWindow" of the scene's window templates, created under the UI canvas and shown
// with the callback that resumes the board. Installed by app/ at start-up.

#include "rules/strategies/CaveLevelStrategy.h"

namespace rw::economy {

class CaveRewardOffer : public rules::ICaveRewardOffer {
public:
    static constexpr const char* TemplateName = "DoubleRewardWindow";
    // Warning when the scene has no such window; the board then goes on without the offer.
    static constexpr const char* MissingText = "Cave: no DoubleRewardWindow in the scene's templates";

    bool Offer(eng::GameObject* uiCanvas, std::function<void()> onClosed) override;
};

} // namespace rw::economy
