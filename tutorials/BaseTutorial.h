#pragma once
// A visual that a tutorial shows and hides: the pointer arrow and the older script-driven
// helpers derive from it. NextTutorial runs when the visual has finished hiding.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace rw::tutorials {

class BaseTutorial : public eng::Component {
public:
    std::optional<std::string> Id; // none when made
    std::function<void()> NextTutorial;

    virtual void Show() {}
    virtual void Hide() = 0;
};

} // namespace rw::tutorials
