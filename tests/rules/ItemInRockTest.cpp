// Rune rocks: the rock laid round each rune, the freeing of one rune per check, its points and
// goal counters, and runes freed before a save.

#include <gtest/gtest.h>

#include "board/actions/GetTileAction.h"
#include "board/model/MatchConsts.h"
#include "tests/rules/BoardItemsSupport.h"

namespace rwtest {
namespace {

using rw::board::BoardValueType;
using rw::profile::CellType;
using rw::profile::ItemType;
using rw::profile::TileType;

class RuneRockTest : public ItemsBoardTest {
protected:
    // Clears one rock piece as a match would: the board's tile removal.
    void ClearRock(int x, int y) {
        // The removal is only queued here and takes effect as the board updates, so a test has to
        // run frames before it looks at the result.
        board->AddParalelAction(std::make_shared<rw::board::GetTileAction>(*board, &At(x, y)));
    }
    std::vector<std::string> RockRows() const {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const Cell* c = map->GetCell(x, y);
                // Holes are sorted out first, so a hole is drawn as a space whatever its tile type
                // says, and the rows can be compared with the drawn layout.
                row += ascii::CharOf(c) == ' ' ? ' ' : c->TileType == TileType::TT_ItemRock ? 'R' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(RuneRockTest, RockCoversTheRuneAndItsNeighboursButNotHoles) {
    ItemsBoard({"1234 ",
                "23412",
                "34123",
                "41234"},
               {".....",
                "...k.",
                "k....",
                "....."});
    Init();
    // The hole at (4,0) gets no rock; the rune on the left edge has a rock of six pieces.
    EXPECT_EQ(RockRows(), Rows({"..RR ",
                                "RRRRR",
                                "RRRRR",
                                "RR..."}));
    // The totals count runes, not rock pieces: 14 pieces lie on this board, but only two runes, at
    // (3,1) and (0,2).
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.ItemsInStonesTotal, 2);
    EXPECT_EQ(board->MatchBoardData().AreaData[0].BadgeStatistic.ItemsInStonesTotal, 2);
    // Piece 0 has no border, piece 8 two.
    ASSERT_TRUE(At(2, 0).RuneBordersObjects && At(4, 2).RuneBordersObjects);
    // The two cells are the top left and bottom right corners of the rock round (3,1). A piece
    // without borders still has a list, which is empty rather than null. The hole at (4,0) does
    // not shift the numbering of the pieces after it.
    EXPECT_TRUE(At(2, 0).RuneBordersObjects->empty());
    EXPECT_EQ(At(4, 2).RuneBordersObjects->size(), 2u);
}

TEST_F(RuneRockTest, ClearingTheLastPieceFreesTheRuneScoresAndFindsItsItem) {
    ItemsBoard({"123",
                "231",
                "312"},
               {"...",
                ".k.",
                "..."});
    Init();
    At(1, 1).HiddenItem = ItemType::gold_nugget;
    // Seven of the eight neighbours are listed. The piece at (2,2) is left out, so the rune must
    // stay enclosed until it is cleared separately.
    const std::vector<std::pair<int, int>> ring = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}};
    for (const auto& [x, y] : ring) {
        ClearRock(x, y);
    }
    Frames(3);
    EXPECT_EQ(At(1, 1).CellType, CellType::CT_ItemInRock) << "one piece is still rock";
    EXPECT_EQ(board->Session().Score(), 0);

    ClearRock(2, 2);
    // One update is enough for the last piece to go and the rune to be freed and counted. The
    // rune's own tile, the score and the item are checked after the three further updates below.
    Frames(1);
    EXPECT_EQ(At(1, 1).CellType, CellType::CT_Normal);
    EXPECT_TRUE(At(1, 1).Enabled);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.ItemsInStonesCollected, 1);
    Frames(3);
    EXPECT_EQ(At(1, 1).TileType, TileType::TT_Normal_2) << "the rune's own rock goes one update later";
    EXPECT_EQ(board->Session().Score(), rw::board::MatchConsts::POINTS_FOR_ITEM_IN_ROCK);
    const auto found = recorder->Of(BoardValueType::BVT_HiddenItemFound);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, static_cast<int>(ItemType::gold_nugget));
    EXPECT_EQ(found[0].value, -1.0f) << "a find under a rune rock";
    // The find empties the cell, so the same nugget cannot be found there twice, and the player's
    // count rises by exactly one.
    EXPECT_EQ(At(1, 1).HiddenItem, ItemType::None);
    EXPECT_EQ(player().GetItemsCount(ItemType::gold_nugget), 1);
}

TEST_F(RuneRockTest, TwoRunesFreedTogetherComeOutOneAfterTheOther) {
    ItemsBoard({"1234123",
                "2341234",
                "3412341"},
               {".......",
                ".k...k.",
                "......."});
    Init();
    // Every rock piece cleared at once, then one check.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (At(x, y).CellType != CellType::CT_ItemInRock) {
                // The tiles are written directly instead of through ClearRock, so no removal
                // action runs and no check follows from it. The call to CheckRunes below is then
                // the first one to see both runes free. The rune cells are skipped and keep their
                // own rock.
                At(x, y).TileType = TileType::TT_Normal_2;
            }
        }
    }
    rockStrategy->CheckRunes(*board);
    EXPECT_EQ(At(1, 1).CellType, CellType::CT_Normal);
    EXPECT_EQ(At(5, 1).CellType, CellType::CT_ItemInRock) << "one rune per check";
    EXPECT_EQ(rockStrategy->EnclosedRunes().size(), 1u);

    // No further check is called by hand. Removing the rock of the rune at (1,1) has to set off
    // the next one, which frees the rune at (5,1) within these four updates.
    Frames(4);
    EXPECT_EQ(At(5, 1).CellType, CellType::CT_Normal) << "the first rune's rock removal checks again";
    Frames(4);
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.ItemsInStonesCollected, 2);
    EXPECT_EQ(board->MatchBoardData().AreaData[0].BadgeStatistic.ItemsInStonesCollected, 2);
    EXPECT_EQ(board->Session().Score(), 2 * rw::board::MatchConsts::POINTS_FOR_ITEM_IN_ROCK);
    EXPECT_TRUE(recorder->Of(BoardValueType::BVT_HiddenItemFound).empty()) << "no item was hidden";
}

TEST_F(RuneRockTest, ARuneFreedBeforeTheSaveIsNotCountedAndGetsNoRock) {
    ItemsBoard({"1234123",
                "2341234",
                "3412341"},
               {".......",
                ".k...k.",
                "......."});
    // The current level and the saved level are the same number, so the saved cells apply to the
    // level being started.
    player().CurrentLevelNumber = 30;
    player().SavedLevel = 30;
    rw::profile::CellSaveData freed;
    freed.CellType = CellType::CT_Normal;
    // The record must be stored before Init, which lays the rock and counts the runes. The drawn
    // board still has a rune at (1,1), but its saved type is normal, so the total is 1 instead of
    // 2 and only columns 4 to 6 get rock.
    player().SavedLevelData.Cells.Set(At(1, 1).GetUniqueId(), freed);
    Init();
    EXPECT_EQ(board->MatchBoardData().BadgeStatistic.ItemsInStonesTotal, 1);
    EXPECT_EQ(RockRows(), Rows({"....RRR",
                                "....RRR",
                                "....RRR"}));
}

} // namespace
} // namespace rwtest
