/*
 * Turns text into its stored Base64 form and back, in mirrored steps. Compress writes the byte
 * count, deflates the text behind it and passes the whole payload to Base64Encode. Decompress runs
 * Base64Decode, reads and checks the count, then hands the remaining bytes to Inflate, which uses
 * the count both as the target and as the ceiling of its output. Encoder and decoder share one
 * alphabet: the decode table is derived from it, so the two directions cannot drift apart.
 */
#include "profile/GZipHelper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

#include "engine/core/Log.h"

namespace rw::profile {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Window bits of a gzip wrapper (15-bit window plus 16) for both directions.
constexpr int GzipWindowBits = 15 + 16;
constexpr size_t CountBytes = 4;
// The first output block; the buffer doubles from here up to the count.
constexpr size_t FirstBlock = 16 * 1024;

// Inverts Alphabet at compile time: 'A' gives 0, '/' gives 63, and a byte outside the alphabet,
// '=' included, keeps -1. The loop stops at 64 because the array's 65th character is the
// terminating zero, which must stay invalid.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}
constexpr std::array<int8_t, 256> DecodeTable = MakeDecodeTable();

// zlib leaves msg null for some errors, so the bare code stands in for the text then.
std::string ZlibMessage(const z_stream& stream, int code) {
    return stream.msg ? std::string(stream.msg) : eng::Cat("zlib error ", code);
}

// Inflates into at most `count` bytes. See the header for the rules.
std::string Inflate(const unsigned char* data, size_t size, size_t count) {
    // The zeroed structure matters: inflateInit2 reads the allocator fields, and null there
    // selects zlib's own allocator.
    z_stream stream{};
    int rc = inflateInit2(&stream, GzipWindowBits);
    if (rc != Z_OK) {
        throw CodecError(eng::Cat("gzip: cannot start the decompressor: ", ZlibMessage(stream, rc)));
    }
    // Declared after the successful start, so the stream is released on the normal return and on
    // each throw below.
    struct Guard {
        z_stream& s;
        ~Guard() { inflateEnd(&s); }
    } guard{stream};

    std::string out;
    size_t produced = 0;
    // zlib counts in uInt; the cap keeps every size below it.
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = static_cast<uInt>(size);
    bool ended = false;
    while (produced < count) {
        if (produced == out.size()) {
            // For a count of 40000 the buffer goes 16384, 32768, 40000: doubled while there is
            // room, then clipped to the count.
            out.resize(std::min(count, std::max(FirstBlock, out.size() * 2)));
        }
        // Set again in each round because the resize may have moved the buffer.
        stream.next_out = reinterpret_cast<unsigned char*>(out.data()) + produced;
        stream.avail_out = static_cast<uInt>(out.size() - produced);
        rc = inflate(&stream, Z_NO_FLUSH);
        produced = out.size() - stream.avail_out;
        if (rc == Z_STREAM_END) {
            ended = true;
            break;
        }
        // Z_BUF_ERROR means no progress was possible. Output room is left at this point, so an
        // empty input is the cause. A round that used up the input may still have returned Z_OK;
        // the next one then ends here.
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            throw CodecError(
                eng::Cat("gzip: the stream is cut off after ", produced, " of ", count, " bytes"));
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            throw CodecError(eng::Cat("gzip: ", ZlibMessage(stream, rc)));
        }
    }
    // A stream that ended with exactly count bytes passes: zlib has already checked its trailer
    // before reporting Z_STREAM_END.
    if (ended && produced < count) {
        throw CodecError(eng::Cat("gzip: the stream ends after ", produced, " of ", count, " bytes"));
    }
    if (!ended) {
        // The count is reached. Give inflate no room for output: it can still read the end of
        // the last block and the trailer (checking CRC and length) when the stream ends here,
        // and it decompresses nothing beyond the count when the stream is longer.
        unsigned char none = 0;
        // zlib refuses a null next_out even when avail_out is 0, and with a count of 0 the loop
        // above never set one. The dummy byte is not written to.
        stream.next_out = &none;
        stream.avail_out = 0;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_STREAM_END) {
            // With no output room Z_BUF_ERROR is an expected answer here, not damage.
            if (rc != Z_OK && rc != Z_BUF_ERROR) {
                throw CodecError(eng::Cat("gzip: ", ZlibMessage(stream, rc)));
            }
            if (stream.avail_in == 0) {
                // Neither the end of the stream nor more data: the trailer is missing.
                throw CodecError("gzip: the stream is cut off before its end");
            }
            // More output is waiting: a stream longer than the count, cut here.
        }
    }
    out.resize(produced);
    return out;
}

} // namespace

