/*
 * Reads a map's text into tile sets and layers and, unless only the data is wanted, builds its
 * cells and art objects in the scene. The constructor parses at once; a problem that stops the
 * reading goes to Fail, which keeps the first reason. Sets and layers wait in pending lists until
 * their tiles exist, then move to the public lists. A data-only map does this and reports inside
 * the constructor, while a scene map does it in a coroutine on its host object, spread over
 * frames. Both end in Report, which runs the callback once.
 */
#include "board/model/Mapweave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <pugixml.hpp>

#include "board/model/Cell.h"
#include "board/model/MapweaveData.h"
#include "board/model/MatchConsts.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/TiledAtlasScriptableObject.h"
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "profile/UserData.h"

namespace rw::board::Mapweave {

static_assert(Map::MaxSide == MatchConsts::FIELD_SIZE, "a map side is bounded by the board's field size");

// Hosts the build routine on the map object, so the routine ends with the map's objects, and
// turns an early end into a reported failure.
class MapBuildHost : public eng::Component {
public:
    // Null once the map has reported or is gone; Report and the map's destructor clear it, so a
    // later destruction of the host does nothing.
    Map* map = nullptr;

protected:
    // The pointer is cleared before the call because HostDestroyed may run the finished callback,
    // and that callback may destroy the map.
    void OnDestroy() override {
        if (Map* m = map) {
            map = nullptr;
            m->HostDestroyed();
        }
    }
};

namespace {

// Takes what follows the last slash of either kind and cuts at the last dot, so "art/border_2.png"
// gives "border_2". A dot in first place is kept, since cutting there would leave an empty name.
std::string FileStem(std::string_view source) {
    const size_t slash = source.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

// Takes six digits (opaque) or eight (alpha first), with or without the leading #. "ff8000" gives
// red 1, green 128 / 255 and blue 0. An empty or malformed text gives no colour, which the callers
// store as it is, without failing the map.
std::optional<eng::Color> ParseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit takes four bits, so eight digits fill the 32 bits exactly and none is shifted
        // out.
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    const auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; };
    if (text.size() == 8) { // #aarrggbb
        return eng::Color(channel(16), channel(8), channel(0), channel(24));
    }
    return eng::Color(channel(16), channel(8), channel(0), 1.0f);
}

// Reads <properties> under a node; null when there is none. Returns the first error.
std::string ReadProperties(const pugi::xml_node& owner, PropertiesPtr& out) {
    out.reset();
    const pugi::xml_node node = owner.child("properties");
    if (!node) {
        return {};
    }
    // Filled apart from out, so after an error the owner is left with null and not with half of
    // its properties.
    auto properties = std::make_shared<PropertyCollection>();
    for (pugi::xml_node p = node.child("property"); p; p = p.next_sibling("property")) {
        // Multi-line values are written as element text instead of a value attribute.
        const pugi::xml_attribute valueAttr = p.attribute("value");
        const char* value = valueAttr ? valueAttr.value() : p.child_value();
        std::string error = properties->Add(p.attribute("name").value(), value);
        if (!error.empty()) {
            return error;
        }
    }
    out = std::move(properties);
    return {};
}

// An optional integer attribute; false (with the reason) when present but not a number.
bool ReadInt(const pugi::xml_node& node, const char* name, int fallback, int& out, std::string& error) {
    // A missing attribute is no error and gives the fallback. The callers pass 0, which the later
    // range checks refuse where a value is required, as for the map's sides, and accept where 0 is
    // harmless, as for spacing.
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr) {
        out = fallback;
        return true;
    }
    const auto value = Data::ParseInt(attr.value());
    if (!value) {
        error = eng::Cat(Map::NumberText, node.name(), " ", name, "=\"", attr.value(), "\"");
        return false;
    }
    out = *value;
    return true;
}

std::string InLayer(std::string_view reason, std::string_view layer) {
    return eng::Cat(reason, " in layer ", layer);
}

// The scale and turn that show a flipped tile.
struct FlipPose {
    float scaleX, scaleY, turn;
};
// Without the anti-diagonal flag the two flips are plain mirrorings. That flag swaps the tile's
// axes, which no scale can do alone, so those four cases use a quarter turn, with a mirrored axis
// where the turn alone is not enough. The eight flag combinations give eight different poses.
FlipPose PoseOf(const SpriteEffects& e) {
    if (!e.antiDiagonal) {
        return {e.horizontal ? -1.0f : 1.0f, e.vertical ? -1.0f : 1.0f, 0.0f};
    }
    if (e.horizontal && e.vertical)
        return {1, -1, 90};
    if (e.horizontal)
        return {1, 1, -90};
    if (e.vertical)
        return {1, 1, 90};
    return {-1, 1, 90};
}

// Edge tiles have interchangeable variants; each edge position gets one at random.
uint32_t BorderVariant(uint32_t id) {
    // Signed and wider than the id, so an id below the first border id gives a negative number
    // here. That matches no group below and comes back unchanged.
    const int64_t local = static_cast<int64_t>(id) - Map::FirstBorderId;
    auto& random = eng::Random::Cosmetic();
    int64_t chosen = local;
    if (local >= 1 && local <= 4) {
        // The position within the border ids picks the group: 1 to 4 are drawn among themselves,
        // as are 9 to 12 in the next branch.
        chosen = random.Range(1, 5);
    } else if (local >= 9 && local <= 12) {
        chosen = random.Range(9, 13);
    } else {
        // The remaining variants come in twos. Position 24 becomes 0 or 24 with equal chance,
        // while a position in no pair, such as 6, is kept and draws nothing.
        static constexpr std::pair<int, int> kPairs[] = {{0, 24}, {8, 32}, {5, 25}, {13, 33}};
        for (const auto& [a, b] : kPairs) {
            if (local == a || local == b) {
                chosen = random.Range(0, 2) == 0 ? a : b;
                break;
            }
        }
    }
    return static_cast<uint32_t>(chosen + Map::FirstBorderId);
}

