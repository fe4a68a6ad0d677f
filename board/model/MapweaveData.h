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

// A layer written as tile elements holds one element per cell: tens of thousands of nodes the
// XML parser would make only to be read once. Before the parse, every element written <data>
// (as the editor writes it, without attributes) that holds nothing but plain tile elements
// (<tile/> and <tile gid="digits"/>, with whitespace around them) is read straight from the
// text, and its content is left out of the text the parser gets; the layer then takes its ids
// from here. Everything else is left to the parser and read as before: any other content of a
// <data> element, and the whole of a text with a document type, a NUL byte or markup the scan
// cannot follow.
class TileElements {
public:
    // Copies text into parsed, less the contents read. parsed must then stay as it is (the XML
    // parser may write into it in place) for as long as Find is used.
    void Read(std::string_view text, std::string& parsed);
    bool Empty() const { return _contents.empty(); }
    // Whether `name` lies in the parsed text: the parser copies a text it converts from another
    // encoding, and then no element can be matched to what was read.
    bool Holds(const char* name) const;
    // The ids of the <data> element whose name the parser left at `name`, or null.
    LayerIds* Find(const char* name);

private:
    struct Content {
        size_t name; // offset of the element's name in the parsed text
        LayerIds ids;
    };
    std::vector<Content> _contents;
    const char* _parsed = nullptr;
    size_t _size = 0;
};

// Reads the ids of one layer's <data> element: exactly `expected` raw ids (flag bits kept) into
// out. Returns an empty text, or the reason without the layer's name; out is empty then.
// elements, when given, holds the tile elements read before the parse (see TileElements).
std::string ReadLayerData(const pugi::xml_node& data, size_t expected, LayerIds& out,
                          TileElements* elements = nullptr);

} // namespace rw::board::Mapweave::Data
