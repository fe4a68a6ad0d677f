/*
 * Turns raw engine output into bounded draws, and creates the two shared streams on first use.
 */
#include "engine/core/Random.h"

namespace eng {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    float v = dist(_engine);
    return v > maxInclusive ? maxInclusive : v;
}

Random& Random::Rules() {
    static Random r;
    return r;
}

Random& Random::Cosmetic() {
    static Random r;
    return r;
}

} // namespace eng
