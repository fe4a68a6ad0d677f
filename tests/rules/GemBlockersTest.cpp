// Gem blockers and their keys on a text-drawn board: where the map's keys are placed, a key's
// road from the board through the dock to its blockers, the order and timing of an opening, the
// level's busy flag, and the spare key that a colour already opening never gets. The dock is
// played by the test: it answers a key's use as the HUD's dock does (the busy flag set, the
// flight's end raised when the test lands it).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/actions/GetTileAction.h"
#include "board/model/Mapweave.h"
#include "core/EventController.h"
#include "core/EventKeys.h"
#include "core/EventManager.h"
#include "profile/GameData.h"
#include "rules/strategies/GemBlockerStrategy.h"
#include "tests/rules/AsciiBoard.h"

namespace rwtest {
namespace {

using rw::board::BoardValueType;
using rw::core::EventData;
using rw::core::EventDataPtr;
using rw::core::EventManager;
using rw::core::MethodContainer;
using rw::profile::BoardPos;
using rw::profile::CellType;
using rw::profile::ChipType;
using rw::profile::ItemType;
using rw::rules::GemBlockerStrategy;
namespace Keys = rw::core::EventKeys;

constexpr float kDt = 1.0f / 100.0f;

// Rows of ordinary pieces with no run of three anywhere; '.' where the tiles grid has a
// blocker, the given characters where the overrides say.
std::vector<std::string> Pieces(int width, int height, const std::vector<std::string>& tiles = {},
                                const std::map<std::pair<int, int>, char>& overrides = {}) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const bool blocker = y < static_cast<int>(tiles.size()) && x < static_cast<int>(tiles[y].size()) &&
                                 tiles[y][x] >= '1' && tiles[y][x] <= '4';
            row += blocker ? '.' : static_cast<char>('1' + (x + 2 * y) % 4);
        }
        rows.push_back(row);
    }
    for (const auto& [at, c] : overrides) {
        rows[static_cast<size_t>(at.second)][static_cast<size_t>(at.first)] = c;
    }
    return rows;
}

class GemBlockersTest : public AsciiBoardTest {
protected:
    struct KeyUse {
        std::string itemName;
        rw::board::Cell* startCell = nullptr;
    };

    void SetUp() override {
        AsciiBoardTest::SetUp();
        root->GameData = std::make_shared<rw::profile::GameData>();
        random.Seed(5);
        // The dock's side: a used key starts its flight and sets the level's busy flag.
        EventManager::OnGemBlockerKeyUsedEvent += MethodContainer(&uses, [this](const EventDataPtr& ob) {
            KeyUse use;
            use.itemName = ob->Get<std::string>(Keys::itemName);
            use.startCell = ob->Find(Keys::start_cell)->TryAs<rw::board::Cell*>().value_or(nullptr);
            uses.push_back(use);
            board->MatchBoardData().IsGemsWorks = true;
        });
        EventManager::OnObstacleItemCollectedEvent += MethodContainer(&docked, [this](const EventDataPtr& ob) {
            docked.push_back(ob);
        });
        EventManager::OnItemCollectedShowAnimaion += MethodContainer(&shown, [this](const EventDataPtr& ob) {
            shown.push_back(ob);
        });
    }

    // The board with the strategy plugged in; Init runs its OnInit as the board start does.
    void Build(const std::vector<std::string>& pieces, const std::vector<std::string>& tiles, int level = 3) {
        BuildBoard(pieces, tiles, {.level = level});
        auto owned = std::make_unique<GemBlockerStrategy>();
        gems = owned.get();
        gems->SetRandom(random);
        board->AddBoardStrategy(std::move(owned));
    }
    void Init() { gems->OnInit(*board); }

    void MainProperties(const std::vector<std::pair<std::string, std::string>>& props) {
        auto collection = std::make_shared<rw::board::Mapweave::PropertyCollection>();
        for (const auto& [name, value] : props) {
            collection->Add(name, value);
        }
        map->GetLayer("Main")->Properties = collection;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step(1, kDt);
            board->Update(kDt);
        }
    }
    void Wait(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt))); }

    // The dock's flight of use i has reached its blocker.
    void Land(size_t i) {
        ASSERT_LT(i, uses.size());
        auto data = std::make_shared<EventData>("OnUnlockGemLockersEvent");
        data->Set(Keys::key, uses[i].itemName).Set(Keys::start_cell, uses[i].startCell);
        EventManager::Current().CallOnUnlockGemLockersEvent(data);
    }

    rw::profile::FieldAreaData& Area() { return board->MatchBoardData().AreaData[0]; }
    std::vector<ItemType>& Held() { return player().GemBlockerItems; }
    bool Closed(int x, int y) { return At(x, y).CellType == CellType::CT_GemBlocker; }

    eng::Random random;
    GemBlockerStrategy* gems = nullptr;
    std::vector<KeyUse> uses;
    std::vector<EventDataPtr> docked;
    std::vector<EventDataPtr> shown;
};

