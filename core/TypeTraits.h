#pragma once
// Small type traits shared by the core containers and the event payload.

#include <memory>
#include <optional>
#include <type_traits>

namespace rw::core::detail {

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

} // namespace rw::core::detail
