/*
 * Gives board tests an engine and cells whose art can be told apart by name alone. Empty templates
 * take the place of pictures, and the fixture puts them into a cache component before a test makes
 * its first cell. A test then builds cells, hands them tiles through a helper that forwards to the
 * cell's own tile handler, and checks the name of what the cell holds afterwards. The fixture
 * keeps game objects by plain pointer and owns only the tiles, which live until the fixture itself
 * is destroyed.
 */
#pragma once
// A board asset cache of empty named templates (so a test sees which art a cell asked for by
// its name), cells on their own objects, and hand-built map tiles and layers.

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

namespace rwtest {

using rw::board::Cell;
using rw::profile::BoardPos;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::TileType;
namespace Mapweave = rw::board::Mapweave;

// The tag repeats the name, so art the cache renames after making it ("BaseTile") still tells
// which template it came from.
inline std::shared_ptr<const eng::Template> NamedTemplate(const std::string& name) {
    // The name goes into the XML unescaped, so it must hold no quote, ampersand or angle bracket.
    return eng::Templates::Parse("test/" + name,
                                 "<template><object name=\"" + name + "\" tag=\"" + name + "\"/></template>");
}

inline std::shared_ptr<rw::board::MatchPrefabsCacheSO> CellArtAsset() {
    auto so = std::make_shared<rw::board::MatchPrefabsCacheSO>();
    for (int chip = 1; chip <= 13; ++chip)
        so->Chips.push_back(NamedTemplate("Chip_" + std::to_string(chip) + "_1"));
    for (const char* special : {"Amphora", "Bomb", "PortalGem", "BlueGemBlocker", "OrangeGemBlocker",
                                "RedGemBlocker", "GreenGemBlocker"}) {
        so->Chips.push_back(NamedTemplate(std::string("Chip_") + special));
    }
    for (int level = 1; level <= 3; ++level) {
        so->Tiles.push_back(NamedTemplate("IceTile_" + std::to_string(level)));
        so->Tiles.push_back(NamedTemplate("ChainTile_" + std::to_string(level)));
    }
    // Fifteen families, each with 14 light and dark tiles and 8 seamless ones, make 330 templates.
    for (int family = 0; family <= 14; ++family) {
        for (int variant = 0; variant < 7; ++variant) {
            const std::string suffix = std::to_string(family) + "_" + std::to_string(variant);
            so->Tiles.push_back(NamedTemplate("BaseTileLight_" + suffix));
            so->Tiles.push_back(NamedTemplate("BaseTileDark_" + suffix));
        }
        // The two coordinates are joined without a separator: family 2 at x 3, y 1 is
        // BaseTileSeamless_2_31. That stays unambiguous only while both are single digits.
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 2; ++y) {
                so->Tiles.push_back(NamedTemplate("BaseTileSeamless_" + std::to_string(family) + "_" +
                                                  std::to_string(x) + std::to_string(y)));
            }
        }
    }
    for (const char* effect :
         {"FogTileEffect", "ice_destroy_anim", "ChipExplosion_3", "BaseTile_2_outline", "Torch"}) {
        so->Animations.push_back(NamedTemplate(effect));
    }
    for (const char* sprite : {"top_item_in_rock", "diamond"}) {
        eng::Sprite named;
        named.name = sprite;
        so->Sprites.push_back(named);
    }
    return so;
}

class CellFixture : public EngineTest {
protected:
    // The base set-up runs first because the cache object is created through the engine. Hooks
    // belong to the Cell class, not to one cell, so they are emptied here in case an earlier test
    // left some.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterShippedComponentTypes();
        Cell::SetHooks({});
        cacheObject = engine().CreateGameObject("MatchPrefabsCache");
        cache = cacheObject->AddComponent<rw::board::MatchPrefabsCache>(CellArtAsset());
    }
    // The test body has returned by now, so a hook that captured its locals by reference would
    // dangle. Hooks are therefore emptied before the engine is torn down.
    void TearDown() override {
        Cell::SetHooks({});
        EngineTest::TearDown();
    }

    Cell& MakeCell(int x = 0, int y = 0) {
        eng::GameObject* object =
            engine().CreateGameObject("Cell [" + std::to_string(x) + "," + std::to_string(y) + "]");
        Cell* cell = object->AddComponent<Cell>();
        cell->Initialize({x, y});
        cell->FlippedScale = {1, 1, 1};
        return *cell;
    }

    // A tile as the map hands it over: its properties and an art object under the cell,
    // named after the layer, with a sprite renderer.
    std::unique_ptr<Mapweave::Tile>
    MakeTile(Cell* cell, const std::string& layerName,
             std::initializer_list<std::pair<const char*, const char*>> props) {
        auto tile = std::make_unique<Mapweave::Tile>();
        auto collection = std::make_shared<Mapweave::PropertyCollection>();
        for (const auto& [name, value] : props)
            EXPECT_EQ(collection->Add(name, value), "");
        tile->Properties = collection;
        // With a null cell the tile gets its properties but no art object.
        if (cell) {
            eng::GameObject* art = engine().CreateGameObject(layerName, &cell->gameObject());
            art->AddComponent<eng::SpriteRenderer>()->sortingLayerName = "Tiles";
            tile->ArtObject = art;
        }
        return tile;
    }

    // Splits the name at its first dash: "New-1" gives "New" and index 1, while "Main" keeps its
    // whole name and index 0. Text after the dash must start with a number, or std::stoi throws.
    static Mapweave::TileLayer
    MakeLayer(const std::string& name,
              std::initializer_list<std::pair<const char*, const char*>> props = {}) {
        Mapweave::TileLayer layer;
        layer.Name = name;
        const auto dash = name.find('-');
        layer.NameWithoutIndex = name.substr(0, dash);
        layer.Index = dash == std::string::npos ? 0 : std::stoi(name.substr(dash + 1));
        // Without properties the layer's pointer stays as constructed, so a cell also meets layers
        // that have no collection at all.
        if (props.size() > 0) {
            auto collection = std::make_shared<Mapweave::PropertyCollection>();
            for (const auto& [n, v] : props)
                EXPECT_EQ(collection->Add(n, v), "");
            layer.Properties = collection;
        }
        return layer;
    }

    // Applies one tile of the named layer to the cell.
    Mapweave::Tile& Apply(Cell& cell, const std::string& layerName,
                          std::initializer_list<std::pair<const char*, const char*>> props, int level = 1,
                          std::initializer_list<std::pair<const char*, const char*>> layerProps = {}) {
        // The tile is stored before the cell sees it, so it outlives this call. Each one sits
        // behind its own unique_ptr, so the returned reference stays good when the vector grows.
        tiles.push_back(MakeTile(&cell, layerName, props));
        Mapweave::TileLayer layer = MakeLayer(layerName, layerProps);
        cell.OnAddTileToCell(*tiles.back(), layer, level);
        return *tiles.back();
    }

    // An object already marked for destruction counts as gone, even while the reference to it is
    // still set.
    static bool Alive(const Cell::ObjectRef& ref) { return ref && !ref->IsDestroying(); }
    static std::string NameOf(const Cell::ObjectRef& ref) {
        return ref ? ref->name() : std::string("<none>");
    }

    eng::GameObject* cacheObject = nullptr;
    rw::board::MatchPrefabsCache* cache = nullptr;
    std::vector<std::unique_ptr<Mapweave::Tile>> tiles;
};

} // namespace rwtest