TEST_F(GemBlockersTest, KeysTakeTheirFixedCellsOrOrdinaryPiecesNotAboveAHole) {
    // Row 5 has one playing cell (column 0): every cell of row 4 but (0, 4) stands above a hole.
    std::vector<std::string> pieces = Pieces(6, 6);
    pieces[5] = "1_____";
    struct Case {
        bool mirrored;
        BoardPos fixedCell;
    };
    for (const Case& c : {Case{false, {1, 1}}, Case{true, {4, 1}}}) {
        SCOPED_TRACE(c.mirrored ? "mirrored" : "as drawn");
        log.ExpectError("GemBlockerStrategy: ItemPlacingBatchData error item name <square>");
        log.ExpectWarning("cannot place diamond_gem at");
        Build(pieces, {});
        player().FlippedLevel = c.mirrored;
        MainProperties({{"putgemblockerkey[1,1]", "triangle"},
                        {"putgemblockerkey[2,5]", "diamond"},
                        {"putgemblockerkey_2", "oval"},
                        {"putgemblockerkey_3", "square"}});
        Init();
        EXPECT_EQ(At(c.fixedCell.x, c.fixedCell.y).ChipType, ChipType::BlueGemBlocker);
        std::vector<BoardPos> ovals;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (At(x, y).ChipType == ChipType::GreenGemBlocker) {
                    ovals.push_back({x, y});
                }
            }
        }
        ASSERT_EQ(ovals.size(), 1u);
        EXPECT_TRUE(ovals[0].y < 4 || ovals[0].x == 0) << rw::board::ToString(ovals[0]) << " is above a hole";
        EXPECT_EQ(Area().GemBlockerKeys, 2);
    }
    // (2, 5) is a hole, and so is its mirror (3, 5): a fixed cell is never a hole.
    EXPECT_EQ(log.Count("cannot place diamond_gem"), 2);
}

TEST_F(GemBlockersTest, OnTheTutorialLevelTheFirstKeyStandsWhereTheTutorialPoints) {
    log.ExpectWarning(std::string(GemBlockerStrategy::NotEnoughCellsText));
    Build(Pieces(15, 18), {}, GemBlockerStrategy::TutorialLevel);
    MainProperties({{"putgemblockerkey_1", "diamond"}, {"putgemblockerkey_2", "circle"}});
    Init();
    EXPECT_EQ(At(13, 16).ChipType, ChipType::OrangeGemBlocker);
    EXPECT_EQ(Area().GemBlockerKeys, 1) << "the tutorial's layer has that one cell only";
}

