#pragma once
// A seedable random source. The game keeps one per concern (rules apart from cosmetics), so
// a test can fix the rules' draws without caring how many cosmetic draws happen in between.

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = std::random_device{}()) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    bool Chance(float probability) { return Value() < probability; }

    std::mt19937_64& engine() { return _engine; }

    // The two shared streams: game rules and cosmetics. Tests seed them.
    static Random& Rules();
    static Random& Cosmetic();

private:
    std::mt19937_64 _engine;
};

} // namespace eng
