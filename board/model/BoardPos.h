#pragma once
// Arithmetic and text of board positions. The position itself is a stored record
// (profile/BoardRecords.h); the board adds what it computes with it here.
//
// Sums, differences and products wrap around in 32 bits instead of overflowing, so a damaged
// map or save can give a strange position but never undefined behaviour. Division truncates
// toward zero; a divider of 0 gives Zero rather than a crash.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "profile/BoardRecords.h"

namespace rw::profile {

namespace detail {
constexpr int WrapInt(int64_t value) {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}
} // namespace detail

constexpr BoardPos operator+(BoardPos a, BoardPos b) {
    return {detail::WrapInt(int64_t{a.x} + b.x), detail::WrapInt(int64_t{a.y} + b.y)};
}
constexpr BoardPos operator-(BoardPos a, BoardPos b) {
    return {detail::WrapInt(int64_t{a.x} - b.x), detail::WrapInt(int64_t{a.y} - b.y)};
}
constexpr BoardPos operator*(BoardPos a, int k) {
    return {detail::WrapInt(int64_t{a.x} * k), detail::WrapInt(int64_t{a.y} * k)};
}
constexpr BoardPos operator/(BoardPos a, int k) {
    if (k == 0)
        return {};
    // INT_MIN / -1 is the one quotient that does not fit; it wraps like the other operations.
    return {detail::WrapInt(int64_t{a.x} / k), detail::WrapInt(int64_t{a.y} / k)};
}

} // namespace rw::profile

namespace rw::board {

using rw::profile::BoardPos;

inline constexpr BoardPos BoardPosZero{0, 0};

constexpr bool Equals(BoardPos a, BoardPos b) {
    return a == b;
}
// (17·23 + x)·23 + y in 32-bit arithmetic.
constexpr int GetHashCode(BoardPos p) {
    uint32_t h = 17u * 23u + static_cast<uint32_t>(p.x);
    h = h * 23u + static_cast<uint32_t>(p.y);
    return static_cast<int>(h);
}
float DistanceTo(BoardPos a, BoardPos b);
eng::Vec2 ToVector2ScreenPos(BoardPos p);
eng::Vec3 ToVector3ScreenPos(BoardPos p);
// "(x, y)"
std::string ToString(BoardPos p);

} // namespace rw::board

template <> struct std::hash<rw::profile::BoardPos> {
    size_t operator()(const rw::profile::BoardPos& p) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(rw::board::GetHashCode(p)));
    }
};