TEST_F(GemBlockersTest, AKeyAboveAHoleTravelsToTheDockAndThenToItsBlocker) {
    //   0123456
    // 0 .......
    // 1 ..1....   a blue blocker
    // 3 ....K..   a key above the hole at (4, 4)
    std::vector<std::string> tiles(5, ".......");
    tiles[1][2] = '1';
    std::vector<std::string> pieces = Pieces(7, 5, tiles, {{{4, 3}, 'K'}, {{1, 2}, 'K'}});
    pieces[4] = "1234_23";
    Build(pieces, tiles);
    Init();
    Area().GemBlockerKeys = 2;

    // The key standing on a piece stays; the one above the hole goes, at the end of a fall.
    board->SetBoardValue(BoardValueType::BVT_CheckGemBlockerKey);
    EXPECT_EQ(At(1, 2).ChipType, ChipType::BlueGemBlocker);
    EXPECT_EQ(At(4, 3).ChipType, ChipType::None);
    EXPECT_TRUE(At(4, 3).Locked) << "nothing falls in over the key while it rises";
    EXPECT_EQ(Held(), std::vector<ItemType>{ItemType::triangle_gem});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Get<ItemType>(Keys::item), ItemType::triangle_gem);
    EXPECT_FALSE(shown[0]->Get<bool>(Keys::moveup));

    Wait(1.9f);
    EXPECT_TRUE(docked.empty());
    Wait(0.2f);
    ASSERT_EQ(docked.size(), 1u);
    EXPECT_EQ(docked[0]->Get<std::string>(Keys::itemName), "triangle_gem");
    EXPECT_TRUE(docked[0]->Has(Keys::NoScale));
    EXPECT_EQ(player().GetObstcleItemsCount(ItemType::triangle_gem), 1);
    EXPECT_EQ(Area().GemBlockerKeys, 1);
    // The cell let go: the piece above falls into it.
    Wait(0.4f);
    EXPECT_FALSE(At(4, 3).Locked);
    EXPECT_NE(At(4, 3).ChipType, ChipType::None);

    // The camera arriving meanwhile looks for nothing: the key waits for its own look-up, 2 s
    // after its arrival in the dock.
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    Wait(1.3f);
    EXPECT_TRUE(uses.empty());
    Wait(0.3f);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].itemName, "triangle_gem");
    EXPECT_EQ(uses[0].startCell, &At(2, 1));
    EXPECT_TRUE(Held().empty());

    Land(0);
    Wait(0.15f);
    EXPECT_FALSE(Closed(2, 1));
    EXPECT_TRUE(board->MatchBoardData().IsGemsWorks) << "busy while the lock opens";
    Wait(0.4f);
    EXPECT_FALSE(board->MatchBoardData().IsGemsWorks);

    // A key hit by a blast is collected wherever it stands.
    board->SetBoardValue(BoardValueType::BVT_CollectGemBlockerKey, 0, 0.0f, BoardPos{1, 2});
    EXPECT_EQ(At(1, 2).ChipType, ChipType::None);
    EXPECT_EQ(Held(), std::vector<ItemType>{ItemType::triangle_gem});
}

TEST_F(GemBlockersTest, BlockersOfTheKeysColourOpenNearestFirstATenthOfASecondApart) {
    //   012345678
    // 1 .1.2.....
    // 3 ....1....
    // 5 ......11.
    std::vector<std::string> tiles(7, ".........");
    tiles[1][1] = '1';
    tiles[1][3] = '2';
    tiles[3][4] = '1';
    tiles[5][6] = '1';
    tiles[5][7] = '1';
    Build(Pieces(9, 7, tiles), tiles);
    Init();
    Held() = {ItemType::triangle_gem};

    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(uses.size(), 1u);
    // The key flies to the colour's last blocker in reading order.
    EXPECT_EQ(uses[0].startCell, &At(7, 5));
    Land(0);

    const std::vector<BoardPos> expected = {{7, 5}, {6, 5}, {4, 3}, {1, 1}};
    std::vector<float> opened(expected.size(), -1.0f);
    for (int frame = 1; frame <= 60; ++frame) {
        Frames(1);
        for (size_t i = 0; i < expected.size(); ++i) {
            if (opened[i] < 0 && At(expected[i].x, expected[i].y).TileType != rw::profile::TileType::TT_GemBlocker) {
                opened[i] = static_cast<float>(frame) * kDt;
            }
        }
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(opened[i], 0.1f + 0.1f * static_cast<float>(i), 0.015f) << rw::board::ToString(expected[i]);
        EXPECT_FALSE(Closed(expected[i].x, expected[i].y));
    }
    EXPECT_TRUE(Closed(3, 1)) << "another colour's blocker stays shut";
}

