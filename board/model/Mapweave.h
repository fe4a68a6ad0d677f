#pragma once
// Level maps: the TMX subset the board's levels are drawn in, read into plain data (parse-only)
// or built into a board of cells (build mode).
//
// Two forms of Map:
//   parse-only  Map(name, text, makeUnique, onFinished): reads the file into layers, tile sets
//               and tiles, creates nothing in the scene, and reports before the constructor
//               returns (there is no frame to spread work over).
//   build       Map(name, text, path, parent, materials, sortingOrder, makeUnique, onFinished):
//               parses and creates the map object, "Cells" and one Cell per position in the
//               constructor, then builds tile sets and layers in a waiting routine hosted on
//               the map object. The completion callback never runs inside the constructor: it
//               comes one frame later at the earliest (tile sets spread over frames).
//
// Every load reports exactly once through onFinished, also when it fails: Failed() and Error()
// tell the reason, and the reason is logged as an error. A failed map holds no layers and is
// never a board. If the map object is destroyed while a build is still running, the load
// reports failure then, so a waiting scene never hangs. Destroying the Map stops its routine
// and silences its callback.
//
// Ownership: the Map owns its layers, tile sets and tiles; scene objects (map object, cells,
// tile art) belong to the engine and are reached through weak handles.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "board/model/Cell.h"
#include "board/model/CellGrid.h"
#include "board/model/MapweaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "profile/BoardRecords.h"

namespace pugi {
class xml_node;
}

namespace rw::board {
class Cell;
class TiledAtlasScriptableObject;
} // namespace rw::board

namespace rw::board::Mapweave {

class Map;
class TileSet;
class TileLayer;
class MapBuildHost;

enum class Orientation { Orthogonal = 0 };
enum class RenderOrder { Right_Down = 0, Right_Up = 1, Left_Down = 2, Left_Up = 3 };

// Tile ids as stored in a layer: flip flags in the top bits, the global id below.
struct Gid {
    static constexpr uint32_t FlippedHorizontally = 0x80000000u;
    static constexpr uint32_t FlippedVertically = 0x40000000u;
    static constexpr uint32_t FlippedAntiDiagonally = 0x20000000u;
    // The editor's 120-degree rotation flag of hexagonal maps. Orthogonal maps ignore it, but it
    // must still be masked off, or the tile's id points past every tile set.
    static constexpr uint32_t RotatedHexagonal120 = 0x10000000u;
    static constexpr uint32_t FlagMask =
        FlippedHorizontally | FlippedVertically | FlippedAntiDiagonally | RotatedHexagonal120;
    static constexpr uint32_t IdOf(uint32_t raw) { return raw & ~FlagMask; }
};

struct SpriteEffects {
    bool horizontal = false;
    bool vertical = false;
    bool antiDiagonal = false;
    constexpr bool operator==(const SpriteEffects&) const = default;
    static constexpr SpriteEffects FromGid(uint32_t raw) {
        return {(raw & Gid::FlippedHorizontally) != 0, (raw & Gid::FlippedVertically) != 0,
                (raw & Gid::FlippedAntiDiagonally) != 0};
    }
};

// What a tile sprite is drawn with. The renderer has no materials of its own; the board keeps
// the name and main texture so tiles of one set can share one and gold tiles can get their own.
struct Material {
    std::string name;
    eng::TextureId mainTexture;
    std::string mainTextureName;
};
using MaterialPtr = std::shared_ptr<Material>;

// Name -> value pairs of a map, layer or tile. Names and values are lower-cased on reading;
// lookups lower-case the asked name. Enumeration keeps file order.
class PropertyCollection {
public:
    using Entry = std::pair<std::string, std::string>;

    // "Multiple properties of name {0} exist with different values: {1} and {2}"
    static std::string MultipleValuesText(std::string_view name, std::string_view newValue,
                                          std::string_view oldValue);
    static constexpr std::string_view EmptyNameText = "Property name may not be empty";

    // Adds one property (lower-cased). Returns an error text, empty when accepted; the same
    // name twice with the same value counts once.
    std::string Add(std::string_view name, std::string_view value);

    bool HasProperty(std::string_view name) const;
    std::string GetPropertyAsString(std::string_view name) const; // "" when missing
    int GetPropertyAsInt(std::string_view name) const;            // 0 when missing or not a number
    const std::string* Find(std::string_view name) const;

