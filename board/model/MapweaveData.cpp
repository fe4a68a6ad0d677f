#include "board/model/MapweaveData.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <pugixml.hpp>
#include <zlib.h>

#include "board/model/Mapweave.h"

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

// What a character of a CSV layer is to the scanner: a CSV layer is mostly digits and commas,
// and one table look-up replaces four comparisons per character.
enum CsvClass : uint8_t { CsvOther = 0, CsvSpace = 1, CsvComma = 2 };
constexpr std::array<uint8_t, 256> MakeCsvTable() {
    std::array<uint8_t, 256> table{};
    for (char c : {' ', '\n', '\r', '\t'}) {
        table[static_cast<unsigned char>(c)] = CsvSpace;
    }
    table[static_cast<unsigned char>(',')] = CsvComma;
    return table;
}
constexpr auto kCsv = MakeCsvTable();

uint8_t CsvClassOf(char c) {
    return kCsv[static_cast<unsigned char>(c)];
}

unsigned DigitOf(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'}; // > 9 for a non-digit
}

// Reads the decimal digits at `text` into value. Returns the first character after them, or
// null when there is no digit or the number does not fit 32 bits.
const char* ReadDigits(const char* text, uint32_t& value) {
    unsigned digit = DigitOf(*text);
    if (digit > 9) {
        return nullptr;
    }
    uint64_t number = 0;
    do {
        number = number * 10 + digit;
        if (number > UINT32_MAX) {
            return nullptr;
        }
        digit = DigitOf(*++text);
    } while (digit <= 9);
    value = static_cast<uint32_t>(number);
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

int Base64Value(char c) {
    return kBase64[static_cast<unsigned char>(c)];
}

// Whether a node's name is `wanted`. pugixml's names are NUL-terminated, so a shorter name
// fails at its end without the name being measured first.
bool NameIs(const char* name, std::string_view wanted) {
    for (char c : wanted) {
        if (*name++ != c) {
            return false;
        }
    }
    return *name == '\0';
}

// The error of a walk over tile elements that stopped at `tile`, unless a later sibling is an
// infinite map's <chunk>, which refuses the layer before anything else about it.
std::string ChunkOr(pugi::xml_node tile, std::string error) {
    for (pugi::xml_node node = tile.next_sibling(); node; node = node.next_sibling()) {
        if (NameIs(node.name(), "chunk")) {
            return std::string(Map::ChunkedDataText);
        }
    }
    return error;
}

// A tile element's gid: plain digits take the short way, anything else (surrounding
// whitespace) the whole-text reader.
bool ReadGid(const char* text, uint32_t& id) {
    if (const char* end = ReadDigits(text, id); end && *end == '\0') {
        return true;
    }
    const auto value = ParseUInt32(text);
    id = value.value_or(0);
    return value.has_value();
}

std::string ReadXmlTiles(const pugi::xml_node& data, size_t expected, LayerIds& out) {
    // Tens of thousands of elements on a large map, and every pugixml call is one into the
    // library: names are compared by hand rather than through its by-name look-ups (which
    // compare every sibling again), a chunk is looked for on the same walk, and a node's type
    // is not asked, as the map is parsed with the default options, under which only elements
    // have names.
    out.resize(expected);
    uint32_t* write = out.data();
    uint32_t* const full = write + expected;
    for (pugi::xml_node tile = data.first_child(); tile; tile = tile.next_sibling()) {
        const char* name = tile.name();
        if (!NameIs(name, "tile")) {
            if (NameIs(name, "chunk")) {
                return std::string(Map::ChunkedDataText);
            }
            continue;
        }
        if (write == full) {
            return ChunkOr(tile, std::string(Map::TooManyTileNodesText));
        }
        // A missing attribute answers an empty name and value.
        pugi::xml_attribute gid = tile.first_attribute();
        if (!NameIs(gid.name(), "gid")) {
            gid = tile.attribute("gid");
        }
        const char* value = gid.value();
        if (ReadGid(value, *write)) {
            ++write;
        } else if (!gid) {
            *write++ = 0; // the editor writes an empty cell as <tile/>
        } else {
            return ChunkOr(tile, std::string(Map::NumberText) + value);
        }
    }
    if (write != full) {
        return std::string(Map::NotEnoughTileNodesText);
    }
    return {};
}

constexpr size_t kNone = std::string_view::npos;

// Reads the plain tile elements of a <data> element's content, from `at` up to its end tag.
// Returns where the end tag starts, or kNone when the content holds anything else.
size_t ReadPlainTiles(std::string_view text, size_t at, LayerIds& ids) {
    const char* read = text.data() + at;
    const char* const end = text.data() + text.size();
    const auto skipSpace = [&] {
        while (read != end && IsSpace(*read)) {
            ++read;
        }
    };
    const auto take = [&](std::string_view word) {
        if (static_cast<size_t>(end - read) < word.size() || std::string_view(read, word.size()) != word) {
            return false;
        }
        read += word.size();
        return true;
    };
    for (;;) {
        skipSpace();
        const char* const tag = read;
        if (take("</data>")) {
            return static_cast<size_t>(tag - text.data());
        }
        if (!take("<tile") || read == end || (!IsSpace(*read) && *read != '/')) {
            return kNone;
        }
        skipSpace();
        uint32_t id = 0;
        if (take("gid")) {
            skipSpace();
            if (!take("=")) {
                return kNone;
            }
            skipSpace();
            if (read == end || (*read != '"' && *read != '\'')) {
                return kNone;
            }
            const char quote = *read++;
            uint64_t number = 0;
            const char* const digits = read;
            for (; read != end && DigitOf(*read) <= 9; ++read) {
                number = number * 10 + DigitOf(*read);
                if (number > UINT32_MAX) {
                    return kNone;
                }
            }
            if (read == digits || read == end || *read++ != quote) {
                return kNone;
            }
            id = static_cast<uint32_t>(number);
            skipSpace();
        }
        if (!take("/>")) {
            return kNone;
        }
        ids.push_back(id);
    }
}

// A CSV entry that is not a tile id, as the error shows it: from `start` to the next comma,
// trimmed, at most 32 characters.
std::string CsvNumberError(const char* start) {
    const char* stop = start;
    while (*stop != '\0' && *stop != ',') {
        ++stop;
    }
    const std::string_view entry = Trim(std::string_view(start, static_cast<size_t>(stop - start)));
    return std::string(Map::CsvNumberText) + std::string(entry.substr(0, 32));
}

// Scans the NUL-terminated text of a CSV layer in one pass, writing each id in place. Entries
// are separated by commas; whitespace around an entry and empty entries are ignored.
std::string ReadCsv(const char* text, size_t expected, LayerIds& out) {
    out.resize(expected);
    uint32_t* write = out.data();
    uint32_t* const full = write + expected;
    const char* read = text;
    for (;;) {
        while (CsvClassOf(*read) != CsvOther) {
            ++read; // whitespace, line breaks and the commas of empty entries
        }
        if (*read == '\0') {
            break;
        }
        const char* const start = read;
        uint32_t value = 0;
        read = ReadDigits(read, value);
        if (!read) {
            return CsvNumberError(start);
        }
        if (*read != ',') {
            while (CsvClassOf(*read) == CsvSpace) {
                ++read;
            }
            if (*read != ',' && *read != '\0') {
                return CsvNumberError(start);
            }
        }
        if (write == full) {
            return std::string(Map::CsvCountText);
        }
        *write++ = value;
    }
    if (write != full) {
        return std::string(Map::CsvCountText);
    }
    return {};
}

// The decoder's working buffer and its inflate stream, kept between loads: a level load
// otherwise allocates and frees them every time, and the heap gives the memory back to the
// system and asks for it again on every map. Per thread, so loads on two threads never share.
struct Scratch {
    std::vector<uint8_t> decoded;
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

    // A buffer that grew for one huge map is not kept for the rest of the run.
    void Trim() {
        constexpr size_t kKeep = size_t{4} << 20;
        if (decoded.capacity() > kKeep) {
            std::vector<uint8_t>().swap(decoded);
        }
    }
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Inflates a gzip or zlib stream that must decode to exactly `size` bytes, straight into `out`.
// Returns an empty text, or the reason (the caller adds the layer).
std::string InflateExact(Scratch& scratch, const std::vector<uint8_t>& in, bool gzip, uint8_t* out,
                         size_t size) {
    z_stream* stream = scratch.Stream(gzip);
    if (!stream) {
        return std::string(Map::DecompressText);
    }
    uint8_t spare = 0; // zlib refuses a null output even when it has no room
    stream->next_in = const_cast<Bytef*>(in.data());
    stream->avail_in = static_cast<uInt>(in.size());
    stream->next_out = out ? out : &spare;
    stream->avail_out = static_cast<uInt>(size);
    int result = inflate(stream, Z_FINISH);
    if (result == Z_STREAM_END) {
        return stream->total_out == size ? std::string() : std::string(Map::DecodedSizeText);
    }
    if (result == Z_BUF_ERROR && stream->avail_out == 0) {
        // Full, and the stream goes on. One more byte of room tells a layer that is too long
        // from a stream that breaks right here.
        stream->next_out = &spare;
        stream->avail_out = 1;
        result = inflate(stream, Z_FINISH);
        if (result == Z_STREAM_END || (result == Z_BUF_ERROR && stream->avail_out == 0)) {
            return std::string(Map::DecodedSizeText);
        }
    }
    return std::string(Map::DecompressText);
}

// The file stores ids as little-endian words; on a big-endian machine the bytes written in
// place are turned round.
void IdsFromLittleEndian(LayerIds& ids) {
    if constexpr (std::endian::native == std::endian::big) {
        for (uint32_t& id : ids) {
            id = __builtin_bswap32(id);
        }
    }
}

std::string ReadBase64(std::string_view text, std::string_view compression, size_t expected, LayerIds& out) {
    Scratch& scratch = ThreadScratch();
    std::vector<uint8_t>& bytes = scratch.decoded;
    std::string error;
    if (!DecodeBase64(text, bytes)) {
        error = Map::Base64Text;
    } else {
        const size_t size = expected * 4;
        out.resize(expected);
        auto* target = reinterpret_cast<uint8_t*>(out.data());
        if (!compression.empty()) {
            error = InflateExact(scratch, bytes, compression == "gzip", target, size);
        } else if (bytes.size() != size) {
            error = Map::DecodedSizeText;
        } else if (size > 0) {
            std::memcpy(target, bytes.data(), size);
        }
        if (error.empty()) {
            IdsFromLittleEndian(out);
        }
    }
    scratch.Trim();
    return error;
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

std::optional<uint32_t> ParseUInt32(const char* text) {
    while (IsSpace(*text)) {
        ++text;
    }
    uint32_t value = 0;
    text = ReadDigits(text, value);
    if (!text) {
        return std::nullopt;
    }
    while (IsSpace(*text)) {
        ++text;
    }
    if (*text != '\0') {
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
    const char* read = text.data();
    const char* const end = read + text.size();
    uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    while (read != end) {
        if (bits == 0 && padding == 0) {
            // At a group boundary: whole groups of four alphabet characters, the bulk of any
            // layer, are decoded four at a time. Anything else goes one character at a time.
            while (end - read >= 4) {
                const int a = Base64Value(read[0]);
                const int b = Base64Value(read[1]);
                const int c = Base64Value(read[2]);
                const int d = Base64Value(read[3]);
                if ((a | b | c | d) < 0) {
                    break;
                }
                const uint32_t group = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                                       (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
                write[0] = static_cast<uint8_t>(group >> 16);
                write[1] = static_cast<uint8_t>(group >> 8);
                write[2] = static_cast<uint8_t>(group);
                write += 3;
                read += 4;
            }
            if (read == end) {
                break;
            }
        }
        const char c = *read++;
        if (IsSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = Base64Value(c);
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

void TileElements::Read(std::string_view text, std::string& parsed) {
    _contents.clear();
    parsed.clear();
    const auto verbatim = [&] {
        _contents.clear();
        parsed.assign(text);
        _parsed = parsed.data();
        _size = parsed.size();
    };
    // Only a text with a <data> start tag as the editor writes it has anything to read.
    if (text.find("<data>") == kNone || text.find('\0') != kNone) {
        return verbatim();
    }
    // The markup is followed as the parser reads it: comments, CDATA sections and processing
    // instructions are passed over whole, and attribute values (which may hold '<' and '>') from
    // quote to quote. A text the parser would refuse fails its parse, and is then parsed again
    // as written, so the scan need not judge it.
    parsed.reserve(text.size());
    size_t copied = 0; // text before this is in parsed
    size_t at = 0;
    while ((at = text.find('<', at)) != kNone) {
        // Markup passed over whole: what opens it and what closes it.
        static constexpr std::pair<std::string_view, std::string_view> kPassed[] = {
            {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"</", ">"}};
        const std::string_view rest = text.substr(at);
        const auto passed = std::find_if(std::begin(kPassed), std::end(kPassed),
                                         [&](const auto& markup) { return rest.starts_with(markup.first); });
        if (passed != std::end(kPassed)) {
            const size_t close = text.find(passed->second, at + passed->first.size());
            if (close == kNone) {
                return verbatim();
            }
            at = close + passed->second.size();
            continue;
        }
        if (rest.starts_with("<!")) {
            return verbatim(); // a document type, whose internal subset is not followed
        }
        // A start tag: its name, then its attributes, up to '>' or '/>'.
        size_t read = at + 1;
        while (read < text.size() && !IsSpace(text[read]) && text[read] != '/' && text[read] != '>') {
            ++read;
        }
        for (;;) {
            while (read < text.size() && IsSpace(text[read])) {
                ++read;
            }
            if (read >= text.size()) {
                return verbatim();
            }
            if (text[read] == '>' || text[read] == '/') {
                break;
            }
            const size_t equals = text.find('=', read);
            const size_t quote = equals == kNone ? kNone : text.find_first_not_of(" \t\r\n", equals + 1);
            if (quote == kNone || (text[quote] != '"' && text[quote] != '\'')) {
                return verbatim();
            }
            const size_t value = text.find(text[quote], quote + 1);
            if (value == kNone) {
                return verbatim();
            }
            read = value + 1;
        }
        if (rest.starts_with("<data>")) {
            LayerIds ids;
            if (const size_t endTag = ReadPlainTiles(text, read + 1, ids); endTag != kNone) {
                _contents.push_back({parsed.size() + (at + 1 - copied), std::move(ids)});
                parsed.append(text.substr(copied, read + 1 - copied));
                copied = endTag;
                read = endTag;
            }
        }
        at = read;
    }
    parsed.append(text.substr(copied));
    _parsed = parsed.data();
    _size = parsed.size();
}

bool TileElements::Holds(const char* name) const {
    const auto in = [](const char* at, const char* begin, const char* end) {
        return std::less_equal<>()(begin, at) && std::less<>()(at, end);
    };
    return _parsed && in(name, _parsed, _parsed + _size);
}

LayerIds* TileElements::Find(const char* name) {
    if (!Holds(name)) {
        return nullptr;
    }
    const auto offset = static_cast<size_t>(name - _parsed);
    for (Content& content : _contents) {
        if (content.name == offset) {
            return &content.ids;
        }
    }
    return nullptr;
}

std::string ReadLayerData(const pugi::xml_node& data, size_t expected, LayerIds& out,
                          TileElements* elements) {
    out.clear();
    // An empty attribute means the same as a missing one.
    const std::string_view encoding = data.attribute("encoding").value();
    const std::string_view compression = data.attribute("compression").value();
    const bool compressed = !compression.empty();
    std::string error;
    if (encoding.empty() && !compressed) {
        if (LayerIds* read = elements ? elements->Find(data.name()) : nullptr) {
            if (read->size() != expected) {
                error = read->size() > expected ? Map::TooManyTileNodesText : Map::NotEnoughTileNodesText;
            } else {
                out.swap(*read);
            }
        } else {
            error = ReadXmlTiles(data, expected, out); // looks for a chunk itself
        }
    } else if (data.child("chunk")) {
        error = Map::ChunkedDataText;
    } else if (encoding.empty() || encoding == "csv") {
        error = compressed ? std::string(Map::UnknownCompressionText) + std::string(compression)
                           : ReadCsv(data.child_value(), expected, out);
    } else if (encoding == "base64") {
        if (compressed && compression != "gzip" && compression != "zlib") {
            error = std::string(Map::UnknownCompressionText) + std::string(compression);
        } else {
            error = ReadBase64(data.child_value(), compression, expected, out);
        }
    } else {
        error = std::string(Map::UnknownEncodingText) + std::string(encoding);
    }
    if (!error.empty()) {
        out.clear();
    }
    return error;
}

} // namespace rw::board::Mapweave::Data
