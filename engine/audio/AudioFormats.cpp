#include "engine/audio/AudioFormats.h"

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace eng {

namespace {

uint32_t Le32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t Be32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

uint8_t Byte(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]);
}

bool Valid(const AudioFileInfo& info) {
    return info.frequency > 0 && info.channels > 0 && info.samples >= 0;
}

// --- WAV: RIFF chunks; "fmt " gives the block size and rate, "data" the byte count.
std::optional<AudioFileInfo> ReadWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    AudioFileInfo info;
    uint32_t blockAlign = 0;
    std::optional<uint64_t> dataBytes;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = Le32(b, at + 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) {
                return std::nullopt;
            }
            info.channels = Le16(b, body + 2);
            info.frequency = static_cast<int>(Le32(b, body + 4));
            blockAlign = Le16(b, body + 12);
        } else if (id == "data") {
            // A data chunk cut short by a truncated file plays only what is there.
            dataBytes = std::min<uint64_t>(size, b.size() - body);
            break;
        }
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    if (!dataBytes || blockAlign == 0) {
        return std::nullopt;
    }
    info.samples = static_cast<int64_t>(*dataBytes / blockAlign);
    return Valid(info) ? std::optional(info) : std::nullopt;
}

// --- Ogg: the first page's packet names the codec and its rate; the last page's granule
// position is the stream's end in sample frames (Opus counts at 48 kHz and has a pre-skip).
std::optional<AudioFileInfo> ReadOgg(std::string_view b) {
    if (b.size() < 28 || b.substr(0, 4) != "OggS") {
        return std::nullopt;
    }
    const size_t segments = Byte(b, 26);
    const size_t payload = 27 + segments;
    if (payload > b.size()) {
        return std::nullopt;
    }
    const std::string_view packet = b.substr(payload);
    AudioFileInfo info;
    int64_t preSkip = 0;
    if (packet.size() >= 16 && packet.substr(0, 7) == "\x01vorbis") {
        info.channels = Byte(packet, 11);
        info.frequency = static_cast<int>(Le32(packet, 12));
    } else if (packet.size() >= 19 && packet.substr(0, 8) == "OpusHead") {
        info.channels = Byte(packet, 9);
        preSkip = Le16(packet, 10);
        info.frequency = 48000;
    } else {
        return std::nullopt;
    }
    const uint32_t serial = Le32(b, 14);
    // The last page of this stream: search backwards for a page header with its serial.
    for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
        if (b.compare(at, 4, "OggS") == 0 && at + 27 <= b.size() && Le32(b, at + 14) == serial) {
            const uint64_t granule =
                static_cast<uint64_t>(Le32(b, at + 6)) | static_cast<uint64_t>(Le32(b, at + 10)) << 32;
            // -1 marks a page on which no packet ends; look further back.
            if (granule != ~uint64_t{0}) {
                info.samples = std::max<int64_t>(0, static_cast<int64_t>(granule) - preSkip);
                return Valid(info) ? std::optional(info) : std::nullopt;
            }
        }
        if (at == 0) {
            return std::nullopt;
        }
    }
}

// --- MP3: MPEG audio frames after an optional ID3v2 tag.
struct MpegFrame {
    int frequency = 0;
    int channels = 0;
    int samplesPerFrame = 0;
    size_t bytes = 0;
    int version = 0; // 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5
    int layer = 0;
};