// The tests run from strongest to weakest: the Blockers layer wins over what the tile is, a typed
// tile wins over its layer, and only what is left is named after its texture. For that, the suffix
// parts are cut out wherever they stand and the first letter is made a capital: "border_sheet_2"
// becomes "Border". A tile without a set gives an empty name.
std::string SortingLayerFor(const Tile& tile, const TileLayer& layer) {
    if (layer.Name == "Blockers") {
        return "Blockers";
    }
    if ((tile.HasProperty("cell_type") && tile.GetPropertyAsString("cell_type") != "empty") ||
        layer.Name == "Items") {
        return "Tiles";
    }
    if (layer.Name == "Edges Embelishments") {
        return "Grid_embelishments_overlay";
    }
    std::string name = tile.TileSet ? tile.TileSet->TextureName : std::string();
    for (std::string_view part : {"_2", "_sheet", "_broken"}) {
        for (size_t at = name.find(part); at != std::string::npos; at = name.find(part, at)) {
            name.erase(at, part.size());
        }
    }
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name;
}

// Null without a running engine or a game manager. The callers cope with that: the player view
// keeps its defaults and a tile set goes without an atlas.
rw::core::GameManager* FindRoot() {
    if (!eng::Engine::HasCurrent()) {
        return nullptr;
    }
    return eng::Engine::Current().FindObjectOfType<rw::core::GameManager>(true);
}

// Keeps the sets unique and in the order they are first met. The search is linear, but the callers
// that place tiles come here only for a key they have not met before.
void NoteTileSet(TileLayer& layer, TileSet* set) {
    if (std::find(layer.LayerTileSets.begin(), layer.LayerTileSets.end(), set) == layer.LayerTileSets.end()) {
        layer.LayerTileSets.push_back(set);
    }
}

// The tile each key of a layer stands for, worked out once per distinct key: a layer repeats a
// handful of ids over thousands of positions. Keys below 256 (plain ids, which is what the
// shipped tile sets use) are found by index, the rest in a small open-addressing table.
class TileMemo {
public:
    static constexpr uint32_t kNear = 256;

    // Stands for a key not worked out yet; never a real tile. Odd, where a tile's address is
    // even, so a block of look-ups is checked with one test.
    static Tile* Unknown() { return reinterpret_cast<Tile*>(uintptr_t{1}); }
    static bool AnyUnknown(const Tile* a, const Tile* b, const Tile* c, const Tile* d) {
        return ((reinterpret_cast<uintptr_t>(a) | reinterpret_cast<uintptr_t>(b) |
                 reinterpret_cast<uintptr_t>(c) | reinterpret_cast<uintptr_t>(d)) &
                1) != 0;
    }

    // Null cannot mark an entry not worked out yet, because it is a real answer: the one
    // remembered for id 0 and for ids that no tile set holds.
    TileMemo() { _near.fill(Unknown()); }

    // The tiles of keys below kNear, by key.
    Tile* const* Near() const { return _near.data(); }

    // Gives Unknown for a key that was never remembered, which tells the caller to work the tile
    // out and pass it to Remember.
    Tile* Find(uint32_t key) const {
        if (key < kNear) {
            return _near[key];
        }
        if (_far.empty()) {
            return Unknown();
        }
        // Probes onward from the key's slot and wraps round at the end, which the mask can do
        // because the size is a power of two. The loop ends because at least half the entries are
        // free, and a free entry proves the key absent since nothing is ever removed.
        for (size_t i = Slot(key);; i = (i + 1) & (_far.size() - 1)) {
            if (_far[i].key == key) {
                return _far[i].tile;
            }
            if (_far[i].key == 0) {
                return Unknown();
            }
        }
    }

    // For a far key the caller must have got Unknown from Find first: Insert does not look for an
    // equal key, so a second call would store it twice and count it twice.
    void Remember(uint32_t key, Tile* tile) {
        if (key < kNear) {
            _near[key] = tile;
            return;
        }
        // Grows before the table would be more than half full. The first far key makes 64 entries;
        // the 33rd gives 33 * 2 = 66 > 64 and doubles them to 128.
        if ((_farCount + 1) * 2 > _far.size()) {
            std::vector<Entry> old(std::max<size_t>(64, _far.size() * 2));
            // After the swap _far is the larger empty table and old holds the entries. They have
            // to be inserted anew because a slot depends on the table's size. The count stays, as
            // no key is added by this.
            old.swap(_far);
            for (const Entry& entry : old) {
                if (entry.key != 0) {
                    Insert(entry);
                }
            }
        }
        Insert({key, tile});
        ++_farCount;
    }

private:
    struct Entry {
        uint32_t key = 0; // 0: free (far keys are at least kNear)
        Tile* tile = nullptr;
    };

