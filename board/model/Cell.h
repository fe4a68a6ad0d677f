#pragma once
// One board position: the component on each cell object of a level map.
//
// The cell holds the whole state of its position (kind, chip, tile, blockers, ice, chain,
// buried item, area, locks) and the art objects that draw it. The map creates the cell object,
// calls Initialize once, creates each placed tile's art object under the cell, then hands the
// tile to OnAddTileToCell, layer after layer in file order; later layers read what earlier ones
// set (see CellRules.cpp for the rule book). During play the board, its actions, power-ups and
// strategies change the public fields directly and call the refresh operations afterwards.
//
// Ownership: every art object below is a child of the cell's object (or destroyed by the cell)
// and goes with it; the cell keeps weak handles to them, so a piece of art someone else already
// destroyed reads as absent. MouseOverAction and FallingAction belong to the board's action
// runner; the cell only points at them.
//
// The art is made through the board's asset cache (the scene's MatchPrefabsCache). Without a
// cache (outside the board scene) no art is made and the state rules still run.
//
// What lies above the board model is reached through CellHooks, unset by default (a hook that
// is not set does nothing): the super-map picture's dirty flag and the gold tile's glint.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardPos.h"
#include "board/model/CellAttributes.h"
#include "board/model/CellTremble.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "profile/BoardRecords.h"
#include "profile/GameDataEnums.h"

namespace rw::core {
class QAction;
}
namespace rw::profile {
struct CellSaveData;
struct MatchLevelData;
} // namespace rw::profile

namespace rw::board {

namespace Mapweave {
class Tile;
class Layer;
struct Material;
} // namespace Mapweave

using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::TileType;

// The glint of a gold goal tile. The board's effects implement it above the model; the cell
// only orders the glint and sets its delay.
class CellShine : public eng::Component {
public:
    // The gold tile's own copy of the map's shining material.
    std::shared_ptr<Mapweave::Material> Material;
    float Delay = 0.0f;
    virtual void Shine() = 0;
};

struct CellHooks {
    // Marks the super-map picture for redrawing (its camera's dirty flag).
    std::function<void()> markSuperMapDirty;
    // Adds the glint component to a gold goal tile's cell object; tileArt is the tile's art.
    std::function<CellShine*(eng::GameObject& cellObject, eng::GameObject& tileArt)> addShine;
};

class Cell : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    Cell();
    ~Cell() override;

    // --- state, in the order of the cell's record
    bool Visible = false;
    bool VisibleOnMiniMap = false;
    rw::profile::CellType CellType = rw::profile::CellType::CT_Empty;
    int Obstacleid = -1;
    int AreaIndex = -1;
    int ChipsSet = 0;
    rw::profile::ChipType ChipType = rw::profile::ChipType::None;
    int Chain = 0;
    int GemBlockerType = 0;
    int Ice = 0;
    bool RemoveIceWithBomb = false;
    rw::profile::TileType TileType = rw::profile::TileType::TT_None;
    rw::profile::ItemType HiddenItem = rw::profile::ItemType::None;
    bool ContainsUnderBlockerTile = false;
    rw::profile::TileType UnderBlockerTileType = rw::profile::TileType::TT_None;
    bool Locked = false;
    bool Enabled = false;
    bool DisabledByObstacle = false;
    bool Highlighted = false;
    bool FallingIntoThisCell = false;
    std::shared_ptr<rw::core::QAction> MouseOverAction;
    std::shared_ptr<rw::core::QAction> FallingAction;

private:
    int _uniqueID = 0;
    eng::Handle<CellShine> _shine;

public:
    bool ContainsObstacleArt = false;
    CellAttributes ChipAttributes;
    CellAttributes TileAttributes;
    rw::profile::BoardPos BoardPos;
    ObjectRef ChipObject;
    ObjectRef TileObject;
    ObjectRef BaseTileObject;
    ObjectRef CellObject;
    ObjectRef ChestObject;
    ObjectRef FixedCellObject;
    ObjectRef BlockerObject;
    ObjectRef ItemInRockObject;
    // Border pieces of a rock that holds an item; absent until the item rules make them.
    std::optional<std::vector<ObjectRef>> RuneBordersObjects;
    std::vector<ObjectRef> BorderObjects;
    std::vector<ObjectRef> BorderEmbelishmentObjects;
    eng::Vec3 FlippedScale{0, 0, 0};
    // Set by MatchBoard::StartTremble, which steps it each frame while it lasts.
    std::unique_ptr<rw::board::CellTremble> ChipTremble;
    bool DestroyedWithBombOrPowerup = false;
    bool ContainedChip = false;

private:
    std::vector<eng::Color> _baseTileColors;

public:
    bool selectedByTutorial = false;
    bool selectedToMatch = false;
    bool UnlockByPowerupAnimActive = false;

    // --- set-up and identity
    void Initialize(rw::profile::BoardPos boardPos);
    int GetUniqueId() const { return _uniqueID; }
    // Applies one map tile (its art already under this cell) of the given layer.
    void OnAddTileToCell(Mapweave::Tile& tile, const Mapweave::Layer& layer, int levelNumber);
    // Takes the cell out of play unless the tile is marked accessible (and is no obstacle type).
    void CheckCellAccessible(const Mapweave::Tile& tile);
    // Decides, for a disabled blocker cell, between a crate cell and plain floor.
    void CheckForCrate(const Mapweave::Tile& tile);
    // Makes the generated floor tile under the cell.
    void CreateBasetileObject();

