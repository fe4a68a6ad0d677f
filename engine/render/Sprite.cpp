/*
 * Makes sprites from whole textures or from frames listed in a JSON atlas. SpriteAtlas::Load reads
 * an atlas once and shares it through a process-wide cache, with FromJson doing the parsing.
 * Errors in the document as a whole give an atlas without sprites, while an error in one frame
 * costs that frame or just the faulty setting. GetSprite then answers by name and falls back to a
 * remembered placeholder, so callers receive a sprite in either case.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Holds shared pointers, so an atlas that someone still uses outlives ClearCache. The transparent
// comparison lets Load search with a string_view without building a string.
std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>>& AtlasCache() {
    static std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> cache;
    return cache;
}

// A dot counts as an extension only after the last slash: "ui/icons.json" becomes "ui/icons",
// while "v1.2/icons" stays whole.
std::string WithoutExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        return std::string(path.substr(0, dot));
    }
    return std::string(path);
}

// An absent or non-numeric key leaves out untouched, but a non-finite number is written before
// false is returned. Callers that go on after a failure must therefore reset the value.
bool ReadNumber(const nlohmann::json& object, const char* key, float& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) {
        return false;
    }
    out = it->get<float>();
    return std::isfinite(out);
}

} // namespace

Sprite Sprite::FromTexture(std::string_view path, float pixelsPerUnit) {
    return FromTexture(Textures::Get(path), std::string(path), pixelsPerUnit);
}

Sprite Sprite::FromTexture(TextureId texture, std::string name, float pixelsPerUnit) {
    Sprite sprite;
    sprite.texture = texture;
    // For an unknown texture the rect keeps its default and the given name stands, even when
    // empty.
    if (const TextureInfo* info = Textures::Info(texture)) {
        sprite.rect = {0, 0, static_cast<float>(info->width), static_cast<float>(info->height)};
        if (name.empty()) {
            name = info->name;
        }
    }
    // Written as "greater than zero" so that NaN falls back to the default along with zero and
    // negatives.
    sprite.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    sprite.name = std::move(name);
    return sprite;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(std::string_view path) {
    auto& cache = AtlasCache();
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<SpriteAtlas> atlas;
    if (auto text = Assets::LoadText(path)) {
        atlas = FromJson(path, *text);
    } else {
        // A file that cannot be loaded yields an empty atlas that is cached like any other. It is
        // not tried again until ClearCache, and each name asked of it gets a placeholder.
        atlas = std::make_shared<SpriteAtlas>();
        atlas->_path = std::string(path);
    }
    cache.emplace(std::string(path), atlas);
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view path, const std::string& jsonText) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_path = std::string(path);
    // Logs the reason and returns the atlas as filled so far. Errors in the document return its
    // result at once; the frame loop ignores the result and carries on.
    auto fail = [&](std::string_view reason) {
        Log::Error(Cat("Atlas '", path, "' ", MalformedText, reason));
        return atlas;
    };
    // The false turns exceptions off, so bad text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return fail("not a JSON object");
    }
    // Without a "texture" entry, the texture is taken to have the atlas's own path less its
    // extension.
    std::string texturePath = WithoutExtension(path);
    if (auto it = doc.find("texture"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            return fail("\"texture\" must be a path");
        }
        texturePath = it->get<std::string>();
    }
    float defaultPpu = Sprite::kDefaultPixelsPerUnit;
    if (doc.contains("pixelsPerUnit") && (!ReadNumber(doc, "pixelsPerUnit", defaultPpu) || defaultPpu <= 0)) {
        return fail("\"pixelsPerUnit\" must be a positive number");
    }
    auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array()) {
        return fail("\"sprites\" must be a list");
    }
    // Asked for only after the document checks, so a malformed atlas does not request a texture.
    atlas->_texture = Textures::Get(texturePath);
    const TextureInfo* info = Textures::Info(atlas->_texture);
    for (size_t i = 0; i < sprites->size(); ++i) {
        const nlohmann::json& frame = (*sprites)[i];
        const std::string where = Cat("sprite ", i);
        if (!frame.is_object() || !frame.contains("name") || !frame["name"].is_string()) {
            fail(Cat(where, " has no name; skipped"));
            continue;
        }
        Sprite sprite;
        sprite.name = frame["name"].get<std::string>();
        sprite.texture = atlas->_texture;
        sprite.pixelsPerUnit = defaultPpu;
        Rect& r = sprite.rect;
        // All four numbers are required; none has a fallback, since a frame without a full rect
        // cannot be cut out.
        if (!ReadNumber(frame, "x", r.x) || !ReadNumber(frame, "y", r.y) ||
            !ReadNumber(frame, "w", r.width) || !ReadNumber(frame, "h", r.height) || r.x < 0 || r.y < 0 ||
            r.width <= 0 || r.height <= 0) {
            fail(Cat("sprite '", sprite.name, "' needs numbers x, y >= 0 and w, h > 0; skipped"));
            continue;
        }
        // A frame outside a real texture would sample garbage; a placeholder has no real size.
        if (info && !info->placeholder &&
            (r.x + r.width > static_cast<float>(info->width) ||
             r.y + r.height > static_cast<float>(info->height))) {
            // A frame may end exactly on the edge. In a texture 100 wide, x = 90 with w = 10 is
            // kept, and w = 20 reaches 110 and is skipped.
            fail(Cat("sprite '", sprite.name, "' lies outside its ", info->width, "x", info->height,
                     " texture; skipped"));
            continue;
        }
        if (auto p = frame.find("pivot"); p != frame.end()) {
            if (!p->is_array() || p->size() != 2 || !(*p)[0].is_number() || !(*p)[1].is_number()) {
                // A bad pivot or border does not cost the sprite, which keeps the default for that
                // setting.
                fail(Cat("sprite '", sprite.name, "' pivot must be [x, y]; centre used"));
            } else {
                sprite.pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            }
        }
        if (auto b = frame.find("border"); b != frame.end()) {
            bool ok = b->is_array() && b->size() == 4;
            // Testing ok in the loop condition stops a value that is not a list of four from being
            // indexed.
            for (size_t k = 0; ok && k < 4; ++k) {
                ok = (*b)[k].is_number() && (*b)[k].get<float>() >= 0;
            }
            if (!ok) {
                fail(Cat("sprite '", sprite.name, "' border must be [left, bottom, right, top]; none used"));
            } else {
                sprite.border = {(*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(),
                                 (*b)[3].get<float>()};
            }
        }
        if (frame.contains("pixelsPerUnit") &&
            (!ReadNumber(frame, "pixelsPerUnit", sprite.pixelsPerUnit) || sprite.pixelsPerUnit <= 0)) {
            // The failed read may already have stored a zero or negative value, so the atlas's
            // figure is put back.
            sprite.pixelsPerUnit = defaultPpu;
            fail(Cat("sprite '", sprite.name, "' pixelsPerUnit must be positive; the atlas's used"));
        }
        // emplace does not overwrite, so the first frame of a name wins.
        if (!atlas->_sprites.emplace(sprite.name, sprite).second) {
            fail(Cat("sprite '", sprite.name, "' appears twice; the first kept"));
        }
    }
    return atlas;
}

void SpriteAtlas::ClearCache() {
    AtlasCache().clear();
}

bool SpriteAtlas::Has(std::string_view name) const {
    return _sprites.find(name) != _sprites.end();
}

// Real frames are searched first, then the placeholders handed out before. The warning therefore
// appears once per missing name and atlas, not on every request.
Sprite SpriteAtlas::GetSprite(std::string_view name) const {
    if (auto it = _sprites.find(name); it != _sprites.end()) {
        return it->second;
    }
    if (auto it = _missing.find(name); it != _missing.end()) {
        return it->second;
    }
    Log::Warning(Cat("Sprite '", name, "' ", MissingSpriteText, " '", _path, "', using a placeholder"));
    Sprite sprite = Sprite::FromTexture(Textures::Placeholder(name), std::string(name));
    // Stored even though the method is const: this is a memo of earlier misses, kept apart from
    // _sprites so that Has and Names do not report it.
    _missing.emplace(std::string(name), sprite);
    return sprite;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : _sprites) {
        names.push_back(name);
    }
    return names;
}

} // namespace eng