    // The high bits of a multiplicative hash, so keys that differ only in their flag bits spread.
    size_t Slot(uint32_t key) const {
        // The size is a power of two, so this is its logarithm: 64 entries give 6 bits, a shift by
        // 58 and slots 0 to 63. The table must not be empty here; Find returns before this point
        // when it is, and Remember grows it first.
        const int bits = std::countr_zero(_far.size());
        return static_cast<size_t>((uint64_t{key} * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }
    void Insert(const Entry& entry) {
        size_t i = Slot(entry.key);
        while (_far[i].key != 0) {
            i = (i + 1) & (_far.size() - 1);
        }
        _far[i] = entry;
    }

    std::array<Tile*, kNear> _near;
    std::vector<Entry> _far; // a power of two in size, at most half full
    size_t _farCount = 0;
};

} // namespace

// --- construction

Map::Map(std::string mapName, std::string_view mapText, bool makeUnique,
         FinishedCallback onMapFinishedLoading)
    : ParseDataOnly(true), GlobalMakeUniqueTiles(makeUnique),
      OnMapFinishedLoading(std::move(onMapFinishedLoading)), _mapName(std::move(mapName)) {
    // All the work, the callback included, is done before this constructor returns. The callback
    // must use the map it is handed, because the caller has no pointer to the new map yet.
    ParseMap(mapText);
    RunParseOnly();
}

Map::Map(std::string mapName, std::string_view mapText, std::string mapPath, eng::GameObject* parent,
         MaterialPtr baseTileMaterial, MaterialPtr shiningMaterial, int sortingOrder, bool makeUnique,
         FinishedCallback onMapFinishedLoading, std::optional<PlayerView> player)
    : Parent(parent), DefaultSortingOrder(sortingOrder), BaseTileMaterial(std::move(baseTileMaterial)),
      ShiningMaterial(std::move(shiningMaterial)), GlobalMakeUniqueTiles(makeUnique),
      OnMapFinishedLoading(std::move(onMapFinishedLoading)), _mapName(std::move(mapName)),
      _mapPath(std::move(mapPath)) {
    // The path is kept with a closing slash, so a file name can be appended directly. An empty
    // path stays empty and does not become the root folder.
    if (!_mapPath.empty() && _mapPath.back() != '/') {
        _mapPath += '/';
    }
    // Settled once, before anything is built, so the whole map is laid out for the same player
    // state. A view handed in replaces the profile's.
    _player = player ? *player : PlayerFromProfile();
    ParseMap(mapText);
    CreateCells();
    // Also runs after a failed read, when CreateCells has made nothing: the failure is reported by
    // the same routine as a success.
    StartBuild();
}

// The host object can outlive the map, and its routine holds a plain pointer to the map. Both ties
// are cut here, so the routine does not resume on a dead map and destroying the host later reports
// nothing. A build dropped this way never runs its callback.
Map::~Map() {
    if (MapBuildHost* host = eng::Engine::HasCurrent() ? _host.Get() : nullptr) {
        host->map = nullptr;
        host->StopAllCoroutines();
    }
}

Map::PlayerView Map::PlayerFromProfile() const {
    PlayerView view;
    if (rw::core::GameManager* root = FindRoot()) {
        const rw::profile::UserData& user = root->Player();
        view.levelNumber = user.CurrentLevelNumber;
        view.flippedLevel = user.FlippedLevel;
    }
    return view;
}

// --- reading

void Map::ParseMap(std::string_view mapText) {
    // The reader parses in place, in a copy of the text kept between loads (see the page pool
    // in MapweaveData.cpp): a copy of its own for every map would be asked for and given back
    // each time. The copy leaves out the tile elements read before the parse. No map load starts
    // while another one parses on the same thread.
    thread_local std::string textBuffer;
    Data::TileElements elements;
    elements.Read(mapText, textBuffer);
    // Parsing in place leaves the document pointing into textBuffer, which the next load
    // overwrites. What the map keeps is therefore copied into strings and numbers before this
    // method returns.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer_inplace(textBuffer.data(), textBuffer.size());
    if (!elements.Empty() && (!parsed || !elements.Holds(doc.document_element().name()))) {
        // The parser's verdict on a broken text, and its reading of a converted one, come from
        // the text as written.
        elements = {};
        textBuffer.assign(mapText);
        parsed = doc.load_buffer_inplace(textBuffer.data(), textBuffer.size());
    }
    if (!parsed) {
        Fail(eng::Cat(XmlText, parsed.description(), " at offset ", parsed.offset));
        return;
    }
    const pugi::xml_node map = doc.child("map");
    if (!map) {
        Fail(eng::Cat(XmlText, "no map element"));
        return;
    }
    std::string error;
    const std::string_view orientation = map.attribute("orientation").value();
    // A missing attribute reads as an empty text, so a map that names no orientation is refused
    // too.
    if (!Data::EqualsIgnoreCase(orientation, "orthogonal")) {
        Fail(eng::Cat(OrientationText, orientation));
        return;
    }
    Orientation = Mapweave::Orientation::Orthogonal;
    if (!ReadInt(map, "width", 0, Width, error) || !ReadInt(map, "height", 0, Height, error) ||
        !ReadInt(map, "tilewidth", 0, TileWidth, error) ||
        !ReadInt(map, "tileheight", 0, TileHeight, error)) {
        Fail(error);
        return;
    }
    // Missing sides were read as 0 and fail here. The upper bound also keeps the products of width
    // and height used later for indexes and sorting orders small enough for an int.
    if (Width < 1 || Height < 1 || Width > MaxSide || Height > MaxSide) {
        Fail(eng::Cat(SizeText, "map ", Width, " x ", Height));
        return;
    }
    if (TileWidth < 1 || TileHeight < 1) {
        Fail(eng::Cat(SizeText, "map tiles ", TileWidth, " x ", TileHeight));
        return;
    }
    Version = map.attribute("version").value();
    if (const pugi::xml_attribute order = map.attribute("renderorder")) {
        static constexpr std::pair<std::string_view, RenderOrder> kOrders[] = {
            {"right-down", RenderOrder::Right_Down},
            {"right-up", RenderOrder::Right_Up},
            {"left-down", RenderOrder::Left_Down},
            {"left-up", RenderOrder::Left_Up}};
        // Case and underscores are evened out first, so "Right_Down" and "right-down" are the same
        // order. A map without the attribute keeps the member's initial order, but an unknown name
        // fails the map.
        std::string name = Data::ToLower(order.value());
        for (char& c : name) {
            if (c == '_')
                c = '-';
        }
        bool known = false;
        for (const auto& [text, value] : kOrders) {
            if (name == text) {
                MapRenderOrder = value;
                known = true;
            }
        }
        if (!known) {
            Fail(eng::Cat(RenderOrderText, order.value()));
            return;
        }
    }
    BackgroundColor = ParseHexColor(map.attribute("backgroundcolor").value());
    if (map.attribute("infinite").as_int() != 0) {
        Fail(std::string(ChunkedDataText));
        return;
    }
    if (error = ReadProperties(map, Properties); !error.empty()) {
        Fail(error);
        return;
    }
    // The children are taken in document order, which matters for layers: their place in the
    // pending list becomes the position that sets their depth and picks their entry in
    // PerLayerMakeUniqueTiles. Elements of other kinds are passed over.
    for (pugi::xml_node child = map.first_child(); child; child = child.next_sibling()) {
        const std::string_view kind = child.name();
        bool ok = true;
        if (kind == "tileset") {
            ok = ReadTileSet(child);
        } else if (kind == "layer") {
            ok = ReadLayer(child, elements);
        } else if (kind == "group") {
            WarnGroupLayers(child);
        }
        // The reader that returned false has already given its reason to Fail.
        if (!ok) {
            return;
        }
    }
    _numberOfTileSetsToLoad = static_cast<int>(_pendingTileSets.size());
}

bool Map::ReadTileSet(const pugi::xml_node& node) {
    auto set = std::make_unique<TileSet>();
    set->BaseMap = this;
    set->Name = node.attribute("name").value();
    const pugi::xml_node image = node.child("image");
    // Only sets cut from one picture can be built. The branches tell apart why there is none: the
    // set is described in another file, each tile has its own picture, or no picture is named at
    // all.
    if (!image) {
        if (node.attribute("source")) {
            Fail(eng::Cat(ExternalTileSetText, node.attribute("source").value()));
        } else if (node.find_child([](const pugi::xml_node& t) {
                       return std::string_view(t.name()) == "tile" && t.child("image");
                   })) {
            Fail(eng::Cat(ImageCollectionText, set->Name));
        } else {
            Fail(eng::Cat(NoImageText, set->Name));
        }
        return false;
    }
    // A missing or unreadable first id counts as 1; a readable one must leave room for ids.
    const auto firstId = Data::ParseUInt32(node.attribute("firstgid").value());
    set->FirstId = firstId.value_or(1);
    std::string error;
    if (!ReadInt(node, "tilewidth", 0, set->TileWidth, error) ||
        !ReadInt(node, "tileheight", 0, set->TileHeight, error) ||
        !ReadInt(node, "spacing", 0, set->Spacing, error) ||
        !ReadInt(node, "margin", 0, set->Margin, error) ||
        !ReadInt(image, "width", 0, set->SourceImageWidth, error) ||
        !ReadInt(image, "height", 0, set->SourceImageHeight, error)) {
        Fail(error);
        return false;
    }
    if (const pugi::xml_node offset = node.child("tileoffset")) {
        if (!ReadInt(offset, "x", 0, set->TileOffsetX, error) ||
            !ReadInt(offset, "y", 0, set->TileOffsetY, error)) {
            Fail(error);
            return false;
        }
    }
    if (set->TileWidth < 1 || set->TileHeight < 1) {
        Fail(eng::Cat(TileSizeText, set->Name));
        return false;
    }
    if (set->Spacing < 0 || set->Margin < 0 || set->SourceImageWidth < 0 || set->SourceImageHeight < 0) {
        Fail(eng::Cat(SizeText, "tile set ", set->Name));
        return false;
    }
    set->Image = image.attribute("source").value();
    set->TextureName = FileStem(set->Image);
    set->ColorKey = ParseHexColor(image.attribute("trans").value());
    // The divisors are at least 1 (tile size >= 1, spacing >= 0); 64-bit sums cannot overflow.
    const int64_t columns = (int64_t{set->SourceImageWidth} - 2 * int64_t{set->Margin} + set->Spacing) /
                            (int64_t{set->TileWidth} + set->Spacing);
    // One spacing is added because the last tile has none after it. A height of 208 with margin 2,
    // spacing 4 and tiles of 48 gives (208 - 4 + 4) / 52 = 4 rows, which fits: 4 * 48 + 3 * 4 + 2
    // * 2 = 208.
    const int64_t rows = (int64_t{set->SourceImageHeight} - 2 * int64_t{set->Margin} + set->Spacing) /
                         (int64_t{set->TileHeight} + set->Spacing);
    // Clamped while still in 64 bits, so the casts keep the value. A picture smaller than its
    // margins gives 0 here, and the set simply has no tiles.
    set->Columns = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(columns, MaxTileSetTiles)));
    set->Rows = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(rows, MaxTileSetTiles)));
    const int64_t count = int64_t{set->Columns} * set->Rows;
    // Id 0 means an empty position, so no tile may have it. IdOf of all bits is the largest id
    // there is; anything above it would reach into the flip flags.
    if (set->FirstId == 0 || set->FirstId > Gid::IdOf(~0u)) {
        Fail(eng::Cat(FirstIdText, set->Name));
        return false;
    }
    // The last id must fit as well: a set starting at 101 with 50 tiles ends at 101 + 50 - 1 =
    // 150.
    if (count > MaxTileSetTiles || int64_t{set->FirstId} + count - 1 > int64_t{Gid::IdOf(~0u)}) {
        Fail(eng::Cat(TileSetTooLargeText, set->Name));
        return false;
    }
    for (pugi::xml_node tile = node.child("tile"); tile; tile = tile.next_sibling("tile")) {
        const auto id = Data::ParseInt(tile.attribute("id").value());
        if (!id) {
            Fail(eng::Cat(NumberText, "tile id=\"", tile.attribute("id").value(), "\" in tile set ",
                          set->Name));
            return false;
        }
        PropertiesPtr properties;
        if (error = ReadProperties(tile, properties); !error.empty()) {
            Fail(error);
            return false;
        }
        if (*id < 0 || *id >= count) {
            // Properties of a tile the picture does not have can never be looked up.
            eng::Log::Warning(eng::Cat("Tile id ", *id, " is outside tile set ", set->Name,
                                       "; its properties are ignored"));
            continue;
        }
        if (properties) {
            // Stored under the map-wide id, the key BuildTileSetTiles looks up: tile 4 of a set
            // starting at 101 is found under 105. If an id is described twice, the later
            // properties replace the earlier ones.
            set->TileProperties[set->FirstId + static_cast<uint32_t>(*id)] = std::move(properties);
        }
    }
    _pendingTileSets.push_back(std::move(set));
    return true;
}

