#pragma once
// A delayed call: after the delay the action completes and then calls the callback. The runner
// never updates a complete action, so the callback runs once.

#include <functional>

#include "core/QAction.h"

namespace rw::core {

class ExecuteAction : public QAction {
public:
    ExecuteAction(std::function<void()> action, float delay) : _delay(delay), _action(std::move(action)) {}

    void Update(float dt) override;

protected:
    float _delay; // seconds left
    std::function<void()> _action;
};

} // namespace rw::core
