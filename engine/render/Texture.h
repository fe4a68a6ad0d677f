#pragma once
// The texture store: every image the game draws, addressed by its asset path without the
// extension ("Sprites/UI/button_green" finds "Sprites/UI/button_green.png").
//
// The store never decodes pixels; it only knows each texture's size (read from the PNG header)
// so layout and the headless renderer work without a graphics device. Renderers decode and
// upload on their own, keyed by TextureId.
//
// Every path resolves: a missing or unreadable image becomes a procedural placeholder (a shape
// and colour derived from the name's hash, with the name's last path part written on it), so
// a game with missing art stays readable. The store records only "placeholder for name X,
// W x H"; the renderer that draws it generates its pixels (PlaceholderPixels in Image.h).
// A missing texture logs one warning per name, not one per request.
//
// Ids stay valid until Clear; renderers compare Generation() to drop their caches then.
// Main thread only.
//
// A texture made at run time (FromPixels) carries its pixels in the store. Such a texture is
// never changed once made, so a renderer may upload it once like a file: a new picture is a
// new texture.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

struct Image;

struct TextureId {
    uint32_t value = 0; // 0 is no texture
    constexpr bool IsValid() const { return value != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

struct TextureInfo {
    std::string name;           // the path it was asked for (or the placeholder's name)
    std::filesystem::path file; // the PNG on disk; empty for a placeholder
    int width = 0;
    int height = 0;
    bool placeholder = false;
    std::shared_ptr<const Image> pixels; // a texture made at run time; null for files and placeholders
};

class Textures {
public:
    // "Texture not found, using a placeholder: <path>"
    static constexpr std::string_view MissingText = "Texture not found, using a placeholder: "; // warning
    // "Texture is not a readable PNG, using a placeholder: <path>"
    static constexpr std::string_view UnreadableText =
        "Texture is not a readable PNG, using a placeholder: "; // error
    static constexpr int kPlaceholderSize = 64;

    // The texture at this asset path; ".png" is added when the path has no extension.
    static TextureId Get(std::string_view path);
    // A placeholder of the given size for a name, without looking on disk.
    static TextureId Placeholder(std::string_view name, int width = kPlaceholderSize,
                                 int height = kPlaceholderSize);
    // A new texture of these pixels (at least 1 x 1), named for the log; never shared by name.
    static TextureId FromPixels(std::string_view name, Image pixels);
    // Null for an unknown id; the pointer stays valid until Clear.
    static const TextureInfo* Info(TextureId id);
    static int Count();

    // Forgets every texture; ids handed out before are invalid afterwards.
    static void Clear();
    static uint64_t Generation();
};

} // namespace eng