std::optional<MpegFrame> ParseFrameHeader(std::string_view b, size_t at) {
    if (at + 4 > b.size() || Byte(b, at) != 0xFF || (Byte(b, at + 1) & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const int versionBits = (Byte(b, at + 1) >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (Byte(b, at + 1) >> 1) & 3;   // 1: III, 2: II, 3: I
    const int bitrateIndex = Byte(b, at + 2) >> 4;
    const int rateIndex = (Byte(b, at + 2) >> 2) & 3;
    const int padding = (Byte(b, at + 2) >> 1) & 1;
    const int mode = Byte(b, at + 3) >> 6;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    MpegFrame f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 3;
    f.layer = 4 - layerBits;
    static constexpr std::array<std::array<int, 15>, 5> kBitrates = {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // V1 L1
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // V1 L2
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // V1 L3
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // V2 L1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // V2 L2, L3
    }};
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
    const int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    const int bitrate = kBitrates[static_cast<size_t>(table)][static_cast<size_t>(bitrateIndex)] * 1000;
    f.frequency = kRates[static_cast<size_t>(rateIndex)] >> (f.version - 1);
    f.channels = mode == 3 ? 1 : 2;
    if (f.layer == 1) {
        f.samplesPerFrame = 384;
        f.bytes = static_cast<size_t>((12 * bitrate / f.frequency + padding) * 4);
    } else if (f.layer == 2 || f.version == 1) {
        f.samplesPerFrame = 1152;
        f.bytes = static_cast<size_t>(144 * bitrate / f.frequency + padding);
    } else {
        f.samplesPerFrame = 576;
        f.bytes = static_cast<size_t>(72 * bitrate / f.frequency + padding);
    }
    if (f.bytes < 4) {
        return std::nullopt;
    }
    return f;
}

std::optional<AudioFileInfo> ReadMp3(std::string_view b) {
    size_t at = 0;
    bool tagged = false;
    if (b.size() >= 10 && b.substr(0, 3) == "ID3") {
        const size_t size = static_cast<size_t>((Byte(b, 6) & 0x7F) << 21 | (Byte(b, 7) & 0x7F) << 14 |
                                                (Byte(b, 8) & 0x7F) << 7 | (Byte(b, 9) & 0x7F));
        const bool footer = (Byte(b, 5) & 0x10) != 0;
        at = 10 + size + (footer ? 10 : 0);
        tagged = true;
    }
    // Without a tag the file must start with a frame; with one, a little junk may follow it.
    const size_t searchEnd = tagged ? std::min(b.size(), at + 4096) : at + 1;
    std::optional<MpegFrame> first;
    for (; at < searchEnd; ++at) {
        first = ParseFrameHeader(b, at);
        if (first && (at + first->bytes == b.size() || ParseFrameHeader(b, at + first->bytes))) {
            break;
        }
        first.reset();
    }
    if (!first) {
        return std::nullopt;
    }
    AudioFileInfo info{first->frequency, first->channels, 0};
    // A Xing or Info header (after the side information) or a VBRI header (at a fixed offset)
    // gives the frame count of the whole stream; that frame itself holds no audio.
    const size_t side =
        first->version == 1 ? (first->channels == 1 ? 17 : 32) : (first->channels == 1 ? 9 : 17);
    const size_t xing = at + 4 + side;
    if (first->layer == 3 && xing + 12 <= b.size() &&
        (b.compare(xing, 4, "Xing") == 0 || b.compare(xing, 4, "Info") == 0) &&
        (Be32(b, xing + 4) & 1) != 0) {
        info.samples = static_cast<int64_t>(Be32(b, xing + 8)) * first->samplesPerFrame;
        return info;
    }
    const size_t vbri = at + 4 + 32;
    if (vbri + 18 <= b.size() && b.compare(vbri, 4, "VBRI") == 0) {
        info.samples = static_cast<int64_t>(Be32(b, vbri + 14)) * first->samplesPerFrame;
        return info;
    }
    int64_t frames = 0;
    while (auto f = ParseFrameHeader(b, at)) {
        if (at + f->bytes > b.size()) {
            break; // a frame cut short by the end of the file is not decoded
        }
        ++frames;
        info.samples += f->samplesPerFrame;
        at += f->bytes;
    }
    return frames > 0 ? std::optional(info) : std::nullopt;
}

} // namespace

std::optional<AudioFileInfo> ReadAudioInfo(std::string_view bytes) {
    if (auto wav = ReadWav(bytes)) {
        return wav;
    }
    if (auto ogg = ReadOgg(bytes)) {
        return ogg;
    }
    return ReadMp3(bytes);
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream read;
    read << in.rdbuf();
    return ReadAudioInfo(std::move(read).str());
}

} // namespace eng
