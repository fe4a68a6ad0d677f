#pragma once
// Boards drawn as text, for the tests of the board and its rules.
//
// A board is a list of rows, one character per cell, built into a real level map (in memory,
// with the shipped "cells" and "edges" tile sets, so every cell gets its state from the same
// rule book as a shipped level) and handed to a new MatchBoard whose rules are a MatchStrategy
// unless the test gives its own.
//
// Pieces (the first grid):
//   1-9, a-d   chip kinds 1 to 13 (a = 10 Crow, b = 11 Morningstar, c = 12 WhiteOwl, d = 13)
//   A B        Amphora (14), Bomb (15)
//   G          PortalGem (16)
//   K L M N    gem-blocker keys 17 to 20
//   .          a playing cell without a piece
//   ?          a playing cell with the map's placeholder (AvailableForPlacement), as a level
//              starts before its pieces are drawn
//   #          an edge cell (border art, not in play): new pieces drop in below one
//   space, _   no tile at all
// Tiles and blockers (the optional second grid, same size; '.' or space for nothing):
//   g gold goal tile, d dirt (ground goal), r grass, s sand          (base layer)
//   i I j      ice of 1, 2, 3 layers; h H single and double chain    (blockers layer)
//   c crate, u dirt blocker, t top dirt, x iron bars, f fog, w web   (blockers layer)
//   k          rune rock (items layer)
//   1 2 3 4    gem blocker of that colour (blockers layer)
//
// The board covers the whole map as area 0 (a Normal board with chips set 0 unless the
// options say otherwise), the active rectangle spans every cell, and the player's current
// level is the options' level (3 by default: the first level that makes special pieces).
//
//   TEST_F(MyTest, Something) {
//       MatchBoard& b = BuildBoard({"#####",
//                                   "1121.",
//                                   "33133"});
//       ...
//       EXPECT_EQ(Marked(found), Rows({".....", "..X..", "..X.."}));
//   }

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/IMatchCore.h"
#include "board/MatchBoard.h"
#include "board/model/Cell.h"
#include "board/model/Mapweave.h"
#include "core/GameManager.h"
#include "profile/BoardRecords.h"
#include "profile/UserData.h"
#include "rules/MatchStrategy.h"
#include "tests/support/Harness.h"

namespace rwtest {

struct AsciiBoardOptions {
    int level = 3;
    rw::profile::BoardType boardType = rw::profile::BoardType::Normal;
    int chipsSet = 0;
    // The board's rules; a MatchStrategy when unset.
    std::function<std::unique_ptr<rw::board::IMatchCore>()> makeCore = nullptr;
};

namespace ascii {

// The shipped tile sets every level map uses, read once from a shipped level.
inline const std::string& ShippedTileSets() {
    static const std::string sets = [] {
        std::ifstream file(std::string(RUNEWICK_SOURCE_ASSETS) + "/Levels/level_003.tmx");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::string out;
        for (size_t at = text.find("<tileset"); at != std::string::npos; at = text.find("<tileset", at)) {
            const size_t end = text.find("</tileset>", at);
            if (end == std::string::npos) {
                break;
            }
            out += text.substr(at, end + 10 - at);
            at = end;
        }
        EXPECT_FALSE(out.empty()) << "the shipped tile sets were not found";
        return out;
    }();
    return sets;
}

// The global id of the first "cells" tile whose properties hold every given pair.
inline int CellsGid(std::initializer_list<std::pair<const char*, const char*>> props) {
    static pugi::xml_document doc;
    static bool parsed = doc.load_string(ShippedTileSets().c_str());
    if (!parsed) {
        return 0;
    }
    for (pugi::xml_node set : doc.children("tileset")) {
        if (std::string(set.attribute("name").value()) != "cells") {
            continue;
        }
        const int first = set.attribute("firstgid").as_int();
        for (pugi::xml_node tile : set.children("tile")) {
            bool all = true;
            for (const auto& [name, value] : props) {
                bool found = false;
                for (pugi::xml_node p : tile.child("properties").children("property")) {
                    found = found || (std::string(p.attribute("name").value()) == name &&
                                      std::string(p.attribute("value").value()) == value);
                }
                all = all && found;
            }
            if (all) {
                return first + tile.attribute("id").as_int();
            }
        }
    }
    return 0;
}

inline int EdgeGid() {
    return rw::board::Mapweave::Map::FirstBorderId;
}

// The piece a character stands for; nullopt for the characters that place no piece tile.
inline std::optional<int> PieceOf(char c) {
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'd') {
        return 10 + (c - 'a');
    }
    switch (c) {
    case 'A':
        return 14;
    case 'B':
        return 15;
    case 'G':
        return 16;
    case 'K':
    case 'L':
    case 'M':
    case 'N':
        return 17 + (c - 'K');
    default:
        return std::nullopt;
    }
}

inline char CharOf(const rw::board::Cell* cell) {
    if (!cell) {
        return ' ';
    }
    if (cell->IsBorder() && !cell->Enabled) {
        return '#';
    }
    const int chip = static_cast<int>(cell->ChipType);
    if (chip >= 1 && chip <= 9) {
        return static_cast<char>('0' + chip);
    }
    if (chip >= 10 && chip <= 13) {
        return static_cast<char>('a' + chip - 10);
    }
    switch (chip) {
    case 14:
        return 'A';
    case 15:
        return 'B';
    case 16:
        return 'G';
    case 17:
    case 18:
    case 19:
    case 20:
        return static_cast<char>('K' + chip - 17);
    case 999:
        return '?';
    default:
        return cell->CellType == rw::profile::CellType::CT_Empty && !cell->Enabled ? ' ' : '.';
    }
}

inline std::string Layer(const char* name, int width, int height, const std::vector<int>& gids) {
    std::ostringstream out;
    out << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << height
        << "\"><data encoding=\"csv\">";
    for (size_t i = 0; i < gids.size(); ++i) {
        out << (i ? "," : "") << gids[i];
    }
    out << "</data></layer>";
    return out.str();
}

} // namespace ascii

