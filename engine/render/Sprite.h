#pragma once
// Sprites: a rectangle of a texture with a pivot, a scale to world units and a 9-slice
// border; sprite atlases: one texture plus named rectangles, described by a JSON asset.
//
// Conventions: rect is in texture pixels from the texture's top-left corner (y down, like the
// image file); pivot is normalised inside the rect with (0, 0) the bottom-left corner and
// (0.5, 0.5) the centre, matching the world's y-up axis; border is in pixels.
//
// Atlas format (docs/render.md): a JSON asset such as "Sprites/Atlases/board.json":
//   { "texture": "Sprites/Atlases/board",       optional; defaults to the atlas's own path
//     "pixelsPerUnit": 100,                     optional; default for every frame
//     "sprites": [ { "name": "gem_red", "x": 0, "y": 0, "w": 64, "h": 64,
//                    "pivot": [0.5, 0.5], "border": [0, 0, 0, 0], "pixelsPerUnit": 100 } ] }
// "pivot", "border" ([left, bottom, right, top]) and "pixelsPerUnit" are optional per frame.
// Asking an atlas for a missing frame gives a placeholder sprite and one warning per name.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    static constexpr float kDefaultPixelsPerUnit = 100;

    TextureId texture;
    Rect rect;              // texture pixels, origin top-left
    Vec2 pivot{0.5f, 0.5f}; // normalised, origin bottom-left
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    SpriteBorder border;
    std::string name;

    bool IsValid() const { return texture.IsValid(); }
    // Size in world units.
    Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

    // The whole texture at this asset path as one sprite (a placeholder when missing).
    static Sprite FromTexture(std::string_view path, float pixelsPerUnit = kDefaultPixelsPerUnit);
    static Sprite FromTexture(TextureId texture, std::string name = {},
                              float pixelsPerUnit = kDefaultPixelsPerUnit);
};

class SpriteAtlas {
public:
    // "Sprite '<name>' not found in atlas '<path>', using a placeholder"
    static constexpr std::string_view MissingSpriteText = "not found in atlas"; // warning
    // "Atlas '<path>' is malformed: <reason>"
    static constexpr std::string_view MalformedText = "is malformed: "; // error

    // Loads and caches by path; a missing or malformed atlas gives an empty atlas (logged once).
    static std::shared_ptr<SpriteAtlas> Load(std::string_view path);
    // Parses an atlas document; errors name the path.
    static std::shared_ptr<SpriteAtlas> FromJson(std::string_view path, const std::string& jsonText);
    static void ClearCache();

    const std::string& path() const { return _path; }
    TextureId texture() const { return _texture; }
    bool Has(std::string_view name) const;
    // The named frame, or a placeholder sprite named after it (one warning per name).
    Sprite GetSprite(std::string_view name) const;
    // Frame names in the atlas, sorted.
    std::vector<std::string> Names() const;

private:
    std::string _path;
    TextureId _texture;
    std::map<std::string, Sprite, std::less<>> _sprites;
    mutable std::map<std::string, Sprite, std::less<>> _missing; // placeholders handed out
};

} // namespace eng
