// The shipped levels: every map the balance table names builds into a board that can be
// played as the tutorials expect. Each level is built as the game plays it (its own level
// number, mirrored when its row says so).

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "board/model/BoardPos.h"
#include "board/model/Cell.h"
#include "board/model/MapLoader.h"
#include "board/model/Mapweave.h"
#include "board/model/MatchPrefabsCache.h"
#include "board/model/MatchPrefabsCacheSO.h"
#include "core/GameManager.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderTemplates.h"
#include "engine/ui/UiTemplates.h"
#include "profile/GameData.h"
#include "profile/Match3Balance.h"
#include "profile/UserData.h"
#include "tests/support/Harness.h"

namespace {

namespace Mapweave = rw::board::Mapweave;
using rw::board::Cell;
using rw::profile::BoardPos;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::Match3Balance;
using rw::profile::Match3BalanceData;
using rw::profile::TileType;

// The tutorial levels' groups of cells that must start with one common piece kind, and for
// each group the cell its swap lands on to complete the line. The board fills the groups by
// position, so the map must have playing cells exactly there.
struct ForcedGroup {
    int level;
    std::vector<BoardPos> cells;
    BoardPos completes;
};

const std::vector<ForcedGroup>& ForcedGroups() {
    static const std::vector<ForcedGroup> groups = {
        {3, {{3, 4}, {2, 5}, {3, 6}, {3, 7}}, {3, 5}},
        {3, {{11, 4}, {11, 5}, {11, 7}, {11, 8}, {10, 6}}, {11, 6}},
        {5, {{23, 4}, {24, 3}, {25, 4}}, {24, 4}},
        {6, {{12, 14}, {11, 15}, {13, 15}}, {12, 15}},
        {13, {{53, 4}, {54, 3}, {54, 5}, {54, 6}}, {54, 4}},
    };
    return groups;
}

bool IsGoalTile(TileType type) {
    return type == TileType::TT_Ground || type == TileType::TT_Grass || type == TileType::TT_Sand ||
           type == TileType::TT_LevelTile;
}

bool HoldsPiece(const Cell& cell) {
    return cell.ChipType == ChipType::AvailableForPlacement || cell.IsChip();
}

class LevelContent : public rwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(RUNEWICK_SOURCE_ASSETS);
        ASSERT_TRUE(rw::profile::GameData::LoadDataAsset("Data/Match3Balance", balance));
        ASSERT_FALSE(balance.dataArray.empty());
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Assets::SetRoot(_savedRoot);
    }

    // Loads the row's map through the board scene's loader, as the game does once the profile
    // has chosen the level: its number and mirror flag come from the player's profile. Null
    // after a failure was recorded.
    Mapweave::Map* Build(const Match3BalanceData& row) {
        if (!_loader) {
            _root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
            _loader = engine().CreateGameObject("MapLoader")->AddComponent<rw::board::MapLoader>();
        }
        rw::profile::UserData& player = _root->Player();
        player.CurrentLevelNumber = row.levelid;
        player.FlippedLevel = row.flipped;
        bool finished = false;
        Mapweave::Map* loaded = nullptr;
        _loader->LoadMap(row.filename, [&](Mapweave::Map* map) {
            finished = true;
            loaded = map;
        });
        if (!RunUntil([&] { return finished; }, 600, eng::Cat("level ", row.levelid, " to load"))) {
            return nullptr;
        }
        if (!loaded) {
            ADD_FAILURE() << "level " << row.levelid << " (Levels/" << row.filename
                          << ") failed to load: " << _loader->LoadError;
        }
        return loaded;
    }

    // The board scene's asset cache, with the shipped art; the maps' tiles take their pictures
    // from its atlases.
    void AddAssetCache() {
        // The templates are read with the process-wide registry.
        rwtest::RegisterShippedComponentTypes();
        auto data = rw::board::MatchPrefabsCacheSO::Load();
        ASSERT_NE(data, nullptr);
        engine()
            .CreateGameObject("MatchPrefabsCache")
            ->AddComponent<rw::board::MatchPrefabsCache>(std::move(data));
    }

    Match3Balance balance;

private:
    rw::core::GameManager* _root = nullptr;
    rw::board::MapLoader* _loader = nullptr;
    std::filesystem::path _savedRoot;
};

// Loads, has a board with pieces and goals, and every column of every area refills: new pieces
// drop in from the edge piece above a column's top cell, so without one the column would run
// dry after its first match.
TEST_F(LevelContent, EveryLevelBuildsAPlayableBoard) {
    for (const Match3BalanceData& row : balance.dataArray) {
        SCOPED_TRACE(eng::Cat("level ", row.levelid, " (", row.filename, row.flipped ? ", mirrored)" : ")"));
        Mapweave::Map* map = Build(row);
        if (!map) {
            continue;
        }
        int withPiece = 0;
        int goals = 0;
        std::map<int, int> topOfColumn;
        for (int y = 0; y < map->Height; ++y) {
            for (int x = 0; x < map->Width; ++x) {
                const Cell* cell = map->GetCell(x, y);
                ASSERT_NE(cell, nullptr) << x << "," << y;
                if (!cell->Enabled) {
                    continue;
                }
                // A playing cell, or a rune's centre in its rock; of the start area or of one
                // opened behind an obstacle.
                EXPECT_TRUE(cell->CellType == CellType::CT_Normal || cell->CellType == CellType::CT_ItemInRock)
                    << x << "," << y << " " << static_cast<int>(cell->CellType);
                EXPECT_GE(cell->AreaIndex, 0) << x << "," << y;
                withPiece += HoldsPiece(*cell) ? 1 : 0;
                goals += IsGoalTile(cell->TileType) ? 1 : 0;
                topOfColumn.try_emplace(x, y);
            }
        }
        EXPECT_GT(withPiece, 0);
        EXPECT_GT(goals, 0) << "a level without goal tiles can never be won";
        for (const auto& [x, top] : topOfColumn) {
            const Cell* above = map->GetCell(x, top - 1);
            EXPECT_TRUE(above && above->IsBorder() && !above->Enabled)
                << "column " << x << " has no edge above its top cell (" << x << "," << top << ")";
        }
    }
}