class AsciiBoardTest : public EngineTest {
protected:
    using Cell = rw::board::Cell;
    using MatchBoard = rw::board::MatchBoard;

    void SetUp() override {
        EngineTest::SetUp();
        RegisterShippedComponentTypes();
        root = engine().CreateGameObject("GameManager")->AddComponent<rw::core::GameManager>();
    }
    void TearDown() override {
        board.reset();
        map.reset();
        rw::rules::MatchStrategy::SetTutorialGate({});
        EngineTest::TearDown();
    }

    static std::vector<std::string> Rows(std::vector<std::string> rows) { return rows; }

    // Builds the map from the rows and a board on it; the map is loaded as a level is.
    MatchBoard& BuildBoard(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles = {},
                           AsciiBoardOptions options = {}) {
        board.reset();
        map.reset();
        height = static_cast<int>(pieces.size());
        width = 0;
        for (const auto& row : pieces) {
            width = std::max(width, static_cast<int>(row.size()));
        }
        player().CurrentLevelNumber = options.level;
        player().FlippedLevel = false;

        const size_t n = static_cast<size_t>(width * height);
        std::vector<int> base(n, 0), blockers(n, 0), items(n, 0), chips(n, 0), edges(n, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y * width + x);
                const char p = x < static_cast<int>(pieces[y].size()) ? pieces[y][x] : ' ';
                const char t = y < static_cast<int>(tiles.size()) && x < static_cast<int>(tiles[y].size())
                                   ? tiles[y][x]
                                   : '.';
                if (p == '#') {
                    edges[i] = ascii::EdgeGid();
                    continue;
                }
                if (p == ' ' || p == '_') {
                    continue;
                }
                base[i] = BaseGid(t);
                blockers[i] = BlockerGid(t);
                if (t == 'k') {
                    items[i] = ascii::CellsGid({{"isRune", "true"}});
                }
                if (auto piece = ascii::PieceOf(p)) {
                    chips[i] = ascii::CellsGid({{"chip_type", std::to_string(*piece).c_str()}});
                    EXPECT_NE(chips[i], 0) << "no tile for piece " << *piece;
                } else {
                    EXPECT_TRUE(p == '.' || p == '?') << "unknown piece character '" << p << "'";
                }
            }
        }

        std::ostringstream text;
        text << R"(<?xml version="1.0" encoding="UTF-8"?><map version="1.8" orientation="orthogonal" )"
             << R"(renderorder="right-down" width=")" << width << "\" height=\"" << height
             << R"(" tilewidth="62" tileheight="62" infinite="0">)" << ascii::ShippedTileSets();
        text << ascii::Layer("Main", width, height, base);
        auto any = [](const std::vector<int>& v) {
            return std::any_of(v.begin(), v.end(), [](int g) { return g != 0; });
        };
        if (any(blockers)) {
            text << ascii::Layer("Blockers", width, height, blockers);
        }
        if (any(items)) {
            text << ascii::Layer("Items", width, height, items);
        }
        if (any(chips)) {
            text << ascii::Layer("Game Pieces", width, height, chips);
        }
        if (any(edges)) {
            text << ascii::Layer("Edges", width, height, edges);
        }
        text << "</map>";

        bool finished = false;
        map = std::make_unique<rw::board::Mapweave::Map>(
            "ascii", text.str(), "Levels/ascii", nullptr, nullptr, nullptr, 0, true,
            [&finished](rw::board::Mapweave::Map&) { finished = true; },
            rw::board::Mapweave::Map::PlayerView{options.level, false});
        EXPECT_TRUE(RunUntil([&] { return finished; }, 600, "the ASCII map to build"));
        EXPECT_FALSE(map->Failed()) << map->Error();

        // A playing cell drawn without a piece is empty, not waiting for the level's first draw.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const char p = x < static_cast<int>(pieces[y].size()) ? pieces[y][x] : ' ';
                Cell* cell = map->GetCell(x, y);
                if (cell && p == '.' && cell->ChipType == rw::profile::ChipType::AvailableForPlacement) {
                    cell->ChipType = rw::profile::ChipType::None;
                }
            }
        }

        board = std::make_unique<MatchBoard>();
        if (options.makeCore) {
            board->MatchCore = options.makeCore();
        } else {
            board->MatchCore = std::make_unique<rw::rules::MatchStrategy>(board.get());
        }
        board->MapData = map.get();
        board->BoardSize = {static_cast<float>(width), static_cast<float>(height)};
        rw::profile::MatchLevelData& level = board->MatchBoardData();
        rw::profile::FieldAreaData area;
        area.Index = 0;
        area.BoardType = options.boardType;
        area.ChipsSet = options.chipsSet;
        area.BoundRectTL = {0, 0};
        area.BoundRectRB = {width - 1, height - 1};
        area.CalcCenter();
        level.AreaData.Set(0, area);
        level.ActiveArea = 0;
        board->ActiveRect = {0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1)};
        return *board;
    }

    // The board's rules, when they are a MatchStrategy.
    rw::rules::MatchStrategy& rules() {
        auto* strategy = dynamic_cast<rw::rules::MatchStrategy*>(board->MatchCore.get());
        EXPECT_NE(strategy, nullptr) << "the board's rules are not a MatchStrategy";
        return *strategy;
    }

    Cell& At(int x, int y) {
        Cell* cell = board->GetCell(x, y);
        EXPECT_NE(cell, nullptr) << "no cell at " << x << "," << y;
        return *cell;
    }

    // The pieces now on the board, in the legend's characters.
    std::vector<std::string> PieceRows() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                row += ascii::CharOf(map->GetCell(x, y));
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The board's outline with the given cells marked: compare it with Rows({...}).
    std::vector<std::string> Marked(const std::vector<Cell*>& cells, char mark = 'X') const {
        std::vector<std::string> rows(static_cast<size_t>(height),
                                      std::string(static_cast<size_t>(width), '.'));
        for (const Cell* cell : cells) {
            if (!cell) {
                continue;
            }
            const rw::profile::BoardPos p = cell->BoardPos;
            if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) {
                char& c = rows[static_cast<size_t>(p.y)][static_cast<size_t>(p.x)];
                c = c == '.' ? mark : '2'; // a cell listed twice shows as 2
            }
        }
        return rows;
    }

    rw::profile::UserData& player() { return root->Player(); }

    rw::core::GameManager* root = nullptr;
    std::unique_ptr<rw::board::Mapweave::Map> map;
    std::unique_ptr<MatchBoard> board;
    int width = 0;
    int height = 0;

