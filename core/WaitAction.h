#pragma once
// A pause: completes once the given number of seconds of runner steps has passed.

#include "core/QAction.h"

namespace rw::core {

class WaitAction : public QAction {
public:
    explicit WaitAction(float time) : _time(time) {}

    void Update(float dt) override;

protected:
    float _time; // seconds left
};

} // namespace rw::core
