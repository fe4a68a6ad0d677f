#pragma once
// Small readers the director's files share: the root object while the game is not quitting, and
// the form a window event names.

#include <exception>
#include <optional>

#include "core/EventData.h"
#include "core/EventKeys.h"
#include "core/GameManager.h"
#include "core/UIConsts.h"

namespace rw::tutorials::detail {

// The root object; null while the game quits (a look must never make a new one then).
inline core::GameManager* LiveRoot() {
    return core::GameManager::IsQuitting() ? nullptr : core::GameManager::Instance();
}

// The form of a window event's payload (stored as the form or as its number), when it has one.
inline std::optional<core::UIConsts::FORM_ID> FormOf(const core::EventDataPtr& ob) {
    using FORM_ID = core::UIConsts::FORM_ID;
    if (!ob || !ob->Has(core::EventKeys::form)) {
        return std::nullopt;
    }
    try {
        return ob->Get<FORM_ID>(core::EventKeys::form);
    } catch (const std::exception&) {
        try {
            return static_cast<FORM_ID>(ob->Get<int>(core::EventKeys::form));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
}

} // namespace rw::tutorials::detail
