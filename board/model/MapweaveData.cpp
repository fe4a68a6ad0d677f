#include "board/model/MapweaveData.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <zlib.h>

#include "board/model/Mapweave.h"

namespace rw::board::Mapweave::Data {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr std::array<int8_t, 256> MakeBase64Table() {
    std::array<int8_t, 256> table{};
    for (auto& v : table) {
        v = -1;
    }
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}
constexpr auto kBase64 = MakeBase64Table();

std::string ReadXmlTiles(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& out) {
    // Tens of thousands of elements on a large map: names are checked by hand rather than
    // through pugixml's by-name lookups, which compare every sibling again.
    const auto named = [](const char* name, std::string_view wanted) {
        return std::string_view(name) == wanted;
    };
    for (pugi::xml_node tile = data.first_child(); tile; tile = tile.next_sibling()) {
        if (tile.type() != pugi::node_element || !named(tile.name(), "tile")) {
            continue;
        }
        if (out.size() == expected) {
            return std::string(Map::TooManyTileNodesText);
        }
        pugi::xml_attribute gid = tile.first_attribute();
        if (gid && !named(gid.name(), "gid")) {
            gid = tile.attribute("gid");
        }
        if (!gid) {
            // The editor writes an empty cell as <tile/>.
            out.push_back(0);
            continue;
        }
        const auto value = ParseUInt32(gid.value());
        if (!value) {
            return std::string(Map::NumberText) + gid.value();
        }
        out.push_back(*value);
    }
    if (out.size() < expected) {
        return std::string(Map::NotEnoughTileNodesText);
    }
    return {};
}

std::string ReadCsv(std::string_view text, size_t expected, std::vector<uint32_t>& out) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            comma = text.size();
        }
        const std::string_view entry = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (entry.empty()) {
            continue;
        }
        const auto value = ParseUInt32(entry);
        if (!value) {
            return std::string(Map::CsvNumberText) + std::string(entry.substr(0, 32));
        }
        if (out.size() == expected) {
            return std::string(Map::CsvCountText);
        }
        out.push_back(*value);
    }
    if (out.size() != expected) {
        return std::string(Map::CsvCountText);
    }
    return {};
}

std::string ReadBase64(std::string_view text, std::string_view compression, size_t expected,
                       std::vector<uint32_t>& out) {
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(text, bytes)) {
        return std::string(Map::Base64Text);
    }
    const size_t expectedBytes = expected * 4;
    if (!compression.empty()) {
        std::vector<uint8_t> inflated;
        const std::string error = Inflate(bytes, compression == "gzip", expectedBytes, inflated);
        if (!error.empty()) {
            return error;
        }
        bytes = std::move(inflated);
    }
    if (bytes.size() != expectedBytes) {
        return std::string(Map::DecodedSizeText);
    }
    out.resize(expected);
    for (size_t i = 0; i < expected; ++i) {
        const uint8_t* p = bytes.data() + i * 4;
        out[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    return {};
}

} // namespace

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y) {
            return false;
        }
    }
    return true;
}

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> ParseUInt32(std::string_view text) {
    text = Trim(text);
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    // strtof reads the C locale's decimal point; the game never changes the locale.
    const std::string copy(Trim(text));
    if (copy.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) {
        return std::nullopt;
    }
    return value;
}

bool DecodeBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    for (char c : text) {
        if (IsSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t v = kBase64[static_cast<unsigned char>(c)];
        if (v < 0 || padding > 0) {
            return false; // outside the alphabet, or data after the padding
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    // Leftover bits must be the zero fill of a final partial group.
    return padding <= 2 && bits < 6;
}

std::string Inflate(const std::vector<uint8_t>& in, bool gzip, size_t expected, std::vector<uint8_t>& out) {
    z_stream stream{};
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        return std::string(Map::DecompressText);
    }
    // One byte of room beyond the expected size tells "too long" apart from "exact".
    out.assign(expected + 1, 0);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END) {
        out.resize(produced);
        return produced == expected ? std::string() : std::string(Map::DecodedSizeText);
    }
    if (result == Z_BUF_ERROR && stream.avail_out == 0) {
        return std::string(Map::DecodedSizeText);
    }
    return std::string(Map::DecompressText);
}

std::string ReadLayerData(const pugi::xml_node& data, size_t expected, std::vector<uint32_t>& out) {
    out.clear();
    if (data.child("chunk")) {
        return std::string(Map::ChunkedDataText);
    }
    // An empty attribute means the same as a missing one.
    const std::string_view encoding = data.attribute("encoding").value();
    const std::string_view compression = data.attribute("compression").value();
    const bool compressed = !compression.empty();
    if (encoding.empty()) {
        if (compressed) {
            return std::string(Map::UnknownCompressionText) + std::string(compression);
        }
        out.reserve(expected);
        return ReadXmlTiles(data, expected, out);
    }
    if (encoding == "csv") {
        if (compressed) {
            return std::string(Map::UnknownCompressionText) + std::string(compression);
        }
        out.reserve(expected);
        return ReadCsv(data.child_value(), expected, out);
    }
    if (encoding == "base64") {
        if (compressed && compression != "gzip" && compression != "zlib") {
            return std::string(Map::UnknownCompressionText) + std::string(compression);
        }
        return ReadBase64(data.child_value(), compression, expected, out);
    }
    return std::string(Map::UnknownEncodingText) + std::string(encoding);
}

} // namespace rw::board::Mapweave::Data