private:
    static int BaseGid(char t) {
        switch (t) {
        case 'g':
            return ascii::CellsGid({{"cell_type", "leveltile"}});
        case 'd':
            return ascii::CellsGid({{"cell_type", "dirt"}});
        case 'r':
            return ascii::CellsGid({{"cell_type", "grass"}});
        case 's':
            return ascii::CellsGid({{"cell_type", "sand"}});
        default:
            return ascii::CellsGid({{"cell_type", "empty"}});
        }
    }
    static int BlockerGid(char t) {
        switch (t) {
        case 'i':
            return ascii::CellsGid({{"cell_type", "ice"}, {"broken", "1"}});
        case 'I':
            return ascii::CellsGid({{"cell_type", "ice"}, {"broken", "2"}});
        case 'j':
            return ascii::CellsGid({{"cell_type", "ice"}, {"broken", "3"}});
        case 'h':
            return ascii::CellsGid({{"cell_type", "chain"}, {"type", "single"}});
        case 'H':
            return ascii::CellsGid({{"cell_type", "chain"}, {"type", "double"}});
        case 'c':
            return ascii::CellsGid({{"cell_type", "crate"}});
        case 'u':
            return ascii::CellsGid({{"cell_type", "ground"}});
        case 't':
            return ascii::CellsGid({{"cell_type", "topground"}});
        case 'x':
            return ascii::CellsGid({{"cell_type", "grid"}});
        case 'f':
            return ascii::CellsGid({{"cell_type", "fog"}});
        case 'w':
            return ascii::CellsGid({{"cell_type", "web"}});
        case '1':
        case '2':
        case '3':
        case '4': {
            const std::string gem(1, t);
            return ascii::CellsGid({{"cell_type", "gemblocker"}, {"gem", gem.c_str()}});
        }
        default:
            return 0;
        }
    }
};

} // namespace rwtest
