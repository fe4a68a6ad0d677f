// Procedural stand-ins for missing textures: see PlaceholderPixels in Image.h.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// Hue is in degrees and must not be negative; fmod folds values of 360 and above back into one
// turn. The switch picks a 60-degree sector, where c is the strongest channel and x the second
// one. Hue 120 gives h = 2 and x = 0, so only green is set. Adding m lifts the three channels
// equally until the largest equals value.
Rgba FromHsv(float hue, float saturation, float value) {
    const float c = value * saturation;
    const float h = std::fmod(hue, 360.0f) / 60.0f;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    const float m = value - c;
    return ToRgba(Color(r + m, g + m, b + m, 1));
}

// True when the normalised point (-1..1 on both axes, y down) lies inside the shape.
bool InsideShape(int kind, float u, float v) {
    // The limits keep the shapes inside the -1..1 square: the disc has radius 0.8, and the
    // triangle widens from nothing at v = -0.75 to about 0.8 either side at v = 0.7. Kinds other
    // than 0, 1 and 2 fall to the ring.
    switch (kind) {
    case 0: // disc
        return u * u + v * v <= 0.64f;
    case 1: // diamond
        return std::fabs(u) + std::fabs(v) <= 0.85f;
    case 2: // triangle, point up
        return v <= 0.7f && v >= -0.75f && std::fabs(u) <= (v + 0.75f) * 0.55f;
    default: // ring
        return u * u + v * v <= 0.72f && u * u + v * v >= 0.30f;
    }
}

} // namespace

// Colours and shape are taken from the name's hash, so textures differ by name, and the size only
// affects layout. A width or height below 1 becomes 1.
Image PlaceholderPixels(std::string_view name, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const uint32_t hash = NameHash(name);
    const float hue = static_cast<float>(hash % 360);
    const int shape = static_cast<int>((hash >> 9) % 4);
    const Rgba background = FromHsv(hue, 0.55f, 0.55f);
    // The fill sits 150 to 209 degrees from the background's hue, which keeps the shape distinct.
    // The sum may pass 360; FromHsv wraps it.
    const Rgba fill = FromHsv(hue + 150.0f + static_cast<float>((hash >> 13) % 60), 0.45f, 0.95f);
    const Rgba frame = FromHsv(hue, 0.6f, 0.25f);

    Image image(width, height, background);
    // One 32nd of the shorter side, never under a pixel: 256 x 128 gives 4, 20 x 20 gives 1.
    const int border = std::max(1, std::min(width, height) / 32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples the pixel's centre, hence the half, so the shape lies symmetric in the
            // image.
            const float u = (2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(width)) - 1.0f;
            const float v = (2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(height)) - 1.0f;
            if (x < border || y < border || x >= width - border || y >= height - border) {
                image.At(x, y) = frame;
            } else if (InsideShape(shape, u, v)) {
                image.At(x, y) = fill;
            }
        }
    }

    // The last path part, as large as fits, cut to what fits at the smallest size.
    std::string label(
        name.substr(name.find_last_of('/') == std::string_view::npos ? 0 : name.find_last_of('/') + 1));
    // Two border widths stay free on either side. In a tiny image this is negative, and the loop
    // then ends on the empty label.
    const int room = width - 4 * border;
    while (!label.empty() && BitmapFont::LineWidth(label, 1) > room) {
        label.pop_back();
    }
    if (label.empty()) {
        return image;
    }
    // The largest whole scale that fits the room and keeps the glyphs within a quarter of the
    // height, but at least 1.
    const int scale = std::max(1, std::min(room / std::max(1, BitmapFont::LineWidth(label, 1)),
                                           height / (BitmapFont::kGlyphHeight * 4)));
    const int textWidth = BitmapFont::LineWidth(label, scale);
    const int x = (width - textWidth) / 2;
    const int y = (height - BitmapFont::kGlyphHeight * scale) / 2;
    // A dark copy one font pixel down-right keeps the label readable on any colour.
    BitmapFont::DrawLine(image, x + scale, y + scale, scale, label, {0, 0, 0, 200});
    // Drawn after the dark copy so that the white text lies on top of it.
    BitmapFont::DrawLine(image, x, y, scale, label, {255, 255, 255, 255});
    return image;
}

} // namespace eng
