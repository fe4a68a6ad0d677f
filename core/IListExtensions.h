#pragma once

#include <cstddef>

namespace rw::core {

struct IListExtensions {
    // True when 0 <= i < the list's size.
    template <typename List> static bool InBounds(const List& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size();
    }
};

} // namespace rw::core
