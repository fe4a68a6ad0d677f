#include "core/ExecuteAction.h"

namespace rw::core {

void ExecuteAction::Update(float dt) {
    _delay -= dt;
    if (_delay <= 0.0f) {
        // Complete first, so a callback that looks at this action sees it done.
        SetComplete();
        if (_action) {
            _action();
        }
    }
}

} // namespace rw::core
