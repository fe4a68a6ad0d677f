/*
 * Draws a DrawList through an SDL_Renderer, making textures when a command first needs them.
 * Render walks the commands in order, keeps the clip stack and hands what may be visible to
 * DrawQuad, DrawFill and DrawText. Quads and texts get their textures from three caches, through
 * TextureFor, SilhouetteFor and TextFor, and apply their colour at draw time. A texture that could
 * not be made stays cached as an empty entry; the lookup then returns null and the draw is
 * skipped.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/backend/sdl/TtfFonts.h"
#include "engine/core/Log.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

// Clamps before scaling, so 1.7 gives 255 instead of wrapping round in the byte; 0.5 gives 127.5,
// rounded to 128.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Texture* Upload(SDL_Renderer* renderer, const Image& image) {
    // The surface borrows the image's pixels without copying them, so the rows must be tightly
    // packed, four bytes a pixel. SDL_CreateTextureFromSurface makes its own copy, so the image
    // need not outlive this call. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(image.pixels.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace

SdlRenderer::Texture::Texture(Texture&& o) noexcept
    : texture(o.texture), width(o.width), height(o.height), block(o.block) {
    // Leaves the source empty, or its destructor would destroy the texture that now belongs here.
    o.texture = nullptr;
}

SdlRenderer::Texture& SdlRenderer::Texture::operator=(Texture&& o) noexcept {
    // Without this test, assigning an entry to itself would destroy its texture.
    if (this != &o) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
        texture = o.texture;
        width = o.width;
        height = o.height;
        block = o.block;
        o.texture = nullptr;
    }
    return *this;
}

SdlRenderer::Texture::~Texture() {
    if (texture) {
        SDL_DestroyTexture(texture);
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<TtfFonts> fonts)
    : _renderer(renderer), _fonts(std::move(fonts)) {}

// The textures must go before the SDL renderer that made them; the owner destroys this first.
SdlRenderer::~SdlRenderer() = default;

SdlRenderer::Texture* SdlRenderer::TextureFor(TextureId id) {
    // Plain textures and silhouettes share the same ids, so both caches are dropped together when
    // the generation changes.
    if (_texturesGeneration != Textures::Generation()) {
        _textures.clear();
        _silhouettes.clear();
        _texturesGeneration = Textures::Generation();
    }
    if (auto it = _textures.find(id.value); it != _textures.end()) {
        return it->second.texture ? &it->second : nullptr;
    }
    const TextureInfo* info = Textures::Info(id);
    // An unknown id is not cached, so it is looked up again at the next draw.
    if (!info) {
        return nullptr;
    }
    SDL_Texture* texture = nullptr;
    if (info->pixels) {
        texture = Upload(_renderer, *info->pixels);
    } else if (!info->placeholder) {
        texture = IMG_LoadTexture(_renderer, info->file.string().c_str());
        if (!texture) {
            Log::Error(Cat("Texture could not be loaded: ", info->file.string(), ": ", IMG_GetError()));
        }
    }
    // Reached for a registered placeholder, a file that failed to load and pixels that failed to
    // upload: all three show the placeholder at the registered size.
    if (!texture) {
        texture = Upload(_renderer, PlaceholderPixels(info->name, info->width, info->height));
    }
    int w = 0, h = 0;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    // A failure is remembered as an empty entry, so it is not retried (and logged) every frame.
    Texture& entry = _textures.emplace(id.value, Texture(texture, w, h)).first->second;
    return entry.texture ? &entry : nullptr;
}

// Makes a copy of the texture with white pixels and the original alpha. Colour modulation
// multiplies, so it cannot turn a coloured pixel into an arbitrary flat colour, but it can with
// white: (200, 40, 10, 128) is stored as (255, 255, 255, 128), and a red tint draws it as red at
// half alpha.
SdlRenderer::Texture* SdlRenderer::SilhouetteFor(TextureId id) {
    if (!TextureFor(id)) { // also drops the silhouettes of an older texture generation
        return nullptr;
    }
    if (auto it = _silhouettes.find(id.value); it != _silhouettes.end()) {
        return it->second.texture ? &it->second : nullptr;
    }
    const TextureInfo* info = Textures::Info(id);
    std::optional<Image> pixels;
    if (info && info->pixels) {
        // A copy, because the loop below overwrites the colours and the registered image must keep
        // its own.
        pixels = *info->pixels;
    } else if (info && !info->placeholder) {
        // The file is decoded again into memory, since TextureFor keeps just the SDL texture and
        // not the pixels.
        pixels = LoadPng(info->file);
    }
    if (!pixels && info) {
        pixels = PlaceholderPixels(info->name, info->width, info->height);
    }
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    if (pixels) {
        for (Rgba& p : pixels->pixels) {
            p.r = p.g = p.b = 255;
        }
        texture = Upload(_renderer, *pixels);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    Texture& entry = _silhouettes.emplace(id.value, Texture(texture, w, h)).first->second;
    return entry.texture ? &entry : nullptr;
}

// Rasterises a text once and then serves it from the cache. Neither rasteriser is given a colour;
// DrawText applies it along with the position.
SdlRenderer::Texture* SdlRenderer::TextFor(const TextCommand& text) {
    TextRasterKey key = TextRasterKey::Of(text);
    if (Texture* cached = _texts.Find(key)) {
        return cached->texture ? cached : nullptr;
    }
    ++_textRasterisations;
    // The layout is measured with the same fonts that draw the glyphs. Without a TtfFonts object
    // the process metrics are used and the text is drawn with the bitmap font.
    const IFontMetrics& metrics = _fonts ? static_cast<const IFontMetrics&>(*_fonts) : FontMetrics::Current();
    const TextLayout layout = LayoutText(text, metrics);
    SDL_Texture* texture = nullptr;
    TTF_Font* font = _fonts ? _fonts->Get(text.style.font, text.style.size) : nullptr;
    // Rounded up so the last partial pixel is kept, and at least 1 because a texture cannot have a
    // zero side: a block of 40.2 by 0 becomes 41 by 1.
    const int width = std::max(1, static_cast<int>(std::ceil(layout.blockSize.x)));
    const int height = std::max(1, static_cast<int>(std::ceil(layout.blockSize.y)));
    if (font) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (block) {
            SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
            const int glyphHeight = TTF_FontHeight(font);
            for (const TextLayout::Line& line : layout.lines) {
                if (line.text.empty()) {
                    continue;
                }
                // Runs of characters the label's font lacks are drawn with the fallback fonts.
                SDL_Surface* rendered = _fonts->RenderBlended(text.style.font, text.style.size, line.text);
                // A line that fails to render leaves a gap; the others are still drawn.
                if (!rendered) {
                    continue;
                }
                // Copy, not blend: the block starts transparent and the line's alpha is the coverage.
                SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
                // Centres the font's height in the line: with line.y 24, lineHeight 24 and
                // glyphHeight 20, the glyphs start at 26. The label's own font sets the height
                // even where fallback fonts are used, so line spacing stays even.
                SDL_Rect at{static_cast<int>(std::lround(line.x)),
                            static_cast<int>(std::lround(
                                line.y + (layout.lineHeight - static_cast<float>(glyphHeight)) / 2)),
                            rendered->w, rendered->h};
                SDL_BlitSurface(rendered, nullptr, block, &at);
                SDL_FreeSurface(rendered);
            }
            texture = SDL_CreateTextureFromSurface(_renderer, block);
            SDL_FreeSurface(block);
        }
    } else {
        texture = Upload(_renderer, RasterizeBitmapText(layout, text.style.size));
    }
    int w = 0, h = 0;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    }
    Texture entry(texture, w, h);
    // The exact layout size is kept beside the rounded texture size because DrawText aligns by it:
    // 40.2 here, 41 in width.
    entry.block = layout.blockSize;
    Texture& stored = _texts.Insert(std::move(key), std::move(entry));
    return stored.texture ? &stored : nullptr;
}

void SdlRenderer::ApplyClip(Rect clip) {
    const int x0 = static_cast<int>(std::lround(clip.x)), y0 = static_cast<int>(std::lround(clip.y));
    const int x1 = static_cast<int>(std::lround(clip.x + clip.width));
    const int y1 = static_cast<int>(std::lround(clip.y + clip.height));
    // An empty clip is not passed to SDL, which keeps the previous rectangle; the flag makes
    // Render skip drawing until a later push or pop computes a clip with an area.
    _clipEmpty = x1 <= x0 || y1 <= y0;
    if (!_clipEmpty) {
        const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(_renderer, &r);
    }
}

void SdlRenderer::Render(const DrawList& list, Color clearColor) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The alpha of clearColor is ignored, so the background is opaque.
    SDL_SetRenderDrawColor(_renderer, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b),
                           255);
    SDL_RenderClear(_renderer);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    // The whole output is the bottom of the stack, so clips.back() is valid from the first push
    // on.
    std::vector<Rect> clips{Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}};
    _clipEmpty = false;
    for (const DrawCommand& command : list.commands()) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // Push and pop are handled even while the clip is empty; skipping them would break
                // their pairing and leave the wrong clip for later commands.
                if constexpr (std::is_same_v<T, PushClipCommand>) {
                    // A nested clip can narrow its parent but not widen it: 50 to 150 inside 0 to
                    // 100 gives 50 to 100.
                    clips.push_back(Intersect(clips.back(), c.rect));
                    ApplyClip(clips.back());
                } else if constexpr (std::is_same_v<T, PopClipCommand>) {
                    // A pop without a matching push is ignored, which keeps the bottom entry in
                    // place.
                    if (clips.size() > 1) {
                        clips.pop_back();
                        ApplyClip(clips.back());
                    }
                } else if (!_clipEmpty) {
                    if constexpr (std::is_same_v<T, QuadCommand>) {
                        DrawQuad(c);
                    } else if constexpr (std::is_same_v<T, FillRectCommand>) {
                        DrawFill(c);
                    } else if constexpr (std::is_same_v<T, TextCommand>) {
                        DrawText(c);
                    }
                }
            },
            command);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::DrawQuad(const QuadCommand& quad) {
    Texture* t = quad.silhouette ? SilhouetteFor(quad.texture) : TextureFor(quad.texture);
    if (!t) {
        return;
    }
    // The source is rounded to whole texels and kept at least one wide and high, so a slice 0.3
    // wide still samples something.
    const SDL_Rect src{static_cast<int>(std::lround(quad.src.x)), static_cast<int>(std::lround(quad.src.y)),
                       std::max(1, static_cast<int>(std::lround(quad.src.width))),
                       std::max(1, static_cast<int>(std::lround(quad.src.height)))};
    const SDL_FRect dst{quad.dst.x, quad.dst.y, quad.dst.width, quad.dst.height};
    // SDL wants the pivot relative to the target's corner: a center of (110, 60) with dst at (100,
    // 50) becomes (10, 10).
    const SDL_FPoint center{quad.center.x - quad.dst.x, quad.center.y - quad.dst.y};
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    // The tint stays on the texture, which other quads share, so it is set again for each draw,
    // white included.
    SDL_SetTextureColorMod(t->texture, Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b));
    SDL_SetTextureAlphaMod(t->texture, Channel(quad.color.a));
    // SDL reads the rotation as clockwise degrees.
    SDL_RenderCopyExF(_renderer, t->texture, &src, &dst, quad.rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawFill(const FillRectCommand& fill) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Set on each fill because the draw colour is renderer state, last changed by the clear or by
    // an earlier fill.
    SDL_SetRenderDrawColor(_renderer, Channel(fill.color.r), Channel(fill.color.g), Channel(fill.color.b),
                           Channel(fill.color.a));
    const SDL_FRect r{fill.rect.x, fill.rect.y, fill.rect.width, fill.rect.height};
    SDL_RenderFillRectF(_renderer, &r);
}

void SdlRenderer::DrawText(const TextCommand& text) {
    Texture* t = TextFor(text);
    if (!t) {
        return;
    }
    const Vec2 at = AlignBlock(text, t->block);
    // Whole-pixel positions at the texture's own size map texels one to one, which keeps the
    // glyphs sharp.
    const SDL_FRect dst{std::round(at.x), std::round(at.y), static_cast<float>(t->width),
                        static_cast<float>(t->height)};
    SDL_SetTextureColorMod(t->texture, Channel(text.style.color.r), Channel(text.style.color.g),
                           Channel(text.style.color.b));
    SDL_SetTextureAlphaMod(t->texture, Channel(text.style.color.a));
    SDL_RenderCopyF(_renderer, t->texture, nullptr, &dst);
}

} // namespace eng