bool Map::ReadLayer(const pugi::xml_node& node, Data::TileElements& elements) {
    auto layer = std::make_unique<TileLayer>();
    layer->BaseMap = this;
    layer->Name = node.attribute("name").value();
    if (layer->Name.empty()) {
        layer->Name = "Layer";
    }
    // A dash in the name introduces the index: "New-3" gives the name "New" and index 3, and
    // "New-3-b" gives the same. The part after the first dash must be a number, so a layer called
    // "Top-left" fails the whole map. Without a dash the index keeps its initial value.
    const size_t dash = layer->Name.find('-');
    layer->NameWithoutIndex = layer->Name.substr(0, dash);
    if (dash != std::string::npos) {
        const size_t next = layer->Name.find('-', dash + 1);
        const auto index = Data::ParseInt(
            std::string_view(layer->Name)
                .substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
        if (!index) {
            Fail(eng::Cat(LayerIndexText, layer->Name));
            return false;
        }
        layer->Index = *index;
    }
    std::string error;
    if (!ReadInt(node, "width", 0, layer->Width, error) ||
        !ReadInt(node, "height", 0, layer->Height, error)) {
        Fail(InLayer(error, layer->Name));
        return false;
    }
    // A layer may differ in size from the map and may even be empty; only the bounds are checked.
    // CreateTileObjects deals with tiles that have no cell.
    if (layer->Width < 0 || layer->Height < 0 || layer->Width > MaxSide || layer->Height > MaxSide) {
        Fail(InLayer(eng::Cat(SizeText, layer->Width, " x ", layer->Height), layer->Name));
        return false;
    }
    if (const pugi::xml_attribute opacity = node.attribute("opacity")) {
        const auto value = Data::ParseFloat(opacity.value());
        if (!value) {
            Fail(InLayer(eng::Cat(NumberText, "opacity=\"", opacity.value(), "\""), layer->Name));
            return false;
        }
        layer->Opacity = *value;
    }
    // A layer without the attribute is visible. When it is present, any text other than "1" hides
    // the layer, "true" included.
    const pugi::xml_attribute visible = node.attribute("visible");
    layer->Visible = !visible || std::string_view(visible.value()) == "1";
    if (error = ReadProperties(node, layer->Properties); !error.empty()) {
        Fail(InLayer(error, layer->Name));
        return false;
    }
    // The placing methods index Data by y * Width + x without a check of their own, so they depend
    // on this number of ids being read.
    const size_t expected = static_cast<size_t>(layer->Width) * static_cast<size_t>(layer->Height);
    if (error = Data::ReadLayerData(node.child("data"), expected, layer->Data, &elements); !error.empty()) {
        Fail(InLayer(error, layer->Name));
        return false;
    }
    _pendingLayers.push_back(std::move(layer));
    return true;
}

// Grouped layers are not built, and the map goes on loading without them. Groups can be nested, so
// the search descends until each such layer has been named in the log.
void Map::WarnGroupLayers(const pugi::xml_node& group) {
    for (pugi::xml_node child = group.first_child(); child; child = child.next_sibling()) {
        const std::string_view kind = child.name();
        if (kind == "layer") {
            eng::Log::Warning(eng::Cat(GroupLayerText, child.attribute("name").value()));
        } else if (kind == "group") {
            WarnGroupLayers(child);
        }
    }
}

void Map::Fail(std::string reason) {
    if (_error.empty()) {
        _error = reason.empty() ? std::string("unknown error") : std::move(reason);
    }
}

// --- building

void Map::CreateCells() {
    // A failed map gets no objects here; StartBuild makes one just for the report.
    if (Failed() || ParseDataOnly) {
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    eng::GameObject* parent = Parent.Get();
    eng::GameObject* mapObject = engine.CreateGameObject(_mapName, parent);
    MapObject = mapObject;
    eng::GameObject* cellsObject = engine.CreateGameObject("Cells", mapObject);
    CellsObject = cellsObject;
    _cells.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), {});
    // Zero takes back the stamp that ResolveCells puts on its list of plain pointers, because the
    // handles they came from are being replaced. It is repeated after each cell is stored, so a
    // list made during this loop does not stay in use either.
    _resolvedEpoch = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            eng::GameObject* object =
                engine.CreateGameObject(eng::Cat("Cell [", x, ",", y, "]"), cellsObject);
            object->transform().localPosition = GetCellWorldPosition(x, y);
            Cell* cell = object->AddComponent<Cell>();
            cell->Initialize(rw::profile::BoardPos{x, y});
            // Row by row, the same order as a layer's ids: on a map 10 wide, cell (3, 2) is at 2 *
            // 10 + 3 = 23.
            _cells[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)] = cell;
            _resolvedEpoch = 0;
        }
    }
    mapObject->transform().localPosition = eng::Vec3(0, 0, 0);
    if (parent) {
        mapObject->layer = parent->layer;
    }
}