    // The collection's enumeration (name and value), in file order.
    std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return _entries.end(); }
    const std::vector<Entry>& GetEnumerator() const { return _entries; }
    size_t Count() const { return _entries.size(); }

private:
    std::vector<Entry> _entries;
};
using PropertiesPtr = std::shared_ptr<const PropertyCollection>;

// Getters shared by everything that carries properties: without properties they answer
// "", 0 and false.
struct PropertyOwner {
    PropertiesPtr Properties;
    bool HasProperty(std::string_view name) const { return Properties && Properties->HasProperty(name); }
    std::string GetPropertyAsString(std::string_view name) const {
        return Properties ? Properties->GetPropertyAsString(name) : std::string();
    }
    int GetPropertyAsInt(std::string_view name) const {
        return Properties ? Properties->GetPropertyAsInt(name) : 0;
    }
};

class Tile : public PropertyOwner {
public:
    uint32_t OriginalID = 0; // global id
    int CurrentID = 0;       // local id in its tile set
    Mapweave::TileSet* TileSet = nullptr;
    eng::Rect Source; // pixels of the set's image
    eng::Color Color{1, 1, 1, 1};
    Mapweave::SpriteEffects SpriteEffects;
    eng::Handle<eng::GameObject> ArtObject; // build mode only
    eng::Sprite TileSprite;                 // from the set's atlas; empty in parse-only maps
    int MapTileWidth = 0;
    MaterialPtr Material; // the layer material whose texture matches the set's (build mode)
};

class Layer : public PropertyOwner {
public:
    virtual ~Layer() = default;

    std::string NameWithoutIndex;
    int Index = 0;
    std::string Name; // unique among the map's layers (see Map)
    int Width = 0;
    int Height = 0;
    int LayerDepth = 0; // 1 - position in the file
    bool Visible = true;
    float Opacity = 1;
};

// A Width x Height grid of placed tiles; outside positions answer nullptr. The grid owns its
// tiles; one tile may stand on several positions (see TileLayer).
class TileGrid {
public:
    TileGrid() = default;
    TileGrid(int width, int height); // every position empty
    int Width() const { return _width; }
    int Height() const { return _height; }
    Tile* operator()(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) {
            return nullptr;
        }
        return _cells[static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)];
    }
    Tile* At(int x, int y) const { return (*this)(x, y); }
    // Places a tile of its own on one position (ignored outside the grid).
    void Set(int x, int y, std::unique_ptr<Tile> tile);

private:
    // The layer build writes every position of a grid in one pass, so it starts from a grid
    // whose positions are not cleared first, and keeps the tiles it makes here.
    friend class Map;
    static TileGrid Unfilled(int width, int height);

    int _width = 0;
    int _height = 0;
    std::unique_ptr<Tile*[]> _cells;           // row-major
    std::vector<std::unique_ptr<Tile>> _owned; // one by one: set, or shared by positions
    std::vector<Tile> _copies; // a built layer's copies, one per position, made in one allocation
};

using LayerIds = Data::LayerIds;

// In a built map every placed tile is a copy of its own (it carries its art object and the
// cell's rules may change it). A parse-only map places nothing, so the positions of a layer
// that hold the same id with the same flags share one copy: reading a large map stays cheap.
class TileLayer : public Layer {
public:
    TileGrid Tiles;
    LayerIds Data; // raw ids with flag bits, row by row from the top-left
    Map* BaseMap = nullptr;
    std::vector<MaterialPtr> BaseMaterials;
    bool MakeUniqueTiles = true;
    std::vector<eng::Handle<eng::GameObject>> LayerObjects; // not filled
    std::vector<Mapweave::TileSet*> LayerTileSets;
};

class TileSet {
public:
    uint32_t FirstId = 1;
    std::string Name;
    int TileWidth = 0;
    int TileHeight = 0;
    int Spacing = 0;
    int Margin = 0;
    int TileOffsetX = 0;
    int TileOffsetY = 0;
    std::string Image; // the image's source as written
    int SourceImageWidth = 0;
    int SourceImageHeight = 0;
    std::optional<eng::Color> ColorKey;
    eng::TextureId Texture;
    std::string TextureName; // image file name without its extension; names the atlas
    std::shared_ptr<const TiledAtlasScriptableObject> TilesAtlas; // build mode, when the cache has it
    std::map<uint32_t, std::unique_ptr<Tile>> Tiles;              // global id -> tile
    std::map<uint32_t, PropertiesPtr> TileProperties;
    Map* BaseMap = nullptr;
    int Columns = 0;
    int Rows = 0;
};

class Map : public PropertyOwner {
public:
    using FinishedCallback = std::function<void(Map&)>;