    // --- predicates: plain field tests, called very often by the match rules
    bool IsChip() const { return static_cast<int>(ChipType) > 0; }
    bool IsGem() const { return ChipType == rw::profile::ChipType::PortalGem; }
    bool IsGemBlockerKey() const {
        const int c = static_cast<int>(ChipType);
        return c >= static_cast<int>(rw::profile::ChipType::BlueGemBlocker) &&
               c <= static_cast<int>(rw::profile::ChipType::GreenGemBlocker);
    }
    bool IsGlowingChip() const {
        return ChipType == rw::profile::ChipType::Amphora || ChipType == rw::profile::ChipType::Bomb;
    }
    bool IsIce() const { return Ice > 0; }
    bool IsChain() const { return Chain > 0; }
    bool IsBlocker() const {
        switch (TileType) {
        case rw::profile::TileType::TT_Crate:
        case rw::profile::TileType::TT_Dirt:
        case rw::profile::TileType::TT_TopDirt:
        case rw::profile::TileType::TT_GemBlocker:
        case rw::profile::TileType::TT_IronBars:
            return true;
        default:
            return false;
        }
    }
    bool IsCrate() const { return TileType == rw::profile::TileType::TT_Crate; }
    bool IsIronBars() const { return TileType == rw::profile::TileType::TT_IronBars; }
    bool IsBorder() const { return !BorderObjects.empty(); }
    bool IsEdge() const { return !BorderObjects.empty(); }
    bool IsCellGeometry() const { return static_cast<bool>(CellObject); }
    bool WillHaveChip() const {
        if (!Enabled || Locked || Chain != 0 || Ice != 0) {
            return false;
        }
        switch (TileType) {
        case rw::profile::TileType::TT_Normal_1:
        case rw::profile::TileType::TT_Normal_2:
        case rw::profile::TileType::TT_Ground:
        case rw::profile::TileType::TT_Grass:
        case rw::profile::TileType::TT_Sand:
        case rw::profile::TileType::TT_LevelTile:
            return true;
        default:
            return false;
        }
    }

    // Board pixels: (x·62, y·62).
    eng::Vec2 GetScreenPosition() const;

    // --- art refresh; each replaces (destroys) the art object it redraws
    void UpdateChipObject();
    void UpdateTileObject();
    void UpdateIceObject(bool playEffect);
    // board: the running level's record, whose chain counters a broken chain raises; only read
    // when playEffect is set, and may be null otherwise.
    void UpdateChainObject(rw::profile::MatchLevelData* board, bool playEffect);
    void UpdateItemInRock();
    void UpdateVisible(bool animated);
    void UpdateAnimationShowing(bool state);
    void PlayExplodeEffect();
    void Shine();
    // The area's top-left corner (its bound rectangle) sets the glint's diagonal delay.
    void InitShineDelay(const rw::profile::FieldAreaData& area);
    bool HasShine() const { return static_cast<bool>(_shine); }

    // --- chips
    void SwapChip(Cell& other);
    // The board calls it for its trembling cells each frame.
    void UpdateAnimations(float dt) {
        if (ChipTremble) {
            AdvanceTremble(dt);
        }
    }

    // The first child of the cell whose name starts with the text (tile art is named after its
    // layer), or null.
    eng::GameObject* GetObjectFromLayer(std::string_view layerName) const;

    // --- persistence
    void Save(rw::profile::CellSaveData& data) const;
    // Restores the saved fields over the cell built from the map and rebuilds its art; true
    // when a rock that held an item became a plain tile.
    bool Load(const rw::profile::CellSaveData& data);

    // --- clean-up
    void UnInit();
    static void TryToCancelTweenOnObject(eng::GameObject* object);

    // --- helpers
    void SetRendererColor(eng::GameObject* object, int areaIndex);
    // Triangle wave between min and max (inclusive): 0, 1, 2, 3, 2, 1, 0, ... for 0..3.
    static int Oscillate(int input, int min, int max);
    // "#RRGGBB" (or another form of the HTML colour syntax); opaque white when unreadable.
    static eng::Color hexToColor(std::string_view hex);

    // --- wiring of what lies above the board model
    static void SetHooks(CellHooks hooks);
    static const CellHooks& Hooks();

private:
    void ApplyBlockersLayer(Mapweave::Tile& tile);
    void ApplySecretCaveEntry(Mapweave::Tile& tile, const Mapweave::Layer& layer);
    void ApplyBaseLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, int levelNumber);
    void ApplyObstacleLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, bool portal);
    void ApplyResourceVeinsLayer(Mapweave::Tile& tile);
    void ApplyTreasureChestsLayer(Mapweave::Tile& tile);
    void ApplyGridEmbellishmentsLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer);
    void ApplyEdgesLayer(Mapweave::Tile& tile, const Mapweave::Layer& layer, bool edges);
    void ApplyItemsLayer(Mapweave::Tile& tile);
    void ApplyGamePiecesLayer(Mapweave::Tile& tile);

    void AdvanceTremble(float dt);
    void MarkSuperMapDirty() const;
    void DestroyArt(ObjectRef& ref);
    void MoveToSuperMapLayer(const ObjectRef& ref) const;
    void SetArtActive(const ObjectRef& ref, bool active) const;
};

} // namespace rw::board