void Map::StartBuild() {
    eng::Engine& engine = eng::Engine::Current();
    eng::GameObject* hostObject = MapObject.Get();
    if (!hostObject) {
        // A map that failed to read still reports through a routine, never inside the
        // constructor; its stand-in object goes as soon as it has.
        hostObject = engine.CreateGameObject(_mapName, Parent.Get());
        MapObject = hostObject;
    }
    MapBuildHost* host = hostObject->AddComponent<MapBuildHost>();
    // Set before the routine starts, so a host destroyed at any time from here on still leads to a
    // report.
    host->map = this;
    _host = host;
    host->StartCoroutine(BuildRoutine(this));
}

eng::Routine Map::BuildRoutine(Map* map) {
    // Callers finish setting up after the constructor; the report never reaches them earlier.
    co_await eng::NextFrame{};
    if (!map->Failed()) {
        // The tiles of every set are made first, over as many frames as they need. The rest then
        // runs without another wait, so no frame shows a map with only some of its layers.
        for (auto& set : map->_pendingTileSets) {
            int next = 0;
            while (!map->BuildTileSetTiles(*set, next, true)) {
                co_await eng::NextFrame{};
            }
        }
        // Must come before the layers are built: this fills Tiles, where PlaceTiles looks ids up.
        // Moving the owner leaves the set at its address, so the set pointers held by its tiles
        // remain good.
        for (auto& set : map->_pendingTileSets) {
            map->FinishTileSet(std::move(set));
        }
        map->_pendingTileSets.clear();
        // Needs the finished TileSets, and has to precede BuildLayer, which copies the materials
        // into each layer.
        map->MakeMaterials();
        auto layers = std::move(map->_pendingLayers);
        for (size_t i = 0; i < layers.size(); ++i) {
            map->BuildLayer(std::move(layers[i]), static_cast<int>(i));
        }
    }
    // Has to be the last step. The callback may destroy the map, so nothing may use the pointer
    // after this.
    map->Report();
}

// Goes through the stages of BuildRoutine without frames or materials. With spread off, one call
// of BuildTileSetTiles finishes a set, so its result needs no check. A failed read skips straight
// to the report.
void Map::RunParseOnly() {
    if (!Failed()) {
        for (auto& set : _pendingTileSets) {
            int next = 0;
            BuildTileSetTiles(*set, next, false);
            FinishTileSet(std::move(set));
        }
        _pendingTileSets.clear();
        auto layers = std::move(_pendingLayers);
        for (size_t i = 0; i < layers.size(); ++i) {
            BuildLayer(std::move(layers[i]), static_cast<int>(i));
        }
    }
    Report();
}

