#pragma once
// The board scene's asset registry. The board, its strategies and actions, the HUD and the
// tutorials create chips, tiles, ice and chain overlays, backgrounds and effects through it,
// and fetch sprites, templates and atlases by name. Reached as GameManager.PrefabsCache,
// which is empty outside the board scene.
//
// Life cycle: give the component its asset when adding it (the constructor takes it), so the
// index is built in Awake from a complete list. On first becoming active it registers itself
// as the root object's PrefabsCache; when destroyed it clears that registration, but only if
// it is still its own (a later cache keeps its place) and only if the root object still
// lives.
//
// Index rules (the asset's arrays in file order): templates of Prefabs, Backgrounds, Chips
// and Tiles by root object name, a later one replacing an earlier; sprites, animations and
// particles by name, where a duplicate is a set-up error that is logged (DuplicateText) and
// stops the building, leaving the rest of the index empty; atlases by texture name, a later
// replacing an earlier.
//
// Look-ups: an exact name is a hashed look-up; failing that, a name that matches exactly one
// entry when letter case is ignored is taken (a walk over the whole dictionary, so callers
// should ask with the exact name). A name with no match, or with several, logs NotFoundText
// and gives an empty object bearing the name at the scene root, so the caller goes on with
// an invisible object. The look-ups without creation take exact names only; a miss there is
// missing art (core/MissingArt.h, one warning per name) and gives the stand-in below. Nothing
// is pooled: every creation is a new copy owned by the caller.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "board/model/MatchPrefabsCacheSO.h"
#include "board/model/TiledAtlasScriptableObject.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "profile/BoardRecords.h"

namespace rw::core {
class GameManager;
}

namespace rw::board {

using rw::profile::BoardPos;
using rw::profile::ChipType;

class MatchPrefabsCache : public eng::Component {
public:
    using TemplatePtr = std::shared_ptr<const eng::Template>;
    using TemplateDict = std::unordered_map<std::string, TemplatePtr>;

    // Error, followed by the name asked for.
    static constexpr std::string_view NotFoundText =
        "InstantiateObjectWithName: can't find resourse with name ";
    // Error: "MatchPrefabsCache: duplicate <array> entry <name>; index building stopped".
    static constexpr std::string_view DuplicateText = "MatchPrefabsCache: duplicate ";
    // Error: "MatchPrefabsCache: chip set <n> is out of range; no floor tile made".
    static constexpr std::string_view BadChipsSetText = "MatchPrefabsCache: chip set ";
    // The plain white picture that stands in for a missing sprite.
    static constexpr std::string_view WhiteTexturePath = "Sprites/Board/white";

    explicit MatchPrefabsCache(std::shared_ptr<const MatchPrefabsCacheSO> asset = nullptr)
        : prefabsCache(std::move(asset)) {}

    std::shared_ptr<const MatchPrefabsCacheSO> prefabsCache;
    // Component types of the templates; nullptr: ComponentTypeRegistry::Global().
    const eng::ComponentTypeRegistry* templateRegistry = nullptr;

