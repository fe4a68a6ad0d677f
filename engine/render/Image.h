#pragma once
// RGBA pixel images of our own, with a small PNG reader and writer over zlib, and the
// procedural placeholder pictures that stand in for missing textures.
//
// The reader handles non-interlaced PNGs: grey, grey+alpha, RGB, RGBA at 8 or 16 bits per
// channel (16 keeps the high byte), grey and palette at 1, 2, 4 or 8 bits, and tRNS
// transparency. Anything else (interlaced files, bad CRCs, truncated data) is refused with a
// reason. Images above kMaxPixels are refused too: a size comes from the file and must not
// decide how much memory we take.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // row-major, top row first

    Image() = default;
    Image(int w, int h, Rgba fill = {});
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

constexpr int64_t kMaxPixels = int64_t{1} << 26; // 8192 x 8192

// Width and height from the PNG signature and IHDR, without reading further.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);
// Nullopt with the reason in error when the bytes are not a PNG this reader handles.
std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Reads and decodes; logs "PNG could not be decoded: <file>: <reason>" on failure.
std::optional<Image> LoadPng(const std::filesystem::path& file);
// An 8-bit RGBA PNG.
std::vector<uint8_t> EncodePng(const Image& image);
// Writes through a temporary file and a rename, so a reader never sees half an image.
bool WritePng(const std::filesystem::path& file, const Image& image);

// A stable 32-bit hash of a name (FNV-1a): placeholders look the same in every run.
uint32_t NameHash(std::string_view name);
// The placeholder picture for a name: a background and a shape whose kind and colours follow
// the name's hash, a frame, and the last part of the name ("Sprites/UI/button" -> "button")
// written across it with the bitmap font.
Image PlaceholderPixels(std::string_view name, int width, int height);

// Straight (not premultiplied) colour to 8-bit channels.
Rgba ToRgba(Color color);

} // namespace eng
