/*
 * Rasterises a DrawList on the CPU, one command after another, into an image held by the renderer.
 * Render clears the image, keeps a stack of clip rectangles and hands each drawing command the
 * innermost one. The draw methods turn their area into a box of whole pixels, work out a colour
 * for each pixel and blend it in, so later commands cover earlier ones. Texture pixels and
 * rasterised texts are cached between frames, and the texture cache is emptied when the generation
 * of Textures changes.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "engine/render/BitmapFont.h"

namespace eng {

namespace {

// A block of pixels that the draw loops walk. The end values are exclusive, so a box with equal
// start and end holds no pixels.
struct PixelBox {
    int x0, y0, x1, y1; // half-open
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Pixels whose centres lie inside the rect, within the image.
PixelBox ToPixels(Rect r, int width, int height) {
    // Subtracting a half before rounding up tests pixel centres, with the left and top edges
    // inside and the right and bottom ones outside. For x = 0.6 and width 2 the range is 1 to 3,
    // which is pixels 1 and 2 with centres 1.5 and 2.5. Two rects that share an edge thus never
    // both cover a pixel.
    PixelBox b{static_cast<int>(std::ceil(r.x - 0.5f)), static_cast<int>(std::ceil(r.y - 0.5f)),
               static_cast<int>(std::ceil(r.x + r.width - 0.5f)),
               static_cast<int>(std::ceil(r.y + r.height - 0.5f))};
    // The draw loops index the image straight from this box, so it must lie within the image. A
    // rect wholly outside collapses to an empty box.
    b.x0 = std::clamp(b.x0, 0, width);
    b.x1 = std::clamp(b.x1, 0, width);
    b.y0 = std::clamp(b.y0, 0, height);
    b.y1 = std::clamp(b.y1, 0, height);
    return b;
}

// A colour with channels from 0 to 1, not multiplied by its alpha.
struct Px {
    float r, g, b, a;
};

// Source "over" destination, straight alpha.
void Blend(Rgba& d, Px s) {
    // Besides saving work, this keeps outA above zero, which the division below relies on.
    if (s.a <= 0) {
        return;
    }
    const float da = d.a / 255.0f;
    // Half-transparent white over opaque black gives outA = 0.5 + 1 x 0.5 = 1 and a channel of
    // 0.5, stored as byte 128.
    const float outA = s.a + da * (1 - s.a);
    // Rounds a non-negative channel to the nearest byte, halves up, as lround does for these
    // values, without its library call on every channel of every pixel.
    auto byte = [](float v) { return static_cast<uint8_t>(std::min(v * 255.0f + 0.5f, 255.0f)); };
    auto ch = [&](float sc, uint8_t dc) {
        const float v = (sc * s.a + (dc / 255.0f) * da * (1 - s.a)) / outA;
        return byte(std::clamp(v, 0.0f, 1.0f));
    };
    d = {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), byte(outA)};
}

Px ToPx(const Rgba& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

} // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) : _target(width, height) {}

bool SoftwareRenderer::WritePng(const std::filesystem::path& file) const {
    return eng::WritePng(file, _target);
}

// Finds a texture's pixels, decoding or making them on first use. The reference points into the
// cache or at _missing, and a cached one holds until the cache is emptied by a later call.
const Image& SoftwareRenderer::Pixels(TextureId id) {
    // The cache is dropped lazily, at the first lookup after the generation has changed.
    if (_texturesGeneration != Textures::Generation()) {
        _textures.clear();
        _texturesGeneration = Textures::Generation();
    }
    if (auto it = _textures.find(id.value); it != _textures.end()) {
        return it->second;
    }
    const TextureInfo* info = Textures::Info(id);
    if (!info) {
        // Unknown ids share one picture and are not put in the cache, so an id that becomes known
        // later is looked up afresh.
        if (_missing.empty()) {
            _missing = PlaceholderPixels("?", Textures::kPlaceholderSize, Textures::kPlaceholderSize);
        }
        return _missing;
    }
    Image pixels;
    if (info->pixels) {
        pixels = *info->pixels;
    } else if (!info->placeholder) {
        // Counts attempts, so a file that fails to decode is counted too.
        ++_textureDecodes;
        if (auto decoded = LoadPng(info->file)) {
            pixels = std::move(*decoded);
        }
    }
    // Reached by placeholders and by files that did not decode. The result is cached as well, so a
    // bad file is tried once per generation.
    if (pixels.empty()) {
        pixels = PlaceholderPixels(info->name, info->width, info->height);
    }
    return _textures.emplace(id.value, std::move(pixels)).first->second;
}

void SoftwareRenderer::Render(const DrawList& list, Color clearColor) {
    // The alpha is forced to 1, so the image starts opaque and blending keeps it so.
    std::fill(_target.pixels.begin(), _target.pixels.end(),
              ToRgba(Color(clearColor.r, clearColor.g, clearColor.b, 1)));
    const Rect screen{0, 0, static_cast<float>(_target.width), static_cast<float>(_target.height)};
    std::vector<Rect> clips{screen};
    for (const DrawCommand& command : list.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, QuadCommand>) {
                    DrawQuad(c, clips.back());
                } else if constexpr (std::is_same_v<T, FillRectCommand>) {
                    DrawFill(c, clips.back());
                } else if constexpr (std::is_same_v<T, TextCommand>) {
                    DrawText(c, clips.back());
                } else if constexpr (std::is_same_v<T, PushClipCommand>) {
                    // Intersecting with the current clip means a nested clip can shrink the
                    // visible area but not widen it.
                    clips.push_back(Intersect(clips.back(), c.rect));
                } else if constexpr (std::is_same_v<T, PopClipCommand>) {
                    // The bottom entry is the screen itself and must stay, since every draw reads
                    // clips.back(). A pop without a push is ignored.
                    if (clips.size() > 1) {
                        clips.pop_back();
                    }
                }
            },
            command);
    }
}

void SoftwareRenderer::DrawFill(const FillRectCommand& fill, Rect clip) {
    const PixelBox box = ToPixels(Intersect(fill.rect, clip), _target.width, _target.height);
    const Px s{fill.color.r, fill.color.g, fill.color.b, std::clamp(fill.color.a, 0.0f, 1.0f)};
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            Blend(_target.At(x, y), s);
        }
    }
}

// Works backwards: for each pixel in the quad's bounding box it finds the matching point in the
// texture, so a rotated quad has no holes.
void SoftwareRenderer::DrawQuad(const QuadCommand& quad, Rect clip) {
    const Image& tex = Pixels(quad.texture);
    if (tex.empty()) {
        return;
    }
    const auto corners = quad.Corners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Clip and image bounds are settled here once, so the pixel loop needs no test for them.
    const PixelBox box = ToPixels(Intersect(clip, {x0, y0, x1 - x0, y1 - y0}), _target.width, _target.height);
    if (box.empty()) {
        return;
    }
    const float radians = quad.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    // The source rect, clamped to the texture: an atlas frame never reads past the image.
    const float sx0 = std::clamp(quad.src.x, 0.0f, static_cast<float>(tex.width));
    const float sy0 = std::clamp(quad.src.y, 0.0f, static_cast<float>(tex.height));
    const float sx1 = std::clamp(quad.src.x + quad.src.width, sx0, static_cast<float>(tex.width));
    const float sy1 = std::clamp(quad.src.y + quad.src.height, sy0, static_cast<float>(tex.height));
    if (sx1 <= sx0 || sy1 <= sy0) {
        return;
    }
    // First and last texel that may be read. A source rect from 10 to 14 gives 10 and 13, and a
    // partly covered texel at either end counts as inside.
    const int ix0 = static_cast<int>(sx0), iy0 = static_cast<int>(sy0);
    const int ix1 = std::max(ix0, static_cast<int>(std::ceil(sx1)) - 1);
    const int iy1 = std::max(iy0, static_cast<int>(std::ceil(sy1)) - 1);
    const Color tint = quad.color;

    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Back from the screen into the unrotated dst rect, then into the source rect.
            const float dx = static_cast<float>(x) + 0.5f - quad.center.x;
            const float dy = static_cast<float>(y) + 0.5f - quad.center.y;
            // Undoes the rotation about the centre. At 90 degrees a pixel 10 below the centre maps
            // to the point 10 to its right.
            const float ux = quad.center.x + dx * c + dy * s;
            const float uy = quad.center.y - dx * s + dy * c;
            float u = (ux - quad.dst.x) / quad.dst.width;
            float v = (uy - quad.dst.y) / quad.dst.height;
            // The bounding box of a rotated quad includes corners that the quad does not cover;
            // they are dropped here.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) {
                continue;
            }
            // Flipping turns u = 0 into exactly 1, which lands one past the last texel. The clamp
            // to ix1 when sampling brings it back.
            if (quad.flipX) {
                u = 1 - u;
            }
            if (quad.flipY) {
                v = 1 - v;
            }
            const float tx = sx0 + u * (sx1 - sx0);
            const float ty = sy0 + v * (sy1 - sy0);
            Px p;
            if (sampling == Sampling::Nearest) {
                p = ToPx(tex.At(std::clamp(static_cast<int>(tx), ix0, ix1),
                                std::clamp(static_cast<int>(ty), iy0, iy1)));
            } else {
                // Texel centres lie at halves, so shifting by a half makes whole numbers mean
                // centres. With tx = 12.0, fx is 11.5, and texels 11 and 12 each get half the
                // weight.
                const float fx = tx - 0.5f, fy = ty - 0.5f;
                // Rounds down rather than towards zero, because fx can be as low as -0.5 at the
                // left edge. The index -1 is then clamped to the first texel.
                const int ax = static_cast<int>(std::floor(fx)), ay = static_cast<int>(std::floor(fy));
                const float wx = fx - static_cast<float>(ax), wy = fy - static_cast<float>(ay);
                auto at = [&](int px, int py) {
                    return ToPx(tex.At(std::clamp(px, ix0, ix1), std::clamp(py, iy0, iy1)));
                };
                const Px a = at(ax, ay), b = at(ax + 1, ay), cc = at(ax, ay + 1), d = at(ax + 1, ay + 1);
                // Weighted by alpha so transparent neighbours do not darken the edge.
                auto w = [&](float k, const Px& q) {
                    return Px{q.r * q.a * k, q.g * q.a * k, q.b * q.a * k, q.a * k};
                };
                const float k00 = (1 - wx) * (1 - wy), k10 = wx * (1 - wy), k01 = (1 - wx) * wy,
                            k11 = wx * wy;
                const Px s0 = w(k00, a), s1 = w(k10, b), s2 = w(k01, cc), s3 = w(k11, d);
                const float alpha = s0.a + s1.a + s2.a + s3.a;
                // All contributing texels are transparent; going on would divide by zero.
                if (alpha <= 0) {
                    continue;
                }
                // Divides the alpha back out, as Blend expects straight colours. Opaque red mixed
                // evenly with a transparent texel stays full red at alpha 0.5.
                p = {(s0.r + s1.r + s2.r + s3.r) / alpha, (s0.g + s1.g + s2.g + s3.g) / alpha,
                     (s0.b + s1.b + s2.b + s3.b) / alpha, alpha};
            }
            if (quad.silhouette) {
                // With white in every texel the tint alone sets the colour, while the texture's
                // alpha still gives the shape.
                p.r = p.g = p.b = 1;
            }
            Blend(_target.At(x, y),
                  {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a * std::clamp(tint.a, 0.0f, 1.0f)});
        }
    }
}

// The returned image belongs to the cache, which is bounded, so a later insertion may evict it.
// Use it before asking for another text.
const Image& SoftwareRenderer::TextRaster(const TextCommand& text, const TextLayout& layout) {
    TextRasterKey key = TextRasterKey::Of(text);
    if (const Image* cached = _textCache.Find(key)) {
        return *cached;
    }
    ++_textRasterisations;
    // The rasteriser gets the layout and size but no colour; DrawText applies the colour when it
    // blends.
    Image raster = RasterizeBitmapText(layout, text.style.size);
    return _textCache.Insert(std::move(key), std::move(raster));
}

void SoftwareRenderer::DrawText(const TextCommand& text, Rect clip) {
    const TextLayout layout = LayoutText(text, _metrics);
    if (layout.lines.empty()) {
        return;
    }
    const Image& raster = TextRaster(text, layout);
    // The raster's pixel grid starts at the block's origin rounded to whole pixels, so text
    // stays crisp.
    const int ox = static_cast<int>(std::lround(layout.blockOrigin.x));
    const int oy = static_cast<int>(std::lround(layout.blockOrigin.y));
    const PixelBox box =
        ToPixels(Intersect(clip, {static_cast<float>(ox), static_cast<float>(oy),
                                  static_cast<float>(raster.width), static_cast<float>(raster.height)}),
                 _target.width, _target.height);
    const Color tint = text.style.color;
    // The box was cut to the raster's own rectangle, so subtracting the origin gives indices
    // inside the raster.
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Rgba& m = raster.At(x - ox, y - oy);
            if (m.a) {
                // The raster's alpha serves as coverage and scales the text's own alpha.
                Blend(_target.At(x, y),
                      {tint.r, tint.g, tint.b, m.a / 255.0f * std::clamp(tint.a, 0.0f, 1.0f)});
            }
        }
    }
}

} // namespace eng
