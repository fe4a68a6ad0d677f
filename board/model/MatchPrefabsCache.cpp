#include "board/model/MatchPrefabsCache.h"

#include <cctype>

#include "board/model/MatchConsts.h"
#include "core/GameManager.h"
#include "core/MissingArt.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Texture.h"
#include "profile/Consts.h"

namespace rw::board {

namespace {

// Compares byte by byte, so only letters that tolower handles singly are folded; names of
// different length never match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Makes a new template on each call and does not add it to a dictionary, so a missing name stays
// missing for the next look-up.
std::shared_ptr<const eng::Template> EmptyTemplate(std::string_view name) {
    eng::Template::Node root;
    root.name = std::string(name);
    return std::make_shared<const eng::Template>(std::string(name), std::move(root));
}

// "Chip_5_1" for the ordinary kinds, "Chip_Bomb" for the special ones above them.
// Built without a stream: every new piece and every removed one's fading copy asks for one.
std::string ChipName(std::string_view prefix, ChipType chipType) {
    const int type = static_cast<int>(chipType);
    std::string name(prefix);
    // The kind's number decides the form: 5 gives "Chip_5_1" with the prefix "Chip_", while a kind
    // above MaxChipsCount gets its enum name instead, as in "UIChip_Bomb".
    if (type <= MatchConsts::MaxChipsCount) {
        name += std::to_string(type);
        name += "_1";
    } else {
        name += rw::profile::EnumName(chipType);
    }
    return name;
}

// The dictionaries are keyed by std::string and have no look-up by view, so each search makes a
// temporary key.
template <typename Map> auto FindExact(const Map& map, std::string_view name) {
    return map.find(std::string(name));
}

// The template under the exact name, or (reported as missing art) an empty one bearing it.
std::shared_ptr<const eng::Template> Find(const MatchPrefabsCache::TemplateDict& dict, std::string_view kind,
                                          std::string_view name) {
    if (auto it = FindExact(dict, name); it != dict.end()) {
        return it->second;
    }
    rw::core::MissingArt::Report(kind, name);
    return EmptyTemplate(name);
}

} // namespace

// ---------------------------------------------------------------- life cycle

void MatchPrefabsCache::Awake() {
    BuildIndex();
}

// Can run each time the component is switched on again; the flag lets only the first run register,
// so a later cache that has taken the place is not pushed out.
void MatchPrefabsCache::OnEnable() {
    if (_registered) {
        return;
    }
    // Set before the quitting test, so an attempt made during quit is not repeated.
    _registered = true;
    // Not while the root object is going: Instance would warn at quit.
    if (rw::core::GameManager::IsQuitting()) {
        return;
    }
    if (rw::core::GameManager* gm = rw::core::GameManager::Instance()) {
        gm->PrefabsCache = this;
        // Kept as a handle, so that OnDestroy can reach the root object without asking Instance
        // for it again.
        _root = gm;
    }
}

void MatchPrefabsCache::OnDestroy() {
    // The handle gives null once the root object is gone, and the comparison leaves the
    // registration of another cache alone.
    if (rw::core::GameManager* gm = _root.Get(); gm && gm->PrefabsCache == this) {
        gm->PrefabsCache.Reset();
    }
}

// The order of the steps decides what survives a duplicate. The four lists that allow replacement
// come first and are always filled; sprites, animations, particles and atlases follow, and a
// duplicate in one of them leaves those after it empty. With a duplicate animation, for example,
// the animations before it stay indexed, while particles and atlases have no entries.
void MatchPrefabsCache::BuildIndex() {
    if (!prefabsCache) {
        return;
    }
    const MatchPrefabsCacheSO& so = *prefabsCache;
    auto byObjectName = [](const std::vector<TemplatePtr>& list, TemplateDict& dict) {
        for (const TemplatePtr& tmpl : list) {
            // Assignment through the index operator makes the later of two equal names win.
            dict[tmpl->root().name] = tmpl;
        }
    };
    byObjectName(so.Prefabs, _prefabs);
    byObjectName(so.Backgrounds, _backgrounds);
    byObjectName(so.Chips, _chips);
    byObjectName(so.Tiles, _tiles);

    // Returns false so that the check below can log and report failure in one statement.
    auto duplicate = [](std::string_view list, std::string_view name) {
        eng::Log::Error(eng::Cat(DuplicateText, list, " entry ", name, "; index building stopped"));
        return false;
    };
    auto unique = [&](const std::vector<TemplatePtr>& list, TemplateDict& dict, std::string_view listName) {
        for (const TemplatePtr& tmpl : list) {
            // When the name is taken, emplace changes nothing, so the earlier entry stays and the
            // second part of the result is false.
            if (!dict.emplace(tmpl->root().name, tmpl).second) {
                return duplicate(listName, tmpl->root().name);
            }
        }
        return true;
    };
    for (const eng::Sprite& sprite : so.Sprites) {
        if (!_sprites.emplace(sprite.name, sprite).second) {
            duplicate("Sprites", sprite.name);
            return;
        }
    }
    // Particles are not looked at once the animations have failed, so at most one duplicate is
    // logged per build.
    if (!unique(so.Animations, _animations, "Animations") || !unique(so.Particles, _particles, "Particles")) {
        return;
    }
    for (const auto& atlas : so.Atlases) {
        _atlases[atlas->AtlasTextureName] = atlas;
    }
}

const eng::ComponentTypeRegistry& MatchPrefabsCache::Registry() const {
    return templateRegistry ? *templateRegistry : eng::ComponentTypeRegistry::Global();
}

// ---------------------------------------------------------------- creation

eng::GameObject* MatchPrefabsCache::InstantiateTemplate(const eng::Template& tmpl, eng::GameObject* parent,
                                                        bool transformParent, bool keepPrefabPosition,
                                                        const eng::ComponentTypeRegistry& registry) {
    // Created without a parent on purpose: the placement below relies on local and world values
    // being the same at this point.
    eng::GameObject* copy = eng::Templates::Instantiate(tmpl, nullptr, registry);
    if (!copy) {
        return nullptr;
    }
    // Built at the scene root, so its local values are the template's world placement.
    eng::Transform& t = copy->transform();
    if (!keepPrefabPosition) {
        // Must come before SetParent. With a parent at world (3, 2, 0) the copy is first put at
        // (3, 2, 0), and attaching it with transformParent set keeps that world place, which makes
        // its local position zero.
        t.localPosition = parent ? parent->transform().position() : eng::Vec3{};
    }
    if (parent) {
        t.SetParent(&parent->transform(), transformParent);
    }
    return copy;
}

// Gives the caller an object on a miss as well, so the wrappers below pass the result on without a
// check. The object made for a miss ignores the parent and both placement flags.
eng::GameObject* MatchPrefabsCache::InstantiateObjectWithNameInner(const TemplateDict& dict,
                                                                   std::string_view name,
                                                                   eng::GameObject* parent,
                                                                   bool transformParent,
                                                                   bool keepPrefabPosition) const {
    const eng::Template* tmpl = nullptr;
    // The exact name is tried first, so it wins even when other entries differ from it only in
    // letter case.
    if (auto it = FindExact(dict, name); it != dict.end()) {
        tmpl = it->second.get();
    } else {
        int matches = 0;
        for (const auto& [key, value] : dict) {
            if (EqualsIgnoreCase(key, name)) {
                ++matches;
                tmpl = value.get();
            }
        }
        // The loop leaves the last match in tmpl, and the order of an unordered map is not fixed.
        // With "Ice" and "ICE" in the dictionary, a request for "ice" counts 2 and is refused
        // instead of picking one by chance.
        if (matches != 1) {
            tmpl = nullptr;
        }
    }
    eng::GameObject* copy =
        tmpl ? InstantiateTemplate(*tmpl, parent, transformParent, keepPrefabPosition, Registry()) : nullptr;
    // Reached both when no template was chosen and when building the copy gave null; the same text
    // is logged for either.
    if (!copy) {
        eng::Log::Error(eng::Cat(NotFoundText, name));
        return eng::Engine::Current().CreateGameObject(std::string(name));
    }
    return copy;
}

eng::GameObject* MatchPrefabsCache::InstantiateObjectWithName(std::string_view name, eng::GameObject* parent,
                                                              bool transformParent,
                                                              bool keepPrefabPosition) const {
    return InstantiateObjectWithNameInner(_prefabs, name, parent, transformParent, keepPrefabPosition);
}

eng::GameObject* MatchPrefabsCache::InstantiateLanternFader(eng::GameObject* parent) const {
    // With both flags set the copy keeps the world position stored in its template, wherever the
    // parent stands.
    return InstantiateObjectWithNameInner(_prefabs, "lantern_5_board", parent, true, true);
}

eng::GameObject* MatchPrefabsCache::InstantiateBoardEffect(std::string_view name,
                                                           eng::GameObject* parent) const {
    // The flag is only read when there is a parent, so this amounts to keeping the world
    // placement.
    return InstantiateObjectWithNameInner(_animations, name, parent, parent != nullptr, false);
}

eng::GameObject* MatchPrefabsCache::InstantiateTileAnimation(std::string_view name,
                                                             eng::GameObject* parent) const {
    return InstantiateObjectWithNameInner(_animations, name, parent, true, false);
}

eng::GameObject* MatchPrefabsCache::InstantiateBackground(std::string_view name, eng::GameObject* parent,
                                                          bool transformParent,
                                                          bool keepPrefabPosition) const {
    return InstantiateObjectWithNameInner(_backgrounds, name, parent, transformParent, keepPrefabPosition);
}

eng::GameObject* MatchPrefabsCache::InstantiateChipObject(ChipType chipType, eng::GameObject* parent) const {
    return InstantiateObjectWithNameInner(_chips, ChipName("Chip_", chipType), parent, true, false);
}

eng::GameObject* MatchPrefabsCache::InstantiateChipUIObject(ChipType chipType,
                                                            eng::GameObject* parent) const {
    // Chip objects for the board and for the interface share one dictionary and differ only in the
    // prefix.
    return InstantiateObjectWithNameInner(_chips, ChipName("UIChip_", chipType), parent, true, false);
}

eng::GameObject* MatchPrefabsCache::InstantiateIceObject(int ice, eng::GameObject* parent) const {
    // The layer number becomes part of the name: ice 2 asks for "IceTile_2". A number without a
    // template ends as an empty object of that name.
    return InstantiateObjectWithNameInner(_tiles, eng::Cat("IceTile_", ice), parent, true, false);
}

eng::GameObject* MatchPrefabsCache::InstantiateChainObject(int chain, eng::GameObject* parent) const {
    return InstantiateObjectWithNameInner(_tiles, eng::Cat("ChainTile_", chain), parent, true, false);
}

// Leaves both outputs untouched when it returns false, so callers must test the result before they
// use them.
bool MatchPrefabsCache::ChipsSetTiles(int chipsSet, int& family, int& variants) {
    using rw::profile::Consts;
    // The set often comes from a map's layer property: never index the table with it unchecked.
    if (chipsSet < 0 || chipsSet >= static_cast<int>(Consts::CHIPS_SETS.size())) {
        eng::Log::Error(eng::Cat(BadChipsSetText, chipsSet, " is out of range; no floor tile made"));
        return false;
    }
    const auto& row = Consts::CHIPS_SETS[static_cast<size_t>(chipsSet)];
    // CHIPS_TYPES_ON_BOARD serves as a column index here: the tile family sits in that column and
    // the variant count in the next, so a change to the table's width has to keep these two in
    // place.
    family = row[static_cast<size_t>(Consts::CHIPS_TYPES_ON_BOARD)];
    variants = row[static_cast<size_t>(Consts::CHIPS_TYPES_ON_BOARD + 1)];
    return true;
}

eng::GameObject* MatchPrefabsCache::InstantiateTile(std::string_view name, eng::GameObject* parent) const {
    eng::GameObject* tile = InstantiateObjectWithNameInner(_tiles, name, parent, true, false);
    // Renamed after the look-up, which needs the full name. Tiles of every family and variant then
    // answer to the one name, and so does the empty object made for a miss.
    tile->SetName(std::string(MatchConsts::CELL_BASETILE));
    return tile;
}

eng::GameObject* MatchPrefabsCache::InstantiateTileObject(BoardPos /*boardPos*/, eng::GameObject* parent,
                                                          int chipsSet, std::string_view tilePrefix,
                                                          std::string_view tileSuffix) const {
    int family = 0, variants = 0;
    if (!ChipsSetTiles(chipsSet, family, variants)) {
        // Bears the same name as a real tile, so code that goes by the name still finds something;
        // the parent is not applied.
        return eng::Engine::Current().CreateGameObject(std::string(MatchConsts::CELL_BASETILE));
    }
    return InstantiateTile(eng::Cat(tilePrefix, family, tileSuffix), parent);
}

eng::GameObject* MatchPrefabsCache::InstantiateEmptyTileObject(BoardPos /*boardPos*/, eng::GameObject* parent,
                                                               int chipsSet) const {
    int family = 0, variants = 0;
    if (!ChipsSetTiles(chipsSet, family, variants)) {
        return eng::Engine::Current().CreateGameObject(std::string(MatchConsts::CELL_BASETILE));
    }
    // The upper bound is excluded: with 4 variants the draw gives 0 to 3, so the templates are
    // numbered from 0.
    const int variant = eng::Random::Cosmetic().Range(0, variants);
    return InstantiateTile(eng::Cat("BaseTileLight_", family, "_", variant), parent);
}

eng::GameObject* MatchPrefabsCache::InstantiateEmptyTileObjectDark(BoardPos /*boardPos*/,
                                                                   eng::GameObject* parent,
                                                                   int chipsSet) const {
    int family = 0, variants = 0;
    if (!ChipsSetTiles(chipsSet, family, variants)) {
        return eng::Engine::Current().CreateGameObject(std::string(MatchConsts::CELL_BASETILE));
    }
    // Drawn separately from the light tiles, so the dark templates need the same range of variant
    // numbers for each family.
    const int variant = eng::Random::Cosmetic().Range(0, variants);
    return InstantiateTile(eng::Cat("BaseTileDark_", family, "_", variant), parent);
}

eng::GameObject* MatchPrefabsCache::InstantiateEmptySeamlessTileObject(BoardPos /*boardPos*/,
                                                                       eng::GameObject* parent, int chipsSet,
                                                                       int tileIdX, int tileIdY) const {
    int family = 0, variants = 0;
    if (!ChipsSetTiles(chipsSet, family, variants)) {
        return eng::Engine::Current().CreateGameObject(std::string(MatchConsts::CELL_BASETILE));
    }
    // Family 3 with tile ids 1 and 2 asks for "BaseTileSeamless_3_12"; the piece is chosen by the
    // caller's ids and no random draw is made.
    return InstantiateTile(eng::Cat("BaseTileSeamless_", family, "_", tileIdX, tileIdY), parent);
}

// ---------------------------------------------------------------- look-ups

MatchPrefabsCache::TemplatePtr MatchPrefabsCache::GetPrefab(std::string_view name) const {
    return Find(_prefabs, rw::core::MissingArt::BoardPrefab, name);
}

MatchPrefabsCache::TemplatePtr MatchPrefabsCache::GetAnimation(std::string_view name) const {
    return Find(_animations, rw::core::MissingArt::BoardAnimation, name);
}

MatchPrefabsCache::TemplatePtr MatchPrefabsCache::GetParticle(std::string_view name) const {
    return Find(_particles, rw::core::MissingArt::BoardParticle, name);
}

eng::Sprite MatchPrefabsCache::GetSprite(std::string_view spriteName) const {
    if (auto it = FindExact(_sprites, spriteName); it != _sprites.end()) {
        return it->second;
    }
    rw::core::MissingArt::Report(rw::core::MissingArt::BoardSprite, spriteName);
    return WhiteSprite();
}

// A miss is silent here, unlike the template and sprite look-ups, so callers have to test for
// null.
std::shared_ptr<const TiledAtlasScriptableObject> MatchPrefabsCache::GetAtlas(std::string_view name) const {
    auto it = FindExact(_atlases, name);
    return it != _atlases.end() ? it->second : nullptr;
}

std::optional<eng::Sprite> MatchPrefabsCache::CreateSpriteFromAtlas(std::string_view atlasname,
                                                                    std::string_view spriteName) const {
    auto atlas = GetAtlas(atlasname);
    if (!atlas) {
        return std::nullopt;
    }
    const eng::Sprite* sprite = atlas->GetSprite(spriteName);
    // The sprite is copied out, so the caller holds a value of its own and not a pointer obtained
    // from the atlas.
    return sprite ? std::optional<eng::Sprite>(*sprite) : std::nullopt;
}

eng::Sprite MatchPrefabsCache::WhiteSprite() {
    eng::Sprite sprite;
    sprite.texture = eng::Textures::Get(WhiteTexturePath);
    sprite.rect = {0, 0, 100, 100};
    sprite.pivot = {0.5f, 0.5f};
    sprite.name = "white";
    return sprite;
}

} // namespace rw::board