// Can be called again to go on where it stopped: next is the first tile not made yet and belongs
// to the caller. Returns true when the set is complete, which for a set without tiles is at once.
bool Map::BuildTileSetTiles(TileSet& set, int& next, bool spread) {
    // Looked up on the first call and then kept in the set, so the calls of later frames skip the
    // search. If no atlas is found the tiles are still made, only without sprites.
    if (!ParseDataOnly && !set.TilesAtlas) {
        if (rw::core::GameManager* root = FindRoot()) {
            if (MatchPrefabsCache* cache = root->PrefabsCache.Get()) {
                set.TilesAtlas = cache->GetAtlas(set.TextureName);
            }
        }
        if (set.TilesAtlas) {
            set.Texture = set.TilesAtlas->AtlasTexture;
        }
    }
    const int count = set.Columns * set.Rows;
    const float step = spread ? eng::Time::fixedDeltaTime() : 0.0f;
    while (next < count) {
        const int local = next++;
        auto tile = std::make_unique<Tile>();
        tile->OriginalID = set.FirstId + static_cast<uint32_t>(local);
        tile->CurrentID = local;
        tile->TileSet = &set;
        // Tiles are numbered row by row. With 4 columns, tile 6 is in column 2 of row 1; with
        // margin 2, spacing 4 and tiles of 48 its picture starts at (2 + 2 * 52, 2 + 1 * 52) =
        // (106, 54). Columns cannot be 0 here, as the loop would then have no tiles.
        const int column = local % set.Columns;
        const int row = local / set.Columns;
        tile->Source = eng::Rect{static_cast<float>(set.Margin + column * (set.TileWidth + set.Spacing)),
                                 static_cast<float>(set.Margin + row * (set.TileHeight + set.Spacing)),
                                 static_cast<float>(set.TileWidth), static_cast<float>(set.TileHeight)};
        if (auto found = set.TileProperties.find(tile->OriginalID); found != set.TileProperties.end()) {
            tile->Properties = found->second;
        }
        tile->MapTileWidth = TileWidth;
        if (set.TilesAtlas) {
            if (const eng::Sprite* sprite =
                    set.TilesAtlas->GetSprite(eng::Cat(set.TextureName, "_", local))) {
                tile->TileSprite = *sprite;
            }
        }
        set.Tiles.emplace(tile->OriginalID, std::move(tile));
        if (spread) {
            // Each tile is charged one fixed time step, not the time it really took, so the budget
            // amounts to a number of tiles per frame. The sum is a member and carries over from
            // one set to the next, so many small sets share a frame's budget.
            _spentFixedTime += step;
            if (_spentFixedTime >= TileSetFrameBudget) {
                _spentFixedTime = 0;
                // When the budget runs out exactly on the last tile the set is already complete,
                // and the caller need not wait a frame for it.
                return next >= count;
            }
        }
    }
    return true;
}

void Map::FinishTileSet(std::unique_ptr<TileSet> set) {
    for (auto& [id, tile] : set->Tiles) {
        Tiles.emplace(id, tile.get()); // an id already present keeps its earlier tile
    }
    // The set keeps owning its tiles, and Tiles holds plain pointers to them, so the sets must
    // live as long as that index is used.
    TileSets.push_back(std::move(set));
    ++_tileSetsToLoaded;
}

// One material per set, each a copy of the base, so that setting a texture does not alter the base
// material shared with others. The texture name stored with it is what CreateTileObjects later
// matches a tile's set against.
void Map::MakeMaterials() {
    _materials.clear();
    for (const auto& set : TileSets) {
        auto material =
            BaseTileMaterial ? std::make_shared<Material>(*BaseTileMaterial) : std::make_shared<Material>();
        material->mainTexture = set->Texture;
        material->mainTextureName = set->TextureName;
        _materials.push_back(std::move(material));
    }
}

void Map::BuildLayer(std::unique_ptr<TileLayer> layer, int position) {
    TileLayer& l = *layer;
    l.BaseMaterials = _materials;
    l.MakeUniqueTiles = static_cast<size_t>(position) < PerLayerMakeUniqueTiles.size()
                            ? static_cast<bool>(PerLayerMakeUniqueTiles[static_cast<size_t>(position)])
                            : GlobalMakeUniqueTiles;
    // A test of the beginning only, so "Edges Embelishments" counts as an edge layer as well as
    // "Edges".
    const bool edges = l.NameWithoutIndex.rfind("Edges", 0) == 0;
    // A data-only layer can share one tile among equal ids and be read quickly in row order. Edge
    // layers cannot take that path: each position draws its own variant, so equal ids may end up
    // as different tiles.
    if (ParseDataOnly && !edges) {
        PlaceSharedTiles(l);
    } else {
        PlaceTiles(l, edges);
    }
    // Has to come before the renaming below for the sorting layers too: SortingLayerFor compares
    // the layer's name, and a second "Items" renamed to "Items2" would no longer match.
    if (!ParseDataOnly) {
        CreateTileObjects(l);
    }
    // Unique names come after the art, which keeps the name as written.
    const std::string written = l.Name;
    // The first layer of a name keeps it and later ones get the lowest free number from 2 up, so a
    // third "Items" becomes "Items3". Without this the later layer could not be entered in
    // namedLayers or found by name.
    if (namedLayers.count(written)) {
        for (int n = 2;; ++n) {
            std::string candidate = eng::Cat(written, n);
            if (!namedLayers.count(candidate)) {
                eng::Log::Info(eng::Cat("Renamed layer ", written, " to ", candidate, UniqueNameText));
                l.Name = std::move(candidate);
                break;
            }
        }
    }
    // Falls by one with each layer: the first gets 1, the second 0, the third -1.
    l.LayerDepth = 1 - position;
    namedLayers.emplace(l.Name, &l);
    Layers.push_back(std::move(layer));
}

// Makes the one copy that stands for a key throughout a layer, with the key's flips set on it. The
// grid owns the copy, and positions with the same key point to it, so a change made through one of
// them shows at the others. Id 0 and ids no set holds give null.
Tile* Map::SharedTile(TileLayer& l, uint32_t raw) {
    const uint32_t id = Gid::IdOf(raw);
    const auto found = id == 0 ? Tiles.end() : Tiles.find(id);
    if (found == Tiles.end()) {
        return nullptr;
    }
    auto copy = std::make_unique<Tile>(*found->second);
    copy->SpriteEffects = SpriteEffects::FromGid(raw);
    Tile* tile = l.Tiles._owned.emplace_back(std::move(copy)).get();
    NoteTileSet(l, tile->TileSet);
    return tile;
}

