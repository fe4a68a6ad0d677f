#pragma once
// Text and byte decoding under the level map reader: strict numbers, lower-casing, and the
// three encodings of a layer's tile ids (XML tile elements, CSV, base64 with optional gzip or
// zlib). Every decoder knows how many ids the layer must hold and refuses anything else, so
// no caller ever indexes past what was decoded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace rw::board::Mapweave::Data {

// Locale-independent: only ASCII letters change, so UTF-8 text passes through intact.
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whole-text decimal numbers; nullopt for an empty text, trailing junk or overflow.
std::optional<int> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUInt32(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Standard base64; whitespace is skipped, anything else outside the alphabet is refused.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out);
// Inflates a gzip or zlib stream that must decode to exactly `expected` bytes. Returns an empty
// text, or the reason (the caller adds the layer).
std::string Inflate(const std::vector<uint8_t>& in, bool gzip, size_t expected, std::vector<uint8_t>& out);

// Reads the ids of one layer's <data> element: exactly `expected` raw ids (flag bits kept) into
// out. Returns an empty text, or the reason without the layer's name.
std::string ReadLayerData(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& out);

} // namespace rw::board::Mapweave::Data