// The border variants are chosen by gid - Map::FirstBorderId: an edge tile from a set that
// starts elsewhere would be swapped for an unrelated tile.
// A found item shows its name over the board: every item a shipped map hides (its putitem
// properties) and every kind of the item table must have one in every language, or the player
// reads the raw id.
TEST_F(LevelContent, EveryItemTheLevelsHideIsNamedInEveryLanguage) {
    const std::filesystem::path assets = RUNEWICK_SOURCE_ASSETS;
    std::set<std::string> items;
    for (const Match3BalanceData& row : balance.dataArray) {
        pugi::xml_document map;
        ASSERT_TRUE(map.load_file((assets / "Levels" / (row.filename + ".tmx")).c_str())) << row.filename;
        for (const pugi::xpath_node& found : map.select_nodes("//property[starts-with(@name, 'putitem')]")) {
            items.insert(found.node().attribute("value").value());
        }
    }
    pugi::xml_document table;
    ASSERT_TRUE(table.load_file((assets / "Data" / "ItemsData.xml").c_str()));
    for (pugi::xml_node item : table.document_element().children("Item")) {
        items.insert(item.attribute("type").value());
    }
    ASSERT_GT(items.count("treasure_map"), 0u) << "the shipped maps hide the cave's map";
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "Data" / "Locales")) {
        std::ifstream in(entry.path());
        const nlohmann::json texts = nlohmann::json::parse(in)["Texts"]["keys"];
        const std::set<std::string> ids(texts.begin(), texts.end());
        for (const std::string& item : items) {
            EXPECT_TRUE(ids.count(item)) << item << " has no name in " << entry.path().stem().string();
        }
        ++languages;
    }
    EXPECT_GT(languages, 1);
}

TEST_F(LevelContent, EdgeTilesComeFromTheSetAtTheBorderGid) {
    for (const Match3BalanceData& row : balance.dataArray) {
        SCOPED_TRACE(eng::Cat("level ", row.levelid));
        Mapweave::Map* map = Build(row);
        if (!map) {
            continue;
        }
        int edges = 0;
        for (const auto& layer : map->Layers) {
            auto* tiles = dynamic_cast<const Mapweave::TileLayer*>(layer.get());
            if (!tiles || layer->NameWithoutIndex.rfind("Edges", 0) != 0) {
                continue;
            }
            for (int y = 0; y < tiles->Height; ++y) {
                for (int x = 0; x < tiles->Width; ++x) {
                    if (const Mapweave::Tile* tile = tiles->Tiles(x, y)) {
                        ++edges;
                        ASSERT_NE(tile->TileSet, nullptr);
                        EXPECT_EQ(tile->TileSet->FirstId, static_cast<uint32_t>(Mapweave::Map::FirstBorderId))
                            << "edge tile at " << x << "," << y;
                    }
                }
            }
        }
        EXPECT_GT(edges, 0);
    }
}

// A tile whose set has no atlas, or whose id the atlas does not cut, is drawn as nothing.
TEST_F(LevelContent, EveryPlacedTileHasItsPicture) {
    AddAssetCache();
    for (const Match3BalanceData& row : balance.dataArray) {
        SCOPED_TRACE(eng::Cat("level ", row.levelid));
        Mapweave::Map* map = Build(row);
        if (!map) {
            continue;
        }
        for (const auto& layer : map->Layers) {
            auto* tiles = dynamic_cast<const Mapweave::TileLayer*>(layer.get());
            for (int y = 0; tiles && y < tiles->Height; ++y) {
                for (int x = 0; x < tiles->Width; ++x) {
                    const Mapweave::Tile* tile = tiles->Tiles(x, y);
                    EXPECT_TRUE(!tile || tile->TileSprite.IsValid())
                        << layer->Name << " tile " << tile->OriginalID << " at " << x << "," << y;
                }
            }
        }
    }
}

// The tutorials' fixed groups land on playing cells, as does the cell each group's swap
// completes, on the level as it is played (a mirrored row would move them).
TEST_F(LevelContent, ForcedGroupsLieOnPlayingCells) {
    for (const ForcedGroup& group : ForcedGroups()) {
        SCOPED_TRACE(eng::Cat("level ", group.level));
        ASSERT_LE(static_cast<size_t>(group.level), balance.dataArray.size());
        Mapweave::Map* map = Build(balance.dataArray[static_cast<size_t>(group.level - 1)]);
        if (!map) {
            continue;
        }
        std::vector<BoardPos> cells = group.cells;
        cells.push_back(group.completes);
        for (const BoardPos& pos : cells) {
            const Cell* cell = map->GetCell(pos);
            ASSERT_NE(cell, nullptr) << rw::board::ToString(pos) << " is off the map";
            EXPECT_TRUE(cell->Enabled && cell->CellType == CellType::CT_Normal && !cell->Locked &&
                        cell->ChipType == ChipType::AvailableForPlacement)
                << rw::board::ToString(pos) << " is not a playing cell waiting for a piece";
        }
    }
}

} // namespace