void Map::PlaceSharedTiles(TileLayer& l) {
    // Read in row order, the order the ids and the grid are stored in.
    l.Tiles = TileGrid::Unfilled(l.Width, l.Height);
    Tile** const cells = l.Tiles._cells.get();
    const uint32_t* const ids = l.Data.data();
    const size_t count = l.Data.size();
    TileMemo memo;
    Tile* const* const near = memo.Near();
    // The inner loop stops at a block it cannot finish, because of a new id or a key of 256 or
    // more. The code after it settles one position the slow way, and the fast loop is then tried
    // again from the next one.
    for (size_t i = 0; i < count;) {
        // Nearly every id has been met before: those go four at a time while they can, and the
        // empty stretches of an editor's map without a look-up.
        for (; i + 4 <= count; i += 4) {
            const uint32_t a = ids[i], b = ids[i + 1], c = ids[i + 2], d = ids[i + 3];
            // Two tests for four ids: the combined bits are 0 only if all four are, and they reach
            // 256 only if one of the ids does. For example 200 and 100 combine to 236, which is
            // still below 256.
            const uint32_t any = a | b | c | d;
            if (any == 0) {
                cells[i] = cells[i + 1] = cells[i + 2] = cells[i + 3] = nullptr;
                continue;
            }
            if (any >= TileMemo::kNear) {
                break;
            }
            Tile* const ta = near[a];
            Tile* const tb = near[b];
            Tile* const tc = near[c];
            Tile* const td = near[d];
            if (TileMemo::AnyUnknown(ta, tb, tc, td)) {
                break;
            }
            cells[i] = ta;
            cells[i + 1] = tb;
            cells[i + 2] = tc;
            cells[i + 3] = td;
        }
        // Also takes the last one to three positions, which do not fill a block. A 0 may come
        // through here as well; it is remembered as null, and from then on blocks that mix empty
        // and known ids pass the fast loop.
        if (i < count) {
            const uint32_t raw = ids[i];
            Tile* tile = memo.Find(raw);
            if (tile == TileMemo::Unknown()) {
                tile = SharedTile(l, raw);
                memo.Remember(raw, tile);
            }
            cells[i++] = tile;
        }
    }
    // The layer's sets are listed in the order a column-by-column read first meets them, as
    // the other layers list theirs.
    if (const size_t sets = l.LayerTileSets.size(); sets > 1) {
        // Collected again from scratch, because the row-order pass may have met the sets in
        // another order. The count found before is enough to stop at, so often only the first
        // columns are read.
        l.LayerTileSets.clear();
        for (int x = 0; x < l.Width && l.LayerTileSets.size() < sets; ++x) {
            for (int y = 0; y < l.Height; ++y) {
                if (const Tile* tile = l.Tiles(x, y)) {
                    NoteTileSet(l, tile->TileSet);
                }
            }
        }
    }
}

// Works in two passes for a scene map: the first finds the set's tile for each position and counts
// them, the second replaces each with a copy of its own. A data-only edge layer needs just the
// first, with the copies shared by key.
void Map::PlaceTiles(TileLayer& l, bool edges) {
    // Column by column: the edge variants are drawn in this order.
    l.Tiles = TileGrid::Unfilled(l.Width, l.Height);
    Tile** cells = l.Tiles._cells.get();
    TileMemo memo; // parse-only: the shared copy of a key; built: the set's tile
    size_t placed = 0;
    for (int x = 0; x < l.Width; ++x) {
        for (int y = 0; y < l.Height; ++y) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(l.Width) + static_cast<size_t>(x);
            const uint32_t raw = l.Data[i];
            uint32_t id = Gid::IdOf(raw);
            if (id == 0) {
                cells[i] = nullptr;
                continue;
            }
            if (edges) {
                id = BorderVariant(id);
            }
            // The variant replaces the id only; the flips written in the map still apply to the
            // tile drawn. In a data-only map the same id with other flips therefore needs another
            // copy, and so another key.
            const uint32_t key = id | (raw & Gid::FlagMask);
            Tile* tile = memo.Find(key);
            if (tile == TileMemo::Unknown()) {
                if (ParseDataOnly) {
                    tile = SharedTile(l, key);
                } else if (const auto found = Tiles.find(id); found != Tiles.end()) {
                    // This is the set's own tile, without this position's flips. It must not be
                    // changed here, as other positions and layers refer to it too.
                    tile = found->second;
                    NoteTileSet(l, tile->TileSet);
                } else {
                    tile = nullptr;
                }
                memo.Remember(key, tile);
            }
            cells[i] = tile;
            placed += tile ? 1 : 0;
        }
    }
    if (!ParseDataOnly) {
        // Every placed position gets a copy of its own, all made in one allocation that is
        // never outgrown, so the copies stay where they are.
        std::vector<Tile>& copies = l.Tiles._copies;
        // The exact number counted above. If the vector had to grow, the addresses already written
        // into cells would point to freed memory.
        copies.reserve(placed);
        for (size_t i = 0; i < l.Data.size(); ++i) {
            if (cells[i]) {
                Tile& copy = copies.emplace_back(*cells[i]);
                // The flips are read again from the layer's ids, since the tile copied from the
                // set does not have them.
                copy.SpriteEffects = SpriteEffects::FromGid(l.Data[i]);
                cells[i] = &copy;
            }
        }
    }
}

