// The rule book that turns a level map's tiles into cell state, one layer at a time.
//
// Layer order matters and is the map's: base layers first (they set Enabled, AreaIndex,
// TileType and ChipsSet), then "Blockers" (its under-tile and crate rules read the base tile,
// its art visibility reads AreaIndex), then obstacle, vein, chest and embellishment layers
// (their crate rule reads the blocker's tile type), then "Items" and "Game Pieces". A later
// layer may undo an earlier one: an obstacle or embellishment that is not accessible takes a
// playing cell out of play and empties its chip.
//
// Values read from the map that become counts or table indices (chip sets, chip kinds, ice
// strength, tile ids) are checked first; an out-of-range value is named in a warning and
// falls back to what the cell would have without it.

#include <array>
#include <cstdint>
#include <string>

#include "board/model/Blocker.h"
#include "board/model/Cell.h"
#include "board/model/CellArt.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchConsts.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/Consts.h"

namespace rw::board {

namespace {

using rw::profile::Consts;
using CT = rw::profile::CellType;
using TT = rw::profile::TileType;
using CH = rw::profile::ChipType;
using MC = MatchConsts;

// Draw order of grid embellishment art within its sorting layer. Art that ApplyEdgesLayer adds to
// the same object list keeps the order it came with.
constexpr int kEmbellishmentSortingOrder = 500;
// The depleted picture of a vein sits this many tiles after the vein's own in its tile set.
constexpr int kDepletedVeinOffset = 6;

// Null in gives null out, so callers can pass a tile's art without testing it first.
eng::SpriteRenderer* RendererOf(eng::GameObject* object) {
    return object ? object->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// Gate for a chip set number before it indexes Consts::CHIPS_SETS. ApplyBaseLayer uses it on the
// map's value and CreateBasetileObject on the cell's stored one.
bool IsValidChipsSet(int chipsSet) {
    return chipsSet >= 0 && static_cast<size_t>(chipsSet) < Consts::CHIPS_SETS.size();
}

// The % operator takes the sign of the dividend, so -1 % 4 is -1; adding the divisor makes it 3.
// The divisor must be positive.
int NonNegativeMod(int value, int divisor) {
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// The chip set of an area whose layer names none; always a row of the table, also for a
// negative level or area number.
int DefaultChipsSet(int area, int levelNumber) {
    // The level number picks a group of rows and the area picks the row inside it. Both wrap: area
    // 0 at level -1 gives the first row of the last group.
    return NonNegativeMod(area, Consts::SETS_IN_GROUP_AMOUNT) +
           Consts::SETS_IN_GROUP_AMOUNT * NonNegativeMod(levelNumber, Consts::SETS_GROUPS_AMOUNT);
}

// The four tile types ApplyBaseLayer sets for dirt, grass, sand and level tiles.
// ApplyBlockersLayer asks this to decide whether the covered type has to be remembered.
bool IsGoalTile(TT type) {
    return type == TT::TT_Ground || type == TT::TT_Grass || type == TT::TT_Sand || type == TT::TT_LevelTile;
}

// Destruction is deferred to the end-of-frame sweep, so the handle would go on resolving until
// then. Resetting it makes the tile read as having no art at once.
void DestroyTileArt(Mapweave::Tile& tile) {
    if (auto* art = tile.ArtObject.Get())
        eng::Engine::Current().Destroy(art);
    tile.ArtObject.Reset();
}

void SetSuperMapLayer(eng::GameObject* object) {
    if (object)
        object->layer = Consts::SUPER_MAP_LAYER;
}

std::string TileName(const Cell& cell, const Mapweave::Layer& layer) {
    return eng::Cat("Cell ", ToString(cell.BoardPos), " layer ", layer.Name);
}

} // namespace

// Takes one tile of one layer and passes it to at most one rule, by the layer name without its
// index. Later rules read what earlier ones left in the cell, so tiles must arrive in the map's
// layer order. The level number matters only to base layers, for their default chip set.
void Cell::OnAddTileToCell(Mapweave::Tile& tile, const Mapweave::Layer& layer, int levelNumber) {
    const std::string& name = layer.NameWithoutIndex;
    if (name == MC::CELL_BLOCKERS) {
        ApplyBlockersLayer(tile);
    } else if (name == MC::CELL_SECRET_CAVE_ENTRY) {
        ApplySecretCaveEntry(tile, layer);
    } else if (name == MC::CELL_MAIN || name == MC::CELL_NEW || name == MC::CELL_HIDDENAREA) {
        ApplyBaseLayer(tile, layer, levelNumber);
    } else if (name == MC::CELL_OBSTACLE) {
        ApplyObstacleLayer(tile, layer, false);
    } else if (name == MC::CELL_PORTAL) {
        // A portal follows the obstacle rules but gets its id from a layer property and does not
        // set DisabledByObstacle.
        ApplyObstacleLayer(tile, layer, true);
    } else if (name == MC::CELL_RESOURCE_VEINS) {
        ApplyResourceVeinsLayer(tile);
    } else if (name == MC::CELL_TREASURECHESTS) {
        ApplyTreasureChestsLayer(tile);
    } else if (name == MC::CELL_GRID_EMBELISHMENTS) {
        ApplyGridEmbellishmentsLayer(tile, layer);
    } else if (name == MC::CELL_EDGES) {
        ApplyEdgesLayer(tile, layer, true);
    } else if (name == MC::CELL_EDGES_OVERLAY || name == MC::CELL_EDGES_EMBELISHMENTS) {
        ApplyEdgesLayer(tile, layer, false);
    } else if (name == MC::CELL_ITEMS) {
        ApplyItemsLayer(tile);
    } else if (name == MC::CELL_GAME_PIECES) {
        ApplyGamePiecesLayer(tile);
    }
    // Any other layer is art only: the tile's object stays under the cell.
}

// Leaves the cell alone only if the tile has the accessible property and no obstacle type. It
// tests that the properties are present, not their values. It can only take a cell out of play:
// one already disabled by a blocker stays disabled when the tile is accessible.
void Cell::CheckCellAccessible(const Mapweave::Tile& tile) {
    if (!tile.HasProperty(MC::CELL_ACCESSIBLE) || tile.HasProperty(MC::CELL_OBSTACLETYPE)) {
        ChipType = CH::None;
        Enabled = false;
    }
}

// Settles a crate, dirt or top-dirt blocker that shares its cell with art from a later layer. Call
// it after CheckCellAccessible, whose result it reads in Enabled, and after the layer has written
// its own CellType, which it may replace.
void Cell::CheckForCrate(const Mapweave::Tile& tile) {
    if (Enabled || (TileType != TT::TT_Crate && TileType != TT::TT_Dirt && TileType != TT::TT_TopDirt))
        return;
    if (!tile.HasProperty(MC::CELL_ACCESSIBLE) || tile.HasProperty(MC::CELL_OBSTACLETYPE)) {
        // Under art that takes the position out of play the blocker could never be cleared.
        TileType = TT::TT_Normal_2;
    } else {
        // Puts the blocker's state back over what the layer wrote. For example, an accessible
        // obstacle over a crate turns CellType into CT_Obstacle, and this makes it CT_Crate again.
        Enabled = false;
        CellType = CT::CT_Crate;
        ChipType = CH::Reserved;
        ContainedChip = true;
    }
}

// Makes the plain floor picture from the cell's ChipsSet, which must be set before the call. With
// a bad chip set, or without a cache (outside the board scene), BaseTileObject keeps its earlier
// value.
void Cell::CreateBasetileObject() {
    if (!IsValidChipsSet(ChipsSet)) {
        eng::Log::Warning(eng::Cat("Cell ", ToString(BoardPos), ": chip set ", ChipsSet,
                                   " is out of range; no floor tile made"));
        return;
    }
    MatchPrefabsCache* cache = CellArt::Cache();
    if (!cache)
        return;
    const auto& row = Consts::CHIPS_SETS[static_cast<size_t>(ChipsSet)];
    // This column of the chip set's row is a flag: 1 selects the seamless floor, any other value
    // the light and dark checkerboard.
    const bool seamless = row[static_cast<size_t>(Consts::CHIPS_TYPES_ON_BOARD + 2)] == 1;
    eng::GameObject* floor = nullptr;
    if (!seamless) {
        // The lowest bit of the XOR is 1 when x and y differ in parity, which gives a
        // checkerboard: (2,3) is dark, (1,3) is light.
        const bool dark = ((BoardPos.x ^ BoardPos.y) & 1) != 0;
        floor = dark ? cache->InstantiateEmptyTileObjectDark(BoardPos, &gameObject(), ChipsSet)
                     : cache->InstantiateEmptyTileObject(BoardPos, &gameObject(), ChipsSet);
        if (floor) {
            // Mirrored copies keep a floor of few pictures from repeating visibly.
            auto& random = eng::Random::Cosmetic();
            auto& scale = floor->transform().localScale;
            scale.x = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
            scale.y = random.Range(0, 2) == 0 ? 1.0f : -1.0f;
        }
    } else {
        // The picture is chosen by the position inside a block 4 wide and 2 high, so (5,3) takes
        // column 1, row 1, and x = -1 takes column 3. These pieces are not mirrored as the plain
        // floor is.
        floor = cache->InstantiateEmptySeamlessTileObject(
            BoardPos, &gameObject(), ChipsSet, NonNegativeMod(BoardPos.x, 4), NonNegativeMod(BoardPos.y, 2));
    }
    BaseTileObject = floor;
}

// ---------------------------------------------------------------- layers

void Cell::ApplyBlockersLayer(Mapweave::Tile& tile) {
    ContainedChip = true;
    // Must be read before the branches below overwrite TileType; the goal tile check needs the
    // type the base layer set.
    const TT underTile = TileType;
    const std::string value = tile.GetPropertyAsString(MC::CELL_TYPE);
    eng::GameObject* art = tile.ArtObject.Get();
    // Marks blockers that fill the cell: bars, crate, both kinds of ground and gem blocker. They
    // share the state set further down, while fog, web, ice and chain set their own.
    bool hard = false;
    if (value == MC::CELL_GRID) {
        CellType = CT::CT_IronBars;
        TileType = TT::TT_IronBars;
        hard = true;
    } else if (value == MC::CELL_CRATE) {
        TileType = TT::TT_Crate;
        hard = true;
    } else if (value == MC::CELL_GROUND) {
        // The names cross over here: a CELL_GROUND blocker becomes TT_Dirt, while a CELL_DIRT base
        // tile becomes TT_Ground in ApplyBaseLayer.
        TileType = TT::TT_Dirt;
        hard = true;
    } else if (value == MC::CELL_TOPGROUND) {
        TileType = TT::TT_TopDirt;
        hard = true;
    } else if (value == MC::GEM_GEMBLOCKER) {
        TileType = TT::TT_GemBlocker;
        CellType = CT::CT_GemBlocker;
        GemBlockerType = tile.GetPropertyAsInt(MC::CELL_GEM);
        hard = true;
    } else if (value == MC::CELL_FOG) {
        CellType = CT::CT_Fog;
        // Fog leaves the position marked as free for a chip although the cell is disabled; a web
        // marks it as having none.
        ChipType = CH::AvailableForPlacement;
        Enabled = false;
        if (MatchPrefabsCache* cache = CellArt::Cache(); cache && art) {
            cache->InstantiateBoardEffect(MC::CELL_FOGTILEEFFECT, art);
        }
    } else if (value == MC::CELL_WEB) {
        ChipType = CH::None;
        CellType = CT::CT_SpiderWeb;
        Enabled = false;
    }

    if (hard) {
        // Gem blockers and iron bars keep the cell type set in their own branch; the other hard
        // blockers share CT_Crate.
        if (CellType != CT::CT_GemBlocker && CellType != CT::CT_IronBars)
            CellType = CT::CT_Crate;
        Enabled = false;
        ChipType = CH::Reserved;
        // For example, a crate on grass leaves TileType as TT_Crate and UnderBlockerTileType as
        // TT_Grass. Over a plain floor nothing is recorded.
        if (IsGoalTile(underTile)) {
            // The goal tile waits under the blocker until the blocker is cleared.
            ContainsUnderBlockerTile = true;
            UnderBlockerTileType = underTile;
        }
    } else if (auto* renderer = RendererOf(art)) {
        // Art of blockers that are not hard moves to the ice and chain sorting layer; hard
        // blockers keep the sorting layer their art came with.
        renderer->sortingLayerName = std::string(Consts::SORTING_LAYER_ICECHAIN);
    }

    if (value == MC::CELL_ICE) {
        ChipType = CH::None;
        const int strength = tile.GetPropertyAsInt(MC::CELL_BROKEN);
        if (strength < 0) {
            eng::Log::Warning(
                eng::Cat("Cell ", ToString(BoardPos), ": ice strength ", strength, " is negative; no ice"));
        }
        Ice = strength < 0 ? 0 : strength;
        Enabled = false;
    } else if (value == MC::CELL_CHAIN) {
        // A chain leaves Enabled and ChipType as they were, unlike ice, which empties and disables
        // the cell. A type other than single or double leaves Chain unchanged.
        const std::string type = tile.GetPropertyAsString(MC::CELL_TYPE_SIMPLE);
        if (type == MC::CELL_SINGLE) {
            Chain = 1;
        } else if (type == MC::CELL_DOUBLE) {
            Chain = 2;
        }
    }

    if (art) {
        BlockerObject = art;
        // TileType is final for this layer by now: a crate's component gets TT_Crate, while for
        // ice or a chain it gets the type of the tile beneath.
        art->AddComponent<Blocker>()->BlockerType = TileType;
        // Art in area 1 and above starts hidden. AreaIndex comes from the base layer, which must
        // have run already.
        art->SetActive(AreaIndex < 1);
        art->layer = Consts::SUPER_MAP_LAYER;
        art->transform().localScale = FlippedScale;
    }
}

void Cell::ApplySecretCaveEntry(Mapweave::Tile& tile, const Mapweave::Layer& layer) {
    // Only the type, area and art are set; whether the cell is in play stays as the earlier layers
    // left it.
    CellType = CT::CT_SecretCaveEntrance;
    AreaIndex = layer.Index;
    if (auto* art = tile.ArtObject.Get()) {
        CellObject = art;
        art->layer = Consts::SUPER_MAP_LAYER;
    }
}

void Cell::ApplyBaseLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, int levelNumber) {
    // Only CELL_NEW layers carry an area number. The main and hidden-area layers count as area 0
    // whatever their index, so their cells are visible.
    const int area = layer.NameWithoutIndex == MC::CELL_NEW ? layer.Index : 0;
    // A tile without a type is not a playing cell. The area rule at the end still decides its
    // visibility.
    if (!tile.HasProperty(MC::CELL_TYPE)) {
        Enabled = false;
    } else {
        Enabled = true;
        AreaIndex = area;
        // A chip set named by the layer wins over the default. It has to be settled before the
        // branches below, since CreateBasetileObject reads ChipsSet.
        if (layer.HasProperty(MC::CELL_CHIPSET)) {
            const int chipsSet = layer.GetPropertyAsInt(MC::CELL_CHIPSET);
            if (IsValidChipsSet(chipsSet)) {
                ChipsSet = chipsSet;
            } else {
                ChipsSet = DefaultChipsSet(area, levelNumber);
                eng::Log::Warning(eng::Cat(TileName(*this, layer), ": ChipsSet ", chipsSet,
                                           " is out of range; using chip set ", ChipsSet));
            }
        } else {
            ChipsSet = DefaultChipsSet(area, levelNumber);
        }

        const std::string value = tile.GetPropertyAsString(MC::CELL_TYPE);
        eng::GameObject* art = tile.ArtObject.Get();
        if (value == MC::CELL_EMPTY) {
            TileType = TT::TT_Normal_2;
            if (art)
                art->SetName(std::string(MC::CELL_BASETILE));
            // The map's picture for an empty tile is only a placeholder; the floor made next takes
            // its place.
            DestroyTileArt(tile);
            CreateBasetileObject();
        } else if (value == MC::CELL_DIRT || value == MC::CELL_GRASS || value == MC::CELL_SAND) {
            TileType = value == MC::CELL_DIRT    ? TT::TT_Ground
                       : value == MC::CELL_GRASS ? TT::TT_Grass
                                                 : TT::TT_Sand;
            // The goal tile's art and the floor are kept as two objects, in TileObject and
            // BaseTileObject.
            TileObject = art;
            CreateBasetileObject();
        } else if (value == MC::CELL_LEVELTILE) {
            TileType = TT::TT_LevelTile;
            TileObject = art;
            SetSuperMapLayer(art);
            // Each gold tile glints on its own, so it gets its own copy of the material.
            std::shared_ptr<Mapweave::Material> material;
            // A layer that is not a tile layer gives null here, and the tile then goes without a
            // material of its own.
            const auto* tileLayer = dynamic_cast<const Mapweave::TileLayer*>(&layer);
            if (tileLayer && tileLayer->BaseMap && tileLayer->BaseMap->ShiningMaterial) {
                material = std::make_shared<Mapweave::Material>(*tileLayer->BaseMap->ShiningMaterial);
                // The tile and the shine component share this one copy, so a change made through
                // either shows in both.
                tile.Material = material;
            }
            // The hook may be unset and may return null; the level tile is then set up without a
            // glint.
            if (const auto& addShine = Hooks().addShine; addShine && art) {
                if (CellShine* shine = addShine(gameObject(), *art)) {
                    shine->Material = material;
                    _shine = shine;
                }
            }
            CreateBasetileObject();
        } else {
            // For any other type the map's art serves as both tile and floor, no floor is made,
            // and TileType is not changed.
            TileObject = art;
            BaseTileObject = art;
        }
        CellType = CT::CT_Normal;
        // Only an empty chip slot is opened for placement; a chip type set earlier is kept.
        if (ChipType == CH::None)
            ChipType = CH::AvailableForPlacement;
    }

    // Cells of area 1 and above start locked and hidden.
    if (area >= 1) {
        Locked = true;
        Visible = false;
    } else {
        Visible = true;
    }
    // Must follow the branches above, so that a floor they have just made is hidden along with its
    // cell.
    SetArtActive(TileObject, Visible);
    SetArtActive(BaseTileObject, Visible);
}

void Cell::ApplyObstacleLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, bool portal) {
    const bool accessible = tile.HasProperty(MC::CELL_ACCESSIBLE);
    // An item in rock takes precedence over an accessible obstacle: the tile then changes nothing
    // on the cell.
    if (accessible && CellType == CT::CT_ItemInRock)
        return;
    ContainsObstacleArt = true;
    if (auto* art = tile.ArtObject.Get()) {
        CellObject = art;
        art->layer = Consts::SUPER_MAP_LAYER;
        art->SetActive(false);
    }
    CheckCellAccessible(tile);
    // Gem blockers and fog keep their type under an obstacle. Crate, dirt and top-dirt blockers
    // lose theirs here and get it back from CheckForCrate if the tile is accessible.
    if (CellType != CT::CT_GemBlocker && CellType != CT::CT_Fog)
        CellType = CT::CT_Obstacle;
    if (portal) {
        // The offset keeps portal ids apart from obstacle ids as long as layer indices stay below
        // 1000: area index 2 gives 1002 for a portal, while obstacle layer 2 gives 2.
        Obstacleid = layer.GetPropertyAsInt(MC::CELL_GEMSAREAINDEX) + 1000;
    } else {
        Obstacleid = layer.Index;
        if (!accessible)
            DisabledByObstacle = true;
    }
    if (tile.HasProperty(MC::CELL_UNLOCKABLE))
        TileAttributes.AddAttr(CellAttribute::CA_OB_OpenOnRepair);
    if (accessible)
        TileAttributes.AddAttr(CellAttribute::CA_OB_Accessible);
    if (tile.HasProperty(MC::CELL_NOPOPUP))
        TileAttributes.AddAttr(CellAttribute::CA_NoPopup);
    // Comes last because it reads Enabled as CheckCellAccessible left it and may replace the
    // CellType written above.
    CheckForCrate(tile);
}

void Cell::ApplyResourceVeinsLayer(Mapweave::Tile& tile) {
    eng::GameObject* art = tile.ArtObject.Get();
    if (art)
        CellObject = art;
    CheckCellAccessible(tile);
    // Only an untyped cell becomes a vein; one already typed by a base or blocker layer keeps its
    // type. The chest and embellishment layers do the same.
    if (CellType == CT::CT_Empty)
        CellType = CT::CT_ResourceVein;
    CheckForCrate(tile);

    // The depleted picture waits hidden over the vein until the strategies show it.
    if (art) {
        eng::GameObject* depleted = eng::Engine::Current().CreateGameObject("RV-depleted", &gameObject());
        depleted->transform().localPosition = {0, 0, 0};
        auto* renderer = depleted->AddComponent<eng::SpriteRenderer>();
        // The depleted picture copies the vein's sorting layer and order, so it draws at the same
        // depth.
        if (const auto* veinRenderer = RendererOf(art)) {
            renderer->sortingLayerName = veinRenderer->sortingLayerName;
            renderer->sortingOrder = veinRenderer->sortingOrder;
        }
        const Mapweave::Tile* picture = nullptr;
        if (const Mapweave::TileSet* set = tile.TileSet) {
            // CurrentID counts within the tile set, while Tiles is keyed by the id including
            // FirstId: a first id of 101 and a tile 3 look up 110. The sum is made in 64 bits and
            // range-checked before the cast, as a wrapped id could find an unrelated tile.
            const int64_t gid = int64_t{set->FirstId} + tile.CurrentID + kDepletedVeinOffset;
            if (gid >= 0 && gid <= int64_t{UINT32_MAX}) {
                if (auto it = set->Tiles.find(static_cast<uint32_t>(gid)); it != set->Tiles.end()) {
                    picture = it->second.get();
                }
            }
        }
        if (picture) {
            renderer->sprite = picture->TileSprite;
        } else {
            eng::Log::Warning(eng::Cat("Cell ", ToString(BoardPos), ": the vein tile ", tile.CurrentID,
                                       " has no depleted picture in its tile set"));
        }
        depleted->SetActive(false);
        // Set even if no picture was found; the object then has no sprite assigned.
        FixedCellObject = depleted;
    }
    if (tile.HasProperty(MC::CELL_ACCESSIBLE))
        TileAttributes.AddAttr(CellAttribute::CA_RV_Accessible);
}

void Cell::ApplyTreasureChestsLayer(Mapweave::Tile& tile) {
    if (auto* art = tile.ArtObject.Get()) {
        ChestObject = art;
        art->layer = Consts::SUPER_MAP_LAYER;
    }
    // The chest type property marks the cell as a chest's start, whether or not the tile has art
    // or is accessible.
    if (tile.HasProperty(MC::CELL_CHESTTYPE))
        TileAttributes.AddAttr(CellAttribute::CA_TC_Start);
    CheckCellAccessible(tile);
    if (CellType == CT::CT_Empty)
        CellType = CT::CT_TreasureChest;
    CheckForCrate(tile);
}

void Cell::ApplyGridEmbellishmentsLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer) {
    // Replaces the area set by an earlier layer, also when the tile has no art, and decides below
    // whether the art starts visible.
    AreaIndex = layer.Index;
    eng::GameObject* art = tile.ArtObject.Get();
    // An animation is made only for a tile that has art, and only while the board scene's cache
    // exists.
    if (art && tile.HasProperty(MC::CELL_ANIMATION)) {
        if (MatchPrefabsCache* cache = CellArt::Cache()) {
            cache->InstantiateTileAnimation(tile.GetPropertyAsString(MC::CELL_ANIMATION), art);
        }
    }
    if (art) {
        BorderEmbelishmentObjects.push_back(art);
        art->SetActive(AreaIndex < 1);
    }
    CheckCellAccessible(tile);
    if (CellType == CT::CT_Empty)
        CellType = CT::CT_Embelishment;
    if (auto* renderer = RendererOf(art)) {
        renderer->sortingOrder = kEmbellishmentSortingOrder;
        renderer->sortingLayerName = std::string(Consts::SORTING_LAYER_EMBELISHMENTS);
    }
    CheckForCrate(tile);
}

