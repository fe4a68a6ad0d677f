#pragma once
// Draws a DrawList into an RGBA image in memory, for image tests and screenshots without a
// display.
//
// Quads sample their texture nearest or bilinear (never outside their source rect, so atlas
// neighbours do not bleed in), multiply by their colour and blend "over" what is there;
// clips are pixel rectangles (a pixel is inside when its centre is). Textures are decoded
// from their PNGs on first use (our own decoder); a placeholder or an unreadable file is drawn
// as the name's placeholder picture. Decoded textures are dropped when Textures::Clear runs.
//
// Text is approximate: it is laid out with the headless font metrics and drawn with the
// built-in 5 x 7 bitmap font stretched to each character's cell, whatever font it names.
// Rasterised texts are cached by content (TextRasterKey) in a bounded LRU cache; the counters
// below show whether a text was rasterised again.

#include <filesystem>
#include <unordered_map>

#include "engine/render/FontMetrics.h"
#include "engine/render/Image.h"
#include "engine/render/LruCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace eng {

class SoftwareRenderer : public IRenderer {
public:
    enum class Sampling { Nearest, Bilinear };
    static constexpr size_t kTextCacheSize = 256;

    SoftwareRenderer(int width, int height);

    void Render(const DrawList& list, Color clearColor) override;

    Sampling sampling = Sampling::Nearest;

    const Image& image() const { return _target; }
    Vec2 size() const { return {static_cast<float>(_target.width), static_cast<float>(_target.height)}; }
    bool WritePng(const std::filesystem::path& file) const;

    long long textRasterisations() const { return _textRasterisations; }
    const LruCache<TextRasterKey, Image, TextRasterKeyHash>& textCache() const { return _textCache; }
    long long textureDecodes() const { return _textureDecodes; }

private:
    const Image& Pixels(TextureId id);
    const Image& TextRaster(const TextCommand& text, const TextLayout& layout);
    void DrawQuad(const QuadCommand& quad, Rect clip);
    void DrawFill(const FillRectCommand& fill, Rect clip);
    void DrawText(const TextCommand& text, Rect clip);

    Image _target;
    HeadlessFontMetrics _metrics;
    std::unordered_map<uint32_t, Image> _textures;
    uint64_t _texturesGeneration = 0;
    Image _missing;
    LruCache<TextRasterKey, Image, TextRasterKeyHash> _textCache{kTextCacheSize};
    long long _textRasterisations = 0;
    long long _textureDecodes = 0;
};

} // namespace eng
