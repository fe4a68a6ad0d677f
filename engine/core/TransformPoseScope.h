#pragma once
// While a TransformPoseScope is alive, the world queries of Transform (position, lossyScale,
// rotation, TransformPoint, InverseTransformPoint) work each transform's world pose out once
// and reuse it, so a pass that asks about every object of a deep tree costs the objects, not
// the objects times their depth. Only for a pass that reads transforms and moves none (drawing
// the UI): a transform changed inside the scope is not seen by its descendants until the scope
// ends. Scopes nest; the outermost one owns the cache. Main thread only.

#include <cstdint>

namespace eng {

class TransformPoseScope {
public:
    TransformPoseScope();
    ~TransformPoseScope();
    // The number of the open outermost scope, 0 when none is open. Other caches of what such
    // a pass does not change (a UI element's rect) key their entries by it.
    static uint64_t Open();
    TransformPoseScope(const TransformPoseScope&) = delete;
    TransformPoseScope& operator=(const TransformPoseScope&) = delete;
};

} // namespace eng