    // The level number handed to the cells' rule book and whether the level is drawn mirrored.
    // A build takes them from the player's profile when a root object exists (0 and not
    // mirrored without one); tools and tests may pass their own.
    struct PlayerView {
        int levelNumber = 0;
        bool flippedLevel = false;
    };

    // Failure and log texts. Messages naming a layer end with " in layer <name>".
    static constexpr std::string_view UnknownEncodingText = "Unknown encoding: ";
    static constexpr std::string_view UnknownCompressionText = "Unknown compression: ";
    static constexpr std::string_view NotEnoughTileNodesText = "Not enough tile nodes to fill data";
    static constexpr std::string_view TooManyTileNodesText = "Too many tile nodes for the layer size";
    static constexpr std::string_view CsvCountText = "Wrong number of CSV entries for the layer size";
    static constexpr std::string_view CsvNumberText = "Not a tile id in CSV data: ";
    static constexpr std::string_view Base64Text = "Malformed base64 data";
    static constexpr std::string_view DecodedSizeText = "Decoded layer data has the wrong size";
    static constexpr std::string_view DecompressText = "Layer data could not be decompressed";
    static constexpr std::string_view ChunkedDataText = "Infinite maps with chunked data are not supported";
    static constexpr std::string_view ExternalTileSetText = "External tile sets are not supported: ";
    static constexpr std::string_view ImageCollectionText = "Image-collection tile sets are not supported: ";
    static constexpr std::string_view NoImageText = "Tile set has no image: ";
    static constexpr std::string_view TileSizeText = "Tile set has a zero or negative tile size: ";
    static constexpr std::string_view TileSetTooLargeText = "Tile set has too many tiles: ";
    static constexpr std::string_view FirstIdText = "Tile set first id out of range: ";
    static constexpr std::string_view OrientationText = "Unsupported map orientation: ";
    static constexpr std::string_view RenderOrderText = "Unknown render order: ";
    static constexpr std::string_view NumberText = "Not a number: ";
    static constexpr std::string_view SizeText = "Map or layer size out of range: ";
    static constexpr std::string_view LayerIndexText = "Layer name has no valid index: ";
    static constexpr std::string_view XmlText = "Map XML could not be parsed: ";
    static constexpr std::string_view HostDestroyedText =
        "Map object destroyed before the map finished loading";
    // Logged with a layer's old and new name.
    static constexpr std::string_view UniqueNameText = " to make a unique name.";
    // Layers inside group layers are not applied; each is named in a warning.
    static constexpr std::string_view GroupLayerText = "Layer inside a group is not applied: ";
    static constexpr std::string_view NoParentCellText = " could not find parent cell object!";
    // "Map <name> failed to load: <reason>"
    static constexpr std::string_view FailedText = "failed to load: ";

    static constexpr int MaxSide = 200;               // cells on a map or layer side (the board's field size)
    static constexpr int MaxTileSetTiles = 1 << 16;   // tiles in one set
    static constexpr int FirstBorderId = 82;          // first gid of the edge tiles the border variants use
    static constexpr float TileSetFrameBudget = 0.8f; // summed fixed steps of tile-set work per frame

    // Parse-only.
    Map(std::string mapName, std::string_view mapText, bool makeUnique,
        FinishedCallback onMapFinishedLoading);
    // Build mode; needs a running engine. The parent may be null (the map object is a root).
    Map(std::string mapName, std::string_view mapText, std::string mapPath, eng::GameObject* parent,
        MaterialPtr baseTileMaterial, MaterialPtr shiningMaterial, int sortingOrder, bool makeUnique,
        FinishedCallback onMapFinishedLoading, std::optional<PlayerView> player = std::nullopt);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // --- state of the load
    bool IsFinished() const { return _finished; }
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }
    const std::string& MapName() const { return _mapName; }

    // --- fields
    std::map<std::string, Layer*, std::less<>> namedLayers;
    bool ParseDataOnly = false;
    std::string Version;
    Mapweave::Orientation Orientation = Mapweave::Orientation::Orthogonal;
    std::optional<eng::Color> BackgroundColor;
    int Width = 0;
    int Height = 0;
    int TileWidth = 0;
    int TileHeight = 0;
    RenderOrder MapRenderOrder = RenderOrder::Right_Down;
    std::map<uint32_t, Tile*> Tiles; // global id -> tile of the set that registered it first
    std::vector<std::unique_ptr<Layer>> Layers;
    std::vector<std::unique_ptr<TileSet>> TileSets;
    eng::Handle<eng::GameObject> Parent;
    eng::Handle<eng::GameObject> MapObject;
    eng::Handle<eng::GameObject> CellsObject;
    int DefaultSortingOrder = 0;
    bool UsingStreamingAssetsPath = false;
    MaterialPtr BaseTileMaterial;
    MaterialPtr ShiningMaterial;
    std::vector<bool> PerLayerMakeUniqueTiles;
    bool GlobalMakeUniqueTiles = true;
    FinishedCallback OnMapFinishedLoading;

    // --- operations
    // Inline: the match rules look cells up thousands of times a frame.
    Cell* GetCell(int x, int y) const;
    Cell* GetCell(rw::profile::BoardPos pos) const { return GetCell(pos.x, pos.y); }
    // The cells as GetCell finds them, for one scan (see CellGrid.h).
    CellGrid Grid() const;
    void TryUninitCell(int x, int y);
    Layer* GetLayer(std::string_view name) const;
    TileLayer* GetTileLayer(std::string_view name) const;
    eng::Vec3 GetCellWorldPosition(int x, int y) const;
    int GetSortingOrder(int x, int y) const;

