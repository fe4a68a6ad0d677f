#pragma once
// A sprite atlas of the board: one picture cut into named sprites. Tile sets of the level
// maps find theirs through MatchPrefabsCache::GetAtlas (by the picture's file name without
// extension); a tile's sprite is named picture name + "_" + the tile's local id. The chip and
// cell sheets are atlases of the same kind, with sprites named after what they show.
//
// The data file is the engine's atlas JSON (docs/render.md) with three more keys, all
// optional:
//   { "texture": "Sprites/Board/Tilesets/tiles_main",
//     "name": "tiles_main",        the texture's name the cache indexes by; default the
//                                  texture path's last segment
//     "tileSize": 76, "spacing": 0,
//     "sprites": [ { "name": "tiles_main_0", "x": 0, "y": 0, "w": 76, "h": 76 }, ... ] }
// The sprites are cut when the file is read (PerformSlice has nothing left to do). Problems
// with frames are logged by the engine's atlas reader, which skips the frame.
//
// GetSprite fills its name index on first use and then trusts it: Sprites is not to change
// once the atlas is in use. Pointers it returns live as long as the atlas.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

namespace rw::board {

class TiledAtlasScriptableObject {
public:
    static constexpr int kDefaultTileSize = 76;
    // "TiledAtlas '<path>' is malformed: <reason>" (error)
    static constexpr std::string_view MalformedText = "is malformed: ";

    eng::TextureId AtlasTexture;
    // The texture's name, by which the board's asset cache finds the atlas.
    std::string AtlasTextureName;
    int TileSize = kDefaultTileSize;
    int Spacing = 0;
    std::vector<eng::Sprite> Sprites;

    // The sprite of that name (a later one of the same name wins), or nullptr.
    const eng::Sprite* GetSprite(std::string_view spriteName) const;
    void PerformSlice() {}

    // Reads the data file at an asset path (without extension); nullptr after a log line
    // when it is missing or not an atlas.
    static std::shared_ptr<TiledAtlasScriptableObject> Load(std::string_view path);
    static std::shared_ptr<TiledAtlasScriptableObject> FromJson(std::string_view path,
                                                                const std::string& json);

private:
    mutable std::unordered_map<std::string, size_t> _spritesByName;
    mutable bool _indexed = false;
};

} // namespace rw::board
