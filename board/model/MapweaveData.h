#pragma once
// Text and byte decoding under the level map reader: strict numbers, lower-casing, and the
// three encodings of a layer's tile ids (XML tile elements, CSV, base64 with optional gzip or
// zlib). Every decoder knows how many ids the layer must hold and refuses anything else, so
// no caller ever indexes past what was decoded.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

namespace rw::board::Mapweave::Data {

// An allocator that leaves new elements of a trivial type uninitialised where std::allocator
// would zero them: a layer's ids are all written by their decoder, and zeroing a large layer
// first would write it twice.
template <typename T> struct UninitializedAllocator : std::allocator<T> {
    UninitializedAllocator() = default;
    template <typename U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    template <typename U> void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// A layer's raw ids (flag bits kept), row by row from the top-left.
using LayerIds = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;

// Locale-independent: only ASCII letters change, so UTF-8 text passes through intact.
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whole-text decimal numbers, surrounding whitespace allowed; nullopt for an empty text,
// trailing junk or overflow. The C-string form reads up to the terminating NUL.
std::optional<int> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUInt32(std::string_view text);
std::optional<uint32_t> ParseUInt32(const char* text);
std::optional<float> ParseFloat(std::string_view text);

// Standard base64; whitespace is skipped, anything else outside the alphabet is refused.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out);

// Reads the ids of one layer's <data> element: exactly `expected` raw ids (flag bits kept) into
// out. Returns an empty text, or the reason without the layer's name; out is empty then.
std::string ReadLayerData(const pugi::xml_node& data, size_t expected, LayerIds& out);

} // namespace rw::board::Mapweave::Data