TEST_F(GemBlockersTest, AColourAlreadyOpeningGetsNoSecondKeyAndEveryFlightEndFreesTheLevel) {
    std::vector<std::string> tiles(5, ".......");
    tiles[1][1] = '3';
    tiles[3][5] = '3';
    Build(Pieces(7, 5, tiles), tiles);
    Init();
    Held() = {ItemType::circle_gem, ItemType::circle_gem};

    // Two look-ups while the first key is on its way: one key goes, the other stays.
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    Wait(0.5f);
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(uses.size(), 1u);
    Land(0);
    Wait(0.05f);
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    EXPECT_EQ(uses.size(), 1u) << "a second key for a colour whose blockers are opening";
    Wait(0.6f);
    EXPECT_FALSE(Closed(1, 1));
    EXPECT_FALSE(Closed(5, 3));
    EXPECT_FALSE(board->MatchBoardData().IsGemsWorks);
    EXPECT_EQ(Held(), std::vector<ItemType>{ItemType::circle_gem}) << "the spare key is kept";
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    EXPECT_EQ(uses.size(), 1u);

    // A flight whose blockers were blasted open while it flew finds nothing to open, and still
    // frees the level.
    Build(Pieces(7, 5, tiles), tiles);
    uses.clear();
    Init();
    Held() = {ItemType::circle_gem};
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(uses.size(), 1u);
    for (BoardPos p : {BoardPos{1, 1}, BoardPos{5, 3}}) {
        board->AddParalelAction(std::make_shared<rw::board::GetTileAction>(*board, &At(p.x, p.y)));
    }
    Wait(0.3f);
    ASSERT_FALSE(Closed(1, 1));
    EXPECT_TRUE(board->MatchBoardData().IsGemsWorks);
    Land(0);
    Wait(0.45f);
    EXPECT_TRUE(board->MatchBoardData().IsGemsWorks);
    Wait(0.1f);
    EXPECT_FALSE(board->MatchBoardData().IsGemsWorks) << "a key that opened nothing left the level busy";
}

TEST_F(GemBlockersTest, ASaveMidWayKeepsEveryKeyThePlayerHolds) {
    std::vector<std::string> tiles(5, ".......");
    tiles[1][1] = '2';
    std::vector<std::string> pieces = Pieces(7, 5, tiles, {{{4, 3}, 'L'}});
    pieces[4] = "1234_23";
    Build(pieces, tiles);
    Init();
    Area().GemBlockerKeys = 1;
    Held() = {ItemType::diamond_gem};
    board->SetBoardValue(BoardValueType::BVT_CameraMovedToBoard);
    ASSERT_EQ(uses.size(), 1u);
    board->SetBoardValue(BoardValueType::BVT_CheckGemBlockerKey);
    ASSERT_EQ(Held(), std::vector<ItemType>{ItemType::diamond_gem}) << "the second key rises";

    // The save strategy and the dock have written the cells, the areas and the held keys.
    rw::profile::SavedLevelData& saved = player().SavedLevelData;
    saved = {};
    rw::profile::CellSaveData record;
    record.Locked = At(4, 3).Locked;
    saved.Cells.Set(At(4, 3).GetUniqueId(), record);
    saved.BoardData.AreaData.Set(0, Area());
    saved.CollectedGemBlockerItems = Held();
    board->SetBoardValue(BoardValueType::BVT_SaveLevel);

    EXPECT_EQ(saved.CollectedGemBlockerItems, (std::vector<ItemType>{ItemType::diamond_gem, ItemType::diamond_gem}))
        << "the key in the air goes back to the saved dock";
    EXPECT_FALSE(saved.Cells[At(4, 3).GetUniqueId()].Locked) << "the key's cell would stay locked after a restore";
    EXPECT_EQ(saved.BoardData.AreaData[0].GemBlockerKeys, 0);
    EXPECT_EQ(Area().GemBlockerKeys, 1) << "the running level is not touched";
}

TEST_F(GemBlockersTest, FallingArrowsRunBelowAKeyToTheFirstBlockerOrKey) {
    //   0123
    // 0 K.K.
    // 1 ....   column 0: arrows down to the blocker at (0, 4); column 2: to the key at (2, 3)
    // 4 1...
    std::vector<std::string> tiles(16, "....");
    tiles[4][0] = '2';
    Build(Pieces(4, 16, tiles, {{{0, 0}, 'K'}, {{2, 0}, 'M'}, {{2, 3}, 'L'}}), tiles);
    Init();
    Area().GemBlockerKeys = 3;
    Frames(2);
    EXPECT_EQ(gems->HintCount(), 3u + 2u + 12u) << "3 above the blocker, 2 above the key, 12 at most";
    EXPECT_TRUE(gems->HasHint(At(0, 3)));
    EXPECT_FALSE(gems->HasHint(At(0, 5)));
    EXPECT_TRUE(gems->HasHint(At(2, 15)));
    // A key gone from above takes its arrows with it.
    At(0, 0).ChipType = ChipType::Food;
    board->SetBoardValue(BoardValueType::BVT_CheckGemBlockerKey);
    EXPECT_FALSE(gems->HasHint(At(0, 3)));
    EXPECT_TRUE(gems->HasHint(At(2, 1)));
}

} // namespace
} // namespace rwtest
