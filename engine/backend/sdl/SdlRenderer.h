#pragma once
// Draws a DrawList through an SDL_Renderer: the window's picture.
//
// Textures are uploaded on first use and kept by TextureId until Textures::Clear (PNG files
// through SDL_image; placeholders and unreadable files as the name's placeholder picture).
// Quads go through SDL_RenderCopyExF (tint as colour and alpha modulation, rotation about the
// quad's centre, flips); clips are SDL clip rectangles, intersected as they nest. A clip with
// no area skips drawing outright: SDL reads an empty clip rectangle as "no clipping".
//
// Text is drawn with SDL2_ttf (TtfFonts): each text block is rasterised white once and kept in
// a bounded LRU cache keyed by its content (TextRasterKey), then tinted per draw, so a label
// shown every frame is rasterised once whatever its colour. Without any font file text falls
// back to the built-in bitmap font.
//
// SDL types stay out of this header, like SdlBackend.h.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/LruCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class TtfFonts;

class SdlRenderer : public IRenderer {
public:
    static constexpr size_t kTextCacheSize = 512;

    SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<TtfFonts> fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(const DrawList& list, Color clearColor) override;

    long long textRasterisations() const { return _textRasterisations; }

private:
    // Owns one SDL texture.
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        Vec2 block; // a text's laid-out block size, to place it again without a new layout
        Texture() = default;
        Texture(SDL_Texture* t, int w, int h) : texture(t), width(w), height(h) {}
        Texture(Texture&& o) noexcept;
        Texture& operator=(Texture&& o) noexcept;
        ~Texture();
    };

    Texture* TextureFor(TextureId id);
    // The texture in white with its own alpha, for silhouette quads (outlines); made once.
    Texture* SilhouetteFor(TextureId id);
    Texture* TextFor(const TextCommand& text);
    void DrawQuad(const QuadCommand& quad);
    void DrawFill(const FillRectCommand& fill);
    void DrawText(const TextCommand& text);
    void ApplyClip(Rect clip);

    SDL_Renderer* _renderer;
    std::shared_ptr<TtfFonts> _fonts;
    std::unordered_map<uint32_t, Texture> _textures;
    std::unordered_map<uint32_t, Texture> _silhouettes;
    uint64_t _texturesGeneration = 0;
    LruCache<TextRasterKey, Texture, TextRasterKeyHash> _texts{kTextCacheSize};
    long long _textRasterisations = 0;
    bool _clipEmpty = false;
};

} // namespace eng