private:
    friend class MapBuildHost;

    // Reading: everything that can fail is checked here, before anything is built.
    void ParseMap(std::string_view mapText);
    bool ReadTileSet(const pugi::xml_node& node);
    bool ReadLayer(const pugi::xml_node& node, Data::TileElements& elements);
    void WarnGroupLayers(const pugi::xml_node& group);
    // Building.
    void CreateCells();
    // Creates the set's tiles from `next` on; false when the frame's budget ran out first.
    bool BuildTileSetTiles(TileSet& set, int& next, bool spread);
    void FinishTileSet(std::unique_ptr<TileSet> set);
    void MakeMaterials();
    void BuildLayer(std::unique_ptr<TileLayer> layer, int position);
    // Fill the layer's grid from its ids. PlaceSharedTiles reads a parse-only layer without edge
    // variants in row order, one shared copy per distinct raw id; PlaceTiles reads the others in
    // column order, which the edge variants are drawn in: shared copies per id and flags in a
    // parse-only map, a copy per position in a built one.
    void PlaceSharedTiles(TileLayer& layer);
    // The layer's shared copy of the tile a raw id stands for; null for an empty or unknown id.
    Tile* SharedTile(TileLayer& layer, uint32_t raw);
    void PlaceTiles(TileLayer& layer, bool edges);
    void CreateTileObjects(TileLayer& layer);
    void StartBuild();
    static eng::Routine BuildRoutine(Map* map);
    void RunParseOnly();
    // Records the first failure; the load reports it when it ends.
    void Fail(std::string reason);
    void DiscardBuild();
    // Calls the completion callback once; the Map may be gone when it returns.
    void Report();
    void HostDestroyed();
    PlayerView PlayerFromProfile() const;

    std::string _mapName = "Map";
    std::string _mapPath;
    std::string _mapExtension = ".tmx";
    int _numberOfTileSetsToLoad = 0;
    int _tileSetsToLoaded = 0;
    std::vector<eng::Handle<Cell>> _cells; // row-major, Width x Height
    // What _cells resolved to while the registry's epoch was _resolvedEpoch: a handle resolves
    // to the same cell until something leaves the registry, so the rules' thousands of look-ups
    // a frame read plain pointers. Any change to _cells sets the epoch to 0 (never current).
    void ResolveCells() const;
    mutable std::vector<Cell*> _resolvedCells;
    mutable uint64_t _resolvedEpoch = 0;
    std::vector<std::unique_ptr<TileSet>> _pendingTileSets;
    std::vector<std::unique_ptr<TileLayer>> _pendingLayers;
    std::vector<MaterialPtr> _materials;
    float _spentFixedTime = 0;
    std::string _error;
    bool _finished = false;
    bool _reported = false;
    PlayerView _player;
    eng::Handle<MapBuildHost> _host;
};

inline CellGrid Map::Grid() const {
    if (_resolvedEpoch != eng::detail::g_registryEpoch) {
        ResolveCells();
    }
    return CellGrid{_resolvedCells.data(), _resolvedCells.size(), Width, Height, _resolvedEpoch};
}

inline Cell* Map::GetCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) {
        return nullptr;
    }
    if (_resolvedEpoch != eng::detail::g_registryEpoch) {
        ResolveCells();
    }
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
    return index < _resolvedCells.size() ? _resolvedCells[index] : nullptr;
}

} // namespace rw::board::Mapweave