std::string GZipHelper::Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of three bytes: 4 bytes make (4 + 2) / 3 * 4 = 8 characters.
    out.resize((bytes.size() + 2) / 3 * 4);
    auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t full = bytes.size() / 3 * 3;
    char* o = out.data();
    for (size_t i = 0; i < full; i += 3) {
        // Three bytes become one 24-bit number, cut into four 6-bit indices from the top. "Man" is
        // 0x4D616E, which gives 19, 22, 5, 46 and so "TWFu".
        uint32_t v = (uint32_t{in[i]} << 16) | (uint32_t{in[i + 1]} << 8) | in[i + 2];
        *o++ = Alphabet[(v >> 18) & 63];
        *o++ = Alphabet[(v >> 12) & 63];
        *o++ = Alphabet[(v >> 6) & 63];
        *o++ = Alphabet[v & 63];
    }
    size_t rest = bytes.size() - full;
    // One or two left-over bytes are filled up with zero bits: "M" becomes "TQ==" and "Ma" becomes
    // "TWE=".
    if (rest > 0) {
        uint32_t v = uint32_t{in[full]} << 16;
        if (rest == 2) {
            v |= uint32_t{in[full + 1]} << 8;
        }
        *o++ = Alphabet[(v >> 18) & 63];
        *o++ = Alphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

std::string GZipHelper::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw CodecError(eng::Cat("Base64: length ", text.size(), " is not a multiple of 4"));
    }
    // At most two '=' count as padding. A third one from the end is looked up like a character and
    // refused.
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::string out;
    out.resize(text.size() / 4 * 3 - padding);
    char* o = out.data();
    const size_t quads = text.size() / 4;
    for (size_t q = 0; q < quads; ++q) {
        const bool last = q + 1 == quads;
        const size_t used = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[q * 4 + k]);
            // Padded places of the last group add zero bits without a lookup. A '=' anywhere else
            // finds -1 in the table and throws.
            int8_t d = k < used ? DecodeTable[c] : 0;
            if (d < 0) {
                throw CodecError(eng::Cat("Base64: bad character at ", q * 4 + k));
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // Bits under the padding must be zero, so one payload has exactly one text.
        if ((padding == 1 && last && (v & 0xff) != 0) || (padding == 2 && last && (v & 0xffff) != 0)) {
            // "TQ==" decodes to "M", but "TR==" gives 0x4D1000, whose low 16 bits are not zero, so
            // it ends here.
            throw CodecError("Base64: bad padding");
        }
        const size_t bytes = last ? 3 - padding : 3;
        *o++ = static_cast<char>(v >> 16);
        if (bytes > 1) {
            *o++ = static_cast<char>(v >> 8);
        }
        if (bytes > 2) {
            *o++ = static_cast<char>(v);
        }
    }
    return out;
}

std::string GZipHelper::Compress(std::string_view text) {
    // The limit also keeps the later narrowing of the size to 32 bits free of loss.
    if (text.size() > static_cast<size_t>(MaxCount)) {
        throw CodecError(eng::Cat("gzip: a text of ", text.size(), " bytes is over the limit of ", MaxCount));
    }
    z_stream stream{};
    int rc = deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        throw CodecError(eng::Cat("gzip: cannot start the compressor: ", ZlibMessage(stream, rc)));
    }
    struct Guard {
        z_stream& s;
        ~Guard() { deflateEnd(&s); }
    } guard{stream};

    const auto count = static_cast<uint32_t>(text.size());
    std::string payload;
    // deflateBound is asked after deflateInit2 so that it allows for the gzip wrapper. With that
    // much room a single deflate call with Z_FINISH can complete the stream.
    payload.resize(CountBytes + deflateBound(&stream, count));
    // Written byte by byte so the order does not depend on the device: 300 is stored as 2C 01 00
    // 00.
    for (size_t i = 0; i < CountBytes; ++i) {
        payload[i] = static_cast<char>((count >> (8 * i)) & 0xff);
    }
    stream.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(text.data()));
    stream.avail_in = count;
    stream.next_out = reinterpret_cast<unsigned char*>(payload.data()) + CountBytes;
    stream.avail_out = static_cast<uInt>(payload.size() - CountBytes);
    rc = deflate(&stream, Z_FINISH);
    if (rc != Z_STREAM_END) {
        throw CodecError(eng::Cat("gzip: ", ZlibMessage(stream, rc)));
    }
    // total_out counts the gzip bytes alone, so the count's own bytes are added before the unused
    // tail is cut off.
    payload.resize(CountBytes + stream.total_out);
    return Base64Encode(payload);
}

std::string GZipHelper::Decompress(std::string_view text) {
    std::string payload = Base64Decode(text);
    if (payload.size() < CountBytes) {
        throw CodecError(eng::Cat("the stored text holds ", payload.size(), " bytes, too few for its count"));
    }
    uint32_t raw = 0;
    for (size_t i = 0; i < CountBytes; ++i) {
        raw |= uint32_t{static_cast<unsigned char>(payload[i])} << (8 * i);
    }
    // The same bits read as a signed number: FF FF FF FF becomes -1 and fails the check below.
    // That check must precede the cast to size_t, where a negative count would turn into a huge
    // one.
    int32_t count = 0;
    std::memcpy(&count, &raw, sizeof count);
    if (count < 0 || count > MaxCount) {
        throw CodecError(eng::Cat("the stored count ", count, " is impossible (0 to ", MaxCount, ")"));
    }
    return Inflate(reinterpret_cast<const unsigned char*>(payload.data()) + CountBytes,
                   payload.size() - CountBytes, static_cast<size_t>(count));
}

} // namespace rw::profile