// Files border art under the cell without touching its type, chip or Enabled. The flag picks the
// list: true for the edges themselves, false for overlays and edge embellishments.
void Cell::ApplyEdgesLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, bool edges) {
    // Set before the art check, so a tile without art still moves the cell to this layer's area.
    AreaIndex = layer.Index;
    eng::GameObject* art = tile.ArtObject.Get();
    if (!art)
        return;
    art->SetActive(layer.Index < 1);
    art->layer = Consts::SUPER_MAP_LAYER;
    (edges ? BorderObjects : BorderEmbelishmentObjects).push_back(art);
}

void Cell::ApplyItemsLayer(Mapweave::Tile& tile) {
    // A rune replaces whatever type earlier layers gave the cell and reserves its chip slot. A
    // tile without one changes no cell state, but its art is destroyed as well.
    if (tile.HasProperty(MC::CELL_RUNE)) {
        CellType = CT::CT_ItemInRock;
        TileType = TT::TT_Normal_2;
        ChipType = CH::Reserved;
    }
    // The rock and its item are drawn later by the item rules, never from the map's tile.
    DestroyTileArt(tile);
}

void Cell::ApplyGamePiecesLayer(Mapweave::Tile& tile) {
    if (tile.HasProperty(MC::CELL_CHIPTYPE)) {
        const int value = tile.GetPropertyAsInt(MC::CELL_CHIPTYPE);
        const auto chip = static_cast<CH>(value);
        // The cast accepts any number, so this check keeps an unknown kind out of ChipType. On
        // failure the cell keeps the chip state the earlier layers gave it.
        if (rw::profile::IsKnown(chip)) {
            ChipType = chip;
            UpdateChipObject();
        } else {
            eng::Log::Warning(eng::Cat("Cell ", ToString(BoardPos), ": chip_type ", value,
                                       " is not a piece; the starting piece is ignored"));
        }
    }
    // The starting piece is drawn as a chip, never as the map's tile.
    DestroyTileArt(tile);
}

} // namespace rw::board
