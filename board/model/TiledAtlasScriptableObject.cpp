/*
 * Reads a board atlas from JSON and finds its sprites by name. Load fetches the text and FromJson
 * does the rest: it checks the board's own keys itself and leaves the texture and frames to the
 * engine's reader, which gets the same text. A failed check gives nullptr instead of a half-filled
 * atlas. The name index is not built here but on the first GetSprite call.
 */
#include "board/model/TiledAtlasScriptableObject.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace rw::board {

namespace {

// The file name without folders or extension, as the maps name their pictures.
std::string_view TextureFileName(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "a/tiles.main.png" gives "tiles.main". A dot in first place is
    // kept, so a name like ".png" does not become empty.
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

const eng::Sprite* TiledAtlasScriptableObject::GetSprite(std::string_view spriteName) const {
    if (!_indexed) {
        _indexed = true;
        for (size_t i = 0; i < Sprites.size(); ++i) {
            // Positions are stored, and assigning through the key lets a repeated name replace the
            // earlier one.
            _spritesByName[Sprites[i].name] = i;
        }
    }
    auto it = _spritesByName.find(std::string(spriteName));
    // The size test covers a Sprites list that has become shorter since the index was filled.
    if (it == _spritesByName.end() || it->second >= Sprites.size()) {
        return nullptr;
    }
    return &Sprites[it->second];
}

std::shared_ptr<TiledAtlasScriptableObject> TiledAtlasScriptableObject::Load(std::string_view path) {
    std::optional<std::string> text = eng::Assets::LoadText(path);
    if (!text) {
        return nullptr; // the asset store has said so
    }
    return FromJson(path, *text);
}

std::shared_ptr<TiledAtlasScriptableObject> TiledAtlasScriptableObject::FromJson(std::string_view path,
                                                                                 const std::string& json) {
    auto fail = [&](std::string_view reason) {
        eng::Log::Error(eng::Cat("TiledAtlas '", path, "' ", MalformedText, reason));
        return nullptr;
    };
    // With exceptions turned off, bad text comes back as a discarded value, which the next test
    // turns into a log line and nullptr.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return fail("not a JSON object");
    }
    // A missing key counts as success and leaves the default in place; false means the key is
    // there but unusable.
    auto readInt = [&](const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            return true;
        }
        // The value is compared as 64 bits before it is narrowed, so a number too big for int is
        // refused and not cut down. A fraction, even 76.0, is not an integer to the parser and
        // fails as well.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 4096) {
            return false;
        }
        out = it->get<int>();
        return true;
    };
    auto atlas = std::make_shared<TiledAtlasScriptableObject>();
    if (!readInt("tileSize", atlas->TileSize) || !readInt("spacing", atlas->Spacing)) {
        return fail("\"tileSize\" and \"spacing\" must be whole numbers from 0 to 4096");
    }
    // The frames, the texture and their checks are the engine atlas reader's.
    std::shared_ptr<eng::SpriteAtlas> frames = eng::SpriteAtlas::FromJson(path, json);
    atlas->AtlasTexture = frames->texture();
    if (!atlas->AtlasTexture.IsValid()) {
        return nullptr; // not an atlas at all; logged by the reader
    }
    // A name that is present but empty or not a text rejects the whole atlas, because the cache
    // looks atlases up by it.
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            return fail("\"name\" must be a text");
        }
        atlas->AtlasTextureName = it->get<std::string>();
    } else {
        // If the texture store knows nothing about the texture, the atlas's own asset path
        // supplies the name.
        const eng::TextureInfo* info = eng::Textures::Info(atlas->AtlasTexture);
        atlas->AtlasTextureName = std::string(TextureFileName(info ? info->name : std::string(path)));
    }
    for (const std::string& name : frames->Names()) {
        atlas->Sprites.push_back(frames->GetSprite(name));
    }
    return atlas;
}

} // namespace rw::board
