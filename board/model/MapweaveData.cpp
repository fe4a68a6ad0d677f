#include "board/model/MapweaveData.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <pugixml.hpp>
#include <zlib.h>

#include "board/model/Mapweave.h"

#include <mutex>

namespace rw::board::Mapweave::Data {

namespace {

// The XML reader's memory pages, kept for the next document. A large map's document takes
// some hundred pages of the same size; freed at its end, they would go back to the system and
// be asked for again by the next map. Installed for the whole process before main (nothing
// reads XML earlier), so every block the reader frees was handed out here and carries its
// size in front of it.
class XmlPagePool {
public:
    static void* Allocate(size_t size) {
        if (size <= MaxPooled) {
            std::lock_guard lock(Mutex());
            Pool& pool = Instance();
            for (size_t i = pool.count; i-- > 0;) {
                if (pool.blocks[i].size == size) {
                    Header* block = pool.blocks[i].header;
                    pool.blocks[i] = pool.blocks[--pool.count];
                    return block + 1;
                }
            }
        }
        auto* block = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!block) {
            return nullptr;
        }
        block->size = size;
        return block + 1;
    }

    static void Deallocate(void* pointer) {
        if (!pointer) {
            return;
        }
        Header* block = static_cast<Header*>(pointer) - 1;
        if (block->size <= MaxPooled) {
            std::lock_guard lock(Mutex());
            Pool& pool = Instance();
            if (pool.count < MaxBlocks) {
                pool.blocks[pool.count++] = {block->size, block};
                return;
            }
        }
        std::free(block);
    }

private:
    // Keeps the alignment malloc gives.
    struct alignas(std::max_align_t) Header {
        size_t size;
    };
    struct Entry {
        size_t size;
        Header* header;
    };
    // Trivially destructible, so a document freed during the program's exit still finds it;
    // the blocks kept at exit stay reachable from here.
    struct Pool {
        Entry blocks[128];
        size_t count;
    };
    static constexpr size_t MaxPooled = size_t{64} << 10;
    static constexpr size_t MaxBlocks = 128;

    static Pool& Instance() {
        static constinit Pool pool{};
        return pool;
    }
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
};

[[maybe_unused]] const bool kXmlPagePoolInstalled =
    (pugi::set_memory_management_functions(&XmlPagePool::Allocate, &XmlPagePool::Deallocate), true);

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

// The decoder's working buffers and its inflate stream, kept between loads: a level load
// otherwise allocates and frees them every time, and the heap gives the memory back to the
// system and asks for it again on every map. Per thread, so loads on two threads never share.
struct Scratch {
    std::vector<uint8_t> decoded;
    std::vector<uint8_t> inflated;
    z_stream stream{};
    bool streamReady = false;

    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (streamReady) {
            inflateEnd(&stream);
        }
    }

    // The stream, reset for a new gzip or zlib input; null when zlib cannot set one up.
    z_stream* Stream(bool gzip) {
        const int windowBits = gzip ? 15 + 16 : 15;
        if (!streamReady) {
            stream = z_stream{};
            if (inflateInit2(&stream, windowBits) != Z_OK) {
                return nullptr;
            }
            streamReady = true;
        } else if (inflateReset2(&stream, windowBits) != Z_OK) {
            inflateEnd(&stream);
            streamReady = false;
            return nullptr;
        }
        return &stream;
    }

    // Buffers that grew for one huge map are not kept for the rest of the run.
    void Trim() {
        constexpr size_t kKeep = size_t{4} << 20;
        for (std::vector<uint8_t>* buffer : {&decoded, &inflated}) {
            if (buffer->capacity() > kKeep) {
                std::vector<uint8_t>().swap(*buffer);
            }
        }
    }
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

std::string InflateInto(Scratch& scratch, const std::vector<uint8_t>& in, bool gzip, size_t expected,
                        std::vector<uint8_t>& out) {
    z_stream* stream = scratch.Stream(gzip);
    if (!stream) {
        return std::string(Map::DecompressText);
    }
    // One byte of room beyond the expected size tells "too long" apart from "exact". The bytes
    // are all written by the inflate, so a reused buffer needs no clearing.
    out.resize(expected + 1);
    stream->next_in = const_cast<Bytef*>(in.data());
    stream->avail_in = static_cast<uInt>(in.size());
    stream->next_out = out.data();
    stream->avail_out = static_cast<uInt>(out.size());
    const int result = inflate(stream, Z_FINISH);
    const size_t produced = stream->total_out;
    if (result == Z_STREAM_END) {
        out.resize(produced);
        return produced == expected ? std::string() : std::string(Map::DecodedSizeText);
    }
    if (result == Z_BUF_ERROR && stream->avail_out == 0) {
        return std::string(Map::DecodedSizeText);
    }
    return std::string(Map::DecompressText);
}

std::string ReadBase64(std::string_view text, std::string_view compression, size_t expected,
                       std::vector<uint32_t>& out) {
    Scratch& scratch = ThreadScratch();
    std::vector<uint8_t>* bytes = &scratch.decoded;
    if (!DecodeBase64(text, *bytes)) {
        scratch.Trim();
        return std::string(Map::Base64Text);
    }
    const size_t expectedBytes = expected * 4;
    if (!compression.empty()) {
        const std::string error =
            InflateInto(scratch, *bytes, compression == "gzip", expectedBytes, scratch.inflated);
        if (!error.empty()) {
            scratch.Trim();
            return error;
        }
        bytes = &scratch.inflated;
    }
    if (bytes->size() != expectedBytes) {
        scratch.Trim();
        return std::string(Map::DecodedSizeText);
    }
    out.resize(expected);
    const uint8_t* p = bytes->data();
    for (size_t i = 0; i < expected; ++i, p += 4) {
        out[i] = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    }
    scratch.Trim();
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
    // Written through a pointer into room made beforehand (at most 3 bytes per 4 characters),
    // then cut to what was written.
    out.resize(text.size() / 4 * 3 + 3);
    uint8_t* write = out.data();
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
            out.resize(static_cast<size_t>(write - out.data()));
            return false; // outside the alphabet, or data after the padding
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *write++ = static_cast<uint8_t>(buffer >> bits);
        }
    }
    out.resize(static_cast<size_t>(write - out.data()));
    // Leftover bits must be the zero fill of a final partial group.
    return padding <= 2 && bits < 6;
}

std::string Inflate(const std::vector<uint8_t>& in, bool gzip, size_t expected, std::vector<uint8_t>& out) {
    return InflateInto(ThreadScratch(), in, gzip, expected, out);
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
