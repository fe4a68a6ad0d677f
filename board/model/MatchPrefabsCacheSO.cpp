/*
 * Reads the XML list of board assets and loads what it names into the arrays of one
 * MatchPrefabsCacheSO. Load checks the root element, then sends each child list to the array of
 * the same name, through ReadTemplates for the template lists and LoadAtlas for the atlases.
 * Entries that fail to load are left out while the rest goes on, so only an unreadable document or
 * a wrong root element gives null. File order is kept within each array. Atlases are also kept in
 * a cache that outlives the asset.
 */
#include "board/model/MatchPrefabsCacheSO.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace rw::board {

namespace {

// "Sprites/Board/white" gives "white", and a path without a slash is returned whole. The result
// points into the argument and must not outlive it.
std::string_view LastSegment(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Atlases read without a problem, by path, for as long as the asset texts and the texture ids
// they hold stay valid: every board scene lists the same atlases, and reading one (its frames
// from JSON, twice) costs more than the rest of the list.
struct CachedAtlas {
    uint64_t assets = 0;
    uint64_t textures = 0;
    std::shared_ptr<const TiledAtlasScriptableObject> atlas;
};

// The cache is one static map without a lock, so calls must stay on one thread. It shares
// ownership of its atlases, which therefore live on after the asset that asked for them.
std::shared_ptr<const TiledAtlasScriptableObject> LoadAtlas(std::string_view path) {
    static std::unordered_map<std::string, CachedAtlas> cache;
    // Both generations are taken before the load. Should the asset texts change during it, the
    // entry is stored under the older number and the next call reads the atlas again.
    const uint64_t assets = eng::Assets::CacheGeneration();
    const uint64_t textures = eng::Textures::Generation();
    auto it = cache.find(std::string(path));
    if (it != cache.end() && it->second.assets == assets && it->second.textures == textures) {
        return it->second.atlas;
    }
    const uint64_t problems = eng::Log::ProblemCount();
    std::shared_ptr<const TiledAtlasScriptableObject> atlas = TiledAtlasScriptableObject::Load(path);
    // An atlas that logged a problem is returned but not kept, so the next load reads it again and
    // logs again. The texture generation is compared once more because a change during the load
    // would leave the atlas with outdated texture ids.
    if (atlas && eng::Log::ProblemCount() == problems && eng::Textures::Generation() == textures) {
        cache[std::string(path)] = {assets, textures, atlas};
    } else if (it != cache.end()) {
        // Drops the outdated entry, which would otherwise keep its old atlas alive.
        cache.erase(it);
    }
    return atlas;
}

void ReadTemplates(const pugi::xml_node& list, std::vector<MatchPrefabsCacheSO::TemplatePtr>& out) {
    // Only "template" children are read. An entry without a path attribute reaches Load with an
    // empty path, since pugixml gives an empty string for a missing attribute.
    for (pugi::xml_node entry : list.children("template")) {
        if (auto tmpl = eng::Templates::Load(entry.attribute("path").value())) {
            out.push_back(std::move(tmpl));
        }
    }
}

} // namespace

std::shared_ptr<MatchPrefabsCacheSO> MatchPrefabsCacheSO::Load(std::string_view path) {
    std::shared_ptr<pugi::xml_document> doc = eng::Assets::LoadXml(path);
    if (!doc) {
        return nullptr;
    }
    const pugi::xml_node root = doc->document_element();
    // Also turns away a document without any element, whose root name is empty.
    if (std::string_view(root.name()) != "MatchPrefabsCache") {
        eng::Log::Error(eng::Cat(BadEntryText, path, ": the root element must be MatchPrefabsCache"));
        return nullptr;
    }
    auto asset = std::make_shared<MatchPrefabsCacheSO>();
    for (pugi::xml_node list : root.children()) {
        // Comments and stray text are nodes as well; without this test they would be logged as
        // unknown lists.
        if (list.type() != pugi::node_element) {
            continue;
        }
        const std::string_view tag = list.name();
        // A list that appears twice in the file is appended to the same array, not replaced.
        if (tag == "Prefabs") {
            ReadTemplates(list, asset->Prefabs);
        } else if (tag == "Backgrounds") {
            ReadTemplates(list, asset->Backgrounds);
        } else if (tag == "Chips") {
            ReadTemplates(list, asset->Chips);
        } else if (tag == "Tiles") {
            ReadTemplates(list, asset->Tiles);
        } else if (tag == "Animations") {
            ReadTemplates(list, asset->Animations);
        } else if (tag == "Particles") {
            ReadTemplates(list, asset->Particles);
        } else if (tag == "Sprites") {
            for (pugi::xml_node entry : list.children("sprite")) {
                const std::string_view spritePath = entry.attribute("path").value();
                if (spritePath.empty()) {
                    eng::Log::Error(eng::Cat(BadEntryText, path, ": a sprite without a path is left out"));
                    continue;
                }
                eng::Sprite sprite = eng::Sprite::FromTexture(spritePath);
                const pugi::xml_attribute name = entry.attribute("name");
                // A name attribute wins whenever it is present; otherwise the last part of the
                // path names the sprite. Two sprites from different folders with the same file
                // name therefore need a name attribute, as the index accepts each sprite name
                // once.
                sprite.name = name ? std::string(name.value()) : std::string(LastSegment(spritePath));
                asset->Sprites.push_back(std::move(sprite));
            }
        } else if (tag == "Atlases") {
            for (pugi::xml_node entry : list.children("atlas")) {
                if (auto atlas = LoadAtlas(entry.attribute("path").value())) {
                    asset->Atlases.push_back(std::move(atlas));
                }
            }
        } else {
            // Logged without giving up, so the lists before and after the unknown one are still
            // loaded.
            eng::Log::Error(eng::Cat(BadEntryText, path, ": unknown list <", tag, "> is left out"));
        }
    }
    return asset;
}

} // namespace rw::board
