/*
 * Decodes PNG bytes into RGBA pixels and encodes them back, using zlib for the compressed stream
 * and the checksums. Decoding first walks the chunks to gather header, palette, transparency and
 * compressed data, then checks the format, inflates everything at once, undoes the row filters and
 * converts samples to pixels. Each step relies on the checks before it, since row and buffer sizes
 * come from the header. Failures inside the decoder leave through Fail, which carries the reason
 * up to LoadPng for logging. Encoding builds the whole file in memory, and WritePng puts it in
 * place with a rename.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/render/BitmapFont.h"

namespace eng {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Each byte is widened to uint32_t before the shift, because a plain uint8_t promotes to signed
// int and a high first byte would reach the sign bit. The bytes 00 00 01 00 give 256. The caller
// must have four readable bytes at p.
uint32_t ReadBE32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Layout is length, type, data, CRC. The length counts the data alone, whereas the CRC covers type
// and data, so start is taken after the length is written. Empty data, as for IEND, still gets a
// CRC over its four type bytes.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBE32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBE32(out, static_cast<uint32_t>(crc));
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours by picking the one
// nearest to a + b - c. With a=10, b=20, c=12 the estimate is 18, the distances are 8, 2 and 6,
// and b wins. Ties must go to a, then b, then c, or the decoded rows differ from what the encoder
// filtered.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Output is limited to the expected byte count, so a stream that would expand further cannot make
// the buffer grow.
bool Inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, size_t expected) {
    out.assign(expected, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&zs, Z_FINISH);
    // A full buffer decides success: Z_BUF_ERROR can mean that the output space ran out, which is
    // accepted, but it can also mean that the input ended early, and then avail_out is still above
    // zero.
    const bool ok = (rc == Z_STREAM_END || rc == Z_OK || rc == Z_BUF_ERROR) && zs.avail_out == 0;
    inflateEnd(&zs);
    return ok;
}

// Lets a decoder step record its reason and return nullopt in one statement; a null error pointer
// simply drops the reason.
std::optional<Image> Fail(std::string* error, std::string reason) {
    if (error) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

} // namespace

// Negative sizes become 0. The pixel count uses the clamped members, which works because width and
// height are declared before pixels and so are initialised first.
Image::Image(int w, int h, Rgba fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

// Clamping comes before the conversion so that out-of-range channels saturate instead of wrapping:
// 1.2 gives 255, and 0.5 gives 127.5, which rounds to 128.
Rgba ToRgba(Color c) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The 24 bytes are the 8-byte signature, the IHDR length and type (4 each), then width and height
// (4 each). The outputs are written on success alone, and the chunk's CRC is not looked at here.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    std::array<uint8_t, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) {
        return false;
    }
    if (!std::equal(kSignature.begin(), kSignature.end(), head.begin()) ||
        std::memcmp(&head[12], "IHDR", 4) != 0) {
        return false;
    }
    const uint32_t w = ReadBE32(&head[16]);
    const uint32_t h = ReadBE32(&head[20]);
    if (w == 0 || h == 0 || static_cast<int64_t>(w) * h > kMaxPixels) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return Fail(error, "not a PNG file");
    }
    uint32_t width = 0, height = 0;
    int depth = 0, colorType = -1;
    bool sawHeader = false, sawEnd = false;
    std::vector<Rgba> palette;
    std::vector<uint8_t> idat;
    std::optional<std::array<uint16_t, 3>> colorKey; // tRNS for grey and RGB
    size_t at = kSignature.size();
    // Twelve bytes is the smallest chunk: length, type and CRC with no data. The condition also
    // keeps the subtraction in the length test below from wrapping.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = ReadBE32(&bytes[at]);
        // The length comes from the file, so it is compared with what remains rather than added to
        // the position first. From here on, data and the CRC after it lie inside bytes.
        if (length > bytes.size() - at - 12) {
            return Fail(error, "truncated chunk");
        }
        const uint8_t* type = &bytes[at + 4];
        const uint8_t* data = &bytes[at + 8];
        const uint32_t crc = ReadBE32(data + length);
        // The second crc32 call continues from the first one's result, giving one checksum over
        // type and data.
        if (crc32(crc32(0L, type, 4), data, length) != crc) {
            return Fail(error, Cat("bad CRC in chunk ", std::string(reinterpret_cast<const char*>(type), 4)));
        }
        at += 12 + length;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        // Later chunks are interpreted by the header's values, as tRNS is by colorType, so the
        // header has to come first.
        if (!sawHeader && name != "IHDR") {
            return Fail(error, "IHDR is not the first chunk");
        }
        if (name == "IHDR") {
            if (length != 13) {
                return Fail(error, "bad IHDR");
            }
            width = ReadBE32(data);
            height = ReadBE32(data + 4);
            depth = data[8];
            colorType = data[9];
            if (data[10] != 0 || data[11] != 0) {
                return Fail(error, "unknown compression or filter method");
            }
            if (data[12] != 0) {
                return Fail(error, "interlaced PNGs are not supported");
            }
            sawHeader = true;
        } else if (name == "PLTE") {
            // Entries are three bytes each and start opaque; a tRNS chunk may lower their alpha
            // afterwards.
            if (length % 3 != 0 || length / 3 > 256) {
                return Fail(error, "bad palette");
            }
            palette.clear();
            for (uint32_t i = 0; i < length; i += 3) {
                palette.push_back({data[i], data[i + 1], data[i + 2], 255});
            }
        } else if (name == "tRNS") {
            if (colorType == 3) {
                // The alpha list may be shorter than the palette, in which case the remaining
                // entries stay opaque; surplus alpha bytes are ignored.
                for (uint32_t i = 0; i < length && i < palette.size(); ++i) {
                    palette[i].a = data[i];
                }
            } else if (colorType == 0 && length >= 2) {
                // The key is kept at the file's own sample depth, because it is compared with raw
                // samples before they are reduced to 8 bits.
                const uint16_t g = static_cast<uint16_t>((data[0] << 8) | data[1]);
                colorKey = std::array<uint16_t, 3>{g, g, g};
            } else if (colorType == 2 && length >= 6) {
                colorKey = std::array<uint16_t, 3>{static_cast<uint16_t>((data[0] << 8) | data[1]),
                                                   static_cast<uint16_t>((data[2] << 8) | data[3]),
                                                   static_cast<uint16_t>((data[4] << 8) | data[5])};
            }
        } else if (name == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at arbitrary points, so the
            // pieces are joined before inflating.
            idat.insert(idat.end(), data, data + length);
        } else if (name == "IEND") {
            sawEnd = true;
            break;
        }
    }
    if (!sawHeader) {
        return Fail(error, "no IHDR");
    }
    if (!sawEnd) {
        return Fail(error, "no IEND (truncated file)");
    }
    if (width == 0 || height == 0 || static_cast<int64_t>(width) * height > kMaxPixels) {
        return Fail(error, Cat("unsupported size ", width, "x", height));
    }
    int channels = 0;
    bool depthOk = false;
    switch (colorType) {
    case 0:
        channels = 1;
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 2:
        channels = 3;
        depthOk = depth == 8 || depth == 16;
        break;
    case 3:
        channels = 1;
        depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 4:
        channels = 2;
        depthOk = depth == 8 || depth == 16;
        break;
    case 6:
        channels = 4;
        depthOk = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!depthOk) {
        return Fail(error, Cat("unsupported colour type ", colorType, " at ", depth, " bits"));
    }
    if (colorType == 3 && palette.empty()) {
        return Fail(error, "palette image without PLTE");
    }
    const size_t bitsPerPixel = static_cast<size_t>(channels) * depth;
    // Rows are padded to whole bytes: 10 pixels at 1 bit take 2 bytes.
    const size_t rowBytes = (bitsPerPixel * width + 7) / 8;
    // Filters work on bytes, not samples. 16-bit RGB looks back 6 bytes, while pixels smaller than
    // a byte look back 1.
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8); // filter distance in bytes
    std::vector<uint8_t> raw;
    // Each row carries one extra leading byte that names its filter.
    if (!Inflate(idat, raw, (rowBytes + 1) * height)) {
        return Fail(error, "image data does not inflate to the expected size");
    }
    // Undo the per-row filters in place.
    std::vector<uint8_t> prev(rowBytes, 0);
    // Rows go top to bottom and bytes left to right, because a, b and c must be already restored
    // values. Neighbours outside the image count as 0, which is why prev starts zeroed.
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = &raw[y * (rowBytes + 1)];
        const uint8_t filter = row[0];
        uint8_t* cur = row + 1;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev[i];
            const int c = i >= bpp ? prev[i - bpp] : 0;
            int v = cur[i];
            switch (filter) {
            case 0:
                break;
            case 1:
                v += a;
                break;
            case 2:
                v += b;
                break;
            case 3:
                v += (a + b) / 2;
                break;
            case 4:
                v += Paeth(a, b, c);
                break;
            default:
                return Fail(error, Cat("unknown row filter ", int(filter)));
            }
            // The cast keeps the sum modulo 256, as the filters require: 200 + 100 is stored as
            // 44.
            cur[i] = static_cast<uint8_t>(v);
        }
        std::memcpy(prev.data(), cur, rowBytes);
    }
    Image image(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = &raw[y * (rowBytes + 1) + 1];
        // Sample s of the row as a value of `depth` bits.
        auto sample = [&](size_t s) -> uint16_t {
            if (depth == 8) {
                return row[s];
            }
            if (depth == 16) {
                return static_cast<uint16_t>((row[2 * s] << 8) | row[2 * s + 1]);
            }
            const size_t bit = s * depth;
            // The leftmost sample sits in the highest bits. At depth 2, sample 1 starts at bit 2,
            // so the shift is 8 - 2 - 2 = 4 and the mask is 3.
            const int shift = 8 - depth - static_cast<int>(bit % 8);
            return static_cast<uint16_t>((row[bit / 8] >> shift) & ((1 << depth) - 1));
        };
        auto to8 = [&](uint16_t v) -> uint8_t {
            if (depth == 16) {
                return static_cast<uint8_t>(v >> 8);
            }
            // Stretches the depth's full range to 0..255: at 2 bits, the values 0, 1, 2, 3 become
            // 0, 85, 170, 255. At 8 bits the value is unchanged.
            return static_cast<uint8_t>(v * 255 / ((1 << depth) - 1));
        };
        for (uint32_t x = 0; x < width; ++x) {
            Rgba& px = image.At(static_cast<int>(x), static_cast<int>(y));
            const size_t s = static_cast<size_t>(x) * channels;
            switch (colorType) {
            case 0: {
                const uint16_t g = sample(s);
                const uint8_t v = to8(g);
                // Compares the raw sample, so two 16-bit greys that share a high byte are still
                // told apart.
                px = {v, v, v, static_cast<uint8_t>(colorKey && (*colorKey)[0] == g ? 0 : 255)};
                break;
            }
            case 2: {
                const uint16_t r = sample(s), g = sample(s + 1), b = sample(s + 2);
                const bool keyed =
                    colorKey && (*colorKey)[0] == r && (*colorKey)[1] == g && (*colorKey)[2] == b;
                px = {to8(r), to8(g), to8(b), static_cast<uint8_t>(keyed ? 0 : 255)};
                break;
            }
            case 3: {
                const uint16_t index = sample(s);
                // An index past the palette's end yields opaque black instead of reading out of
                // bounds.
                px = index < palette.size() ? palette[index] : Rgba{0, 0, 0, 255};
                break;
            }
            case 4: {
                const uint8_t v = to8(sample(s));
                px = {v, v, v, to8(sample(s + 1))};
                break;
            }
            case 6:
                px = {to8(sample(s)), to8(sample(s + 1)), to8(sample(s + 2)), to8(sample(s + 3))};
                break;
            default:
                break;
            }
        }
    }
    return image;
}

std::optional<Image> LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    if (in && !sizeError) {
        // One read of the known size: the game decodes hundreds of pictures at start-up.
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // An empty error doubles as the signal to go on and decode; DecodePng then fills it whenever
    // it returns nullopt.
    std::string error = in && !sizeError ? "" : "cannot be read";
    std::optional<Image> image;
    if (error.empty()) {
        image = DecodePng(bytes, &error);
    }
    if (!image) {
        Log::Error(Cat("PNG could not be decoded: ", file.string(), ": ", error));
    }
    return image;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    PutBE32(header, static_cast<uint32_t>(image.width));
    PutBE32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0); // no filter: these files are for tests and eyes, not for size
        const auto* row =
            reinterpret_cast<const uint8_t*>(&image.pixels[static_cast<size_t>(y) * image.width]);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // compressBound gives the worst-case size to allocate. compress2 replaces packedSize with the
    // length really used, and the resize trims the buffer to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    std::filesystem::path temp = file;
    // Appending keeps the temporary file in the target's own directory, so the rename does not
    // cross file systems: a.png is written as a.png.tmp.
    temp += ".tmp";
    {
        // The inner scope closes the stream, and so flushes its buffer, before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()))) {
            Log::Error(Cat("PNG could not be written: ", file.string()));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error(Cat("PNG could not be written: ", file.string(), ": ", ec.message()));
        // This call overwrites ec, so the rename's message has to be logged before it.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

// The xor comes before the multiply, and the product wraps modulo 2^32. Casting to uint8_t makes
// bytes above 127 hash alike whether char is signed or not. Changing any of this changes the look
// of the placeholders derived from the hash.
uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

} // namespace eng