    // --- creation
    // The one look-up behind every creation (see the header comment). The copy sits at the
    // parent's world position (the origin without a parent), or at the template's own when
    // keepPrefabPosition is set, with the template's rotation; with a parent it becomes the
    // parent's child, keeping its world placement when transformParent is set and its local
    // values otherwise.
    eng::GameObject* InstantiateObjectWithNameInner(const TemplateDict& dict, std::string_view name,
                                                    eng::GameObject* parent, bool transformParent,
                                                    bool keepPrefabPosition) const;
    eng::GameObject* InstantiateObjectWithName(std::string_view name, eng::GameObject* parent,
                                               bool transformParent, bool keepPrefabPosition) const;
    eng::GameObject* InstantiateLanternFader(eng::GameObject* parent) const;
    eng::GameObject* InstantiateBoardEffect(std::string_view name, eng::GameObject* parent) const;
    eng::GameObject* InstantiateTileAnimation(std::string_view name, eng::GameObject* parent) const;
    eng::GameObject* InstantiateBackground(std::string_view name, eng::GameObject* parent,
                                           bool transformParent, bool keepPrefabPosition) const;
    // "Chip_5_1" for the ordinary kinds 1 to 13, "Chip_" + the kind's name above (Chip_Bomb).
    eng::GameObject* InstantiateChipObject(ChipType chipType, eng::GameObject* parent) const;
    eng::GameObject* InstantiateChipUIObject(ChipType chipType, eng::GameObject* parent) const;
    eng::GameObject* InstantiateIceObject(int ice, eng::GameObject* parent) const;
    eng::GameObject* InstantiateChainObject(int chain, eng::GameObject* parent) const;
    // Floor and goal tiles, named by the chip set's tile family (Consts::CHIPS_SETS column 5);
    // every one is renamed "BaseTile" once made. The board position is not used. A chip set
    // outside the table logs BadChipsSetText and gives an empty "BaseTile" at the scene root.
    eng::GameObject* InstantiateTileObject(BoardPos boardPos, eng::GameObject* parent, int chipsSet,
                                           std::string_view tilePrefix, std::string_view tileSuffix) const;
    // "BaseTileLight_" + family + "_" + a variant drawn from the cosmetic random source below
    // the set's variant count (column 6).
    eng::GameObject* InstantiateEmptyTileObject(BoardPos boardPos, eng::GameObject* parent,
                                                int chipsSet) const;
    eng::GameObject* InstantiateEmptyTileObjectDark(BoardPos boardPos, eng::GameObject* parent,
                                                    int chipsSet) const;
    // "BaseTileSeamless_" + family + "_" + tileIdX + tileIdY, the numbers written together.
    eng::GameObject* InstantiateEmptySeamlessTileObject(BoardPos boardPos, eng::GameObject* parent,
                                                        int chipsSet, int tileIdX, int tileIdY) const;

    // --- look-ups without creation (exact names only)
    // The template, or (missing art) an empty template whose root bears the name.
    TemplatePtr GetPrefab(std::string_view name) const;
    TemplatePtr GetAnimation(std::string_view name) const;
    TemplatePtr GetParticle(std::string_view name) const;
    // The sprite, or (missing art) WhiteSprite().
    eng::Sprite GetSprite(std::string_view spriteName) const;
    // The atlas whose texture bears the name, or nullptr.
    std::shared_ptr<const TiledAtlasScriptableObject> GetAtlas(std::string_view name) const;
    // The named sprite of the named atlas; nothing when there is no such atlas or sprite.
    std::optional<eng::Sprite> CreateSpriteFromAtlas(std::string_view atlasname,
                                                     std::string_view spriteName) const;

    // A 100 x 100 pixel sprite of the plain white picture, pivot at the centre.
    static eng::Sprite WhiteSprite();
    // Builds a copy of a template with the placement rules of InstantiateObjectWithNameInner.
    static eng::GameObject* InstantiateTemplate(const eng::Template& tmpl, eng::GameObject* parent,
                                                bool transformParent, bool keepPrefabPosition,
                                                const eng::ComponentTypeRegistry& registry);

    const TemplateDict& prefabs() const { return _prefabs; }
    const TemplateDict& backgrounds() const { return _backgrounds; }
    const TemplateDict& chips() const { return _chips; }
    const TemplateDict& tiles() const { return _tiles; }
    const TemplateDict& animations() const { return _animations; }
    const TemplateDict& particles() const { return _particles; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void BuildIndex();
    const eng::ComponentTypeRegistry& Registry() const;
    eng::GameObject* InstantiateTile(std::string_view name, eng::GameObject* parent) const;
    // The tile family and variant count of a chip set; false (after BadChipsSetText) outside
    // the table.
    static bool ChipsSetTiles(int chipsSet, int& family, int& variants);

    TemplateDict _prefabs;
    TemplateDict _backgrounds;
    TemplateDict _chips;
    TemplateDict _tiles;
    std::unordered_map<std::string, eng::Sprite> _sprites;
    TemplateDict _animations;
    TemplateDict _particles;
    std::unordered_map<std::string, std::shared_ptr<const TiledAtlasScriptableObject>> _atlases;

    bool _registered = false;
    eng::Handle<rw::core::GameManager> _root;
};

} // namespace rw::board