void Map::CreateTileObjects(TileLayer& layer) {
    eng::Engine& engine = eng::Engine::Current();
    auto& random = eng::Random::Cosmetic();
    for (int x = 0; x < layer.Width; ++x) {
        for (int y = 0; y < layer.Height; ++y) {
            Tile* tile = layer.Tiles(x, y);
            if (!tile) {
                continue;
            }
            const std::string sortingLayer = SortingLayerFor(*tile, layer);
            // On a flipped level the tile goes to the mirrored column: on a map 10 wide, x = 0
            // lands in cell 9. The layer's grid itself is not mirrored and is still read by x.
            const int cellX = _player.flippedLevel ? Width - 1 - x : x;
            Cell* cell = GetCell(cellX, y);
            // Can happen when the layer is larger than the map. The tile stays in the grid without
            // an art object, and the rest of the layer is still built.
            if (!cell) {
                eng::Log::Error(eng::Cat("Tile at ", x, ",", y, " of layer ", layer.Name, NoParentCellText));
                continue;
            }
            eng::GameObject& cellObject = cell->gameObject();
            eng::GameObject* art = engine.CreateGameObject(layer.Name, &cellObject);
            art->transform().localPosition = eng::Vec3(0, 0, 0);
            auto* renderer = art->AddComponent<eng::SpriteRenderer>();
            renderer->sprite = tile->TileSprite;
            renderer->sortingLayerName = sortingLayer;
            renderer->sortingOrder = GetSortingOrder(x, y) + DefaultSortingOrder;
            const std::string randomize = tile->GetPropertyAsString("randomizeRotation");
            // Random flips replace those written in the map, so they have to be drawn before the
            // pose is worked out. "all" draws the three flags, "horizontally" only the last, and
            // any other value leaves the tile as it was placed.
            if (randomize == "all") {
                tile->SpriteEffects.antiDiagonal = random.Range(0, 2) == 1;
                tile->SpriteEffects.vertical = random.Range(0, 2) == 1;
            }
            if (randomize == "all" || randomize == "horizontally") {
                tile->SpriteEffects.horizontal = random.Range(0, 2) == 1;
            }
            const FlipPose pose = PoseOf(tile->SpriteEffects);
            art->transform().localScale = eng::Vec3(pose.scaleX, pose.scaleY, 1);
            art->transform().localRotation = pose.turn;
            // The base material is the fallback. The first material whose texture name equals that
            // of the tile's set takes its place.
            tile->Material = BaseTileMaterial;
            for (const MaterialPtr& material : layer.BaseMaterials) {
                if (tile->TileSet && material->mainTextureName == tile->TileSet->TextureName) {
                    tile->Material = material;
                    break;
                }
            }
            tile->ArtObject = art;
            // The mirroring is put on the whole cell object, so the art of each layer in the cell
            // turns with it. It is set again for every tile of the cell, with the same result.
            // FlippedScale gives the cell the same scale to keep.
            if (_player.flippedLevel) {
                cellObject.transform().localScale = eng::Vec3(-1, 1, 1);
                cell->FlippedScale = eng::Vec3(-1, 1, 1);
            } else {
                cell->FlippedScale = eng::Vec3(1, 1, 1);
            }
            // Comes last, when the tile already has its flips, material and art object, so the
            // cell gets it complete.
            cell->OnAddTileToCell(*tile, layer, _player.levelNumber);
        }
    }
}

// Leaves a failed map with no layers, tiles or cells, so a caller that still holds it cannot use a
// half-built one. The layers' grids and the indexes hold plain pointers into the sets, which is
// why these are emptied together.
void Map::DiscardBuild() {
    Layers.clear();
    namedLayers.clear();
    Tiles.clear();
    TileSets.clear();
    _pendingLayers.clear();
    _pendingTileSets.clear();
    _cells.clear();
    _resolvedEpoch = 0;
    CellsObject.Reset();
    // When the failure comes from the host being destroyed, the map object may already be on its
    // way out and must not be destroyed a second time.
    if (eng::GameObject* object = MapObject.Get(); object && !object->IsDestroying()) {
        eng::Engine::Current().Destroy(object);
    }
    MapObject.Reset();
}

void Map::Report() {
    if (_reported) {
        return;
    }
    // Set before anything else, because discarding the build can destroy the host and lead back
    // into this class. Clearing the host's pointer below closes the same way round.
    _reported = true;
    _finished = true;
    if (MapBuildHost* host = _host.Get()) {
        host->map = nullptr;
    }
    if (Failed()) {
        eng::Log::Error(eng::Cat("Map ", _mapName, " ", FailedText, _error));
        DiscardBuild();
    }
    // Moved into a local because the callback may destroy the map, and with it a member that would
    // still be running. The member is then set to null explicitly, as a moved-from function has no
    // defined content.
    FinishedCallback callback = std::move(OnMapFinishedLoading);
    OnMapFinishedLoading = nullptr;
    if (callback) {
        callback(*this); // may destroy this map
    }
}

// Reached when the host goes before the report, for instance with the parent object in the middle
// of a build. The handle is dropped first, so Report does not touch the dying host. If reading had
// already failed, Fail keeps that reason, and the callback still gets its one call.
void Map::HostDestroyed() {
    _host.Reset();
    if (_reported) {
        return;
    }
    Fail(std::string(HostDestroyedText));
    Report();
}

// --- queries

void Map::ResolveCells() const {
    // Turns the cell handles into plain pointers in one go, in the same order; a cell that has
    // been destroyed gives null.
    _resolvedCells.resize(_cells.size());
    for (size_t i = 0; i < _cells.size(); ++i) {
        _resolvedCells[i] = _cells[i].Get();
    }
    // The stamp ties the pointers to the present state of the object registry. Once the registry's
    // number moves on they may be out of date and have to be resolved again.
    _resolvedEpoch = eng::detail::g_registryEpoch;
}

void Map::TryUninitCell(int x, int y) {
    if (Cell* cell = GetCell(x, y)) {
        cell->UnInit();
    }
}

// Goes by the unique name, so of several layers written with the same name the plain one finds the
// first. Null when there is none.
Layer* Map::GetLayer(std::string_view name) const {
    const auto found = namedLayers.find(name);
    return found == namedLayers.end() ? nullptr : found->second;
}

TileLayer* Map::GetTileLayer(std::string_view name) const {
    // The cast passes a null from GetLayer through, so an unknown name gives null and needs no
    // check of its own.
    return dynamic_cast<TileLayer*>(GetLayer(name));
}

eng::Vec3 Map::GetCellWorldPosition(int x, int y) const {
    if (Orientation != Mapweave::Orientation::Orthogonal) {
        return {};
    }
    // A hundred pixels make one unit, and the tile width serves for both axes. With tiles 50 wide
    // a cell is 0.5 units, and cell (2, 0) is at (1, -0.5): rows go down while the scene's y goes
    // up, and the first row already lies one cell below the origin.
    const float unit = static_cast<float>(TileWidth) / 100.0f;
    return {static_cast<float>(x) * unit, -static_cast<float>(y + 1) * unit, 0};
}

int Map::GetSortingOrder(int x, int y) const {
    switch (MapRenderOrder) {
    case RenderOrder::Right_Down:
        // Later positions in reading order lie on top: on a map 10 wide, (3, 2) gets 10 * 2 + 3 =
        // 23.
        return Width * y + x;
    case RenderOrder::Right_Up:
        // Here the upper rows lie on top: with a size of 10 by 8, (3, 2) gets 10 * (8 - 2) + 3 =
        // 63, and the row below it gets 53.
        return Width * (Height - y) + x;
    case RenderOrder::Left_Down:
        return Width * y - x + Height;
    case RenderOrder::Left_Up:
        return Width * (Height - y) + (Height - x);
    }
    return 0;
}

} // namespace rw::board::Mapweave
